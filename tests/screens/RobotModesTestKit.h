#pragma once
// The robot-mode screens against the simulated controller: the settings-screen set-up with
// the app's screen table, a named stand-in for the settings hub and the main menu, and a
// link that shakes hands with the simulated controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestKit.h"
#include "engine/ui/Button.h"
#include "link/SimulatedLinkKit.h"
#include "screens/root/ScreenTable.h"

namespace robotmodestest {

class RobotModesBase : public settingstest::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        BlueService::getInstance()->setSwitchNum(0);
        BlueService::getInstance()->setDrawLineName(false);
        ScreenTable::install();
        registerNamedScreen(StateConfigScene, "settings");
        registerNamedScreen(StateMainScene, "mainMenu");
        GameSceneManager::getInstance()->registerPanel(StateBlueAutoConnectLayer, [] {
            engine::Node* panel = engine::Node::create();
            panel->setName("autoConnect");
            return panel;
        });
    }
};

class RobotModesTest : public simlink::WithSimulatedLink<RobotModesBase> {
protected:
    bool connectSim() { return sim_->connect(); }
    void run(double seconds) { sim_->run(seconds); }

    // Opens a screen through the scene manager and lets it appear.
    void openScreen(eGameState state) {
        ASSERT_TRUE(
            GameSceneManager::getInstance()->changeCurScene(state, GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step(2);
    }

    // What the controller received of one kind, as "55 06 00 00 CA 01"-style texts of the
    // first `count` bytes.
    std::vector<std::string> received(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                                      std::size_t count = 7) {
        return sim_->controller([&](sim::SimulatedController& c) {
            std::vector<std::string> out;
            for (const sim::WireFrame& f : c.receivedOf(group, command, sub))
                out.push_back(f.hex().substr(0, count * 3 - 1));
            return out;
        });
    }
    template <typename Fn>
    auto robot(Fn fn) {
        return sim_->controller([&](sim::SimulatedController& c) { return fn(c.robotModes()); });
    }
    template <typename T>
    static T* runningOf() {
        return runningLayer<T>();
    }
    // Dialogs a screen added to itself (the robot-mode screens do), in the order added.
    static std::vector<std::string> dialogsIn(engine::Node* layer) {
        std::vector<std::string> out;
        if (!layer) return out;
        for (engine::Node* child : layer->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(messageOf(dialog));
        return out;
    }
    static PopMenu* lastDialogIn(engine::Node* layer) {
        PopMenu* last = nullptr;
        if (!layer) return last;
        for (engine::Node* child : layer->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) last = dialog;
        return last;
    }
    template <typename T>
    static std::vector<std::string> dialogsOn() {
        return dialogsIn(runningLayer<T>());
    }
    template <typename T>
    static PopMenu* lastDialogOn() {
        return lastDialogIn(runningLayer<T>());
    }
    bool confirmDialog(PopMenu* dialog) {
        if (!dialog) return false;
        engine::Node* button = findTagged(dialog, PopMenu::kConfirmButtonTag);
        if (!button) button = findTagged(dialog, PopMenu::kFirstButtonTag);
        const bool tapped = tap(button);
        step(2);
        return tapped;
    }
    static engine::Node* findTagged(engine::Node* node, int tag) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<engine::ui::Button*>(child)) return child;
            if (engine::Node* deeper = findTagged(child, tag)) return deeper;
        }
        return nullptr;
    }
};

}  // namespace robotmodestest
