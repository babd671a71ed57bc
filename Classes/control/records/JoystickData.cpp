/*
 * Keeps the rocker bindings in memory and mirrors them as one JSON text in the key-value settings.
 * Creation runs init, which fills both lists with defaults and then lets initData replace only the
 * parts of the stored text that pass their checks. A later change goes through setControl, which
 * checks the shape, updates one list and has saveData rewrite the whole text. Text that does not
 * parse stays untouched in the settings until the first accepted change, which copies it to a
 * second key before overwriting it.
 */
#include "control/records/JoystickData.h"

#include <cmath>
#include <limits>
#include <new>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/JsonRead.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// A stored list is taken only in the shape the editor and the rocker widget rely on: four
// slots of `codesPerSlot` integer codes each. Anything else keeps the list as it is.
bool readList(const rapidjson::Value& root, const char* member, size_t codesPerSlot,
              JoystickData::ControlList* out) {
    auto it = root.FindMember(member);
    if (it == root.MemberEnd() || !it->value.IsArray()) return false;
    const auto& slots = it->value;
    if (slots.Size() != static_cast<rapidjson::SizeType>(JoystickData::kSlotCount)) {
        engine::log("joystickInfo: %s has %u slots, keeping the defaults", member, slots.Size());
        return false;
    }
    // The slots are collected in a local list and copied to out only after the last one passes, so
    // a bad third slot cannot leave two stored slots mixed with two defaults.
    JoystickData::ControlList list;
    for (const auto& slot : slots.GetArray()) {
        if (!slot.IsArray() || slot.Size() != codesPerSlot) {
            engine::log("joystickInfo: %s has a malformed slot, keeping the defaults", member);
            return false;
        }
        std::vector<int32_t> codes;
        for (const auto& code : slot.GetArray()) {
            if (!code.IsInt()) {
                engine::log("joystickInfo: %s has a non-integer code, keeping the defaults", member);
                return false;
            }
            codes.push_back(code.GetInt());
        }
        list.push_back(codes);
    }
    *out = list;
    return true;
}

constexpr float kDefaultVersion = 1.0f;

// A version only a float can hold: beyond a float's range (1e300) it would become infinity,
// which no JSON number can write, and the saved text would no longer load.
float versionOrDefault(double stored) {
    if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) {
        engine::log("joystickInfo: version %g cannot be kept, using %.1f", stored, kDefaultVersion);
        return kDefaultVersion;
    }
    return static_cast<float>(stored);
}

// Writes the same nesting that readList expects: the default B list becomes
// [[2,4],[1,3],[1,4],[2,3]] under its member name.
void writeList(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* member,
               const JoystickData::ControlList& list) {
    writer.Key(member);
    writer.StartArray();
    for (const auto& slot : list) {
        writer.StartArray();
        for (int32_t code : slot) writer.Int(code);
        writer.EndArray();
    }
    writer.EndArray();
}

}  // namespace

JoystickData* JoystickData::create() {
    JoystickData* data = new (std::nothrow) JoystickData();
    if (data != nullptr && !data->init()) {
        delete data;
        data = nullptr;
    }
    return data;
}

JoystickData::ControlList JoystickData::defaultControlA() { return {{1}, {2}, {3}, {4}}; }

JoystickData::ControlList JoystickData::defaultControlB() { return {{2, 4}, {1, 3}, {1, 4}, {2, 3}}; }

// The defaults must be set before initData, which leaves alone whatever it cannot read and, when
// no text is stored, saves the members as they are.
bool JoystickData::init() {
    controlA = defaultControlA();
    controlB = defaultControlB();
    version = kDefaultVersion;
    initData();
    return true;
}

void JoystickData::initData() {
    const std::string infos = engine::UserDefault::getInstance()->getStringForKey(kSettingKey);
    engine::log("infos == %s", infos.c_str());
    if (infos.empty()) {
        saveData();
        return;
    }
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, infos) || !doc.IsObject()) {
        engine::log("joystickInfo does not parse, keeping the defaults");
        // Only a flag is set here; nothing is written, so the unreadable text survives a run in
        // which no binding is changed.
        m_storedTextUnparsable = true;
        return;
    }
    auto v = doc.FindMember("version");
    // Only a number with a fraction or exponent counts as a double in RapidJSON, so a stored 1 is
    // ignored while the 1.0 that saveData writes is read back.
    if (v != doc.MemberEnd() && v->value.IsDouble()) version = versionOrDefault(v->value.GetDouble());
    // The two lists are judged separately: a malformed controlA keeps its default while a good
    // controlB is still taken.
    readList(doc, "controlA", 1, &controlA);
    readList(doc, "controlB", 2, &controlB);
}

JoystickData::ControlList JoystickData::getControl(int flag) const { return flag == 0 ? controlA : controlB; }

bool JoystickData::hasShape(const ControlList& lists, size_t codesPerSlot) {
    if (lists.size() != static_cast<size_t>(kSlotCount)) return false;
    for (const auto& slot : lists) {
        if (slot.size() != codesPerSlot) return false;
    }
    return true;
}

bool JoystickData::setControl(const ControlList& lists, int flag) {
    if (!hasShape(lists, flag == 0 ? 1 : 2)) {
        engine::log("joystickInfo: refusing bindings of another shape for flag %d", flag);
        return false;
    }
    (flag == 0 ? controlA : controlB) = lists;
    // The copy has to come before saveData, which overwrites kSettingKey. Clearing the flag makes
    // this happen once, so a second change does not replace the kept text with the new one.
    if (m_storedTextUnparsable) {
        auto* settings = engine::UserDefault::getInstance();
        settings->setStringForKey(kBadSettingKey, settings->getStringForKey(kSettingKey));
        engine::log("joystickInfo did not parse; the old text is kept under %s", kBadSettingKey);
        m_storedTextUnparsable = false;
    }
    saveData();
    return true;
}

void JoystickData::saveData() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Double(static_cast<double>(versionOrDefault(version)));
    writeList(writer, "controlA", controlA);
    writeList(writer, "controlB", controlB);
    writer.EndObject();
    const std::string text(buffer.GetString(), buffer.GetSize());
    engine::log("string == %s", text.c_str());
    engine::UserDefault::getInstance()->setStringForKey(kSettingKey, text);
}
