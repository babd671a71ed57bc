// The app on Linux: starts the library the way a phone does (Java part, library-load
// hook, the engine's frame loop) on the stand-ins, with the simulated controller as
// the Bluetooth radio and the simulated maker's server (unless --server names another).
//
//   kit_desktop [--data DIR] [--frames N] [--screen N] [--controller] [--server URL] [--sign-in]
//               [--modules] [--snapshot DIR] [--snapshot-every N] [--window [--window-scale S]]
//               [--script FILE] [--offer-firmware VERSION] [--battery MILLIVOLTS] [--no-sensors]
//               [--product TYPE] [--memory] [--phone-frame] [--unpaced] [--help]
//
// The simulated maker's server keeps its users (their accounts, the privacy policy each agreed
// to, their synced programs) in simulated-server.json in the data folder, so a later run on
// the folder goes on where the last one left off.
// --screen 8 and --screen 49 (the connection panels) open the main menu first and lay the
// panel over it: a person opens them there (the status bar's Connect, and from it the list).
// --memory prints the process's resident memory (now and at its peak) when the frames end.
// --phone-frame runs the app on the frame of a wide phone with a notch, 2160x1080 pixels, as
// the platform hands it over before the library starts: the design is then 1080x540, the
// app is told of the notch, and the pictures and the window show it.
// --offer-firmware has the simulated maker's server list main-controller firmware of that
// version (a few kilobytes of its own), so the update screens have something to install.
// The app's own updates come through the app store's check, on update channel 1 as on the
// maker's phones; the store never has a newer app, and each check is printed.
// --snapshot writes a PNG whenever the running scene or a panel changes and at exit
// (--snapshot-every N: every N frames too); --window shows the screen with the mouse as
// one touch and Escape as the back key; --script walks the app headless (see Script.h).
// Given none of --window, --script, --snapshot and --frames, the app opens its window
// when there is a display, and otherwise says how to get pictures instead.
// --modules puts simulated wireless motor and servo modules on the air of the mesh stack.
// --controller connects the simulated controller at start, except on the radar search
// (--screen 31), where it shows up as a robot to tap; after the handshake the phone's sensors
// are registered with it, as the connection screens do. The simulated controller is a kit as
// a person finds it: a charged battery (--battery sets its reading, 4100 an empty one), its
// built-in sensors, three wired sensors and a line sensor plugged (--no-sensors: none
// plugged), a voice library older than the server's.
// --product sets the product type its settings report gives (0 by default; 1 is the kit
// that has the go-anywhere vehicle mode and so the steering-wheel car).
//
// --unpaced (for tests) runs the frames back to back instead of 60 a second of the wall clock,
// each still 1/60 s of the app's time: the app's clock, the simulated controller and the mesh's
// air move with the frames, and before each frame the app waits (a few seconds at most) for
// what it asked of the controller, the maker's server and the Java part, so a road takes the
// same frames on any machine. A run by hand leaves it out.
//
// SIGTSTP or SIGUSR1 sends the app to the background, SIGCONT or SIGUSR2 brings it
// back; SIGINT and SIGTERM end it. Whenever another scene runs, its node tree is
// printed to standard output.
#include <limits.h>
#include "KitPaths.h"
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/root/AppDelegate.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TransitionScene.h"
#include "engine/ui/WebView.h"
#include "java/JavaMachine.h"
#include "java/standins/HaveNotch.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "java/standins/UpdateHelper.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "Catalogue.h"
#include "Screen.h"
#include "Script.h"
#include "net/screens/LoginHomeScene.h"
#include "net/LoginService.h"
#include "net/NetSettings.h"
#include "server/MakerServer.h"

namespace {

// Runs just before the app is asked to end, while the last screen still stands.
std::function<void()> g_beforeEnd;

bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

void endApp() {
    if (g_beforeEnd) g_beforeEnd();
    engine::Director::getInstance()->end();
}

struct Options {
    std::string dataFolder;
    unsigned long frames = 0;
    int screen = 0;
    bool controller = false;
    std::string snapshotFolder;
    unsigned long snapshotEvery = 0;
    bool window = false;
    float windowScale = 1.0f;
    std::string scriptFile;
    std::string server;
    bool signIn = false;
    bool modules = false;
    std::string offerFirmware;
    unsigned long batteryMillivolts = 12500;
    bool sensors = true;
    unsigned long productType = 0;
    bool memory = false;
    bool phoneFrame = false;
    bool unpaced = false;
    bool help = false;
};

void usage(std::FILE* out, const char* program) {
    std::fprintf(
        out,
        "usage: %s [--data DIR] [--frames N] [--screen N] [--controller] [--server URL] [--sign-in]\n"
        "       [--modules] [--snapshot DIR] [--snapshot-every N] [--window [--window-scale S]]\n"
        "       [--script FILE] [--offer-firmware VERSION] [--battery MILLIVOLTS] [--no-sensors]\n"
        "       [--product TYPE] [--memory] [--phone-frame] [--unpaced] [--help]\n"
        "  --unpaced  frames back to back, each 1/60 s of the app's time, the simulated peers on\n"
        "             the same time (for tests); without it 60 frames a second of the wall clock\n",
        program);
}

bool parseNumber(const char* text, unsigned long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end != '\0' || text[0] == '-') return false;
    *out = value;
    return true;
}

bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long number = 0;
        if (arg == "--data" && value) {
            options->dataFolder = value;
            ++i;
        } else if (arg == "--frames" && parseNumber(value, &number)) {
            options->frames = number;
            ++i;
        } else if (arg == "--screen" && parseNumber(value, &number) && number <= StateLast) {
            options->screen = static_cast<int>(number);
            ++i;
        } else if (arg == "--controller") {
            options->controller = true;
        } else if (arg == "--snapshot" && value) {
            options->snapshotFolder = value;
            ++i;
        } else if (arg == "--snapshot-every" && parseNumber(value, &number) && number > 0) {
            options->snapshotEvery = number;
            ++i;
        } else if (arg == "--window") {
            options->window = true;
        } else if (arg == "--window-scale" && value && std::strtof(value, nullptr) > 0.05f) {
            options->windowScale = std::strtof(value, nullptr);
            ++i;
        } else if (arg == "--script" && value) {
            options->scriptFile = value;
            ++i;
        } else if (arg == "--server" && value) {
            options->server = value;
            ++i;
        } else if (arg == "--sign-in") {
            options->signIn = true;
        } else if (arg == "--modules") {
            options->modules = true;
        } else if (arg == "--memory") {
            options->memory = true;
        } else if (arg == "--phone-frame") {
            options->phoneFrame = true;
        } else if (arg == "--offer-firmware" && value) {
            options->offerFirmware = value;
            ++i;
        } else if (arg == "--battery" && parseNumber(value, &number) && number < (71ul << 8)) {
            // Below 71 << 8 the battery frame carries millivolts.
            options->batteryMillivolts = number;
            ++i;
        } else if (arg == "--product" && parseNumber(value, &number) && number <= 0xFF) {
            options->productType = number;
            ++i;
        } else if (arg == "--no-sensors") {
            options->sensors = false;
        } else if (arg == "--unpaced") {
            options->unpaced = true;
        } else if (arg == "--help") {
            options->help = true;
        } else {
            return false;
        }
    }
    return true;
}

// The kernel's own figures: resident now and the peak of the whole run.
void printMemory() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0 || std::strncmp(line, "VmHWM:", 6) == 0)
            std::printf("== memory %s", line);
    }
    std::fclose(status);
    std::fflush(stdout);
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The engine reads a relative name through its resource search paths, not from the working
// folder it was written in, so a relative data folder would lose every setting at the next
// start: it is made absolute first.
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty() || folder[0] == '/') return folder;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return folder;
    return withSlash(here) + folder;
}

// $XDG_DATA_HOME (or ~/.local/share) + the app's folder.
std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return withSlash(base) + "robokit-companion/";
}

std::string executableFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return std::string();
    std::string full(path, static_cast<std::size_t>(length));
    return full.substr(0, full.find_last_of('/') + 1);
}

// The simulated controller as a kit out of its box: charged, with the seven sensors built
// into a controller (acceleration, gyroscope and tilt at registers c1 to c7), wired sensors
// (a colour sensor at register b, an infrared one at c, a flame sensor at 1a, firmware 1.0.0,
// which the server's sensor firmware is newer than), a laser sensor as a line sensor at 12,
// and the factory's voice library.
sim::ControllerConfig desktopController(const Options& options) {
    sim::ControllerConfig config;
    config.batteryRaw = static_cast<std::uint16_t>(options.batteryMillivolts);
    // Battery and sensor readings stream as a running kit's do, twice a second.
    config.reportInterval = 0.5;
    config.settings.productType = static_cast<std::uint8_t>(options.productType);
    config.versions.voiceLibrary = sim::VersionBytes::of(1, 1, 0);
    sim::addBuiltInSensors(config);
    if (options.sensors) {
        const std::pair<std::uint8_t, std::uint8_t> wired[] = {{0x0B, 0x52}, {0x0C, 0x50}, {0x1A, 0x55}};
        std::uint8_t serial = 1;
        for (const auto& [reg, type] : wired) {
            sim::SensorReport sensor;
            sensor.reg = reg;
            sensor.type = type;
            sensor.serial = {0x51, 0x56, 0x00, 0x00, serial++};
            sensor.version = sim::VersionBytes::of(1, 0, 0);
            sensor.kind = 0;
            config.sensors.push_back(sensor);
        }
        // The laser sensor on the line: kind 3, reading 250 mm.
        sim::SensorReport line;
        line.reg = 0x12;
        line.type = 0x51;
        line.serial = {0x51, 0x56, 0x00, 0x00, serial};
        line.version = sim::VersionBytes::of(1, 0, 0);
        line.kind = 0x03;
        config.sensors.push_back(line);
        sim::LiveValue distance;
        distance.reg = line.reg;
        distance.valueLow = 250;
        distance.batteryHigh = std::uint8_t(line.batteryMillivolts >> 8);
        distance.batteryLow = std::uint8_t(line.batteryMillivolts & 0xFF);
        config.liveValues.push_back(distance);
    }
    return config;
}

// The repository's resources, or a "resources" folder beside the program.
std::string resourceFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = std::string(KIT_SOURCE_DIR) + "/resources/";
    if (files->isDirectoryExist(source)) return source;
    return executableFolder() + "resources/";
}

// The signals arrive on a thread of their own (blocked everywhere else) and go to the
// engine thread through its run queue, which runs even while the frame loop is stopped.
class SignalWatcher {
public:
    SignalWatcher() {
        sigemptyset(&set_);
        for (int s : {SIGTSTP, SIGCONT, SIGUSR1, SIGUSR2, SIGINT, SIGTERM}) sigaddset(&set_, s);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
        thread_ = std::thread([this] { watch(); });
    }
    ~SignalWatcher() {
        stopping_ = true;
        pthread_kill(thread_.native_handle(), SIGUSR2);
        thread_.join();
    }

private:
    void watch() {
        for (;;) {
            int signal = 0;
            if (sigwait(&set_, &signal) != 0) continue;
            if (stopping_) return;
            engine::engineRunQueue().post([signal] { handle(signal); });
        }
    }
    static void handle(int signal) {
        engine::Application* app = engine::Application::getInstance();
        switch (signal) {
            case SIGTSTP:
            case SIGUSR1:
                std::cout << "== background" << std::endl;
                app->enterBackground();
                break;
            case SIGCONT:
            case SIGUSR2:
                std::cout << "== foreground" << std::endl;
                app->enterForeground();
                break;
            default:
                endApp();
                break;
        }
    }

    sigset_t set_{};
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

// Per frame: once a scene runs, opens the asked screen and connects the controller; a
// new running scene gets its node tree printed.
class FrameWatcher {
public:
    FrameWatcher(const Options& options, std::string controllerAddress, Screenshots* shots, Window* window,
                 Script* script, const javapart::UpdateHelper* appStore)
        : options_(options),
          controllerAddress_(std::move(controllerAddress)),
          shots_(shots),
          window_(window),
          script_(script),
          appStore_(appStore) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->scheduleUpdate([this](float) { onFrame(); }, this, 0, false);
        scheduler->setTargetNeverPaused(this, true);
        if (script_) {
            script_->setCloseRequest([this] {
                if (window_) {
                    window_->postClose();
                } else {
                    close();
                }
            });
        }
        g_beforeEnd = [this] {
            if (exitShot_) return;
            snapshot("exit");
            exitShot_ = true;
        };
        // What the link reports is printed, so a connection can be followed without a display.
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : {"deviceConnected", "deviceShakeHandle", "deviceDisconnected",
                                 "deviceConnectedFailed", "requestRegistEnd", "modeSwitch"}) {
            const std::string event = name;
            listeners_.push_back(events->addCustomEventListener(
                event, [event](engine::EventCustom*) { std::cout << "== link: " << event << std::endl; }));
        }
    }
    ~FrameWatcher() {
        engine::Director* director = engine::Director::getInstance();
        g_beforeEnd = nullptr;
        if (!exitShot_) snapshot("exit");
        for (engine::EventListenerCustom* listener : listeners_)
            director->getEventDispatcher()->removeEventListener(listener);
        director->getScheduler()->unscheduleUpdate(this);
        director->getScheduler()->unschedule("registerPhoneSensors", this);
    }

private:
    // Closing the window saves what going to the background saves, then ends.
    static void close() {
        std::cout << "== window closed: saving as going to the background, then ending" << std::endl;
        engine::Application::getInstance()->enterBackground();
        endApp();
    }

    // What the connection screens do once the controller has shaken hands: the phone's
    // virtual sensors are registered with it 0.1 s later, so its phone sensors are listed.
    void registerPhoneSensorsAfterHandshake() {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        listeners_.push_back(
            events->addCustomEventListener("deviceShakeHandle", [this](engine::EventCustom*) {
                if (phoneSensorsRegistered_) return;
                phoneSensorsRegistered_ = true;
                engine::Director::getInstance()->getScheduler()->scheduleOnce(
                    [](float) { BlueService::getInstance()->VirtualCallfun(); }, this, 0.1f, false,
                    "registerPhoneSensors");
            }));
    }

    void openPanel() {
        GameSceneManager* manager = GameSceneManager::getInstance();
        const auto state = static_cast<eGameState>(options_.screen);
        manager->changeCurScene(state, GameSceneManager::kTransitionNone);
        std::cout << "== screen " << options_.screen
                  << (manager->hasScreen(state) ? ": panel over the running screen" : ": nothing built")
                  << std::endl;
    }

    void snapshot(const std::string& label) {
        if (!shots_) return;
        shots_->write(engine::Director::getInstance()->getTotalFrames(),
                      GameSceneManager::getInstance()->getGameState(), label);
    }

    // The app store's update checks the app asked for since the last frame; it offers nothing
    // newer than the app that runs.
    void reportStoreChecks() {
        const std::vector<std::pair<int, int>> checks = appStore_->storeChecks();
        for (; storeChecksSeen_ < checks.size(); ++storeChecksSeen_) {
            std::cout << "== app store: update check (language " << checks[storeChecksSeen_].first << ", tip "
                      << checks[storeChecksSeen_].second << "): the app is the newest" << std::endl;
        }
    }

    void onFrame() {
        engine::Director* director = engine::Director::getInstance();
        reportStoreChecks();
        if (window_ && !window_->onFrame()) {
            window_ = nullptr;
            close();
            return;
        }
        if (shots_ && options_.snapshotEvery > 0 &&
            director->getTotalFrames() % options_.snapshotEvery == 0) {
            snapshot("");
        }
        if (script_ && started_ &&
            !script_->onFrame(director->getDeltaTime(), [this](const std::string& label) {
                if (shots_)
                    snapshot(label);
                else
                    std::cout << "== script: snapshot needs --snapshot DIR" << std::endl;
            })) {
            std::cout << "== script finished" << std::endl;
            script_ = nullptr;
            endApp();
        }
        engine::Scene* running = director->getRunningScene();
        if (!started_ && running) {
            started_ = true;
            // On the radar search the robot is found and tapped, so nothing connects ahead of it.
            if (options_.controller && options_.screen != StateBlueConnectScene) {
                std::cout << "== connecting to the simulated controller " << controllerAddress_ << std::endl;
                // Named as the connection panels name a robot they connect, so the screens
                // that show its name (the more settings pane) have it.
                BlueService* link = BlueService::getInstance();
                BlueNameData* names = BlueNameData::getInstance();
                std::string name = names->readData(controllerAddress_);
                if (name.empty()) {
                    name = BlueAutoConnectLayer::kDefaultRobotName;
                    names->saveData(controllerAddress_, name);
                }
                link->setReSaveName(name);
                registerPhoneSensorsAfterHandshake();
                link->connect(controllerAddress_);
                link->setReSaveID(controllerAddress_);
            }
            if (options_.screen != 0) {
                GameSceneManager* manager = GameSceneManager::getInstance();
                const auto state = static_cast<eGameState>(options_.screen);
                if (state == StateBluetoothlistScene || state == StateBlueAutoConnectLayer) {
                    // The connection panels are opened from the main menu's status bar; laid
                    // over the start screen they would leave with it within a second.
                    const bool built =
                        manager->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
                    std::cout << "== screen " << StateMainScene << (built ? "" : ": nothing built")
                              << std::endl;
                    if (built) {
                        panelUnder_ = running;
                    } else {
                        openPanel();
                    }
                } else {
                    const bool built = manager->changeCurScene(state, GameSceneManager::kTransitionNone);
                    std::cout << "== screen " << options_.screen << (built ? "" : ": nothing built")
                              << std::endl;
                }
            }
        }
        running = engine::Director::getInstance()->getRunningScene();
        if (!running || dynamic_cast<engine::TransitionScene*>(running)) return;
        // The panel goes over the main menu once that runs (a scene replaced runs a frame later).
        if (panelUnder_ && running != panelUnder_) {
            panelUnder_ = nullptr;
            openPanel();
        }
        if (options_.signIn && !signedIn_) {
            for (engine::Node* child : running->getChildren()) {
                if (!dynamic_cast<LoginHomeScene*>(child)) continue;
                signedIn_ = true;
                std::cout << "== signing in with the Dornil account kit" << std::endl;
                LoginService::getInstance()->qvLogin(loginTypeDornil);
            }
        }
        // A panel laid over the screen, or leaving it, changes what is shown too.
        if (running == shown_ && running->getChildrenCount() == shownChildren_) return;
        shown_ = running;
        shownChildren_ = running->getChildrenCount();
        std::cout << "== scene (frame " << engine::Director::getInstance()->getTotalFrames() << ")\n"
                  << running->dumpTree() << std::flush;
        snapshot("");
    }

    Options options_;
    std::string controllerAddress_;
    Screenshots* shots_;
    Window* window_;
    Script* script_;
    const javapart::UpdateHelper* appStore_;
    std::size_t storeChecksSeen_ = 0;
    bool exitShot_ = false;
    bool started_ = false;
    bool signedIn_ = false;
    bool phoneSensorsRegistered_ = false;
    const engine::Scene* panelUnder_ = nullptr;  // the start screen, until the main menu replaces it
    const engine::Scene* shown_ = nullptr;
    std::size_t shownChildren_ = 0;
    std::vector<engine::EventListenerCustom*> listeners_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        usage(stderr, argv[0]);
        return 2;
    }
    if (options.help) {
        usage(stdout, argv[0]);
        return 0;
    }
    SignalWatcher signals;

    std::unique_ptr<Screenshots> shots;
    std::unique_ptr<Window> window;
    Script script;
    std::string error;
    if (!options.snapshotFolder.empty()) {
        shots = std::make_unique<Screenshots>(options.snapshotFolder);
        shots->setNotch(options.phoneFrame);
        if (!shots->prepare(&error)) {
            std::fprintf(stderr, "kit_desktop: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.scriptFile.empty() && !script.load(options.scriptFile, &error)) {
        std::fprintf(stderr, "kit_desktop: %s\n", error.c_str());
        return 2;
    }
    const bool plainRun = !options.window && options.scriptFile.empty() && options.snapshotFolder.empty() &&
                          options.frames == 0;
    if (plainRun) {
        if (!haveDisplay()) {
            std::fprintf(stderr,
                         "kit_desktop: no display to open the window on. To see the app without one, write\n"
                         "pictures of its screens instead, for example:\n"
                         "  make run RUN_ARGS=\"--frames 120 --snapshot shots\"\n"
                         "  make run RUN_ARGS=\"--data $(mktemp -d) --sign-in --script desktop/first-run.txt "
                         "--snapshot shots\"\n");
            return 3;
        }
        options.window = true;
    }
    if (options.window) {
        window = std::make_unique<Window>();
        window->setNotch(options.phoneFrame);
        if (!window->open(options.windowScale, &error)) {
            std::fprintf(stderr, "kit_desktop: --window: %s\n", error.c_str());
            return 3;
        }
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(
        withSlash(absoluteFolder(options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder)));
    files->setDefaultResourceRootPath(resourceFolder());
    std::cout << "== data folder " << files->getWritablePath() << "\n== resources "
              << files->getDefaultResourceRootPath() << std::endl;

    // The maker's server: the simulated one on loopback unless another is named.
    std::unique_ptr<sim::MakerServer> makerServer;
    std::string serverAddress = options.server;
    if (serverAddress.empty()) {
        makerServer = std::make_unique<sim::MakerServer>();
        if (!makerServer->started()) {
            std::fprintf(stderr, "kit_desktop: the simulated maker's server could not start\n");
            return 1;
        }
        serverAddress = makerServer->base();
        // The simulated server plays the maker's web site too.
        setMakerWebHost(serverAddress);
        DesktopCatalogue::build().offerTo(*makerServer);
        // A real server remembers its users from one start to the next.
        makerServer->keepUsersIn(files->getWritablePath() + "simulated-server.json");
        if (!options.offerFirmware.empty()) {
            std::string bytes(4096, '\0');
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
            makerServer->setFirmware(
                {{"3", "controller.bin", "主控", "Main controller", options.offerFirmware, "性能改进",
                  "Performance improvements", bytes}});
        }
    }
    // Web pages are fetched and their text shown, so a person can read what they agree to.
    engine::ui::WebView::setFetchPages(true);
    ConfigDataManager::setServerBaseAddresses(serverAddress, serverAddress, serverAddress);
    std::cout << "== maker's server " << serverAddress << (makerServer ? " (simulated)" : "") << std::endl;

    // The Java part comes first, as on a phone: it loads the library.
    sim::TransportOptions radioOptions;
    radioOptions.realTime = !options.unpaced;
    auto radio = std::make_shared<javapart::SimBluetoothTransport>(desktopController(options), radioOptions);
    const std::string controllerAddress = radio->sim().address();
    javapart::StandInOptions javaOptions;
    javaOptions.transport = radio;
    if (options.modules) {
        javaOptions.mesh = sim::MeshNetwork::withCarModules();
        javaOptions.meshRealTime = !options.unpaced;
        std::cout << "== simulated wireless modules on the mesh stack's air" << std::endl;
    }
    javapart::StandIns& java = javapart::installStandIns(javaOptions);
    if (options.phoneFrame) {
        // The platform makes the view of the phone's screen before the library starts.
        java.haveNotch().setHasNotch(true);
        engine::Director::getInstance()->setOpenGLView(engine::GLView::createWithRect(
            "Robot kit companion", engine::Rect(0.0f, 0.0f, PhoneFrame::kWidth, PhoneFrame::kHeight)));
    }
    // The app's updates come through the app store's check (update channel 1), which finds
    // the app that runs the newest.
    java.updateHelper().setUpdateChannel(1);
    // The account kit signs a desktop user in when asked.
    java.dornilLoginUtils().setResult(javapart::SignInResult::success("desktop-user", "Desktop", ""));
    if (!engine::runLibraryLoadHook(javapart::attachCurrentThread())) {
        std::fprintf(stderr, "kit_desktop: the library has no start-up entry point\n");
        javapart::uninstallStandIns();
        return 1;
    }

    int result = 0;
    {
        FrameWatcher watcher(options, controllerAddress, shots.get(), window.get(),
                             options.scriptFile.empty() ? nullptr : &script, &java.updateHelper());
        engine::Application* app = engine::Application::getInstance();
        if (options.unpaced) {
            app->setRealTimePacing(false);
            // The peers live through each frame's time before it runs, and what they answered
            // is on the engine's run queue when it starts.
            app->setBeforeUnpacedFrame([&java, radio](double dt) {
                radio->sim().tick(dt);
                java.blueMeshUtils().advance(dt);
                java.settle();
            });
        }
        result = app->run(options.frames);
    }
    if (options.memory) printMemory();
    if (options.controller) {
        // What path mode drove: the turn values in the order the controller took them.
        std::vector<int> values;
        radio->sim().withController([&values](sim::SimulatedController& c) {
            for (const sim::RobotModes::PathValue& v : c.robotModes().pathValues()) values.push_back(v.value);
        });
        if (!values.empty()) {
            std::cout << "== controller path values:";
            for (int v : values) std::cout << ' ' << v;
            std::cout << std::endl;
        }
    }
    if (!script.failure().empty()) {
        std::fprintf(stderr, "kit_desktop: --script stopped at %s\n", script.failure().c_str());
        if (result == 0) result = 4;
    }

    // Teardown while the Java part is still there.
    AppDelegate::releaseHeldDelegate();
    javapart::uninstallStandIns();
    return result;
}
