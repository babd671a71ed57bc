#include "engine/Application.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/BackgroundWriter.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"

namespace engine {

namespace {

Application*& currentApplication() {
    static Application* current = nullptr;
    return current;
}

// The first of the locale variables that is set and names a language, as the C library picks it.
Application::LanguageType localeLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return Application::languageOfLocale(value);
    }
    return Application::LanguageType::ENGLISH;
}

Application::LanguageType& currentLanguage() {
    static Application::LanguageType language = localeLanguage();
    return language;
}

// Stands in while no delegate exists.
class HeadlessApplication : public Application {
public:
    HeadlessApplication() : Application(HeadlessTag{}) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

Application::Application() { currentApplication() = this; }

Application::~Application() {
    if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::getInstance() {
    if (currentApplication()) return currentApplication();
    static HeadlessApplication headless;
    return &headless;
}

Application::LanguageType Application::getCurrentLanguage() { return currentLanguage(); }

Application::LanguageType Application::languageOfLocale(const std::string& locale) {
    static const struct {
        const char* code;
        LanguageType language;
    } kCodes[] = {
        {"zh", LanguageType::CHINESE},    {"fr", LanguageType::FRENCH},  {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH}, {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},  {"ja", LanguageType::JAPANESE},
        {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
    };
    const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const auto& entry : kCodes) {
        if (code == entry.code) return entry.language;
    }
    return LanguageType::ENGLISH;
}

void Application::setCurrentLanguage(LanguageType language) { currentLanguage() = language; }

std::string Application::getCurrentLanguageCode() {
    switch (currentLanguage()) {
        case LanguageType::ENGLISH:
            return "en";
        case LanguageType::CHINESE:
            return "zh";
        case LanguageType::FRENCH:
            return "fr";
        case LanguageType::ITALIAN:
            return "it";
        case LanguageType::GERMAN:
            return "de";
        case LanguageType::SPANISH:
            return "es";
        case LanguageType::DUTCH:
            return "nl";
        case LanguageType::RUSSIAN:
            return "ru";
        case LanguageType::KOREAN:
            return "ko";
        case LanguageType::JAPANESE:
            return "ja";
        case LanguageType::PORTUGUESE:
            return "pt";
        case LanguageType::ARABIC:
            return "ar";
    }
    return "en";
}

namespace {

// The time of the unpaced frames stepped so far; the clock's sources may be read on any thread.
std::atomic<double>& unpacedSeconds() {
    static std::atomic<double> seconds{0.0};
    return seconds;
}

// From the start of an unpaced run the app's clock moves with its frames, not with the wall:
// time-outs, time stamps and durations read what the frames lived through.
void clockFollowsFrames() {
    const double startSeconds = Clock::secondsSinceStart();
    const std::int64_t startMillis = Clock::wallClockMillis();
    unpacedSeconds() = 0.0;
    Clock::setSecondsSource([startSeconds] { return startSeconds + unpacedSeconds().load(); });
    Clock::setMillisSource([startMillis] {
        return startMillis + static_cast<std::int64_t>(std::llround(unpacedSeconds().load() * 1000.0));
    });
}

}  // namespace

int Application::run(unsigned long maxFrames) {
    initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("engine"));
    // The clock's sources as they were before the run, put back when it ends either way.
    struct ClockKept {
        Clock::SecondsSource seconds = Clock::secondsSource();
        Clock::MillisSource millis = Clock::millisSource();
        ~ClockKept() {
            Clock::setSecondsSource(std::move(seconds));
            Clock::setMillisSource(std::move(millis));
        }
    } clockKept;
    if (!realTimePacing_) clockFollowsFrames();
    if (!applicationDidFinishLaunching()) {
        log("Application: launch handler failed");
        return 1;
    }
    launched_ = true;
    unsigned long frames = 0;
    bool givenUp = false;
    auto next = std::chrono::steady_clock::now();
    while (!director->isEnded() && (maxFrames == 0 || frames < maxFrames)) {
        const double interval = director->getAnimationInterval();
        if (!realTimePacing_) {
            if (beforeUnpacedFrame_) beforeUnpacedFrame_(interval);
            const bool answered =
                engineRunQueue().waitForExpected(std::chrono::milliseconds(kAnswerPatienceMillis));
            if (!answered && !givenUp) log("Application: an answer is late; the frames go on without it");
            givenUp = !answered;
            BackgroundWriter::waitForAll();
            unpacedSeconds() = unpacedSeconds() + interval;
        }
        director->step(static_cast<float>(interval));
        ++frames;
        // In the background no frame runs: an unpaced run waits out its passes in real time
        // too, instead of spinning and racing the app's time ahead.
        if (realTimePacing_ || !director->isAnimating()) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(interval));
            const auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;  // late: do not rush to catch up
            }
        }
    }
    return 0;
}

void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    // The window loses the screen before the app is told: the fingers still down are cancelled.
    Director::getInstance()->getEventDispatcher()->cancelActiveTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

bool runLibraryLoadHook(JNIEnv* env, const char* symbol) {
    using Startup = void (*)(JNIEnv*);
    void* found = symbol ? dlsym(RTLD_DEFAULT, symbol) : nullptr;
    if (!found && symbol) {
        // Loaded as a shared library by a JVM, the library's symbols are not
        // global: look in the object this hook itself belongs to.
        Dl_info self;
        if (dladdr(reinterpret_cast<void*>(&runLibraryLoadHook), &self) && self.dli_fname) {
            if (void* handle = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
                found = dlsym(handle, symbol);
                dlclose(handle);
            }
        }
    }
    if (!found) {
        androidLog(ANDROID_LOG_WARN, "engine", "library-load hook: no entry point \"%s\"",
                   symbol ? symbol : "");
        return false;
    }
    reinterpret_cast<Startup>(found)(env);
    return true;
}

namespace {

std::string& lastOpenedURL() {
    static std::string url;
    return url;
}

}  // namespace

bool Application::openURL(const std::string& url) {
    if (url.empty()) return false;
    // Not logged: such addresses can carry the user's ids.
    lastOpenedURL() = url;
    return true;
}

std::string Application::getLastOpenedURL() { return lastOpenedURL(); }

}  // namespace engine
