// The help page and the guided tour of the sensor setup screen, and the colour-mode page.
#include "SensorScreensTestKit.h"

#include <algorithm>
#include <cmath>

#include "app/LayerMask.h"
#include "link/titlebar/QVBaseLayer.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/TouchTarget.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "screens/mainmenu/MainScene.h"
#include "screens/mainmenu/WZPageView.h"
#include "support/ScreenAudit.h"

namespace {

using namespace sensortest;

class SetupGuide : public SensorScreenTest {
protected:
    // The overlay's layout root, under the mask on the screen.
    static engine::Node* overlay(NewSensorConfigScene* screen) {
        for (engine::Node* child : screen->getChildren()) {
            if (dynamic_cast<LayerMask*>(child)) {
                for (engine::Node* inner : child->getChildren())
                    if (inner->getChildByName("Node_1")) return inner;
            }
        }
        return nullptr;
    }
};

TEST_F(SetupGuide, TheTourOpensOnItsFirstStepAndATouchOnTheSecondMounts) {
    BlueService::getInstance()->setIsShakeHands(true);
    NewSensorConfigScene* screen = openSetup();
    screen->showHelpLayer(false);
    step(1);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->getChildByName("Node_1")->isVisible());
    EXPECT_TRUE(root->getChildByName("Node_2")->isVisible());
    ASSERT_TRUE(tap(root->getChildByName("Node_2")->getChildByName("Button_3")));
    step(1);
    EXPECT_TRUE(root->getChildByName("Node_3")->isVisible());
    EXPECT_FALSE(screen->getGuideMount());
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
    for (int swipe = 0; swipe < 6 && pages->getRealIndex() < 3; ++swipe) {
        testsupport::touchBegan(engine::Vec2(600, 270));
        testsupport::touchMoved(engine::Vec2(500, 270));
        testsupport::touchMoved(engine::Vec2(420, 270));
        testsupport::touchEnded(engine::Vec2(420, 270));
        advance(0.5f);
    }
    ASSERT_EQ(pages->getRealIndex(), 3);
    ASSERT_TRUE(tap(pages->getPageAtIndex(3)));
    testsupport::settleScenes();
    step(2);
    EXPECT_EQ(manager()->getCurChildModeName(), "sensorGuide");
    NewSensorConfigScene* screen = layerOf<NewSensorConfigScene>(director()->getRunningScene());
    ASSERT_NE(screen, nullptr);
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
    for (const std::string& line : screenaudit::auditTexts(root)) findings += line + "\n";
    EXPECT_TRUE(findings.empty()) << findings;
    ASSERT_TRUE(tap(root->getChildByName("Node_1")->getChildByName("Button_2")));
    step(1);
    EXPECT_EQ(overlay(screen), nullptr);
}

engine::Rect onScreen(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 b = node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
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
    engine::Node* words = page->getChildByName("Node_1");
    for (engine::Node* shown : {page->getChildByName("Image_1"), words->getChildByName("Text_1"),
                                words->getChildByName("Text_2")}) {
        ASSERT_NE(shown, nullptr);
        for (const char* tab : {"sensorMobileBt", "sensorSpecialBt", "sensorRealBt", "sensorLineBt"}) {
            engine::Node* button = screen->getRootNode()->getChildByName(tab);
            ASSERT_NE(button, nullptr) << tab;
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
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<QVBaseLayer*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getTitleLabel(), nullptr);
    auto barTexts = [bar]() {
        std::vector<engine::Node*> texts;
        for (engine::Node* text : {static_cast<engine::Node*>(bar->getTitleLabel()),
                                   static_cast<engine::Node*>(bar->getLblPower())})
            if (text && screenaudit::shownOnScreen(text)) texts.push_back(text);
        return texts;
    };
    auto expectDimmedBar = [&](const char* under) {
        EXPECT_LT(screen->getLocalZOrder(), bar->getLocalZOrder())
            << "the screen hides the bar under " << under;
        for (engine::Node* text : barTexts()) {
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
    ASSERT_EQ(dialogs(screen).size(), 1u);
    confirm(dialogs(screen)[0]);
    engine::Node* page = nullptr;
    for (engine::Node* child : screen->getChildren())
        if (child->getChildByName("Node_4")) page = child;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(screen->getGuideColorMode(), 0);
    engine::Node* choices = page->getChildByName("Node_4");
    ASSERT_TRUE(tap(choices->getChildByName("Button_5")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 1);
    ASSERT_TRUE(tap(choices->getChildByName("Button_4")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 1);
    ASSERT_TRUE(tap(choices->getChildByName("Button_3")));
    step(1);
    EXPECT_EQ(screen->getGuideColorMode(), 0);
}

}  // namespace

namespace {

using namespace sensortest;

struct TourLook {
    const char* name;
    const char* texts;
    float frameWidth;
    float frameHeight;
    bool notch;
};

void PrintTo(const TourLook& look, std::ostream* out) { *out << look.name; }

// The tour's pages as drawn: the design screen and the notched wide phone of the screen audit,
// in both languages.
class TourPlaces : public SetupGuide, public ::testing::WithParamInterface<TourLook> {
protected:
    // Every button and text a person can see on the running scene, but those under `skip`.
    static std::vector<engine::Node*> shownControls(engine::Node* skip) {
        std::vector<engine::Node*> out;
        std::vector<engine::Node*> pending{engine::Director::getInstance()->getRunningScene()};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (node == skip || !node->isVisible()) continue;
            const bool control = dynamic_cast<engine::ui::Button*>(node) ||
                                 dynamic_cast<engine::ui::Text*>(node) || dynamic_cast<engine::Label*>(node);
            if (control && screenaudit::shownOnScreen(node)) {
                const engine::Rect drawn = engine::TouchTarget::worldRect(node);
                if (drawn.size.width > 0.0f && drawn.size.height > 0.0f) out.push_back(node);
            }
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        return out;
    }
    static std::string boxOf(const engine::Rect& r) {
        return std::to_string(int(r.getMinX())) + ".." + std::to_string(int(r.getMaxX())) + " x " +
               std::to_string(int(r.getMinY())) + ".." + std::to_string(int(r.getMaxY()));
    }
    // The words of a page cover no button or text but one another's own line.
    static void expectClear(const char* page, const std::vector<engine::Node*>& tips) {
        for (engine::Node* tip : tips) {
            ASSERT_NE(tip, nullptr) << page;
            ASSERT_TRUE(screenaudit::shownOnScreen(tip)) << page;
            const engine::Rect box = engine::TouchTarget::worldRect(tip);
            for (engine::Node* other : shownControls(tip)) {
                const engine::Rect drawn = engine::TouchTarget::worldRect(other);
                EXPECT_FALSE(box.intersectsRect(drawn))
                    << page << ": \"" << dynamic_cast<engine::ui::Text*>(tip)->getString() << "\" at "
                    << boxOf(box) << " over " << screenaudit::pathOf(other) << " at " << boxOf(drawn);
            }
        }
    }
};

TEST_P(TourPlaces, EachTipCoversNoControlAndTheRingCirclesTheGreySensor) {
    const TourLook& look = GetParam();
    CultrureService::getInstance()->init(look.texts);
    engine::GLView* view = director()->getOpenGLView();
    view->setFrameSize(look.frameWidth, look.frameHeight);
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    // The desktop kit, hands shaken and its phone sensors registered; nothing mounted yet.
    connect(desktopKit());
    sim_->standIns().haveNotch().setHasNotch(look.notch);
    registerPhoneSensors();
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("helpButton")));
    step(2);
    engine::Node* root = overlay(screen);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(tap(root->getChildByName("Node_1")->getChildByName("Button_1")));  // read the instructions
    advance(1.0f);

    engine::Node* first = root->getChildByName("Node_2");
    ASSERT_TRUE(first->isVisible());
    expectClear("step 1", {first->getChildByName("Text_1_0")});
    // The ring stands on the grey sensor the tip speaks of.
    engine::Node* ring = first->getChildByName("Image_4");
    engine::Node* grey = first->getChildByName("greySensor");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(grey, nullptr);
    ASSERT_TRUE(screenaudit::shownOnScreen(grey));
    const engine::Rect ringBox = engine::TouchTarget::worldRect(ring);
    const engine::Rect greyBox = engine::TouchTarget::worldRect(grey);
    EXPECT_TRUE(greyBox.containsPoint(engine::Vec2(ringBox.getMidX(), ringBox.getMidY())))
        << "ring at " << boxOf(ringBox) << ", grey sensor at " << boxOf(greyBox);
    EXPECT_TRUE(ringBox.intersectsRect(greyBox));

    ASSERT_TRUE(tap(first->getChildByName("Button_3")));
    advance(1.0f);
    engine::Node* second = root->getChildByName("Node_3");
    ASSERT_TRUE(second->isVisible());
    engine::Node* words = second->getChildByName("Node_1");
    expectClear("step 2", {words->getChildByName("Text_1"), words->getChildByName("Text_2"),
                           second->getChildByName("Text_3")});
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguagesTwoScreens, TourPlaces,
    ::testing::Values(TourLook{"EnglishDesign", "skin001/en/data.xml", 1920, 1080, false},
                      TourLook{"ChineseDesign", "skin001/ch/data.xml", 1920, 1080, false},
                      TourLook{"EnglishNotchedPhone", "skin001/en/data.xml", 2160, 1080, true},
                      TourLook{"ChineseNotchedPhone", "skin001/ch/data.xml", 2160, 1080, true}),
    [](const ::testing::TestParamInfo<TourLook>& info) { return std::string(info.param.name); });

}  // namespace
