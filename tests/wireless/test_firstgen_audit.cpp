// The first-generation set-up lists as a person meets them, in both languages on two screens:
// each touchable node has a size, lies on the screen and takes a finger's press, each text is
// readable, each picture is shipped. Their rows and forward prompts included, and the automatic
// configuration and connection pop-ups with every box they show.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FirstGenTestKit.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/TextureCache.h"
#include "support/ScreenAudit.h"
#include "engine/UserDefault.h"
#include "wireless/WirelessBlueConnectLayer.h"
#include "wireless/WirelessCarAutoConfig.h"
#include "wireless/WirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarBluetoothHelpLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"

namespace {

// Runs each audit once per Look, which supplies language, screen frame and texts. The tests open a
// pop-up, bring it into one state after another and collect one text line per finding, so a single
// run reports everything wrong and an empty list means a pass.
class FirstGenAudit : public firstgentest::FirstGenTest,
                      public ::testing::WithParamInterface<screenaudit::Look> {
protected:
    // The language is set before the base fixture starts, the frame and the texts after it. The
    // old search paths are read before they are replaced, since TearDown needs them.
    void SetUp() override {
        engine::Application::setCurrentLanguage(GetParam().language);
        FirstGenTest::SetUp();
        screenaudit::applyFrame(GetParam());
        CultrureService::getInstance()->init(GetParam().texts);
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        ConfigDataManager::getInstance()->setPercentscene(0);
    }
    void TearDown() override {
        // Search paths and language are process-wide, so both are put back; otherwise the next
        // test would inherit the last Look's settings.
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        FirstGenTest::TearDown();
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
    }
    // Touchables and texts are checked below the given node, but the picture check takes no node.
    // Tests therefore call clearRequestedNames before they build a pop-up, to keep names requested
    // earlier out of its findings.
    std::vector<std::string> audit(engine::Node* popup) {
        std::vector<std::string> lines;
        for (const std::string& line : screenaudit::auditTouchables(popup)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTexts(popup)) lines.push_back(line);
        for (const std::string& name : screenaudit::missingPictures())
            lines.push_back("picture not shipped: " + name);
        return lines;
    }
    std::vector<std::string> searchPaths_;
};

TEST_P(FirstGenAudit, BothListsTheirRowsAndPromptsCanBeSeenReadAndPressed) {
    addCar();
    net().addModule(meshtest::servo(2));
    linkCar();  // the motor: its row shows its test and unbind buttons
    openControl();
    using Make = std::function<WirelessConfigListLayer*()>;
    // Factories and not finished pop-ups, so each list is created inside the loop, after the
    // requested names are cleared and with the motor linked.
    const std::vector<std::pair<const char*, Make>> popups = {
        {"motor list", [] { return WirelessConfigMortorLayer::create(); }},
        {"servo list", [] { return WirelessConfigSteerLayer::create(); }},
    };
    std::map<std::string, std::vector<std::string>> findings;
    for (const auto& [name, make] : popups) {
        engine::TextureCache::getInstance()->clearRequestedNames();
        WirelessConfigListLayer* popup = make();
        ASSERT_NE(popup, nullptr) << name;
        layer_->addChild(popup, WirelessCarControlLayer::kPopupZ);
        run(11.0);  // the scan has listed the modules and the countdown has ended
        EXPECT_FALSE(popup->getDeviceList()->getItems().empty()) << name;
        std::vector<std::string> lines = audit(popup);
        // The forward prompt, asked for with no module linked.
        engine::RefPtr<ConnectDeviceInfo> linked = service()->getCurConnectDevice();
        // The prompt needs an unlinked state, so the link is dropped only after the list itself,
        // with its linked row, has been audited.
        service()->disconnect(true);
        // A tap that fails and a tap that does not lead to exactly one dialog both end in the same
        // finding below.
        if (tap(popup->getForwardButton()) && dialogsOf(popup).size() == 1) {
            frame();
            for (const std::string& line : audit(dialogsOf(popup)[0])) lines.push_back("prompt: " + line);
        } else {
            lines.push_back("forward button cannot be pressed");
        }
        if (!lines.empty()) findings[name] = lines;
        // The pop-up is gone and the motor linked again before the next round, so the servo list
        // starts from the same state as the motor list.
        popup->removeFromParent();
        frame();
        linkCar();
    }
    std::string report;
    for (const auto& [where, lines] : findings)
        for (const std::string& line : lines) report += where + ": " + line + "\n";
    EXPECT_TRUE(findings.empty()) << report;
}

TEST_P(FirstGenAudit, TheConnectionScreenItsDialogsAndItsHelpCanBeSeenReadAndPressed) {
    addCar();
    net().addModule(meshtest::servo(2));
    linkCar();
    openControl();
    engine::TextureCache::getInstance()->clearRequestedNames();
    WirelessBlueConnectLayer* screen = WirelessBlueConnectLayer::create();
    ASSERT_NE(screen, nullptr);
    layer_->addChild(screen, WirelessCarControlLayer::kPopupZ);
    run(16.0);  // both scan phases have listed the modules
    EXPECT_FALSE(screen->getServoList()->getItems().empty());
    std::vector<std::string> lines = audit(screen);
    for (const char* name : {"Button_clear", "Button_unlock_all"}) {
        if (!tap(screen->getRootNode()->getChildByName(name))) continue;
        frame();
        // Both dialogs use the same tag. The first is removed after its audit, so that the lookup
        // for the second button cannot find it.
        if (engine::Node* dialog = screen->getChildByTag(WirelessBlueConnectLayer::kDialogTag)) {
            for (const std::string& line : audit(dialog))
                lines.push_back(std::string(name) + " dialog: " + line);
            dialog->removeFromParent();
        }
    }
    if (tap(screen->getRootNode()->getChildByName("Button_help"))) {
        frame();
        // The help layer is recognised by its type among the screen's children.
        for (engine::Node* child : screen->getChildren())
            if (dynamic_cast<WirelessCarBluetoothHelpLayer*>(child))
                for (const std::string& line : audit(child)) lines.push_back("help: " + line);
    } else {
        lines.push_back("help button cannot be pressed");
    }
    std::string report;
    for (const std::string& line : lines) report += line + "\n";
    EXPECT_TRUE(lines.empty()) << report;
}

TEST_P(FirstGenAudit, TheAutomaticPopupsAndEveryBoxTheyShowCanBeSeenReadAndPressed) {
    engine::UserDefault::getInstance()->setIntegerForKey(WirelessCarAutoConfig::kGuideKey, 2);
    sim::SimulatedModule& motor = net().addModule(meshtest::motor(1));
    net().addModule(meshtest::servo(1));
    motor.faults().refuseJoin = true;  // the configuration fails at 30 s: its box is audited too
    openControl();
    std::vector<std::string> lines;
    auto note = [&lines, this](const std::string& where, engine::Node* node) {
        for (const std::string& line : audit(node)) lines.push_back(where + ": " + line);
    };
    // Each box of the owner is audited, then closed.
    auto noteBoxes = [&](const std::string& where, engine::Node* owner) {
        for (PopMenu* dialog : dialogsOf(owner)) {
            note(where + " box", dialog);
            dialog->removeFromParent();
        }
        frame();
    };

    engine::TextureCache::getInstance()->clearRequestedNames();
    WirelessCarAutoConfig* config = add<WirelessCarAutoConfig>(WirelessCarControlLayer::kAutoConfigTag);
    ASSERT_NE(config, nullptr);
    note("configuration searching", config);
    // These results are shown by hand, because the simulated run below finds both modules and
    // takes another path.
    for (AutoConfigType type : {AutoConfigNothingFound, AutoConfigOneKindFound}) {
        config->showTipPanel(type);
        noteBoxes("configuration result " + std::to_string(type), config);
    }
    run(3.0);  // both modules found, their pictures shown and the found box open
    EXPECT_TRUE(config->getMotorImage()->isVisible());
    note("configuration found", config);
    // Found by name and audited with note, not noteBoxes: it must stay open, since tapping its
    // first button starts the configuration.
    PopMenu* found = dynamic_cast<PopMenu*>(config->getChildByName(WirelessCarAutoConfig::kFoundPanelName));
    ASSERT_NE(found, nullptr);
    note("configuration found box", found);
    ASSERT_TRUE(tap(find<engine::ui::Button>(found, PopMenu::kFirstButtonTag)));
    run(2.5);
    note("configuring", config);
    // Together with the 2.5 seconds before, this passes the 30 second limit, and the refused join
    // must have left exactly one failure box.
    run(30.0);
    ASSERT_EQ(dialogsOf(config).size(), 1u);
    noteBoxes("configuration failure", config);
    // The first pop-up and its scan are ended before the connection pop-up is created, so the two
    // do not run at once.
    config->removeFromParent();
    service()->stopScan();
    frame();

    engine::TextureCache::getInstance()->clearRequestedNames();
    WirelessCarAutoConnectLayer* connect =
        add<WirelessCarAutoConnectLayer>(WirelessCarControlLayer::kAutoConnectTag);
    ASSERT_NE(connect, nullptr);
    note("connection", connect);
    // Each error is passed in directly, so the four boxes are covered without bringing about the
    // failures themselves.
    for (AutoConnectErrorCode code : {DeviceNotFound, ConnectFailed, MeshInfoFailed, MeshStateFailed}) {
        connect->showTipPanel(code);
        noteBoxes("connection error " + std::to_string(code), connect);
    }
    net().setBluetoothOn(false);
    // With Bluetooth off the check must return false; the box it leaves is audited before
    // Bluetooth comes back, which the tap on the connect button needs.
    EXPECT_FALSE(connect->scheduleCheckBlueTooth());
    noteBoxes("connection Bluetooth", connect);
    net().setBluetoothOn(true);
    ASSERT_TRUE(tap(connect->getRootNode()->getChildByName("Button_connect")));
    frame();
    note("connection searching", connect);

    std::string report;
    for (const std::string& line : lines) report += line + "\n";
    EXPECT_TRUE(lines.empty()) << report;
}

// The Look's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(BothLanguagesTwoScreens, FirstGenAudit, ::testing::ValuesIn(screenaudit::looks()),
                         [](const ::testing::TestParamInfo<screenaudit::Look>& info) {
                             return info.param.name;
                         });

}  // namespace
