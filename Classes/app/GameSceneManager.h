#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class ProgrammingScene;
class QVBaseLayer;

// Screen states: every screen the manager can open has a number. 8 and 49 lay a
// connection panel over the running screen instead of replacing it; 47 builds nothing.
enum eGameState : int {
    StateNone = 0,
    StateMainScene = 1,
    StateProgrammingGameScene = 2,
    StateProgrammingScene = 3,
    StateRobotInfoScene = 4,
    StateTrajectoryGameScene = 5,
    StateDanceScene = 6,
    StateJoystickLayer = 7,
    StateBluetoothlistScene = 8,
    StateBluetoothConnectScene = 9,
    StateConfigScene = 10,
    StateSystemUpdateScene = 11,
    StateLanguageConfigScene = 12,
    StateMusicConfigScene = 13,
    StateSensorConfigScene = 14,
    StateFirmwareUpdateScene = 15,
    StateAllUpdateLayer = 16,
    StateSoundUpdateScene = 17,
    StateStartProgrammingScene = 18,
    StateProgrammingArchiveScene = 19,
    StateProgrammingChooseScene = 20,
    StateProgrammingTeachingScene = 21,
    StateConstructionScene = 22,
    StateLoginHomeScene = 23,
    StatePhoneNumberLogin = 24,
    StateAboutUsScene = 25,
    StateVersioninformationScene = 26,
    StateGamesHelpScene = 27,
    StateNoviceTeachingLayer = 28,
    StateSetupManualLayer = 29,
    StateProgramInstructLayer = 30,
    StateBlueConnectScene = 31,
    StateSkinChooseScene = 32,
    StateNoviceInstructionScene = 33,
    StateManualPageLayer = 34,
    StateBalanceCalibrationScene = 35,
    StateCubeScene = 36,
    StateProgramHallScene = 37,
    StateProgramDownloadScene = 38,
    StatePIDBalanceParameter = 39,
    StatePIDBalanceAngle = 40,
    StateVoiceControlScene = 41,
    StateSynchronizationScene = 42,
    StateNewSensorConfigScene = 43,
    StateRockerChooseScene = 44,
    StateSuvsCarLayer = 45,
    StateCustomJoystickLayer = 46,
    StateNothing = 47,
    StateMiniGameMenuScene = 48,
    StateBlueAutoConnectLayer = 49,
    StateSelectModeScene = 50,
    StateWirelessCarControlLayer = 51,
    StateFirst = StateMainScene,
    StateLast = StateWirelessCarControlLayer,
};

// The app's navigator: builds the screen of a state, replaces the running scene with
// it and remembers the state it came from. It also prepares the app's data at launch
// and keeps the pointers screens share (the title bar that entered last, the block
// editor, the main menu's last mode). One instance for the whole run; engine thread.
//
// Screens are found in a table from state to creation function. Each screen adds its
// row (registerScreen); a state without a row builds nothing, like a screen whose
// creation failed. States 8 and 49 take a panel factory instead (registerPanel).
class GameSceneManager : public engine::Ref {
public:
    using ScreenFactory = std::function<engine::Scene*()>;
    using PanelFactory = std::function<engine::Node*()>;

    // Transition codes of changeCurScene.
    static constexpr int kTransitionMoveIn = 0;   // from the bottom, 0.15 s
    static constexpr int kTransitionSlideIn = 1;  // from the top, 0.15 s
    static constexpr int kTransitionNone = 2;
    static constexpr float kTransitionSeconds = 0.15f;
    // Where the panels of states 8 and 49 go on the running scene.
    static constexpr int kPanelMaskZOrder = 9999;
    static constexpr int kPanelZOrder = 10000;
    // Raised by the launch handler as the app goes to the background, before the robot is
    // stopped: a screen puts back at rest what would show the robot still driving.
    static constexpr const char* kEnterBackgroundEvent = "appEnterBackground";

    static GameSceneManager* getInstance();
    // Ends the instance; the next getInstance makes a fresh one (tests start each case afresh).
    static void destroyInstance();

    // What the manager asks of the rooms above it; the composition root sets them when
    // the library loads, so they are in place before the launch and the first frame.
    struct Hooks {
        // Run by initData between the text table and the saved-program table: the
        // card editor's controller is made there.
        std::function<void()> prepareData;
        // Restores a saved sign-in; true when it did (run then opens nothing).
        std::function<bool()> restoreSignIn;
    };
    static Hooks& hooks();

    // ---- The screen table ----
    // False (and nothing stored) for 8, 47, 49 and numbers outside 1 to 51. A second
    // row for a state replaces the first; an empty function removes it.
    bool registerScreen(eGameState state, ScreenFactory factory);
    // Only for 8 and 49.
    bool registerPanel(eGameState state, PanelFactory factory);
    bool hasScreen(eGameState state) const;

    // ---- Fields, in slot order ----
    virtual eGameState getPreScene() const { return m_preScene; }
    virtual void setPreScene(eGameState state) { m_preScene = state; }
    // Never left pointing at a bar that has gone: the bar clears it when it leaves.
    virtual QVBaseLayer* getCurBaseLayer() const { return m_curBaseLayer; }
    virtual void setCurBaseLayer(QVBaseLayer* layer) { m_curBaseLayer = layer; }
    virtual eGameState getGameState() const { return m_gameState; }
    virtual void setGameState(eGameState state) { m_gameState = state; }
    virtual ProgrammingScene* getCurProgrammingScene() const { return m_curProgrammingScene; }
    virtual void setCurProgrammingScene(ProgrammingScene* scene) { m_curProgrammingScene = scene; }
    virtual int getTmpcurScene() const { return m_tmpcurScene; }
    virtual void setTmpcurScene(int page) { m_tmpcurScene = page; }
    virtual std::string getCurChildModeName() const { return m_curChildModeName; }
    virtual void setCurChildModeName(std::string name) { m_curChildModeName = std::move(name); }

    // ---- Launch and navigation ----
    // The writable "image/" folder joins the search paths, config.json and the text
    // table of the current skin and language are loaded, the card editor's controller
    // and the saved-program table are created.
    void initData();
    // Builds the screen of `state` and shows it (transition 0, 1 or 2); false when
    // nothing was built, and then neither state changes.
    bool changeCurScene(eGameState state, int transition);
    // The factory behind changeCurScene: the built scene (also kept in curScene) or
    // null. 8 and 49 lay their panel over the running scene and return null.
    engine::Scene* replaceCurScene(eGameState state);
    // Back to the main menu (nothing when it shows already).
    void home();
    // To the main menu, noting the robot search screen as the previous state.
    void BlueHome();
    // Restores a saved sign-in, or opens the login screen; the argument is not used.
    void run(eGameState state);

    // The scene built last through the manager; pop-ups are added to it.
    engine::Scene* curScene = nullptr;

private:
    GameSceneManager() = default;
    ~GameSceneManager() override = default;

    static bool isState(int state) { return state >= StateFirst && state <= StateLast; }
    static bool isPanelState(int state) {
        return state == StateBluetoothlistScene || state == StateBlueAutoConnectLayer;
    }
    engine::Scene* buildScreen(eGameState state) const;
    // The scene panels are laid on: the running scene, or the one a transition brings in.
    static engine::Scene* overlayHost();
    void showDeviceListPanel();
    void showAutoConnectPanel();
    // Replaces the running scene with curScene by the transition code.
    void showCurScene(int transition);

    eGameState m_preScene = StateNone;
    QVBaseLayer* m_curBaseLayer = nullptr;
    eGameState m_gameState = StateNone;
    ProgrammingScene* m_curProgrammingScene = nullptr;
    int m_tmpcurScene = 1;
    std::string m_curChildModeName;

    std::array<ScreenFactory, StateLast + 1> m_screens;
    std::array<PanelFactory, StateLast + 1> m_panels;
};
