// The remote-control chooser: which kind opens which screen, and the link before the mode.
#include <gtest/gtest.h>

#include "control/RockerChooseScene.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "screens/ScreensTestKit.h"
#include "support/ScreenAudit.h"

namespace {

// Opens the chooser in a given robot mode and link state, taps one of its three cards, and reads
// the outcome from the manager's game state or from the box that appears on the chooser. A card
// acts a tenth of a second after the tap, so the clock has to be advanced before the outcome is
// read. For the two cards that need a link, the link is checked first and the mode second. The
// remaining tests cover how the cards are drawn, their tint while held, and the way back to the
// main menu.
class ChooserTest : public screenstest::ScreensTest {
protected:
    // The three target states get placeholder screens, so a test sees which state was entered
    // without building the real remotes. The base set-up comes first because the registration goes
    // through its manager.
    void SetUp() override {
        ScreensTest::SetUp();
        for (auto state : {StateJoystickLayer, StateSuvsCarLayer, StateCustomJoystickLayer})
            manager()->registerScreen(state, shelltest::screen("remote"));
    }
    // The mode and both link flags are set before the screen opens. Check the result for null
    // before using the cards; the count of three is what makes indexes 0 to 2 usable.
    RockerChooseScene* openChooser(int modeType, bool linked) {
        ConfigDataManager::getInstance()->setModeType(modeType);
        BlueService::getInstance()->setIsConnected(linked);
        BlueService::getInstance()->setIsShakeHands(linked);
        RockerChooseScene* chooser = layerOf<RockerChooseScene>(open(StateRockerChooseScene));
        EXPECT_NE(chooser, nullptr);
        if (chooser != nullptr) {
            EXPECT_EQ(chooser->getCards().size(), 3u);
        }
        return chooser;
    }
    // `index` counts from 0 and is not checked. The 0.12 s passes the card's 0.1 s delay, and
    // settling then completes a scene change if one was started. The result says whether the tap
    // landed, not whether a screen opened.
    bool press(RockerChooseScene* chooser, int index) {
        const bool tapped = tap(chooser->getCards()[static_cast<size_t>(index)]);
        testsupport::advanceSeconds(0.12f);
        testsupport::settleScenes();
        return tapped;
    }
};

TEST_F(ChooserTest, EachKindOpensItsScreenForTheModesItAccepts) {
    struct Case {
        int mode;
        int kind;
        eGameState opens;  // StateNone: "mode_not_support"
    };
    // Kind 0 takes self-balancing and free control, and kind 1 takes go-anywhere. For example,
    // go-anywhere with kind 0 must stay on the chooser and show a box, while the same mode with
    // kind 1 leaves for the SUV screen.
    const Case cases[] = {
        {ModeSelfBalancing, 0, StateJoystickLayer},
        {ModeFreeControl, 0, StateJoystickLayer},
        {ModeGoAnywhere, 0, StateNone},
        {ModeGoAnywhere, 1, StateSuvsCarLayer},
        {ModeSelfBalancing, 1, StateNone},
        {ModeFreeControl, 2, StateCustomJoystickLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " kind " + std::to_string(c.kind));
        RockerChooseScene* chooser = openChooser(c.mode, true);
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(press(chooser, c.kind));
        if (c.opens == StateNone) {
            EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
            PopMenu* box = childOfKind<PopMenu>(chooser);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getLocalZOrder(), 100);
        } else {
            EXPECT_EQ(manager()->getGameState(), c.opens);
        }
    }
}

TEST_F(ChooserTest, WithoutALinkTheConnectBoxComesBeforeTheModeCheck) {
    RockerChooseScene* chooser = openChooser(ModeGoAnywhere, false);
    ASSERT_NE(chooser, nullptr);
    // Go-anywhere does not accept this card, so a mode check made first would refuse it before the
    // link was looked at.
    ASSERT_TRUE(tap(chooser->getCards()[0]));
    EXPECT_EQ(childOfKind<PopMenu>(chooser), nullptr);  // after 0.1 s
    testsupport::advanceSeconds(0.12f);
    PopMenu* box = childOfKind<PopMenu>(chooser);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(cancel(box));
    // Cancelling removes the box at once, with no time advanced, and leaves the connection panel
    // closed.
    EXPECT_EQ(childOfKind<PopMenu>(chooser), nullptr);
    EXPECT_FALSE(panelShown());

    ASSERT_TRUE(tap(chooser->getCards()[1]));
    testsupport::advanceSeconds(0.12f);
    box = childOfKind<PopMenu>(chooser);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(confirm(box));
    EXPECT_TRUE(panelShown());
    // Confirming opens the connection panel but does not carry on to the screen of the card that
    // was tapped.
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);

    // The custom joystick needs no link.
    RockerChooseScene* again = openChooser(ModeGoAnywhere, false);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(press(again, 2));
    EXPECT_EQ(manager()->getGameState(), StateCustomJoystickLayer);
}

// Each card shows its own kind's picture, and its "Choose" stays inside the card, clear of the
// kind's name under it.
TEST_F(ChooserTest, EachCardShowsItsKindAndChooseClearOfTheName) {
    RockerChooseScene* chooser = openChooser(ModeSelfBalancing, true);
    ASSERT_NE(chooser, nullptr);
    std::vector<std::vector<unsigned char>> pictures;
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "Texture/SuvCarsUI/rocker_" + std::to_string(i) + ".png";
        // The file's bytes are compared, read through the skin path. The numbers in the file names
        // start at 1, while card indexes start at 0.
        pictures.push_back(engine::FileUtils::getInstance()->getDataFromFile(
            ConfigDataManager::getInstance()->fullPathForSkin(name)));
        ASSERT_FALSE(pictures.back().empty()) << name;
    }
    // All three pairs are needed: the first two checks alone would let pictures 1 and 3 be the
    // same.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    for (engine::ui::Button* card : chooser->getCards()) {
        const engine::Rect cardRect = engine::TouchTarget::worldRect(card);
        // The title is drawn by the button as its own part, in the button's space.
        const engine::Rect local = card->getTitleRenderer()->getBoundingBox();
        // Two opposite corners are taken to world space, so the card's scale is included in the
        // title's size and the result can be compared with the other world rectangles.
        const engine::Vec2 low = card->convertToWorldSpace(local.origin);
        const engine::Vec2 high = card->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()));
        const engine::Rect title(low.x, low.y, high.x - low.x, high.y - low.y);
        const engine::Rect name =
            engine::TouchTarget::worldRect(card->getChildByTag(RockerChooseScene::kNameTag));
        EXPECT_EQ(card->getTitleText(), "Choose");
        EXPECT_FALSE(title.intersectsRect(name)) << card->getTitleText();
        EXPECT_TRUE(cardRect.containsPoint(title.origin) &&
                    cardRect.containsPoint(engine::Vec2(title.getMaxX(), title.getMaxY())))
            << card->getTitleText();
        // The card's upper part, where its mark is drawn, stays clear of both texts, and the
        // title keeps the size it is given rather than the card's growth.
        const float markLow = cardRect.getMaxY() - cardRect.size.height * 0.4f;
        EXPECT_LE(title.getMaxY(), markLow);
        EXPECT_LE(name.getMaxY(), markLow);
        // The limit is 48 in world units, so a title enlarged along with its card would be caught.
        EXPECT_LE(title.size.height, 32.0f * 1.5f);
    }
    EXPECT_TRUE(screenaudit::auditTexts(chooser).empty());
}

TEST_F(ChooserTest, ACardNameIsTintedWhileHeld) {
    RockerChooseScene* chooser = openChooser(ModeSelfBalancing, true);
    ASSERT_NE(chooser, nullptr);
    engine::ui::Button* card = chooser->getCards()[2];
    engine::Node* name = card->getChildByTag(RockerChooseScene::kNameTag);
    ASSERT_NE(name, nullptr);
    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(card, &point));
    testsupport::touchBegan(point, 3);
    step(1);
    EXPECT_EQ(name->getColor(), engine::Color3B(192, 72, 64));
    // Cancelled rather than ended, so the touch does not count as a click on the card.
    testsupport::touchCancelled(point, 3);
    step(1);
    EXPECT_EQ(name->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(ChooserTest, BackAndKeysGoToTheMainMenu) {
    RockerChooseScene* chooser = openChooser(ModeSelfBalancing, true);
    ASSERT_NE(chooser, nullptr);
    // Cleared after the chooser has opened, so sounds made on the way in are not counted against
    // the back key.
    engine::AudioEngine::getInstance()->clearCalls();
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    for (const auto& call : engine::AudioEngine::getInstance()->calls())
        EXPECT_NE(call.operation, "playEffect");
}

}  // namespace
