// The controller link drops while a screen with a title bar shows: the bar's dialog offers
// Reconnect and Cancel, a finger on Cancel closes it, and a finger then reaches the screen's
// button, which leads where it leads without a drop. Each screen entered as the app enters
// it: from the main menu through the scene manager, and by a finger for those opened over it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScreensTestKit.h"
#include "app/PopMenu.h"
#include "app/root/AppDelegate.h"
#include "control/JoystickEditLayer.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "java/JavaMachine.h"
#include "link/SimulatedLinkKit.h"
#include "link/titlebar/QVBaseLayer.h"
#include "support/ScreenAudit.h"

namespace {

struct Row {
    const char* name;
    eGameState state;
    // The button a finger presses first to open the screen over the state's, or null; and
    // what a finger does before, when it must bring that button into reach.
    const char* opens;
    // The screen's button a finger presses: its name, or the end of its picture's file name,
    // with "#n" the n-th of those; empty: the screen's first button.
    const char* button;
    // Where that press leads; StateNone: it stays on the screen.
    eGameState leadsTo;
    void (*reach)() = nullptr;
    // The title bars on the screen, each with its own lost-link dialog.
    std::size_t bars = 1;
};

// Swipes the mini-game menu two entries on, to the bomb game.
void swipeToTheBombGame() {
    const engine::Node* first = testsupport::findNode("Panel_1");
    ASSERT_NE(first, nullptr);
    const float entry = engine::TouchTarget::worldRect(first).size.width;
    const engine::Vec2 from = testsupport::centreOf(first);
    testsupport::touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
        testsupport::touchMoved(from - engine::Vec2(0.2f * entry * static_cast<float>(i), 0.0f));
        testsupport::stepFrames(1);
    }
    testsupport::touchEnded(from - engine::Vec2(2.0f * entry, 0.0f));
    testsupport::advanceSeconds(2.0f);
}

// clang-format off
const Row kRows[] = {
    {"MainMenu", StateMainScene, nullptr, "btn_setting", StateConfigScene},
    {"CardEditor", StateProgrammingGameScene, nullptr, "button_back.png", StateNone},
    {"BlockEditor", StateProgrammingScene, nullptr, "btn_return", StateStartProgrammingScene},
    {"Remote", StateJoystickLayer, nullptr, "btn_back", StateRockerChooseScene},
    {"Settings", StateConfigScene, nullptr, "button_common_back.png", StateMainScene},
    {"SystemUpdate", StateSystemUpdateScene, nullptr, "btn_back", StateConfigScene},
    {"Language", StateLanguageConfigScene, nullptr, "", StateNone},
    {"Sound", StateMusicConfigScene, nullptr, "", StateNone},
    {"SensorSetup", StateSensorConfigScene, nullptr, "", StateNone},
    {"FirmwareUpdate", StateFirmwareUpdateScene, nullptr, "btn_back", StateConfigScene},
    {"VoiceDataUpdate", StateSoundUpdateScene, nullptr, "btn_back", StateConfigScene},
    {"ProgrammingHub", StateStartProgrammingScene, nullptr, "btn_back", StateMainScene},
    {"SavedPrograms", StateProgrammingArchiveScene, nullptr, "button_common_back.png", StateStartProgrammingScene},
    {"Tutorials", StateProgrammingChooseScene, nullptr, "backButton", StateStartProgrammingScene},
    {"Lesson", StateProgrammingTeachingScene, nullptr, "button_back.png", StateProgrammingChooseScene},
    {"About", StateAboutUsScene, nullptr, "", StateNone},
    {"Versions", StateVersioninformationScene, nullptr, "btn_back", StateConfigScene},
    {"Help", StateGamesHelpScene, nullptr, "Button_back", StateMainScene},
    {"Teaching", StateNoviceTeachingLayer, nullptr, "Button_back", StateMainScene},
    {"BuildManuals", StateSetupManualLayer, nullptr, "Button_back", StateMainScene},
    {"Instructions", StateProgramInstructLayer, nullptr, "button_common_back.png", StateMainScene},
    {"BalanceCalibration", StateBalanceCalibrationScene, nullptr, "backButton", StateConfigScene},
    {"Cube", StateCubeScene, nullptr, "Button_1", StateMainScene},
    {"ProgramHall", StateProgramHallScene, nullptr, "Button_back", StateMainScene},
    {"HallProgram", StateProgramDownloadScene, nullptr, "BACKHOME", StateProgramHallScene},
    {"BalanceParameters", StatePIDBalanceParameter, nullptr, "Button_1", StateConfigScene},
    {"BalanceAngle", StatePIDBalanceAngle, nullptr, "Button_1", StateConfigScene},
    {"SensorGuide", StateNewSensorConfigScene, nullptr, "Button_back", StateStartProgrammingScene},
    {"RemoteChooser", StateRockerChooseScene, nullptr, "button_common_back.png", StateMainScene},
    {"Tracks", StateSuvsCarLayer, nullptr, "button_common_back.png", StateRockerChooseScene},
    {"MiniGames", StateMiniGameMenuScene, nullptr, "btn_return", StateMainScene},
    {"Skins", StateSkinChooseScene, nullptr, "Button_back", StateMainScene},
    {"VoiceControl", StateVoiceControlScene, nullptr, "backBtn", StateMainScene},
    {"RemoteEditor", StateJoystickLayer, "btn_edit", "btn_close", StateJoystickLayer, nullptr, 2},
    {"BombGame", StateMiniGameMenuScene, "btn_kuang", "btn_return", StateMiniGameMenuScene, &swipeToTheBombGame},
    {"HelpPage", StateGamesHelpScene, "bg#4", "button_common_back.png", StateGamesHelpScene},
    {"CalibrationStep", StateBalanceCalibrationScene, "Button_1", "backButton", StateConfigScene},
};
// clang-format on

bool inside(const engine::Node* node, const engine::Node* root, bool (*is)(const engine::Node*)) {
    for (const engine::Node* n = node; n && n != root; n = n->getParent())
        if (is(n)) return true;
    return false;
}
bool isBarOrDialog(const engine::Node* n) {
    return dynamic_cast<const QVBaseLayer*>(n) != nullptr || dynamic_cast<const PopMenu*>(n) != nullptr;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class LinkLost : public simlink::WithSimulatedLink<screenstest::ScreensTest>,
                 public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        WithSimulatedLink::SetUp();
        ASSERT_TRUE(engine::runLibraryLoadHook(javapart::attachCurrentThread()));
        ASSERT_TRUE(AppDelegate::heldDelegate()->applicationDidFinishLaunching());
        sim_->run(0.5);
        // A later run: the first-use guides were seen and lie over nothing.
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        for (const char* seen : {"instruction", "mainPopOffline", "InsRockerFreeSpeed", "InsRockerOperator",
                                 "starSensor", "TrajectPromptLayerAlready"})
            settings->setBoolForKey(seen, true);
        for (int kind : {0, 1}) settings->setBoolForKey(JoystickEditLayer::guideKey(kind), true);
    }
    void TearDown() override {
        // The screens leave while the engine still runs, as when the app goes on elsewhere.
        director()->replaceScene(engine::Scene::create());
        step(2);
        AppDelegate::releaseHeldDelegate();
        WithSimulatedLink::TearDown();
    }

    void settle(double seconds) {
        testsupport::settleScenes();
        testsupport::settleReplies();
        sim_->run(seconds);
        testsupport::settleScenes();
    }
    // Connected to the robot, the screen entered as the app enters it.
    void enterConnected(eGameState state) {
        ASSERT_TRUE(sim_->connect());
        // The main menu leads to every screen.
        ASSERT_TRUE(manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionMoveIn));
        settle(0.5);
        ASSERT_TRUE(manager()->changeCurScene(state, GameSceneManager::kTransitionMoveIn));
        settle(1.0);
        ASSERT_EQ(manager()->getGameState(), state);
    }
    // The row's button of the screen (not of its title bar nor of a dialog); with no button
    // named, the screen's first.
    static engine::Node* button(const std::string& named) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        const std::size_t hash = named.find('#');
        const std::string key = named.substr(0, hash);
        int skip = hash == std::string::npos ? 0 : std::stoi(named.substr(hash + 1)) - 1;
        for (engine::Node* node : screenaudit::touchables(running)) {
            if (inside(node, running, &isBarOrDialog)) continue;
            auto* b = dynamic_cast<engine::ui::Button*>(node);
            const std::string file = b ? b->getNormalFile() : std::string();
            const bool matches =
                key.empty() || node->getName() == key ||
                (file.size() >= key.size() && file.compare(file.size() - key.size(), key.size(), key) == 0);
            if (matches && skip-- == 0) return node;
        }
        return nullptr;
    }
    // Connected, the row's screen shown as the app shows it.
    void show(const Row& row) {
        enterConnected(row.state);
        if (!row.opens) return;
        if (row.reach) row.reach();
        engine::Node* opener = button(row.opens);
        ASSERT_NE(opener, nullptr) << row.opens;
        ASSERT_TRUE(tap(opener));
        settle(1.0);
    }
    // A finger reaches the row's button and, pressed, it leads where the row says.
    void pressTheScreensButton(const Row& row) {
        engine::Node* target = button(row.button);
        ASSERT_NE(target, nullptr) << row.button;
        EXPECT_TRUE(screenaudit::reachedByFinger(director()->getRunningScene(), target))
            << screenaudit::pathOf(target);
        target->retain();
        ASSERT_TRUE(tap(target));
        settle(1.0);
        EXPECT_EQ(manager()->getGameState(), row.leadsTo == StateNone ? row.state : row.leadsTo);
        // A screen opened over the state's is left by its button.
        if (row.opens) {
            EXPECT_FALSE(target->isRunning()) << screenaudit::pathOf(target);
        }
        target->release();
    }
};

TEST_P(LinkLost, WithoutADropTheScreensButtonLeadsOn) {
    const Row& row = GetParam();
    show(row);
    if (HasFatalFailure()) return;
    pressTheScreensButton(row);
}

TEST_P(LinkLost, TheDropsDialogClosesByCancelAndTheScreenTakesAFingerAgain) {
    const Row& row = GetParam();
    show(row);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); }));
    settle(0.5);
    ASSERT_FALSE(sim_->link()->getIsShakeHands());
    engine::Scene* running = director()->getRunningScene();
    std::vector<PopMenu*> dialogs;
    for (engine::Node* child : running->getChildren()) {
        if (child->getTag() == QVBaseLayer::kDisconnectDialogTag)
            dialogs.push_back(dynamic_cast<PopMenu*>(child));
    }
    // One for each title bar on the screen.
    ASSERT_EQ(dialogs.size(), row.bars);
    // Drawn last, the top one is closed first.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        PopMenu* dialog = *it;
        ASSERT_NE(dialog, nullptr);
        auto* message = findTagged<engine::ui::Text>(dialog, PopMenu::kMessageTag);
        auto* reconnect = findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag);
        auto* cancel = findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "Bluetooth disconnected");
        ASSERT_NE(reconnect, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(reconnect->getTitleText(), "Reconnect");
        EXPECT_EQ(cancel->getTitleText(), "Cancel");
        for (const std::string& line : screenaudit::auditPopUp(dialog)) ADD_FAILURE() << line;
        ASSERT_TRUE(tap(cancel));
        settle(0.5);
    }
    EXPECT_EQ(running->getChildByTag(QVBaseLayer::kDisconnectDialogTag), nullptr);
    EXPECT_EQ(manager()->getGameState(), row.state);
    pressTheScreensButton(row);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenWithATitleBar, LinkLost, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
