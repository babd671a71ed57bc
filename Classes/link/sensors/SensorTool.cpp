/*
 * Keeps the list of sensors registered by the controller and tells listeners about changes through
 * named events, and also serves the phone's own sensor values. Entries are found by the register
 * text, so numbers coming in from frames pass through registerIdText first. Phone readings go to
 * the plug-in, and the sound and location reads also call showTip, which puts up at most one
 * permission tip at a time. Names, board codes and the dialog come from the text table, the
 * configuration and the hooks.
 */
#include "link/sensors/SensorTool.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "app/base/CultrureService.h"
#include "app/base/SingletonRegistry.h"
#include "config/ConfigDataManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "link/sensors/SensorPhoneValueS.h"
#include "link/sensors/SensorPlugin.h"

namespace {

constexpr const char* kPlaceholderName = "数据错误";
constexpr int kSensorViewTag = 888;
constexpr const char* kSensorViewPrefix = "SensorShowLayer_";
constexpr int kTipZOrder = 100;

// Type codes with a name of their own, and the text key of that name.
struct NamedType {
    int code;
    const char* key;
};

// The letter case of the keys is mixed ("VS0x3A" but "VS0x8a"), so a key cannot be formed from its
// code with one format and is written out here.
const NamedType kNamedTypes[] = {
    {0x32, "VS0x32"}, {0x33, "VS0x33"}, {0x34, "VS0x34"}, {0x35, "VS0x35"}, {0x36, "VS0x36"},
    {0x37, "VS0x37"}, {0x38, "VS0x38"}, {0x39, "VS0x39"}, {0x3A, "VS0x3A"}, {0x3B, "VS0x3B"},
    {0x50, "VS0x50"}, {0x51, "VS0x51"}, {0x52, "VS0x52"}, {0x55, "VS0x55"}, {0x56, "VS0x56"},
    {0x57, "VS0x57"}, {0x58, "VS0x58"}, {0x72, "VS0x72"}, {0x8A, "VS0x8a"}, {0x8B, "VS0x8b"},
    {0x8C, "VS0x8c"}, {0x8D, "VS0x8d"}, {0x8E, "VS0x8e"}, {0x92, "VS0x92"}, {0x93, "VS0x93"},
};

std::string hexText(int value, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned int>(value));
    return text;
}

// Must give the same text as Sensor::fromReport writes to registerId, without padding or prefix:
// register 10 is "a". Otherwise lookups by number would find nothing.
std::string registerIdText(int registerNumber) { return hexText(registerNumber, "%x"); }

// Same form as Sensor::typeText, with lower-case digits: 0x8C is "0x8c".
std::string typeText(int type) { return hexText(type, "0x%02x"); }

std::tm localNow() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::wallClockMillis() / 1000);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

namespace {
SensorTool* s_tool = nullptr;
}

// A function-local static exists from the first call on, so the hooks can be set before the
// instance is made and outlive it.
SensorTool::Hooks& SensorTool::hooks() {
    static Hooks instance;
    return instance;
}

SensorTool* SensorTool::getInstance() {
    // Kept for the whole run.
    if (s_tool == nullptr) {
        // s_tool is set before init runs, so a getInstance call made during init would get this
        // object and not create a second one.
        s_tool = SingletonRegistry::joined(new SensorTool(), &destroyInstance);
        s_tool->init();
    }
    return s_tool;
}

SensorTool::SensorTool()
    : SensorPhoneList{SensorPhoneSound, SensorPhoneLight, SensorPhoneLongitude, SensorPhoneLatitude} {}

// The pointer is cleared before the release, so getInstance cannot hand out an object that is
// being destroyed. A call without an instance does nothing.
void SensorTool::destroyInstance() {
    SensorTool* tool = s_tool;
    s_tool = nullptr;
    if (tool != nullptr) {
        tool->release();
    }
}

SensorTool::~SensorTool() {
    if (sensorPlugin != nullptr) {
        sensorPlugin->release();
        sensorPlugin = nullptr;
    }
}

// The refresher looks the tool up through getInstance instead of capturing this, so it stays valid
// after destroyInstance; a call with no instance alive creates one.
bool SensorTool::init() {
    if (sensorPlugin == nullptr) {
        sensorPlugin = SensorPlugin::create();
    }
    // Names follow the language: the text table calls back after every load.
    CultrureService::setSensorNameRefresher([] { SensorTool::getInstance()->refreshSensonName(); });
    return true;
}

// ---- Phone-side properties ----

std::vector<SensorPhoneType> SensorTool::getSensorPhoneList() const { return SensorPhoneList; }

void SensorTool::setSensorPhoneList(std::vector<SensorPhoneType> list) { SensorPhoneList = std::move(list); }

engine::Node* SensorTool::getJurisdiction() {
    // Called for its side effect: it drops a tip that is no longer on screen, so the line below
    // then returns null.
    tipOpen();
    return Jurisdiction.get();
}

void SensorTool::setJurisdiction(engine::Node* dialog) { Jurisdiction = dialog; }

bool SensorTool::getIsShowAuido() const { return IsShowAuido; }

void SensorTool::setIsShowAuido(bool show) { IsShowAuido = show; }

bool SensorTool::getIsShowLocation() const { return IsShowLocation; }

void SensorTool::setIsShowLocation(bool show) { IsShowLocation = show; }

// ---- The controller's sensors ----

std::vector<Sensor>& SensorTool::getSensorList() { return vecSensorList; }

void SensorTool::raise(const std::string& name, void* userData) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, userData);
}

// An unknown register is appended. A known register with the same type changes nothing: the listed
// entry keeps its readings and no event is raised. A known register with another type first raises
// "sensorDelete" for the old entry, then "SensorAdd" for the new one, which goes to the end of the
// list.
void SensorTool::addNewSensor(Sensor& sensor) {
    for (auto it = vecSensorList.begin(); it != vecSensorList.end(); ++it) {
        if (it->registerId != sensor.registerId) continue;
        if (it->typeText == sensor.typeText) return;
        // Another sensor on a known register: the old one leaves as when it is unplugged,
        // or its row and panel would read the new one's values as its own.
        const std::string id = it->registerId;
        // The id is copied beforehand because erase invalidates the iterator, which is also why
        // the loop must stop right after it.
        vecSensorList.erase(it);
        raise("sensorDelete" + id, nullptr);
        break;
    }
    vecSensorList.push_back(sensor);
    // Listeners get the stored copy, not the caller's object. The push_back may have moved the
    // whole list, so earlier Sensor pointers are no longer valid.
    raise("SensorAdd", &vecSensorList.back());
}

// Here the entry is gone before listeners run, unlike in swapVecSensorList. An unknown register
// raises no event.
void SensorTool::rmNewSensor(int registerNumber) {
    const std::string id = registerIdText(registerNumber);
    for (auto it = vecSensorList.begin(); it != vecSensorList.end(); ++it) {
        if (it->registerId == id) {
            vecSensorList.erase(it);
            raise("sensorDelete" + id, nullptr);
            return;
        }
    }
}

// Walks by index and checks the size on each pass, because a listener that changes the list would
// invalidate iterators.
void SensorTool::swapVecSensorList() {
    // Listeners may look at the list; it stays whole until every one has run.
    // A listener that changes it only shortens the walk.
    for (std::size_t i = 0; i < vecSensorList.size(); ++i) {
        const std::string id = vecSensorList[i].registerId;
        raise("sensorDelete" + id, nullptr);
    }
    // Swapping with a temporary also gives the memory back, which clear need not do.
    std::vector<Sensor>().swap(vecSensorList);
}

// The list is empty before the single "sensorChange" goes out, and no "sensorDelete" is raised for
// the entries. The event is sent even when no scene is running; only closing the view needs one.
void SensorTool::clearSensor() {
    std::vector<Sensor>().swap(vecSensorList);
    raise("sensorChange", nullptr);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    engine::Node* view = scene->getChildByTag(kSensorViewTag);
    // The tag alone could belong to another node, so the name must start with the prefix as well.
    // A name shorter than the prefix compares unequal.
    if (view != nullptr && view->getName().compare(0, std::char_traits<char>::length(kSensorViewPrefix),
                                                   kSensorViewPrefix) == 0) {
        view->removeFromParentAndCleanup(true);
    }
}

// Keeps one reading per channel. With channels 1 and 2 stored, a status for channel 2 overwrites
// the second reading and one for channel 3 is appended. A status for an unlisted register is
// dropped without an event.
void SensorTool::addSensorStatusData(int registerNumber, SensorStatus& status) {
    const std::string id = registerIdText(registerNumber);
    for (Sensor& listed : vecSensorList) {
        if (listed.registerId != id) {
            continue;
        }
        bool replaced = false;
        for (SensorStatus& reading : listed.statusList) {
            if (reading.channel == status.channel) {
                reading = status;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            listed.statusList.push_back(status);
        }
        // Raised even when the new reading equals the one it replaced.
        raise("sensorStatus" + id, &listed);
        return;
    }
}

// Inside this method registerIdText is the parameter, not the helper of that name. The reference
// points into the list, so it holds only until the list changes.
Sensor& SensorTool::getSensorData(std::string registerIdText) {
    for (Sensor& listed : vecSensorList) {
        if (listed.registerId == registerIdText) {
            return listed;
        }
    }
    // The placeholder is shared with getSensorDataByType. Both fields are written again on each
    // miss, and callers can recognise it by the id "-1".
    errorSensor.registerId = "-1";
    errorSensor.name = kPlaceholderName;
    return errorSensor;
}

Sensor& SensorTool::getSensorDataByType(std::string typeText) {
    for (Sensor& listed : vecSensorList) {
        if (listed.typeText == typeText) {
            return listed;
        }
    }
    errorSensor.typeText = "-1";
    errorSensor.name = kPlaceholderName;
    return errorSensor;
}

// ---- Names ----

std::string SensorTool::getSensorNameByType(int type, std::string suffix) {
    for (const NamedType& named : kNamedTypes) {
        if (named.code == type) {
            // The blank is added for an empty suffix too.
            return text(named.key) + " " + suffix;
        }
    }
    return text("sensorless");
}

std::string SensorTool::getSensorNameByTypeAndIndex(int type, int index) {
    return getSensorNameByType(type, index == 0 ? std::string() : std::to_string(index));
}

// Tries 1, 2, 3 and so on, scanning the list again after each hit, because an earlier entry may
// carry the next number. With numbers 2, 1 and 4 listed, 1 and 2 are taken and the result is 3.
// Entries numbered 0 never block a candidate.
int SensorTool::getNameIndexByType(int type) {
    const std::string wanted = typeText(type);
    int candidate = 1;
    bool taken = true;
    while (taken) {
        taken = false;
        for (const Sensor& listed : vecSensorList) {
            if (listed.typeText == wanted && listed.number == candidate) {
                taken = true;
                ++candidate;
                break;
            }
        }
    }
    return candidate;
}

// Renames in place and raises no event, so views that copied a name must read it again themselves.
void SensorTool::refreshSensonName() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    for (Sensor& listed : vecSensorList) {
        listed.name = config->getSensorNameByType(listed.typeText, listed.registerId);
    }
}

// ---- Type sets ----

std::map<std::string, int>& SensorTool::getMapMasterType() {
    if (mapMasterType.empty()) {
        // Covers 0x33 to 0x39, seven codes; 0x32 is not among them. The value 1 is the same for
        // all keys, so only the key tells entries apart.
        for (int code = 0x33; code <= 0x39; ++code) {
            mapMasterType.emplace(typeText(code), 1);
        }
    }
    return mapMasterType;
}

std::map<std::string, int>& SensorTool::getMapShowPhoneSensorType() {
    if (mapShowPhoneSensorType.empty()) {
        // The keys are in lower case to match the texts made by typeText.
        for (const char* key : {"0x93", "0x92", "0x8c", "0x8d", "0x8e"}) {
            mapShowPhoneSensorType.emplace(key, 1);
        }
    }
    for (const auto& entry : mapShowPhoneSensorType) {
        engine::log("PhoneSensorType = %s", entry.first.c_str());
    }
    return mapShowPhoneSensorType;
}

std::map<int, int>& SensorTool::getMapBoardType() {
    // Without the hook the map stays empty, and the next call tries again. The board codes become
    // the keys, so boards sharing a code give one entry.
    if (mapBoardType.empty() && hooks().boards) {
        for (const auto& board : hooks().boards()) {
            mapBoardType.emplace(board.second, 1);
        }
    }
    return mapBoardType;
}

// ---- Phone values ----

std::string SensorTool::soundSend(std::string unused) {
    // The tip does not hold up the reading: the value is fetched straight away, whatever the user
    // later answers.
    showTipAudio();
    return sensorPlugin->soundSend(std::move(unused));
}

void SensorTool::stopSoundSend() { sensorPlugin->stopSoundSend(); }

bool SensorTool::isAudioEnable() { return sensorPlugin->isAudioEnable(); }

void SensorTool::settingAuidoEnable() { sensorPlugin->settingAuidoEnable(); }

std::string SensorTool::lightSend(std::string unused) {
    engine::log("SensorTool::lightSend");
    return sensorPlugin->lightSend(std::move(unused));
}

std::string SensorTool::gpslongitude() {
    std::string value = sensorPlugin->gpslongitude();
    showTipLocation();
    return value;
}

std::string SensorTool::gpslatitude() {
    showTipLocation();
    return sensorPlugin->gpslatitude();
}

bool SensorTool::isLocationEnable() { return sensorPlugin->isLocationEnable(); }

void SensorTool::settingLocationEnable() { sensorPlugin->settingLocationEnable(); }

void SensorTool::showTipAudio() { showTip(TipKind::Audio); }

void SensorTool::showTipLocation() { showTip(TipKind::Location); }

void SensorTool::setShowAll(bool show) {
    IsShowAuido = show;
    IsShowLocation = show;
}

// More than a query: it also drops the reference to a tip that has left the screen. A dialog
// counts as open only while it has a parent and is running.
bool SensorTool::tipOpen() {
    engine::Node* dialog = Jurisdiction.get();
    if (dialog == nullptr) {
        return false;
    }
    // Held by reference, so a tip that went with its scene is still safe to
    // look at; it no longer blocks the next one.
    if (dialog->getParent() == nullptr || !dialog->isRunning()) {
        Jurisdiction = nullptr;
        return false;
    }
    return true;
}

// Gives up at the first check that applies: a tip of either kind is open, this kind is turned off,
// the permission is already there, or no prompt hook is set. None of these exits changes a flag,
// so the next read checks again.
void SensorTool::showTip(TipKind kind) {
    if (tipOpen()) {
        return;
    }
    const bool audio = kind == TipKind::Audio;
    if (!(audio ? IsShowAuido : IsShowLocation)) {
        return;
    }
    if (audio ? sensorPlugin->isAudioEnable() : sensorPlugin->isLocationEnable()) {
        return;
    }
    if (!hooks().showPrompt) {
        return;
    }

    LinkPrompt tip;
    tip.content = text(audio ? "SensorTipContent1" : "SensorTipContent2");
    // The confirm button reads "Cancel" and turns this tip off, and so does the back key; the
    // cancel one reads "OK" and asks for the permission.
    tip.confirmText = text("Cancel");
    tip.cancelText = text("OK");
    tip.buttons = LinkPrompt::CancelAndConfirm;
    tip.backKeyConfirms = true;
    tip.zOrder = kTipZOrder;
    tip.onConfirm = [this, audio] {
        // Clearing the reference first lets another tip open. The flag stays off for this kind
        // until a setter or setShowAll turns it on again.
        Jurisdiction = nullptr;
        if (audio) {
            IsShowAuido = false;
        } else {
            IsShowLocation = false;
        }
    };
    tip.onCancel = [this, audio] {
        // The show flag is left on here, so a later read can bring the tip back if the permission
        // is still not granted.
        Jurisdiction = nullptr;
        if (audio) {
            sensorPlugin->settingAuidoEnable();
        } else {
            sensorPlugin->settingLocationEnable();
        }
    };
    // Holding the dialog by reference is what lets tipOpen examine it after its scene has gone. A
    // null result simply means that no tip is open.
    Jurisdiction = hooks().showPrompt(std::move(tip));
}

// ---- Phone sensor registers ----

void SensorTool::resetPhoneSensorReg(int type, int registerNumber) {
    // The record belongs to the process, not to this object, so stored numbers survive
    // destroyInstance.
    SensorPhoneValueS& values = SensorPhoneValueS::shared();
    switch (type) {
        case SensorPhoneLongitude:
            values.longitudeReg = registerNumber;
            break;
        case SensorPhoneLatitude:
            values.latitudeReg = registerNumber;
            break;
        case SensorPhoneTime:
            values.timeReg = registerNumber;
            break;
        case SensorPhoneLight:
            values.lightReg = registerNumber;
            break;
        case SensorPhoneSound:
            values.soundReg = registerNumber;
            break;
        case SensorPhoneControls:
            values.controlsReg = registerNumber;
            break;
        default:
            break;
    }
}

// Answers from fixed numbers: a register stored by resetPhoneSensorReg does not change the result.
// Use getPhoneValues for the current ones.
int SensorTool::getRgsIdByPhoneType(int type) {
    switch (type) {
        case SensorPhoneLongitude:
            return 0;
        case SensorPhoneLatitude:
            return 1;
        case SensorPhoneLight:
            return 6;
        case SensorPhoneSound:
            return 7;
        case SensorPhoneControls:
            return 9;
        case 0x32:
            return 8;
        default:
            return -1;
    }
}

SensorPhoneValueS& SensorTool::getPhoneValues() { return SensorPhoneValueS::shared(); }

// ---- Phone clock ----

int SensorTool::getTimeHour() { return localNow().tm_hour; }

int SensorTool::getTimeMin() { return localNow().tm_min; }

int SensorTool::getTimeSec() { return localNow().tm_sec; }

// Takes all three parts from one clock reading. Separate getTimeHour and getTimeMin calls can
// straddle a change: 10:59:59 followed by 11:00:00 would give hour 10 with minute 0.
std::string SensorTool::getTime() {
    const std::tm parts = localNow();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}
