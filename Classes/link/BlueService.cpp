// Link state, life cycle, events, the service tick and the phone and time helpers.
#include "link/BlueService.h"

#include <cstdio>
#include <ctime>

#include "app/base/SingletonRegistry.h"
#include "bridge/plugin/BluePlugin.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "link/TimeCommands.h"
#include "link/commands/QVRockerCommand.h"
#include "link/sensors/SensorTool.h"

namespace {

// Published only after init has succeeded, so a thread that reads it through existingInstance
// never meets a half-built service.
std::atomic<BlueService*> s_instance{nullptr};

constexpr const char* kTickKey = "blueUpdate";

// Indexed by the value of LinkEvent: DeviceVoltage is 8 and finds "deviceVoltage". A new event
// needs its name at the same position here.
constexpr const char* kEventNames[] = {
    "deviceSpeedInfo",   "deviceSpeedInfo1",   "foundedDeviceChange",   "deviceConnected",
    "deviceShakeHandle", "deviceDisconnected", "deviceAllDisconnected", "deviceConnectedFailed",
    "deviceVoltage",     "lineDrawMoved",      "errorMessgae",          "LeftNumMessage",
    "chargingModeEvent", "blueNameEvent",      "queryResult",           "correctionSix",
    "modeSwitch",        "requestPID",         "requestRegistEnd",
};
// Compares the counts only. Two names in swapped places would still compile and send each event
// under the other's name.
static_assert(sizeof(kEventNames) / sizeof(kEventNames[0]) == static_cast<std::size_t>(LinkEvent::Count),
              "one name per link event");

// Clock milliseconds become whole seconds, and localtime_r fills this function's own struct
// instead of the static buffer that localtime shares between callers.
std::tm localNow() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::wallClockMillis() / 1000);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

}  // namespace

namespace {
std::atomic<int> s_handleState{HandleJoystickOff};
}

handleState BlueService::loadHandleState() { return static_cast<handleState>(s_handleState.load()); }

void BlueService::storeHandleState(handleState value) { s_handleState.store(value); }

BlueService::BlueService() = default;

BlueService::~BlueService() {
    // destroyInstance has already emptied the pointer, and a service whose init failed was never
    // stored, so the comparison keeps such an object from clearing a pointer that is not its own.
    if (s_instance.load() == this) s_instance.store(nullptr);
    // The tick's lambda holds a bare this, so it must be gone before the members it uses are.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // Null when init stopped before the plugin was made; otherwise this gives back the reference
    // init took with retain.
    if (plugin_) plugin_->release();
    for (auto*& event : events_) {
        if (event) event->release();
        // raise tests for null, so nothing the clean-up below calls can dispatch through a
        // released event.
        event = nullptr;
    }
    freeMemory();
    dropWaitingDrives();
}

BlueService::Hooks& BlueService::hooks() {
    // Built on first use, so hooks can be set while the library is still loading, whatever the
    // order in which other statics are initialised.
    static Hooks instance;
    return instance;
}

BlueService* BlueService::getInstance() {
    BlueService* service = s_instance.load();
    if (!service) {
        service = new BlueService();
        // A failed init leaves s_instance null, so the next call tries again from the start. The
        // destructor copes with whichever parts init had reached.
        if (!service->init()) {
            delete service;
            return nullptr;
        }
        SingletonRegistry::join(&destroyInstance);
        // The creation reference is the singleton's own; it is never given up.
        s_instance.store(service);
    }
    return service;
}

void BlueService::destroyInstance() {
    // Taking the pointer out first makes existingInstance answer null during the teardown, and
    // makes a second call do nothing.
    BlueService* service = s_instance.exchange(nullptr);
    if (service) service->release();
}

BlueService* BlueService::existingInstance() { return s_instance.load(); }

const char* BlueService::eventName(LinkEvent event) {
    // A negative value turns into a huge index here, so the one upper-bound test below rejects it
    // as well as Count.
    const auto index = static_cast<std::size_t>(event);
    return index < static_cast<std::size_t>(LinkEvent::Count) ? kEventNames[index] : "";
}

bool BlueService::init() {
    if (!engine::Node::init()) return false;
    m_UpdateAllStateType = UpdateStateNormal;
    m_SendType = SendTypeCommands;
    m_eUpdateFirmSendType = UpdateFirmFrames20;
    m_BIsStartUpdateFirming = false;
    m_NullMsg = 0;

    // The game pad may have switched its mode before the service was made: that survives.
    const handleState handle = loadHandleState();
    // This sets the handle state to HandleJoystickOff, hence the value read before it and stored
    // again after it. The events do not exist yet, so a raise during this first reset is silent.
    resetVariable();
    storeHandleState(handle);

    // Each object starts with one reference, which the service owns until its destructor; raise
    // uses the same object every time.
    for (std::size_t i = 0; i < events_.size(); ++i) events_[i] = new engine::EventCustom(kEventNames[i]);

    m_DisconnectState = DisconnectAnnounced;
    m_ReSaveID.clear();
    m_CurStatusOfBluetooth = BluetoothStatusInitial;

    auto* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->setTargetNeverPaused(this, true);
    scheduler->schedule([this](float dt) { blueUpdate(dt); }, this, kTickInterval, false, kTickKey);

    plugin_ = BluePlugin::create();
    if (!plugin_) return false;
    plugin_->retain();
    return true;
}

// No line in this body assigns ReSaveID, DisconnectState, CurStatusOfBluetooth or
// UpdateAllStateType; init sets those itself after or before calling it. The found devices and the
// received bytes are not touched here either.
void BlueService::resetVariable() {
    chunkQueue_.clear();

    m_GUJIANGENGXIN = false;
    // A borrowed pointer to a queued frame, so it must not outlive the command queue that
    // freeMemory empties further down.
    m_MoveMessage = nullptr;
    m_IsRobotMove = false;
    m_IsAccordingVoltage = false;
    m_IsLightData = false;
    m_Voltage = -10;
    m_IsConnected = false;
    m_IsShakeHands = false;
    m_IsGPSDataInit = false;
    m_IsSoundData = false;
    m_ReSaveName.clear();

    m_FirmVersion = 0;
    m_VolueVersion = 0;
    m_DrawLineName = false;
    // Starts at -1 while VirSumFunc below starts at 0: only this field tells "not asked" apart
    // from "no action".
    m_SensorAddNum = RegistrationNotAsked;
    m_FireQueryResult = -1;
    m_FirmwareRusult = -1;
    m_SwitchNum = -1;
    m_FileIsDown = -1;
    m_DeviceSnMessage.clear();

    m_RemoveIntSaveSecusss = -1;
    m_RemainIntSaveSecusss = -1;
    m_RegisterSecuss = true;
    m_RemainSaveSecusss = true;
    m_voltageType = VoltageDisplayNeverRises;
    storeHandleState(HandleJoystickOff);
    firmwareListAskedAt_ = -1.0;  // a new connection asks again
    m_IsEndData = false;
    m_VirSumFunc = RegistrationNone;
    silenceSeconds_ = 0.0f;
    m_SaveSecusss = true;
    m_RemoveSaveSecusss = true;
    // The member is declared with 0, a limit that every tick would reach at once; this gives the
    // silence counter its working limit in seconds.
    m_TimeoutHanglling = 6.0f;
    m_Prevoltage = 100;

    m_RegisterTable.clear();
    m_RegisterTableForever.clear();
    m_saveSensorTable.clear();
    m_RegisterCard.clear();
    m_FirmwareNameID.clear();
    m_FirmwareStructVersion.clear();
    m_FirmwareStruct.clear();

    freeMemory();
    // A drive or steering value that waited for an idle frame was asked of the link that is
    // gone: the controller met next moves only when a control asks again.
    dropWaitingDrives();
    // A transfer cut off by the link leaves no timer, piece or frame behind, and has failed.
    failTransfer();
    transferQuietSeconds_ = 0.0f;
    // A program cut off by the link is never finished on the next connection.
    resetProgramDownload();
    registerTableQueue_.clear();
    SensorTool::getInstance()->swapVecSensorList();
}

void BlueService::blueUpdate(float dt) {
    // The three wait checks run on every tick, before and after the handshake; only the silence
    // counter depends on shaken hands.
    checkDownloadModeWait(dt);
    checkTransferWait(dt);
    checkSensorUpdateWait(dt);
    if (m_IsShakeHands) {
        silenceSeconds_ += dt;
        // With the limit at 6.0 and ticks of 1.0 s, the counter reads 1 to 5 and is back at 0 on
        // the sixth tick.
        if (silenceSeconds_ >= m_TimeoutHanglling) silenceSeconds_ = 0.0f;
    }
    // Every waiting device goes, oldest first, to the open list or panel; what
    // nobody shows is dropped.
    while (!foundDevices_.empty()) {
        // A copy, because the erase below would leave a reference dangling. The device leaves the
        // list before the hooks run, so a hook never finds it still waiting.
        const std::string first = foundDevices_.front();
        foundDevices_.erase(foundDevices_.begin());
        // An unset std::function throws when called, so each hook is tested first. The automatic
        // connection panel is asked only when the device list did not take the device.
        const bool shown = (hooks().showInDeviceList && hooks().showInDeviceList(first)) ||
                           (hooks().showInAutoConnect && hooks().showInAutoConnect(first));
        // One refusal empties the whole list: with A, B and C waiting and A shown nowhere, B and C
        // are dropped without being offered.
        if (!shown) foundDevices_.clear();
    }
}

void BlueService::freeMemory() {
    m_IsPronMove = false;
    m_MaxNum = 0;
    clearCommandVector();
    fileQueue_.clear();
}

// The byte arrays own their memory, so clearing is enough; the overload for commands has
// references to give back first.
void BlueService::freeMemory(std::vector<ByteArray>& list) { list.clear(); }

void BlueService::freeMemory(std::vector<QVCommand*>& list) {
    for (QVCommand* command : list) {
        // Gives up the list's one reference; a command that someone else retained lives on.
        if (command) command->release();
    }
    list.clear();
}

void BlueService::setCustomCallBackfun() { raise(LinkEvent::LineDrawMoved); }

void BlueService::raise(LinkEvent event) {
    // The index is not checked, so the event must be a real one, never Count.
    engine::EventCustom* object = events_[static_cast<std::size_t>(event)];
    if (!object) return;
    // The object is reused, so a listener that stopped the event last time would otherwise leave
    // it stopped for this dispatch too.
    object->resetPropagation();
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(object);
}

void BlueService::raise(LinkEvent event, void* userData) {
    engine::EventCustom* object = events_[static_cast<std::size_t>(event)];
    if (!object) return;
    // Set before the plain overload dispatches, so that listeners find it. The event stores only
    // the pointer; what it points to stays the caller's.
    object->setUserData(userData);
    raise(event);
}

// ---- Phone values and helpers ----

std::string BlueService::soundSend(std::string key) { return plugin_->soundSend(std::move(key)); }

// This and the other phone calls use plugin_ unchecked: getInstance hands out a service only after
// init has stored a plugin.
void BlueService::stopSoundSend() { plugin_->stopSoundSend(); }

std::string BlueService::lightSend(std::string key) { return plugin_->lightSend(std::move(key)); }

std::string BlueService::gpslongitude(std::string key) { return plugin_->gpslongitude(std::move(key)); }

std::string BlueService::gpslatitude(std::string key) { return plugin_->gpslatitude(std::move(key)); }

bool BlueService::isAudioEnable() { return plugin_->isAudioEnable(); }

void BlueService::settingAuidoEnable() { plugin_->settingAuidoEnable(); }

bool BlueService::isLocationEnable() { return plugin_->isLocationEnable(); }

void BlueService::settingLocationEnable() { plugin_->settingLocationEnable(); }

void BlueService::showToast(std::string text) { plugin_->showToast(std::move(text)); }

int BlueService::getLiuHaiPixel() { return static_cast<int>(plugin_->getLiuHaiPixel()); }

// Each of these getters reads the clock anew. Hour read at 10:59:59 and minute a second later give
// 10:00, so use getTime when the parts must belong together.
int BlueService::getTimeHour() { return localNow().tm_hour; }

int BlueService::getTimeMin() { return localNow().tm_min; }

int BlueService::getTimeSec() { return localNow().tm_sec; }

std::string BlueService::getTime() {
    const std::tm parts = localNow();
    char text[16];
    // Eight characters and the terminator fit easily in the 16 bytes, and snprintf would cut
    // rather than overrun.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

void BlueService::unzip(const std::string& zipPath, const std::string& folder) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    plugin_->unzip(zipPath.c_str(), folder.c_str());
}

bool BlueService::removeDirectory(const std::string& path) {
    return engine::FileUtils::getInstance()->removeDirectory(path);
}

// Adds to pieces without clearing it. Text "a,b" with "," gives "a" and "b"; an empty text gives
// one empty piece.
void BlueService::split(const std::string& text, const std::string& separators,
                        std::vector<std::string>& pieces) {
    if (separators.empty()) {
        pieces.push_back(text);
        return;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t at = from < text.size() ? text.find_first_of(separators, from) : std::string::npos;
        if (at == std::string::npos) {
            // The step past a separator can end beyond the text, where substr would throw: "a-"
            // with "--" moves from to 3 in a text of 2. The last piece is then empty.
            pieces.push_back(from < text.size() ? text.substr(from) : std::string());
            return;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + separators.size();
    }
}

std::vector<std::string> BlueService::split_s(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at the same place for ever, since from would never
    // advance.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece too, so the loop needs no tail case: "a,b" becomes
    // "a,b," and gives "a" and "b", while an empty text gives one empty piece.
    const std::string joined = text + separator;
    std::size_t from = 0;
    std::size_t at;
    while ((at = joined.find(separator, from)) != std::string::npos) {
        pieces.push_back(joined.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

std::vector<unsigned char> BlueService::getReceiveBuffer() const {
    // Bytes of a taken frame are held only as possible starts; the waiting frame, if any,
    // begins at the first 0x55 after them.
    std::size_t from = rxTakenBytes_;
    while (from < rxSize_ && rxBuffer_[from] != QVCommand::kStartByte) ++from;
    return std::vector<unsigned char>(rxBuffer_.begin() + static_cast<std::ptrdiff_t>(from),
                                      rxBuffer_.begin() + static_cast<std::ptrdiff_t>(rxSize_));
}

std::vector<BlueService::Frame> BlueService::getCommandQueueFrames() const {
    std::vector<Frame> frames;
    frames.reserve(commandQueue_.size());
    // Frames are copied head first, so the result stays valid after the commands are released. The
    // queue must hold no null entry, as none is tested for.
    for (const QVCommand* command : commandQueue_) frames.push_back(command->toFrame());
    return frames;
}
