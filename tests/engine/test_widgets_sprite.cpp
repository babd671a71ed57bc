// Sprites, frames, frame animations, nine-slice pictures and menus.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/ActionInterval.h"
#include "engine/Menu.h"
#include "engine/MenuItemFont.h"
#include "engine/MenuItemImage.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "widgets_support.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;

// Three frames of 40 x 20 side by side. The first two give their rectangle as one string and the
// third as separate numbers, so both forms are read. "bad.png" has a rectangle that cannot be
// parsed, to show what happens to one broken entry among good ones.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>1.png</key><dict><key>frame</key><string>{{0,0},{40,20}}</string><key>rotated</key><false/></dict>
    <key>2.png</key><dict><key>frame</key><string>{{40,0},{40,20}}</string></dict>
    <key>3.png</key><dict><key>x</key><integer>80</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>40</integer><key>height</key><integer>20</integer></dict>
    <key>bad.png</key><dict><key>frame</key><string>{{oops}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

class SpritesTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("ball.png", 64, 32);
        // At two pixels to a point this is 120 x 20 points, exactly the three frames of the sheet.
        // The list of frames is written to the same folder, since it names the picture without
        // one.
        writePicture("frames/sheet.png", 240, 40);
        writeFile("frames/sheet.plist", kSheet);
    }
};

TEST_F(SpritesTest, SpriteFromAFileHasThePictureSizeInPoints) {
    Sprite* sprite = Sprite::create("ball.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 16)));
    EXPECT_EQ(sprite->getTextureName(), "ball.png");
    EXPECT_NE(sprite->getDescription().find("Sprite"), std::string::npos);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setBlendFunc(engine::BlendFunc{engine::blend::ONE, engine::blend::ONE});
    // The size, here 64 x 32 pixels as 32 x 16 points, and the blend setting are independent of
    // each other; only the target factor is read back.
    EXPECT_EQ(sprite->getBlendFunc().dst, engine::blend::ONE);
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());

    // JPEG pictures are sized from their frame header too.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x30\x00\x50", 17);
    writeFile("photo.jpg", jpeg + std::string(10, '\0'));
    Sprite* photo = Sprite::create("photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->getContentSize().equals(Size(40, 24)));
}

TEST_F(SpritesTest, MissingOrBrokenPicturesGiveNullWithALogLine) {
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_TRUE(engine::Log::recentContains("nothing.png"));
    // This file exists but cannot be read as a picture, a different failure from a missing file
    // with the same result for the caller.
    writeFile("text.png", "not a picture at all");
    EXPECT_EQ(Sprite::create("text.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no frame"), nullptr);

    // An existing sprite told to show a missing picture becomes empty.
    Sprite* sprite = Sprite::create("ball.png");
    EXPECT_FALSE(sprite->setTexture("gone.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // The size comes from the picture, so it must not keep the old 32 x 16 once the picture is
    // gone.
    EXPECT_TRUE(sprite->getContentSize().equals(Size::ZERO));
}

TEST_F(SpritesTest, TextureCacheLoadsOncePerFileAndRecordsEveryRequest) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    Sprite* a = Sprite::create("ball.png");
    Sprite* b = Sprite::create("ball.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_TRUE(cache->hasTexture("ball.png"));
    // The result is not needed: the failed request itself is what the record is checked for below.
    Sprite::create("nothing.png");
    const std::vector<std::string> names = cache->getRequestedNames();
    // Two requests are recorded although one texture serves both sprites, so the record counts
    // what was asked for and not what was loaded. The exact number relies on the record having no
    // earlier request for this name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ball.png"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "nothing.png"), 1);
    EXPECT_FALSE(cache->hasTexture("nothing.png"));
}

// A long session asks for pictures by the million: the record keeps the latest
// requests, still counts them all, and forgets after a count on either side of a drop.
TEST_F(SpritesTest, TheRequestRecordKeepsTheLatestAndCountsThemAll) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    writePicture("other.png", 20, 10);
    // The counts below are absolute positions in the record, so it has to start from zero.
    cache->clearRequestedNames();
    const std::size_t kept = engine::TextureCache::kRequestsKept;
    std::uint32_t number = 0;
    // Fills the record exactly to its limit, so the two requests after the loop are the ones that
    // go over it. One number is passed for both names, which is allowed because it is only a hint.
    for (std::size_t i = 0; i < kept; ++i) cache->addImageQuietly("ball.png", number);
    cache->addImageQuietly("other.png", number);
    cache->addImageQuietly("ball.png", number);
    EXPECT_EQ(cache->getRequestedCount(), kept + 2);
    std::vector<std::string> names = cache->getRequestedNames();
    ASSERT_GE(names.size(), 2u);
    // Only an upper bound is checked, as the record may drop more than the excess when it is full.
    // The order at its end is fixed: the two newest requests come last.
    EXPECT_LE(names.size(), kept);
    EXPECT_EQ(names[names.size() - 2], "other.png");
    EXPECT_EQ(names.back(), "ball.png");

    // Forgetting after a kept request leaves those before it.
    cache->forgetRequestedNamesAfter(kept + 1);
    EXPECT_EQ(cache->getRequestedCount(), kept + 1);
    EXPECT_EQ(cache->getRequestedNames().back(), "other.png");
    // Forgetting after one no longer kept leaves none to show, and counts on from there.
    cache->forgetRequestedNamesAfter(10);
    EXPECT_EQ(cache->getRequestedCount(), 10u);
    // Empty means that the first ten requests were gone already, though the record went only two
    // over its limit. Dropping one old entry for each new one would leave some of the ten and fail
    // here.
    EXPECT_TRUE(cache->getRequestedNames().empty());
    cache->addImageQuietly("other.png", number);
    // The total goes on from the point it was set back to, 10 + 1, even though just one name is
    // held.
    EXPECT_EQ(cache->getRequestedCount(), 11u);
    EXPECT_EQ(cache->getRequestedNames(), std::vector<std::string>{"other.png"});
    cache->clearRequestedNames();
    EXPECT_EQ(cache->getRequestedCount(), 0u);
}

// A number remembered by the caller only spares the lookup: a wrong or stale one
// still gives the picture the name means, every request is recorded, and a
// removed picture is loaded again.
TEST_F(SpritesTest, ARememberedPictureNumberNeverGivesAnotherPicture) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    writePicture("other.png", 20, 10);
    cache->clearRequestedNames();
    // Any starting value has to do. The number is passed by reference, and the call replaces a
    // wrong one with the number of the picture it found.
    std::uint32_t ballNumber = 123456;
    engine::Texture2D* ball = cache->addImageQuietly("ball.png", ballNumber);
    ASSERT_NE(ball, nullptr);
    // Starts from the number that belongs to the ball, the harder case: it is valid, but for
    // another picture. The cache has to compare the name before it trusts the number.
    std::uint32_t otherNumber = ballNumber;
    engine::Texture2D* other = cache->addImageQuietly("other.png", otherNumber);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, ball);
    EXPECT_NE(otherNumber, ballNumber);
    EXPECT_EQ(cache->addImageQuietly("ball.png", ballNumber), ball);
    // The same mix-up the other way round, with a number last set for "other.png".
    EXPECT_EQ(cache->addImageQuietly("ball.png", otherNumber), ball);

    cache->removeTextureForKey("ball.png");
    EXPECT_FALSE(cache->hasTexture("ball.png"));
    // The number was right until the removal and is stale now. The result is checked by its size
    // and not against the old pointer, which may no longer be valid and whose address a new
    // texture could even get again.
    engine::Texture2D* again = cache->addImageQuietly("ball.png", ballNumber);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(cache->hasTexture("ball.png"));
    EXPECT_TRUE(again->getContentSize().equals(Size(32, 16)));
    cache->removeAllTextures();
    EXPECT_FALSE(cache->hasTexture("other.png"));
    ASSERT_NE(cache->addImageQuietly("other.png", otherNumber), nullptr);
    EXPECT_TRUE(cache->hasTexture("other.png"));
    // Six requests in the order made. Those answered by the number alone are in the list too, and
    // removing textures does not take their names out of it.
    EXPECT_EQ(cache->getRequestedNames(), (std::vector<std::string>{"ball.png", "other.png", "ball.png",
                                                                    "ball.png", "ball.png", "other.png"}));
}

// A name keeps the picture it was resolved to until the file lookups forget
// it (a purge or new search paths); then it means the file found now.
TEST_F(SpritesTest, APictureNameFollowsThePurgeOfTheFileLookups) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    writePicture("skinB/face.png", 64, 32);
    // The first folder is searched first, but at this point only the second has the picture, so
    // the name resolves there.
    files->setSearchPaths({dir_.file("skinA"), dir_.file("skinB")});
    Sprite* first = Sprite::create("face.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getContentSize().equals(Size(32, 16)));

    writePicture("skinA/face.png", 20, 10);
    Sprite* same = Sprite::create("face.png");
    ASSERT_NE(same, nullptr);
    // A better match now exists in the first folder, yet the name still gives the old texture.
    // File lookups are remembered, so a new file has no effect by itself.
    EXPECT_EQ(same->getTexture(), first->getTexture());

    files->purgeCachedEntries();
    Sprite* fresh = Sprite::create("face.png");
    ASSERT_NE(fresh, nullptr);
    // The picture of 20 x 10 pixels from the first folder is 10 x 5 points, so the size tells
    // which file was found.
    EXPECT_TRUE(fresh->getContentSize().equals(Size(10, 5)));
    // The name has to lead to the newly found texture here too, not only in new sprites.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("face.png"), fresh->getTexture());

    files->setSearchPaths({dir_.file("skinB")});
    Sprite* back = Sprite::create("face.png");
    ASSERT_NE(back, nullptr);
    // Setting the paths also drops the remembered lookups. The second folder's texture was kept
    // while the name meant another file, so it is found again and not loaded a second time.
    EXPECT_EQ(back->getTexture(), first->getTexture());
}

TEST_F(SpritesTest, SheetFramesAreFoundByName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("frames/sheet.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("frames/sheet.plist"));
    EXPECT_TRUE(frames->hasSpriteFrame("1.png"));
    EXPECT_TRUE(frames->hasSpriteFrame("3.png"));
    // One entry that cannot be parsed is left out by itself; the sheet still counts as loaded and
    // the other frames can be used.
    EXPECT_FALSE(frames->hasSpriteFrame("bad.png"));
    EXPECT_TRUE(frames->getSpriteFrameByName("2.png")->getRect().equals(Rect(40, 0, 40, 20)));

    Sprite* sprite = Sprite::createWithSpriteFrameName("2.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite takes the size of its frame, not the 120 x 20 of the whole sheet.
    EXPECT_TRUE(sprite->getContentSize().equals(Size(40, 20)));
    EXPECT_EQ(sprite->getSpriteFrameName(), "2.png");
    EXPECT_TRUE(sprite->setSpriteFrame("3.png"));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("3.png")));

    EXPECT_FALSE(frames->addSpriteFramesWithFile("frames/missing.plist"));
    // Frames are removed by the file they came from, so the caller needs no list of their names.
    frames->removeSpriteFramesFromFile("frames/sheet.plist");
    EXPECT_FALSE(frames->hasSpriteFrame("1.png"));
}

TEST_F(SpritesTest, AnimateShowsEachFrameInTurnAndRestoresTheOriginalFrame) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("frames/sheet.plist"));
    std::vector<engine::SpriteFrame*> list;
    for (const char* name : {"1.png", "2.png", "3.png"}) list.push_back(frames->getSpriteFrameByName(name));
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(list, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    // The animation's own duration is one pass, 3 frames of 0.1. The action made from it below
    // counts both loops, so it lasts 0.6.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    engine::AnimationCache::getInstance()->addAnimation(animation, "blink");

    Sprite* sprite = Sprite::create("ball.png");
    scene()->addChild(sprite);
    // Taken before the action runs, to compare with what is shown at the end. It comes from a
    // different picture than the animation's frames, so restoring has to bring back texture and
    // size as well.
    engine::SpriteFrame* original = sprite->getSpriteFrame();
    auto* animate = engine::Animate::create(engine::AnimationCache::getInstance()->getAnimation("blink"));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);

    step(1);  // the first frame shows at once
    EXPECT_TRUE(sprite->isFrameDisplayed(list[0]));
    // The steps are a little longer than a frame's 0.1, so the checks fall inside a frame and not
    // on its border: about 0.12, 0.24 and 0.34 seconds, the last in the second pass. The final 0.4
    // goes well past the end at 0.6.
    advance(0.12f);
    EXPECT_TRUE(sprite->isFrameDisplayed(list[1]));
    advance(0.12f);
    EXPECT_TRUE(sprite->isFrameDisplayed(list[2]));
    advance(0.1f);  // second loop
    EXPECT_TRUE(sprite->isFrameDisplayed(list[0]));
    advance(0.4f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    EXPECT_EQ(sprite->getTextureName(), "ball.png");
    EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 16)));
}

TEST_F(SpritesTest, AnimateWithoutRestoreKeepsTheLastFrameAndFileFramesWork) {
    writePicture("a.png", 20, 20);
    writePicture("b.png", 40, 40);
    // The reference held here keeps the animation alive between the two actions, after the first
    // has ended and let go of it.
    engine::RefPtr<engine::Animation> animation = engine::Animation::create();  // reused below
    EXPECT_TRUE(animation->addSpriteFrameWithFile("a.png"));
    EXPECT_TRUE(animation->addSpriteFrameWithFile("b.png"));
    // A file that cannot be loaded adds no frame, so the list stays at two and the timing below
    // holds.
    EXPECT_FALSE(animation->addSpriteFrameWithFile("missing.png"));
    animation->setDelayPerUnit(1.0f / 6.0f);
    ASSERT_EQ(animation->getFrames().size(), 2u);

    Sprite* sprite = Sprite::create("ball.png");
    scene()->addChild(sprite);
    sprite->runAction(engine::Animate::create(animation.get()));
    // Two frames of a sixth of a second end after about 0.33, so this is past the end, and without
    // the restore option "b.png" stays on show.
    advance(0.5f);
    EXPECT_EQ(sprite->getTextureName(), "b.png");
    EXPECT_TRUE(sprite->getContentSize().equals(Size(20, 20)));

    // Stopped half way, a restoring animation still gives the frame back.
    animation->setRestoreOriginalFrame(true);
    // The first run left "b.png" on the sprite. Without this the second run would take that as the
    // frame to restore, and the check at the end would prove nothing.
    sprite->setTexture("ball.png");
    engine::Action* running = sprite->runAction(engine::Animate::create(animation.get()));
    // 0.2 seconds is past the first frame's 0.167 and before the end at 0.33, so the action is
    // stopped while the second frame shows.
    advance(0.2f);
    EXPECT_EQ(sprite->getTextureName(), "b.png");
    sprite->stopAction(running);
    EXPECT_EQ(sprite->getTextureName(), "ball.png");
}

TEST_F(SpritesTest, NineSliceSpriteKeepsInsetsPreferredSizeAndItsInnerSprite) {
    engine::Scale9Sprite* nine = engine::Scale9Sprite::create("ball.png");
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->getOriginalSize().equals(Size(32, 16)));
    EXPECT_TRUE(nine->getContentSize().equals(Size(32, 16)));
    // Leaves a border of 4 on the four sides of the 32 x 16 picture: 4 + 24 + 4 and 4 + 8 + 4.
    nine->setCapInsets(Rect(4, 4, 24, 8));
    nine->setPreferredSize(Size(300, 80));
    EXPECT_TRUE(nine->getCapInsets().equals(Rect(4, 4, 24, 8)));
    EXPECT_TRUE(nine->getContentSize().equals(Size(300, 80)));
    ASSERT_NE(nine->getSprite(), nullptr);
    EXPECT_EQ(nine->getSprite()->getTextureName(), "ball.png");
    EXPECT_NE(nine->getDescription().find("Sprite"), std::string::npos);

    EXPECT_TRUE(nine->setTexture("frames/sheet.png"));
    EXPECT_TRUE(nine->getContentSize().equals(Size(300, 80)));  // the size it was given stays
    EXPECT_EQ(nine->getTextureName(), "frames/sheet.png");

    engine::Scale9Sprite* empty = engine::Scale9Sprite::create();
    // Without a picture there is no inner sprite, so callers have to expect null here.
    EXPECT_EQ(empty->getSprite(), nullptr);
    EXPECT_EQ(engine::Scale9Sprite::create("missing.png"), nullptr);
}

TEST_F(SpritesTest, MenuSelectsTheItemUnderTheFingerAndActivatesItOnRelease) {
    writePicture("item.png", 100, 100);
    writePicture("item_on.png", 100, 100);
    std::vector<std::string> activated;
    auto* first = engine::MenuItemImage::create("item.png", "item_on.png",
                                                [&](engine::Ref*) { activated.push_back("first"); });
    auto* second =
        engine::MenuItemFont::create("Second", [&](engine::Ref*) { activated.push_back("second"); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->setPosition(Vec2(100, 100));  // 50 x 50 points
    second->setPosition(Vec2(300, 100));
    engine::Menu* menu = engine::Menu::create({first, second});
    // With the menu at the origin of the scene the items' positions are also the places to touch.
    menu->setPosition(Vec2::ZERO);
    scene()->addChild(menu);

    testsupport::touchBegan(Vec2(100, 100));
    EXPECT_TRUE(first->isSelected());
    // Selecting swaps two separate images, so both are checked: one has to appear and the other to
    // hide.
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    // Moving onto another item passes the selection to it without activating anything.
    testsupport::touchMoved(Vec2(300, 100));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    testsupport::touchEnded(Vec2(300, 100));
    EXPECT_FALSE(second->isSelected());
    // The item under the finger at the release is the one activated, not the one that was pressed
    // first.
    EXPECT_EQ(activated, (std::vector<std::string>{"second"}));

    first->setEnabled(false);
    testsupport::tapAt(Vec2(100, 100));
    // A disabled item lets the tap go by, so the list still holds just the entry from before.
    EXPECT_EQ(activated.size(), 1u);
    first->setEnabled(true);
    testsupport::tapAt(Vec2(100, 100));
    EXPECT_EQ(activated, (std::vector<std::string>{"second", "first"}));
}

TEST_F(SpritesTest, MenuFontItemsTakeTheSharedDefaultSize) {
    engine::MenuItemFont::setFontName("fonts/LanTing_Regular.ttf");
    // Name and size are shared by the class and not set on an item. They have to be set before an
    // item is created to be its starting values.
    engine::MenuItemFont::setFontSize(21);
    auto* item = engine::MenuItemFont::create("Robot");
    EXPECT_EQ(item->getItemFontSize(), 21);
    EXPECT_EQ(item->getItemFontName(), "fonts/LanTing_Regular.ttf");
    EXPECT_EQ(item->getString(), "Robot");
    item->setItemFontSize(18);
    EXPECT_EQ(item->getItemFontSize(), 18);
    // Changing one item's size must not reach the shared default, or items made later would change
    // with it.
    EXPECT_EQ(engine::MenuItemFont::getFontSize(), 21);
}

}  // namespace
