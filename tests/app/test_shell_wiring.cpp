// The hooks through which the lower rooms reach the higher ones are set by the
// composition root when the library is loaded: before the start-up entry point, the
// launch, any native call or the first frame, and without any of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellTestKit.h"
#include "app/root/AppDelegate.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/ElementBase.h"

namespace {

std::vector<std::pair<std::string, bool>> everyHook() {
    const GameSceneManager::Hooks& scenes = GameSceneManager::hooks();
    const ConfigDataManager::Hooks& config = ConfigDataManager::hooks();
    const DataBaseManage::Hooks& table = DataBaseManage::hooks();
    const BlueService::Hooks& link = BlueService::hooks();
    const LoginService::Hooks& login = LoginService::hooks();
    const NetRequest::Hooks& client = NetRequest::hooks();
    return {
        {"GameSceneManager.prepareData", bool(scenes.prepareData)},
        {"GameSceneManager.restoreSignIn", bool(scenes.restoreSignIn)},
        {"GlobalFunction.colorProgram", bool(GlobalFunction::hooks().colorProgram)},
        {"ConfigDataManager.networkType", bool(config.networkType)},
        {"ConfigDataManager.setLastVersion", bool(config.setLastVersion)},
        {"ConfigDataManager.firmwareListAnswered", bool(config.firmwareListAnswered)},
        {"ConfigDataManager.installedFirmware", bool(config.installedFirmware)},
        {"ConfigDataManager.sensorList", bool(config.sensorList)},
        {"ConfigDataManager.boardTypes", bool(config.boardTypes)},
        {"ConfigDataManager.serverAddress", bool(config.serverAddress)},
        {"ConfigDataManager.phoneReadings", bool(config.phoneReadings)},
        {"DataBaseManage.uploadArchives", bool(table.uploadArchives)},
        {"DataBaseManage.askArchives", bool(table.askArchives)},
        {"BlueService.programSensorRegisters", bool(link.programSensorRegisters)},
        {"BlueService.programValueReported", bool(link.programValueReported)},
        {"BlueService.programAsksPhoneValue", bool(link.programAsksPhoneValue)},
        {"BlueService.cardModeLeft", bool(link.cardModeLeft)},
        {"BlueService.askFirmwareList", bool(link.askFirmwareList)},
        {"BlueService.reportSerialNumber", bool(link.reportSerialNumber)},
        {"BlueService.showInDeviceList", bool(link.showInDeviceList)},
        {"BlueService.showInAutoConnect", bool(link.showInAutoConnect)},
        {"BlueService.wrongSocketReported", bool(link.wrongSocketReported)},
        {"BlueService.showPrompt", bool(link.showPrompt)},
        {"BlueService.sensorProgress", bool(link.sensorProgress)},
        {"SensorTool.boards", bool(SensorTool::hooks().boards)},
        {"SensorTool.showPrompt", bool(SensorTool::hooks().showPrompt)},
        {"ElementBase.popupFactory", bool(ElementBase::getPopupFactory())},
        {"ElementBase.editorProvider", bool(ElementBase::getEditorProvider())},
        {"LoginService.setLoginMenuEnabled", bool(login.setLoginMenuEnabled)},
        {"LoginService.removeLoginMask", bool(login.removeLoginMask)},
        {"LoginService.loginFailed", bool(login.loginFailed)},
        {"LoginService.showUpdatePrompt", bool(login.showUpdatePrompt)},
        {"NetRequest.noticePicturesReady", bool(client.noticePicturesReady)},
        {"NetRequest.skinProgress", bool(client.skinProgress)},
        {"NetRequest.skinRemoved", bool(client.skinRemoved)},
        {"NetRequest.skinDownloaded", bool(client.skinDownloaded)},
    };
}

}  // namespace

// Nothing here starts the library, launches it or steps a frame: the hooks are there
// from the load on, so no frame, native call or launch step can find one missing.
TEST(RoomWiring, EveryHookIsSetWhenTheLibraryIsLoadedBeforeAnyStartOrFrame) {
    ASSERT_EQ(AppDelegate::heldDelegate(), nullptr);
    for (const auto& [name, set] : everyHook()) EXPECT_TRUE(set) << name << " is not set";
}

class RoomWiringRun : public shelltest::ShellTest {};

// The hooks stand for the calls the lower rooms made before: through them the
// configuration reads the sensor registry's own list and the link's versions.
TEST_F(RoomWiringRun, TheConfigurationReachesTheRegistryAndTheLinkThroughItsHooks) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    EXPECT_EQ(&config->getSensorVector(), &SensorTool::getInstance()->getSensorList());

    BlueService::getInstance()->setVersionFirmStrBalance("1.2.3");
    EXPECT_FALSE(config->checkVersion("1", "1.2.3"));
    EXPECT_TRUE(config->checkVersion("1", "1.2.4"));
}

// Unset, a hook leaves the lower room with its neutral answer instead of a crash.
TEST_F(RoomWiringRun, WithoutItsHooksTheConfigurationAnswersNeutrally) {
    ConfigDataManager::Hooks saved = ConfigDataManager::hooks();
    ConfigDataManager::hooks() = ConfigDataManager::Hooks();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    EXPECT_TRUE(config->getSensorVector().empty());
    EXPECT_TRUE(config->checkVersion("1", "1.2.3"));
    EXPECT_EQ(config->getSensorValueByType("0x8e"), CultrureService::getInstance()->getString("UnableValue"));
    ConfigDataManager::hooks() = std::move(saved);
}
