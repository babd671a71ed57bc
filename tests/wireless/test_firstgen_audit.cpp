// The first-generation set-up lists as a person meets them, in both languages on two screens:
// each touchable node has a size, lies on the screen and takes a finger's press, each text is
// readable, each picture is shipped. Their rows and forward prompts included.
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
#include "wireless/WirelessBlueConnectLayer.h"
#include "wireless/WirelessCarBluetoothHelpLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"

namespace {

class FirstGenAudit : public firstgentest::FirstGenTest, public ::testing::WithParamInterface<screenaudit::Look> {
protected:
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
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        FirstGenTest::TearDown();
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
    }
    std::vector<std::string> audit(engine::Node* popup) {
        std::vector<std::string> lines;
        for (const std::string& line : screenaudit::auditTouchables(popup)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTexts(popup)) lines.push_back(line);
        for (const std::string& name : screenaudit::missingPictures()) lines.push_back("picture not shipped: " + name);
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
        service()->disconnect(true);
        if (tap(popup->getForwardButton()) && dialogsOf(popup).size() == 1) {
            frame();
            for (const std::string& line : audit(dialogsOf(popup)[0])) lines.push_back("prompt: " + line);
        } else {
            lines.push_back("forward button cannot be pressed");
        }
        if (!lines.empty()) findings[name] = lines;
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
        if (engine::Node* dialog = screen->getChildByTag(WirelessBlueConnectLayer::kDialogTag)) {
            for (const std::string& line : audit(dialog)) lines.push_back(std::string(name) + " dialog: " + line);
            dialog->removeFromParent();
        }
    }
    if (tap(screen->getRootNode()->getChildByName("Button_help"))) {
        frame();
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

INSTANTIATE_TEST_SUITE_P(BothLanguagesTwoScreens, FirstGenAudit, ::testing::ValuesIn(screenaudit::looks()),
                         [](const ::testing::TestParamInfo<screenaudit::Look>& info) { return info.param.name; });

}  // namespace
