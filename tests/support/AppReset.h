#pragma once
// Ends every app singleton a test may have touched, so the next test starts as a new run does.
// For fixtures of programs that link the app's libraries; call it before and after each test.
// The engine stand-in's own singletons are the fixtures' to reset.
#include "app/base/SingletonRegistry.h"
#include "config/DataBaseManage.h"
#include "link/BlueService.h"

namespace testsupport {

inline void resetAppSingletons() {
    // Every singleton joined the registry when it was made; the last made ends first.
    SingletonRegistry::resetAll();
    // What the app keeps outside its singletons.
    BlueService::storeHandleState(HandleJoystickOff);
    IsOldProgramFiles = false;
}

}  // namespace testsupport
