// The synchronisation animation: what it builds from its layout, the 2 s cycle of the
// six blocks and the two pictures, the bobbing Bluetooth sign, and its own screen.
#include <gtest/gtest.h>

#include <string>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "update/SynchronizationScene.h"

namespace {

// Runs the layer in English with the first skin's texts and looks its parts up by name. The
// helpers turn a missing part into a value that fails a check instead of a crash.
class SynchronizationTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        EngineFixture::SetUp();
        AdaptUIManager::deleteAdaptUIManager();
        // The label test compares against this table and also requires a text that is not empty,
        // so the table has to be loaded before a layer is built.
        CultrureService::getInstance()->init("skin001/en/data.xml");
    }
    void TearDown() override {
        AdaptUIManager::deleteAdaptUIManager();
        // The last test changes the skin index on this instance. Destroying it keeps that index
        // from reaching the next test.
        ConfigDataManager::destroyInstance();
        EngineFixture::TearDown();
    }

    // A new layer on the running scene, entered.
    SynchronizationScene* show() {
        SynchronizationScene* layer = SynchronizationScene::create();
        if (layer) scene()->addChild(layer);
        return layer;
    }

    static engine::Node* node(SynchronizationScene* layer, const std::string& name) {
        return layer->getRoot() ? layer->getRoot()->findChildByName(name) : nullptr;
    }
    // Gives -1 for a missing node, which no real opacity equals, so a lost picture cannot pass for
    // a transparent one.
    static int opacity(SynchronizationScene* layer, const std::string& name) {
        engine::Node* n = node(layer, name);
        return n ? n->getOpacity() : -1;
    }
    // The block that is lit now, 0 when none.
    static int litBlock(SynchronizationScene* layer) {
        int lit = 0;
        for (int k = 1; k <= SynchronizationScene::kBlockCount; ++k) {
            const int value = opacity(layer, "block_" + std::to_string(k));
            // A second lit block turns the result into -1, and it stays there: with blocks 2 and 5
            // lit, it goes 0, 2, -1. A block that is not lit must have exactly the dim value, so a
            // missing one fails here too.
            if (value == SynchronizationScene::kBlockLit)
                lit = lit ? -1 : k;
            else
                EXPECT_EQ(value, SynchronizationScene::kBlockDim) << k;
        }
        return lit;
    }

    testsupport::TempDir tempDir_;
};

TEST_F(SynchronizationTest, BuildsSixBlocksFromTheTemplateAndShowsTheText) {
    SynchronizationScene* layer = SynchronizationScene::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getRoot(), nullptr);
    EXPECT_EQ(layer->getRoot()->getParent(), layer);
    for (const char* name : {"robot", "robot_1", "phone", "phone1", "bluetooth"}) {
        EXPECT_NE(node(layer, name), nullptr) << name;
    }
    auto* label = dynamic_cast<engine::ui::Text*>(node(layer, "Text_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), CultrureService::getInstance()->getString("Synchronizing data"));
    EXPECT_FALSE(label->getString().empty());
    // The layer was created but never put on the running scene, so the cycle has not started and
    // both pictures are still transparent.
    EXPECT_EQ(opacity(layer, "robot_1"), 0);
    EXPECT_EQ(opacity(layer, "phone1"), 0);

    int blocks = 0;
    engine::Vec2 first;
    for (engine::Node* child : layer->getRoot()->getChildren()) {
        const std::string& name = child->getName();
        // Finding the prefix at position 0 means that the name starts with it.
        if (name.rfind("block_", 0) != 0) continue;
        ++blocks;
        auto* image = dynamic_cast<engine::ui::ImageView*>(child);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->getRenderFile(), "skin001/ui_synsize_block.png");
        EXPECT_EQ(image->getOpacity(), SynchronizationScene::kBlockDim);
        // Skips the six characters of the prefix, so "block_3" gives 3. The first block is found
        // by its number and not by its place among the children.
        const int k = std::stoi(name.substr(6));
        if (k == 1) first = child->getPosition();
    }
    EXPECT_EQ(blocks, SynchronizationScene::kBlockCount);
    for (int k = 2; k <= 6; ++k) {
        engine::Node* block = node(layer, "block_" + std::to_string(k));
        ASSERT_NE(block, nullptr);
        // Blocks stand 20 points apart on one line, so block 4 is 60 points to the right of block
        // 1.
        EXPECT_FLOAT_EQ(block->getPositionX(), first.x + 20.0f * static_cast<float>(k - 1));
        EXPECT_FLOAT_EQ(block->getPositionY(), first.y);
    }

    // Centred in the visible area.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 centre =
        director->getVisibleOrigin() +
        engine::Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    const engine::Vec2 rootCentre = testsupport::centreOf(layer->getRoot());
    EXPECT_NEAR(rootCentre.x, centre.x, 0.5f);
    EXPECT_NEAR(rootCentre.y, centre.y, 0.5f);
}

// What must be seen at one moment: the opacities of robot_1 and phone1, which add up to 255 in
// each row, and the number of the lit block, 0 when all are dim.
struct CycleRow {
    float at;  // seconds into the cycle
    int robot;
    int phone;
    int lit;
};

// Each block has a third of a second, lit in the first half and dim in the second: block 2 is lit
// at 0.42 and dark by 0.58. Blocks 2 to 5 each move 51 of opacity from the robot to the phone, and
// block 6 leaves the pictures as they are.
TEST_F(SynchronizationTest, TheCycleLightsEachBlockInTurnWhileThePicturesCrossFadeAndRepeats) {
    SynchronizationScene* layer = show();
    ASSERT_NE(layer, nullptr);
    // Sampled in the middle of each step, away from the frame the step changes in.
    const CycleRow rows[] = {
        {0.08f, 255, 0, 1},   {0.25f, 255, 0, 0},   {0.42f, 204, 51, 2}, {0.58f, 204, 51, 0},
        {0.75f, 153, 102, 3}, {1.08f, 102, 153, 4}, {1.42f, 51, 204, 5}, {1.58f, 51, 204, 0},
        {1.75f, 51, 204, 6},  {1.92f, 51, 204, 0},
    };
    auto time = [] { return static_cast<float>(engine::Director::getInstance()->getTotalTime()); };
    // The cycle starts with the first frame the layer is on screen.
    step(1);
    ASSERT_EQ(opacity(layer, "robot_1"), 255);
    // The cycle began somewhere within the frame just run, so its middle is at most half a frame
    // off.
    float cycleStart = time() - testsupport::kFrameTime / 2;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (const CycleRow& row : rows) {
            // Advances by the distance from the clock to the sample's time and not by a fixed
            // step, so rounding to frames does not add up over the rows.
            testsupport::advanceSeconds(cycleStart + row.at - time());
            EXPECT_EQ(opacity(layer, "robot_1"), row.robot) << "cycle " << cycle << " at " << row.at;
            EXPECT_EQ(opacity(layer, "phone1"), row.phone) << "cycle " << cycle << " at " << row.at;
            EXPECT_EQ(litBlock(layer), row.lit) << "cycle " << cycle << " at " << row.at;
        }
        // At its end the phone shows whole, then the next cycle starts over.
        bool phoneWhole = false;
        int frames = 0;
        // Goes frame by frame because the phone is whole only briefly before the restart. The
        // limit of 20 frames ends the loop if the cycle never starts over, and the length check
        // below then fails.
        while (opacity(layer, "robot_1") != 255 && frames < 20) {
            phoneWhole |= opacity(layer, "robot_1") == 0 && opacity(layer, "phone1") == 255;
            step(1);
            ++frames;
        }
        EXPECT_TRUE(phoneWhole) << cycle;
        EXPECT_NEAR(time() - cycleStart, SynchronizationScene::kCycleSeconds, 0.05f) << cycle;
        // Measured afresh for each cycle, so a small error in one does not shift the samples of
        // the next.
        cycleStart = time() - testsupport::kFrameTime / 2;
    }
}

TEST_F(SynchronizationTest, TheBluetoothSignBobsTwentyPointsEveryHalfSecond) {
    SynchronizationScene* layer = show();
    ASSERT_NE(layer, nullptr);
    engine::Node* sign = node(layer, "bluetooth");
    ASSERT_NE(sign, nullptr);
    // Read before any frame has run, so this is the sign's resting height.
    const float y = sign->getPositionY();
    // Up for half a second, down for half a second, for ever.
    for (int period = 0; period < 3; ++period) {
        float highest = y;
        float highestAt = 0.0f;
        // Sixty frames cover one full rise and fall, so each period starts from the resting height
        // again.
        for (int frame = 1; frame <= 60; ++frame) {
            step(1);
            // The strict comparison keeps the first frame at the peak, which is the time compared
            // with half a second.
            if (sign->getPositionY() > highest) {
                highest = sign->getPositionY();
                highestAt = static_cast<float>(frame) * testsupport::kFrameTime;
            }
            EXPECT_GE(sign->getPositionY(), y - 0.01f);
            EXPECT_LE(sign->getPositionY(), y + 20.01f);
        }
        EXPECT_NEAR(highest, y + 20.0f, 0.01f) << period;
        EXPECT_NEAR(highestAt, 0.5f, 0.04f) << period;
    }
}

TEST_F(SynchronizationTest, ItsOwnScreenHoldsOneLayer) {
    engine::Scene* scene = SynchronizationScene::createScene();
    ASSERT_NE(scene, nullptr);
    // Asserted because the next line reads the first child.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SynchronizationScene*>(scene->getChildren()[0]), nullptr);
}

TEST_F(SynchronizationTest, WithoutItsLayoutTheLayerStaysEmptyAndHarmless) {
    // Must come before the layer is created, since the layout is loaded during creation. With this
    // index no layout is found, yet creation still gives a layer, only without a root.
    ConfigDataManager::getInstance()->setSkinIndex(7);
    SynchronizationScene* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRoot(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Both animations are also started by hand, to show that they do nothing without a root. The
    // wait of 2.5 s is longer than a whole cycle, so a repeating action would still be running at
    // the check.
    layer->addAnimation();
    layer->addBlutoothAnimation();
    testsupport::advanceSeconds(2.5f);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

}  // namespace
