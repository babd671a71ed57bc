// Files cut into data frames, sizes and checksums, the dotted version
// comparisons and the end-of-update dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TransferTestKit.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using linktest::show;
using transfertest::Bytes;
using transfertest::counting;
using transfertest::Frame;

namespace {

class TransferFiles : public transfertest::TransferTest {};

std::string frameText(const BlueService::ByteArray& frame) {
    return testhex::text(frame.data(), frame.size());
}

TEST_F(TransferFiles, AFileIsCutIntoFramesOfTheCurrentSendSize) {
    writeFile("sensor/30.bin", counting(30));
    writeFile("sensor/0.bin", {});
    link()->seteUpdateFirmSendType(UpdateFirmFrames20);
    link()->getFileBinaryDataContent("sensor/30.bin");
    auto frames = link()->getFileContent();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frameText(frames[0]), "55 01 03 02 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 5A AA");
    EXPECT_EQ(frameText(frames[1]), "55 01 03 02 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 46 AA");
    EXPECT_EQ(frameText(frames[2]), "55 01 03 02 1D 1E 00 00 00 00 00 00 00 00 00 00 00 00 56 AA");

    link()->seteUpdateFirmSendType(UpdateFirmFrames200);
    link()->getFileBinaryDataContent("sensor/30.bin");
    frames = link()->getFileContent();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), 200u);
    EXPECT_EQ(frameText(BlueService::ByteArray(frames[0].begin(), frames[0].begin() + 6)),
              "55 01 03 02 01 02");
    EXPECT_EQ(frames[0][33], 30);
    EXPECT_EQ(BlueService::ByteArray(frames[0].begin() + 34, frames[0].begin() + 198),
              BlueService::ByteArray(164, 0));
    EXPECT_EQ(frames[0][198], 0x4A);
    EXPECT_EQ(frames[0][199], 0xAA);

    // An empty file, a missing one and an unknown send size give no frame.
    link()->getFileBinaryDataContent("sensor/0.bin");
    EXPECT_TRUE(link()->getFileContent().empty());
    link()->getFileBinaryDataContent("sensor/none.bin");
    EXPECT_TRUE(link()->getFileContent().empty());
    link()->seteUpdateFirmSendType(static_cast<UpdateFirmSendType>(5));
    link()->getFileBinaryDataContent("sensor/30.bin");
    EXPECT_TRUE(link()->getFileContent().empty());
}

TEST_F(TransferFiles, TheModeReplySetsTheFrameSizeForFirmwareAndVoiceFilesAlike) {
    writeFile("sensor/f.bin", counting(200));
    writeFile("sound/v.bin", counting(200));
    struct Case {
        int b5;
        UpdateFirmSendType expected;
        std::size_t frames;
        std::size_t frameSize;
    };
    // 200 bytes: 15 frames of 14, or 2 of 194. Any other b5 keeps what was set before.
    const Case cases[] = {
        {1, UpdateFirmFrames200, 2, 200}, {0, UpdateFirmFrames20, 15, 20}, {7, UpdateFirmFrames20, 15, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b5);
        modeReply(2, c.b5);
        EXPECT_EQ(link()->geteUpdateFirmSendType(), c.expected);
        for (const char* file : {"sensor/f.bin", "sound/v.bin"}) {
            link()->getFileBinaryDataContent(file);
            const auto frames = link()->getFileContent();
            ASSERT_EQ(frames.size(), c.frames) << file;
            EXPECT_EQ(frames.back().size(), c.frameSize);
        }
    }
    modeReply(1, 1);
    EXPECT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames20) << "only the mode-2 reply sets it";
}

TEST_F(TransferFiles, SizesGroupsChecksumsAndHexText) {
    writeFile("a/28.bin", counting(28));
    writeFile("a/29.bin", counting(29));
    writeFile("a/0.bin", {});
    const std::string root = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(link()->getFileByteSizess(root + "a/29.bin"), 29);
    EXPECT_EQ(link()->file_size(root + "a/29.bin"), 29);
    EXPECT_EQ(link()->getFileByteSizess(root + "a/none"), -1);
    EXPECT_EQ(link()->file_size(root + "a/none"), -1);
    EXPECT_EQ(link()->getZuFromFiless(root + "a/28.bin"), 2);
    EXPECT_EQ(link()->getZuFromFiless(root + "a/29.bin"), 3);
    EXPECT_EQ(link()->getZuFromFiless(root + "a/0.bin"), 0);
    EXPECT_EQ(link()->getZuFromFiless(root + "a/none"), 1);

    const Frame idle = linktest::idle();
    EXPECT_TRUE(link()->checkHexfromByte(idle.data()));
    Frame bad = idle;
    bad[5] = 1;
    EXPECT_FALSE(link()->checkHexfromByte(bad.data()));
    EXPECT_FALSE(link()->checkHexfromByte(nullptr));

    std::unique_ptr<unsigned char[]> bytes(link()->getHexFun("5501aB0f"));
    EXPECT_EQ(testhex::text(bytes.get(), 6), "55 01 AB 0F 00 00");
    const std::string tooLong(44, 'f');
    bytes.reset(link()->getHexFun(tooLong));
    EXPECT_EQ(bytes[19], 0xFF);
}

TEST_F(TransferFiles, ACopiedResourceLandsInTheWritableFolder) {
    testsupport::TempDir resources;
    resources.write("res/part.bin", "abc");
    engine::FileUtils::getInstance()->addSearchPath(resources.path());
    EXPECT_TRUE(link()->copyFile("res/part.bin"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(
                  engine::FileUtils::getInstance()->getWritablePath() + "res/part.bin"),
              "abc");
    EXPECT_FALSE(link()->copyFile("res/none.bin"));
    EXPECT_FALSE(link()->copyFile("../res/part.bin")) << "a name that leaves the writable folder";
}

struct VersionCase {
    const char* a;
    const char* b;
    bool update;  // isUpdateCompareV(a, b): b is newer
    bool equal;   // isEqualCompareV(a, b)
    bool add;     // addDataByVersion(a, b)
};

TEST(TransferVersions, ComparisonsPartByPartAsNumbers) {
    const VersionCase cases[] = {
        {"1.2.3", "1.3.0", true, false, false}, {"1.3.0", "1.2.9", false, false, true},
        {"1.2.3", "1.2.3", false, true, true},  {"1.2.3", "2.0.0", true, false, false},
        {"1.2.3", "1.2.4", true, false, false}, {"1.2.9", "1.2.10", true, false, false},
        {"2.0.0", "1.9.9", false, false, true}, {"1.2", "1.2.0", false, true, true},
        {"1.2.0", "1.2", false, true, true},    {"", "1.0.0", true, false, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(BlueService::isUpdateCompareV(c.a, c.b), c.update);
        EXPECT_EQ(BlueService::isEqualCompareV(c.a, c.b), c.equal);
        EXPECT_EQ(BlueService::addDataByVersion(c.a, c.b), c.add);
    }
}

class TransferDialogs : public transfertest::TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        auto* manager = GameSceneManager::getInstance();
        for (eGameState state : {StateFirmwareUpdateScene, StateAllUpdateLayer, StateSoundUpdateScene}) {
            manager->registerScreen(state, [this, state] {
                opened_.push_back(state);
                return engine::Scene::create();
            });
        }
        manager->registerPanel(StateBlueAutoConnectLayer, [this]() -> engine::Node* {
            opened_.push_back(StateBlueAutoConnectLayer);
            return engine::Node::create();
        });
    }
    PopMenu* dialog() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            if (auto* d = dynamic_cast<PopMenu*>(child)) return d;
        }
        return nullptr;
    }
    engine::ui::Button* onlyButton(PopMenu* d) {
        auto* background = d->getChildByTag(PopMenu::kBackgroundTag);
        for (engine::Node* child : background->getChildren()) {
            auto* b = dynamic_cast<engine::ui::Button*>(child);
            if (b && b->getTag() == PopMenu::kFirstButtonTag) return b;
        }
        return nullptr;
    }
    static engine::ui::Text* messageOf(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            auto* text = dynamic_cast<engine::ui::Text*>(child);
            if (text && text->getTag() == PopMenu::kMessageTag) return text;
            if (engine::ui::Text* inner = messageOf(child)) return inner;
        }
        return nullptr;
    }
    std::vector<eGameState> opened_;
};

TEST_F(TransferDialogs, EachKindShowsItsTextAndItsButtonOpensItsState) {
    struct Case {
        int kind;
        int target;
        const char* content;
        std::vector<eGameState> opens;
    };
    const Case cases[] = {
        {FirmwarePopDisconnected, 0, "Bluetooth disconnected", {StateBlueAutoConnectLayer}},
        {FirmwarePopCompleted, 0, "updating completed", {StateAllUpdateLayer}},
        {FirmwarePopDataError, 1, "Update Data error", {StateFirmwareUpdateScene}},
        {FirmwarePopDataError, 2, "Update Data error", {StateSoundUpdateScene}},
        {FirmwarePopDataError, 3, "Update Data error", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.target));
        opened_.clear();
        link()->firmWarePopCallFun(c.kind, c.target);
        EXPECT_EQ(dialog(), nullptr) << "0.01 s later";
        pass(0.02f);
        PopMenu* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getLocalZOrder(), 100);
        EXPECT_EQ(d->getKind(), 1);
        engine::ui::Text* message = messageOf(d);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), CultrureService::getInstance()->getString(c.content));
        engine::ui::Button* button = onlyButton(d);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(testsupport::tapNode(button));
        pass(0.5f);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(opened_, c.opens);
        // Back to a plain running scene for the next case.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        pass(0.05f);
    }
    // Any other kind only warns.
    link()->firmwarePop(5, 0);
    pass(0.02f);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
