// Every pop-up of the car screen as a person meets it, in both languages on two screens: each
// touchable node has a size, lies on the screen and takes a finger's press, each text is
// readable, each picture is shipped.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "PopupTestKit.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/TextureCache.h"
#include "support/ScreenAudit.h"
#include "wireless/AdvanceSetLayer.h"
#include "wireless/NewWirelessCarAddNewDevice.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarSetLayer.h"
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessGroupHelpLayer.h"

namespace {

// Opens each pop-up in turn over the car screen and collects what the screen audit finds wrong,
// once for each Look, which gives the language, the text file and the frame. SetUp prepares these
// together with a linked car, then the test builds each pop-up from a table, adds it to layer_,
// lets its opening steps and countdowns pass and hands it to audit(). Findings are kept by pop-up
// name and asserted once at the end, so a fault in one pop-up does not hide those in the next.
class PopupAudit : public popuptest::PopupTest, public ::testing::WithParamInterface<screenaudit::Look> {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(GetParam().language);
        PopupTest::SetUp();
        screenaudit::applyFrame(GetParam());
        CultrureService::getInstance()->init(GetParam().texts);
        // The folders the app's launch searches for pictures named without one.
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        ConfigDataManager::getInstance()->setPercentscene(0);
        addCar();
        linkCar();
    }
    // The language is static state that outlives the fixture, so it is put back to English for the
    // tests that follow.
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        PopupTest::TearDown();
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
    }
    // Half a second runs first, so the pop-up is judged settled and not as built.
    // missingPictures() takes no node: its names belong to this pop-up only because the test
    // clears the requested names before building it.
    std::vector<std::string> audit(engine::Node* popup) {
        run(0.5);
        std::vector<std::string> lines;
        for (const std::string& line : screenaudit::auditTouchables(popup)) lines.push_back(line);
        for (const std::string& line : screenaudit::auditTexts(popup)) lines.push_back(line);
        for (const std::string& name : screenaudit::missingPictures())
            lines.push_back("picture not shipped: " + name);
        return lines;
    }
    std::vector<std::string> searchPaths_;
};

TEST_P(PopupAudit, EveryPopupCanBeSeenReadAndPressed) {
    open();
    // The "update" entry looks up type 1, so this must be in place before its factory runs. The
    // two-line note gives the text check more than a single line.
    catalogue(R"([{"type":"1","sensorVersion":"1.0.0.3","updataContent":"Faster steering\nA second line"}])");
    using Make = std::function<engine::Node*()>;
    const std::vector<std::pair<const char*, Make>> popups = {
        {"update",
         [] {
             // A failed create() is passed on as null, so that the loop's ASSERT_NE reports it
             // with the pop-up's name.
             WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
             if (update)
                 update->setFirmwareData(
                     WirelessBlueService::getInstance()->getWirelessCarFirmwareDataByType(1));
             return update;
         }},
        {"add module", [] { return NewWirelessCarAddNewDevice::create(); }},
        {"clear configuration", [] { return WirelessCarClearConfigLayer::create(); }},
        {"clear help", [] { return WirelessCarClearConfigHelpLayer::create(); }},
        {"group help", [] { return WirelessGroupHelpLayer::create(); }},
        {"advanced settings", [] { return AdvanceSetLayer::create(); }},
        {"settings hub", [] { return WirelessCarSetLayer::create(); }},
    };
    std::map<std::string, std::vector<std::string>> findings;
    for (const auto& [name, make] : popups) {
        engine::TextureCache::getInstance()->clearRequestedNames();
        engine::Node* popup = make();
        ASSERT_NE(popup, nullptr) << name;
        layer_->addChild(popup, 2000);
        // This pop-up keeps its content hidden behind a help that opens by itself. After 0.3 s the
        // content is shown directly and the help hidden; 13 s then outlast the 12 s countdown that
        // shades the list.
        if (auto* clear = dynamic_cast<WirelessCarClearConfigLayer*>(popup)) {
            run(0.3);
            clear->setRootNodeVisible();
            for (engine::Node* child : clear->getChildren())
                if (dynamic_cast<WirelessCarClearConfigHelpLayer*>(child)) child->setVisible(false);
            run(13.0);  // the scan has listed the car's modules
        }
        // Outlasts the 10 s countdown, so the refresh button is audited enabled and with its final
        // title.
        if (dynamic_cast<NewWirelessCarAddNewDevice*>(popup)) run(11.0);
        std::vector<std::string> lines = audit(popup);

        if (!lines.empty()) findings[name] = lines;
        popup->removeFromParent();
        frame();
    }
    std::string report;
    for (const auto& [where, lines] : findings)
        for (const std::string& line : lines) report += where + ": " + line + "\n";
    EXPECT_TRUE(findings.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesTwoScreens, PopupAudit, ::testing::ValuesIn(screenaudit::looks()),
                         [](const ::testing::TestParamInfo<screenaudit::Look>& info) {
                             // GoogleTest builds the test name from this, so each Look needs a
                             // unique name of letters, digits and underscores.
                             return info.param.name;
                         });

}  // namespace
