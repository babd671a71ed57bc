#pragma once
// Shared set-up of the screen-framework tests: a fresh engine and writable folder, the
// phone in English, and the app's singletons started afresh.
#include <gtest/gtest.h>

#include <string>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "program/ProgrammingData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace uitest {

// The shipped language file of the first skin.
inline std::string languageFile(const std::string& language) { return "skin001/" + language + "/data.xml"; }

class UiTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
        testsupport::EngineFixture::SetUp();
        AdaptUIManager::deleteAdaptUIManager();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::TextureCache::getInstance()->clearRequestedNames();
        CultrureService::getInstance()->init(languageFile("en"));
    }
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        AudioCache::destroyInstance();
        AdaptUIManager::deleteAdaptUIManager();
        ConfigDataManager::destroyInstance();
        testsupport::EngineFixture::TearDown();
    }

    // The visible area becomes width x 540 points (the frame keeps the 540-point height).
    static void setVisibleWidth(float width) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->setFrameSize(width * 2.0f, 1080.0f);
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    }

    ConfigDataManager* config() const { return ConfigDataManager::getInstance(); }

    testsupport::TempDir tempDir_;
};

}  // namespace uitest
