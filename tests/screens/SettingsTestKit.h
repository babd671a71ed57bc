/*
 * Sets up a settings screen with its shared services in a known state and reads back what the
 * screen did. A case usually registers named screens for the states it may open, calls connect()
 * if it needs a linked controller, and runs its layer with show(). It can then read queued frames,
 * dialog texts and the running scene's name. The helpers work on shared instances, so SetUp and
 * TearDown both reset the link, and TearDown also clears the other services and the screens that a
 * case registered.
 */
#pragma once
// Shared set-up of the settings-screen tests: a fresh engine and writable folder, the
// shipped English texts, a controller link that has shaken hands (or not), and screens
// registered by the tests themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Layer.h"
#include "engine/RunQueue.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "support/EngineFixture.h"
#include "support/Hex.h"
#include "support/TempDir.h"

namespace settingstest {

class SettingsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // The language is chosen before the base fixture starts, so whatever starts there already
        // sees English.
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        testsupport::EngineFixture::SetUp();
        // The folders the app's launch searches for pictures named without one.
        engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
        AdaptUIManager::deleteAdaptUIManager();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        CultrureService::getInstance()->init("skin001/en/data.xml");
        resetLink();
    }
    void TearDown() override {
        resetLink();
        engine::HttpClient::destroyInstance();
        engine::engineRunQueue().clear();
        NetRequest::destroyInstance();
        LoginService::destroyInstance();
        // The version is reset through the live instance, so this has to come before the instance
        // is destroyed.
        ConfigDataManager::getInstance()->resetPubilcVersion();
        ConfigDataManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        AudioCache::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
        // The scene manager is not destroyed here, so its states, current scene and builders are
        // put back by hand; otherwise the next case would start with this one's.
        GameSceneManager* scenes = GameSceneManager::getInstance();
        scenes->setGameState(StateNone);
        scenes->setPreScene(StateNone);
        scenes->curScene = nullptr;
        // Runs over the whole range with both ends included, and overwrites each builder with an
        // empty one. A state added outside StateFirst to StateLast would keep its builder.
        for (int state = StateFirst; state <= StateLast; ++state) {
            scenes->registerScreen(static_cast<eGameState>(state), {});
        }
        // Panels are registered apart from screens, so the loop above does not clear them. A case
        // that registers another panel has to clear it too.
        scenes->registerPanel(StateBluetoothlistScene, {});
        scenes->registerPanel(StateBlueAutoConnectLayer, {});
        testsupport::EngineFixture::TearDown();
    }

    // Called before and after each case, because the link object outlives both. Queued commands go
    // too, so that queued() does not show frames left by an earlier case.
    static void resetLink() {
        BlueService* link = BlueService::getInstance();
        link->clearCommandVector();
        link->setIsShakeHands(false);
        link->setIsConnected(false);
        link->setReSaveID("");
        link->setReSaveName("");
    }
    // Sets only the two flags; no handshake frames are exchanged.
    static void connect() {
        BlueService::getInstance()->setIsConnected(true);
        BlueService::getInstance()->setIsShakeHands(true);
    }

    // The first `count` bytes of every queued single frame.
    static std::vector<std::string> queued(std::size_t count = 6) {
        std::vector<std::string> out;
        for (const auto& frame : BlueService::getInstance()->getCommandQueueFrames()) {
            // Only the data pointer and the count are passed on, so count must not exceed the
            // length of a queued frame.
            out.push_back(testhex::text(frame.data(), count));
        }
        return out;
    }

    // A screen for the table: a scene holding one layer named after the state.
    static void registerNamedScreen(eGameState state, const std::string& name) {
        // The name is captured by value because the builder runs later, when the caller's string
        // may be gone. Scene and layer both carry it: runningName() reads the scene's.
        GameSceneManager::getInstance()->registerScreen(state, [name]() {
            engine::Scene* scene = engine::Scene::create();
            engine::Layer* layer = engine::Layer::create();
            layer->setName(name);
            scene->addChild(layer, 1);
            scene->setName(name);
            return scene;
        });
    }
    static std::string runningName() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // An empty result means either that no scene is running or that the running scene has no
        // name.
        return running ? running->getName() : std::string();
    }
    template <typename T>
    static T* runningLayer() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }

    // Texts of the dialogs shown on the running scene, in the order they were added.
    static std::vector<std::string> dialogTexts() {
        std::vector<std::string> out;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return out;
        for (engine::Node* child : running->getChildren()) {
            auto* dialog = dynamic_cast<PopMenu*>(child);
            if (!dialog) continue;
            // A dialog without a message still adds an empty string, so the size of the result
            // equals the number of dialogs.
            out.push_back(messageOf(dialog));
        }
        return out;
    }
    static PopMenu* lastDialog() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        PopMenu* last = nullptr;
        if (!running) return last;
        for (engine::Node* child : running->getChildren()) {
            // Each match replaces the one before, so the last dialog in child order wins; with
            // none, the result is null.
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) last = dialog;
        }
        return last;
    }
    // Follows background, scroll view and tagged text in turn, and gives an empty string if a link
    // is absent. The dialog itself must not be null, so check what lastDialog() returned first.
    static std::string messageOf(PopMenu* dialog) {
        engine::Node* background = dialog->getChildByTag(PopMenu::kBackgroundTag);
        if (!background) return "";
        for (engine::Node* child : background->getChildren()) {
            // A scroll view without the message text does not end the search; the next child is
            // tried.
            if (auto* view = dynamic_cast<engine::ui::ScrollView*>(child)) {
                if (auto* text = dynamic_cast<engine::ui::Text*>(view->getChildByTag(PopMenu::kMessageTag))) {
                    return text->getString();
                }
            }
        }
        return "";
    }
    // Presses the dialog's confirm (kind 2) or only (kind 1) button.
    bool confirm(PopMenu* dialog) {
        // A null dialog, or one without a background, gives false instead of a crash, so the
        // result of lastDialog() can be passed straight in.
        engine::Node* background = dialog ? dialog->getChildByTag(PopMenu::kBackgroundTag) : nullptr;
        if (!background) return false;
        // Kind 2 selects the confirm tag and every other kind the first button's tag. With kind 1,
        // for example, kFirstButtonTag is searched for.
        const int tag = dialog->getKind() == 2 ? PopMenu::kConfirmButtonTag : PopMenu::kFirstButtonTag;
        for (engine::Node* child : background->getChildren()) {
            // No step follows the tap here, so a case that expects a later effect has to step the
            // engine itself.
            if (child->getTag() == tag && dynamic_cast<engine::ui::Widget*>(child)) return tap(child);
        }
        return false;
    }

    std::string text(const char* key) const { return CultrureService::getInstance()->getString(key); }
    ConfigDataManager* config() const { return ConfigDataManager::getInstance(); }
    BlueService* link() const { return BlueService::getInstance(); }
    // Runs the layer in its own scene and lets it enter.
    template <typename T>
    T* show(T* layer) {
        engine::Scene* scene = engine::Scene::create();
        // The layer becomes a direct child of the scene, which is where runningLayer() looks. It
        // must not have a parent yet.
        scene->addChild(layer);
        engine::Director::getInstance()->replaceScene(scene);
        // The new scene is stepped before returning, so that helpers reading the running scene
        // find this one and not the scene it replaced.
        step(2);
        return layer;
    }

    // A member of the fixture, so it exists before SetUp runs and lasts until after TearDown has
    // finished.
    testsupport::TempDir tempDir_;
};

}  // namespace settingstest
