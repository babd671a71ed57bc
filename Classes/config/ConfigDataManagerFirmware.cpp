// The configuration model's firmware and voice-library catalogue, the update selections and
// the texts of the controller's update answers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include <rapidjson/document.h>

#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// A missing key and a value that is not a string both come back empty; where the difference
// matters, hasText is asked first. The length is passed on, so a NUL inside the value does not cut
// it.
std::string textOf(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

bool hasText(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString();
}

// The server's address of a file: the part after the first full stop, after the main API
// base address; empty when there is no full stop.
std::string downloadAddress(const std::string& address) {
    // "abc.files/a.bin" gives the base address followed by "files/a.bin": what stands before the
    // first full stop is dropped, later full stops stay.
    const size_t stop = address.find('.');
    if (stop == std::string::npos) return std::string();
    return std::string(QVbotFormalUrl) + address.substr(stop + 1);
}

// The index of an entry name "firm<n>" (n in decimal as "%d" writes it); -1 for any other.
long entryIndex(const std::string& name) {
    static const std::string prefix = "firm";
    // A name shorter than the prefix compares unequal here, so the substr below starts within the
    // text.
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits, so the largest index is 999999999 and fits a 32-bit long.
    if (digits.empty() || digits.size() > 9) return -1;
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    // "firm07" is refused while "firm7" and "firm0" pass, so two different names cannot give the
    // same index.
    if (digits.size() > 1 && digits[0] == '0') return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

void eraseFirst(std::vector<firmWare>* list) {
    if (!list->empty()) list->erase(list->begin());
}

void eraseById(std::vector<firmWare>* list, const std::string& id) {
    list->erase(std::remove_if(list->begin(), list->end(), [&id](const firmWare& f) { return f.id == id; }),
                list->end());
}

// Whether the server refused (an integer "error" other than 0).
bool refused(const rapidjson::Document& doc) {
    // An "error" that is absent or not an integer, such as the text "5", does not count as a
    // refusal.
    auto error = doc.FindMember("error");
    if (error == doc.MemberEnd() || !error->value.IsInt()) return false;
    engine::log("error:%d", error->value.GetInt());
    return error->value.GetInt() != 0;
}

// Whether "info" has the shape of a list: absent (an empty list), or an object whose
// "firmNum" is a number and "firm" an array where they are given.
bool listShaped(const rapidjson::Document& doc) {
    // serverInitFirmLocal relies on this before it empties the list: after a true answer it calls
    // GetInt on "firmNum" and Size on "firm" without testing their types again.
    auto info = doc.FindMember("info");
    if (info == doc.MemberEnd()) return true;
    if (!info->value.IsObject()) return false;
    auto count = info->value.FindMember("firmNum");
    if (count != info->value.MemberEnd() && !count->value.IsInt()) return false;
    auto firm = info->value.FindMember("firm");
    return firm == info->value.MemberEnd() || firm->value.IsArray();
}

}  // namespace

// ---- Filling ----

bool ConfigDataManager::serverInitFirmLocal(const std::string& text) {
    // Called before the text is parsed, so an unreadable answer is reported as an answer too.
    if (hooks().firmwareListAnswered) hooks().firmwareListAnswered();
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, text) || !doc.IsObject()) {
        engine::log("firmware catalogue cannot be parsed, ignored");
        return false;
    }
    if (refused(doc)) {
        engine::log("firmware catalogue refused, the list stays");
        return false;
    }
    // Whether the controller is up to date holds whatever the list looks like.
    if (hasText(doc, "status")) {
        const std::string status = textOf(doc, "status");
        if (hooks().setLastVersion) hooks().setLastVersion(status == "2");
        engine::log("status:%s", status.c_str());
    }
    if (hasText(doc, "msg")) engine::log("msg:%s", textOf(doc, "msg").c_str());
    if (!listShaped(doc)) {
        engine::log("firmware catalogue of the wrong shape, the list stays");
        return false;
    }

    // The refusals all lie above, so a bad answer leaves the old list in place; from here on it is
    // replaced. An answer without "info" ends with an empty list and true.
    firmVector.clear();
    auto found = doc.FindMember("info");
    if (found == doc.MemberEnd()) return true;
    const rapidjson::Value& info = found->value;
    auto count = info.FindMember("firmNum");
    // Without "firmNum" the count from an earlier call stays in force for the loop below.
    if (count != info.MemberEnd()) m_FirmNum = count->value.GetInt();
    auto firm = info.FindMember("firm");
    if (m_FirmNum <= 0 || firm == info.MemberEnd()) return true;

    const rapidjson::SizeType length = firm->value.Size();
    // Both limits apply: 2 announced with 5 elements reads 2, and 5 announced with 3 reads 3.
    // Skipped elements use up a position, so the list may end shorter than the count.
    for (rapidjson::SizeType i = 0; i < length && static_cast<long>(i) < m_FirmNum; ++i) {
        const rapidjson::Value& element = firm->value[i];
        if (!element.IsObject()) continue;
        firmWare entry;
        for (const auto& f : firmWare::catalogueFields()) {
            // The address is not stored as sent; it goes through downloadAddress below, and an
            // entry left without one is dropped.
            if (std::string(f.key) == "down_address") continue;
            if (hasText(element, f.key)) entry.*f.field = textOf(element, f.key);
        }
        entry.downAddress = downloadAddress(textOf(element, "down_address"));
        if (entry.downAddress.empty()) continue;
        // The file name becomes a file in "sensor/"; one that would leave it is refused.
        if (!isSafeFileName(entry.filename)) {
            engine::log("firmware entry %s refused: file name %s", entry.id.c_str(), entry.filename.c_str());
            continue;
        }
        firmVector.push_back(entry);
    }
    return true;
}

void ConfigDataManager::serverInitLocal(const std::string& name) {
    readDescriptionFile("sensor/", name, false, &firmVector);
}

void ConfigDataManager::serverInitLocal1(const std::string& name) {
    readDescriptionFile("sound/", name, true, &soundVector);
}

// Fills either list from a stored JSON file. The list is emptied before anything is checked, so a
// refused name, a missing file or unreadable text leaves it empty, where serverInitFirmLocal would
// keep the old entries.
void ConfigDataManager::readDescriptionFile(const std::string& folder, const std::string& name, bool voice,
                                            std::vector<firmWare>* list) {
    list->clear();
    if (!isSafeFileName(name)) {
        engine::log("description file %s refused", name.c_str());
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + folder + name;
    std::string text;
    if (!files->getContents(path, &text)) {
        // Without the hook the type is -1 and nothing is reported. With 0 or 1, a file that cannot
        // be read makes the controller count as up to date.
        const int network = hooks().networkType ? hooks().networkType() : -1;
        if ((network == 0 || network == 1) && hooks().setLastVersion) hooks().setLastVersion(true);
        return;
    }
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, text) || !doc.IsObject()) {
        engine::log("%s cannot be parsed, ignored", name.c_str());
        return;
    }

    // A reference, so the count read below lands in m_SoundNum or m_FirmNum and stays there after
    // the call.
    int& announced = voice ? m_SoundNum : m_FirmNum;
    if (hasText(doc, "firmNum")) {
        // The file holds the count as text, where the server sends a number: "3" gives 3, and text
        // without a leading number gives 0, which lets no entry through.
        announced = static_cast<int>(std::strtol(textOf(doc, "firmNum").c_str(), nullptr, 10));
    }
    auto firm = doc.FindMember("firm");
    if (firm == doc.MemberEnd() || !firm->value.IsObject()) return;

    // Entries "firm0", "firm1", ... below the announced count, in index order.
    std::map<long, const rapidjson::Value*> entries;
    // The map sorts by number, so "firm10" follows "firm2" wherever they stand in the file. With 3
    // announced, indexes 0 to 2 pass. The stored pointers lead into doc, which must not change
    // while the map is in use.
    for (const auto& member : firm->value.GetObject()) {
        const long index = entryIndex(std::string(member.name.GetString(), member.name.GetStringLength()));
        if (index < 0 || index >= announced || !member.value.IsObject()) continue;
        entries.emplace(index, &member.value);
    }

    // An empty id means that no controller entry was seen. Of several entries with id "3" the last
    // one read is kept.
    firmWare heldController;
    for (const auto& item : entries) {
        const rapidjson::Value& element = *item.second;
        firmWare entry;
        // A field is read when its key stands both here and in catalogueFields, which supplies the
        // member to write. The download address is not listed, so entries from a stored file keep
        // the default one.
        for (const char* key : {"id", "filename", "firmName", "firmVersion", "updataContent"}) {
            for (const auto& f : firmWare::catalogueFields()) {
                if (std::string(f.key) == key && hasText(element, key)) entry.*f.field = textOf(element, key);
            }
        }
        if (!isSafeFileName(entry.filename)) {
            engine::log("description entry %s refused: file name %s", entry.id.c_str(),
                        entry.filename.c_str());
            continue;
        }
        if (voice) {
            // Overwritten by each accepted voice entry, so the one with the highest index decides
            // the version.
            m_SversionSoundStr = entry.firmVersion;
            list->push_back(entry);
        } else if (entry.id == "3") {
            heldController = entry;
        } else {
            list->push_back(entry);
        }
    }
    // The main controller's firmware goes after the balance-board and voice-module firmware.
    if (!voice && !heldController.id.empty()) list->push_back(heldController);
}

// Drops the entries whose file is missing or empty from both lists. It looks at the lists as they
// stand, so it has to run after they are filled; it deletes no files.
void ConfigDataManager::keepInstalledFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    auto missing = [files](const std::string& path) {
        return !files->isFileExist(path) || files->getFileSize(path) <= 0;
    };
    const auto drop = [&](std::vector<firmWare>* list, const std::string& folder) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const firmWare& f) {
                                       const bool gone = missing(writable + folder + f.filename);
                                       if (gone)
                                           engine::log("firmware file %s missing or empty",
                                                       f.filename.c_str());
                                       return gone;
                                   }),
                    list->end());
    };
    drop(&firmVector, "sensor/");
    drop(&soundVector, "sound/");
}

// ---- Queries and edits ----

std::string ConfigDataManager::selectBinNameByID(const std::string& id) const {
    // The first match wins where an id occurs twice; an unknown id gives an empty text.
    for (const firmWare& f : firmVector) {
        if (f.id == id) return f.filename;
    }
    return std::string();
}

std::string ConfigDataManager::selectVersionNameByID(const std::string& id) const {
    for (const firmWare& f : firmVector) {
        if (f.id == id) return f.firmVersion;
    }
    return std::string();
}

void ConfigDataManager::eraseFirmOne() { eraseFirst(&firmVector); }

void ConfigDataManager::eraseSoundOne() { eraseFirst(&soundVector); }

void ConfigDataManager::deleteFirmById(const std::string& id) { eraseById(&firmVector, id); }

void ConfigDataManager::deleteSoundById(const std::string& id) { eraseById(&soundVector, id); }

void ConfigDataManager::deleteFirmByIndex(size_t index) {
    if (index >= firmVector.size()) return;
    // A copy, because remove_if moves elements while it compares; a reference into the vector
    // could change its value midway.
    const firmWare like = firmVector[index];
    firmVector.erase(std::remove_if(firmVector.begin(), firmVector.end(),
                                    [&like](const firmWare& f) {
                                        // The id and the download address are not compared, so
                                        // entries that differ in just those go together and one
                                        // call can remove several.
                                        return f.firmName == like.firmName &&
                                               f.firmVersion == like.firmVersion &&
                                               f.updataContent == like.updataContent &&
                                               f.filename == like.filename;
                                    }),
                     firmVector.end());
}

void ConfigDataManager::deleteZuFirmMember(const std::vector<int>& positions) {
    // Positions count in the list as it was before the call: {0, 2} on A, B, C, D leaves B, D.
    // Erasing one by one would shift the later positions. Repeated and out-of-range positions have
    // no effect.
    const std::set<int> gone(positions.begin(), positions.end());
    std::vector<firmWare> kept;
    for (size_t i = 0; i < firmVector.size(); ++i) {
        if (gone.count(static_cast<int>(i)) == 0) kept.push_back(firmVector[i]);
    }
    firmVector = kept;
}

// The download address is not copied: the entry keeps the one it had.
void ConfigDataManager::modifyFirm(size_t index, const firmWare& entry) {
    if (index >= firmVector.size()) return;
    firmWare& target = firmVector[index];
    target.id = entry.id;
    target.firmName = entry.firmName;
    target.firmVersion = entry.firmVersion;
    target.updataContent = entry.updataContent;
    target.filename = entry.filename;
}

void ConfigDataManager::deleteFirmAllMember() { firmVector.clear(); }

void ConfigDataManager::deleteSoundAllMember() { soundVector.clear(); }

void ConfigDataManager::removeAllFirm(const std::string& name) { removeStoredMember(name, "firm"); }

// True means the entry still has to be installed. Ids outside 1 to 3 and a forced update skip the
// comparison with the installed version.
bool ConfigDataManager::checkVersion(const std::string& id, const std::string& version) const {
    const long kind = std::strtol(id.c_str(), nullptr, 10);
    if (kind < 1 || kind > 3) return true;
    if (ConfigIsForceUpdataFirm) return true;
    const std::string installed =
        hooks().installedFirmware ? hooks().installedFirmware(static_cast<int>(kind)) : std::string();
    // Any difference counts, not just a newer version: installed "1.3" against "1.2" gives true.
    // Without the hook the installed version is empty, so a non-empty version gives true.
    return installed != version;
}

// Narrows firmVector itself to what checkVersion keeps, so the dropped entries are gone until the
// list is filled again. False means that nothing is left, or that the list was empty from the
// start.
bool ConfigDataManager::checkUpgradeList() {
    if (firmVector.empty()) return false;
    std::vector<firmWare> needed;
    for (const firmWare& f : firmVector) {
        if (checkVersion(f.id, f.firmVersion)) needed.push_back(f);
    }
    firmVector = needed;
    return !firmVector.empty();
}

// ---- Update selections ----

void ConfigDataManager::clearUpdateSelections() {
    // The setters below call this first, so after any of them no selection but its own holds
    // entries.
    singleFirmUpdate.clear();
    firmUpdateZu.clear();
    firmUpdateAll.clear();
    speech.clear();
}

void ConfigDataManager::setSingleFirmUpdate(const std::vector<std::string>& list) {
    clearUpdateSelections();
    singleFirmUpdate = list;
}

void ConfigDataManager::resetFirmUpdateZu(const std::vector<std::string>& list) {
    clearUpdateSelections();
    firmUpdateZu = list;
}

void ConfigDataManager::resetFirmUpdateAll(const std::vector<std::string>& list) {
    clearUpdateSelections();
    firmUpdateAll = list;
}

void ConfigDataManager::resetSpeech(const std::vector<std::string>& list) {
    clearUpdateSelections();
    speech = list;
}

// ---- Result texts ----

void ConfigDataManager::addPromptList(const std::string& text) {
    if (hooks().showPromptList) hooks().showPromptList(text);
}

QueryUpdateResult ConfigDataManager::getQueryUpdateResult(int code) const {
    QueryUpdateResult result;
    // The code is passed back even when the switch does not know it; the message then keeps its
    // default.
    result.code = code;
    CultrureService* texts = CultrureService::getInstance();
    switch (code) {
        case 1:
            result.message = "可以更新。";
            break;
        case 2:
            result.message = texts->getString("low battery");
            break;
        case 3:
            result.message = texts->getString("Version matching");
            break;
        case 4:
            result.message = texts->getString("Update explore failed");
            break;
        default:
            break;
    }
    return result;
}

UpdateResultData ConfigDataManager::getUpdateResultDate(int code, int module) const {
    static const std::map<int, const char*> kMessageKeys = {
        {0, "system error"}, {1, "connection overtime"},    {2, "file error"},     {3, "file oversize"},
        {4, "date error"},   {6, "Bluetooth disconnected"}, {7, "Creation failed"}};
    UpdateResultData result;
    result.code = code;
    // 5 is the success code with a fixed text, which is why the map has no key for it. A code
    // found in neither place leaves the message at its default.
    if (code == 5) {
        result.message = "更新成功";
    } else {
        auto key = kMessageKeys.find(code);
        if (key != kMessageKeys.end())
            result.message = CultrureService::getInstance()->getString(key->second);
    }
    // Modules other than 200, 202 and 203 are named as the voice library file, 201 included. Code
    // 6 with module 203 pairs the "Bluetooth disconnected" text with the voice firmware's name.
    switch (module) {
        case 200:
            result.module = "主控";
            break;
        case 202:
            result.module = "平衡";
            break;
        case 203:
            result.module = "语音固件";
            break;
        default:
            result.module = "语音库文件";
            break;
    }
    return result;
}
