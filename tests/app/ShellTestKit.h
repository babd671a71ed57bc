#pragma once
// Shared set-up of the app-shell tests: a fresh engine and writable folder, the phone
// in English, the shipped resources, and screens the tests register themselves.
#include <gtest/gtest.h>

#include <string>

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/RunQueue.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace shelltest {

// A screen for the table: a scene holding one layer named after the state.
inline engine::Scene* makeScreen(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    scene->addChild(layer, 1);
    scene->setName(name);
    return scene;
}

inline GameSceneManager::ScreenFactory screen(const std::string& name) {
    return [name]() { return makeScreen(name); };
}

inline std::string runningName() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getName() : std::string();
}

// What the scene manager, the server client, the sign-in service and the product flags hold
// at the start of a run; every shell test starts there.
inline void resetShellState() {
    testsupport::resetAppSingletons();
    GameSceneManager* scenes = GameSceneManager::getInstance();
    scenes->setPreScene(StateNone);
    scenes->setGameState(StateNone);
    scenes->setCurBaseLayer(nullptr);
    scenes->setCurProgrammingScene(nullptr);
    scenes->setTmpcurScene(1);
    scenes->setCurChildModeName("");
    scenes->curScene = nullptr;
    for (int state = StateFirst; state <= StateLast; ++state) {
        scenes->registerScreen(static_cast<eGameState>(state), nullptr);
    }
    scenes->registerPanel(StateBluetoothlistScene, nullptr);
    scenes->registerPanel(StateBlueAutoConnectLayer, nullptr);

    // A new run starts with fresh services; replies still on their way must not reach it.
    engine::HttpClient::destroyInstance();
    NetRequest::destroyInstance();
    LoginService::destroyInstance();

    VersionDivision = 1;
    UpdateSensorUserType = 1;
    isShowSetting = false;
    userType = 0;
    ManualIsPublish = 0;
    ConfigIsForceSensorUpdata = false;
    ConfigIsForceUpdataFirm = false;
    IsDevelopmentBoard = true;
    typeStr.clear();
}

class ShellTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        testsupport::EngineFixture::SetUp();
        resetShellState();
        CultrureService::getInstance()->init("skin001/en/data.xml");
    }
    void TearDown() override {
        engine::engineRunQueue().clear();
        ConfigDataManager::getInstance()->resetPubilcVersion();
        engine::UserDefault::destroyInstance();
        resetShellState();
        testsupport::EngineFixture::TearDown();
    }

    GameSceneManager* manager() const { return GameSceneManager::getInstance(); }
    std::string text(const char* key) const { return CultrureService::getInstance()->getString(key); }

    testsupport::TempDir tempDir_;
};

}  // namespace shelltest
