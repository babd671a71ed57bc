// Variable registers of a compilation and the user's variables file.
#include "program/ProgrammingData.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/JsonRead.h"
#include "app/base/StoredFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr const char* kVariableFolder = "programmingVar/";
constexpr const char* kVariableFile = "Variable.json";
constexpr int kLetterCount = 14;  // "A" to "N"

std::string variableFolder() { return engine::FileUtils::getInstance()->getWritablePath() + kVariableFolder; }

std::string variablePath() { return variableFolder() + kVariableFile; }

bool onlyBlanks(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool parse(const std::string& text, rapidjson::Document* doc) { return jsonread::readJson(*doc, text); }

std::string serialise(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The names of the file in file order; false when there is no list to read.
bool readFileNames(std::vector<std::string>* names) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = variablePath();
    std::string text;
    if (!files->isFileExist(path) || !files->getContents(path, &text)) {
        return false;
    }
    engine::log("data = %s", text.c_str());
    rapidjson::Document doc;
    if (!parse(text, &doc)) {
        engine::log("Json parse error");
        return false;
    }
    if (!doc.IsArray()) {
        return false;
    }
    for (const auto& element : doc.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const auto name = element.FindMember("name");
        // A name that is not a text names no variable.
        if (name != element.MemberEnd() && name->value.IsString()) {
            names->emplace_back(name->value.GetString(), name->value.GetStringLength());
        }
    }
    return true;
}

bool isNamed(const rapidjson::Value& element, const std::string& name) {
    if (!element.IsObject()) {
        return false;
    }
    const auto member = element.FindMember("name");
    return member != element.MemberEnd() && member->value.IsString() &&
           std::string(member->value.GetString(), member->value.GetStringLength()) == name;
}

bool hasName(const rapidjson::Value& element) { return element.IsObject() && element.HasMember("name"); }

}  // namespace

unsigned char ProgrammingData::getVarValue(std::string name) {
    if (m_mapLocalVar.empty()) {
        initLocalVar();
    }
    const auto local = m_mapLocalVar.find(name);
    if (local != m_mapLocalVar.end()) {
        return local->second;
    }
    const auto temporary = m_mapTemVar.find(name);
    if (temporary != m_mapTemVar.end()) {
        return temporary->second;
    }
    const std::size_t number = m_mapLocalVar.size() + m_mapTemVar.size();
    if (number >= static_cast<std::size_t>(kRegisterCount)) {
        // Wrapping would silently share a register with another variable.
        if (!m_varRegistersExhausted) {
            engine::log("No register left for variable %s: the program uses more than %d", name.c_str(),
                        kRegisterCount);
        }
        m_varRegistersExhausted = true;
        return kNoRegister;
    }
    const auto value = static_cast<unsigned char>(number);
    m_mapTemVar.emplace(std::move(name), value);
    return value;
}

bool ProgrammingData::getVarRegistersExhausted() const { return m_varRegistersExhausted; }

std::map<std::string, unsigned char>& ProgrammingData::getMapLocalVar() {
    if (m_mapLocalVar.empty()) {
        initLocalVar();
    }
    return m_mapLocalVar;
}

std::vector<std::string>& ProgrammingData::getVecLocalVar() {
    m_vecLocalVar.clear();
    initLocalVarVec();
    return m_vecLocalVar;
}

void ProgrammingData::initLocalVar() {
    m_mapLocalVar.clear();
    for (int i = 0; i < kLetterCount; ++i) {
        m_mapLocalVar.emplace(std::string(1, static_cast<char>('A' + i)), static_cast<unsigned char>(i));
    }
    std::vector<std::string> names;
    if (!readFileNames(&names)) {
        return;
    }
    for (const std::string& name : names) {
        if (m_mapLocalVar.count(name) != 0) {
            continue;
        }
        if (m_mapLocalVar.size() >= static_cast<std::size_t>(kRegisterCount)) {
            engine::log("Variable %s gets no register: more than %d variables", name.c_str(), kRegisterCount);
            continue;
        }
        const auto number = static_cast<unsigned char>(m_mapLocalVar.size());
        m_mapLocalVar.emplace(name, number);
    }
}

void ProgrammingData::initLocalVarVec() {
    for (int i = 0; i < kLetterCount; ++i) {
        m_vecLocalVar.emplace_back(1, static_cast<char>('A' + i));
    }
    std::vector<std::string> names;
    if (readFileNames(&names)) {
        m_vecLocalVar.insert(m_vecLocalVar.end(), names.begin(), names.end());
    }
}

void ProgrammingData::clearMapTemVar() {
    m_mapTemVar.clear();
    m_varRegistersExhausted = false;
}

bool ProgrammingData::addVariable(std::string name) { return addVariable(std::move(name), nullptr); }

bool ProgrammingData::addVariable(std::string name, VariableRefusal* why) {
    const auto refuse = [why](VariableRefusal refusal) {
        if (why) *why = refusal;
        return false;
    };
    if (why) *why = VariableRefusal::None;
    if (!m_vecLocalVar.empty() &&
        std::find(m_vecLocalVar.begin(), m_vecLocalVar.end(), name) != m_vecLocalVar.end()) {
        return refuse(VariableRefusal::Duplicate);
    }

    auto* files = engine::FileUtils::getInstance();
    const std::string folder = variableFolder();
    if (!files->isDirectoryExist(folder) && !files->createDirectory(folder)) {
        engine::log("Cannot create %s: variable %s not added", folder.c_str(), name.c_str());
        return refuse(VariableRefusal::NotSaved);
    }

    const std::string path = variablePath();
    std::string text;
    const bool present = files->isFileExist(path) && files->getContents(path, &text);
    rapidjson::Document doc;
    if (!present || onlyBlanks(text)) {
        doc.SetArray();
    } else if (!parse(text, &doc) || !doc.IsArray()) {
        // A broken file would refuse every later variable: it is kept aside, with whatever it
        // still holds, and a fresh list begun.
        storedfile::keepAside(path);
        doc.SetArray();
    }

    if (m_mapLocalVar.empty()) {
        initLocalVar();
    }
    const bool known = m_mapLocalVar.count(name) != 0;
    if (!known && m_mapLocalVar.size() >= static_cast<std::size_t>(kRegisterCount)) {
        engine::log("No register left for variable %s: at most %d variables", name.c_str(), kRegisterCount);
        return refuse(VariableRefusal::NoRegisterLeft);
    }

    rapidjson::Value entry(rapidjson::kObjectType);
    rapidjson::Value value;
    value.SetString(name.data(), static_cast<rapidjson::SizeType>(name.size()), doc.GetAllocator());
    entry.AddMember("name", value, doc.GetAllocator());
    doc.PushBack(entry, doc.GetAllocator());

    if (!files->writeStringToFile(serialise(doc), path)) {
        engine::log("Cannot write %s: variable %s not added", path.c_str(), name.c_str());
        return refuse(VariableRefusal::NotSaved);
    }

    if (!known) {
        const auto number = static_cast<unsigned char>(m_mapLocalVar.size());
        m_mapLocalVar.emplace(std::move(name), number);
    }
    return true;
}

bool ProgrammingData::removeVariable(std::string name) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = variablePath();
    std::string text;
    if (!files->isFileExist(path) || !files->getContents(path, &text)) {
        return false;
    }
    engine::log("var remove data0 = %s", text.c_str());
    rapidjson::Document doc;
    if (!parse(text, &doc)) {
        engine::log("Variable.json cannot be parsed; it is kept as it is and nothing is removed");
        return false;
    }

    bool matched = false;
    if (doc.IsArray()) {
        for (auto it = doc.Begin(); it != doc.End();) {
            if (isNamed(*it, name)) {
                matched = true;
                it = doc.Erase(it);
            } else if (!hasName(*it)) {
                it = doc.Erase(it);
            } else {
                ++it;
            }
        }
    }

    const std::string result = serialise(doc);
    engine::log("var remove data1 = %s", result.c_str());
    if (!files->writeStringToFile(result, path)) {
        engine::log("Cannot write %s: variable %s not removed", path.c_str(), name.c_str());
        return false;
    }
    return matched;
}
