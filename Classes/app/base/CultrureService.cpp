/*
 * Loads key and text pairs from an XML file into a hash table and answers look-ups from it. A
 * look-up through getString or getStringFor that finds no text leaves an entry in a record kept
 * outside the instance, which takeMissingTexts hands out and empties. The instance is created on
 * first use with an empty table, so init with a file address has to run before texts can be found.
 * The table holds one reference to each item and gives it up when the item is replaced or the
 * table cleared.
 */
#include "app/base/CultrureService.h"

#include <cstring>
#include <set>
#include <utility>

#include <tinyxml2.h>

#include "app/base/CultrureItem.h"
#include "app/base/SingletonRegistry.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Kept apart from the instance, so the hook can be set before the service exists and outlives
// destroyInstance.
std::function<void()>& sensorNameRefresher() {
    static std::function<void()> refresher;
    return refresher;
}

// A key asked for at two places yields two entries in texts but a single log line, because seen
// works on key and place and logged on the key alone.
struct MissingRecord {
    std::vector<CultrureService::MissingText> texts;
    std::set<std::pair<std::string, std::string>> seen;  // since the last take
    std::set<std::string> logged;                        // for the whole run
};

MissingRecord& missingRecord() {
    static MissingRecord record;
    return record;
}

// "/abs/path/Classes/cards/X.cpp" -> "cards/X.cpp".
std::string sourceName(const char* file) {
    const std::string path = file != nullptr ? file : "";
    // The last match counts, so a parent folder of the same name earlier in the path does no harm.
    const std::size_t at = path.rfind("Classes/");
    return at == std::string::npos ? path : path.substr(at + std::strlen("Classes/"));
}

CultrureService* s_cultrureService = nullptr;

}  // namespace

CultrureService* CultrureService::getInstance() {
    // Kept for the whole run by the app.
    if (!s_cultrureService) {
        s_cultrureService = SingletonRegistry::joined(new CultrureService(), &destroyInstance);
        // This is the overload without arguments, which loads nothing.
        s_cultrureService->init();
    }
    return s_cultrureService;
}

void CultrureService::destroyInstance() {
    CultrureService* service = s_cultrureService;
    // The pointer is cleared before the release, so a getInstance call made during destruction
    // cannot return the dying object.
    s_cultrureService = nullptr;
    if (service) service->release();
}

CultrureService::CultrureService() { m_table.max_load_factor(1.0f); }

CultrureService::~CultrureService() { clearTable(); }

void CultrureService::setSensorNameRefresher(std::function<void()> refresher) {
    sensorNameRefresher() = std::move(refresher);
}

void CultrureService::clearTable() {
    for (auto& entry : m_table) {
        if (entry.second) entry.second->release();
    }
    m_table.clear();
}

void CultrureService::init(std::string fileAddress) {
    // Cleared first, so that both a missing file and a failed parse leave the flag false.
    setLanguareParseResult(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(fileAddress)) {
        engine::log("the fileAddress: %s not exit", fileAddress.c_str());
        return;
    }
    // Placed after the file check, because a missing file must leave the old texts in use.
    clearTable();

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    engine::log("Language loading");
    const std::string text = files->getStringFromFile(fileAddress);
    const bool parsed = document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* root = parsed ? document.RootElement() : nullptr;
    if (root) {
        for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            // The reference from creation passes to the table, so no extra retain is needed below.
            CultrureItem* item = new CultrureItem();
            item->init();
            for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
                 attribute = attribute->Next()) {
                if (std::strcmp(attribute->Name(), "value") == 0) {
                    item->setValue(attribute->Value());
                } else if (std::strcmp(attribute->Name(), "key") == 0) {
                    item->setKey(attribute->Value());
                }
            }
            // The last entry of a key wins.
            auto inserted = m_table.emplace(item->getKey(), item);
            // emplace leaves an existing entry alone, so for a repeated key the older item is
            // released and its slot takes the new one.
            if (!inserted.second) {
                inserted.first->second->release();
                inserted.first->second = item;
            }
        }
        // Runs once the table is complete, so the hook can read the new texts; the result flag is
        // still false while it runs.
        if (sensorNameRefresher()) sensorNameRefresher()();
        setLanguareParseResult(true);
    }
    engine::log("Language success");
}

std::string CultrureService::getString(std::string key, const char* file, int line) const {
    auto found = m_table.find(key);
    // An entry with an empty value is treated like an absent key, so it is recorded as well.
    if (found != m_table.end() && found->second && !found->second->getValue().empty()) {
        return found->second->getValue();
    }
    recordMissing(key, sourceName(file) + ":" + std::to_string(line));
    return std::string();
}

bool CultrureService::hasText(const std::string& key) const {
    auto found = m_table.find(key);
    return found != m_table.end() && found->second && !found->second->getValue().empty();
}

std::string CultrureService::getStringFor(const std::string& key,
                                          const std::function<std::string()>& where) const {
    auto found = m_table.find(key);
    if (found != m_table.end() && found->second && !found->second->getValue().empty()) {
        return found->second->getValue();
    }
    recordMissing(key, where ? where() : std::string());
    return std::string();
}

void CultrureService::recordMissing(const std::string& key, std::string where) {
    MissingRecord& record = missingRecord();
    // Stops a text that is asked for again and again, for example on each redraw, from growing the
    // record. The place is copied here, since it is still needed for the log and moved only at the
    // end.
    if (!record.seen.emplace(key, where).second) return;
    if (record.logged.insert(key).second) {
        engine::log("no text for key \"%s\" (asked at %s)", key.c_str(), where.c_str());
    }
    record.texts.push_back({key, std::move(where)});
}

std::vector<CultrureService::MissingText> CultrureService::takeMissingTexts() {
    MissingRecord& record = missingRecord();
    std::vector<MissingText> taken;
    taken.swap(record.texts);
    // Forgetting the pairs lets the same place be reported again after this call, while logged
    // stays, so the log does not repeat.
    record.seen.clear();
    return taken;
}

// Copies the format from left to right in one pass. With the number 5, "%d of %d, 100%%" becomes
// "5 of %d, 100%".
std::string CultrureService::fillNumber(const std::string& format, int number) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no partner and is copied as it is.
        if (format[i] == '%' && i + 1 < format.size()) {
            // Both characters of the pair are consumed together, so "%%d" comes out as "%d" and is
            // not filled with the number.
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !filled) {
                out += std::to_string(number);
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
