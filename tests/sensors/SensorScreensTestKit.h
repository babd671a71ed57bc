#pragma once
// The sensor screens over the simulated controller: the screen table, the link through
// the Java part's Bluetooth class, sensors plugged into the controller, and readers for
// what the screen shows (rows, dialogs).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "controller/SimulatedController.h"
#include "engine/FileUtils.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "link/SimulatedLinkKit.h"
#include "link/sensors/SensorTool.h"
#include "screens/ScreensTestKit.h"
#include "sensors/NewSensorConfigScene.h"
#include "sensors/SensorNode.h"

namespace sensortest {

inline std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

inline sim::SensorReport wired(std::uint8_t reg, std::uint8_t type, std::uint8_t battery = 0) {
    sim::SensorReport report;
    report.reg = reg;
    report.type = type;
    report.serial = {1, 2, 3, 4, reg};
    report.workState = 0;
    report.kind = 0;
    (void)battery;
    return report;
}

// The controller of the desktop kit: its seven built-in sensors, wired colour (register b),
// infrared (c) and flame (1a) sensors and a laser sensor on the line (12).
inline sim::ControllerConfig desktopKit() {
    sim::ControllerConfig config;
    sim::addBuiltInSensors(config);
    for (const auto& [reg, type] :
         {std::pair<std::uint8_t, std::uint8_t>{0x0B, 0x52}, {0x0C, 0x50}, {0x1A, 0x55}})
        config.sensors.push_back(wired(reg, type));
    sim::SensorReport line = wired(0x12, 0x51);
    line.kind = 0x03;
    config.sensors.push_back(line);
    return config;
}

// Every text shown under a node, depth first.
inline void textsOf(engine::Node* node, std::vector<std::string>* out) {
    if (!node) return;
    if (auto* label = dynamic_cast<engine::ui::Text*>(node); label && label->isVisible())
        out->push_back(label->getString());
    for (engine::Node* child : node->getChildren()) textsOf(child, out);
}

class SensorScreenTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The app's own search paths, as its start-up sets them.
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        SensorTool::destroyInstance();
    }
    void TearDown() override {
        sim_.reset();
        SensorTool::destroyInstance();
        ScreensTest::TearDown();
    }

    // A controller with these wired sensors, connected.
    void connect(const std::vector<sim::SensorReport>& sensors, double reportInterval = 0.0) {
        sim::ControllerConfig config;
        config.sensors = sensors;
        config.reportInterval = reportInterval;
        connect(config);
    }
    void connect(const sim::ControllerConfig& config) {
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
        ASSERT_TRUE(sim_->connect());
    }
    // As the connection screens do once hands are shaken: the phone's sensors registered.
    void registerPhoneSensors() {
        BlueService::getInstance()->VirtualCallfun();
        run(1.0);
    }
    void run(double seconds) {
        if (sim_) {
            sim_->run(seconds);
        } else {
            advance(static_cast<float>(seconds));
        }
    }
    template <typename Fn>
    void onController(Fn fn) {
        sim_->controller([&](sim::SimulatedController& c) {
            fn(c);
            return 0;
        });
    }

    NewSensorConfigScene* openSetup() {
        engine::Scene* scene = open(StateNewSensorConfigScene);
        NewSensorConfigScene* screen = layerOf<NewSensorConfigScene>(scene);
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    engine::Node* menuButton(NewSensorConfigScene* screen, const char* name) const {
        engine::Node* menu = screen->getRootNode()->getChildByName("leftMenuBg");
        return menu ? menu->getChildByName(name) : nullptr;
    }
    std::vector<SensorNode*> rows(NewSensorConfigScene* screen, int tab) const {
        std::vector<SensorNode*> out;
        if (engine::ui::ListView* list = screen->listOf(tab)) {
            for (engine::ui::Widget* item : list->getItems())
                if (auto* row = dynamic_cast<SensorNode*>(item)) out.push_back(row);
        }
        return out;
    }
    // The dialogs on the screen, oldest first.
    std::vector<PopMenu*> dialogs(engine::Node* owner) const {
        std::vector<PopMenu*> out;
        for (engine::Node* child : owner->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
        return out;
    }
    // True when a dialog on the owner shows the text of the key.
    bool showsDialog(engine::Node* owner, const std::string& key) const {
        const std::string wanted = sensortest::text(key);
        EXPECT_FALSE(wanted.empty()) << key << " is not in the text table";
        if (wanted.empty()) return false;
        for (PopMenu* dialog : dialogs(owner)) {
            std::vector<std::string> texts;
            textsOf(dialog, &texts);
            for (const std::string& t : texts)
                if (t == wanted) return true;
        }
        return false;
    }
    void closeDialogs(engine::Node* owner) {
        for (PopMenu* dialog : dialogs(owner)) dialog->removeFromParent();
    }

    std::unique_ptr<simlink::SimulatedLink> sim_;
};

}  // namespace sensortest
