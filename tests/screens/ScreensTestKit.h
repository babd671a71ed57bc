/*
 * Runs the app's screens through the scene manager, with simple ones filling the gaps in the
 * screen table. SetUp installs the table, then adds the fill-ins; open() switches to a state and
 * returns the running scene. The lookup templates search that scene for a layer or button, and
 * confirm() and cancel() press what they find and step the engine. The link object is shared
 * between cases and is not destroyed here, so TearDown puts its values back one by one.
 */
#pragma once
// The screens from launch to the block editor: the server-client fixture with the app's
// screen table, stand-in screens for the states these screens open but do not build, and
// the controller link put back to "not connected" after each case.
#include <gtest/gtest.h>

#include <string>

#include "app/AudioCache.h"
#include "app/PopMenu.h"
#include "engine/ui/Button.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "net/NetTestKit.h"
#include "screens/root/ScreenTable.h"

namespace screenstest {

class ScreensTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        ScreenTable::install();
        for (const auto& row :
             {std::make_pair(StateProgrammingScene, "blockEditor"),
              std::make_pair(StateProgrammingArchiveScene, "savedPrograms"),
              std::make_pair(StateTrajectoryGameScene, "pathDrawing"),
              std::make_pair(StateRockerChooseScene, "controlChooser"),
              std::make_pair(StateConfigScene, "settings"), std::make_pair(StateGamesHelpScene, "help"),
              std::make_pair(StateNewSensorConfigScene, "sensorSetup"),
              std::make_pair(StateVoiceControlScene, "voiceControl"),
              std::make_pair(StateWirelessCarControlLayer, "wirelessCar"),
              std::make_pair(StateFirmwareUpdateScene, "firmwareUpdate")}) {
            // Checked after install(), so a state that the table already builds keeps its real
            // screen and only the others get a simple one.
            if (!manager()->hasScreen(row.first))
                manager()->registerScreen(row.first, shelltest::screen(row.second));
        }
        // panelShown() looks this panel up by the name set here, so the two strings must stay
        // equal.
        manager()->registerPanel(StateBlueAutoConnectLayer, [] {
            engine::Node* panel = engine::Node::create();
            panel->setName("autoConnect");
            return panel;
        });
    }
    void TearDown() override {
        BlueService* link = BlueService::getInstance();
        link->setIsConnected(false);
        link->setIsShakeHands(false);
        link->setCurSceneState(StateNone);
        link->setVersionFirmStrCC("");
        AudioCache::destroyInstance();
        NetTest::TearDown();
    }

    // Builds the state's screen through the scene manager and lets it appear.
    engine::Scene* open(eGameState state) {
        // A failed change is recorded but does not stop the case: the scene returned is then
        // whichever one is running.
        EXPECT_TRUE(manager()->changeCurScene(state, GameSceneManager::kTransitionNone));
        step(2);
        return director()->getRunningScene();
    }
    template <typename T>
    T* layerOf(engine::Scene* scene) const {
        if (!scene) return nullptr;
        // Looks at direct children only and returns the first that matches; use findTagged() for
        // deeper nodes.
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }
    // A child of the node (at any depth) by tag and kind.
    template <typename T>
    static T* findTagged(engine::Node* node, int tag) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            // Kind and tag must both match. A child with the right tag but another kind is not
            // returned, yet its own children are still searched, depth first. The starting node
            // itself is not tested.
            if (auto* found = dynamic_cast<T*>(child); found && child->getTag() == tag) return found;
            if (T* deeper = findTagged<T>(child, tag)) return deeper;
        }
        return nullptr;
    }
    // Presses a dialog's confirm (or single) button.
    bool confirm(engine::Node* dialog) {
        engine::Node* button = findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag);
        // A dialog with a single button has no confirm tag, so its first button is pressed
        // instead. On such a dialog confirm() and cancel() press the same button.
        if (!button) button = findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
        const bool tapped = tap(button);
        step(2);
        return tapped;
    }
    bool cancel(engine::Node* dialog) {
        const bool tapped = tap(findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag));
        step(2);
        return tapped;
    }
    template <typename T>
    static T* childOfKind(engine::Node* node) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    bool panelShown() const {
        engine::Scene* running = director()->getRunningScene();
        return running && running->getChildByName("autoConnect") != nullptr;
    }
};

}  // namespace screenstest
