// The hall's online pictures: the stand-by picture and the mask while loading, the cached
// copy used without a request, failed and refused downloads, and names kept in the folder.
#include <gtest/gtest.h>

#include <string>

#include "NetTestKit.h"
#include "support/TinyPng.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "net/HallDataManager.h"
#include "screens/hall/OnlineImageSprite.h"

namespace {

// Each case ends the hall data singleton before the base fixture takes down its own parts, so no
// case starts with the instance of the one before.
class OnlineImageTest : public nettest::NetTest {
protected:
    void TearDown() override {
        HallDataManager::destroyInstance();
        NetTest::TearDown();
    }
    static std::string cacheOf(const std::string& name) { return HallDataManager::hallDirectory() + name; }
    OnlineImageSprite* show(const std::string& address) {
        OnlineImageSprite* sprite =
            OnlineImageSprite::create("skin001/Scene/Common/nothing.png", address.c_str());
        if (sprite) scene()->addChild(sprite);
        step(1);
        return sprite;
    }
    // Counts exact matches of the path by adding the comparison as 0 or 1, so a picture asked for
    // twice gives 2 and one answered from the folder gives 0.
    std::size_t gets(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& seen : server_.fetched()) n += seen == path;
        return n;
    }
};

// Only slashes divide the address: a query stays part of the name, so pic.png?v=2 is a different
// cached file from pic.png, and an address ending in a slash yields an empty name.
TEST(OnlineImageNames, TheFileNameIsWhatFollowsTheLastSlash) {
    EXPECT_EQ(OnlineImageSprite::filterString("http://h/a/b/pic.png"), "pic.png");
    EXPECT_EQ(OnlineImageSprite::filterString("pic.png"), "pic.png");
    EXPECT_EQ(OnlineImageSprite::filterString("http://h/a/pic.png?v=2"), "pic.png?v=2");
    EXPECT_EQ(OnlineImageSprite::filterString("http://h/a/"), "");
}

// What follows the last slash is here empty, the parent folder, a name with backslashes and a name
// with a line break. getImagePath answers an empty path for these four, and a sprite given such an
// address neither shows a mask nor sends a request.
TEST_F(OnlineImageTest, NamesThatWouldLeaveTheFolderHaveNoCacheFile) {
    for (const char* address : {"http://h/a/", "http://h/..", "http://h/a\\..\\b.png", "http://h/a\nb.png"}) {
        EXPECT_EQ(OnlineImageSprite::getImagePath(address), "") << address;
    }
    EXPECT_EQ(OnlineImageSprite::getImagePath("http://h/x/p.png"), cacheOf("p.png"));
    OnlineImageSprite* sprite = show(server_.url("/x/.."));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getChildByName(OnlineImageSprite::kMaskName), nullptr);
    step(20);
    EXPECT_TRUE(server_.fetched().empty());
}

TEST_F(OnlineImageTest, ADownloadedPictureIsShownCachedAndUsedWithoutARequestLater) {
    const std::string png = testsupport::tinyPng();
    server_.serveFile("/thumbs/car.png", png);
    OnlineImageSprite* first = show(server_.url("/thumbs/car.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getEventName(), "car.png");
    ASSERT_NE(first->getChildByName(OnlineImageSprite::kMaskName), nullptr);
    int loaded = 0;
    // The callback is added after the sprite's first frame, which still works because the mask was
    // just seen in place, so the load has not ended yet. Counting only calls that pass this sprite
    // makes 1 mean one call with the right argument.
    first->addLoadImageCallfun([&](OnlineImageSprite* s) { loaded += s == first; });
    ASSERT_TRUE(waitFor([&] { return first->getChildByName(OnlineImageSprite::kMaskName) == nullptr; }));
    EXPECT_EQ(loaded, 1);
    std::string stored;
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(cacheOf("car.png")));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(cacheOf("car.png")), png);

    // The folder is keyed by the file name alone: /other/car.png is not served at all, yet it
    // finds the car.png kept from /thumbs and needs neither mask nor request.
    OnlineImageSprite* second = show(server_.url("/other/car.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getChildByName(OnlineImageSprite::kMaskName), nullptr);
    step(20);
    EXPECT_EQ(gets("/other/car.png"), 0u);
    EXPECT_EQ(gets("/thumbs/car.png"), 1u);
}

TEST_F(OnlineImageTest, AFailedOrRefusedDownloadKeepsTheStandByPictureAndCachesNothing) {
    // The transfer itself succeeds here, so it is the content that gets the file refused. The
    // second address below is not served and fails as a transfer. Both must take the mask away and
    // leave no file.
    server_.serveFile("/thumbs/page.png", "<html>not a picture</html>");
    OnlineImageSprite* refused = show(server_.url("/thumbs/page.png"));
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(waitFor([&] { return refused->getChildByName(OnlineImageSprite::kMaskName) == nullptr; }));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cacheOf("page.png")));

    OnlineImageSprite* missing = show(server_.url("/thumbs/none.png"));
    ASSERT_NE(missing, nullptr);
    ASSERT_TRUE(waitFor([&] { return missing->getChildByName(OnlineImageSprite::kMaskName) == nullptr; }));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cacheOf("none.png")));
}

TEST_F(OnlineImageTest, WhileLoadingTheMaskSwallowsTouchesAndTheSpriteMayGoFirst) {
    // Holding comes before the sprite is made, so the reply cannot arrive and remove the mask
    // while touches are being tried.
    server_.hold();
    server_.serveFile("/thumbs/slow.png", testsupport::tinyPng());
    OnlineImageSprite* sprite = show(server_.url("/thumbs/slow.png"));
    ASSERT_NE(sprite, nullptr);
    auto* mask = dynamic_cast<OnlineMask*>(sprite->getChildByName(OnlineImageSprite::kMaskName));
    ASSERT_NE(mask, nullptr);
    // A button under the mask: a finger on it, inside the mask, presses nothing.
    int clicks = 0;
    auto* under = engine::ui::Button::create("skin001/button_pop_big.png");
    under->setPosition(engine::Vec2(480.0f, 270.0f));
    under->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    // The lower order puts the button beneath the sprite and its mask, though it was added later.
    scene()->addChild(under, -1);
    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(under, &point));
    EXPECT_TRUE(engine::TouchTarget::worldRect(mask).containsPoint(point));
    testsupport::tapAt(point);
    EXPECT_EQ(clicks, 0);
    // The sprite goes while its request is still open. The release and the 60 frames after it let
    // the late reply arrive with nobody left to show it, which must do no harm.
    sprite->removeFromParent();
    testsupport::tapAt(point);
    EXPECT_EQ(clicks, 1);  // with the picture gone the button works
    server_.release();
    step(60);
}

}  // namespace
