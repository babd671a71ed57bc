#pragma once
// Marks the remote controls' first-use guides as shown, so a test reaches the screen itself.
#include "control/JoystickEditLayer.h"
#include "engine/UserDefault.h"

namespace controltest {

inline void markGuidesSeen() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const char* key : {"InsRockerOperator", "InsRockerFreeSpeed"}) settings->setBoolForKey(key, true);
    for (int type : {0, 1}) settings->setBoolForKey(JoystickEditLayer::guideKey(type), true);
}

}  // namespace controltest
