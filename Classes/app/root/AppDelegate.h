#pragma once

#include <jni.h>

#include "engine/Application.h"
#include "engine/Geometry.h"

// The application delegate: the engine reports the life of the app through it. Launch
// sets up the display, the search paths and the app's data and runs the start screen;
// going to the background stops the robot in the driving modes and saves the settings;
// teardown shuts the wireless-module link down.
//
// One process-wide holder owns the delegate: the start-up entry point fills it (a
// second call replaces the delegate, tearing the first one down) and it destroys the
// delegate when the process ends.
class AppDelegate : public engine::Application {
public:
    // Design size and the reference size the content scale is derived from.
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 540.0f;
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    // Controller modes in which the robot drives from the phone.
    static constexpr int kJoystickMode = 7;
    static constexpr int kPathMode = 8;
    static constexpr int kTiltMode = 9;

    AppDelegate() = default;
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Nothing in the engine calls it; passes code 10 to the sign-in service.
    virtual void applicationDidBecomeActive();

    // ---- The delegate holder ----
    // The delegate the start-up entry point made, or null.
    static AppDelegate* heldDelegate();
    // A new delegate into the holder; the one held before is destroyed.
    static void replaceHeldDelegate();
    // Destroys the held delegate now (its teardown runs).
    static void releaseHeldDelegate();
};

// The native start-up entry point the engine's library-load hook calls.
extern "C" void app_native_startup(JNIEnv* env);
