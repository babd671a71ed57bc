// Run and stop from the editor: the not-connected prompt, the download to the
// simulated controller, the overlay, the run-time panel and the stop mode.
#include "EditorTestKit.h"

#include "app/BackKey.h"
#include "app/base/GlobalConstants.h"
#include "engine/AudioEngine.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Slider.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "program/CallbackVarValue.h"
#include "program/InstructionFormat.h"
#include "program/blocks/ProgramCompiler.h"
#include "program/editor/DownloadCodeLayer.h"
#include "program/editor/ProgrammingShowLayer.h"

namespace {

using editortest::payload;

// Fixture for the run tests. A test opens an editor, may build a two-wait program, and presses the
// run button, which starts the program when the editor is idle and stops it when it is running.
// The results are then read from the scene's layers, from the singletons and from the simulated
// controller. Tests that need a link call connect() themselves, so the state without a controller
// is simply the one where that call is left out.
class EditorRun : public editortest::EditorTest {
protected:
    // start (model 1) -> wait 2 -> wait 0.5, built by touches.
    void buildProgram(ProgrammingScene* scene) {
        // Tab 0 has to be open before the drags, since it holds the wait sample they take.
        openTab(0);
        ElementBase* start = scene->getNodeBeginElement();
        start->setValue("mode", "1");
        // The first wait is dropped under the start block. The second is dropped under whatever is
        // last in the chain by then, which is the first wait, so the drops have to stay in this
        // order.
        dragFromPalette("DeltaTimeE", under(start));
        dragFromPalette("DeltaTimeE", under(start->getLastElement()));
        // A failed ASSERT in this helper returns from the helper alone; the calling test carries
        // on. The checks stand here so the two setValue calls below do not go through a null link.
        ASSERT_NE(start->getNextElement(), nullptr);
        ASSERT_NE(start->getNextElement()->getNextElement(), nullptr);
        // The times differ so the two waits can be told apart in the downloaded bytes: 2 is sent
        // as hex 14, which is 20, and 0.5 as 05, so the unit on the wire is a tenth of a second.
        start->getNextElement()->setValue("time", "2");
        start->getNextElement()->getNextElement()->setValue("time", "0.5");
    }
    // The button is looked up through the current editor at each press, so after a second
    // openEditor() the press goes to the new scene.
    bool pressRun() { return tap(editor()->getRunButton()); }
    std::string runTitle() { return editor()->getRunButton()->getTitleText(); }
};

// No connect() here. The press itself succeeds, but the editor has to stay fully idle behind the
// prompt: not running, no overlay, the title still "Run" and the button at its idle depth.
TEST_F(EditorRun, WithoutAControllerOnlyThePromptShows) {
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    ASSERT_TRUE(pressRun());
    step();
    EXPECT_EQ(dialogText(), text("Bluetooth not connected"));
    EXPECT_FALSE(scene->getIsRunning());
    EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    EXPECT_EQ(runTitle(), text("Run"));
    EXPECT_EQ(scene->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZIdle);
}

TEST_F(EditorRun, ThePromptsConnectOpensTheConnectionPanelCancelAndTheBackKeyOnlyClose) {
    // Finds a button by its title, looking in the background node of each PopMenu that is a direct
    // child of the running scene. A dialog nested deeper would not be found, and the result is
    // then null.
    auto dialogButton = [](const std::string& title) -> engine::ui::Button* {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            auto* dialog = dynamic_cast<PopMenu*>(child);
            engine::Node* background = dialog ? dialog->getChildByTag(PopMenu::kBackgroundTag) : nullptr;
            if (!background) continue;
            for (engine::Node* inner : background->getChildren()) {
                auto* button = dynamic_cast<engine::ui::Button*>(inner);
                if (button && button->getTitleText() == title) return button;
            }
        }
        return nullptr;
    };
    // The connection panel is expected as a direct child of the running scene, beside the editor's
    // own nodes.
    auto panelShown = [] {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<BlueAutoConnectLayer*>(child)) return true;
        }
        return false;
    };
    struct Case {
        const char* answer;  // a button's title, or "" for the back key
        bool opensPanel;
    };
    // Each answer gets a fresh editor and a fresh prompt, so the panel opened by "Connect" in the
    // first round must not be found in the two rounds after it.
    const Case cases[] = {{"Connect", true}, {"Cancel", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.answer ? c.answer : "back key");
        ProgrammingScene* scene = openEditor();
        ASSERT_TRUE(pressRun());
        step();
        // The prompt and button titles are compared as plain English words, so this test depends
        // on the English text table being in use.
        ASSERT_EQ(dialogText(), "Bluetooth not connected");
        if (*c.answer) {
            ASSERT_TRUE(tap(dialogButton(c.answer)));
        } else {
            testsupport::sendBackKey();
        }
        step(3);
        EXPECT_EQ(dialogText(), "");
        EXPECT_EQ(panelShown(), c.opensPanel);
        EXPECT_FALSE(scene->getIsRunning());
        EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    }
}

TEST_F(EditorRun, RunDownloadsTheProgramByteExactThenStopSendsModeEleven) {
    connect();
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    // The log has to exist before the press, or an event sent early would not be counted. One
    // entry at the end means the download was reported finished exactly once.
    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    ASSERT_TRUE(pressRun());
    EXPECT_TRUE(scene->getIsRunning());
    EXPECT_EQ(runTitle(), text("stop"));
    EXPECT_EQ(scene->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZBusy);
    ASSERT_NE(scene->getDownloadLayer(), nullptr);
    EXPECT_EQ(scene->getDownloadLayer()->getLocalZOrder(), ProgrammingScene::kDownloadZ);
    // Three seconds are enough for this four-instruction download to finish; the tests that wait
    // for a complete download rely on the same length.
    run(3.0);
    ASSERT_EQ(finished.count(), 1u);
    // The overlay left with the last frame; no screen or control, so no panel.
    EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    EXPECT_EQ(scene->getShowLayer(), nullptr);
    const sim::DownloadedProgram program = kept();
    EXPECT_TRUE(program.complete);
    // start 0, wait 1 (own number as pro), wait 2, end 3 (next = itself).
    const std::vector<editortest::Payload> expected = {
        payload("A1 01 00 00 00 00 00 00 00 00 00 00 00 01"),
        payload("A4 01 00 14 00 00 00 00 00 00 00 01 00 02"),
        payload("A4 01 00 05 00 00 00 00 00 00 00 02 00 03"),
        payload("A2 00 00 00 00 00 00 00 00 00 00 00 00 03"),
    };
    // The whole list is compared, so an extra, missing or reordered instruction fails as well as a
    // wrong byte. The last byte is the number of the next instruction: 1, 2, 3, and 3 again for
    // the end.
    EXPECT_EQ(program.instructions, expected);

    // The same button now stops the program. The short run after it gives the stop mode time to
    // reach the simulated controller before its mode is read.
    ASSERT_TRUE(pressRun());
    run(0.3);
    EXPECT_FALSE(scene->getIsRunning());
    EXPECT_EQ(runTitle(), text("Run"));
    EXPECT_EQ(scene->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZIdle);
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);
    std::uint8_t mode = 0;
    // The mode is copied out inside the callback and checked afterwards. The local starts at 0, so
    // a callback that did not run could not pass for mode 11.
    transport_->sim().withController([&mode](sim::SimulatedController& c) { mode = c.mode(); });
    EXPECT_EQ(mode, 11);
}

TEST_F(EditorRun, StopDuringTheDownloadRemovesTheOverlayAndShowsNoPanel) {
    connect();
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    ASSERT_TRUE(pressRun());
    // A registered screen is what makes a finished download open the run-time panel. With one
    // registered, the missing panel below is due to the stop and not to a program that has nothing
    // to show.
    ProgrammingData::getInstance()->MapContainScreenInsert(1);
    ASSERT_NE(scene->getDownloadLayer(), nullptr);
    // The overlay keeps the run button usable: it lies under it.
    EXPECT_LT(scene->getDownloadLayer()->getLocalZOrder(), scene->getRunButton()->getLocalZOrder());
    // Pressed with no time run since the first press, so the download cannot have finished. The
    // overlay has to be gone at once, before the controller has had time to answer.
    ASSERT_TRUE(pressRun());
    EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    EXPECT_EQ(scene->getShowLayer(), nullptr);
    run(0.3);
    std::uint8_t mode = 0;
    transport_->sim().withController([&mode](sim::SimulatedController& c) { mode = c.mode(); });
    EXPECT_EQ(mode, 11);
}

TEST_F(EditorRun, TheOverlaySoundsFirstAfterOneSecondThenEverySecond) {
    // Counts the download sound in the audio engine's call list. That list may already hold plays,
    // so the checks compare against the count taken before time advances.
    auto plays = []() {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) {
            if (call.operation == "playEffect" && call.path.find("programdownload.wav") != std::string::npos)
                ++n;
        }
        return n;
    };
    // The overlay is put into the scene on its own, without an editor or a download, so its timer
    // is the one thing that can add plays.
    DownloadCodeLayer* layer = DownloadCodeLayer::create();
    ASSERT_NE(layer, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(layer);
    const int before = plays();
    // The times add up: at 0.9 s there is no sound yet, at 1.1 s there is one, at 2.1 s there are
    // two. A sound played on creation would break the first check.
    advance(0.9f);
    EXPECT_EQ(plays(), before);
    advance(0.2f);
    EXPECT_EQ(plays(), before + 1);
    advance(1.0f);
    EXPECT_EQ(plays(), before + 2);
    // Both ends of the range are allowed, so 0 has to give 0. The values are random, hence 50
    // draws for each limit rather than one.
    for (int n : {0, 5, 20}) {
        for (int i = 0; i < 50; ++i) {
            const int v = DownloadCodeLayer::getRandomValue(n);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, n);
        }
    }
}

TEST_F(EditorRun, ThePanelShowsTheProgramsScreensAndControlsAndTheirValues) {
    connect();
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    ASSERT_TRUE(pressRun());
    // What a variable display on screens 2 and 3, switches 0 and 2, the second rocker and the slider
    // register.
    ProgrammingData* data = ProgrammingData::getInstance();
    data->MapContainScreenInsert(2);
    data->MapContainScreenInsert(3);
    // The key is the control's id and the second argument its starting value. Ids 0 and 2 become
    // switches, 12 belongs to a rocker button.
    for (int id : {0, 2, 12, 13}) data->MapContainVirBtnInsert(id, 0);
    // The panel appears once the download is done, so the screens and controls have to be
    // registered before this run.
    run(3.0);
    ProgrammingShowLayer* panel = scene->getShowLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), ProgrammingScene::kShowLayerZ);
    auto title = [panel](const char* holder, const char* label) {
        engine::Node* h = testsupport::findNode(panel, holder);
        auto* t = h ? dynamic_cast<engine::ui::Text*>(testsupport::findNode(h, label)) : nullptr;
        return t ? t->getString() : std::string("(none)");
    };
    // The slots fill from the front while the titles keep the registered numbers: screen 2 takes
    // slot 1 and screen 3 takes slot 2. Switch titles count from one, so ids 0 and 2 read 1 and 3.
    // The third slots have nothing to show and stay hidden.
    EXPECT_EQ(title("Screen_1", "Screen_title"), text("Screen") + "2");
    EXPECT_EQ(title("Screen_2", "Screen_title"), text("Screen") + "3");
    EXPECT_FALSE(testsupport::findNode(panel, "Screen_3")->isVisible());
    EXPECT_EQ(title("Vir_1", "Vir_title"), text("KeyBtn") + "1");
    EXPECT_EQ(title("Vir_2", "Vir_title"), text("KeyBtn") + "3");
    EXPECT_FALSE(testsupport::findNode(panel, "Vir_3")->isVisible());

    // A report from the running program.
    bool sent = false;
    transport_->sim().withController(
        [&sent](sim::SimulatedController& c) { sent = c.sendVariableReport(3, 3.14159); });
    ASSERT_TRUE(sent);
    run(0.2);
    // The report for variable 3 lands in slot 2, the slot titled with 3, and 3.14159 is shown with
    // two decimals.
    EXPECT_EQ(title("Screen_2", "Screen_text"), "3.14");

    // The switch writes its state; a rocker button is 1 while held.
    auto* control =
        dynamic_cast<engine::ui::ControlSwitch*>(testsupport::findNode(panel, "Vir_2")->getChildByTag(2));
    ASSERT_NE(control, nullptr);
    // The switch is set and its change event sent by hand, without a touch. The state has to land
    // under id 2 and leave the other switch, id 0, as it was.
    control->setOn(true);
    control->sendEvents(engine::ui::Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(data->getMapContainVirBtn()[2], 1);
    EXPECT_EQ(data->getMapContainVirBtn()[0], 0);
    engine::Node* rocker = testsupport::findNode(testsupport::findNode(panel, "Node_1"), "Rocker");
    ASSERT_TRUE(rocker->isVisible());
    engine::Node* up = rocker->getChildByName("Button_1");
    // The rocker button's tag is the key its state is stored under, which is why the map is read
    // at 12 below.
    EXPECT_EQ(up->getTag(), 12);
    panel->onTouchChangeRockerState(up, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(data->getMapContainVirBtn()[12], 1);
    // A cancelled touch has to release the button too; otherwise the running program would go on
    // reading it as held after the finger slid away.
    panel->onTouchChangeRockerState(up, engine::ui::Widget::TouchEventType::CANCELED);
    EXPECT_EQ(data->getMapContainVirBtn()[12], 0);
}

// The back key while a program goes down waits with the overlay (the stop button over it ends
// the download); over the run-time panel it stops the program as that button does, and the
// editor stays.
TEST_F(EditorRun, TheBackKeyWaitsForTheDownloadAndStopsFromThePanel) {
    connect();
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    ASSERT_TRUE(pressRun());
    // Screen 1 is registered so that the finished download leaves a panel, which the second back
    // key needs.
    ProgrammingData::getInstance()->MapContainScreenInsert(1);
    ASSERT_NE(scene->getDownloadLayer(), nullptr);
    // The overlay has to be the topmost taker of the back key. If the key went past it, the editor
    // beneath would handle it in the middle of a download.
    EXPECT_EQ(backkey::topmost(), scene->getDownloadLayer());
    testsupport::sendBackKey();
    EXPECT_NE(scene->getDownloadLayer(), nullptr);
    EXPECT_TRUE(scene->getIsRunning());
    run(3.0);
    ASSERT_EQ(scene->getDownloadLayer(), nullptr);
    ASSERT_NE(scene->getShowLayer(), nullptr);
    // The toggle is 1 while a program runs on the controller and goes back to 0 when it is
    // stopped.
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 1);
    testsupport::sendBackKey();
    EXPECT_EQ(scene->getShowLayer(), nullptr);
    EXPECT_FALSE(scene->getIsRunning());
    EXPECT_EQ(runTitle(), text("Run"));
    EXPECT_EQ(scene->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZIdle);
    run(0.3);
    std::uint8_t mode = 0;
    transport_->sim().withController([&mode](sim::SimulatedController& c) { mode = c.mode(); });
    EXPECT_EQ(mode, 11);
    // The key was used up by the stop: the same editor scene is still current and the game state
    // has not changed.
    EXPECT_EQ(editor(), scene);
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingScene);
}

TEST(ProgrammingShowLayerSlider, PercentGivesStepsOfFive) {
    // The slider runs from 0 to 200 and the value is the position rounded down to a multiple of
    // five, less 100. So 3 goes to 0 and gives -100, 7 goes to 5 and gives -95, and 199 goes to
    // 195 and gives 95. Rounding to the nearest step would turn 3 into -95.
    const std::pair<int, int> cases[] = {{0, -100}, {3, -100}, {7, -95}, {100, 0}, {199, 95}, {200, 100}};
    for (const auto& [percent, value] : cases)
        EXPECT_EQ(ProgrammingShowLayer::sliderValue(percent), value) << percent;
}

TEST_F(EditorRun, LeavingWhileRunningStopsTheProgramUnlessOffline) {
    connect();
    ProgrammingScene* scene = openEditor();
    // The canvas is left as it opened, without buildProgram(), because a changed program could
    // bring up a question on leaving.
    ASSERT_TRUE(pressRun());
    run(3.0);
    ASSERT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 1);
    // Nothing changed on the canvas: leaving asks nothing and stops the program.
    scene->readyToSavaFile(true);
    testsupport::settleScenes();
    run(0.3);
    std::uint8_t mode = 0;
    transport_->sim().withController([&mode](sim::SimulatedController& c) { mode = c.mode(); });
    EXPECT_EQ(mode, 11);
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);

    // Offline: the program keeps running and the next editor offers "stop".
    ConfigDataManager::getInstance()->setOffline(true);
    // The toggle lives in the ConfigDataManager singleton, so it outlasts the editor scene. The
    // second editor is left with it at 1, and the third has to come up already running.
    ProgrammingScene* second = openEditor();
    ASSERT_TRUE(pressRun());
    run(3.0);
    second->readyToSavaFile(true);
    testsupport::settleScenes();
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 1);
    ProgrammingScene* third = openEditor();
    EXPECT_TRUE(third->getIsRunning());
    EXPECT_EQ(third->getRunButton()->getTitleText(), text("stop"));
    EXPECT_EQ(third->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZOffline);
}

}  // namespace

// A controller that never takes the download does not leave the overlay up: the link gives the
// download up, the editor goes back to idle and says so, and the next run works.
TEST_F(EditorRun, ADownloadTheControllerNeverTakesEndsWithAMessageAndTheNextRunWorks) {
    connect();
    ProgrammingScene* scene = openEditor();
    buildProgram(scene);
    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    // The controller goes silent after connecting and before the press, so the link is up when the
    // run starts and it is the download itself that gets no answer.
    transport_->sim().withController([](sim::SimulatedController& c) { c.setSilent(true); });
    ASSERT_TRUE(pressRun());
    ASSERT_NE(scene->getDownloadLayer(), nullptr);
    // Far longer than a normal download, to outlast the link's own attempts. The finish event must
    // not have been sent, since a download given up is not a finished one.
    run(15.0);
    EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    EXPECT_FALSE(scene->getIsRunning());
    EXPECT_EQ(runTitle(), text("Run"));
    EXPECT_EQ(dialogText(), text("ProgramDownloadFailed"));
    EXPECT_EQ(finished.count(), 0u);

    // The user closes the message, then runs again.
    std::function<engine::Node*(engine::Node*, bool)> okButton = [&](engine::Node* node,
                                                                     bool inDialog) -> engine::Node* {
        // The flag is passed down by value, so it holds for everything below a PopMenu and does
        // not leak to the dialog's siblings.
        inDialog = inDialog || dynamic_cast<PopMenu*>(node) != nullptr;
        // The tag alone is not enough: a node elsewhere in the scene may carry the same number, so
        // the node also has to be a button inside a dialog.
        if (inDialog && node->getTag() == PopMenu::kFirstButtonTag && dynamic_cast<engine::ui::Button*>(node))
            return node;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Node* found = okButton(child, inDialog)) return found;
        }
        return nullptr;
    };
    engine::Node* ok = okButton(engine::Director::getInstance()->getRunningScene(), false);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(tap(ok));
    run(0.5);
    // The controller answers again before the second press. The same log then counts one finish in
    // total, which belongs to this second run.
    transport_->sim().withController([](sim::SimulatedController& c) { c.setSilent(false); });
    ASSERT_TRUE(pressRun());
    run(3.0);
    EXPECT_EQ(finished.count(), 1u);
    EXPECT_EQ(scene->getDownloadLayer(), nullptr);
    EXPECT_TRUE(scene->getIsRunning());
}

namespace {

TEST_F(EditorRun, AProgramTheControllerCannotRunIsRefusedWithItsReasonAndNothingIsSent) {
    // One way to make a good program impossible to run. The spoil function gets the first wait
    // block of a freshly built program and changes the chain from there; the last field is the
    // exact message expected.
    struct Case {
        const char* name;
        std::function<void(ElementBase* firstWait)> spoil;
        const char* says;
    };
    const Case cases[] = {
        // Counted statements stand in for tens of thousands of blocks.
        {"more statements than the jumps can address",
         [](ElementBase* w) { w->setSentenceCount(InstructionFormat::kMaxStatementCount); },
         "This program cannot be run: it is too long for the controller"},
        {"one endless loop more than the loop numbers hold",
         [](ElementBase* w) {
             // The loop counts up to and including the limit, so it inserts one LoopE more than
             // kLoopsPerMode. All keep their default mode and therefore draw on the same set of
             // loop numbers.
             for (int i = 0; i <= ProgramCompiler::kLoopsPerMode; ++i)
                 w->insertAfter(ElementBase::createWithType("LoopE"));
         },
         "This program cannot be run: it has too many loops of one kind"},
        {"a variable past the last register",
         [](ElementBase* w) {
             // The new block is linked into the chain first and given its variable afterwards.
             // With the 14 letters counted first, v113 falls on register 127 and v114 on 128, the
             // first one too many; v120 would need 134.
             ElementBase* set = ElementBase::createWithType("VarAssignmentE");
             w->insertAfter(set);
             set->setValue("VarAssVar", "v120");
         },
         "This program cannot be run: it needs more variables than the controller can hold"},
        {"a loop whose value names no mode",
         [](ElementBase* w) {
             ElementBase* loop = ElementBase::createWithType("LoopE");
             w->insertAfter(loop);
             // The value is written straight into the block's data, past setValue, to plant a mode
             // name the compiler does not know. For this case the message carries no reason after
             // it.
             loop->getVecElementData().front()->value = "Sometimes_3";
         },
         "This program cannot be run"},
    };
    // 14 letters and 121 file variables: v114 and after have no register.
    std::string file = "[";
    // Builds a JSON array of name objects from v0 to v120, with a comma before each entry but the
    // first; the closing bracket is added when the file is written.
    for (int i = 0; i <= 120; ++i)
        file += std::string(i ? "," : "") + "{\"name\":\"v" + std::to_string(i) + "\"}";
    // Written before the first editor opens, so the variables are in place for every case. The
    // other three cases do not use them.
    ASSERT_TRUE(dir().write("programmingVar/Variable.json", file + "]"));
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgrammingScene* scene = openEditor();
        buildProgram(scene);
        c.spoil(scene->getNodeBeginElement()->getNextElement());
        ASSERT_TRUE(pressRun());
        // As long as a whole download takes elsewhere, so an empty instruction list means the
        // program was refused and not that it was still on its way.
        run(3.0);
        EXPECT_EQ(dialogText(), c.says);
        EXPECT_FALSE(scene->getIsRunning());
        EXPECT_EQ(scene->getDownloadLayer(), nullptr);
        EXPECT_TRUE(kept().instructions.empty()) << "nothing reached the controller";
    }
}

// The message of every dialog in the running scene, in tree order.
std::vector<std::string> dialogMessages() {
    std::vector<std::string> messages;
    // A std::function is used because the lambda has to call itself by name. A node is looked at
    // before its children, which gives the tree order.
    std::function<void(engine::Node*, bool)> walk = [&](engine::Node* node, bool inDialog) {
        inDialog = inDialog || dynamic_cast<PopMenu*>(node) != nullptr;
        if (inDialog && node->getTag() == PopMenu::kMessageTag) {
            if (auto* label = dynamic_cast<engine::ui::Text*>(node)) messages.push_back(label->getString());
        }
        for (engine::Node* child : node->getChildren()) walk(child, inDialog);
    };
    walk(engine::Director::getInstance()->getRunningScene(), false);
    return messages;
}

// A link lost in the middle of the download takes the overlay with it: the editor is back to
// idle under the one link-lost dialog, whether the link stays away or comes back, and a run on
// the controller met again sends the whole program.
TEST_F(EditorRun, ALinkLostDuringTheDownloadTakesTheOverlayWithItAndTheNextRunWorks) {
    // The two rounds share the fixture's link and transport, so each has to begin with its own
    // connect() and end with the link closed and reset.
    for (bool comesBack : {false, true}) {
        SCOPED_TRACE(comesBack ? "comes back" : "stays away");
        connect();
        ProgrammingScene* scene = openEditor();
        buildProgram(scene);
        registrytest::EventLog finished(kFinishCardByteCommandEvent);
        ASSERT_TRUE(pressRun());
        ASSERT_NE(scene->getDownloadLayer(), nullptr);
        run(0.3);
        // Guards the timing: if the program were already complete after 0.3 s, dropping the link
        // would no longer test a broken download.
        ASSERT_FALSE(kept().complete) << "in the middle of the download";
        transport_->sim().withController([](sim::SimulatedController& c) { EXPECT_TRUE(c.dropLink()); });
        run(0.5);
        ASSERT_FALSE(link_->getIsShakeHands());
        // The link is restored before the long wait below, so the requests still pending from the
        // broken download could meet the new connection. They must not finish the old run or raise
        // a second dialog.
        if (comesBack) connect();
        // The wait is worked out from the link's own limits, the seconds for each mode request
        // times the number of requests, plus one second. A late failure message would therefore
        // have shown up before the checks.
        run(BlueService::kModeConfirmSeconds * BlueService::kModeRequestLimit + 1.0);

        EXPECT_EQ(scene->getDownloadLayer(), nullptr);
        EXPECT_FALSE(scene->getIsRunning());
        EXPECT_EQ(runTitle(), "Run");
        // Comparing the whole list also rules out a second dialog, such as a download-failed
        // message on top of the link-lost one.
        EXPECT_EQ(dialogMessages(), std::vector<std::string>{"Bluetooth disconnected"}) << "one dialog";
        EXPECT_EQ(finished.count(), 0u);

        if (comesBack) {
            // The back key closes the dialog; the run button is pressed once no dialog is left in
            // the scene.
            testsupport::sendBackKey();
            run(0.5);
            ASSERT_TRUE(dialogMessages().empty());
            ASSERT_TRUE(pressRun());
            run(3.0);
            // The log has been listening since before the broken download, so a count of one shows
            // that only the second run finished.
            EXPECT_EQ(finished.count(), 1u);
            EXPECT_TRUE(kept().complete);
            EXPECT_EQ(scene->getDownloadLayer(), nullptr);
            EXPECT_TRUE(scene->getIsRunning());
        }
        // Puts the link back to its unconnected state for the next round, which connects again
        // from the start.
        link_->bluetoothClose();
        link_->resetVariable();
        run(0.5);
    }
}

}  // namespace
