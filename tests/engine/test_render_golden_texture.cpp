// A render texture holds what was drawn into it, as a phone's GPU keeps it: the nodes
// where they stand on the screen, rows bottom first, so that a sprite of it shows it
// upside down and a sprite flipped back shows it where it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/PictureStore.h"
#include "engine/render/SceneRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class RenderTextureTest : public testsupport::EngineFixture {
protected:
    // True when the pixel at the design point (y up) is mostly red.
    static bool redAt(const engine::render::Image& image, float k, float x, float y) {
        const float height = engine::Director::getInstance()->getWinSize().height;
        const engine::render::Pixel p =
            image.pixel(static_cast<int>(x * k), static_cast<int>((height - y) * k));
        return p.r > 200 && p.g < 60 && p.b < 60;
    }
};

TEST_F(RenderTextureTest, ASpriteOfItShowsWhatWasVisitedFlippedUpsideDown) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* target =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    ASSERT_NE(target, nullptr);
    // A red bar near the top left, visited into the texture and then taken away.
    auto* bar = engine::LayerColor::create(Color4B(230, 20, 20, 255), 100.0f, 40.0f);
    bar->setPosition(Vec2(30.0f, visible.height - 80.0f));
    scene()->addChild(bar);
    target->beginWithClear(0, 0, 0, 0);
    bar->visit();
    target->end();
    bar->removeFromParent();

    const std::set<std::string> missingBefore = engine::render::PictureStore::getInstance()->missingNames();
    engine::Texture2D* texture = target->getSprite()->getTexture();
    // As it is kept: upside down.
    auto* plain = engine::Sprite::createWithTexture(texture);
    plain->setAnchorPoint(Vec2::ZERO);
    scene()->addChild(plain);
    const float k = 2.0f;
    const engine::render::SceneRenderer renderer(k);
    const engine::render::Image asKept = renderer.renderRunningScene();
    EXPECT_TRUE(redAt(asKept, k, 80.0f, 60.0f));
    EXPECT_FALSE(redAt(asKept, k, 80.0f, visible.height - 60.0f));
    // Flipped back: where the bar stood.
    plain->setScaleY(-1.0f);
    plain->setPosition(Vec2(0.0f, visible.height));
    const engine::render::Image flipped = renderer.renderRunningScene();
    EXPECT_TRUE(redAt(flipped, k, 80.0f, visible.height - 60.0f));
    EXPECT_FALSE(redAt(flipped, k, 80.0f, 60.0f));
    EXPECT_FALSE(redAt(flipped, k, 200.0f, visible.height - 60.0f));
    EXPECT_EQ(engine::render::PictureStore::getInstance()->missingNames(), missingBefore)
        << "a render texture drawn as a missing picture";
}

}  // namespace
