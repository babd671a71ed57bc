#pragma once
// Shared set-up of the connection panels' tests: a fresh engine and writable folder,
// the phone in English, plain screens for the states a panel can lie over, both panels
// in the scene manager's table, and a Java Bluetooth class that records, with the
// engine time, what the link asks of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "link/panels/BluetoothlistScene.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"
#include "update/SynchronizationScene.h"

namespace paneltest {

// Main menus built through the table since the fixture started.
inline int& menusBuilt() {
    static int count = 0;
    return count;
}

inline engine::Scene* makeScreen(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    scene->addChild(layer, 1);
    scene->setName(name);
    return scene;
}

inline std::string runningName() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getName() : std::string();
}

inline float now() { return static_cast<float>(engine::Director::getInstance()->getTotalTime()); }

inline std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// The first child of the node of type T (no deeper).
template <typename T>
T* childOf(const engine::Node* node) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

template <typename T>
std::size_t countChildren(const engine::Node* node) {
    std::size_t n = 0;
    if (!node) return n;
    for (engine::Node* child : node->getChildren()) {
        if (dynamic_cast<T*>(child)) ++n;
    }
    return n;
}

// The dialog's message text.
inline std::string dialogMessage(const PopMenu* dialog) {
    if (!dialog) return {};
    std::vector<engine::Node*> stack(dialog->getChildren().begin(), dialog->getChildren().end());
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (node->getTag() == PopMenu::kMessageTag) {
            if (auto* message = dynamic_cast<engine::ui::Text*>(node)) return message->getString();
        }
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return {};
}

// The dialog's button with that title, or null.
inline engine::ui::Button* dialogButton(const PopMenu* dialog, const std::string& title) {
    if (!dialog) return nullptr;
    std::vector<engine::Node*> stack(dialog->getChildren().begin(), dialog->getChildren().end());
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
            if (button->getTitleText() == title) return button;
        }
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return nullptr;
}

struct BluetoothCall {
    std::string method;
    std::string address;  // connect only
    bool on = false;      // scanLeDevice only
    float time = 0.0f;
};

// The world the panels live in, without the Java part: engine, writable folder, English
// texts, plain screens for the states a panel can lie over and both panels in the table.
class PanelWorld : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        EngineFixture::SetUp();
        testsupport::resetAppSingletons();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        CultrureService::getInstance()->init("skin001/en/data.xml");
        menusBuilt() = 0;

        GameSceneManager* scenes = GameSceneManager::getInstance();
        scenes->registerScreen(StateMainScene, [] {
            ++menusBuilt();
            return makeScreen("menu");
        });
        for (eGameState state : {StateJoystickLayer, StateConfigScene, StateFirmwareUpdateScene}) {
            scenes->registerScreen(state, [state] { return makeScreen("screen" + std::to_string(state)); });
        }
        scenes->registerPanel(StateBluetoothlistScene, [] { return BluetoothlistScene::create(); });
        scenes->registerPanel(StateBlueAutoConnectLayer, [] { return BlueAutoConnectLayer::create(); });
    }

    void TearDown() override {
        AudioCache::destroyInstance();
        testsupport::resetAppSingletons();
        EngineFixture::TearDown();
    }

    // Opens a plain screen without animation.
    void openScreen(eGameState state) {
        ASSERT_TRUE(manager()->changeCurScene(state, GameSceneManager::kTransitionNone));
        ASSERT_TRUE(testsupport::settleScenes());
    }

    // The panel of state 8 or 49 over the running screen, arrived.
    template <typename Panel>
    Panel* openPanel(eGameState state) {
        manager()->changeCurScene(state, GameSceneManager::kTransitionMoveIn);
        Panel* panel = childOf<Panel>(director()->getRunningScene());
        if (!panel) return nullptr;
        advance(0.2f);
        return panel;
    }
    BluetoothlistScene* openList() { return openPanel<BluetoothlistScene>(StateBluetoothlistScene); }
    BlueAutoConnectLayer* openAuto() { return openPanel<BlueAutoConnectLayer>(StateBlueAutoConnectLayer); }

    BluetoothlistScene* runningList() const {
        return childOf<BluetoothlistScene>(director()->getRunningScene());
    }
    BlueAutoConnectLayer* runningAuto() const {
        return childOf<BlueAutoConnectLayer>(director()->getRunningScene());
    }

    PopMenu* dialogOn(const engine::Node* panel, int tag = engine::Node::INVALID_TAG) const {
        if (!panel) return nullptr;
        if (tag != engine::Node::INVALID_TAG) return dynamic_cast<PopMenu*>(panel->getChildByTag(tag));
        return childOf<PopMenu>(panel);
    }
    // Taps the dialog's button and lets its action run.
    bool press(PopMenu* dialog, const std::string& title) {
        engine::ui::Button* button = dialogButton(dialog, title);
        if (!button) return false;
        tap(button);
        step(2);
        return true;
    }

    // Sound files started since the fixture began, as "Music/<name>".
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) {
            if (call.operation == "playEffect") out.push_back(call.path);
        }
        return out;
    }
    bool played(const std::string& name) const {
        for (const std::string& path : sounds()) {
            if (path == "Music/" + name) return true;
        }
        return false;
    }

    void raise(const std::string& name) { director()->getEventDispatcher()->dispatchCustomEvent(name); }

    GameSceneManager* manager() const { return GameSceneManager::getInstance(); }
    BlueService* link() const { return BlueService::getInstance(); }
    BlueNameData* names() const { return BlueNameData::getInstance(); }

private:
    testsupport::TempDir tempDir_;
};

// With a Java Bluetooth class that records, with the engine time, what the link asks of
// it; found devices and the handshake are handed to the link directly.
class PanelTest : public PanelWorld {
protected:
    void SetUp() override {
        PanelWorld::SetUp();
        java_ = std::make_unique<testsupport::JavaRecorder>();
        recordJava();
        BlueService::getInstance();
    }

    void TearDown() override {
        java_.reset();
        PanelWorld::TearDown();
    }

    // Every call recorded; connect always "starts".
    void recordJava() {
        auto record = [this](const std::string& method) {
            return [this, method](const javapart::MethodCall& call) {
                BluetoothCall entry;
                entry.method = method;
                entry.time = now();
                if (method == "connect") entry.address = call.stringArg(0);
                if (method == "scanLeDevice") entry.on = call.boolArg(0);
                bluetooth_.push_back(entry);
                if (method == "connect") return javapart::JavaValue(true);
                if (method == "isBluetoothEnable") return javapart::JavaValue(true);
                return javapart::JavaValue();
            };
        };
        java_->define("BluetoothUtils", "scanLeDevice", "(Z)V", record("scanLeDevice"));
        java_->define("BluetoothUtils", "connect", "(Ljava/lang/String;)Z", record("connect"));
        java_->define("BluetoothUtils", "close", "()V", record("close"));
        java_->define("BluetoothUtils", "disconnect", "()V", record("disconnect"));
        java_->define("BluetoothUtils", "enableBluetooth", "()V", record("enableBluetooth"));
        java_->define("BluetoothUtils", "isBluetoothEnable", "()Z", record("isBluetoothEnable"));
        java_->define("BluetoothUtils", "writeDataToDevice", "([B)V", record("writeDataToDevice"));
    }

    std::vector<BluetoothCall> bluetoothCalls(const std::string& method) const {
        std::vector<BluetoothCall> out;
        for (const BluetoothCall& call : bluetooth_) {
            if (call.method == method) out.push_back(call);
        }
        return out;
    }
    void clearBluetoothCalls() { bluetooth_.clear(); }

    // A found device as the Java part reports it; panels get it at the link's next tick.
    void found(const std::string& device) { link()->foundedDeviceChanged(device); }
    void foundAndTick(const std::string& device) {
        found(device);
        advance(1.0f);
    }

    // The link raises "deviceShakeHandle" for the first frame of a connection.
    void shakeHands() {
        link()->deviceConnected("QVbot", "AA");
        unsigned char idle[20] = {0x55, 0x01, 0x02, 0x00};
        idle[19] = 0xAA;
        idle[18] = QVCommand::checksumOf(idle);
        link()->bytesReceived(idle, 20);
    }

private:
    std::unique_ptr<testsupport::JavaRecorder> java_;
    std::vector<BluetoothCall> bluetooth_;
};

}  // namespace paneltest
