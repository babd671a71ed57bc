/*
 * Stores one name per robot address in a JSON file, hands out default names and offers a few text
 * and file helpers. Reading and saving both parse the file afresh; between calls only the speech
 * flag, the pool of unused default names and the registered screens stay in memory. The flag
 * travels with the names: an unsuccessful readData may change it, and saveData writes the current
 * value into the file. A drawn default name leaves the pool, which is refilled when it runs low.
 */
#include "link/BlueNameData.h"

#include <cctype>
#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "app/base/SingletonRegistry.h"
#include "app/base/StoredFile.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

BlueNameData* s_instance = nullptr;

constexpr const char kInstructions[] = "Instructions";
constexpr const char kInstructionsValue[] = "BluetoothMatch";
constexpr const char kSpeech[] = "m_speechrecognition";
constexpr const char kList[] = "Bluetooth";
constexpr const char kName[] = "name";
// Addresses are stored under this member name. Reading and writing share it, so changing it would
// make every saved name unfindable.
constexpr const char kAddress[] = "UUID";

rapidjson::Value textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value value;
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
}

rapidjson::Value robotEntry(const std::string& address, const std::string& name,
                            rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember(kName, textValue(name, allocator), allocator);
    entry.AddMember(kAddress, textValue(address, allocator), allocator);
    return entry;
}

// Compares by stored length, so the match is exact and case-sensitive. An entry that is not an
// object or has no text address simply does not match, which lets the loops pass over it.
bool hasAddress(const rapidjson::Value& entry, const std::string& address) {
    if (!entry.IsObject()) return false;
    auto it = entry.FindMember(kAddress);
    if (it == entry.MemberEnd() || !it->value.IsString()) return false;
    return std::string(it->value.GetString(), it->value.GetStringLength()) == address;
}

std::string compactText(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The parsed file; false (and the log line) when it is not a JSON object.
bool parseStored(const std::string& text, rapidjson::Document* doc) {
    if (!jsonread::readJson(*doc, text) || !doc->IsObject()) {
        engine::log("Data analytical failure");
        return false;
    }
    return true;
}

}  // namespace

BlueNameData* BlueNameData::getInstance() {
    if (!s_instance) {
        auto* store = new BlueNameData();
        if (!store->init()) {
            delete store;
            return nullptr;
        }
        // The autorelease pool will drop the reference that came with new; retain adds the one the
        // store keeps for itself, which destroyInstance gives back. Without retain, s_instance
        // would dangle once the pool drains.
        store->autorelease();
        store->retain();
        SingletonRegistry::join(&destroyInstance);
        s_instance = store;
    }
    return s_instance;
}

void BlueNameData::destroyInstance() {
    BlueNameData* store = s_instance;
    // Cleared before the release, so that code run during destruction cannot get the dying store
    // from getInstance.
    s_instance = nullptr;
    if (store) store->release();
}

bool BlueNameData::init() {
    if (!engine::Layer::init()) return false;
    refillPool();
    return true;
}

const std::vector<std::string>& BlueNameData::defaultNames() {
    // Product setting: short pet names, each ending in the same word, as text keys: a name is
    // drawn in the language of the screen that shows it.
    static const std::vector<std::string> names = {
        "robot_pet_name_01", "robot_pet_name_02", "robot_pet_name_03", "robot_pet_name_04",
        "robot_pet_name_05", "robot_pet_name_06", "robot_pet_name_07", "robot_pet_name_08",
        "robot_pet_name_09", "robot_pet_name_10", "robot_pet_name_11",
    };
    return names;
}

// Replaces the pool outright: names left in it are not kept, and names drawn earlier become
// available again.
void BlueNameData::refillPool() { m_randomBlueName = defaultNames(); }

std::string BlueNameData::filePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool BlueNameData::saveData(std::string address, std::string name) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = filePath();
    std::string stored;
    rapidjson::Document doc;
    const bool present = files->getContents(path, &stored);
    // The file is usable when it parses to an object whose list, if there is one, is an array. An
    // object without the list is still usable and gets an empty one further down, keeping its
    // other members.
    bool usable = present && parseStored(stored, &doc);
    rapidjson::Value::MemberIterator listIt;
    if (usable) {
        listIt = doc.FindMember(kList);
        if (listIt != doc.MemberEnd() && !listIt->value.IsArray()) {
            engine::log("Data analytical failure");
            usable = false;
        }
    }
    if (!usable) {
        // A broken file would block every later save: it is kept aside and a fresh one begun.
        if (present) storedfile::keepAside(path);
        // The document may still hold the rejected content, so it is turned into an empty object
        // before the members are added.
        doc.SetObject();
        auto& allocator = doc.GetAllocator();
        doc.AddMember(kInstructions, rapidjson::Value(kInstructionsValue, allocator), allocator);
        doc.AddMember(kSpeech, m_speechrecognition, allocator);
        rapidjson::Value list(rapidjson::kArrayType);
        list.PushBack(robotEntry(address, name, allocator), allocator);
        doc.AddMember(kList, list, allocator);
        return files->writeStringToFile(compactText(doc), path);
    }
    auto& allocator = doc.GetAllocator();

    auto speech = doc.FindMember(kSpeech);
    // The flag in memory overwrites the stored one, but a file without this member does not gain
    // it.
    if (speech != doc.MemberEnd()) speech->value.SetInt(m_speechrecognition);

    listIt = doc.FindMember(kList);
    if (listIt == doc.MemberEnd()) {
        doc.AddMember(kList, rapidjson::Value(rapidjson::kArrayType), allocator);
        // Adding the list may have moved the members, so the iterator is fetched again before it
        // is used.
        listIt = doc.FindMember(kList);
    }
    rapidjson::Value& list = listIt->value;
    bool matched = false;
    for (auto& entry : list.GetArray()) {
        // There is no break after a match: if two entries carry the same address, both get the new
        // name, so readData returns it whichever comes first.
        if (!hasAddress(entry, address)) continue;
        matched = true;
        auto nameIt = entry.FindMember(kName);
        if (nameIt != entry.MemberEnd()) {
            nameIt->value = textValue(name, allocator);
        } else {
            entry.AddMember(kName, textValue(name, allocator), allocator);
        }
    }
    if (!matched) list.PushBack(robotEntry(address, name, allocator), allocator);

    const std::string text = compactText(doc);
    // The robots' addresses stay out of the log.
    engine::log("bluetooth.json: %u robot name(s) saved", static_cast<unsigned>(list.Size()));
    return files->writeStringToFile(text, path);
}

// An empty result has several causes, and the flag tells some of them apart: a missing file leaves
// it unchanged, a broken one sets it to 1, and an address that is not listed takes the stored
// value, or 0 if that is absent or not an integer. When the address is found the flag is not
// touched, even if its entry has no readable name.
std::string BlueNameData::readData(std::string address) {
    std::string stored;
    if (!engine::FileUtils::getInstance()->getContents(filePath(), &stored)) {
        engine::log("The file path does not exist");
        return std::string();
    }
    rapidjson::Document doc;
    if (!parseStored(stored, &doc)) {
        m_speechrecognition = 1;
        return std::string();
    }
    auto listIt = doc.FindMember(kList);
    if (listIt != doc.MemberEnd() && listIt->value.IsArray()) {
        for (const auto& entry : listIt->value.GetArray()) {
            if (!hasAddress(entry, address)) continue;
            auto nameIt = entry.FindMember(kName);
            if (nameIt == entry.MemberEnd() || !nameIt->value.IsString()) return std::string();
            return std::string(nameIt->value.GetString(), nameIt->value.GetStringLength());
        }
    }
    auto speech = doc.FindMember(kSpeech);
    m_speechrecognition = (speech != doc.MemberEnd() && speech->value.IsInt()) ? speech->value.GetInt() : 0;
    return std::string();
}

std::string BlueNameData::getCurRandomName() {
    // A pool of fewer than two names cannot be drawn from by the rule below.
    if (m_randomBlueName.size() < 2) refillPool();
    std::srand(static_cast<unsigned int>(engine::Clock::wallClockMillis() / 1000));
    const auto r = static_cast<std::size_t>(std::rand());
    // The index runs from 0 to size - 2, so the last key of the pool is not drawn. With the 11
    // defaults and r = 25, 25 % 10 gives index 5, the sixth key. The division is why at least two
    // names are needed: with one, the divisor would be 0.
    const std::size_t index = r % (m_randomBlueName.size() - 1);
    // The key is turned into text before the erase, while the index still points at it. The result
    // is plain text in the current language, so a name saved from it does not change when the
    // language does.
    std::string name = CultrureService::getInstance()->getString(m_randomBlueName[index]);
    m_randomBlueName.erase(m_randomBlueName.begin() + static_cast<std::ptrdiff_t>(index));
    return name;
}

// Returns the name even when saveData fails; the name has then left the pool without being stored.
std::string BlueNameData::getCurRandomName(std::string address) {
    std::string name = getCurRandomName();
    saveData(address, name);
    return name;
}

bool BlueNameData::checkTextChineseOrNumberOrLetter(std::string name) {
    // The limit counts bytes, not characters: five characters of three UTF-8 bytes each make 15
    // and pass, six make 18 and do not.
    if (name.empty() || name.size() > 15) return false;
    for (unsigned char c : name) {
        // The loop uses unsigned char because ispunct is undefined for negative values. Bytes from
        // 0x80 up belong to multi-byte characters and are not tested. The underscore counts as
        // punctuation and is refused here, though hasSpecialCharacters accepts it.
        if (c < 0x80 && std::ispunct(c)) return false;
    }
    return true;
}

bool BlueNameData::hasSpecialCharacters(std::string text) {
    for (unsigned char c : text) {
        // Spaces and each byte of a multi-byte character count as special here.
        if (!(std::isalnum(c) && c < 0x80) && c != '_') return true;
    }
    return false;
}

std::vector<std::string> BlueNameData::split(std::string text, std::string delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty delimiter would be found at the same position again and again and the loop below
    // would not end, so the text is returned as one piece.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The extra delimiter closes the last piece, so the loop needs no special case for it: "a,b"
    // becomes "a,b," and gives "a" and "b", while "a," gives "a" and an empty piece.
    text += delimiter;
    std::size_t from = 0;
    std::size_t at;
    while ((at = text.find(delimiter, from)) != std::string::npos) {
        pieces.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
    return pieces;
}

bool BlueNameData::copyFile(const std::string& path) {
    // The copy stays inside the writable folder.
    if (path.empty() || path[0] == '/' || path == ".." || path.rfind("../", 0) == 0 ||
        path.find("/../") != std::string::npos ||
        (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0)) {
        // Absolute paths and paths with a ".." step end here: "a/../b" and "a/.." are refused,
        // while "a..b" is an ordinary name and goes on.
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(path);
    if (source.empty()) return false;
    const std::vector<unsigned char> bytes = files->getDataFromFile(source);
    // An unreadable and an empty source both give no bytes; stopping here leaves any existing
    // target file as it is.
    if (bytes.empty()) return false;
    return files->writeDataToFile(bytes, files->getWritablePath() + path);
}
