// The system update hub against the simulated maker's server: the firmware check's form,
// the downloads into "sensor/", the poll's hand-over to the lists, the up-to-date notice,
// and the dialogs of a hub without a robot, a network or a usable reply.
#include <gtest/gtest.h>

#include <string>

#include "UpdateTestKit.h"
#include "app/CubeCrossPlatform.h"
#include "link/titlebar/QVBaseLayer.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "net/NetRequest.h"
#include "update/SystemUpdateScene.h"

namespace {

using updatetest::UpdateTest;

class HubTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        java_.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", javapart::JavaValue(std::int32_t{1}));
        java_.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
        link()->setVersionFirmStrBalance("1.0.0");
        link()->setVersionFirmStrVoice("1.0.0");
        link()->setVersionFirmStrCC("1.4.0");
        for (eGameState state : {StateFirmwareUpdateScene, StateSoundUpdateScene, StateAllUpdateLayer})
            manager()->registerScreen(state, shelltest::screen("state" + std::to_string(state)));
    }
    SystemUpdateScene* openHub() {
        hub_ = layerOf<SystemUpdateScene>(open(StateSystemUpdateScene));
        return hub_;
    }
    engine::ui::Button* hubButton(const char* name) const {
        return dynamic_cast<engine::ui::Button*>(hub_->getChildByName(name));
    }
    void press(const char* name) {
        ASSERT_TRUE(tap(hubButton(name)));
        step(1);
    }
    static std::string field(const sim::ReceivedRequest& request, const std::string& name) {
        return request.field(name);
    }

    SystemUpdateScene* hub_ = nullptr;
};

// On a screen of its own (state 11) the hub has a title and two ways back to the settings.
TEST_F(HubTest, OnAScreenOfItsOwnTheHubHasATitleAndLeadsBackToTheSettings) {
    manager()->registerScreen(StateConfigScene, shelltest::screen("settings"));
    ASSERT_NE(openHub(), nullptr);
    engine::Scene* scene = director()->getRunningScene();
    QVBaseLayer* bar = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<QVBaseLayer*>(child)) bar = found;
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getTitleLabel(), nullptr);
    EXPECT_EQ(bar->getTitleLabel()->getString(), "System update");
    ASSERT_TRUE(tap(scene->getChildByName("btn_back")));
    advance(0.5f);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);

    ASSERT_NE(openHub(), nullptr);
    testsupport::sendBackKey();
    advance(0.5f);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
}

TEST_F(HubTest, TheFirmwareCheckSendsThePartsVersionsAndTheFilesLandInTheFirmwareFolder) {
    writeFile("sensor/stale.bin", "OLD");
    server_.setFirmware({{"1", "bal.bin", "平衡板", "Balance board", "1.1.0", "修复", "Fixes", "BAL-BYTES"},
                         {"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC-BYTES"}});
    handshake();
    ASSERT_NE(openHub(), nullptr);
    // Entering asks for the normal mode and forgets the files of an earlier run.
    EXPECT_FALSE(exists("sensor/stale.bin"));
    server_.hold();
    press("btn");
    // The "server updating" dialog shows while the server answers.
    advance(0.15f);
    EXPECT_EQ(message(dialogOn()), text("server updating"));
    server_.release();

    const auto requests = waitForRequests("Firmupgrade", "check_update");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(field(requests[0], "version_bal"), "1.0.0");
    EXPECT_EQ(field(requests[0], "version_code"), "1.0.0");
    EXPECT_EQ(field(requests[0], "version_cc"), "1.4.0");
    EXPECT_EQ(field(requests[0], "type"), "1");
    EXPECT_EQ(field(requests[0], "is_publish"), "1");
    EXPECT_EQ(field(requests[0], "myself"), "0");
    // The items follow the signed fields in the hub's order.
    const std::string body = server_.bodiesOf("Firmupgrade", "check_update").front();
    const auto at = [&](const char* item) { return body.find(item); };
    EXPECT_LT(at("version_bal="), at("version_code="));
    EXPECT_LT(at("version_code="), at("version_cc="));
    EXPECT_LT(at("version_cc="), at("type="));
    EXPECT_LT(at("type="), at("is_publish="));
    EXPECT_LT(at("is_publish="), at("myself="));

    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("sensor/bal.bin")), "BAL-BYTES");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("sensor/cc.bin")), "CC-BYTES");
    EXPECT_EQ(config()->getFirmVector().size(), 2u);
}

TEST_F(HubTest, AForcedCheckSendsTheZeroVersionForEveryPart) {
    ConfigIsForceUpdataFirm = true;
    server_.setFirmware({});
    handshake();
    openHub();
    press("btn");
    const auto requests = waitForRequests("Firmupgrade", "check_update");
    ASSERT_EQ(requests.size(), 1u);
    for (const char* item : {"version_bal", "version_code", "version_cc"})
        EXPECT_EQ(field(requests[0], item), "0.0.0");
}

TEST_F(HubTest, AnEmptyReplyOrNothingNewerOpensTheUpToDateNotice) {
    handshake();
    openHub();
    server_.answer("Firmupgrade", "check_update", 200, "");
    press("btn");
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateAllUpdateLayer; }));
    EXPECT_FALSE(exists("sensor/"));

    // Files whose versions the controller has, with the latest-version flag.
    server_.clearAnswer("Firmupgrade", "check_update");
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.4.0", "", "", "CC"}});
    link()->setVersionFirmStrCC("1.4.0");
    server_.answer(
        "Firmupgrade", "check_update", 200,
        "{\"error\":0,\"status\":\"2\",\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"3\",\"filename\":"
        "\"cc.bin\",\"firmVersion\":\"1.4.0\",\"down_address\":\"./firmware/cc.bin\"}]}}");
    openHub();
    press("btn");
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateAllUpdateLayer; }));
    EXPECT_FALSE(hub_->isPolling());

    // Only the latest-version status, without a list.
    server_.answer("Firmupgrade", "check_update", 200,
                   "{\"error\":0,\"status\":\"2\",\"msg\":\"already the latest version\"}");
    openHub();
    press("btn");
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateAllUpdateLayer; }));
    EXPECT_FALSE(hub_->isPolling());
}

TEST_F(HubTest, ALatestVersionFlagLeftByAnEarlierCheckDoesNotEndTheWait) {
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "", "", "CC"}});
    NetRequest::getInstance()->setLastVersion(true);
    handshake();
    openHub();
    server_.hold();
    press("btn");
    advance(0.5f);
    EXPECT_NE(manager()->getGameState(), StateAllUpdateLayer);
    EXPECT_TRUE(hub_->isPolling());
    server_.release();
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }));
}

TEST_F(HubTest, AFileNameThatWouldLeaveTheFolderIsNeverFetched) {
    handshake();
    openHub();
    server_.answer(
        "Firmupgrade", "check_update", 200,
        "{\"error\":0,\"status\":\"1\",\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"3\",\"filename\":"
        "\"../config.json\",\"firmVersion\":\"9.9.9\",\"down_address\":\"./firmware/cc.bin\"}]}}");
    press("btn");
    waitForRequests("Firmupgrade", "check_update");
    advance(1.0f);
    EXPECT_TRUE(config()->getFirmVector().empty());
    EXPECT_EQ(hub_->downloadCount(), 0u);
    EXPECT_TRUE(server_.fetched().empty());
    EXPECT_NE(manager()->getGameState(), StateFirmwareUpdateScene);
}

TEST_F(HubTest, AFailedDownloadIsReportedInsteadOfWaitingForever) {
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "", "", "CC"}});
    handshake();
    openHub();
    // The server lists a file it does not serve.
    server_.answer(
        "Firmupgrade", "check_update", 200,
        "{\"error\":0,\"status\":\"1\",\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"3\",\"filename\":"
        "\"gone.bin\",\"firmVersion\":\"1.6.0\",\"down_address\":\"./firmware/gone.bin\"}]}}");
    press("btn");
    ASSERT_TRUE(waitFor([&] { return !hub_->isPolling(); }));
    advance(0.15f);
    EXPECT_EQ(message(dialogOn()), text("check network states"));
    EXPECT_FALSE(exists("sensor/gone.bin"));
    EXPECT_NE(manager()->getGameState(), StateFirmwareUpdateScene);
}

// A check that can give nothing (its reply is no list, its package cannot be fetched) ends
// the wait: the waiting dialog goes and the network note comes, once.
TEST_F(HubTest, ACheckThatCanGiveNothingEndsTheWaitAndSaysSo) {
    struct Case {
        const char* name;
        const char* button;
        const char* con;
        const char* reply;
    };
    const Case cases[] = {
        {"firmware check answered by an error page", "btn", "Firmupgrade",
         "<html><body>502 Bad Gateway</body></html>"},
        {"firmware check refused", "btn", "Firmupgrade", "{\"error\":1,\"msg\":\"busy\"}"},
        {"voice library that cannot be fetched", "btn1", "Firmware",
         "{\"error\":0,\"info\":{\"down_address\":\"/upload/voice/2024/gone.zip\",\"version\":\"2.0.0\"}}"},
    };
    link()->setVersionSoundStr("1.0.0");
    handshake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.answer(c.con, "check_update", 200, c.reply);
        ASSERT_NE(openHub(), nullptr);
        press(c.button);
        EXPECT_TRUE(waitFor([&] { return !hub_->isPolling(); }));
        for (int i = 0; i < 10; ++i) advance(0.1f);
        EXPECT_EQ(dialogCount(), 1);
        EXPECT_EQ(message(dialogOn()), "Please check the network settings");
        EXPECT_EQ(manager()->getGameState(), StateSystemUpdateScene);
        server_.clearAnswer(c.con, "check_update");
    }
}

TEST_F(HubTest, WithoutARobotTheFirmwareAndLibraryButtonsOnlyAskToConnect) {
    openHub();
    for (const char* name : {"btn", "btn1"}) {
        press(name);
        EXPECT_FALSE(hubButton(name)->isEnabled());
        advance(0.15f);
        EXPECT_TRUE(hubButton(name)->isEnabled());
        PopMenu* dialog = dialogOn();
        EXPECT_EQ(message(dialog), text("Bluetooth not connected"));
        if (std::string(name) == "btn1") {
            confirm(dialog);
            EXPECT_TRUE(panelShown());
        } else {
            cancel(dialog);
        }
    }
    advance(0.5f);
    EXPECT_TRUE(server_.requestsOf("Firmupgrade", "check_update").empty());
    EXPECT_FALSE(hub_->isPolling());
}

TEST_F(HubTest, TheNetworkDecidesWhetherTheCheckIsSentAndWhetherThePollGoesOn) {
    handshake();
    openHub();
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(std::int32_t{-1}));
    press("btn");
    advance(0.15f);
    EXPECT_EQ(message(dialogOn()), text("check network states"));
    EXPECT_FALSE(hub_->isPolling());
    cancel(dialogOn());

    // The library poll without a network and without a list says so and stops.
    press("btn1");
    advance(0.3f);
    EXPECT_FALSE(hub_->isPolling());
    EXPECT_EQ(message(dialogOn()), text("check network states"));
    cancel(dialogOn());

    // An answer other than -1, 0 or 1: the poll waits without a dialog.
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(std::int32_t{7}));
    server_.hold();
    press("btn1");
    advance(1.0f);
    EXPECT_TRUE(hub_->isPolling());
    EXPECT_EQ(dialogCount(), 0);
    server_.release();
    EXPECT_TRUE(server_.requestsOf("Firmupgrade", "check_update").empty());
}

TEST_F(HubTest, TheServerUpdatingDialogOpensOncePerPress) {
    handshake();
    openHub();
    server_.hold();
    press("btn1");
    advance(1.0f);
    EXPECT_EQ(dialogCount(), 1);
    EXPECT_EQ(message(dialogOn()), text("server updating"));
    server_.release();
}

TEST_F(HubTest, TheAppButtonAsksOnceAndNeedsNoRobot) {
    openHub();
    press("btn2");
    press("btn2");
    EXPECT_TRUE(hub_->getTipPop());
    EXPECT_EQ(java_.callsTo("UpdateHelper", "checkDornilUpdateVersion").size(), 1u);
    hub_->setTipPop(false);
    press("btn2");
    EXPECT_EQ(java_.callsTo("UpdateHelper", "checkDornilUpdateVersion").size(), 2u);
}

TEST_F(HubTest, AnOfflineProgramIsStoppedBeforeTheListOpens) {
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "", "", "CC"}});
    config()->setOffline(true);
    config()->setItemToggle(1);
    handshake();
    openHub();
    press("btn");
    ASSERT_TRUE(waitFor([&] { return !hub_->isPolling(); }));
    advance(0.15f);
    PopMenu* dialog = dialogOn();
    EXPECT_EQ(message(dialog), text("stop this task"));
    EXPECT_EQ(dialogCount(), 1) << "no server-updating dialog while an offline program runs";
    confirm(dialog);
    EXPECT_EQ(config()->getItemToggle(), 0);
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
}

TEST_F(HubTest, TheVoiceLibraryHandsOverOnceItsListIsThere) {
    link()->setVersionSoundStr("1.0.0");
    handshake();
    openHub();
    writeFile("sound/desc_sound_en.json",
              "{\"firmNum\":\"1\",\"firm\":{\"firm0\":{\"id\":\"1\",\"filename\":\"v1.bin\","
              "\"firmName\":\"Voice\",\"firmVersion\":\"2.0.0\",\"updataContent\":\"n\"}}}");
    writeFile("sound/v1.bin", "VOICE");
    config()->serverInitLocal1("desc_sound_en.json");
    ASSERT_EQ(config()->getSoundVector().size(), 1u);
    press("btn1");
    advance(0.15f);
    EXPECT_EQ(manager()->getGameState(), StateSoundUpdateScene);
    const auto requests = waitForRequests("Firmware", "check_update");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("version"), "1.0.0");
    EXPECT_EQ(requests[0].field("type"), "2");
}

}  // namespace
