#include "cards/CardVariables.h"

#include "app/base/CultrureService.h"
#include "app/base/GlobalConstants.h"
#include "app/base/JsonRead.h"
#include "app/base/StoredFile.h"
#include "cards/CardDocument.h"
#include "cards/CardTexts.h"
#include "cards/ElementImage.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "config/DataBaseManage.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <map>
#include <vector>

namespace cardvariables {

namespace {

const char kArrayName[] = "CustomVaribaleArray";

std::string serialise(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void store(const std::string& text) {
    if (!engine::AtomicFile::writeWhole(filePath(), text.data(), text.size())) {
        engine::log("custom variables: %s could not be written", kFileName);
    }
}

// Reads the file; false (logged) when it does not parse as an object.
bool readFile(rapidjson::Document& document) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(filePath());
    if (!jsonread::readJson(document, text) || !document.IsObject()) {
        engine::log("Data analytical failure");
        return false;
    }
    return true;
}

void writeFresh(const std::string& value, const std::string& name) {
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    // A variable named like the list has its name in the list only: its value member would
    // be the list's key a second time.
    if (name != kArrayName)
        document.AddMember(rapidjson::Value(name.c_str(), allocator),
                           rapidjson::Value(value.c_str(), allocator), allocator);
    rapidjson::Value list(rapidjson::kArrayType);
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("name", rapidjson::Value(name.c_str(), allocator), allocator);
    list.PushBack(entry, allocator);
    document.AddMember(kArrayName, list, allocator);
    CardTexts::current().varNames.push_back(name);
    store(serialise(document));
}

// The variable pickers a removal resets, by card index.
const std::vector<const char*>& pickersOf(int index) {
    static const std::map<int, std::vector<const char*>> pickers = {
        {13, {"FileNode_1", "FileNode_2", "FileNode_4"}},
        {14, {"FileNode_1", "FileNode_4"}},
        {15, {"FileNode_1"}},
        {16, {"FileNode_1"}},
        {17, {"FileNode_1"}},
        {19, {"FileNode_1"}},
        {35, {"FileNode_1"}},
        {18, {"FileNode_1", "FileNode_2"}},
        {32, {"FileNode_4", "FileNode_2", "FileNode_1"}},
        {33, {"FileNode_4", "FileNode_1"}},
        {34, {"FileNode_4", "FileNode_1"}},
        {36, {"FileNode_2"}},
    };
    static const std::vector<const char*> none;
    const auto found = pickers.find(index);
    return found != pickers.end() ? found->second : none;
}

}  // namespace

std::string filePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

bool keepBrokenFileAside() { return !storedfile::keepAside(filePath()).empty(); }

NameFile readNames(const std::string& path, const char* arrayMember, std::vector<std::string>& names) {
    names.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return NameFile::Missing;
    rapidjson::Document document;
    if (!jsonread::readJson(document, files->getStringFromFile(path)) || !document.IsObject()) {
        engine::log("Data analytical failure");
        return NameFile::Broken;
    }
    const auto array = document.FindMember(arrayMember);
    if (array == document.MemberEnd() || !array->value.IsArray()) return NameFile::Read;
    for (const rapidjson::Value& entry : array->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto name = entry.FindMember("name");
        if (name == entry.MemberEnd() || !name->value.IsString()) continue;
        const std::string text(name->value.GetString(), name->value.GetStringLength());
        if (!text.empty()) names.push_back(text);
    }
    return NameFile::Read;
}

bool saveCusVariData(const std::string& value, const std::string& name) {
    if (engine::FileUtils::getInstance()->isFileExist(filePath())) {
        addCusVariData(value, name);
    } else {
        writeFresh(value, name);
    }
    return true;
}

void addCusVariData(const std::string& value, const std::string& name) {
    if (!engine::FileUtils::getInstance()->isFileExist(filePath())) {
        engine::log("The file path does not exist");
        return;
    }
    rapidjson::Document document;
    if (!readFile(document)) {
        // The variable starts a new file.
        if (!keepBrokenFileAside()) return;
        writeFresh(value, name);
        return;
    }
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    auto list = document.FindMember(kArrayName);
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        document.RemoveMember(kArrayName);
        document.AddMember(kArrayName, rapidjson::Value(rapidjson::kArrayType), allocator);
        list = document.FindMember(kArrayName);
    }
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("name", rapidjson::Value(name.c_str(), allocator), allocator);
    list->value.PushBack(entry, allocator);
    // A variable named like the list has no value member: it would overwrite the list.
    if (name != kArrayName) {
        const auto member = document.FindMember(name.c_str());
        if (member != document.MemberEnd()) {
            member->value.SetString(value.c_str(), allocator);
        } else {
            document.AddMember(rapidjson::Value(name.c_str(), allocator),
                               rapidjson::Value(value.c_str(), allocator), allocator);
        }
    }
    CardTexts::current().varNames.push_back(name);
    const std::string text = serialise(document);
    engine::log("%s", text.c_str());
    store(text);
}

void deleteVarByName(const std::string& name) {
    if (!engine::FileUtils::getInstance()->isFileExist(filePath())) {
        engine::log("The file path does not exist");
        return;
    }
    rapidjson::Document document;
    if (!readFile(document)) {
        return;
    }
    if (name != kArrayName) {
        const auto member = document.FindMember(name.c_str());
        if (member != document.MemberEnd()) document.EraseMember(member);  // keeps the order of the rest
    }
    const auto list = document.FindMember(kArrayName);
    if (list != document.MemberEnd() && list->value.IsArray()) {
        for (rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) continue;
            const auto found = entry.FindMember("name");
            if (found != entry.MemberEnd() && found->value.IsString() && name == found->value.GetString()) {
                found->value.SetString("", document.GetAllocator());
            }
        }
    }
    std::vector<std::string>& names = CardTexts::current().varNames;
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    updateVarAfterDel(name);
    store(serialise(document));
}

void updateVarAfterDel(const std::string& name) {
    recursiveUpdateVar(ElementOperation::getInstance()->getStartElement(), name);
}

void recursiveUpdateVar(ElementUnit* card, const std::string& name) {
    // Iterative: chains can be long.
    std::vector<ElementUnit*> pending{card};
    std::vector<ElementUnit*> seen;
    while (!pending.empty()) {
        ElementUnit* next = pending.back();
        pending.pop_back();
        if (next == nullptr || std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        updateElementVar(next, name);
        std::vector<ElementUnit*> children{next->getChildrenBottom(), next->getChildrenCentr()};
        if (next->getIsGroup()) {
            for (ElementImage* image : next->getElementImages())
                children.push_back(image->getChildrenElement());
        }
        // Visited in the order bottom, centre, then the mouths.
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(*child);
    }
}

void updateElementVar(ElementUnit* card, const std::string& name) {
    const std::vector<std::string>& names = CardTexts::current().varNames;
    for (const char* picker : pickersOf(card->getIndex())) {
        if (card->getPickerButton(picker) != nullptr && card->getPickerTitle(picker) == name) {
            card->setPickerTitle(picker, names.empty() ? std::string() : names.front());
        }
    }
}

void deleteVarJsonFile() {
    std::vector<std::string>& names = CardTexts::current().varNames;
    names.clear();
    const std::string variable = CultrureService::getInstance()->getString("variable");
    for (const std::string& letter : kVariableNames) names.push_back(variable + " " + letter);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(filePath())) files->removeFile(filePath());
}

void updateVarJsonByID(int archiveId) {
    std::string json;
    bool found = false;
    for (const ArchiveDataBase& row : DataBaseManage::getInstance()->getArchiveData()) {
        if (row.ArchiveID == archiveId) {
            json = DataBaseManage::getInstance()->archiveJSON(row);
            found = true;
            break;
        }
    }
    if (!found) return;
    rapidjson::Document document;
    if (!carddocument::read(document, json) || !document.IsObject()) return;
    const auto list = document.FindMember("CustomVarDataArray");
    if (list == document.MemberEnd() || !list->value.IsArray()) return;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto name = entry.FindMember("name");
        if (name == entry.MemberEnd() || !name->value.IsString()) continue;
        const std::string text(name->value.GetString(), name->value.GetStringLength());
        // A NUL would cut the name short in the file (or leave it empty): no one types one.
        if (!text.empty() && text.find('\0') == std::string::npos) saveCusVariData("0", text);
    }
}

}  // namespace cardvariables
