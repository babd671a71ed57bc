// The build-manual viewer: the page list, the three-page window, page turns by swipe
// and buttons, pinch and double-tap zoom, the top bar, and the page remembered per
// manual (also when the app goes to the background).
#include "SettingsTestKit.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "KitPaths.h"
#include "app/root/AppDelegate.h"
#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "screens/manuals/DownloaderBuild.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/manuals/SetupManualLayer.h"
#include "screens/root/ScreenTable.h"
#include "support/TinyPng.h"

namespace {

using settingstest::SettingsTest;

constexpr float kW = 960.0f;  // the fixture's visible width
const engine::Vec2 kCentre(480.0f, 270.0f);

// Every test here works on one manual folder and one preference key, "manual_12". Tests put their
// page files and any remembered page in place first and call open() afterwards, since the viewer
// takes both up when it opens.
class ManualViewerTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The folder is created under the writable path and handed to NetRequest as both type and
        // URL. The type doubles as the UserDefault key under which the tests below store and read
        // the remembered page, so the two strings must stay the same.
        folder_ = engine::FileUtils::getInstance()->getWritablePath() + "BuildManual_Pelfin/manual_12/";
        std::filesystem::create_directories(folder_);
        NetRequest::getInstance()->setManualtype("manual_12");
        NetRequest::getInstance()->setManualUrl(folder_);
        // The gesture tutorial has its own tests; here it has been seen.
        engine::UserDefault::getInstance()->setBoolForKey(ManualPageLayer::kIntroducedKey, true);
    }
    // Copies one and the same picture under each name, so the tests that use it can depend on file
    // names and page count but not on what a page shows. Overwriting lets a name be placed again
    // without an error.
    void addPages(const std::vector<std::string>& names) {
        const std::string picture = std::string(KIT_SOURCE_DIR) + "/resources/skin001/bg_onlyblackscene.png";
        for (const std::string& name : names) {
            std::filesystem::copy_file(picture, folder_ + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // File numbers start at 1 while the viewer's page indexes start at 0: addBody(6) writes
    // 001.png to 006.png, which are pages 0 to 5.
    void addBody(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.png", i);
            names.push_back(name);
        }
        addPages(names);
    }
    // Each call replaces the running scene, so a viewer pointer from an earlier call must not be
    // used afterwards; tests that open twice assign the result again.
    ManualPageLayer* open() {
        engine::Director::getInstance()->replaceScene(ManualPageLayer::createScene());
        step(3);  // enter, then the window's loads arrive
        return runningLayer<ManualPageLayer>();
    }
    // Collects the indexes in ascending order, so a test can compare the whole window with a
    // literal list and also notice a page that should not be loaded.
    static std::vector<int> loadedPages(ManualPageLayer* viewer) {
        std::vector<int> out;
        for (int i = 0; i < viewer->getPageCount(); ++i) {
            if (viewer->isPageLoaded(i)) out.push_back(i);
        }
        return out;
    }
    // One finger dragged by dx (in steps of 10), then lifted.
    void swipe(float dx) {
        const engine::Vec2 start(500.0f, 270.0f);
        testsupport::touchBegan(start);
        // The step count is rounded down and the distance is then divided evenly: -99 gives 9
        // moves of -11, -100 gives 10 moves of -10. Below 10 units there are no moves, so the
        // division by steps is never reached.
        const int steps = static_cast<int>(std::fabs(dx) / 10.0f);
        for (int i = 1; i <= steps; ++i) testsupport::touchMoved(start + engine::Vec2(dx * i / steps, 0.0f));
        testsupport::touchEnded(start + engine::Vec2(dx, 0.0f));
        // Callers compare the strip's exact position straight after a swipe, so any slide has to
        // be over by the time this returns.
        advance(0.5f);
    }
    void tapOnce(const engine::Vec2& at) {
        testsupport::touchBegan(at);
        testsupport::touchEnded(at);
    }
    void doubleTapAt(const engine::Vec2& at) {
        tapOnce(at);
        // The second tap has to follow soon. A lone tap takes effect only after a delay, as the
        // top bar test shows, and a pair that is too far apart would count as two single taps.
        step(3);
        tapOnce(at);
        advance(0.5f);
    }

    std::string folder_;
};

TEST_F(ManualViewerTest, PagesAreCoversThenBodyThenClosingWithGapsSkipped) {
    // The names are given out of order and 002.png is left out. A plain name sort would yield 001,
    // 003, Bottom_002, Cover_000; the expected list shows that the prefix decides first and the
    // number only within a group.
    addPages({"Bottom_002.png", "003.png", "001.png", "Cover_000.png"});
    const std::vector<std::string> pages = ManualPageLayer::pageFiles(folder_);
    EXPECT_EQ(pages, (std::vector<std::string>{folder_ + "Cover_000.png", folder_ + "001.png",
                                               folder_ + "003.png", folder_ + "Bottom_002.png"}));
}

TEST_F(ManualViewerTest, WindowOfThreePagesAroundTheCurrentOne) {
    addBody(6);
    ManualPageLayer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getCurtagCount(), 0);
    // Page 0 has no page before it, so the window moves inward and holds 0, 1 and 2 instead of
    // shrinking to two pages.
    EXPECT_EQ(loadedPages(viewer), (std::vector<int>{0, 1, 2}));

    // The remembered page must be stored before the viewer opens. Page 5 is the last of six, so
    // the window is centred on 4 and holds 3, 4 and 5, while the strip lies at -5 * 960 = -4800.
    engine::UserDefault::getInstance()->setIntegerForKey("manual_12", 5);
    viewer = open();
    EXPECT_EQ(viewer->getCurtagCount(), 5);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), -5.0f * kW);
    EXPECT_EQ(loadedPages(viewer), (std::vector<int>{3, 4, 5}));
    // Pages keep a fixed place on the strip, one screen width apart: page 3 is centred at 480 + 3
    // * 960 = 3360. Turning pages moves the strip and not the sprites.
    EXPECT_EQ(viewer->getPageSprite(3)->getPosition(), engine::Vec2(kCentre.x + 3.0f * kW, kCentre.y));
}

TEST_F(ManualViewerTest, PagesBehindTheWayOfTravelGoBackToThePlaceholder) {
    addBody(8);
    ManualPageLayer* viewer = open();
    // The pages are visited one at a time, with steps in between for the loads to arrive. At page
    // 4 the window is 3 to 5, so page 2, loaded on the way, must have been released again.
    for (int page = 1; page <= 4; ++page) {
        viewer->updateNodePosition(page, false);
        step(2);
    }
    EXPECT_EQ(viewer->getCurtagCount(), 4);
    EXPECT_FALSE(viewer->isPageLoaded(2));
    EXPECT_TRUE(viewer->isPageLoaded(3));
    EXPECT_TRUE(viewer->isPageLoaded(5));
}

TEST_F(ManualViewerTest, StoredPageOutsideTheManualReopensOnTheFirst) {
    addBody(5);
    // Five pages have the indexes 0 to 4. A stored 9 opens page 0 and not the last page, unlike
    // updateNodePosition, which clamps to the nearest end.
    engine::UserDefault::getInstance()->setIntegerForKey("manual_12", 9);
    EXPECT_EQ(open()->getCurtagCount(), 0);
    engine::UserDefault::getInstance()->setIntegerForKey("manual_12", -1);
    EXPECT_EQ(open()->getCurtagCount(), 0);
}

TEST_F(ManualViewerTest, SwipeTurnsThePageFromAHundredUnits) {
    addBody(3);
    ManualPageLayer* viewer = open();
    // One unit below the threshold: the page stays and the strip must come back to exactly 0, not
    // remain where the finger left it.
    swipe(-99.0f);
    EXPECT_EQ(viewer->getCurtagCount(), 0);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), 0.0f);
    swipe(-100.0f);
    EXPECT_EQ(viewer->getCurtagCount(), 1);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), -kW);
    // The first of these swipes reaches page 2, the last of three. The second must change neither
    // the page nor the strip's resting place at -1920.
    swipe(-150.0f);
    swipe(-150.0f);  // past the last page
    EXPECT_EQ(viewer->getCurtagCount(), 2);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), -2.0f * kW);
    // A swipe to the right goes back one page, so the sign of the distance gives the direction.
    swipe(120.0f);
    EXPECT_EQ(viewer->getCurtagCount(), 1);
}

TEST_F(ManualViewerTest, GoingOutsideTheManualIsClamped) {
    addBody(4);
    ManualPageLayer* viewer = open();
    // With four pages, 7 is clamped to index 3 and the strip to -2880. Page and strip are both
    // checked because they have to agree after clamping, and -2 does the same at the other end.
    viewer->updateNodePosition(7, true);
    EXPECT_EQ(viewer->getCurtagCount(), 3);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), -3.0f * kW);
    viewer->updateNodePosition(-2, true);
    EXPECT_EQ(viewer->getCurtagCount(), 0);
    EXPECT_FLOAT_EQ(viewer->getPageStrip()->getPositionX(), 0.0f);
}

TEST(ManualPinch, ScaleFollowsTheFingersWithinOneToThree) {
    // The numbers fit a scale that grows by the change in finger distance divided by 200: 1 + (328
    // - 72) / 200 = 2.28. From 2.0 the same spread would give 3.28 and is held at 3; closing from
    // 300 to 10 would give -0.45 and is held at 1.
    EXPECT_NEAR(ManualPageLayer::pinchScale(1.0, 72.0, 328.0), 2.28, 1e-9);
    EXPECT_DOUBLE_EQ(ManualPageLayer::pinchScale(1.0, 300.0, 10.0), 1.0);
    EXPECT_DOUBLE_EQ(ManualPageLayer::pinchScale(2.0, 72.0, 328.0), 3.0);
    // The centre is kept one page away from either end, so that three pages fit around it: with
    // five pages, page 0 gives the window 0 to 2 and page 4 gives 2 to 4.
    EXPECT_EQ(ManualPageLayer::windowCentre(0, 5), 1);
    EXPECT_EQ(ManualPageLayer::windowCentre(4, 5), 3);
    EXPECT_EQ(ManualPageLayer::windowCentre(2, 5), 2);
}

TEST_F(ManualViewerTest, TwoFingersZoomThePage) {
    addBody(3);
    ManualPageLayer* viewer = open();
    // A page's sprite scale is the scale that fits it to the screen times the viewer's zoom. The
    // fitted value is taken before any gesture, so the later checks don't depend on the picture's
    // size.
    const float fitted = viewer->getPageSprite(0)->getScaleX();
    // The fingers start 72 apart and end 328 apart, both times evenly around x = 480, which gives
    // the zoom of 2.28 worked out in the pinch test.
    testsupport::sendTouches(engine::EventTouch::EventCode::BEGAN, {0, 1},
                             {{444.0f, 270.0f}, {516.0f, 270.0f}});
    testsupport::sendTouches(engine::EventTouch::EventCode::MOVED, {0, 1},
                             {{316.0f, 270.0f}, {644.0f, 270.0f}});
    EXPECT_NEAR(viewer->getScale(), 2.28, 1e-6);
    EXPECT_NEAR(viewer->getPageSprite(0)->getScaleX(), fitted * 2.28f, 1e-4);
    testsupport::sendTouches(engine::EventTouch::EventCode::ENDED, {0, 1},
                             {{316.0f, 270.0f}, {644.0f, 270.0f}});
    // Each finger travelled 128 units, more than the 100 that turn a page, yet a pinch must not
    // count as a swipe.
    EXPECT_EQ(viewer->getCurtagCount(), 0);
}

TEST_F(ManualViewerTest, DoubleTapZoomsAboutThePointAndBack) {
    addBody(3);
    ManualPageLayer* viewer = open();
    const float fitted = viewer->getPageSprite(0)->getScaleX();
    doubleTapAt(kCentre);
    EXPECT_DOUBLE_EQ(viewer->getScale(), 3.0);
    EXPECT_NEAR(viewer->getPageSprite(0)->getScaleX(), fitted * 3.0f, 1e-4);
    EXPECT_EQ(viewer->getPageSprite(0)->getPosition(), kCentre);
    doubleTapAt(kCentre);
    EXPECT_DOUBLE_EQ(viewer->getScale(), 1.0);
    EXPECT_NEAR(viewer->getPageSprite(0)->getScaleX(), fitted, 1e-4);
    // Off centre: the tapped point stays where it was.
    doubleTapAt(engine::Vec2(400.0f, 300.0f));
    // The tap lies 80 left of the page's centre and 30 above it. At zoom 3 these distances become
    // 240 and 90, so the centre moves to 400 + 240 = 640 and 300 - 90 = 210.
    EXPECT_EQ(viewer->getPageSprite(0)->getPosition(), engine::Vec2(480.0f + 160.0f, 270.0f - 60.0f));
}

TEST_F(ManualViewerTest, SingleTapTogglesTheTopBar) {
    addBody(2);
    ManualPageLayer* viewer = open();
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), ManualPageLayer::kBarHidden);
    tapOnce(kCentre);
    advance(0.2f);
    // After 0.2 s the bar is still hidden, because the viewer has to wait and see whether a second
    // tap makes it a double tap.
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), ManualPageLayer::kBarHidden);
    advance(0.3f);
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), 0.0f);
    // While the bar is out, the area that takes page gestures is 104 units lower; it gets its full
    // height back when the bar hides.
    EXPECT_FLOAT_EQ(viewer->getTouchArea().size.height, 540.0f - 104.0f);
    tapOnce(kCentre);
    advance(0.5f);
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), ManualPageLayer::kBarHidden);
    EXPECT_FLOAT_EQ(viewer->getTouchArea().size.height, 540.0f);
}

TEST_F(ManualViewerTest, ATapWhileTheStripSlidesIsIgnored) {
    addBody(3);
    ManualPageLayer* viewer = open();
    viewer->updateNodePosition(2, true);
    // Only two steps pass, so the strip is still on its way when the tap comes. The 0.5 s
    // afterwards would be enough for the bar to appear if the tap had counted.
    step(2);
    tapOnce(kCentre);
    advance(0.5f);
    EXPECT_FLOAT_EQ(viewer->getHideNode()->getPositionY(), ManualPageLayer::kBarHidden);
}

TEST_F(ManualViewerTest, PageIsRememberedOnLeavingAndInTheBackground) {
    addBody(5);
    ManualPageLayer* viewer = open();
    // LoginService holds the viewer only while it is on show. The pointer has to be null again
    // after leaving, or it would refer to a layer that is gone.
    EXPECT_EQ(LoginService::getInstance()->getCurmanualPageLayer(), viewer);
    viewer->updateNodePosition(4, false);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(LoginService::getInstance()->getCurmanualPageLayer(), nullptr);
    // The default of -1 tells a page that was never stored from a stored page 0.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_12", -1), 4);

    viewer = open();
    EXPECT_EQ(viewer->getCurtagCount(), 4);
    // The store still holds 4 from the first half, so reading 2 at the end proves that going to
    // the background wrote the page while the viewer was still running.
    viewer->updateNodePosition(2, false);
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_12", -1), 2);
}

TEST_F(ManualViewerTest, BackKeyFirstClearsTheDialogGuard) {
    registerNamedScreen(StateSetupManualLayer, "list");
    addBody(2);
    open();
    // With the guard set, the first back key is used up by clearing it and the viewer stays; only
    // the second key leads to the list.
    config()->setIsCanelExit(true);
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_FALSE(config()->getIsCanelExit());
    EXPECT_NE(runningName(), "list");
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "list");
}

TEST_F(ManualViewerTest, WithoutPagesOnlyTheBackgroundShows) {
    // With pages present, a stored 7 outside the range would open page 0. Without any pages there
    // is no range to check against, so the number is kept and updateNodePosition has no effect.
    engine::UserDefault::getInstance()->setIntegerForKey("manual_12", 7);
    ManualPageLayer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getPageCount(), 0);
    viewer->updateNodePosition(1, true);
    EXPECT_EQ(viewer->getCurtagCount(), 7);  // the saved page is left as it was
    EXPECT_EQ(viewer->getPlaceholderPath(), config()->fullPathForSkin("bg_ManualPageLayer.png"));
}

// The server's pages need not be the size of the viewer's placeholder: each page, loaded in
// place of the placeholder, fills the screen's height or width, as the first one does.
TEST_F(ManualViewerTest, PagesOfAnotherSizeThanThePlaceholderAreFittedToTheScreen) {
    for (const char* name : {"Cover_000.png", "001.png", "002.png", "003.png"}) {
        std::ofstream(folder_ + name, std::ios::binary) << testsupport::tinyPng();  // 1x1 pixel
    }
    ManualPageLayer* viewer = open();
    ASSERT_NE(viewer, nullptr);
    // A page is fitted when neither side exceeds 960 by 540 and at least one side reaches it,
    // within half a unit. The 1x1 picture must therefore be scaled to 540 by 540, filling the
    // height.
    auto fitted = [&](int page) {
        const engine::Sprite* sprite = viewer->getPageSprite(page);
        const engine::Size size = sprite->getContentSize();
        const float w = size.width * sprite->getScaleX(), h = size.height * sprite->getScaleY();
        return w <= kW + 0.5f && h <= 540.5f && (std::fabs(w - kW) < 0.5f || std::fabs(h - 540.0f) < 0.5f);
    };
    for (int page : {0, 1}) {
        ASSERT_TRUE(viewer->isPageLoaded(page)) << page;
        EXPECT_TRUE(fitted(page)) << page;
    }
    // After the turn the sprites are checked again, so that a page does not lose its fitted scale
    // when the strip moves.
    swipe(-300.0f);
    step(3);
    ASSERT_EQ(viewer->getCurtagCount(), 1);
    for (int page : {1, 2}) EXPECT_TRUE(fitted(page)) << page;
}

// The list's tile opens the viewer, which shows the tile's name in the screen's language.
TEST_F(ManualViewerTest, ATileOpensTheViewerTitledWithItsNameInTheLanguage) {
    ScreenTable::install();
    addBody(2);
    std::ofstream(folder_ + "thumbnail.png", std::ios::binary) << testsupport::tinyPng();  // downloaded
    manual crane;
    crane.name = "起重机";
    crane.enName = "Crane";
    // The type ties three things together: the tile's tag 12 in the list, the folder manual_12
    // prepared by the fixture, and the manual entry itself.
    crane.type = "12";
    config()->addManualElement(crane);
    struct Case {
        eLanguageType language;
        const char* title;
    };
    // The language is set before the list opens. The second round starts from the viewer left by
    // the first, so the list is built anew and its tile has to be looked up again.
    for (const Case& c : {Case{LanguageEnglish, "Crane"}, Case{LanguageChinese, "起重机"}}) {
        config()->setLanguageType(c.language);
        GameSceneManager::getInstance()->changeCurScene(StateSetupManualLayer,
                                                        GameSceneManager::kTransitionMoveIn);
        ASSERT_TRUE(testsupport::settleScenes());
        auto* list = runningLayer<SetupManualLayer>();
        ASSERT_NE(list, nullptr);
        auto* tile = dynamic_cast<DownloaderBuild*>(list->getOfficialList()->getChildByTag(12));
        ASSERT_NE(tile, nullptr);
        // The state is asserted before the tap because the test means to open a manual that is
        // already there, not to start a download.
        ASSERT_EQ(tile->getdownloadStautes(), DownStatuesDone);
        const engine::Vec2 at = tile->convertToWorldSpace(engine::Vec2(0.0f, 120.0f));
        testsupport::touchBegan(at);
        testsupport::touchEnded(at);
        ASSERT_TRUE(testsupport::settleScenes());
        auto* viewer = runningLayer<ManualPageLayer>();
        ASSERT_NE(viewer, nullptr) << c.title;
        EXPECT_EQ(viewer->getStoragePath(), folder_);
        EXPECT_EQ(viewer->getTitleLabel()->getString(), c.title);
    }
}

}  // namespace
