#pragma once
// The result of a subscription request as the mesh stack reports it with
// "CUSTOM_EVENT_ADDSUB_STATE": three ints, in this order, as the link raises them.

struct AddSubState {
    int status = 0;      // 0 applied, anything else refused
    int address = 0;     // unicast address of the element that answered
    int subaddress = 0;  // the group address concerned

    // The event's user data: three ints; null gives a refusal of nothing.
    static AddSubState fromEventData(const void* data) {
        AddSubState state;
        if (!data) {
            state.status = -1;
            state.subaddress = -1;
            return state;
        }
        const int* values = static_cast<const int*>(data);
        state.status = values[0];
        state.address = values[1];
        state.subaddress = values[2];
        return state;
    }
};
