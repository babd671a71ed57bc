#pragma once
// The payload of "CUSTOM_EVENT_ADDSUB_STATE": the mesh stack's subscription report, three
// 32-bit values in this order.
struct AddSubState {
    int status;   // 0 = success
    int unicast;  // the module that reported
    int group;    // the group address concerned
};
