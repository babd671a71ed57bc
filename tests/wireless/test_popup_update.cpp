// The module firmware update pop-up: the offer of the control screen, the download from the
// maker's server, the hand-over to a simulated module, the progress overlay and the outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "PopupTestKit.h"
#include "engine/FileUtils.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ScrollView.h"
#include "wireless/WirelessCarProgressLayer.h"
#include "wireless/WirelessDeviceUpdateLayer.h"

namespace {

using popuptest::FirmwareServer;
using popuptest::PopupTest;

// The image's first four bytes are the version it brings.
const std::string kImage("\x01\x00\x00\x03\xDE\xAD\xBE\xEF", 8);
const char* const kUpdateAsk =
    "The module will be updated now. Keep it close to the phone and switched on until the update ends.";

// Every file and folder under the app's writable folder.
std::set<std::string> writableTree() {
    namespace fs = std::filesystem;
    std::set<std::string> out;
    const fs::path root = engine::FileUtils::getInstance()->getWritablePath();
    for (const auto& item : fs::recursive_directory_iterator(root))
        out.insert(fs::relative(item.path(), root).string());
    return out;
}

class UpdatePopup : public PopupTest {
protected:
    // The only dialog of the owner showing the message.
    static PopMenu* dialogShowing(engine::Node* owner, const std::string& message) {
        for (PopMenu* dialog : dialogsOf(owner))
            if (messageOf(dialog) == message) return dialog;
        return nullptr;
    }
    void SetUp() override {
        PopupTest::SetUp();
        addCar();
    }
    WirelessDeviceUpdateLayer* updateLayer() const {
        return dynamic_cast<WirelessDeviceUpdateLayer*>(
            layer_->getChildByTag(WirelessCarControlLayer::kUpdateTag));
    }
    // The screen's offer after the start button: the serial check passes, the offer shows.
    void reachTheOffer(FirmwareServer& fw, const std::string& notes) {
        const std::string entry = fw.entry(1, "1.0.0.3", kImage, notes);
        fw.publish({entry});
        catalogue("[" + entry + "]");
        linkCar();
        open();
        layer_->showStartLayer();
        ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
        ASSERT_TRUE(runUntil(
            [&] { return layer_->getChildByName(WirelessCarControlLayer::kBlueOffName) != nullptr; }));
    }
};

TEST_F(UpdatePopup, AnOutdatedModuleIsUpdatedAndTheRestartShowsTheResult) {
    FirmwareServer fw;
    reachTheOffer(fw, "Faster steering");
    auto* offer = dynamic_cast<PopMenu*>(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(messageOf(offer), "Faster steering");  // the notes themselves, not a key
    ASSERT_TRUE(confirm(offer));
    frame();
    WirelessDeviceUpdateLayer* update = updateLayer();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->getLocalZOrder(), WirelessCarControlLayer::kUpdateZ);
    EXPECT_EQ(update->getNotesText()->getString(), "Faster steering");

    ASSERT_TRUE(press(update->getRoot(), "Button_update"));
    PopMenu* ask = dialogSaying(update, "tip_update_content");
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(confirm(ask));
    EXPECT_TRUE(update->getProgressLayer()->isVisible());
    // Leaving mid-transfer is refused: the module would be left half written.
    ASSERT_TRUE(runUntil([&] { return update->getIsUpdating(); }));
    ASSERT_TRUE(press(update->getRoot(), "Button_back"));
    EXPECT_EQ(updateLayer(), update);
    // So is the back key; nor does it reach the screen's back button under the pop-up.
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(updateLayer(), update);
    EXPECT_TRUE(dialogsOf(layer_).empty());

    // Downloaded, handed over, sent over the air and finished by the module.
    ASSERT_TRUE(runUntil([&] { return dialogSaying(update, "update_success") != nullptr; }));
    EXPECT_FLOAT_EQ(update->getProgressLayer()->getSlider()->getValue(), 100.0f);
    EXPECT_EQ(update->getProgressLayer()->getPercentageText(), "100%");
    const std::string path =
        WirelessDeviceUpdateLayer::binPathOf(*service()->getWirelessCarFirmwareDataByType(1));
    EXPECT_NE(path.find("/meshBin/1_1.0.0.3.bin"), std::string::npos);
    EXPECT_EQ(engine::FileUtils::getInstance()->getDataFromFile(path).size(), kImage.size());
    EXPECT_EQ(callCount("setOtaBinFileRaw 8"), 1);
    EXPECT_EQ(callCount("StartOTAUpdate"), 1);
    EXPECT_TRUE(update->getIsUpdating());
    EXPECT_FALSE(update->getProgressLayer()->isVisible());

    ASSERT_TRUE(confirm(dialogSaying(update, "update_success")));
    frame();
    EXPECT_EQ(updateLayer(), nullptr);
    EXPECT_EQ(callCount("doApply"), 1);
    // The applied image restarts the module: the screen waits and then reports.
    EXPECT_TRUE(layer_->getTipLayer()->isVisible());
    ASSERT_TRUE(runUntil([&] { return dialogSaying(layer_, "tip_update_success") != nullptr; }));
    bool applied = false;
    net().withModule(motorAddress_, [&](sim::SimulatedModule& m) { applied = m.config().version[3] == 3; });
    EXPECT_TRUE(applied);
}

// The back key answers the topmost pop-up: a dialog inside the update pop-up first, as its
// Cancel; then the pop-up itself, as its back button. The screen under it keeps its place.
TEST_F(UpdatePopup, TheBackKeyClosesTheDialogInsideThenThePopupAndNotTheScreen) {
    FirmwareServer fw;
    reachTheOffer(fw, "Faster steering");
    ASSERT_TRUE(
        confirm(dynamic_cast<PopMenu*>(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName))));
    frame();
    WirelessDeviceUpdateLayer* update = updateLayer();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(press(update->getRoot(), "Button_update"));
    ASSERT_NE(dialogShowing(update, kUpdateAsk), nullptr);
    testsupport::sendBackKey();
    frame();
    EXPECT_TRUE(dialogsOf(update).empty());
    EXPECT_EQ(updateLayer(), update);
    EXPECT_TRUE(dialogsOf(layer_).empty());
    EXPECT_EQ(callCount("setBinFilePath"), 0);

    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(updateLayer(), nullptr);
    EXPECT_TRUE(dialogsOf(layer_).empty()) << "the screen's leave question opened";
    EXPECT_TRUE(layer_->isRunning());
    // With the pop-up gone the key is the screen's again.
    testsupport::sendBackKey();
    frame();
    ASSERT_EQ(dialogsOf(layer_).size(), 1u);
    EXPECT_EQ(messageOf(dialogsOf(layer_)[0]), "Leaving disconnects the robot. Leave anyway?");
}

// The screen asks for the catalogue each time it is entered; the answer replaces the service's
// entries. One that comes back while the pop-up is open leaves the pop-up on the entry it was
// opened with: the motor gets the motor's image, whatever the reply lists or leaves out.
class CatalogueReplyWhileOpen : public UpdatePopup {
protected:
    void replyAndUpdate(const char* reply) {
        FirmwareServer fw;
        const std::string motor = fw.entry(1, "1.0.0.3", kImage, "Faster steering");
        const std::string servo = fw.entry(2, "1.0.0.9", "SERVO-IMAGE", "Servo notes");
        const bool servoFirst = std::string(reply) == "servo first";
        // What an earlier visit left; this visit's own request is slow to come back.
        catalogue("[" + motor + "]");
        fw.publish(servoFirst ? std::vector<std::string>{servo, motor} : std::vector<std::string>{});
        fw.server().hold();
        linkCar();
        open();
        layer_->showStartLayer();
        ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
        ASSERT_TRUE(runUntil(
            [&] { return layer_->getChildByName(WirelessCarControlLayer::kBlueOffName) != nullptr; }));
        ASSERT_TRUE(
            confirm(dynamic_cast<PopMenu*>(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName))));
        frame();
        WirelessDeviceUpdateLayer* update = updateLayer();
        ASSERT_NE(update, nullptr);

        fw.server().release();
        ASSERT_TRUE(runUntil([&] {
            return servoFirst ? service()->getWirelessCarFirmwareDataByType(2) != nullptr
                              : service()->getWirelessCarFirmwareDataByType(1) == nullptr;
        }));
        ASSERT_NE(update->getFirmwareData(), nullptr);
        EXPECT_EQ(update->getFirmwareData()->getType(), 1);
        EXPECT_EQ(update->getFirmwareData()->getUpdateContent(), "Faster steering");
        ASSERT_TRUE(press(update->getRoot(), "Button_update"));
        ASSERT_TRUE(confirm(dialogShowing(update, kUpdateAsk)));
        ASSERT_TRUE(runUntil([&] { return update->getIsUpdating(); }));
        EXPECT_EQ(fw.server().fetched(), std::vector<std::string>{"/fw/1.bin"});
        EXPECT_EQ(callCount("setOtaBinFileRaw 8"), 1);
        EXPECT_EQ(callCount("setOtaBinFileRaw 11"), 0);
        ASSERT_TRUE(runUntil(
            [&] { return dialogShowing(update, "The firmware was sent to the module.") != nullptr; }));
    }
};

TEST_F(CatalogueReplyWhileOpen, ThatListsAServoFirst) { replyAndUpdate("servo first"); }

TEST_F(CatalogueReplyWhileOpen, ThatListsNothing) { replyAndUpdate("empty"); }

TEST_F(UpdatePopup, AModuleThatBreaksOffTheUpdateEndsInTheFailureDialog) {
    FirmwareServer fw;
    reachTheOffer(fw, "notes");
    net().withModule(motorAddress_, [](sim::SimulatedModule& m) { m.faults().failUpdate = true; });
    ASSERT_TRUE(
        confirm(dynamic_cast<PopMenu*>(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName))));
    frame();
    WirelessDeviceUpdateLayer* update = updateLayer();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(press(update->getRoot(), "Button_update"));
    ASSERT_TRUE(confirm(dialogSaying(update, "tip_update_content")));
    ASSERT_TRUE(runUntil([&] { return dialogSaying(update, "update_fail") != nullptr; }));
    EXPECT_FALSE(update->getIsUpdating());
    EXPECT_EQ(callCount("doApply"), 0);
    ASSERT_TRUE(confirm(dialogSaying(update, "update_fail")));
    frame();
    // The opener heard of the failure; the pop-up stays until the user closes it. The module
    // dropped its link when it broke off, so no restart is awaited: the shade does not stay
    // over the pop-up and the screen, and the pop-up's back button closes it.
    EXPECT_EQ(layer_->getTipLayer()->getTipText()->getString(), "Update failed");
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_FALSE(layer_->getTipLayer()->isVisible());
    EXPECT_EQ(updateLayer(), update);
    EXPECT_EQ(service()->getWirelessCarFirmwareDataByType(1)->getVersion(), 1003);
    ASSERT_TRUE(press(update->getRoot(), "Button_back"));
    frame();
    EXPECT_EQ(updateLayer(), nullptr);
    run(1.0);
    EXPECT_FALSE(layer_->getTipLayer()->isVisible());
}

TEST_F(UpdatePopup, AFailedOrEmptyDownloadIsNeverFlashed) {
    FirmwareServer fw;
    linkCar();
    open();
    enum class Served { No, Whole, WithoutLength };
    struct Case {
        const char* name;
        std::string bytes;
        Served served;
    };
    const Case cases[] = {
        {"missing", "", Served::No},
        {"empty", "", Served::Whole},
        {"cutToNothing", "", Served::WithoutLength},
        {"errorPage", "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>", Served::Whole},
        {"errorPageWithoutLength", "\n  <html><body>404</body></html>", Served::WithoutLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string entry = fw.entry(1, "1.0.0.3", "", "n");
        if (c.served == Served::Whole) fw.server().serveFile("/fw/1.bin", c.bytes);
        if (c.served == Served::WithoutLength) fw.server().serveFileWithoutLength("/fw/1.bin", c.bytes);
        catalogue("[" + entry + "]");
        WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
        ASSERT_NE(update, nullptr);
        update->setFirmwareData(service()->getWirelessCarFirmwareDataByType(1));
        layer_->addChild(update, WirelessCarControlLayer::kUpdateZ);
        frame();
        ASSERT_TRUE(press(update->getRoot(), "Button_update"));
        ASSERT_TRUE(confirm(dialogSaying(update, "tip_update_content")));
        ASSERT_TRUE(runUntil([&] { return dialogSaying(update, "download_fail") != nullptr; }));
        EXPECT_EQ(update->getLastState(), WirelessDeviceUpdateLayer::kDownloadFailed);
        EXPECT_TRUE(update->getProgressLayer()->isVisible());  // under the dialog
        ASSERT_TRUE(confirm(dialogSaying(update, "download_fail")));
        EXPECT_FALSE(update->getProgressLayer()->isVisible());
        EXPECT_FALSE(update->getIsUpdating());
        // Nothing is left that a later update could flash.
        const std::string path =
            WirelessDeviceUpdateLayer::binPathOf(*service()->getWirelessCarFirmwareDataByType(1));
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(path));
        update->removeFromParent();
    }
    EXPECT_EQ(callCount("setOtaBinFileRaw"), 0);
    EXPECT_EQ(callCount("StartOTAUpdate"), 0);
}

// The catalogue's version names the downloaded file. One that would name a folder, or step
// out of it, is not offered even though it reads as newer than the module's, and the pop-up
// opened on what the catalogue holds for the module writes nothing anywhere.
TEST_F(UpdatePopup, AVersionThatWouldNameAFolderIsNeverOffered) {
    FirmwareServer fw;
    linkCar();
    for (const char* version : {"9.0.0.1/2", "9/../x.1"}) {
        SCOPED_TRACE(version);
        fw.publish({fw.entry(1, version, kImage, "n")});
        const std::size_t asked = fw.server().requestsOf("RacingCycleSensor", "check_all_update").size();
        open();  // the screen asks the server for the catalogue
        ASSERT_TRUE(runUntil(
            [&] { return fw.server().requestsOf("RacingCycleSensor", "check_all_update").size() > asked; }));
        layer_->showStartLayer();
        ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
        EXPECT_FALSE(runUntil(
            [&] { return layer_->getChildByName(WirelessCarControlLayer::kBlueOffName) != nullptr; }, 600));
        EXPECT_EQ(service()->getWirelessCarFirmwareDataByType(1), nullptr);

        const std::set<std::string> before = writableTree();
        WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
        ASSERT_NE(update, nullptr);
        update->setFirmwareData(service()->getWirelessCarFirmwareDataByType(1));
        layer_->addChild(update, WirelessCarControlLayer::kUpdateZ);
        frame();
        ASSERT_TRUE(press(update->getRoot(), "Button_update"));
        ASSERT_TRUE(confirm(dialogSaying(update, "tip_update_content")));
        EXPECT_TRUE(runUntil([&] { return dialogSaying(update, "download_fail") != nullptr; }, 600));
        EXPECT_EQ(writableTree(), before);
        update->removeFromParent();
    }
    EXPECT_EQ(callCount("setOtaBinFileRaw"), 0);
}

TEST_F(UpdatePopup, WithoutAModuleThePopupOnlyExplainsAndCloses) {
    open();
    engine::RefPtr<WirelessDeviceUpdateLayer> update = WirelessDeviceUpdateLayer::create();
    ASSERT_NE(update.get(), nullptr);
    update->setFirmwareData(nullptr);
    EXPECT_EQ(update->getNotesText()->getString(), "Test update");
    CultrureService::getInstance()->init("skin001/ch/data.xml");
    engine::RefPtr<WirelessDeviceUpdateLayer> chinese = WirelessDeviceUpdateLayer::create();
    ASSERT_NE(chinese.get(), nullptr);
    chinese->setFirmwareData(nullptr);
    EXPECT_EQ(chinese->getNotesText()->getString(), "测试升级");
    CultrureService::getInstance()->init("skin001/en/data.xml");
    layer_->addChild(update, WirelessCarControlLayer::kUpdateZ);
    frame();
    ASSERT_TRUE(press(update->getRoot(), "Button_update"));
    PopMenu* notice = dialogSaying(update, "wireless_car_update_fail_device_dis");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(confirm(notice));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kUpdateTag), nullptr);
    EXPECT_EQ(update->getParent(), nullptr);
    EXPECT_EQ(callCount("setBinFilePath"), 0);
}

TEST_F(UpdatePopup, ALossWhileThePopupIsOpenIsLeftToIt) {
    linkCar();
    open();
    WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
    ASSERT_NE(update, nullptr);
    update->setTag(WirelessCarControlLayer::kUpdateTag);
    update->setInterfaceUpDateDevice(layer_);
    layer_->addChild(update, WirelessCarControlLayer::kUpdateZ);
    layer_->getTipLayer()->setVisible(true);
    raise("device_disconnect");
    run(0.6);
    EXPECT_TRUE(dialogsOf(layer_).empty());
    EXPECT_FALSE(layer_->getTipLayer()->isVisible());
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kUpdateTag), update);
    EXPECT_TRUE(update->disConnect());
}

TEST_F(UpdatePopup, TheNotesAreSizedToTheirLines) {
    // One line per piece, plus one for each whole view width a piece needs beyond the first.
    auto width = [](const std::string& piece) { return piece == "wide" ? 1500.0f : 300.0f; };
    EXPECT_EQ(WirelessDeviceUpdateLayer::lineCountOf("a\nwide\nb", 1000, width), 4);
    EXPECT_EQ(WirelessDeviceUpdateLayer::lineCountOf("a", 1000, width), 1);
    EXPECT_EQ(WirelessDeviceUpdateLayer::lineCountOf("", 1000, width), 0);
}

TEST_F(UpdatePopup, TheOverlayShowsWholePercentsWarnsAtRestAndAlternatesItsTips) {
    open();
    WirelessCarProgressLayer* overlay = WirelessCarProgressLayer::create("", "", 1);
    ASSERT_NE(overlay, nullptr);
    layer_->addChild(overlay);
    const struct {
        float value;
        const char* shown;
    } texts[] = {{42.0f, "42%"}, {0.0f, "0%"}, {99.996f, "100%"}, {100.0f, "100%"}};
    for (const auto& t : texts) EXPECT_EQ(WirelessCarProgressLayer::percentText(t.value), t.shown) << t.value;

    auto warnings = [] {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls())
            n += call.operation == "playEffect" && call.path.find("warn.wav") != std::string::npos;
        return n;
    };
    overlay->setPercentage(42.0f);
    EXPECT_EQ(overlay->getPercentageText(), "42%");
    EXPECT_FLOAT_EQ(overlay->getSlider()->getValue(), 42.0f);
    run(1.0);
    overlay->setPercentage(50.0f);  // 1 s later: no second warning
    run(1.5);
    overlay->setPercentage(60.0f);  // 2.5 s after the first: warned again
    EXPECT_EQ(warnings(), 2);

    overlay->startUpdate();
    EXPECT_TRUE(overlay->getTipLabel()->isVisible());
    std::vector<unsigned> seen{overlay->getTipIndex()};
    for (int i = 0; i < 3; ++i) {
        run(3.2);
        seen.push_back(overlay->getTipIndex());
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 1, 2}));
    EXPECT_EQ(overlay->getTipLabel()->getString(), text("wireless_update_tip_2"));
}

}  // namespace
