/*
 * Finds a display name for a device id by searching two JSON files and, failing both, picking a
 * default name and storing it. The constructor prepares the folder and both paths and loads the
 * default names into memory; the files themselves are read again at each lookup, so edits to them
 * show without a restart. Lookups share one search routine that differs only in the member names
 * it is given. Saving either begins a new local file or parses the existing one, changes one entry
 * and writes the whole document back.
 */
#include "link/BlueAliasManager.h"

#include <ctime>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/JsonRead.h"
#include "app/base/StoredFile.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// The file names are appended directly to this text, so it must keep its trailing slash.
constexpr const char kFolder[] = "bluetoothDir/";
constexpr const char kLocalFile[] = "bluetoothLocal.json";
constexpr const char kServiceFile[] = "bluetoothService.json";
constexpr const char kDefaultsResource[] = "bluetoothName/bluetLocalName.json";

// These texts are the member names of the three JSON files. The local file is written and read
// with the same constants, so changing one hides the names already saved under the old one.
constexpr const char kDefaults[] = "default_name";
constexpr const char kDefaultName[] = "random_name";
constexpr const char kAliases[] = "info";
constexpr const char kAlias[] = "alias_name";
constexpr const char kInstructions[] = "Instructions";
constexpr const char kInstructionsValue[] = "BluetoothMatch";
constexpr const char kList[] = "Bluetooth";
constexpr const char kName[] = "name";
constexpr const char kId[] = "UUID";

// Copies the text into the document's allocator, so the value stays valid after the string it came
// from is gone.
rapidjson::Value textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value value;
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
}

// Gives an empty string for a missing member, a member that is not text and a value that is not an
// object, so callers need no checks of their own before reading a name.
std::string textOf(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) return std::string();
    auto it = object.FindMember(member);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Tells an absent member from an empty text, which textOf cannot. Without it an empty id would
// match the first entry that lacks the id member.
bool hasMemberText(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) return false;
    auto it = object.FindMember(member);
    return it != object.MemberEnd() && it->value.IsString();
}

std::string compactText(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

enum class Read { Missing, Broken, Parsed };

Read readObject(const std::string& path, rapidjson::Document* doc) {
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(path, &text)) return Read::Missing;
    if (!jsonread::readJson(*doc, text) || !doc->IsObject()) return Read::Broken;
    return Read::Parsed;
}

// The `result` text of the first object in the array `list` whose `key` text equals `id`.
std::string lookUp(const std::string& path, const char* list, const std::string& key, const char* result,
                   const std::string& id) {
    // The document is parsed anew on each call and dropped at the end; the result is a copied
    // string, so nothing points into it afterwards.
    rapidjson::Document doc;
    switch (readObject(path, &doc)) {
        case Read::Missing:
            engine::log("file is not exit");
            return std::string();
        case Read::Broken:
            engine::log("Data analytical failure");
            return std::string();
        case Read::Parsed:
            break;
    }
    auto it = doc.FindMember(list);
    if (it == doc.MemberEnd() || !it->value.IsArray()) return std::string();
    for (const rapidjson::Value& entry : it->value.GetArray()) {
        // The first match ends the search even when its result member is missing or empty. The
        // caller then gets an empty string and treats it like no match.
        if (hasMemberText(entry, key.c_str()) && textOf(entry, key.c_str()) == id)
            return textOf(entry, result);
    }
    return std::string();
}

}  // namespace

BlueAliasManager* BlueAliasManager::m_blueAliasManager = nullptr;

BlueAliasManager* BlueAliasManager::getInstance() {
    if (!m_blueAliasManager) m_blueAliasManager = new BlueAliasManager();
    return m_blueAliasManager;
}

// The static pointer is cleared by the destructor, not here, so a new instance is made only once
// the last reference to this one has been released.
void BlueAliasManager::destroyInstance() {
    if (m_blueAliasManager) m_blueAliasManager->release();
}

// The folder is created before anything else because saveData writes into it later. The platform
// key set here is the member name under which the alias file holds ids.
BlueAliasManager::BlueAliasManager() : m_platformKey("mac") {
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kFolder;
    if (!files->isDirectoryExist(folder)) {
        files->createDirectory(folder);
        engine::log("%s", folder.c_str());
    }
    m_randomBlueName.clear();
    m_localFilePath = folder + kLocalFile;
    m_serviceFilePath = folder + kServiceFile;
    loadStringforLocalPath(files->fullPathForFilename(kDefaultsResource));
}

BlueAliasManager::~BlueAliasManager() {
    if (m_blueAliasManager == this) m_blueAliasManager = nullptr;
}

// Names are appended to those already in memory, so calling this a second time with the same file
// lists each name twice. A missing or broken file leaves the list as it was.
void BlueAliasManager::loadStringforLocalPath(std::string path) {
    rapidjson::Document doc;
    switch (readObject(path, &doc)) {
        case Read::Missing:
            engine::log("%s is not exit. loading bluetooth name failed", path.c_str());
            return;
        case Read::Broken:
            engine::log("%s parse error,loading bluetooth name failed", path.c_str());
            return;
        case Read::Parsed:
            break;
    }
    auto it = doc.FindMember(kDefaults);
    if (it != doc.MemberEnd() && it->value.IsArray()) {
        for (const rapidjson::Value& entry : it->value.GetArray()) {
            // An entry without a name gives none; an empty name would become a robot's name.
            const std::string name = textOf(entry, kDefaultName);
            if (!name.empty()) m_randomBlueName.push_back(name);
        }
    }
    for (const std::string& name : m_randomBlueName) engine::log("BlueAliasManagerName: %s", name.c_str());
    engine::log("size = %lu", static_cast<unsigned long>(m_randomBlueName.size()));
}

// Only the last step writes. Once it has saved a default name, the next call for the same id finds
// it in the local file and the clock no longer matters. An alias from the service file is returned
// without being stored locally, so it applies just as long as that file holds it.
std::string BlueAliasManager::readDataForUserId(std::string id) {
    std::string name = getServiceNameForUuid(id);
    if (!name.empty()) return name;
    name = getLocalNameForUuid(id);
    if (!name.empty()) return name;
    return getRandomNameForUuid(id);
}

std::string BlueAliasManager::getServiceNameForUuid(std::string id, bool /*flag*/) {
    // With the platform key "mac", an entry matches when its "mac" text equals the id, and its
    // "alias_name" text is returned.
    return lookUp(m_serviceFilePath, kAliases, m_platformKey, kAlias, id);
}

std::string BlueAliasManager::getLocalNameForUuid(std::string id, bool /*flag*/) {
    return lookUp(m_localFilePath, kList, kId, kName, id);
}

std::string BlueAliasManager::getRandomNameForUuid(std::string id, bool /*flag*/) {
    if (m_randomBlueName.empty()) return std::string();
    const long long n = static_cast<long long>(m_randomBlueName.size());
    const long long seconds = engine::Clock::wallClockMillis() / 1000;
    // With 5 names and a clock at 12000 ms, 12 % 5 picks index 2. In C++ the remainder takes the
    // sign of the dividend, so a clock before 1970 gives a negative index, which is replaced by 0
    // below.
    long long index = seconds % n;
    engine::log("dt = %d", static_cast<int>(index));
    if (index < 0 || index >= n) index = 0;
    const std::string name = m_randomBlueName[static_cast<std::size_t>(index)];
    // The result of the save is not looked at: the name is returned even if it could not be
    // stored, and a later call may then pick another one.
    saveData(id, name);
    return name;
}

bool BlueAliasManager::saveData(std::string id, std::string name, bool /*flag*/) {
    if (engine::FileUtils::getInstance()->isFileExist(m_localFilePath)) return addBlueData(id, name);
    return writeFresh(id, name);
}

// Builds the document from the inside out, because AddMember and PushBack move their argument and
// leave it null: the entry must be filled before it joins the list, and the list before it joins
// the document.
bool BlueAliasManager::writeFresh(const std::string& id, const std::string& name) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& allocator = doc.GetAllocator();
    doc.AddMember(kInstructions, rapidjson::Value(kInstructionsValue, allocator), allocator);
    rapidjson::Value list(rapidjson::kArrayType);
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember(kName, textValue(name, allocator), allocator);
    entry.AddMember(kId, textValue(id, allocator), allocator);
    list.PushBack(entry, allocator);
    doc.AddMember(kList, list, allocator);
    return engine::FileUtils::getInstance()->writeStringToFile(compactText(doc), m_localFilePath);
}

bool BlueAliasManager::addBlueData(std::string id, std::string name) {
    rapidjson::Document doc;
    if (readObject(m_localFilePath, &doc) != Read::Parsed) {
        engine::log("Data analytical failure");
        // The names in it stay readable beside the fresh file.
        storedfile::keepAside(m_localFilePath);
        return writeFresh(id, name);
    }
    auto& allocator = doc.GetAllocator();
    auto it = doc.FindMember(kList);
    if (it == doc.MemberEnd()) {
        doc.AddMember(kList, rapidjson::Value(rapidjson::kArrayType), allocator);
        // Adding a member can move the member storage, so the iterator from before is not reused
        // and the list is looked up again.
        it = doc.FindMember(kList);
    } else if (!it->value.IsArray()) {
        engine::log("Data analytical failure");
        storedfile::keepAside(m_localFilePath);
        return writeFresh(id, name);
    }
    bool replaced = false;
    for (rapidjson::Value& entry : it->value.GetArray()) {
        // Updates just the first entry of the id, which is also the one lookUp returns, so the new
        // name is the one read next time.
        if (hasMemberText(entry, kId) && textOf(entry, kId) == id) {
            auto nameIt = entry.FindMember(kName);
            if (nameIt != entry.MemberEnd()) {
                nameIt->value = textValue(name, allocator);
            } else {
                entry.AddMember(kName, textValue(name, allocator), allocator);
            }
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember(kName, textValue(name, allocator), allocator);
        entry.AddMember(kId, textValue(id, allocator), allocator);
        it->value.PushBack(entry, allocator);
    }
    // The parsed document is written back whole, so members and entries this class does not know
    // are carried over.
    return engine::FileUtils::getInstance()->writeStringToFile(compactText(doc), m_localFilePath);
}
