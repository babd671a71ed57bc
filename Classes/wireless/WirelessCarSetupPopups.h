#pragma once
// Opens the second-generation setup pop-ups on the car's control screen at z-order 500:
// 10000 the automatic configuration, 20000 the automatic connection (`flag`: repair on entry).
class WirelessCarControlLayer;

namespace wirelesssetup {

// False for a tag it does not open.
bool openSetupPopup(WirelessCarControlLayer* control, int tag, bool flag);

}  // namespace wirelesssetup
