// The configuration model's sensor lists, sensor names and pictures, the operations on the
// sensor registry's live list and the sensor-firmware update items.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace {

// The only type codes that enter the stored list.
const std::array<const char*, 23> kRegisteredTypes = {
    "0x50", "0x51", "0x52", "0x6e", "0x6f", "0x8b", "0x8c", "0x8d", "0x8e", "0x32", "0x33", "0x34",
    "0x35", "0x36", "0x37", "0x38", "0x39", "0x3a", "0x3b", "0x92", "0x93", "0x72", "0x8a"};

// The type code read as hexadecimal; text that does not read counts as 0.
long typeCodeOf(const std::string& typeText) { return std::strtol(typeText.c_str(), nullptr, 16); }

// A decimal number at the start of the text; 0 when there is none.
long decimalOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The default returns a name too, the same as for 0x52, so the result is never null and
// getSenImageNameByType can append it unchecked.
const char* pictureNamePart(long code) {
    switch (code) {
        case 0x32:
            return "Timer";
        case 0x33:
        case 0x34:
        case 0x35:
            return "Acc";
        case 0x36:
        case 0x37:
        case 0x38:
            return "Gyroscope";
        case 0x39:
            return "DipAngel";
        case 0x3a:
            return "RgbLight";
        case 0x3b:
        case 0x3d:
            return "VoiceControl";
        case 0x50:
            return "Infrared";
        case 0x51:
            return "Laser";
        case 0x52:
            return "Color";
        case 0x72:
            return "Mainengine";
        case 0x8a:
            return "Development";
        case 0x8c:
            return "Longitude";
        case 0x8d:
            return "Latitude";
        case 0x8e:
            return "Time";
        case 0x92:
            return "Brightness";
        case 0x93:
            return "Sound";
        default:
            return "Color";
    }
}

}  // namespace

// ---- Lists of the configuration ----

bool ConfigDataManager::isAddSensorVec(const std::string& typeText) const {
    // The comparison is by exact text, lower case and "0x" included: "0x6e" passes, "0x6E" and
    // "6e" do not. registerSensorName writes its codes in this form.
    return std::any_of(kRegisteredTypes.begin(), kRegisteredTypes.end(),
                       [&typeText](const char* code) { return typeText == code; });
}

void ConfigDataManager::CCResetSensor(const std::vector<Sensor>& list) {
    // Emptied first on purpose: resetSensorVector carries names over from the entries it finds
    // here, and this reset must not keep any. The names are then rebuilt from type and register id
    // before saving.
    configSensors.clear();
    resetSensorVector(list);
    refreshSensorName();
    SaveConfigJson(kConfigFileName);
}

// Replaces the stored list but keeps the name and name1 of entries whose nameNum was already
// there. It does not save; that is left to the caller.
void ConfigDataManager::resetSensorVector(const std::vector<Sensor>& list) {
    // A working copy, so the old list can still be searched for names and is cleared only once the
    // names have been carried over.
    std::vector<Sensor> fresh = list;
    for (Sensor& entry : fresh) {
        auto same = std::find_if(configSensors.begin(), configSensors.end(),
                                 [&entry](const Sensor& old) { return old.nameNum == entry.nameNum; });
        if (same != configSensors.end()) {
            entry.name = same->name;
            entry.name1 = same->name1;
        }
    }
    configSensors.clear();
    // Types outside kRegisteredTypes are dropped here without a message, so the stored list may be
    // shorter than the one passed in.
    for (Sensor& entry : fresh) {
        if (isAddSensorVec(entry.typeText)) configSensors.push_back(std::move(entry));
    }
}

// Unlike resetSensorVector, this carries no old names over: each name is built anew from type and
// register id, and the result is saved at once. The list is taken by value so that its entries can
// be moved.
void ConfigDataManager::registerSensor(std::vector<Sensor> list) {
    configSensors.clear();
    for (Sensor& entry : list) {
        entry.name = getSensorNameByType(entry.typeText, entry.registerId);
        if (isAddSensorVec(entry.typeText)) configSensors.push_back(std::move(entry));
    }
    SaveConfigJson(kConfigFileName);
}

// Rewrites name alone; name1 stays as it is, and nothing is saved here.
void ConfigDataManager::refreshSensorName() {
    for (Sensor& entry : configSensors) entry.name = getSensorNameByType(entry.typeText, entry.registerId);
}

// Takes over just name1 and the work states, in memory; a later save has to store them.
void ConfigDataManager::modifySensor(size_t index, const Sensor& sensor) {
    if (index >= configSensors.size()) return;
    configSensors[index].name1 = sensor.name1;
    configSensors[index].workStates = sensor.workStates;
}

void ConfigDataManager::swapSensor(size_t a, size_t b) {
    if (a >= configSensors.size() || b >= configSensors.size()) return;
    std::swap(configSensors[a], configSensors[b]);
    SaveConfigJson(kConfigFileName);
}

void ConfigDataManager::deleteAllSensor() { configSensors.clear(); }

void ConfigDataManager::addSensor(const std::vector<Sensor>&) {}

// Marks rather than removes: the entries are copied to deletedSensors and configSensors stays as
// it is. Entries sharing the name are marked together. getRemainSensorVector then works out what
// is left, and deleteSensorByNum makes that the stored list.
void ConfigDataManager::deleteSensor(size_t index) {
    if (index >= configSensors.size()) return;
    const std::string name = configSensors[index].name;
    for (const Sensor& entry : configSensors) {
        if (entry.name == name) deletedSensors.push_back(entry);
    }
}

std::vector<Sensor> ConfigDataManager::getRemainSensorVector() {
    // Built afresh on each call, and matched by name just as deleteSensor marks. The result also
    // stays in remainSensors for deleteSensorByNum.
    remainSensors.clear();
    for (const Sensor& entry : configSensors) {
        const bool deleted = std::any_of(deletedSensors.begin(), deletedSensors.end(),
                                         [&entry](const Sensor& gone) { return gone.name == entry.name; });
        if (!deleted) remainSensors.push_back(entry);
    }
    return remainSensors;
}

// Ends a round of deletions. Called before deleteSensorByNum, it would leave that method an empty
// list to store.
void ConfigDataManager::cleanRemAndDelVector() {
    remainSensors.clear();
    deletedSensors.clear();
}

// The positions passed in are not used. What is stored is remainSensors, so getRemainSensorVector
// must have run after the last deleteSensor call.
void ConfigDataManager::deleteSensorByNum(const std::vector<int>&) {
    configSensors = remainSensors;
    SaveConfigJson(kConfigFileName);
}

// ---- Names and pictures ----

std::string ConfigDataManager::getSensorNameByType(const std::string& typeText,
                                                   const std::string& suffix) const {
    // A blank between the kind and the register id, as the sensor tool writes names:
    // "Colour sensor b", never "Colour sensorb".
    // A kind the app does not list (the controller reports every sensor) may have no name.
    CultrureService* texts = CultrureService::getInstance();
    // The key keeps the "0x": type "0x52" looks up "VS0x52".
    const std::string key = "VS" + typeText;
    const std::string kind =
        isAddSensorVec(typeText) || texts->hasText(key) ? texts->getString(key) : std::string();
    // The blank goes in only when both parts exist; a kind without a name gives the register id
    // alone.
    return suffix.empty() || kind.empty() ? kind + suffix : kind + " " + suffix;
}

// Reads bytes 4 and 5, so the buffer must hold at least six; null gives a default Sensor. Byte 4
// of 0x0b becomes register id "b", without a leading zero, and byte 5 of 0x52 becomes type "0x52",
// padded to two digits.
Sensor ConfigDataManager::registerSensorName(const unsigned char* bytes) const {
    Sensor sensor;
    if (bytes == nullptr) return sensor;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", bytes[4]);
    sensor.registerId = buf;
    std::snprintf(buf, sizeof buf, "0x%02x", bytes[5]);
    sensor.typeText = buf;
    sensor.name = getSensorNameByType(sensor.typeText, sensor.registerId);
    return sensor;
}

std::string ConfigDataManager::getSenImageNameByType(const std::string& typeText,
                                                     const std::string& suffix) const {
    // Type "0x51" with suffix "_1" gives "helpInterface/sensorLaser_1.png". A type that does not
    // read counts as 0 and gets the Color picture.
    return std::string("helpInterface/sensor") + pictureNamePart(typeCodeOf(typeText)) + suffix + ".png";
}

std::string ConfigDataManager::getLineSenImageNameByType(const std::string& typeText) const {
    // The fixed pictures come first, so a board type with one of those codes gets no board icon.
    const long code = typeCodeOf(typeText);
    switch (code) {
        case 0x51:
            return "Texture/sensorScene/select_speed.png";
        case 0x52:
        case 0x58:
        case 0x72:
            return "Texture/sensorScene/select_color.png";
        case 0x55:
            return "Texture/sensorScene/select_fire.png";
        case 0x56:
            return "Texture/sensorScene/select_campass.png";
        case 0x57:
            return "Texture/sensorScene/select_tuoluoyi.png";
        case 0x6e:
        case 0x8b:
            return "Texture/sensorScene/select_duoji.png";
        default:
            break;
    }
    // The range is checked before the narrowing to int. A board type 0x6f gives
    // "Texture/sensorScene/boardIcon/sIcon_6f.png"; a code that is no board type falls through to
    // the colour picture.
    if (code >= 0 && code <= 0xffff && hooks().boardTypes &&
        hooks().boardTypes().count(static_cast<int>(code)) != 0) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "sIcon_%x.png", static_cast<unsigned>(code));
        return std::string("Texture/sensorScene/boardIcon/") + buf;
    }
    return "Texture/sensorScene/select_color.png";
}

// ---- The registry's live list ----

std::vector<Sensor>& ConfigDataManager::getSensorVector() {
    // With the hook, callers get the registry's own list, so writes through the reference change
    // it directly. Without it they get a shared list that is emptied on each call, so the index
    // checks of the setters fail and nothing is written.
    if (hooks().sensorList) return hooks().sensorList();
    static std::vector<Sensor> none;
    none.clear();
    return none;
}

void ConfigDataManager::setSensorVectorVersion(size_t index, const std::string& version) {
    engine::log("newVersion----->>>>%s", version.c_str());
    std::vector<Sensor>& list = getSensorVector();
    if (index >= list.size()) {
        engine::log("更新的传感器不存在！");
        return;
    }
    // The "v" is added here: pass "1.2" to store "v1.2".
    list[index].versionId = "v" + version;
    engine::log("name = %s , versionI = %s", list[index].name.c_str(), list[index].versionId.c_str());
}

void ConfigDataManager::setSensorVectorVersion(const Sensor& sensor, const std::string& version) {
    std::vector<Sensor>& list = getSensorVector();
    // Type and register id together identify a sensor; the first match is turned into its position
    // for the overload above. No match changes nothing.
    auto it = std::find_if(list.begin(), list.end(), [&sensor](const Sensor& entry) {
        return entry.typeText == sensor.typeText && entry.registerId == sensor.registerId;
    });
    if (it == list.end()) return;
    setSensorVectorVersion(static_cast<size_t>(it - list.begin()), version);
}

void ConfigDataManager::resetSensorVoltageByIndex(size_t index, float battery, const std::string& stateText,
                                                  const Sensor& sensor) {
    std::vector<Sensor>& list = getSensorVector();
    if (index >= list.size()) return;
    Sensor& target = list[index];
    // The source may be the target itself or live in the same list.
    const Sensor source = sensor;
    // Copied for the same reason as the source: the text may be the target's own stateText.
    const std::string state = stateText;

    char buf[64];
    // "%f" writes six decimals, so 3.5 becomes "3.500000".
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(battery));
    target.batteryText = buf;
    target.stateText = state;
    if (&sensor != &target) {
        target.workStates = source.workStates;
        target.uiWorkStates = source.uiWorkStates;
        target.channelText = source.channelText;
    }
    // The channel text acts as the mode and picks the value fields. 0x52 in mode 2 and 0x8a in
    // mode 1 take three values; 0x52 in mode 1 and the other types take valueText. 0x52 in any
    // other mode writes valueText2, and that includes an empty channel text, which reads as 0.
    const long mode = decimalOf(source.channelText);
    if ((target.typeText == "0x52" && mode == 2) || (target.typeText == "0x8a" && mode == 1)) {
        target.value1Text = source.value1Text;
        target.value2Text = source.value2Text;
        target.value3Text = source.value3Text;
    } else if (target.typeText == "0x52" && mode != 1) {
        target.valueText2 = source.valueText;
    } else {
        target.valueText = source.valueText;
    }
    // Sent last, so listeners find the new values in place. Register id "b" gives the event
    // "sensorStatusb". The data is a pointer to the live entry, not a copy.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "sensorStatus" + target.registerId, &target);
}

std::string ConfigDataManager::getSensorValueByType(const std::string& typeText) {
    // Taken first: creating the link resets the registry's list.
    static PhoneReadings noLink;
    PhoneReadings* link = hooks().phoneReadings ? hooks().phoneReadings() : nullptr;
    if (!link) link = &noLink;
    const std::vector<Sensor>& list = getSensorVector();
    auto it = std::find_if(list.begin(), list.end(),
                           [&typeText](const Sensor& entry) { return entry.typeText == typeText; });
    // The type must be in the live list even when its value comes from the phone's readings;
    // otherwise the "UnableValue" text is returned.
    if (it == list.end()) return CultrureService::getInstance()->getString("UnableValue");

    const auto formatted = [](const char* format, double value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, value);
        return std::string(buf);
    };
    // Text that does not read as a number gives 0, shown for example as "0.00 dps".
    const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    switch (typeCodeOf(typeText)) {
        case 0x32:
        case 0x39:
            return formatted("%.2f\u00b0", number(it->valueText));
        case 0x33:
        case 0x34:
        case 0x35:
            return formatted("%.2f cm/s2", number(it->valueText));
        case 0x36:
        case 0x37:
        case 0x38:
            return formatted("%.2f dps", number(it->valueText));
        case 0x8c:
        case 0x8d: {
            if (!link->isLocationEnable()) return CultrureService::getInstance()->getString("UnableValue");
            const std::string place =
                typeCodeOf(typeText) == 0x8c ? link->gpslongitude(typeText) : link->gpslatitude(typeText);
            return formatted("%.2f\u00b0", number(place));
        }
        case 0x8e: {
            char buf[32];
            // Padded to two digits each: 9, 5 and 3 give "09:05:03".
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", link->getTimeHour(), link->getTimeMin(),
                          link->getTimeSec());
            return buf;
        }
        case 0x92: {
            const std::string light = link->lightSend(typeText);
            // A reading without a decimal point is passed on as it is, "120" for example;
            // "120.456" becomes "120.46".
            return light.find('.') == std::string::npos ? light : formatted("%.2f", number(light));
        }
        case 0x93:
            return formatted("%.2fdB", number(link->soundSend(typeText)));
        default:
            return it->valueText;
    }
}

void ConfigDataManager::saveWirelessSensor() {
    // Takes a snapshot of the entries of kind "00" for isNewWirelessSensor to compare with later;
    // an older snapshot is discarded.
    wirelessSensorMap.clear();
    for (const Sensor& entry : getSensorVector()) {
        if (entry.kind == "00") wirelessSensorMap.emplace(entry.registerId, entry.typeText);
    }
}

bool ConfigDataManager::isNewWirelessSensor() {
    bool changed = false;
    for (const Sensor& entry : getSensorVector()) {
        if (entry.kind != "00") continue;
        auto it = wirelessSensorMap.find(entry.registerId);
        // A register id that is new, or known under another type, counts as a change. A sensor
        // that has gone since the snapshot does not.
        if (it == wirelessSensorMap.end() || it->second != entry.typeText) {
            changed = true;
            break;
        }
    }
    // The snapshot serves one check. Asked again without saveWirelessSensor, the method reports
    // true as soon as the list holds an entry of kind "00".
    wirelessSensorMap.clear();
    return changed;
}

// ---- Sensor-firmware update items ----

void ConfigDataManager::serverInitSensorLocal(const rapidjson::Value& document) {
    if (!document.IsObject()) return;
    auto info = document.FindMember("info");
    if (info == document.MemberEnd() || !info->value.IsObject()) return;
    const rapidjson::Value& fields = info->value;
    struct TextField {
        const char* key;
        std::string sensorUpdateStruct::*field;
    };
    static const TextField kFields[] = {
        {"filename", &sensorUpdateStruct::fileName},
        {"type_name", &sensorUpdateStruct::typeName},
        {"type_enName", &sensorUpdateStruct::typeEnName},
        {"sensorVersion", &sensorUpdateStruct::sensorVersion},
        {"updataContent", &sensorUpdateStruct::updataContent},
        {"updataEnContent", &sensorUpdateStruct::updataEnContent},
    };
    // Keys that are absent or not text leave their field as it was, so values from an earlier call
    // stay in sensorUpdateData.
    for (const TextField& f : kFields) {
        auto it = fields.FindMember(f.key);
        if (it != fields.MemberEnd() && it->value.IsString()) {
            sensorUpdateData.*f.field = std::string(it->value.GetString(), it->value.GetStringLength());
        }
    }
    auto address = fields.FindMember("down_address");
    if (address != fields.MemberEnd() && address->value.IsString()) {
        std::string text(address->value.GetString(), address->value.GetStringLength());
        // The hook turns the address into the one to use; without it the address is stored as
        // sent.
        sensorUpdateData.downAddress = hooks().serverAddress ? hooks().serverAddress(std::move(text)) : text;
    }
}

bool ConfigDataManager::isUpdateSensorContinue(const std::string& indexText) const {
    const long index = decimalOf(indexText);
    engine::log("isUpdateSensorContinue index = %ld", index);
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Text without a leading number reads as 0 and so asks about the first item.
    if (index < 0 || static_cast<unsigned long>(index) >= vIsUpdateSensorContinue.size()) return false;
    return vIsUpdateSensorContinue[static_cast<size_t>(index)];
}
