#pragma once
// The application the engine runs: the delegate derives from it and the
// engine calls its launch, background and foreground handlers.
#include <jni.h>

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
    // What the phone does when the app leaves or comes back to the screen.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    bool hasLaunched() const { return launched_; }

    // Hands the address to the phone's browser; here the address is kept as the last one
    // opened. False for an empty address.
    bool openURL(const std::string& url);
    static std::string getLastOpenedURL();

    // Frame pacing of run(): real time (default) or as fast as possible.
    void setRealTimePacing(bool realTime) { realTimePacing_ = realTime; }

protected:
    struct HeadlessTag {};
    explicit Application(HeadlessTag) {}

private:
    bool inBackground_ = false;
    bool launched_ = false;
    bool realTimePacing_ = true;
};

// The library-load hook: finds the library's start-up entry point
// `extern "C" void app_native_startup(JNIEnv*)` (or the named symbol) among
// the loaded symbols and calls it; without it, logs a line and does nothing.
// Returns whether the entry point ran.
bool runLibraryLoadHook(JNIEnv* env, const char* symbol = "app_native_startup");

}  // namespace engine
