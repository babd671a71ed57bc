// Product selection and the privacy consent, against the simulated maker's server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ScreensTestKit.h"
#include "app/BackKey.h"
#include "app/BlueConnectTipLayer.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "control/AllInstructionScene.h"
#include "engine/Label.h"
#include "engine/TouchTarget.h"
#include "engine/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/screens/WebPageLayer.h"
#include "screens/start/SelectModeScene.h"
#include "support/JavaRecorder.h"

namespace {

// Fixture for product selection. Each test sets the stored consent, the server's reply and the
// guide flag before show(), because the screen acts on them as it opens. In these tests a consent
// of 1 means agreed, 0 means the page is still owed, and -1 means the server has yet to be asked.
class SelectModeTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Registers the Java method that the build manual calls, taking four strings and returning
        // nothing, so the call can be recorded and counted.
        java_.defineAnswer("OpenOtherApp", "launchapp",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        // The requests to the server carry this id, and the tests look up the recorded agreement
        // under it.
        account()->setUser_login_uuid("uuid-5");
        // The book guide was seen, except where a case says otherwise.
        engine::UserDefault::getInstance()->setIntegerForKey("isShowBookGuide", 2);
    }
    SelectModeScene* show() {
        screen_ = layerOf<SelectModeScene>(open(StateSelectModeScene));
        return screen_;
    }
    // Looks among the direct children of the layout root, so screen_ must be set by show(); an
    // unknown name gives null, which the callers do not check.
    engine::ui::Button* button(const char* name) const {
        return screen_->getRoot()->getChildByName<engine::ui::Button*>(name);
    }
    NewUserWebView* privacyPage() const {
        return dynamic_cast<NewUserWebView*>(screen_->getChildByTag(SelectModeScene::kPrivacyTag));
    }
    // Works in both directions: true waits for the page to appear, false waits for it to be gone.
    // Both are needed because the server's replies arrive some frames later.
    bool waitForPage(bool shown) {
        return waitFor([&] { return (privacyPage() != nullptr) == shown; });
    }

    testsupport::JavaRecorder java_;
    SelectModeScene* screen_ = nullptr;
};

TEST_F(SelectModeTest, TheLayoutShowsTheThreeChoicesWithTheirTexts) {
    ASSERT_NE(show(), nullptr);
    auto* title = screen_->getRoot()->getChildByName<engine::ui::Text*>("Text_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("text_select_mode_tip"));
    EXPECT_EQ(button("Button_offroad")->getChildByName<engine::ui::Text*>("Text_title")->getString(),
              text("text_offroad"));
    EXPECT_EQ(button("Button_wirelessCar")->getChildByName<engine::ui::Text*>("Text_title")->getString(),
              text("text_wirelesscar"));
    EXPECT_EQ(screen_->getBookBtn(), button("Button_zembrafald"));
    // Both product titles share one scale.
    EXPECT_FLOAT_EQ(button("Button_offroad")->getChildByName("Text_title")->getScaleX(),
                    button("Button_wirelessCar")->getChildByName("Text_title")->getScaleX());
    // The picture follows the press every frame.
    auto* icon = button("Button_offroad")->getChildByName<engine::ui::ImageView*>("Image_icon");
    EXPECT_EQ(icon->getRenderFile(), "skin001/Texture/WirelessCar/SelectLayer/builder.png");
    // The waiting overlay is there from the start, hidden, over everything, with its wait effect.
    BlueConnectTipLayer* tip = screen_->getTipLayer();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), screen_);
    EXPECT_EQ(tip->getLocalZOrder(), SelectModeScene::kTipZOrder);
    EXPECT_EQ(SelectModeScene::kTipZOrder, 999999);
    EXPECT_FALSE(tip->isVisible());
    ASSERT_NE(tip->getSpinner(), nullptr);
    // The spinner's own flag is on although its hidden parent keeps it off the screen, so showing
    // the overlay is enough to show the wait effect.
    EXPECT_TRUE(tip->getSpinner()->isVisible());
    EXPECT_FALSE(tip->getIcon()->isVisible());
    EXPECT_EQ(tip->getTipText()->getString(), "");
}

TEST_F(SelectModeTest, TheChoicesSetTheProductAndOpenItsScreen) {
    // With consent already stored, no privacy page covers the buttons and the taps reach them at
    // once.
    account()->setIsAgree(1);
    show();
    ASSERT_TRUE(tap(button("Button_wirelessCar")));
    // No step is needed in between: the tap itself sets the product and changes the state.
    EXPECT_EQ(manager()->getGameState(), StateWirelessCarControlLayer);
    EXPECT_EQ(ConfigDataManager::getInstance()->getCarMode(), CarModeWirelessCar);
    show();
    ASSERT_TRUE(tap(button("Button_offroad")));
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    EXPECT_EQ(ConfigDataManager::getInstance()->getCarMode(), CarModeKitRobot);
}

TEST_F(SelectModeTest, TheBuildManualOpensTheOtherAppAndTheMenuRemembersItsPage) {
    account()->setIsAgree(1);
    show();
    ASSERT_TRUE(tap(button("Button_zembrafald")));
    PopMenu* dialog = childOfKind<PopMenu>(screen_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), SelectModeScene::kDialogZOrder);
    // The other app is launched only from this confirmation; the screen below stays on product
    // selection while the menu's page name changes.
    ASSERT_TRUE(confirm(dialog));
    const auto calls = java_.callsTo("OpenOtherApp", "launchapp");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(manager()->getCurChildModeName(), "Build manual");
    EXPECT_EQ(manager()->getGameState(), StateSelectModeScene);
}

TEST_F(SelectModeTest, AFirstEntryAsksTheServerAndAUserWhoAgreedGoesOn) {
    server_.setPolicyVersion("2");
    account()->setIsAgree(-1);
    // The server has the user's agreement to version 2 from an earlier run.
    const std::string body =
        "{\"error\":0,\"new_ver\":\"2\",\"userinfo\":{\"ver\":\"2\",\"is_agree\":\"1\"}}";
    // This fixed reply says that the user's accepted version equals the newest one, 2, and that
    // is_agree is 1, so consent can be taken over without showing the page.
    server_.answer("PrivacyPolicyVer", "getVer", 200, body);
    // 1 marks the guide as still to be shown; showing it writes 2, which is why it appears only
    // once.
    engine::UserDefault::getInstance()->setIntegerForKey("isShowBookGuide", 1);
    show();
    // Once the server has answered, the coach mark shows, pointing at the book button, and only once.
    ASSERT_TRUE(waitFor([&] { return screen_->getChildByName("bookGuide") != nullptr; }));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("isShowBookGuide", 1), 2);
    auto* guide = dynamic_cast<AllInstructionScene*>(screen_->getChildByName("bookGuide"));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), 100);
    engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
    ASSERT_NE(highlight, nullptr);
    // The button's position is relative to its parent, so the parent converts it to world
    // coordinates before it is compared with the highlight.
    const engine::Vec2 book = button("Button_zembrafald")
                                  ->getParent()
                                  ->convertToWorldSpace(button("Button_zembrafald")->getPosition());
    EXPECT_NEAR(highlight->getPositionX(), book.x, 0.01f);
    EXPECT_NEAR(highlight->getPositionY(), book.y, 0.01f);
    // The title and description are looked up only after the guide's opening animation has had
    // time to run.
    advance(1.8f);
    auto* title = dynamic_cast<engine::Label*>(highlight->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("wireless_car_zembrafold_title"));
    ASSERT_NE(highlight->getChildByName("description"), nullptr);
    // One step: the first touch ends it.
    testsupport::tapAt(engine::Vec2(300, 300));
    step(1);
    EXPECT_EQ(screen_->getChildByName("bookGuide"), nullptr);
    ASSERT_EQ(waitForRequests("PrivacyPolicyVer", "getVer").size(), 1u);
    EXPECT_EQ(server_.requestsOf("PrivacyPolicyVer", "getVer")[0].field("uuid"), "uuid-5");
    ASSERT_TRUE(waitFor([&] { return account()->getIsAgree() == 1; }));
    // A few extra frames give a wrongly opened page the chance to appear before its absence is
    // checked.
    step(5);
    EXPECT_EQ(privacyPage(), nullptr);
    // Within the run the server is not asked again.
    show();
    step(5);
    EXPECT_EQ(server_.requestsOf("PrivacyPolicyVer", "getVer").size(), 1u);
}

// The colour most of the middle of the rectangle is drawn in, and whether anything is drawn
// on it there (a symbol), in a picture of the running scene.
struct Drawn {
    engine::render::Pixel ground;
    bool marked;
};
// Renders the running scene and examines the inner 60 percent of the rectangle in each direction,
// which keeps borders and neighbours out. A rectangle from x = 50 to 150 is sampled from 70 up to,
// but not including, 130. The rectangle has to lie within the picture, since the pixel coordinates
// are not clamped here.
Drawn drawnAt(const engine::Rect& world) {
    const engine::render::SceneRenderer renderer(1.0f);
    const engine::render::Image image = renderer.renderRunningScene();
    std::vector<engine::render::Pixel> pixels;
    const int x0 = static_cast<int>(world.getMinX() + world.size.width * 0.2f);
    const int x1 = static_cast<int>(world.getMaxX() - world.size.width * 0.2f);
    // Image rows count down from the top while world y grows upwards, so the rectangle's top edge
    // gives the first row. In a picture 640 high, a world range of 100 to 200 becomes rows 460 up
    // to 520.
    const int y0 = static_cast<int>(image.height() - world.getMaxY() + world.size.height * 0.2f);
    const int y1 = static_cast<int>(image.height() - world.getMinY() - world.size.height * 0.2f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels.push_back(image.pixel(x, y));
    // A rectangle too small to hold a pixel returns an unmarked result; without this, the median
    // below would read from an empty list.
    if (pixels.empty()) return {};
    // Brightness weighted towards green. The weights add up to 10, so a grey shift of 60 in all
    // three channels changes the value by 600.
    auto light = [](const engine::render::Pixel& p) { return p.r * 3 + p.g * 6 + p.b; };
    std::vector<engine::render::Pixel> sorted = pixels;
    // Puts the pixel of median brightness in the middle without sorting everything. As long as the
    // symbol covers less than half of the sampled area, that pixel belongs to the ground and not
    // to the symbol.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end(),
                     [&](const auto& a, const auto& b) { return light(a) < light(b); });
    const engine::render::Pixel ground = sorted[sorted.size() / 2];
    bool marked = false;
    // One pixel that differs from the ground by more than 600, lighter or darker, is enough to
    // count as a symbol.
    for (const auto& p : pixels) marked = marked || std::abs(light(p) - light(ground)) > 600;
    return {ground, marked};
}

// After its guide, the book button looks as the guide's highlight showed it: the same
// picture, with its symbol, where the highlight stood.
TEST_F(SelectModeTest, TheBookButtonLooksAsTheGuideShowedIt) {
    account()->setIsAgree(1);
    engine::UserDefault::getInstance()->setIntegerForKey("isShowBookGuide", 1);
    show();
    // No waiting here: consent is already 1, so the guide does not depend on a server reply and is
    // there as soon as the screen opens.
    auto* guide = dynamic_cast<AllInstructionScene*>(screen_->getChildByName("bookGuide"));
    ASSERT_NE(guide, nullptr);
    advance(1.8f);
    engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
    ASSERT_NE(highlight, nullptr);
    // Measured and drawn while the guide is still up, because the highlight goes away with it on
    // the touch below.
    const engine::Rect spot = engine::TouchTarget::worldRect(highlight);
    const Drawn shown = drawnAt(spot);
    testsupport::tapAt(engine::Vec2(300, 300));
    step(2);
    ASSERT_EQ(screen_->getChildByName("bookGuide"), nullptr);
    const Drawn book = drawnAt(engine::TouchTarget::worldRect(button("Button_zembrafald")));
    EXPECT_TRUE(shown.marked);
    EXPECT_TRUE(book.marked) << "the button shows a symbol";
    // Sum of the three channel differences. Differences of 10, 12 and 15 give 37 and pass, so
    // slight blending is tolerated but another colour is not.
    const int distance = std::abs(shown.ground.r - book.ground.r) + std::abs(shown.ground.g - book.ground.g) +
                         std::abs(shown.ground.b - book.ground.b);
    // The casts make the channels print as numbers in a failure message, whatever type the pixel
    // stores them in.
    EXPECT_LT(distance, 40) << "guide " << int(shown.ground.r) << "," << int(shown.ground.g) << ","
                            << int(shown.ground.b) << " button " << int(book.ground.r) << ","
                            << int(book.ground.g) << "," << int(book.ground.b);
}

TEST_F(SelectModeTest, ANewPolicyShowsThePageAndAgreeingRecordsIt) {
    server_.setPolicyVersion("3");
    account()->setIsAgree(-1);
    show();
    ASSERT_TRUE(waitForPage(true));
    // The reply has moved consent from -1 to 0: the server was asked and the user still has to
    // decide.
    EXPECT_EQ(account()->getIsAgree(), 0);
    EXPECT_EQ(privacyPage()->getLocalZOrder(), SelectModeScene::kPrivacyZOrder);
    ASSERT_TRUE(tap(privacyPage()->getAgreeButton()));
    // Checked straight after the tap, while the acceptance is still on its way to the server; the
    // overlay is hidden again once the page has gone.
    EXPECT_TRUE(screen_->getTipLayer()->isVisible());
    EXPECT_EQ(screen_->getTipLayer()->getParent(), screen_);
    // While it waits, the overlay itself takes the back key and does nothing with it.
    EXPECT_EQ(backkey::topmost(), screen_->getTipLayer());
    testsupport::sendBackKey();
    ASSERT_TRUE(waitForPage(false));
    // Gives a leave dialog time to open if the back key had slipped through to the screen, so its
    // absence means something.
    advance(0.2f);
    EXPECT_EQ(screen_->getChildByName(SelectModeScene::kLeaveName), nullptr);
    EXPECT_EQ(account()->getIsAgree(), 1);
    EXPECT_FALSE(screen_->getTipLayer()->isVisible());
    EXPECT_EQ(screen_->getTipLayer()->getParent(), screen_) << "kept for the life of the screen";
    const auto updates = server_.requestsOf("PrivacyPolicyVer", "updateDate");
    // One tap sends exactly one acceptance; the server's own record is then checked as well as the
    // local consent.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(server_.hasAgreed("uuid-5"));
}

TEST_F(SelectModeTest, AFailedAcceptanceGoesOnAndTheNextEntryShowsThePageAgain) {
    server_.setPolicyVersion("3");
    account()->setIsAgree(-1);
    show();
    ASSERT_TRUE(waitForPage(true));
    // Set after the page is up and before the tap, so only the acceptance fails and the version
    // request has already succeeded.
    server_.answer("PrivacyPolicyVer", "updateDate", 500, "down");
    ASSERT_TRUE(tap(privacyPage()->getAgreeButton()));
    ASSERT_TRUE(waitForPage(false));
    // The failure lets the user continue but does not store consent, and that remaining 0 is what
    // brings the page back.
    EXPECT_EQ(account()->getIsAgree(), 0);
    show();
    // The page is there without waiting, since the stored 0 is enough to show it; the request
    // count staying at 1 confirms that the server was not asked again.
    EXPECT_NE(privacyPage(), nullptr);
    EXPECT_EQ(server_.requestsOf("PrivacyPolicyVer", "getVer").size(), 1u);
}

TEST_F(SelectModeTest, RefusingAsksOnceMoreAndConfirmingTheRefusalEndsTheApp) {
    server_.setPolicyVersion("3");
    account()->setIsAgree(-1);
    show();
    ASSERT_TRUE(waitForPage(true));
    ASSERT_TRUE(tap(privacyPage()->getNoAgreeButton()));
    step(2);
    PopMenu* dialog = childOfKind<PopMenu>(screen_);
    ASSERT_NE(dialog, nullptr);
    // Cancel shows the page again; the refusal confirmed ends the app.
    ASSERT_TRUE(cancel(dialog));
    // Refusing once is not final: after the cancel the app still runs, and the same refusal button
    // can be pressed again.
    EXPECT_FALSE(director()->isEnded());
    ASSERT_TRUE(tap(privacyPage()->getNoAgreeButton()));
    step(2);
    // The dialog is looked up afresh, because the pointer from the first refusal belongs to the
    // one already cancelled.
    ASSERT_TRUE(confirm(childOfKind<PopMenu>(screen_)));
    step(1);
    EXPECT_TRUE(director()->isEnded());
    // Neither refusal may reach the server as an acceptance.
    EXPECT_TRUE(server_.requestsOf("PrivacyPolicyVer", "updateDate").empty());
}

TEST_F(SelectModeTest, WithoutAnAnswerTheUserGoesOnAndTheNextEntryAsksAgain) {
    account()->setIsAgree(-1);
    // The status is 200 but the body is not JSON, so this covers an unusable answer as opposed to
    // a refused request.
    server_.answer("PrivacyPolicyVer", "getVer", 200, "<html>busy</html>");
    engine::UserDefault::getInstance()->setIntegerForKey("isShowBookGuide", 1);
    show();
    waitForRequests("PrivacyPolicyVer", "getVer");
    // The failed answer is handled once it is back on the engine thread.
    ASSERT_TRUE(testsupport::settleReplies());
    step(10);
    // Consent stays at -1, not 0, and so the next entry sends a second request instead of showing
    // the page.
    EXPECT_EQ(account()->getIsAgree(), -1);
    EXPECT_EQ(privacyPage(), nullptr);
    // No page will come, so the coach mark does.
    EXPECT_NE(screen_->getChildByName("bookGuide"), nullptr);
    show();
    // Waits for a total of two, counting the request from the first entry.
    EXPECT_EQ(waitForRequests("PrivacyPolicyVer", "getVer", 2).size(), 2u);
}

// The privacy page ignores the back key, and the product choice under it gets none: no leave
// question opens hidden under the page.
TEST_F(SelectModeTest, ThePrivacyPageKeepsTheBackKeyFromTheScreenUnderIt) {
    server_.setPolicyVersion("3");
    account()->setIsAgree(-1);
    show();
    ASSERT_TRUE(waitForPage(true));
    testsupport::sendBackKey();
    // Well over the 0.15 s that the leave dialog is given in the next test, so one that was opened
    // by mistake would be found here.
    advance(0.5f);
    EXPECT_NE(privacyPage(), nullptr);
    EXPECT_EQ(screen_->getChildByName(SelectModeScene::kLeaveName), nullptr);
}

TEST_F(SelectModeTest, AnyKeyOffersToLeaveOnce) {
    account()->setIsAgree(1);
    show();
    testsupport::sendBackKey();
    advance(0.15f);
    engine::Node* dialog = screen_->getChildByName(SelectModeScene::kLeaveName);
    ASSERT_NE(dialog, nullptr);
    // A second release does not stack a second offer (the open dialog takes it as its cancel).
    testsupport::sendBackKey();
    advance(0.15f);
    int leaveDialogs = 0;
    // Counts by name instead of using a lookup, which would return the first match and hide a
    // second dialog stacked on it.
    for (engine::Node* child : screen_->getChildren())
        leaveDialogs += child->getName() == SelectModeScene::kLeaveName;
    EXPECT_LE(leaveDialogs, 1);
    // If the second key cancelled the dialog, the count is 0 and a third key opens it again, so
    // there is one to confirm in either case.
    if (leaveDialogs == 0) {
        testsupport::sendBackKey();
        advance(0.15f);
    }
    ASSERT_TRUE(confirm(screen_->getChildByName(SelectModeScene::kLeaveName)));
    // The end of the app is checked after one more frame.
    step(1);
    EXPECT_TRUE(director()->isEnded());
}

}  // namespace
