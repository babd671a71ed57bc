#pragma once
// Shared set-up of the configuration model's tests: a fresh writable folder, the phone in
// English and a model constructed on demand (a new run after destroyInstance).
#include <gtest/gtest.h>

#include <string>

#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/UserDefault.h"
#include "support/AppReset.h"
#include "support/TempDir.h"

namespace configtest {

class ConfigTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        testsupport::resetAppSingletons();
        engine::Application::setCurrentLanguage(engine::Application::LanguageType::ENGLISH);
    }
    void TearDown() override { testsupport::resetAppSingletons(); }

    ConfigDataManager* model() { return ConfigDataManager::getInstance(); }
    // Ends this run and starts the next one on the same writable folder.
    ConfigDataManager* restart() {
        ConfigDataManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        return ConfigDataManager::getInstance();
    }
    std::string stored() const { return tempDir_.read("config.json"); }
};

}  // namespace configtest
