// The nodes that keep drawing state for tests: colour layers, clipping,
// draw nodes, progress timers, particle effects and render textures.
#include <gtest/gtest.h>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Vec2;
using testsupport::EngineFixture;

// The fixture's scene() is already running, so a node added to it enters at once, without a step.
class DrawingNodeTest : public EngineFixture {};

TEST_F(DrawingNodeTest, ColourLayerTakesColourAlphaAndSize) {
    // Without a size the layer covers the whole window, here 960 x 540.
    auto* mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    EXPECT_EQ(mask->getContentSize(), engine::Size(960, 540));
    EXPECT_EQ(mask->getOpacity(), 0);
    auto* box = engine::LayerColor::create(engine::Color4B(10, 20, 30, 128), 300, 100);
    EXPECT_EQ(box->getContentSize(), engine::Size(300, 100));
    // The one Color4B is split up: getColor() leaves the alpha out, while getColor4B() joins it
    // with the colour again.
    EXPECT_EQ(box->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(box->getColor4B(), engine::Color4B(10, 20, 30, 128));
    EXPECT_EQ(box->getDescription(), "LayerColor");
}

TEST_F(DrawingNodeTest, ClippingStencilEntersAndExitsWithTheClippingNode) {
    Node* stencil = Node::create();
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_TRUE(clip->isInverted());
    scene()->addChild(clip);
    // The stencil was handed to create() and not added as a child, so the clipping node itself
    // must pass enter and exit on to it.
    EXPECT_TRUE(stencil->isRunning());

    Node* other = Node::create();
    // Swapping the stencil on a running node has to do both halves at once: the old one exits and
    // the new one enters. Otherwise the old one would stay running with nobody left to stop it.
    clip->setStencil(other);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(other->isRunning());
}

TEST_F(DrawingNodeTest, DrawNodeKeepsPrimitivesInOrderUntilCleared) {
    auto* draw = engine::DrawNode::create();
    draw->drawSegment(Vec2(0, 0), Vec2(10, 0), 2.0f, engine::Color4F::RED);
    const Vec2 square[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    // The corners come as a pointer with a count, followed by fill colour, border width and border
    // colour. The four corners make one primitive, so the three calls give three entries.
    draw->drawPolygon(square, 4, engine::Color4F::BLACK, 1.0f, engine::Color4F::WHITE);
    draw->drawDot(Vec2(3, 3), 4.0f, engine::Color4F::GREEN);
    ASSERT_EQ(draw->getPrimitives().size(), 3u);
    EXPECT_EQ(draw->getPrimitives()[0].kind, engine::DrawNode::Kind::SEGMENT);
    EXPECT_EQ(draw->getPrimitives()[0].points[1], Vec2(10, 0));
    EXPECT_EQ(draw->getPrimitives()[1].points.size(), 4u);
    EXPECT_EQ(draw->getPrimitives()[1].borderColor, engine::Color4F::WHITE);
    EXPECT_FLOAT_EQ(draw->getPrimitives()[2].radius, 4.0f);
    draw->clear();
    EXPECT_TRUE(draw->getPrimitives().empty());
}

TEST_F(DrawingNodeTest, ProgressTimerClampsItsPercentage) {
    auto* timer = engine::ProgressTimer::create(Node::create());
    timer->setType(engine::ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    // Values outside 0 to 100 are clamped and not refused: 150 becomes 100 and -3 becomes 0.
    timer->setPercentage(150.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(-3.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::BAR);
}

TEST_F(DrawingNodeTest, ParticleEffectReadsItsFileAndRemovesItselfWhenDone) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.write("success_effect.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>duration</key><real>-1</real>"
                          "<key>maxParticles</key><integer>80</integer>"
                          "<key>textureFileName</key><string>star.png</string>"
                          "</dict></plist>"));
    // The -1 in the file's duration is the value of DURATION_INFINITY, so as loaded this effect
    // would not end by itself.
    auto* effect = engine::ParticleSystem::create(dir.file("success_effect.plist"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTotalParticles(), 80);
    EXPECT_EQ(effect->getTextureFile(), "star.png");
    EXPECT_FLOAT_EQ(effect->getDuration(), engine::ParticleSystem::DURATION_INFINITY);

    // Replaces the endless duration before the effect is added. 0.5 s at 60 frames a second is 30
    // frames: after 29 it is still active, and the 30th ends and removes it.
    effect->setDuration(0.5f);
    effect->setAutoRemoveOnFinish(true);
    scene()->addChild(effect, 20);
    step(29);
    EXPECT_EQ(effect->getParent(), scene());
    EXPECT_TRUE(effect->isActive());
    step(1);
    // The scene's child count is checked and not the effect, because its removal may have freed
    // the object.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(DrawingNodeTest, AMissingOrBrokenParticleFileGivesNull) {
    testsupport::TempDir dir;
    EXPECT_EQ(engine::ParticleSystem::create(dir.file("none.plist")), nullptr);
    // The write is asserted so that the null below comes from the XML that breaks off, and not
    // from a file that is not there.
    ASSERT_TRUE(dir.write("broken.plist", "<plist><dict><key>duration"));
    EXPECT_EQ(engine::ParticleSystem::create(dir.file("broken.plist")), nullptr);
}

TEST_F(DrawingNodeTest, ParticleBatchKeepsTextureAndCapacity) {
    // The node keeps the path and the capacity as given; both are read back unchanged.
    auto* batch = engine::ParticleBatchNode::create("miniGame/fire.png", 500);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 500);
    EXPECT_EQ(batch->getTextureFile(), "miniGame/fire.png");
}

TEST_F(DrawingNodeTest, RenderTextureRecordsTheNodesVisitedBetweenBeginAndEnd) {
    auto* target = engine::RenderTexture::create(960, 540);
    ASSERT_NE(target, nullptr);
    Node* block = Node::create();
    block->setName("block");
    Node* outside = Node::create();
    outside->visit();  // no target: nothing recorded anywhere
    // begin makes this target the current one, shared by the whole program, and visit() records
    // into whatever is current. Each begin therefore needs its end(), or later visits of unrelated
    // nodes would land in this target too.
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_EQ(engine::RenderTexture::getCurrentTarget(), target);
    block->visit();
    target->end();
    EXPECT_EQ(engine::RenderTexture::getCurrentTarget(), nullptr);
    // The same node is visited before begin and after end, so a record on either side of the pair
    // would show up in the counts below.
    outside->visit();

    ASSERT_EQ(target->getVisitedNodes().size(), 1u);
    EXPECT_EQ(target->getVisitedNodes()[0], block);
    // Clearing and the visit of the block are entries 1 and 2; of the four, one comes before them
    // and one after, for the begin and the end.
    ASSERT_EQ(target->getRequests().size(), 4u);
    EXPECT_EQ(target->getRequests()[1].kind, engine::RenderTexture::Request::Kind::CLEAR);
    EXPECT_EQ(target->getRequests()[2].nodeName, "block");
    ASSERT_NE(target->getSprite(), nullptr);
    EXPECT_EQ(target->getSprite()->getContentSize(), engine::Size(960, 540));
    // A texture with no width is refused with null.
    EXPECT_EQ(engine::RenderTexture::create(0, 10), nullptr);
}

}  // namespace
