// The mini-game menu and the bomb game: snapping, the match's accept band, ignition and
// the fuse burning one point per tick.
#include "RobotModesTestKit.h"

#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/ui/ListView.h"
#include "engine/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Widget.h"
#include "screens/DanceScene.h"
#include "screens/DanceSuccess.h"
#include "screens/MinGameBombScene.h"
#include "screens/MiniGameMenuScene.h"

namespace {

using engine::Vec2;
using robotmodestest::RobotModesBase;

// The arguments are the strip's largest x, its present x and the entry width; the result is (max -
// x) / width, rounded.
TEST(MiniGameSnap, NearestEntryHalvesAwayFromZero) {
    EXPECT_EQ(MiniGameMenuScene::snapIndex(180, 180, 240), 0);
    // (180 - 61) / 240 = 0.496 still belongs to entry 0; one unit further it is 120 / 240 = 0.5
    // and goes to entry 1.
    EXPECT_EQ(MiniGameMenuScene::snapIndex(180, 61, 240), 0);    // 0.496
    EXPECT_EQ(MiniGameMenuScene::snapIndex(180, 60, 240), 1);    // exactly a half
    EXPECT_EQ(MiniGameMenuScene::snapIndex(180, -300, 240), 2);  // 2.0
    // Rounding by adding a half and cutting down would give 0 here. The result is not limited to
    // existing entries, so -1 can come out, and it is the strip that has to be kept within its
    // range.
    EXPECT_EQ(MiniGameMenuScene::snapIndex(180, 300, 240), -1);  // -0.5 rounds away from zero
}

class MiniGameTest : public RobotModesBase {
protected:
    template <typename T>
    T* run(T* scene) {
        director()->replaceScene(scene);
        testsupport::settleScenes();
        step(1);
        // Null when another scene is running, which the tests check before using the result.
        return dynamic_cast<T*>(director()->getRunningScene());
    }
};

TEST_F(MiniGameTest, DraggingTheStripSnapsAndHoldsAtTheEnds) {
    MiniGameMenuScene* menu = run(MiniGameMenuScene::createScene());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getStrip(), nullptr);
    // The selection is made a moment after the scene starts, so it is read only once some time has
    // passed.
    advance(0.1f);
    ASSERT_NE(menu->getSelected(), nullptr);
    EXPECT_EQ(menu->getSelected()->getTag(), MiniGameMenuScene::GameBottle);
    EXPECT_NE(menu->getSelected()->getChildByName("sp_action"), nullptr);
    const Vec2 start = testsupport::centreOf(menu->getSelected());
    // Far to the left: held at the last entry, then snapped there.
    testsupport::touchBegan(start);
    // The menu is busy from the touch until the strip has come to rest after the snap.
    EXPECT_TRUE(menu->isBusy());
    testsupport::touchMoved(start + Vec2(-2000, 0));
    // The limit holds during the drag and not only on release: 2000 to the left still leaves the
    // strip at its smallest x.
    EXPECT_FLOAT_EQ(menu->getStrip()->getPositionX(), menu->getMinX());
    testsupport::touchEnded(start + Vec2(-2000, 0));
    advance(0.1f);
    EXPECT_FALSE(menu->isBusy());
    EXPECT_EQ(menu->getSelected()->getTag(), MiniGameMenuScene::GameBomb);
    // A drag of a little over half an entry to the right snaps to the middle entry (started
    // beside the entry's button, which a finger lifted on would open).
    engine::Node* panel = menu->getStrip()->getParent();
    const Vec2 at = panel->convertToWorldSpace(Vec2(10, 10));
    testsupport::touchBegan(at);
    // The strip starts two entries along, so moving it back by 0.6 of a width gives 2 - 0.6 = 1.4,
    // which rounds to entry 1. A drag under half a width would fall back to entry 2.
    testsupport::touchMoved(at + Vec2(menu->getEntryWidth() * 0.6f, 0));
    testsupport::touchEnded(at + Vec2(menu->getEntryWidth() * 0.6f, 0));
    advance(0.5f);
    EXPECT_EQ(menu->getSelected()->getTag(), MiniGameMenuScene::GameDice);
    EXPECT_FLOAT_EQ(menu->getStrip()->getPositionX(), menu->getMaxX() - menu->getEntryWidth());
}

TEST_F(MiniGameTest, TheBombEntryOpensTheGameOverTheMenu) {
    MiniGameMenuScene* menu = run(MiniGameMenuScene::createScene());
    ASSERT_NE(menu, nullptr);
    menu->getStrip()->setPositionX(menu->getMinX());
    // The strip is placed by hand, so the snap that normally follows a drag has to be called to
    // update the selection.
    menu->moveToFix();
    advance(0.1f);
    ASSERT_EQ(menu->getSelected()->getTag(), MiniGameMenuScene::GameBomb);
    ASSERT_TRUE(tap(menu->getSelected()));
    testsupport::settleScenes();
    step(1);
    EXPECT_NE(dynamic_cast<MinGameBombScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(MiniGameTest, OneTapOnTheBombGamesReturnLeavesOnceBackToTheMenu) {
    MiniGameMenuScene* menu = run(MiniGameMenuScene::createScene());
    ASSERT_NE(menu, nullptr);
    menu->getStrip()->setPositionX(menu->getMinX());
    menu->moveToFix();
    advance(0.1f);
    ASSERT_EQ(menu->getSelected()->getTag(), MiniGameMenuScene::GameBomb);
    // Taken before the game opens, as the game is put on top of the menu: one scene more while it
    // runs, the same number again afterwards.
    const std::size_t scenes = director()->getSceneCount();
    ASSERT_TRUE(tap(menu->getSelected()));
    testsupport::settleScenes();
    step(1);
    auto* game = dynamic_cast<MinGameBombScene*>(director()->getRunningScene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(director()->getSceneCount(), scenes + 1);
    ASSERT_TRUE(tap(testsupport::findNode(game, "btn_return")));
    testsupport::settleScenes();
    // Two frames, so that a second leave caused by the same tap would have time to show. It would
    // take the menu away too, which the checks on the count and on the running scene would notice.
    step(2);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(director()->getSceneCount(), scenes);
    // The very same menu object has to come back, not a newly made one.
    EXPECT_EQ(director()->getRunningScene(), menu);
}

class BombTest : public MiniGameTest {
protected:
    MinGameBombScene* open() { return run(MinGameBombScene::createScene()); }
    // The world point of the match's lower band / upper half.
    static Vec2 matchPoint(engine::Node* match, float fx, float fy) {
        // The bounding box is in the coordinates of the match's parent, so the point is converted
        // through the parent and not through the match. The fractions may go past 1: an fx of 1.2
        // lies a fifth of the width beyond the right edge.
        const engine::Rect box = match->getBoundingBox();
        return match->getParent()->convertToWorldSpace(
            Vec2(box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height));
    }
};

TEST_F(BombTest, OnlyTheLowerBandPicksTheMatchUpAndReleasingSendsItHome) {
    MinGameBombScene* game = open();
    ASSERT_NE(game, nullptr);
    engine::Node* match = game->getMatch();
    ASSERT_NE(match, nullptr);
    // Kept to check that the match comes back to exactly this place.
    const Vec2 home = match->getPosition();
    // On the head (upper half), outside the band: refused, the match stays.
    testsupport::touchBegan(matchPoint(match, 0.5f, 0.9f));
    testsupport::touchMoved(matchPoint(match, 0.5f, 0.9f) + Vec2(30, 0));
    testsupport::touchEnded(matchPoint(match, 0.5f, 0.9f) + Vec2(30, 0));
    EXPECT_EQ(match->getPosition(), home);
    // In the band (a little beside the match too): it follows and goes home on release.
    const Vec2 grip = matchPoint(match, 1.2f, 0.1f);
    testsupport::touchBegan(grip);
    testsupport::touchMoved(grip + Vec2(20, 5));
    // The match moves by the same distance as the finger and does not jump to it, although the
    // grip lies beside the match.
    EXPECT_EQ(match->getPosition(), home + Vec2(20, 5));
    testsupport::touchEnded(grip + Vec2(20, 5));
    EXPECT_EQ(match->getPosition(), home);
    EXPECT_FALSE(game->isBurning());
}

TEST_F(BombTest, TheHeadOnTheFuseStartLightsItAndTheFlameRunsAlong) {
    MinGameBombScene* game = open();
    ASSERT_NE(game, nullptr);
    engine::Node* match = game->getMatch();
    ASSERT_NE(match, nullptr);
    const std::size_t points = game->getFusePoints().size();
    ASSERT_GE(points, 2u);
    // Each line joins two neighbouring points, so n points are drawn as n - 1 lines.
    EXPECT_EQ(game->getDrawNode()->getPrimitives().size(), points - 1);
    // Move the match so that the fuse start lies in its head.
    const Vec2 fuse = game->getDrawNode()->convertToWorldSpace(game->getFusePoints().front());
    // Picking up works only at the bottom while lighting works at the head, so two points are
    // needed. As the match follows the finger's distance, moving the grip by (fuse - head) brings
    // the head point onto the fuse start.
    const Vec2 head = matchPoint(match, 0.5f, 0.75f);
    const Vec2 grip = matchPoint(match, 0.5f, 0.1f);
    testsupport::touchBegan(grip);
    EXPECT_FALSE(game->isBurning());  // never on touch down alone
    testsupport::touchMoved(grip + (fuse - head));
    step(1);
    EXPECT_TRUE(game->isBurning());
    // The match is gone once the fuse burns; the pointer taken above must not be used from here
    // on.
    EXPECT_EQ(game->getMatch(), nullptr);
    ASSERT_NE(game->getFlame(), nullptr);
    EXPECT_EQ(game->getFlame()->getPosition(), game->getFusePoints().front());
    // The first tick comes after 0.2 s: the flame on point 2, the rest of the fuse drawn.
    advance(0.25f);
    // After one tick the flame stands on index 1 and the line behind it is no longer drawn, which
    // leaves points - 2 lines.
    EXPECT_EQ(game->getBurnIndex(), 1);
    EXPECT_EQ(game->getFlame()->getPosition(), game->getFusePoints()[1]);
    EXPECT_EQ(game->getDrawNode()->getPrimitives().size(), points - 2);
    // One tick for each point is more than the points - 2 still to go, so the fuse surely burns to
    // its end. The index then stops at the last point, no line is left and the flame stays there.
    advance(0.2f * static_cast<float>(points));
    EXPECT_EQ(game->getBurnIndex(), static_cast<int>(points) - 1);
    EXPECT_TRUE(game->getDrawNode()->getPrimitives().empty());
    EXPECT_FALSE(game->isBurning());
    EXPECT_EQ(game->getFlame()->getPosition(), game->getFusePoints().back());
}

TEST_F(BombTest, TheUnburntFuseIsDrawnWhileItsPointMarkersStayHidden) {
    MinGameBombScene* game = open();
    ASSERT_NE(game, nullptr);
    engine::DrawNode* fuse = game->getDrawNode();
    ASSERT_NE(fuse, nullptr);
    ASSERT_GE(game->getFusePoints().size(), 2u);
    // The fuse hangs under a node with opacity 0 and still has to show in full. If the parent's
    // opacity were passed on to it, as it must be to the markers, the whole fuse would vanish.
    EXPECT_EQ(fuse->getDisplayedOpacity(), 255);
    engine::Node* line = fuse->getParent();
    EXPECT_EQ(line->getDisplayedOpacity(), 0);
    for (engine::Node* point : line->getChildren()) {
        if (point == fuse) continue;
        EXPECT_EQ(point->getDisplayedOpacity(), 0) << point->getName();
    }
    // On screen: the middle of the first segment is the fuse's grey (99, 99, 99).
    const Vec2 middle =
        fuse->convertToWorldSpace((game->getFusePoints()[0] + game->getFusePoints()[1]) * 0.5f);
    // At a scale of 1 one pixel is one world unit, so the world point can be used as a pixel
    // position without scaling.
    const engine::render::Image image = engine::render::SceneRenderer(1.0f).renderRunningScene();
    ASSERT_FALSE(image.empty());
    // Image rows count from the top but world y from the bottom, so y = 0 is read from the row
    // height - 1.
    const engine::render::Pixel pixel =
        image.pixel(static_cast<int>(middle.x), image.height() - 1 - static_cast<int>(middle.y));
    EXPECT_EQ(pixel.r, 99);
    EXPECT_EQ(pixel.g, 99);
    EXPECT_EQ(pixel.b, 99);
}

// ---- Dance placeholder ----

TEST_F(MiniGameTest, DanceBackLeavesAThirdOfASecondAfterTheLift) {
    // The scene is entered through the scene manager and without a transition, so that the back
    // button can lead to the main menu by its usual way.
    ASSERT_TRUE(
        GameSceneManager::getInstance()->changeCurScene(StateDanceScene, GameSceneManager::kTransitionNone));
    testsupport::settleScenes();
    step(1);
    engine::Node* back = testsupport::findNode("backButton");
    ASSERT_NE(back, nullptr);
    const Vec2 at = testsupport::centreOf(back);
    testsupport::touchBegan(at);
    // A long hold proves that the touch alone does not start the delay, since half a second is
    // already more than a third.
    advance(0.5f);
    EXPECT_NE(runningName(), "mainMenu");  // nothing on touch down
    testsupport::touchEnded(at);
    // 0.2 s after the lift is too early, and 0.4 s is past the third of a second; the two checks
    // enclose the delay from both sides.
    advance(0.2f);
    EXPECT_NE(runningName(), "mainMenu");
    advance(0.2f);
    testsupport::settleScenes();
    EXPECT_EQ(runningName(), "mainMenu");
}

TEST_F(MiniGameTest, TheResultPopupKeepsTouchesFromTheScreenBelow) {
    engine::Scene* scene = director()->getRunningScene();
    bool reached = false;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // The assignment both records the touch and returns true to claim it.
    below->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return reached = true; };
    // With priority 10 this listener comes after the popup's, so it hears a touch only if the
    // popup lets it through.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 10);
    DanceSuccess* popup = DanceSuccess::create();
    scene->addChild(popup, 100);
    step(1);
    ASSERT_EQ(popup->getScoreList()->getItems().size(), 3u);
    testsupport::tapAt(Vec2(300, 300));
    EXPECT_FALSE(reached);
    // The listener holds a reference to the local "reached" and would outlive it in the
    // dispatcher, so it is taken out before the test returns.
    director()->getEventDispatcher()->removeEventListener(below);
}

}  // namespace
