/*
 * Keeps the app's settings in one shared object, loads them from a JSON file in the writable
 * folder and writes them back. Loading takes over only members of the right type, so a damaged or
 * partial file leaves the other settings as they were. Saving rebuilds the whole document from
 * memory, after a file that cannot be parsed has been put aside. The object also turns resource
 * names into skin and language paths and holds the lists of skins and build manuals. Server
 * addresses and release flags are globals outside the object, changed through its setters.
 */
#include "config/ConfigDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/BuildSettings.h"
#include "app/base/GlobalConstants.h"
#include "app/base/JsonRead.h"
#include "app/base/SingletonRegistry.h"
#include "app/base/StoredFile.h"
#include "control/records/JoystickData.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

// ---- Product type, server addresses and release flags ----

namespace {

// The deployment's base addresses that setTavoType restores.
struct ServerBases {
    std::string formal = kDefaultApiBase;
    std::string formal2 = kDefaultApiBase2;
    std::string informal = kDefaultInformalApiBase;
};

// The strings live in a function static, so they exist from the first call on and the global
// address pointers can point into them.
ServerBases& serverBases() {
    static ServerBases bases;
    return bases;
}

}  // namespace

// These pointers start at the built-in constants and later point into the strings of serverBases.
// Read them anew for each use: a copy taken before setServerBaseAddresses may point at characters
// that have since been replaced.
const char* QVbotFormalUrl = kDefaultApiBase;
const char* QVbotFormalUrl2 = kDefaultApiBase2;
const char* QVbotInFormalUrl = kDefaultInformalApiBase;
std::string typeStr;

int VersionDivision = 1;
int UpdateSensorUserType = 1;
bool isShowSetting = false;
int userType = 0;
int ManualIsPublish = 0;
bool ConfigIsForceSensorUpdata = false;
bool ConfigIsForceUpdataFirm = false;
bool IsDevelopmentBoard = true;
const char* const forceUpdateFirmV = "0.0.0";

ConfigDataManager* ConfigDataManager::s_instance = nullptr;

namespace {

std::string writablePath(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

std::string toCompactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// An empty text counts as blank too, since the search then finds nothing.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Cut toward zero and kept within an int (the stored volume, scroll offsets).
int truncatedInt(double value) {
    // Infinities and NaN have no integer value and become 0. The limits are compared as doubles
    // before the cast, because casting a double outside the int range is undefined. So 79.9 gives
    // 79, -79.9 gives -79 and 3e9 gives INT_MAX.
    if (!std::isfinite(value)) return 0;
    const double cut = std::trunc(value);
    if (cut >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (cut <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(cut);
}

}  // namespace

// ---- Life cycle ----

ConfigDataManager::Hooks& ConfigDataManager::hooks() {
    static Hooks instance;
    return instance;
}

// The object is made on first use and registered together with destroyInstance, so the registry
// holds the function that ends it.
ConfigDataManager* ConfigDataManager::getInstance() {
    if (s_instance == nullptr)
        s_instance = SingletonRegistry::joined(new ConfigDataManager(), &destroyInstance);
    return s_instance;
}

void ConfigDataManager::destroyInstance() {
    if (s_instance == nullptr) return;
    ConfigDataManager* instance = s_instance;
    // The pointer is cleared before the release, so code that runs during destruction cannot be
    // handed the dying object.
    s_instance = nullptr;
    instance->release();
}

ConfigDataManager::ConfigDataManager() {
    char buf[64];
    // The two image lists and the angle list share one index: entry 0 is ui_Angle1.png with 90
    // degrees, entry 4 is ui_Angle5.png with -90. A change to one list has to be made in all
    // three.
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(buf, sizeof buf, "ui_Angle%d.png", i);
        m_ImageArr.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "ui_Angle%d_selected.png", i);
        m_ImageSelectArr.emplace_back(buf);
    }
    m_AngleArr = {"90\u00b0", "45\u00b0", "0\u00b0", "-45\u00b0", "-90\u00b0"};
    joystickData = JoystickData::create();
    deviceBlueName = {"QVbot", "Di_Dazidor_O1D"};
    chooseFirstRunLanguage();
}

ConfigDataManager::~ConfigDataManager() {
    delete joystickData;
    // This covers an object whose last reference is dropped without destroyInstance. The
    // comparison keeps a newer instance's pointer from being cleared by an older one.
    if (s_instance == this) s_instance = nullptr;
}

// The phone's language is consulted once, as the stored flag then stops later runs at the early
// return. Those runs start in English and rely on LoadingJson to bring back the saved language. A
// first run also makes the phone's language the fallback for setLanguageType.
void ConfigDataManager::chooseFirstRunLanguage() {
    m_LanguageType = LanguageEnglish;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getBoolForKey(kPhoneLanguageKey, false)) return;
    settings->setBoolForKey(kPhoneLanguageKey, true);
    const bool chinese =
        engine::Application::getCurrentLanguage() == engine::Application::LanguageType::CHINESE;
    m_LanguageType = chinese ? LanguageChinese : LanguageEnglish;
    m_defaultLanguage = m_LanguageType;
}

// Only the lists named here are emptied. The language, skin, sound settings and build manuals keep
// their values, so this is no full reset.
bool ConfigDataManager::init() {
    speech.clear();
    singleFirmUpdate.clear();
    firmUpdateZu.clear();
    firmUpdateAll.clear();
    imageDisplay.clear();
    configSensors.clear();
    remainSensors.clear();
    deletedSensors.clear();
    firmVector.clear();
    soundVector.clear();
    skinVector.clear();
    return true;
}

// Values outside the two known languages, such as a 7 cast from a stored number, are replaced by
// the default language, so the path methods have a folder for whatever was asked.
void ConfigDataManager::setLanguageType(eLanguageType value) {
    if (value != LanguageChinese && value != LanguageEnglish) {
        engine::log("language %d is unknown, %d taken", static_cast<int>(value),
                    static_cast<int>(m_defaultLanguage));
        value = m_defaultLanguage;
    }
    m_LanguageType = value;
}

// ---- config.json ----

bool ConfigDataManager::readStoredDocument(const std::string& path, rapidjson::Document* doc) const {
    // True means the file was read, parsed and holds an object, so callers can use its members
    // without further checks.
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(path, &text)) return false;
    return jsonread::readJson(*doc, text) && doc->IsObject();
}

namespace {

// Reads an integer member; false when absent or of another type (logged).
bool readIntMember(const rapidjson::Value& doc, const char* key, int* out) {
    // The output is left untouched on failure, which lets LoadingJson reuse one variable for all
    // its members. A number such as 3.0 or 3000000000 is not an int for the parser and is ignored
    // as well.
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) return false;
    if (!it->value.IsInt()) {
        engine::log("config: \"%s\" is not an integer, ignored", key);
        return false;
    }
    *out = it->value.GetInt();
    return true;
}

}  // namespace

// Each member is optional, and one that is absent or of the wrong type leaves the current value in
// place. The sensor list is the exception: it is emptied first, even if the file turns out to be
// unreadable, and the stored sensor entries are not read back here.
void ConfigDataManager::LoadingJson(const std::string& name) {
    const std::string path = writablePath(name);
    configSensors.clear();
    engine::log("LoadingJson one");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string text;
    if (!files->getContents(path, &text)) {
        // Opened for writing and closed at once. There is nothing to keep whole, so no
        // atomic replace; an existing file (unreadable, say) is never emptied.
        if (std::FILE* created = std::fopen(path.c_str(), "wx")) std::fclose(created);
        engine::log("LoadingJson two");
        return;
    }
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, text)) {
        engine::log("LoadingJson three");
        return;
    }
    if (!doc.IsObject()) {
        // It parses, so it is no parse error: there are just no members to take.
        engine::log("config: the document is not an object, nothing taken");
        engine::log("LoadingJson four");
        return;
    }

    int value = 0;
    // The stored language counts only once the first-run choice has been recorded. It goes through
    // setLanguageType so that an unknown number falls back to the default.
    if (engine::UserDefault::getInstance()->getBoolForKey(kPhoneLanguageKey, false) &&
        readIntMember(doc, "languageType", &value)) {
        setLanguageType(static_cast<eLanguageType>(value));
    }
    if (readIntMember(doc, "skinIndex", &value)) m_SkinIndex = value;
    if (readIntMember(doc, "appEffect", &value)) m_AppEffect = value;
    if (readIntMember(doc, "robotEffect", &value)) m_RobotEffect = value;
    // Whole and fractional numbers are both accepted here, while buildConfigJson writes the volume
    // cut to an integer. A loaded 55.7 stays 55.7 in memory and is saved as 55.
    auto volume = doc.FindMember("robotVolume");
    if (volume != doc.MemberEnd()) {
        if (volume->value.IsNumber()) {
            m_RobotVolume = volume->value.GetDouble();
        } else {
            engine::log("config: \"robotVolume\" is not a number, ignored");
        }
    }
    if (readIntMember(doc, "sensorNum", &value)) m_SensorNum = value;
    auto dots = doc.FindMember("dotMatrix");
    if (dots != doc.MemberEnd()) {
        if (!dots->value.IsArray()) {
            engine::log("config: \"dotMatrix\" is not an array, ignored");
        } else if (!dots->value.Empty()) {
            // The dots are gathered in a separate list and taken over only if all of them are
            // integers, so [1, 0, "x"] leaves the old picture whole. An empty array also keeps the
            // old picture.
            std::vector<int> picture;
            bool allInts = true;
            for (const auto& dot : dots->value.GetArray()) {
                if (!dot.IsInt()) {
                    allInts = false;
                    break;
                }
                picture.push_back(dot.GetInt());
            }
            if (allInts) {
                imageDisplay = picture;
            } else {
                engine::log("config: \"dotMatrix\" holds a non-integer, ignored");
            }
        }
    }
    engine::log("LoadingJson four");
}

// Members are added in a fixed order, so equal settings give equal text.
// SaveConfigJsonInBackground depends on that when it compares the text with the file.
std::string ConfigDataManager::buildConfigJson() const {
    rapidjson::Document doc;
    doc.SetObject();
    auto& alloc = doc.GetAllocator();
    doc.AddMember("languageType", static_cast<int>(m_LanguageType), alloc);
    doc.AddMember("skinIndex", m_SkinIndex, alloc);
    doc.AddMember("appEffect", m_AppEffect, alloc);
    doc.AddMember("robotEffect", m_RobotEffect, alloc);
    doc.AddMember("robotVolume", truncatedInt(m_RobotVolume), alloc);
    // The count comes from the list written below and not from m_SensorNum, so it matches the
    // entries in the same document.
    doc.AddMember("sensorNum", static_cast<int>(configSensors.size()), alloc);
    rapidjson::Value dots(rapidjson::kArrayType);
    for (int dot : imageDisplay) dots.PushBack(dot, alloc);
    doc.AddMember("dotMatrix", dots, alloc);
    // The sensors become members of one object, which is then the single element of an array. Two
    // sensors give "sensor":[{"sensor0":{...},"sensor1":{...}}].
    rapidjson::Value sensors(rapidjson::kObjectType);
    char key[32];
    for (size_t i = 0; i < configSensors.size(); ++i) {
        rapidjson::Value entry(rapidjson::kObjectType);
        configSensors[i].writeConfigMembers(entry, alloc);
        std::snprintf(key, sizeof key, "sensor%zu", i);
        // The key is built with the allocator, which copies its characters. The buffer is
        // overwritten on the next pass, so a key that merely referred to it would change with it.
        sensors.AddMember(rapidjson::Value(key, alloc), entry, alloc);
    }
    rapidjson::Value sensorArray(rapidjson::kArrayType);
    sensorArray.PushBack(sensors, alloc);
    doc.AddMember("sensor", sensorArray, alloc);
    return toCompactJson(doc);
}

// True means that the old text was read and is either blank or a JSON object; only then does it
// describe a file still in place. A missing file gives false with nothing put aside. A blank file
// holds nothing worth keeping and may simply be overwritten.
bool ConfigDataManager::keepUnreadableAside(const std::string& path, std::string* old) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The new document replaces the file whole, so the old one is only read to keep a file
    // that does not parse, or cannot be read at all, from being lost.
    if (files->getContents(path, old)) {
        rapidjson::Document doc;
        if (!isBlank(*old) && (!jsonread::readJson(doc, *old) || !doc.IsObject())) {
            storedfile::keepAside(path);
            return false;
        }
        return true;
    }
    if (files->isFileExist(path)) storedfile::keepAside(path);
    return false;
}

bool ConfigDataManager::SaveConfigJson(const std::string& name) {
    const std::string path = writablePath(name);
    std::string old;
    // The result is not needed here: whether the old file was kept, put aside or absent, the new
    // document is written in full.
    keepUnreadableAside(path, &old);
    if (!engine::FileUtils::getInstance()->writeStringToFile(buildConfigJson(), path)) {
        engine::log("%s could not be written", name.c_str());
        return false;
    }
    return true;
}

void ConfigDataManager::SaveConfigJsonInBackground(const std::string& name) {
    const std::string path = writablePath(name);
    std::string old;
    // Reading the old file and building the text happen on the calling thread, so the document
    // shows the settings as they are at this call. The writer receives only finished text and
    // never touches this object's fields.
    const bool kept = keepUnreadableAside(path, &old);
    std::string document = buildConfigJson();
    // The file read just now holds this document already: there is nothing to write.
    if (kept && old == document) return;
    engine::BackgroundWriter::write(path, std::move(document), name + " could not be written");
}

// This edits the file alone. The lists in memory stay, and the next save builds the member again
// from them, so a lasting removal needs the memory cleared too. A file that is missing or is no
// JSON object is left as it is.
void ConfigDataManager::removeStoredMember(const std::string& name, const char* member) {
    const std::string path = writablePath(name);
    rapidjson::Document doc;
    if (!readStoredDocument(path, &doc)) return;
    doc.RemoveMember(member);
    engine::FileUtils::getInstance()->writeStringToFile(toCompactJson(doc), path);
}

void ConfigDataManager::removeAllSensor(const std::string& name) { removeStoredMember(name, "sensor"); }

void ConfigDataManager::removeDot(const std::string& name) { removeStoredMember(name, "dotMatrix"); }

int ConfigDataManager::getScrollPositionByIndex(int index, float step) const {
    // The product is formed in double and cut toward zero, so index 3 with step 45.5 gives -136.5
    // and returns -136. Very large products stop at the int limits.
    const double offset = -(static_cast<double>(index) * static_cast<double>(step));
    return truncatedInt(offset);
}

// The dump always covers Sensor::kReportSize bytes, so the caller must pass a buffer at least that
// long. Each byte becomes two hex digits and a space: 10 prints as "0a ".
void ConfigDataManager::printMessage(const std::string& label, const unsigned char* bytes,
                                     bool enabled) const {
    if (!enabled || bytes == nullptr) return;
    std::string hex;
    char buf[8];
    for (int i = 0; i < Sensor::kReportSize; ++i) {
        std::snprintf(buf, sizeof buf, "%02x ", bytes[i]);
        hex += buf;
    }
    engine::log("%s->%s", label.c_str(), hex.c_str());
}

// ---- Resource paths ----

std::string ConfigDataManager::fullPathForSkin(const std::string& name) const {
    // The two zeros are a fixed prefix, not padding: index 1 gives "skin001/" and index 12 gives
    // "skin0012/". The folder names have to follow that pattern.
    return "skin00" + std::to_string(m_SkinIndex) + "/" + name;
}

std::string ConfigDataManager::fullPathForLanguage(const std::string& name) const {
    return kLanguageFolders[m_LanguageType == LanguageChinese ? 0 : 1] + name;
}

std::string ConfigDataManager::getCurLanguage() const {
    const std::string& folder = kLanguageFolders[m_LanguageType == LanguageChinese ? 0 : 1];
    // The language name is the folder's text up to its first slash. A folder without a slash is
    // returned whole, because substr then runs to the end.
    return folder.substr(0, folder.find('/'));
}

bool ConfigDataManager::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The characters are taken as unsigned, so the bytes of a non-ASCII UTF-8 name are 128 or more
    // and pass. As signed values they would be negative and be refused as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool ConfigDataManager::copyFile(const std::string& name) {
    // The name may hold sub-folders, each of them a safe name.
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // Each piece between slashes is tested alone: "a/b.json" checks "a" and then "b.json".
        // Names such as "/a", "a//b", "a/" and "a/../b" are refused, as one of their pieces is
        // empty or "..". For the last piece the length is npos, which takes the rest.
        if (!isSafeFileName(name.substr(start, slash == std::string::npos ? slash : slash - start))) {
            engine::log("copyFile: refused name %s", name.c_str());
            return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string target = writablePath(name);
    // A file already in the writable folder counts as success and is not replaced, so local
    // changes to it survive, and a newer bundled resource does not reach it this way.
    if (files->isFileExist(target)) return true;
    const std::string source = files->fullPathForFilename(name);
    std::string text;
    if (source.empty() || !files->getContents(source, &text)) {
        engine::log("copyFile: no resource %s", name.c_str());
        return false;
    }
    engine::log("%s", target.c_str());
    engine::log("%s", text.c_str());
    return files->writeStringToFile(text, target);
}

// ---- Skins ----

void ConfigDataManager::addSkinVector(const std::vector<Skin>& skins) {
    skinVector.clear();
    for (const Skin& skin : skins) {
        engine::log("name:%s", skin.name.c_str());
        skinVector.push_back(skin);
    }
}

void ConfigDataManager::deleteSkinVector() { skinVector.clear(); }

void ConfigDataManager::removeSkinByType(int type) {
    // All skins of the type go, not just the first, and the others keep their order.
    skinVector.erase(std::remove_if(skinVector.begin(), skinVector.end(),
                                    [type](const Skin& skin) { return skin.type == type; }),
                     skinVector.end());
}

void ConfigDataManager::modifyDowingByType(int type, bool flag) {
    for (Skin& skin : skinVector) {
        if (skin.type == type) skin.downloading = flag;
    }
}

void ConfigDataManager::modiyPauseStateByType(int type, bool flag) {
    for (Skin& skin : skinVector) {
        if (skin.type == type) skin.paused = flag;
    }
}

bool ConfigDataManager::saveSkinFile(const std::string& text, const std::string& fileName,
                                     const std::string& path) {
    if (!isSafeFileName(fileName)) {
        engine::log("saveSkinFile: refused file name %s", fileName.c_str());
        return false;
    }
    // The two parts are joined with nothing between them, so path must end in its own separator:
    // "skins" and "a.png" would give "skinsa.png".
    return engine::FileUtils::getInstance()->writeStringToFile(text, path + fileName);
}

// ---- Build manuals ----

void ConfigDataManager::clearManualVector() { m_buildManualData.clear(); }

void ConfigDataManager::addManualElement(const manual& item) { m_buildManualData.push_back(item); }

manual ConfigDataManager::getbuildManElement(size_t index) const {
    // An index past the end yields a default-constructed entry instead of failing. The index is
    // unsigned, so a -1 passed in becomes a huge value and is caught here as well. The result is a
    // copy, and changing it does not alter the list.
    if (index >= m_buildManualData.size()) return manual();
    return m_buildManualData[index];
}

void ConfigDataManager::print_build_manual() const {
    for (const manual& item : m_buildManualData) {
        engine::log("\nname =%s,\ntype =%s,\nlocalversion =%s,\nserviceversion=%s.\n", item.name.c_str(),
                    item.type.c_str(), item.localVersion.c_str(), item.serverVersion.c_str());
    }
}

// ---- Product type and release flags ----

void ConfigDataManager::setTavoType(int type) {
    tavoType = type;
    const ServerBases& bases = serverBases();
    QVbotFormalUrl = bases.formal.c_str();
    QVbotFormalUrl2 = bases.formal2.c_str();
    QVbotInFormalUrl = bases.informal.c_str();
    if (type == 0) {
        typeStr = "Firmupgrade";
    } else if (type == 1) {
        typeStr = "OffRoadUpdate";
    } else {
        typeStr.clear();
    }
}

// Most flags return to the values they start with, but IsDevelopmentBoard starts as true and
// becomes false here. The addresses, the product type and typeStr are not touched.
void ConfigDataManager::resetPubilcVersion() {
    VersionDivision = 1;
    UpdateSensorUserType = 1;
    isShowSetting = false;
    userType = 0;
    ManualIsPublish = 0;
    ConfigIsForceSensorUpdata = false;
    ConfigIsForceUpdataFirm = false;
    IsDevelopmentBoard = false;
}

void ConfigDataManager::setServerBaseAddresses(const std::string& formal, const std::string& formal2,
                                               const std::string& informal) {
    ServerBases& bases = serverBases();
    bases.formal = formal;
    bases.formal2 = formal2;
    bases.informal = informal;
    // Assigning a string may move its characters, so the global pointers are taken again after the
    // new values are in place. The strings are also what later setTavoType calls restore.
    QVbotFormalUrl = bases.formal.c_str();
    QVbotFormalUrl2 = bases.formal2.c_str();
    QVbotInFormalUrl = bases.informal.c_str();
}
