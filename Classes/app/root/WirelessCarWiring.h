#pragma once
// The wireless car's pop-ups were built without knowing each other: each leaves a hook where
// it opens another. This sets those hooks so that the control screen, its setup pop-ups, the
// settings hub with its panels, the clearing and update pop-ups and the guides reach each other.
class WirelessCarControlLayer;

class WirelessCarWiring {
public:
    // Sets the static hooks; called once with the rest of the composition root's wiring.
    static void install();
    // Gives a new control screen its pop-up opener.
    static void attach(WirelessCarControlLayer* control);
    // Opens the pop-up of a tag on the control screen; false for a tag it does not open.
    static bool openPopup(WirelessCarControlLayer* control, int tag, bool flag);
};
