/*
 * Links each state to the function that builds its screen and hands the pairs to the scene
 * manager. install() walks a static table and registers every row, then adds two panel factories,
 * and last gives the card archives two openers for saved programs. It calls none of these
 * functions itself; it only passes them on to be called later. When an opener runs, it goes back
 * through the scene manager: it changes to the programming scene, asks for the editor that belongs
 * to it, and loads the program there.
 */
#include "screens/root/ScreenTable.h"

#include <vector>

#include "app/GameSceneManager.h"
#include "app/root/WirelessCarWiring.h"
#include "cards/CardArchives.h"
#include "control/CustomJoystickLayer.h"
#include "control/JoystickLayer.h"
#include "control/RockerChooseScene.h"
#include "cards/editor/ProgrammingChooseScene.h"
#include "control/SuvsCarLayer.h"
#include "control/VoiceControlScene.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "link/panels/BlueConnectScene.h"
#include "link/panels/BluetoothlistScene.h"
#include "link/panels/BluetoothConnectScene.h"
#include "net/screens/LoginHomeScene.h"
#include "net/screens/PhoneNumberLogin.h"
#include "program/editor/ProgramInstructLayer.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "program/editor/ProgrammingScene.h"
#include "screens/AboutUsScene.h"
#include "screens/BalanceCalibrationScene.h"
#include "screens/ConfigScene.h"
#include "screens/ConstructionScene.h"
#include "screens/CubeScene.h"
#include "screens/DanceScene.h"
#include "screens/GamesHelpScene.h"
#include "screens/LanguageConfigScene.h"
#include "screens/ManualPageLayer.h"
#include "screens/MusicConfigScene.h"
#include "screens/NoviceTeachingLayer.h"
#include "screens/RobotInfoScene.h"
#include "screens/MainScene.h"
#include "screens/MiniGameMenuScene.h"
#include "screens/NoviceInstructionScene.h"
#include "screens/PIDBalanceAngle.h"
#include "screens/PIDBalanceParameter.h"
#include "screens/ProgramDownloadScene.h"
#include "screens/ProgramHallScene.h"
#include "screens/SelectModeScene.h"
#include "screens/SetupManualLayer.h"
#include "screens/StartProgrammingScene.h"
#include "screens/TrajectoryGameScene.h"
#include "screens/SkinChooseScene.h"
#include "update/AllUpdateLayer.h"
#include "update/FirmwareUpdateScene.h"
#include "sensors/NewSensorConfigScene.h"
#include "sensors/SensorConfigScene.h"
#include "update/SynchronizationScene.h"
#include "update/SystemUpdateScene.h"
#include "update/VersioninformationScene.h"
#include "update/soundUpdateScene.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

// Pairs one state with one factory. The factory takes no arguments and returns an engine::Scene*,
// so a static createScene fits directly, and a lambda without captures fits where more has to be
// done or the call has to be wrapped.
struct Row {
    eGameState state;
    GameSceneManager::ScreenFactory create;
};

// One row per screen that exists; a screen adds its row when it is built.
const std::vector<Row>& rows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every caller. No state is named in two rows; keep it so when adding one, because
    // registration goes by state and a second row would compete with the first.
    static const std::vector<Row> table = {
        {StateSynchronizationScene, &SynchronizationScene::createScene},
        {StateJoystickLayer, &JoystickLayer::createScene},
        {StateRockerChooseScene, &RockerChooseScene::createScene},
        {StateCustomJoystickLayer, &CustomJoystickLayer::createScene},
        {StateVoiceControlScene, &VoiceControlScene::createScene},
        {StateSuvsCarLayer, &SuvsCarLayer::createScene},
        {StateSystemUpdateScene, &SystemUpdateScene::createScene},
        {StateFirmwareUpdateScene, &FirmwareUpdateScene::createScene},
        {StateAllUpdateLayer, &AllUpdateLayer::createScene},
        {StateSoundUpdateScene, &soundUpdateScene::createScene},
        {StateVersioninformationScene, &VersioninformationScene::createScene},
        {StateProgrammingGameScene, &ProgrammingGameScene::createScene},
        {StateProgrammingChooseScene, &ProgrammingChooseScene::createScene},
        {StateProgrammingTeachingScene, &ProgrammingTeachingScene::createScene},
        {StateLoginHomeScene, &LoginHomeScene::createScene},
        {StatePhoneNumberLogin, &PhoneNumberLogin::createScene},
        {StateProgrammingScene, &ProgrammingScene::createScene},
        {StateProgrammingArchiveScene, &ProgrammingArchiveScene::createScene},
        {StateProgramInstructLayer, &ProgramInstructLayer::createScene},
        {StateConfigScene, &ConfigScene::createScene},
        {StateLanguageConfigScene, &LanguageConfigScene::createScene},
        {StateMusicConfigScene, &MusicConfigScene::createScene},
        {StateAboutUsScene, &AboutUsScene::createScene},
        {StateManualPageLayer, &ManualPageLayer::createScene},
        {StateGamesHelpScene, &GamesHelpScene::createScene},
        {StateNoviceTeachingLayer, &NoviceTeachingLayer::createScene},
        {StateRobotInfoScene, &RobotInfoScene::createScene},
        {StateConstructionScene, &ConstructionScene::createScene},
        {StateSelectModeScene, &SelectModeScene::createScene},
        {StateMainScene, &MainScene::createScene},
        {StateNoviceInstructionScene, &NoviceInstructionScene::createScene},
        {StateStartProgrammingScene, &StartProgrammingScene::createScene},
        {StateSkinChooseScene, &SkinChooseScene::createScene},
        {StateBluetoothConnectScene, &BluetoothConnectScene::createScene},
        {StateBlueConnectScene, &BlueConnectScene::createScene},
        {StateBalanceCalibrationScene, &BalanceCalibrationScene::createScene},
        {StatePIDBalanceParameter, &PIDBalanceParameter::createScene},
        {StatePIDBalanceAngle, &PIDBalanceAngle::createScene},
        {StateTrajectoryGameScene, &TrajectoryGameScene::createScene},
        {StateCubeScene, &CubeScene::createScene},
        {StateDanceScene, &DanceScene::createScene},
        {StateMiniGameMenuScene, []() -> engine::Scene* { return MiniGameMenuScene::createScene(); }},
        {StateNewSensorConfigScene, &NewSensorConfigScene::createScene},
        {StateWirelessCarControlLayer,
         []() -> engine::Scene* {
             // The order matters: the wiring gets its layer from a static pointer, which is read
             // only after createScene() has returned. Read earlier, it would miss whatever this
             // call puts there.
             engine::Scene* scene = WirelessCarControlLayer::createScene();
             WirelessCarWiring::attach(WirelessCarControlLayer::s_pWirelessCarControlLayer);
             // The wiring is attached before the scene is handed out, so the caller never receives
             // it unwired.
             return scene;
         }},
        {StateSensorConfigScene, &SensorConfigScene::createScene},
        {StateProgramHallScene, &ProgramHallScene::createScene},
        {StateProgramDownloadScene, &ProgramDownloadScene::createScene},
        {StateSetupManualLayer, &SetupManualLayer::createScene},
    };
    return table;
}

}  // namespace

// Scenes and panels are registered through different calls because their factories return
// different types. A state has to be registered here before a change to it can find its factory.
void ScreenTable::install() {
    GameSceneManager* manager = GameSceneManager::getInstance();
    for (const Row& row : rows()) manager->registerScreen(row.state, row.create);
    // The two connection panels laid over the running screen.
    manager->registerPanel(StateBluetoothlistScene,
                           []() -> engine::Node* { return BluetoothlistScene::create(); });
    // A panel factory returns a plain node from create(), not a scene from createScene(), since
    // the panel is added to a scene that keeps running.
    manager->registerPanel(StateBlueAutoConnectLayer,
                           []() -> engine::Node* { return BlueAutoConnectLayer::create(); });
    // Saved programs opened from the card programs' side go to the block editor.
    cardarchives::Openers openers;
    // Receives the program both parsed (root) and as text (json), and passes both on to the
    // editor. The lambda captures nothing, so it holds no pointer from install() and can be kept
    // and called long after install() has returned.
    openers.blockProgram = [](const rapidjson::Value& root, const std::string& json, int id,
                              const std::string& uniqueId) {
        GameSceneManager* scenes = GameSceneManager::getInstance();
        // The scene change comes first, as the editor asked for below is the one of the current
        // programming scene. If the change is refused, the program is not loaded and the caller
        // gets no message, because the opener returns nothing.
        if (!scenes->changeCurScene(StateProgrammingScene, 0)) return;
        ProgrammingScene* editor = scenes->getCurProgrammingScene();
        // A successful change is not taken as proof that an editor exists; without one there is
        // nothing to load into.
        if (editor == nullptr) return;
        // A number from 0 up identifies the program by itself; a negative one means that uniqueId
        // counts instead. So id 0 or 7 loads by number, while id -1 loads by uniqueId.
        if (id >= 0) {
            editor->readProgrammingFile(root, json, id);
        } else {
            editor->readProgrammingFile(root, json, uniqueId);
        }
    };
    // Follows the same path as blockProgram, but gets only the parsed root and loads it with
    // readOldProgrammingFile, which needs no text. Both openers end in the same editor scene.
    openers.cardProgram = [](const rapidjson::Value& root, int id, const std::string& uniqueId) {
        GameSceneManager* scenes = GameSceneManager::getInstance();
        if (!scenes->changeCurScene(StateProgrammingScene, 0)) return;
        ProgrammingScene* editor = scenes->getCurProgrammingScene();
        if (editor == nullptr) return;
        // The same choice as above: 0 and up goes by number, below 0 by uniqueId.
        if (id >= 0) {
            editor->readOldProgrammingFile(root, id);
        } else {
            editor->readOldProgrammingFile(root, uniqueId);
        }
    };
    // Handed over only once both members are filled. The struct is moved, so the local openers
    // must not be used after this line.
    cardarchives::setOpeners(std::move(openers));
}
