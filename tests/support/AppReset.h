#pragma once
// Ends every app singleton a test may have touched, so the next test starts as a new run does.
// For fixtures of programs that link the app's libraries; call it before and after each test.
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"

namespace testsupport {

inline void resetAppSingletons() {
    ElementOperation* cards = ElementOperation::getInstance();
    cards->removeAllElementUnits();
    cards->resetData();
    cards->setIsTeaching(false);
    cards->setIsHelp(false);
    cards->setCardCanvas(nullptr);
    BlueService::destroyInstance();
    BlueService::storeHandleState(HandleJoystickOff);
    BlueNameData::destroyInstance();
    SensorTool::destroyInstance();
    ProgrammingData::deleteProgrammingData();
    ConfigDataManager::destroyInstance();
    DataBaseManage::destroyInstance();
    IsOldProgramFiles = false;
}

}  // namespace testsupport
