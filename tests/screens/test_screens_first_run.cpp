// The road every user walks, by touches, on the Java part's stand-ins, the simulated
// maker's server and the simulated controller: a fresh install signs in, agrees to the
// privacy policy, picks the building kit, skips the tutorial, swipes to the programming
// page, opens the block editor from the programming hub and runs a program on the
// controller; the next run skips what was done.
#include <gtest/gtest.h>

#include <set>

#include "ScreensTestKit.h"
#include "app/root/AppDelegate.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "java/JavaMachine.h"
#include "app/base/GlobalConstants.h"
#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"
#include "net/screens/LoginHomeScene.h"
#include "net/screens/WebPageLayer.h"
#include "screens/mainmenu/MainScene.h"
#include "screens/mainmenu/NoviceInstructionScene.h"
#include "screens/start/SelectModeScene.h"
#include "screens/mainmenu/StartProgrammingScene.h"

namespace {

class FirstRun : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        sim::TransportOptions options;
        options.realTime = false;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        java_ = &javapart::installStandIns(java);
        BlueService::getInstance()->bluetoothClose();
        BlueService::getInstance()->resetVariable();
        java_->dornilLoginUtils().setResult(
            javapart::SignInResult::success("member-9", "Kim", "http://icon/k"));
    }
    void TearDown() override {
        AppDelegate::releaseHeldDelegate();
        ScreensTest::TearDown();
        java_->settle();
        BlueService::getInstance()->bluetoothClose();
        BlueService::getInstance()->resetVariable();
        javapart::uninstallStandIns();
        transport_.reset();
    }
    void launch() {
        ASSERT_TRUE(engine::runLibraryLoadHook(javapart::attachCurrentThread()));
        ASSERT_TRUE(AppDelegate::heldDelegate()->applicationDidFinishLaunching());
    }
    void quit() {
        AppDelegate::releaseHeldDelegate();
        engine::HttpClient::destroyInstance();
        engine::engineRunQueue().clear();
        NetRequest::destroyInstance();
        LoginService::destroyInstance();
        engine::UserDefault::getInstance()->flush();
        engine::UserDefault::destroyInstance();
        manager()->setGameState(StateNone);
        manager()->curScene = nullptr;
        states_.clear();
    }
    // Frames of the engine, with the controller's simulated time beside them.
    bool runUntil(const std::function<bool()>& done) {
        return waitFor(
            [&] {
                transport_->sim().tick(1.0 / 60.0);
                java_->settle();
                states_.insert(manager()->getGameState());
                return done();
            },
            6000);
    }
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            transport_->sim().tick(1.0 / 60.0);
            java_->settle();
            step();
        }
    }
    template <typename T>
    T* shown() const {
        return layerOf<T>(director()->getRunningScene());
    }
    bool inState(eGameState state) {
        return runUntil([&] {
            engine::Scene* running = director()->getRunningScene();
            return manager()->getGameState() == state && running &&
                   !dynamic_cast<engine::TransitionScene*>(running) && running == manager()->curScene;
        });
    }

    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* java_ = nullptr;
    std::set<int> states_;
};

TEST_F(FirstRun, FromAFreshInstallToTheBlockEditorAndANextRunThatSkipsWhatWasDone) {
    launch();
    // The splash for a second, then the login screen.
    advance(0.9f);
    EXPECT_EQ(manager()->getGameState(), StateNone);
    ASSERT_TRUE(inState(StateLoginHomeScene));
    LoginHomeScene* login = nullptr;
    ASSERT_TRUE(runUntil([&] {
        return (login = dynamic_cast<LoginHomeScene*>(account()->getCurloginHomeScene())) != nullptr;
    }));
    ASSERT_TRUE(tap(login->getRoot()->findChildByName<engine::ui::Button*>("Button_1")));

    // Product selection asks for the consent the new user has not given.
    ASSERT_TRUE(inState(StateSelectModeScene));
    SelectModeScene* selection = nullptr;
    NewUserWebView* page = nullptr;
    ASSERT_TRUE(runUntil([&] {
        selection = shown<SelectModeScene>();
        page = selection
                   ? dynamic_cast<NewUserWebView*>(selection->getChildByTag(SelectModeScene::kPrivacyTag))
                   : nullptr;
        return page != nullptr;
    }));
    ASSERT_TRUE(tap(page->getAgreeButton()));
    ASSERT_TRUE(runUntil([&] { return selection->getChildByTag(SelectModeScene::kPrivacyTag) == nullptr; }));
    EXPECT_EQ(account()->getIsAgree(), 1);
    const std::string uuid = server_.uuidOf("member-9");
    EXPECT_TRUE(server_.hasAgreed(uuid));

    // The book guide of the first entry comes once the consent is settled; a touch ends it.
    ASSERT_NE(selection->getChildByName("bookGuide"), nullptr);
    testsupport::tapAt(engine::Vec2(480, 520));
    step(1);
    EXPECT_EQ(selection->getChildByName("bookGuide"), nullptr);

    // The building kit: the main menu with the first-run tutorial.
    ASSERT_TRUE(tap(selection->getRoot()->getChildByName("Button_offroad")));
    ASSERT_TRUE(inState(StateMainScene));
    MainScene* menu = shown<MainScene>();
    ASSERT_NE(menu, nullptr);
    NoviceInstructionScene* tutorial = shown<NoviceInstructionScene>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tap(tutorial->getChildByName("skip")));
    step(2);
    EXPECT_EQ(shown<NoviceInstructionScene>(), nullptr);

    // Two pages on, to the programming page, and into the hub.
    advance(0.4f);
    WZPageView* pages = menu->getPageView();
    ASSERT_EQ(pages->getRealIndex(), 0);
    testsupport::touchBegan(engine::Vec2(700, 270));
    testsupport::touchMoved(engine::Vec2(500, 270));
    testsupport::touchMoved(engine::Vec2(300, 270));
    testsupport::touchEnded(engine::Vec2(300, 270));
    advance(0.5f);
    ASSERT_EQ(pages->getRealIndex(), 2);
    ASSERT_TRUE(tap(pages->getPageAtIndex(2)));
    ASSERT_TRUE(inState(StateStartProgrammingScene));
    EXPECT_EQ(manager()->getCurChildModeName(), "programmodel");

    // The sensor hint of the first visit, then the block editor.
    startSensorLayer* hint = shown<startSensorLayer>();
    ASSERT_NE(hint, nullptr);
    advance(0.7f);
    testsupport::tapAt(engine::Vec2(480, 270));
    step(1);
    EXPECT_EQ(shown<startSensorLayer>(), nullptr);
    StartProgrammingScene* hub = shown<StartProgrammingScene>();
    ASSERT_TRUE(tap(hub->getChildByName("menu")->getChildByName("btn_start")));
    ASSERT_TRUE(inState(StateProgrammingScene));

    // The robot connects, and the start block's program runs on it.
    BlueService::getInstance()->connect(sim::ControllerConfig{}.address);
    ASSERT_TRUE(runUntil([] { return BlueService::getInstance()->getIsShakeHands(); }));
    ProgrammingScene* editor = manager()->getCurProgrammingScene();
    ASSERT_NE(editor, nullptr);
    editor->getNodeBeginElement()->setValue("mode", "1");
    int finished = 0;
    director()->getEventDispatcher()->addCustomEventListener(
        kFinishCardByteCommandEvent, [&finished](engine::EventCustom*) { ++finished; });
    ASSERT_TRUE(tap(editor->getRunButton()));
    ASSERT_TRUE(runUntil([&] { return finished > 0; }));
    run(0.5);
    sim::DownloadedProgram program;
    transport_->sim().withController([&program](sim::SimulatedController& c) { program = c.program(); });
    EXPECT_TRUE(program.complete);
    ASSERT_FALSE(program.instructions.empty());
    EXPECT_EQ(program.instructions.front()[0], 0xA1);
    EXPECT_EQ(program.instructions.back()[0], 0xA2);
    BlueService::getInstance()->bluetoothClose();
    run(0.3);

    // ---- The next run ----
    quit();
    launch();
    ASSERT_TRUE(inState(StateSelectModeScene));
    EXPECT_EQ(states_.count(StateLoginHomeScene), 0u);
    selection = nullptr;
    ASSERT_TRUE(runUntil([&] { return (selection = shown<SelectModeScene>()) != nullptr; }));
    // The consent is known to the server: no page this time.
    ASSERT_TRUE(runUntil([&] { return account()->getIsAgree() == 1; }));
    step(5);
    EXPECT_EQ(selection->getChildByTag(SelectModeScene::kPrivacyTag), nullptr);
    ASSERT_TRUE(tap(selection->getRoot()->getChildByName("Button_offroad")));
    ASSERT_TRUE(inState(StateMainScene));
    EXPECT_EQ(shown<NoviceInstructionScene>(), nullptr);
    // It reopens at the programming page.
    advance(0.4f);
    EXPECT_EQ(shown<MainScene>()->getPageView()->getRealIndex(), 2);
}

// The book guide counts as seen only when it could be seen: closing the app while the consent
// page covers the product selection leaves it for the next run, after the Agree.
TEST_F(FirstRun, TheBookGuideHiddenByTheConsentPageShowsAfterTheAgreeOfTheNextRun) {
    auto pageOver = [&](SelectModeScene*& selection) {
        selection = nullptr;
        return runUntil([&] {
            selection = shown<SelectModeScene>();
            return selection && selection->getChildByTag(SelectModeScene::kPrivacyTag) != nullptr;
        });
    };
    launch();
    ASSERT_TRUE(inState(StateLoginHomeScene));
    LoginHomeScene* login = nullptr;
    ASSERT_TRUE(runUntil([&] {
        return (login = dynamic_cast<LoginHomeScene*>(account()->getCurloginHomeScene())) != nullptr;
    }));
    ASSERT_TRUE(tap(login->getRoot()->findChildByName<engine::ui::Button*>("Button_1")));
    ASSERT_TRUE(inState(StateSelectModeScene));
    SelectModeScene* selection = nullptr;
    ASSERT_TRUE(pageOver(selection));
    run(1.0);
    EXPECT_EQ(selection->getChildByName("bookGuide"), nullptr) << "nothing under the page";

    // Closed at the consent page, started again: the page once more, and still no guide under it.
    quit();
    launch();
    ASSERT_TRUE(inState(StateSelectModeScene));
    ASSERT_TRUE(pageOver(selection));
    run(1.0);
    EXPECT_EQ(selection->getChildByName("bookGuide"), nullptr);
    auto* page = dynamic_cast<NewUserWebView*>(selection->getChildByTag(SelectModeScene::kPrivacyTag));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(page->getAgreeButton()));
    ASSERT_TRUE(runUntil([&] { return selection->getChildByTag(SelectModeScene::kPrivacyTag) == nullptr; }));
    EXPECT_EQ(account()->getIsAgree(), 1);
    ASSERT_NE(selection->getChildByName("bookGuide"), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("isShowBookGuide", 1), 2);
    testsupport::tapAt(engine::Vec2(480, 520));
    step(1);
    EXPECT_EQ(selection->getChildByName("bookGuide"), nullptr);

    // Seen once, it never returns.
    quit();
    launch();
    ASSERT_TRUE(inState(StateSelectModeScene));
    ASSERT_TRUE(runUntil([&] { return account()->getIsAgree() == 1; }));
    run(0.5);
    selection = shown<SelectModeScene>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getChildByName("bookGuide"), nullptr);
}

}  // namespace
