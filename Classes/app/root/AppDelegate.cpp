#include "app/root/AppDelegate.h"

#include <algorithm>
#include <memory>

#include "app/root/AppWiring.h"
#include "app/base/BuildSettings.h"
#include "app/GameSceneManager.h"
#include "app/base/StoredFile.h"
#include "config/ConfigDataManager.h"
#include "engine/BackgroundWriter.h"
#include "engine/CrashReport.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "mesh/WirelessBlueService.h"
#include "net/screens/LoginHomeScene.h"
#include "net/LoginService.h"
#include "net/PackageInstall.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/root/ScreenTable.h"
#include "screens/start/StartScene.h"

namespace {

// Every hook of the lower rooms is set when the library is loaded, before the launch,
// a native entry point or a frame can reach one.
const bool s_wired = (AppWiring::install(), true);

// The holder: its destructor is registered when the library is loaded, so a delegate
// still held when the process ends is torn down then.
std::unique_ptr<AppDelegate> s_held;

std::unique_ptr<AppDelegate>& holder() { return s_held; }

}  // namespace

AppDelegate* AppDelegate::heldDelegate() { return holder().get(); }

void AppDelegate::replaceHeldDelegate() {
    std::unique_ptr<AppDelegate> earlier = std::move(holder());
    holder() = std::make_unique<AppDelegate>();
    earlier.reset();
}

void AppDelegate::releaseHeldDelegate() { holder().reset(); }

extern "C" void app_native_startup(JNIEnv* /*env*/) {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "main",
                       "native start-up: creating the application delegate");
    AppDelegate::replaceHeldDelegate();
}

AppDelegate::~AppDelegate() {
    // The wireless-module link only exists once a wireless screen made it; creating
    // it here just to tear it down would start a link service at exit.
    if (WirelessBlueService* wireless = WirelessBlueService::existingInstance()) {
        wireless->disconnect(false);
        wireless->meshDestroy();
        WirelessBlueService::finalize();
    }
    // The app ends: no frame is left to write what this one changed, and nothing asked
    // to be written may be left to a thread about to go.
    engine::UserDefault::flushInstance();
    engine::BackgroundWriter::waitForAll();
}

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    ScreenTable::install();
    // Writes cut short by a killed process leave their temporary files; nothing writes now
    // (an earlier delegate of this process may have left writes under way).
    engine::BackgroundWriter::waitForAll();
    storedfile::removeStaleTemporaries(engine::FileUtils::getInstance()->getWritablePath());
    // A package install cut short by a kill is finished or undone, its staging folders removed.
    PackageInstall::recoverAtLaunch();
    GameSceneManager::getInstance()->initData();

    engine::CrashReport::initCrashReport(kCrashReportAppId, true);
    engine::log("CrashReport load finish");

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create("My Game");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath("skin001");
    files->addSearchPath("skin001/helpInterface");
    files->addSearchPath("res");

    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setContentScaleFactor(
        std::min(kReferenceWidth / kDesignWidth, kReferenceHeight / kDesignHeight));

    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Nothing here needs the answer: the write leaves the first frame's thread.
    config->SaveConfigJsonInBackground(ConfigDataManager::kConfigFileName);
    config->resetPubilcVersion();

    // The developer start settings would run instead while isShowSetting is set; the
    // reset just above clears it, so the start screen always runs.
    director->runWithScene(StartScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    // The screens let go of what they held and show it at rest: nothing drives on by itself
    // when the app comes back.
    director->getEventDispatcher()->dispatchCustomEvent(GameSceneManager::kEnterBackgroundEvent);

    // The link still sends while the frame loop is stopped: the controller's idle
    // frames arrive through the run queue, which a stopped engine keeps draining.
    BlueService* link = BlueService::getInstance();
    const int mode = link->getSwitchNum();
    if (mode == kJoystickMode || mode == kPathMode || mode == kTiltMode) {
        link->allStop();
        link->allStop();
    }
    // The mesh modules too: their send loop runs on frames, so the stop goes out at once.
    if (WirelessBlueService* wireless = WirelessBlueService::existingInstance()) wireless->stopAllDeviceNow();

    if (auto* manual = dynamic_cast<ManualPageLayer*>(LoginService::getInstance()->getCurmanualPageLayer()))
        manual->saveCurPage();
    ConfigDataManager::getInstance()->SaveConfigJson(ConfigDataManager::kConfigFileName);
    // A phone may end the app in the background without another frame.
    engine::UserDefault::flushInstance();
    engine::BackgroundWriter::waitForAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (auto* login = dynamic_cast<LoginHomeScene*>(LoginService::getInstance()->getCurloginHomeScene()))
        login->setMenuIsEnable(true);
}

void AppDelegate::applicationDidBecomeActive() { LoginService::getInstance()->loginSDKCallback(10); }
