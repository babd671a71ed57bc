// The help page and the guided tour of the sensor setup screen, and the colour-mode page.
#include "SensorScreensTestKit.h"

#include <algorithm>
#include <cmath>

#include "app/LayerMask.h"
#include "app/titlebar/QVBaseLayer.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "screens/MainScene.h"
#include "screens/WZPageView.h"
#include "support/ScreenAudit.h"

namespace {

using namespace sensortest;

// Gives the tests one lookup that both finds the open overlay and shows that it has closed. A tap
// or a show call is followed by step() before the tree is read again. A root found earlier is not
// used once its overlay has closed, as removal may free it.
class SetupGuide : public SensorScreenTest {
protected:
    // The overlay's layout root, under the mask on the screen.
    static engine::Node* overlay(NewSensorConfigScene* screen) {
        // The root is recognised by having a child named Node_1, not by its own name or place, so
        // renaming that node in the layout makes every overlay look closed. The first match wins.
        for (engine::Node* child : screen->getChildren()) {
            if (dynamic_cast<LayerMask*>(child)) {
                for (engine::Node* inner : child->getChildren())
                    if (inner->getChildByName("Node_1")) return inner;
            }
        }
        // Null is an expected answer here: tests assert it after the last touch of the tour and
        // after Cancel.
        return nullptr;
    }
};

TEST_F(SetupGuide, TheTourOpensOnItsFirstStepAndATouchOnTheSecondMounts) {
    // Marks the handshake as done before the screen opens. With no link, pressing Mount raises the
    // "Bluetooth not connected" dialog instead.
    BlueService::getInstance()->setIsShakeHands(true);
    NewSensorConfigScene* screen = openSetup();
    // The argument picks the content: false starts the tour, which hides Node_1 and shows Node_2;
    // true shows the manual, held in Node_1.
    screen->showHelpLayer(false);
    step(1);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->getChildByName("Node_1")->isVisible());
    EXPECT_TRUE(root->getChildByName("Node_2")->isVisible());
    ASSERT_TRUE(tap(root->getChildByName("Node_2")->getChildByName("Button_3")));
    step(1);
    EXPECT_TRUE(root->getChildByName("Node_3")->isVisible());
    // Checked before the touch, so that the true value read after it can only come from that touch
    // and not from Button_3.
    EXPECT_FALSE(screen->getGuideMount());
    // This step is left by a touch on a bare point of the screen, not on a named button.
    testsupport::tapAt(engine::Vec2(100.0f, 100.0f));
    step(1);
    EXPECT_TRUE(screen->getGuideMount());
    EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationMount);
    EXPECT_EQ(overlay(screen), nullptr);
}

TEST_F(SetupGuide, TheMainMenusSensorPageOpensTheSetupWithTheTourAtItsFirstStep) {
    connect({wired(1, 0x52)});
    engine::UserDefault::getInstance()->setBoolForKey("instruction", true);  // a later run
    ConfigDataManager::getInstance()->setModeType(0);
    MainScene* menu = layerOf<MainScene>(open(StateMainScene));
    ASSERT_NE(menu, nullptr);
    advance(0.4f);
    WZPageView* pages = menu->getPageView();
    // Each pass drags 180 units to the left, from x 600 to 420, and gives the pages half a second
    // to move. If a swipe turns one page, three passes lead from index 0 to 3. The limit of six
    // makes a page view that does not move fail at the assertion below instead of looping forever.
    for (int swipe = 0; swipe < 6 && pages->getRealIndex() < 3; ++swipe) {
        testsupport::touchBegan(engine::Vec2(600, 270));
        testsupport::touchMoved(engine::Vec2(500, 270));
        testsupport::touchMoved(engine::Vec2(420, 270));
        testsupport::touchEnded(engine::Vec2(420, 270));
        advance(0.5f);
    }
    ASSERT_EQ(pages->getRealIndex(), 3);
    ASSERT_TRUE(tap(pages->getPageAtIndex(3)));
    // The tap changes the scene, so the setup screen is looked up in the running scene only after
    // the change has settled.
    testsupport::settleScenes();
    step(2);
    EXPECT_EQ(manager()->getCurChildModeName(), "sensorGuide");
    NewSensorConfigScene* screen = layerOf<NewSensorConfigScene>(director()->getRunningScene());
    ASSERT_NE(screen, nullptr);
    // Nothing in this test calls showHelpLayer: the overlay has to come from the way in through
    // the menu.
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->getChildByName("Node_1")->isVisible());
    EXPECT_TRUE(root->getChildByName("Node_2")->isVisible());
    auto* tip = dynamic_cast<engine::ui::Text*>(root->getChildByName("Node_2")->getChildByName("Text_1_0"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "A grey sensor is plugged in but not registered yet");
}

TEST_F(SetupGuide, TheHelpPageShowsTheManualAndCancelClosesIt) {
    NewSensorConfigScene* screen = openSetup();
    screen->showHelpLayer(true);
    step(1);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(root->getChildByName("Node_1")->getChildByName("Text_1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("Sensor manual"));
    // The manual's text wraps inside its scrolling window instead of running past both sides.
    std::string findings;
    // Findings are joined into one string so that a failure prints them all, not just the first.
    for (const std::string& line : screenaudit::auditTexts(root)) findings += line + "\n";
    EXPECT_TRUE(findings.empty()) << findings;
    ASSERT_TRUE(tap(root->getChildByName("Node_1")->getChildByName("Button_2")));
    step(1);
    EXPECT_EQ(overlay(screen), nullptr);
}

// A bounding box is in its parent's coordinates, so boxes of nodes with different parents can't be
// compared directly. Two opposite corners are converted to world space through the parent, which
// the node must therefore have.
engine::Rect onScreen(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 b = node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
    // A mirrored parent can swap the corners. With a = (300, 200) and b = (100, 260), min and abs
    // still give origin (100, 200) and size 200 by 60, never a negative width.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The tour's second step shows the Mount picture with its words under the tabs, over none of
// them.
TEST_F(SetupGuide, TheToursMountPictureAndWordsLeaveTheTabsClear) {
    BlueService::getInstance()->setIsShakeHands(true);
    NewSensorConfigScene* screen = openSetup();
    screen->showHelpLayer(false);
    step(1);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(tap(root->getChildByName("Node_2")->getChildByName("Button_3")));
    advance(1.0f);
    engine::Node* page = root->getChildByName("Node_3");
    ASSERT_TRUE(page->isVisible());
    // This Node_1 is a child of Node_3 and holds the words; it is not the manual's Node_1 directly
    // under the root.
    engine::Node* words = page->getChildByName("Node_1");
    for (engine::Node* shown : {page->getChildByName("Image_1"), words->getChildByName("Text_1"),
                                words->getChildByName("Text_2")}) {
        ASSERT_NE(shown, nullptr);
        for (const char* tab : {"sensorMobileBt", "sensorSpecialBt", "sensorRealBt", "sensorLineBt"}) {
            engine::Node* button = screen->getRootNode()->getChildByName(tab);
            ASSERT_NE(button, nullptr) << tab;
            // Three shown items against four tabs make twelve pairs, each compared in world space
            // because the page and the tabs hang under different roots.
            EXPECT_FALSE(onScreen(shown).intersectsRect(onScreen(button)))
                << shown->getName() << " over " << tab;
        }
    }
}

// Under the help page and under a dialog the title bar is dimmed with the rest of the screen:
// its texts are still drawn, in the shade's colour, and none lies over the help page's title.
TEST_F(SetupGuide, TheShadeOfTheHelpPageAndOfADialogCoversTheTitleBar) {
    BlueService::getInstance()->setIsShakeHands(true);
    NewSensorConfigScene* screen = openSetup();
    step(1);
    engine::Node* scene = director()->getRunningScene();
    QVBaseLayer* bar = nullptr;
    // The bar is a child of the scene, not of the setup screen.
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<QVBaseLayer*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getTitleLabel(), nullptr);
    // The list is built anew at each call, so it follows what is on screen at that moment. The
    // power label may be null and is then left out.
    auto barTexts = [bar]() {
        std::vector<engine::Node*> texts;
        for (engine::Node* text : {static_cast<engine::Node*>(bar->getTitleLabel()),
                                   static_cast<engine::Node*>(bar->getLblPower())})
            if (text && screenaudit::shownOnScreen(text)) texts.push_back(text);
        return texts;
    };
    auto expectDimmedBar = [&](const char* under) {
        // The bar has to stay above the screen, so a shade inside the screen cannot darken it; the
        // texts' own colours are checked for that below.
        EXPECT_LT(screen->getLocalZOrder(), bar->getLocalZOrder())
            << "the screen hides the bar under " << under;
        for (engine::Node* text : barTexts()) {
            // The sum of the channels must lie strictly between black, 0, and white, 765. A grey
            // of 127 in each channel gives 381 and passes.
            const engine::Color3B colour = text->getColor();
            EXPECT_LT(colour.r + colour.g + colour.b, 3 * 255) << "bright under " << under;
            EXPECT_GT(colour.r + colour.g + colour.b, 0) << "gone under " << under;
        }
        std::string findings;
        for (const std::string& line : screenaudit::auditBrightAboveShades(scene)) findings += line + "\n";
        EXPECT_TRUE(findings.empty()) << under << ":\n" << findings;
    };
    ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("helpButton")));
    step(2);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    expectDimmedBar("the help page");
    engine::Node* title = root->getChildByName("Node_1")->getChildByName("Text_1");
    ASSERT_NE(title, nullptr);
    for (engine::Node* text : barTexts())
        EXPECT_FALSE(onScreen(text).intersectsRect(onScreen(title)))
            << screenaudit::pathOf(text) << " over the help's title";
    ASSERT_TRUE(tap(root->getChildByName("Node_1")->getChildByName("Button_2")));
    step(2);
    ASSERT_EQ(overlay(screen), nullptr);
    // Closing the help page must restore full white. This also makes the next check meaningful:
    // dimming seen under the dialog cannot be left over from the help page.
    for (engine::Node* text : barTexts()) EXPECT_EQ(text->getColor(), engine::Color3B(255, 255, 255));
    ASSERT_TRUE(tap(menuButton(screen, "sensorSaveBt")));
    step(2);
    ASSERT_FALSE(dialogs(screen).empty());
    expectDimmedBar("the notice");
}

TEST_F(SetupGuide, TheModePageKeepsTheChosenColourMode) {
    NewSensorConfigScene* screen = openSetup();
    screen->showGuide2();
    step(1);
    // The colour choices come only after this dialog is confirmed, and the assertion guards the
    // index 0 used next.
    ASSERT_EQ(dialogs(screen).size(), 1u);
    confirm(dialogs(screen)[0]);
    engine::Node* page = nullptr;
    // This page is a direct child of the screen, recognised by its Node_4, so overlay(), which
    // looks under a mask, is not used for it.
    for (engine::Node* child : screen->getChildren())
        if (child->getChildByName("Node_4")) page = child;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(screen->getGuideColorMode(), 0);
    engine::Node* choices = page->getChildByName("Node_4");
    ASSERT_TRUE(tap(choices->getChildByName("Button_5")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 1);
    // Button_4 is tapped while the mode is 1, so a reset to 0 would show. The modes read in this
    // test run 0, 1, 1, 0: Button_5 sets 1, Button_4 leaves it and Button_3 sets 0.
    ASSERT_TRUE(tap(choices->getChildByName("Button_4")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 1);
    ASSERT_TRUE(tap(choices->getChildByName("Button_3")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 0);
}

}  // namespace
