#pragma once
// The application the engine runs: the delegate derives from it and the
// engine calls its launch, background and foreground handlers.
#include <jni.h>

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    enum class LanguageType {
        ENGLISH,
        CHINESE,
        FRENCH,
        ITALIAN,
        GERMAN,
        SPANISH,
        DUTCH,
        RUSSIAN,
        KOREAN,
        JAPANESE,
        PORTUGUESE,
        ARABIC,
    };

    // The newest application becomes the current one.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The engine's handlers, in the order the engine knows them.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Asked before the view exists; set GLView::setGLContextAttrs here.
    virtual void initGLContextAttrs() {}

    // The current application; a do-nothing one while none exists, so
    // language look-ups always work.
    static Application* getInstance();

    // The phone's language: taken from the desktop's locale (LC_ALL, LC_MESSAGES, LANG) as a
    // phone reports its own, until set.
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguage(LanguageType language);
    // Two-letter code of the language ("en", "zh", ...).
    static std::string getCurrentLanguageCode();
    // The language a locale name such as "zh_CN.UTF-8" stands for; English for unknown ones.
    static LanguageType languageOfLocale(const std::string& locale);

    // The desktop frame loop: context attributes, a view, the launch
    // handler, then frames at the animation interval until the director
    // ends or `maxFrames` frames ran (0: no limit). Returns 0, or 1 when the
    // launch handler fails.
    int run(unsigned long maxFrames = 0);
    // What the phone does when the app leaves or comes back to the screen. Leaving cancels the
    // touches still down before the background handler runs.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    bool hasLaunched() const { return launched_; }

    // Hands the address to the phone's browser; here the address is kept as the last one
    // opened. False for an empty address.
    bool openURL(const std::string& url);
    static std::string getLastOpenedURL();

    // Frame pacing of run(). Real time (the default, a person's run): a frame each animation
    // interval of the wall clock. Unpaced (tests): frames back to back, each with the same dt,
    // and the app's clock (Clock) reads the frames' time from the start of the run. Before each
    // unpaced frame the hook moves the peers' time on by that dt and waits for what they owe
    // the app, then run() waits for the answers the run queue expects (those out longer than
    // kAnswerPatienceMillis are given up on, so a peer that never answers still lets the app's
    // own time-outs run) and does the file writes still queued.
    void setRealTimePacing(bool realTime) { realTimePacing_ = realTime; }
    void setBeforeUnpacedFrame(std::function<void(double dt)> hook) { beforeUnpacedFrame_ = std::move(hook); }
    static constexpr int kAnswerPatienceMillis = 5000;

protected:
    struct HeadlessTag {};
    explicit Application(HeadlessTag) {}

private:
    bool inBackground_ = false;
    bool launched_ = false;
    bool realTimePacing_ = true;
    std::function<void(double dt)> beforeUnpacedFrame_;
};

// The library-load hook: finds the library's start-up entry point
// `extern "C" void app_native_startup(JNIEnv*)` (or the named symbol) among
// the loaded symbols and calls it; without it, logs a line and does nothing.
// Returns whether the entry point ran.
bool runLibraryLoadHook(JNIEnv* env, const char* symbol = "app_native_startup");

}  // namespace engine
