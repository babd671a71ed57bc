// The app started as the phone starts it, in a writable folder of its own that
// goes with it: the load hook, then the delegate's launch. Shared by the benches
// that measure a screen of the running app.
#pragma once

#include <cstdlib>
#include <string>

#include "KitPaths.h"
#include "app/root/AppDelegate.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"

namespace benchapp {

constexpr float kFrame = 1.0f / 60.0f;

// Steps until a scene runs and no transition is under way, then `after` frames more.
inline void settle(int after = 3) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 60 && (!director->getRunningScene() ||
                               dynamic_cast<engine::TransitionScene*>(director->getRunningScene()));
         ++i) {
        director->step(kFrame);
    }
    for (int i = 0; i < after; ++i) director->step(kFrame);
}

class StartedApp {
public:
    explicit StartedApp(const std::string& name) {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        const char* made = mkdtemp(pattern.data());
        folder_ = std::string(made ? made : "/tmp") + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(folder_);
        files->setDefaultResourceRootPath(std::string(KIT_SOURCE_DIR) + "/resources/");
        engine::Log::setEcho(false);
        started_ = engine::runLibraryLoadHook(nullptr);
        if (!started_) return;
        AppDelegate::heldDelegate()->applicationDidFinishLaunching();
        settle();
    }
    ~StartedApp() {
        if (started_) AppDelegate::releaseHeldDelegate();
        engine::FileUtils::getInstance()->removeDirectory(folder_);
    }
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    bool started() const { return started_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool started_ = false;
};

}  // namespace benchapp
