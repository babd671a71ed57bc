/*
 * Turns the editor's cards into JSON text in rows of the saved-program table, and such text back
 * into cards or into a call of a block-editor hook. A save builds the text with programDocument;
 * an insert, or an update whose text differs, is then checked by querying the table again and
 * comparing. Opening a row ends in open(), which picks the hook by the document's shape, while
 * jsonLoading leaves the table out and builds cards on the canvas itself. The hooks have to be set
 * before a row is opened, or opening ends without a visible result.
 */
#include "cards/CardArchives.h"

#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "app/PopMenu.h"
#include "cards/CardDocument.h"
#include "cards/CardVariables.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "config/DataBaseManage.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <unordered_set>

namespace cardarchives {

namespace {

constexpr int kPromptZ = 1000;

// Created at the first call, so setOpeners can run at any point of the start-up. Either hook may
// still be empty; open() tests each one before calling it.
Openers& openers() {
    static Openers hooks;
    return hooks;
}

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

// The factory carddocument::load calls for every card it needs. The card joins the canvas and the
// list of ElementOperation while it is still blank, and its kind is set later by the loader.
// Without a canvas it is registered all the same.
ElementUnit* newPlacedCard() {
    ElementNormal* card = ElementNormal::create();
    ElementOperation* operation = ElementOperation::getInstance();
    if (engine::Node* canvas = operation->getCardCanvas()) canvas->addChild(card);
    operation->addElementUnit(card);
    return card;
}

// The custom variables for the row; none (`present` false) without their file. A file
// that does not parse is set aside: the program is saved without them rather than not at all.
void customVariables(rapidjson::Value* list, rapidjson::Document::AllocatorType& allocator, bool* present) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    *present = files->isFileExist(cardvariables::filePath());
    if (!*present) return;
    rapidjson::Document file;
    if (!jsonread::readJson(file, files->getStringFromFile(cardvariables::filePath())) || !file.IsObject()) {
        engine::log("Data analytical failure");
        cardvariables::keepBrokenFileAside();
        engine::log("card program: saved without custom variables, %s did not parse",
                    cardvariables::kFileName);
        *present = false;
        return;
    }
    // Set before the member is looked up: a file that parses but lacks the array still counts as
    // present and gives an empty "CustomVarDataArray".
    list->SetArray();
    const auto names = file.FindMember("CustomVaribaleArray");
    if (names == file.MemberEnd() || !names->value.IsArray()) return;
    for (const rapidjson::Value& entry : names->value.GetArray()) {
        if (!entry.IsObject()) continue;
        // An entry counts only with a non-empty string as its name; others are skipped without
        // failing the save.
        const auto name = entry.FindMember("name");
        if (name == entry.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)
            continue;
        // Only the name is carried over. It is copied with the target document's allocator because
        // `file`, which owns the original text, is gone when the function returns.
        rapidjson::Value kept(rapidjson::kObjectType);
        kept.AddMember("name", rapidjson::Value(name->value.GetString(), allocator), allocator);
        list->PushBack(kept, allocator);
    }
}

// The document of the current card program, members in the given order.
std::string programDocument(bool variablesFirst) {
    // All values below take their memory from this document's allocator, so they can be moved into
    // it and written out before it goes. Without a start card recursiveSave adds nothing and
    // "array" stays empty.
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    rapidjson::Value cards(rapidjson::kArrayType);
    carddocument::recursiveSave(ElementOperation::getInstance()->getStartElement(), cards, allocator);
    rapidjson::Value variables;
    bool present = false;
    customVariables(&variables, allocator, &present);
    // Member order matters to the text comparisons in this namespace. New rows put "array" first
    // and updates put the variables first, so with a variable file the first update after
    // archiveSave differs in text even when no card changed, and the row is written again.
    if (variablesFirst && present) document.AddMember("CustomVarDataArray", variables, allocator);
    document.AddMember("array", cards, allocator);
    if (!variablesFirst && present) document.AddMember("CustomVarDataArray", variables, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The row's program; false when no row has the id.
template <typename Match>
bool findRow(Match matches, std::string* json) {
    // Searches the rows as they were last queried, without a query of its own; `json` stays
    // untouched when nothing matches.
    for (const ArchiveDataBase& row : DataBaseManage::getInstance()->getArchiveData()) {
        if (matches(row)) {
            *json = DataBaseManage::getInstance()->archiveJSON(row);
            return true;
        }
    }
    return false;
}

// Common end of both archiveLoading overloads. Text that is no JSON object stops here, before the
// custom variables are replaced, so an unreadable row leaves them as they are.
void open(const std::string& json, int id, const std::string& uniqueId) {
    auto document = std::make_shared<rapidjson::Document>();
    if (!carddocument::read(*document, json) || !document->IsObject()) return;
    // Opening by unique id passes -1 and so skips the replacement of the variables.
    if (id >= 0) {
        cardvariables::deleteVarJsonFile();
        cardvariables::updateVarJsonByID(id);
    }
    // The test is only whether the root has an "array" member. A root of {} therefore goes to the
    // block-program hook.
    if (!carddocument::isCardProgram(*document)) {
        if (openers().blockProgram) openers().blockProgram(*document, json, id, uniqueId);
        return;
    }
    // The document lives as long as the prompt's confirm action.
    engine::CallFunc* confirm = engine::CallFunc::create([document, id, uniqueId] {
        if (openers().cardProgram) openers().cardProgram(*document, id, uniqueId);
    });
    PopMenu* dialog = PopMenu::create(text("prompt"), text("NewVersionTip"), text("SureBtnTitle"),
                                      text("CancelBtnTitle"), 2, confirm, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (dialog != nullptr && running != nullptr) running->addChild(dialog, kPromptZ);
}

}  // namespace

// Replaces both hooks together; one left empty turns opening that sort of program into a no-op.
void setOpeners(Openers hooks) { openers() = std::move(hooks); }

bool archiveSave(const std::string& name, std::string* uniqueId) {
    const std::string json = programDocument(false);
    engine::log("%s", json.c_str());
    return newArchiveSave(name, json, uniqueId);
}

// The insert's outcome is learned by comparing the table before and after it. The unique ids known
// beforehand are collected, the row is inserted, and the fresh query must show a row with an
// unknown id and the same name and text. That row also supplies the unique id, which is not set
// here.
bool newArchiveSave(const std::string& name, const std::string& json, std::string* uniqueId) {
    DataBaseManage* store = DataBaseManage::getInstance();
    store->queryArchive();
    std::unordered_set<std::string> before;
    for (const ArchiveDataBase& row : store->getArchiveData()) before.insert(row.UniqueID);
    ArchiveDataBase row;
    row.ServiceArchiveID = 0;
    row.ArchiveName = name;
    row.ArchiveJSON = json;
    store->insertArchive(row);
    store->queryArchive();
    for (const ArchiveDataBase& added : store->getArchiveData()) {
        // Name and text alone would not do: saving the same program twice under one name leaves an
        // older row that matches both, and only its id, already in `before`, rules it out.
        if (before.count(added.UniqueID) != 0 || added.ArchiveName != name ||
            store->archiveJSON(added) != json)
            continue;
        if (uniqueId != nullptr) *uniqueId = added.UniqueID;
        return true;
    }
    engine::log("card program: the new row was not stored");
    return false;
}

// Looks up the row's present ArchiveID after a fresh query, then lets newArchiveUpdate work on
// that same reading of the table, so the number still fits the row.
bool archiveUpdateRow(const std::string& uniqueId, int* archiveId) {
    const std::string json = programDocument(true);
    DataBaseManage* store = DataBaseManage::getInstance();
    store->queryArchive();
    for (const ArchiveDataBase& row : store->getArchiveData()) {
        if (row.UniqueID != uniqueId) continue;
        // Filled in before the update runs, so the caller has the id even when the result is
        // false.
        if (archiveId != nullptr) *archiveId = row.ArchiveID;
        return newArchiveUpdate(row.ArchiveID, json);
    }
    engine::log("card program: its saved row is gone");
    return false;
}

// Does not query first: `archiveId` is looked up in the rows as last read, so it has to come from
// that reading.
bool archiveUpdate(int archiveId) {
    const std::string json = programDocument(true);
    return newArchiveUpdate(archiveId, json);
}

// Writes only when the text differs, then queries again and compares, so true means the row read
// from the table holds `json`.
bool newArchiveUpdate(int archiveId, const std::string& json) {
    DataBaseManage* store = DataBaseManage::getInstance();
    auto stored = [store, archiveId]() -> ArchiveDataBase* {
        for (ArchiveDataBase& row : store->getArchiveData()) {
            if (row.ArchiveID == archiveId) return &row;
        }
        return nullptr;
    };
    ArchiveDataBase* row = stored();
    if (row == nullptr) {
        engine::log("card program: no saved program has the id %d", archiveId);
        return false;
    }
    if (store->archiveJSON(*row) == json) return true;
    // The change is made on a copy. The listed row keeps its old text until the query, so the
    // comparison afterwards looks at what the table gave back.
    ArchiveDataBase changed = *row;
    changed.ArchiveJSON = json;
    store->updateArchive(changed);
    store->queryArchive();
    // Looked up anew because the query may have refilled the list that the earlier pointer led
    // into.
    row = stored();
    if (row != nullptr && store->archiveJSON(*row) == json) return true;
    engine::log("card program: the saved program %d was not overwritten", archiveId);
    return false;
}

// An unknown id is not reported: `json` stays empty, and open() stops at it because it holds no
// JSON object.
void archiveLoading(int archiveId) {
    std::string json;
    findRow([archiveId](const ArchiveDataBase& row) { return row.ArchiveID == archiveId; }, &json);
    open(json, archiveId, std::string());
}

void archiveLoading(const std::string& uniqueId) {
    std::string json;
    if (!findRow([&uniqueId](const ArchiveDataBase& row) { return row.UniqueID == uniqueId; }, &json)) return;
    open(json, -1, uniqueId);
}

bool jsonLoading(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) return false;
    rapidjson::Document document;
    if (!carddocument::read(document, files->getStringFromFile(path)) || !document.IsObject()) return false;
    const auto cards = document.FindMember("array");
    // Checked before the start card is made, so a file of another shape adds nothing to the
    // canvas.
    if (cards == document.MemberEnd() || !cards->value.IsArray()) return false;
    carddocument::LoadReport report;
    ElementUnit* start = newPlacedCard();
    // load() refuses a document before it asks the factory for any card. The start card is then
    // the only one to undo, and it has to leave both the operation's list and the canvas.
    if (!carddocument::load(document, start, newPlacedCard, &report)) {
        ElementOperation::getInstance()->removeElementUnit(start);
        start->removeFromParent();
        return false;
    }
    // Dropped parts do not fail the load; they are only logged.
    for (const std::string& line : report.dropped) engine::log("card program: left out %s", line.c_str());
    ElementOperation::getInstance()->setStartElement(start);
    const engine::Vec2 centre = engine::Director::getInstance()->getVisibleOrigin() +
                                engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2,
                                             engine::Director::getInstance()->getVisibleSize().height / 2);
    // Only the height of the visible area has an effect. With origin 0 and height 1080 the centre
    // is at 540, which gives y = 810 - 270 = 540.
    start->setPosition(engine::Vec2(950, 810 - 0.5f * centre.y));
    start->orderChildren();
    return true;
}

// The row's "{}" has no "array", so opening it takes the block-program way.
void exampleAdd() {
    ArchiveDataBase row;
    row.ServiceArchiveID = 0;
    row.ArchiveName = "样例";
    row.ArchiveJSON = "{}";
    DataBaseManage::getInstance()->insertArchive(row);
}

}  // namespace cardarchives
