/*
 * Keeps a list of colour names as a JSON file, reading, changing and rewriting the whole document
 * on each call, with nothing held in memory between calls. Adding and deleting treat a broken file
 * differently: adding moves it aside and starts afresh, deleting leaves it alone. A failed write
 * is only logged.
 */
#include "cards/CardColours.h"

#include "app/base/JsonRead.h"
#include "app/base/StoredFile.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace cardcolours {

namespace {

void store(rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    if (!engine::AtomicFile::writeWhole(filePath(), buffer.GetString(), buffer.GetSize())) {
        engine::log("custom colours: %s could not be written", kFileName);
    }
}

// The file's document; a fresh one when there is no file. False for a broken file.
bool read(rapidjson::Document& document) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(filePath())) {
        document.SetObject();
        return true;
    }
    if (!jsonread::readJson(document, files->getStringFromFile(filePath())) || !document.IsObject()) {
        engine::log("Data analytical failure");
        return false;
    }
    return true;
}

// Gives the colour list inside the document, putting an empty array in place of a missing member
// or one of another type. Other members of the file are kept.
rapidjson::Value& arrayOf(rapidjson::Document& document) {
    auto list = document.FindMember(kArrayName);
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        document.RemoveMember(kArrayName);
        document.AddMember(rapidjson::StringRef(kArrayName), rapidjson::Value(rapidjson::kArrayType),
                           document.GetAllocator());
        list = document.FindMember(kArrayName);
    }
    return list->value;
}

}  // namespace

std::string filePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

void addColour(const std::string& name) {
    rapidjson::Document document;
    if (!read(document)) {
        // An empty result ends the call before store(), so a broken file that was not set aside is
        // not overwritten.
        if (storedfile::keepAside(filePath()).empty()) return;
        document.SetObject();
    }
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("name", rapidjson::Value(name.c_str(), document.GetAllocator()), document.GetAllocator());
    arrayOf(document).PushBack(entry, document.GetAllocator());
    store(document);
}

void deleteColour(const std::string& name) {
    rapidjson::Document document;
    if (!engine::FileUtils::getInstance()->isFileExist(filePath()) || !read(document)) return;
    rapidjson::Value& list = arrayOf(document);
    // Runs from the back so that an erase shifts only entries already visited. Deleting "a" from
    // [a, b, a] removes index 2, passes b and removes index 0.
    for (rapidjson::SizeType i = list.Size(); i-- > 0;) {
        const rapidjson::Value& entry = list[i];
        if (!entry.IsObject()) continue;
        const auto found = entry.FindMember("name");
        if (found != entry.MemberEnd() && found->value.IsString() && name == found->value.GetString()) {
            list.Erase(list.Begin() + i);
        }
    }
    store(document);
}

}  // namespace cardcolours
