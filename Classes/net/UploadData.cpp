/*
 * Keeps the signed-in account's saved programs in step with the server's copy, which is one JSON
 * document holding the list under "RootArray". Work runs in two steps: a fetch brings the server's
 * document, then writtenArchives either merges it into the local table or edits it for an insert,
 * change or delete and posts it back. One pending callback is shared by these paths; a successful
 * fetch or an accepted whole upload runs it. Replies come later, so their handlers first check
 * that the singleton still exists, and fetched documents are dropped when the account has changed.
 * A separate blocking route at the end sends a multipart form through libcurl and logs the reply.
 */
#include "net/UploadData.h"

#include <cstdlib>

#include <curl/curl.h>
#include <memory>
#include <set>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/Base64.h"
#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "app/LayerMask.h"
#include "app/base/Md5.h"
#include "app/PopMenu.h"
#include "app/base/SingletonRegistry.h"
#include "config/ArchiveDataBase.h"
#include "config/DataBaseManage.h"
#include "config/UpDataType.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"
#include "config/ConfigDataManager.h"

// Doubles as the sign that the object still exists: reply handlers and the refresh timer test it,
// since they can run after destroyInstance.
UploadData* UploadData::mUploadData = nullptr;

namespace {

constexpr long kNotFound = 404;
constexpr const char* kCon = "Archived";
constexpr const char* kUploadAct = "archivedProgram";
constexpr const char* kFetchAct = "archive_information";
constexpr const char* kRefreshKey = "getAllProgram";
constexpr std::size_t kUploadReplyCap = NetRequest::kSmallReplyCap;
// The whole account's programs come back in one reply.
constexpr std::size_t kFetchReplyCap = 16u << 20;

// A missing response, a failed transfer and a 404 are treated alike. When this returns false the
// response is not null, so callers may use it without another check.
bool failedResponse(engine::HttpResponse* response) {
    if (response && response->isSucceed() && response->getResponseCode() != kNotFound) return false;
    engine::log("error buffer: %s", response ? response->getErrorBuffer().c_str() : "no response");
    return true;
}

// The value must be a JSON object, because FindMember may not be called on anything else. A
// missing member or one that is not a string gives an empty text; the stored length is used, so a
// zero byte inside does not cut the text.
std::string textOf(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// Gives 0 when the member is missing, is not a number or does not fit 32 bits: 3000000000 reads as
// 0, not as a wrapped negative.
std::int32_t intOf(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsInt()) return 0;
    return member->value.GetInt();
}

bool uniqueIdIs(const rapidjson::Value& element, const std::string& id) {
    if (!element.IsObject()) return false;
    const auto member = element.FindMember("UniqueID");
    return member != element.MemberEnd() && member->value.IsString() &&
           std::string(member->value.GetString(), member->value.GetStringLength()) == id;
}

std::string written(const rapidjson::Value& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The user's decimal seconds; the request form sends them as they are.
std::string lastUpdateTime() {
    return engine::UserDefault::getInstance()->getStringForKey(UploadData::kLastUpdateKey, "1");
}

// Parses a document text, logging why it cannot be used.
bool readObject(rapidjson::Document& document, const std::string& text) {
    if (!jsonread::readJson(document, text)) {
        engine::log("Json parse error");
        return false;
    }
    if (!document.IsObject()) {
        engine::log("Not Found Object");
        return false;
    }
    return true;
}

// What the editors can open: a JSON object, read as every outside document is.
bool isProgramDocument(const std::string& text) {
    rapidjson::Document document;
    return !text.empty() && jsonread::readJson(document, text) && document.IsObject();
}

// The note is held while a refresh waits for it, so a parent that goes first leaves
// nothing dangling.
std::shared_ptr<LayerMask> holdNote(LayerMask* note) {
    // The retain here pairs with the release in the deleter, which runs once however often the
    // shared pointer is copied. Copies matter because std::function copies what its lambda
    // captured.
    note->retain();
    return std::shared_ptr<LayerMask>(note, [](LayerMask* held) { held->release(); });
}

}  // namespace

// The instance is made at first use and handed to the registry together with destroyInstance; a
// call after destroyInstance makes a new one with no pending callback.
UploadData* UploadData::getInstance() {
    if (!mUploadData) mUploadData = SingletonRegistry::joined(new UploadData(), &destroyInstance);
    return mUploadData;
}

void UploadData::destroyInstance() {
    if (mUploadData) mUploadData->release();
    mUploadData = nullptr;
}

UploadData::UploadData() { resetPending(); }

UploadData::~UploadData() = default;

// Puts a callable that does nothing in the slot instead of leaving it empty, so whatever was
// waiting is forgotten together with the objects it captured.
void UploadData::resetPending() {
    mUploadArchivesFunc = [] {};
}

void UploadData::runUploadArchivesFunc() {
    // The callback may arm a new one; run a copy.
    std::function<void()> pending = std::move(mUploadArchivesFunc);
    // Must come before the call: a callback that arms a successor would otherwise have it wiped.
    // It also makes the callback run once, so a second reply finds one that does nothing.
    resetPending();
    if (pending) pending();
}

// There is one slot, so a new callback replaces a waiting one without running it; getAllProgram
// uses the same slot. An empty callback becomes one that does nothing.
void UploadData::uploadArchivesFunc(std::function<void()> callback) {
    mUploadArchivesFunc = callback ? std::move(callback) : [] {};
}

// The signature is the MD5 of con, act, the time in seconds and the signing word, joined in that
// order with no separators. The time sent must be the very text that was signed, so it is read
// from the clock once: 1700000000999 ms gives "1700000000" for both.
std::map<std::string, std::string> UploadData::loadHeaderParams(const std::string& con,
                                                                const std::string& act) {
    const std::string time = std::to_string(engine::Clock::wallClockMillis() / 1000);
    const std::string signed_ = con + act + time + kServerSigningWord;
    // Room for 32 hexadecimal digits and the closing zero byte, which the conversion to a string
    // below depends on.
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(signed_.data()),
                   static_cast<unsigned int>(signed_.size()), digest);
    return {{"con", con}, {"act", act}, {"time", time}, {"auth_code", digest}};
}

std::string UploadData::uploadBody(const std::string& documentText) {
    // Every value form-encoded, the document too: a program's name reaches the server as the
    // user typed it, whatever it holds ("%", spaces, letters past ASCII).
    return NetRequest::requestPrefix(kCon, kUploadAct) +
           "&uuid=" + NetRequest::formEncode(LoginService::getInstance()->getUser_login_uuid()) +
           "&&update_time=" + NetRequest::formEncode(lastUpdateTime()) +
           "&content=" + NetRequest::formEncode(documentText);
}

std::string UploadData::fetchBody() {
    return NetRequest::requestPrefix(kCon, kFetchAct) +
           "&uuid=" + NetRequest::formEncode(LoginService::getInstance()->getUser_login_uuid()) +
           "&update_time=" + NetRequest::formEncode(lastUpdateTime());
}

// The array must belong to the document whose allocator is passed, since the new object's memory
// comes from there.
void UploadData::AddMemberRapidjson(const ArchiveDataBase& record, rapidjson::Value& rootArray,
                                    rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    // Copies the characters into the document's allocator. The text returned by archiveJSON may be
    // a temporary, and a value that merely pointed at it would dangle by the time the document is
    // written.
    auto text = [&](const std::string& value) {
        return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    };
    object.AddMember("ArchiveID", record.ArchiveID, allocator);
    object.AddMember("ArchiveName", text(record.ArchiveName), allocator);
    // A record of the table's list has its document read now, one at a time.
    object.AddMember("ArchiveJSON", text(DataBaseManage::getInstance()->archiveJSON(record)), allocator);
    object.AddMember("sourceStatement", text(record.sourceStatement), allocator);
    object.AddMember("CreateTime", record.CreateTime, allocator);
    object.AddMember("UniqueID", text(record.UniqueID), allocator);
    // PushBack moves the object into the array and leaves the local value null, so it has to be
    // the last step.
    rootArray.PushBack(object, allocator);
}

// Builds {"RootArray":[...]} with one object per record, the shape writtenArchives reads back. An
// empty list gives {"RootArray":[]}, which replaces the server's copy with one that holds no
// programs.
std::string UploadData::documentText(const std::vector<ArchiveDataBase>& records) {
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Value root(rapidjson::kArrayType);
    for (const ArchiveDataBase& record : records) AddMemberRapidjson(record, root, document.GetAllocator());
    document.AddMember("RootArray", root, document.GetAllocator());
    return written(document);
}

// The flag picks the reply handler: a whole-table upload may run the pending callback, an edited
// document may not. The deletions are captured by value as they stood at sending, so a program
// deleted while the request is under way is not confirmed by this reply.
void UploadData::sendUpload(const std::string& text, bool whole, const DataBaseManage::Deletions& left) {
    NetRequest::getInstance();
    NetRequest::post(
        uploadBody(text), kUploadTag,
        [whole, left](engine::HttpClient* client, engine::HttpResponse* response) {
            if (!mUploadData) return;
            if (whole) {
                mUploadData->upArchiveFunc(client, response);
            } else {
                mUploadData->upArchiveFunc2(client, response);
            }
            // Confirmation waits for the server's acceptance. After a failed or refused upload the
            // deletions stay unconfirmed, and later uploads leave those programs out again.
            if (!left.uniqueIds.empty() && uploadTaken(response))
                DataBaseManage::getInstance()->deletionsConfirmed(left);
        },
        nullptr, kUploadReplyCap);
}

// The deletions not yet confirmed that this upload leaves out: once it is taken, the server
// holds none of them.
DataBaseManage::Deletions UploadData::deletionsLeftOut(const std::set<std::string>& sent) {
    // With A and B deleted but unconfirmed and an upload that contains B and C, A remains: B is
    // still in the sent document, so this upload does not tell the server that it is gone.
    DataBaseManage::Deletions left = DataBaseManage::getInstance()->unconfirmedDeletions();
    for (const std::string& id : sent) left.uniqueIds.erase(id);
    return left;
}

// Sends the whole table. The account check comes first, so programs kept for another account are
// neither read nor sent.
void UploadData::upArchives() {
    DataBaseManage* table = DataBaseManage::getInstance();
    if (!heldForSignedIn()) return;
    if (!table->queryArchive()) {
        // The document replaces the server's copy: sent from part of the table, it would drop the rest.
        engine::log("UploadData::upArchives: the saved programs could not be read whole, nothing uploaded");
        return;
    }
    // The ids are taken from the same list the document is built from, so what is later confirmed
    // as deleted matches what was really left out.
    std::set<std::string> sent;
    for (const ArchiveDataBase& record : table->getArchiveData()) sent.insert(record.UniqueID);
    sendUpload(documentText(table->getArchiveData()), true, deletionsLeftOut(sent));
}

// Sends a fetched document after writtenArchives has edited it. The ids are read from the document
// itself, because it can hold programs that the local table does not.
void UploadData::upArchives2(rapidjson::Document& document) {
    std::set<std::string> sent;
    const auto root = document.IsObject() ? document.FindMember("RootArray") : document.MemberEnd();
    if (document.IsObject() && root != document.MemberEnd() && root->value.IsArray()) {
        for (const rapidjson::Value& element : root->value.GetArray()) {
            const auto id = element.IsObject() ? element.FindMember("UniqueID") : element.MemberEnd();
            if (element.IsObject() && id != element.MemberEnd() && id->value.IsString())
                sent.emplace(id->value.GetString(), id->value.GetStringLength());
        }
    }
    sendUpload(written(document), false, deletionsLeftOut(sent));
}

// The upload counts as taken when the reply is a JSON object whose "error" is the integer 0. A
// missing member or the text "0" counts as refused. Unlike upArchiveFunc it logs nothing, as both
// look at the same reply.
bool UploadData::uploadTaken(engine::HttpResponse* response) {
    if (!response || !response->isSucceed() || response->getResponseCode() == kNotFound) return false;
    rapidjson::Document reply;
    if (!jsonread::readJson(reply, response->getResponseDataString()) || !reply.IsObject()) return false;
    const auto error = reply.FindMember("error");
    return error != reply.MemberEnd() && error->value.IsInt() && error->value.GetInt() == 0;
}

// Handles the reply to a whole-table upload. On a failure or a non-zero error the pending callback
// stays armed and is not run.
void UploadData::upArchiveFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (failedResponse(response)) return;
    rapidjson::Document reply;
    if (!readObject(reply, response->getResponseDataString())) return;
    const auto error = reply.FindMember("error");
    if (error != reply.MemberEnd() && error->value.IsInt() && error->value.GetInt() == 0) {
        runUploadArchivesFunc();
    }
}

// An edited document's reply leaves the pending callback alone, which may belong to a refresh
// still under way. Its deletions are settled in sendUpload.
void UploadData::upArchiveFunc2(engine::HttpClient* /*client*/, engine::HttpResponse* /*response*/) {
    engine::log("upArchiveFunc2");
}

// A fetched document is the account's it was asked for: applied, merged or uploaded under
// whoever is signed in by the time it comes, it would go into the wrong account.
bool UploadData::stillSignedIn(const std::string& account) {
    if (LoginService::getInstance()->getUser_login_uuid() == account) return true;
    engine::log("UploadData: the account changed while its programs were fetched; the reply is dropped");
    return false;
}

// Programs the table keeps for another account never go to the signed-in one's copy.
bool UploadData::heldForSignedIn() {
    if (DataBaseManage::getInstance()->holdsProgramsOf(LoginService::getInstance()->getUser_login_uuid()))
        return true;
    engine::log("UploadData: the saved programs are another account's; nothing is synchronised");
    return false;
}

void UploadData::askArchives2(UpDataType* task) {
    // The task travels as the request's user data; the holder ends it even when the reply
    // never reaches a handler (the server client replaced meanwhile).
    std::shared_ptr<UpDataType> owner(task);
    if (!heldForSignedIn()) return;
    // The account is noted when the request goes out, so the handler can compare it with whoever
    // is signed in when the reply arrives.
    const std::string account = LoginService::getInstance()->getUser_login_uuid();
    NetRequest::getInstance();
    NetRequest::post(
        fetchBody(), kFetchTag,
        [owner, account](engine::HttpClient* client, engine::HttpResponse* response) {
            if (!mUploadData) return;
            if (stillSignedIn(account)) {
                mUploadData->askArchiveFunc2(client, response);
            } else if (engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr) {
                // The dropped reply gets the same ending as a handled one: the request must not
                // keep a bare pointer to a task that its holder is about to delete.
                request->setUserData(nullptr);
            }
        },
        task, kFetchReplyCap);
}

// A fetch without a task, which writtenArchives treats as a plain refresh: the reply is merged
// into the local table.
void UploadData::askArchives() {
    if (!heldForSignedIn()) return;
    const std::string account = LoginService::getInstance()->getUser_login_uuid();
    NetRequest::getInstance();
    NetRequest::post(
        fetchBody(), kFetchTag,
        [account](engine::HttpClient* client, engine::HttpResponse* response) {
            if (mUploadData && stillSignedIn(account)) mUploadData->askArchiveFunc(client, response);
        },
        nullptr, kFetchReplyCap);
}

// Unwraps the reply layer by layer: the decoded "result" is a JSON object with error 0, tag 2 and
// an "info" object, whose "content" is a string that itself holds the programs' document. A layer
// that is missing or of another type gives false, and nothing local is touched.
bool UploadData::applyFetchReply(engine::HttpResponse* response, UpDataType* task) {
    if (failedResponse(response)) return false;
    const std::string decoded =
        NetRequest::getInstance()->getBase64ForKey(response->getResponseDataString(), "result");
    rapidjson::Document reply;
    if (!readObject(reply, decoded)) return false;
    const auto error = reply.FindMember("error");
    if (error == reply.MemberEnd() || !error->value.IsInt() || error->value.GetInt() != 0) return false;
    const auto tag = reply.FindMember("tag");
    if (tag == reply.MemberEnd() || !tag->value.IsInt() || tag->value.GetInt() != 2) return false;
    const auto info = reply.FindMember("info");
    if (info == reply.MemberEnd() || !info->value.IsObject()) return false;
    const auto content = info->value.FindMember("content");
    if (content == info->value.MemberEnd() || !content->value.IsString()) return false;
    return writtenArchives(std::string(content->value.GetString(), content->value.GetStringLength()), task);
}

void UploadData::askArchiveFunc2(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    // The cast relies on askArchives2 being the sender, since it posts an UpDataType as user data.
    auto* task = request ? static_cast<UpDataType*>(request->getUserData()) : nullptr;
    // For an insert, change or delete the fetch is merely the first half of the work and another
    // upload may follow, so the callback is run for refreshes alone.
    if (applyFetchReply(response, task) && (!task || task->type == UpDataTypeFetch)) runUploadArchivesFunc();
    // The request's holder deletes the task once the request is gone.
    if (request) request->setUserData(nullptr);
}

void UploadData::askArchiveFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (applyFetchReply(response, nullptr)) runUploadArchivesFunc();
}

// Applies the server's document according to the task: a refresh merges it into the table, the
// other kinds edit it and send it back. True means the document was usable and handled, not that
// an upload was made or accepted.
bool UploadData::writtenArchives(const std::string& content, UpDataType* task) {
    rapidjson::Document document;
    // An account that has never uploaded may be sent no document at all: it holds no programs.
    const bool none = content.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!readObject(document, none ? std::string("{\"RootArray\":[]}") : content)) return false;
    const auto rootMember = document.FindMember("RootArray");
    if (rootMember == document.MemberEnd() || !rootMember->value.IsArray()) {
        engine::log("UploadData: the server's document holds no list of programs");
        return false;
    }
    rapidjson::Value& root = rootMember->value;
    auto& allocator = document.GetAllocator();
    // No task means a refresh. The later branches use the task without a null check, which holds
    // because they are reached for other kinds alone.
    const int kind = task ? static_cast<int>(task->type) : static_cast<int>(UpDataTypeFetch);

    if (kind == UpDataTypeFetch) {
        std::vector<ArchiveDataBase> list;
        for (const rapidjson::Value& element : root.GetArray()) {
            if (!element.IsObject()) continue;
            ArchiveDataBase record;
            record.ArchiveID = intOf(element, "ArchiveID");
            record.ArchiveName = textOf(element, "ArchiveName");
            // A program text of the wrong type becomes empty here instead of dropping the record;
            // mergeFiles then weighs it against the local program.
            record.ArchiveJSON = textOf(element, "ArchiveJSON");
            record.sourceStatement = textOf(element, "sourceStatement");
            record.CreateTime = intOf(element, "CreateTime");
            record.UniqueID = textOf(element, "UniqueID");
            record.ServiceArchiveID = 0;
            list.push_back(std::move(record));
        }
        return mergeFiles(list);
    }

    // Programs deleted here stay out of what goes back, even when this task is not their deletion.
    std::set<std::string> deleted = DataBaseManage::getInstance()->unconfirmedDeletions().uniqueIds;
    auto leaveOutDeleted = [&] {
        bool removed = false;
        // Erase moves the later elements down and returns the place of the next one, so the
        // iterator advances only when nothing was removed, and the end is read afresh on each
        // turn.
        for (auto it = root.Begin(); it != root.End();) {
            const auto id = it->IsObject() ? it->FindMember("UniqueID") : it->MemberEnd();
            if (it->IsObject() && id != it->MemberEnd() && id->value.IsString() &&
                deleted.count(std::string(id->value.GetString(), id->value.GetStringLength()))) {
                it = root.Erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    };

    // A range test, so it depends on the order of the enum's values: kinds placed between insert
    // and change are handled here too.
    if (kind >= UpDataTypeInsert && kind <= UpDataTypeChange) {
        std::map<std::string, ArchiveDataBase> found;
        // The program data is read from the table now, when the reply is in, so edits made while
        // the fetch was under way go along. Ids that the table does not return are skipped.
        DataBaseManage::getInstance()->queryArchiveByUniqueIDs(task->uniqueIDs, found);
        if (found.empty()) return true;
        // A program that is in the table again, though its id is still listed as deleted, must not
        // be stripped from the document.
        for (const auto& entry : found) deleted.erase(entry.first);
        bool changed = leaveOutDeleted();
        if (!root.Empty()) {
            for (rapidjson::Value& element : root.GetArray()) {
                if (found.empty()) break;
                if (!element.IsObject()) continue;
                const auto id = element.FindMember("UniqueID");
                if (id == element.MemberEnd() || !id->value.IsString()) continue;
                const auto local =
                    found.find(std::string(id->value.GetString(), id->value.GetStringLength()));
                if (local == found.end()) continue;
                const ArchiveDataBase& record = local->second;
                // Replaces the text of an existing string member and adds none, so the other
                // members of the server's record stay as they came. The characters are copied,
                // because the record they come from is erased before the document is written.
                auto setText = [&](const char* name, const std::string& value) {
                    const auto member = element.FindMember(name);
                    if (member == element.MemberEnd() || !member->value.IsString()) return;
                    member->value.SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()),
                                            allocator);
                };
                setText("ArchiveName", record.ArchiveName);
                setText("ArchiveJSON", record.ArchiveJSON);
                const auto time = element.FindMember("CreateTime");
                if (time != element.MemberEnd() && time->value.IsInt()) time->value.SetInt(record.CreateTime);
                // Has to follow the last use of the record, which is a reference into this map.
                // What remains afterwards is unknown to the server and is appended below: with A
                // and B on the server and B and C in the task, B is updated and C added, giving A,
                // B, C.
                found.erase(local);
                changed = true;
            }
        }
        for (const auto& entry : found) {
            AddMemberRapidjson(entry.second, root, allocator);
            changed = true;
        }
        // Without a change the server's copy is already right, so the second request is saved.
        if (changed) upArchives2(document);
        return true;
    }

    if (kind == UpDataTypeDelete) {
        bool removed = false;
        for (const std::string& id : task->uniqueIDs) {
            for (auto it = root.Begin(); it != root.End(); ++it) {
                if (!uniqueIdIs(*it, id)) continue;
                root.Erase(it);
                removed = true;
                // Erase invalidates the loop's iterator, so the search for this id ends with the
                // first match.
                break;
            }
        }
        // Called as a statement of its own, not behind a test of the flag, because it must run
        // even when the loop above has already removed something.
        if (leaveOutDeleted()) removed = true;
        if (removed) upArchives2(document);
    }
    return true;
}

// Merges the server's list with the table by UniqueID; for a program on both sides the later
// CreateTime wins. The table is rewritten before the server is told, and false means the merge was
// given up, in which case the caller does not run the pending callback.
bool UploadData::mergeFiles(std::vector<ArchiveDataBase>& serverList) {
    DataBaseManage* table = DataBaseManage::getInstance();
    if (!table->queryArchive()) {
        // Written from part of the table, the merged list would drop the rows the store left out.
        engine::log("UploadData::mergeFiles: the saved programs could not be read whole, nothing merged");
        return false;
    }
    // Compared with the merged size at the end. If the server holds A and B and the table B and C,
    // the merged list has 3 entries against 2, so C still has to be sent.
    const std::size_t serverCount = serverList.size();
    std::map<std::string, ArchiveDataBase> local;
    for (const ArchiveDataBase& record : table->getArchiveData()) local.emplace(record.UniqueID, record);

    std::vector<ArchiveDataBase> merged;
    merged.reserve(serverCount + local.size());
    bool rewriteLocal = false;
    bool updateServer = false;
    const std::set<std::string> deleted = table->unconfirmedDeletions().uniqueIds;
    for (const ArchiveDataBase& server : serverList) {
        // A record without an id matches nothing and counts as new; freshArchive gives it an id
        // further down.
        const auto mine = server.UniqueID.empty() ? local.end() : local.find(server.UniqueID);
        // A program that is in the table again is not dropped, even if its id is still listed as
        // deleted. The flag is needed because the count alone can miss this: one program dropped
        // and one local program added leave the size unchanged.
        if (mine == local.end() && deleted.count(server.UniqueID)) {
            // Deleted here while the server could not be told: it learns it now.
            updateServer = true;
            continue;
        }
        if (mine == local.end()) {
            merged.push_back(server);
            rewriteLocal = true;
            continue;
        }
        // A newer server record whose program document is missing (a member of the wrong type)
        // or cannot be read would spoil the user's program: the local one stays.
        const bool serverUnusable =
            !isProgramDocument(server.ArchiveJSON) && !table->archiveJSON(mine->second).empty();
        // Equal times favour the local record: 500 against 500 keeps it and marks the server for
        // an update, while 500 against 501 takes the server's, provided its program can be read.
        if (mine->second.CreateTime >= server.CreateTime || serverUnusable) {
            merged.push_back(mine->second);
            updateServer = true;
        } else {
            merged.push_back(server);
            rewriteLocal = true;
        }
        // What is left in the map after the loop exists in the table alone and is added to the
        // merged list as it is.
        local.erase(mine);
    }
    for (const auto& entry : local) merged.push_back(entry.second);
    // Server records without a date or an id of their own get them here; the server must learn
    // them, or its copies would come back under new ids at every merge.
    if (table->freshArchive(merged, false)) rewriteLocal = updateServer = true;

    if (rewriteLocal && !table->freshSqLite(merged)) {
        // The old rows stay; uploading them now would drop the server's records from its copy.
        engine::log("UploadData::mergeFiles: the table could not take the merged list, nothing uploaded");
        table->queryArchive();
        return false;
    }
    // Comes after the table was rewritten, so the update starts from rows that already hold the
    // merged list and the new ids.
    if (merged.size() > serverCount || updateServer) table->updateServerArchive();
    return true;
}

LayerMask* UploadData::addNote(const std::string& text, engine::Node* parent) {
    LayerMask* note = LayerMask::createWithTitle(text, true);
    // The note ends with the server's reply or its time-out, not with the back key.
    backkey::keep(note);
    // Without a parent and without a running scene the note is returned with no parent, which
    // getAllProgram takes as a reason to stop.
    engine::Node* host = parent ? parent : engine::Director::getInstance()->getRunningScene();
    if (note && host) host->addChild(note, kNoteZOrder);
    return note;
}

// Shows a waiting note, arms a time-out and a success callback, then asks for the server's
// programs. One of the two ends the wait: a merged reply removes the note, and the time-out covers
// a failed request as well as a reply that could not be applied. On the early returns neither
// callback is run.
void UploadData::getAllProgram(std::function<void()> onSuccess, std::function<void()> onFailure,
                               engine::Node* parent) {
    if (NetRequest::getInstance()->isNetAndNote(parent)) return;
    CultrureService* texts = CultrureService::getInstance();
    LayerMask* note = addNote(texts->getString("DataTransmission"), parent);
    if (!note || !note->getParent()) {
        engine::log("UploadData::getAllProgram: no node to show the waiting note on");
        return;
    }
    // The timer belongs to the note, so it never outlives it.
    note->scheduleOnce(
        [note, onFailure](float) {
            // Copied first, because removing the note below destroys this lambda and its captures
            // while it is still running.
            const std::function<void()> failed = onFailure;
            AudioCache::getInstance()->playEffect("warn.wav");
            CultrureService* strings = CultrureService::getInstance();
            PopMenu* dialog =
                PopMenu::create(strings->getString("prompt"), strings->getString("DataTransferFailed"),
                                strings->getString("OK"), "", 1, nullptr, nullptr);
            if (dialog && note->getParent()) note->getParent()->addChild(dialog, kFailureDialogZOrder);
            // A reply that arrives after the time-out may still be merged, but it no longer runs
            // the success callback of a refresh already reported as failed.
            if (mUploadData) mUploadData->resetPending();
            // Ends this timer and, with it, what it captured.
            note->removeFromParentAndCleanup(true);
            if (failed) failed();
        },
        kRefreshTimeout, kRefreshKey);
    std::shared_ptr<LayerMask> held = holdNote(note);
    // Removing the note also ends its timer, so failure cannot be reported after success. The held
    // reference makes the call valid even if the parent has let the note go.
    mUploadArchivesFunc = [held, onSuccess] {
        held->removeFromParentAndCleanup(true);
        if (onSuccess) onSuccess();
    };
    // Sent last, when the callback is in place for the reply. The new task belongs to askArchives2
    // from here on, which frees it even if it sends nothing.
    askArchives2(new UpDataType(UpDataTypeFetch));
}

// Blocks the calling thread for up to ten seconds. True means that the transfer completed, not
// that the server accepted the request. The act decides which field names are sent, while the last
// argument merely picks the write callback.
bool UploadData::loadArchives(const std::string& con, const std::string& act,
                              const std::vector<std::string>& values, bool upload) {
    static const char* const kUploadFields[] = {"uuid", "program_id", "program_name", "content"};
    static const char* const kListFields[] = {"uuid"};
    const bool isUpload = act == kUploadAct;
    const char* const* names = isUpload ? kUploadFields : kListFields;
    const std::size_t count = isUpload ? 4 : 1;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_mime* form = curl_mime_init(curl);
    auto add = [&](const std::string& name, const std::string& value) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name.c_str());
        // libcurl copies the bytes, so the values may be temporaries such as the entries of the
        // header map. The explicit length keeps zero bytes inside a value.
        curl_mime_data(part, value.data(), value.size());
    };
    for (const auto& entry : loadHeaderParams(con, act)) add(entry.first, entry.second);
    // Values are matched to names by position: missing ones are sent as empty fields and surplus
    // ones are ignored.
    for (std::size_t i = 0; i < count; ++i) add(names[i], i < values.size() ? values[i] : std::string());
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_URL, QVbotFormalUrl ? QVbotFormalUrl : "");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Keeps libcurl from using signals for its time-outs, which would be a hazard in a program
    // with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                     upload ? &UploadData::uploadArchivesCallback : &UploadData::downloadArchivesCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode result = curl_easy_perform(curl);
    // The form is still read during the transfer, so it can be freed only after curl_easy_perform
    // has returned.
    curl_mime_free(form);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        engine::log("error buffer: %s", curl_easy_strerror(result));
        return false;
    }
    parseCallbackData(reply);
    return true;
}

bool UploadData::uploadArchives(const std::string& programId, const std::string& programName,
                                const std::string& content) {
    // The values follow the order of kUploadFields: uuid, program_id, program_name, content.
    return loadArchives(kCon, kUploadAct,
                        {LoginService::getInstance()->getUser_login_uuid(), programId, programName, content},
                        true);
}

bool UploadData::downloadArchives() {
    return loadArchives(kCon, "get_program_list", {LoginService::getInstance()->getUser_login_uuid()}, false);
}

namespace {

constexpr std::size_t kLegacyReplyCap = 1u << 20;

std::size_t appendReply(char* data, std::size_t size, std::size_t count, void* reply) {
    auto* text = static_cast<std::string*>(reply);
    const std::size_t bytes = size * count;
    // Past the cap the transfer is given up.
    if (text->size() + bytes > kLegacyReplyCap) return 0;
    text->append(data, bytes);
    return bytes;
}

}  // namespace

std::size_t UploadData::uploadArchivesCallback(char* data, std::size_t size, std::size_t count, void* reply) {
    return appendReply(data, size, count, reply);
}

std::size_t UploadData::downloadArchivesCallback(char* data, std::size_t size, std::size_t count,
                                                 void* reply) {
    return appendReply(data, size, count, reply);
}

// Its effect is confined to the log: neither the table nor the pending callback is touched. The
// decoded "result" is logged when there is one, otherwise the reply as it came.
void UploadData::parseCallbackData(const std::string& reply) {
    rapidjson::Document document;
    if (!jsonread::readJson(document, reply) || !document.IsObject()) {
        engine::log("parseCallbackData: %s", reply.c_str());
        return;
    }
    const std::string result = textOf(document, "result");
    engine::log("parseCallbackData: %s",
                result.empty() ? reply.c_str() : orl_decode(result, kServerSigningWord).c_str());
}

std::string UploadData::str_replace(const std::string& text, const std::string& pattern,
                                    const std::string& replacement) {
    // An empty pattern is found at every position without moving forward, so the loop below would
    // not end.
    if (pattern.empty()) return text;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(pattern, start);
        if (at == std::string::npos) break;
        out.append(text, start, at - start);
        out += replacement;
        // The search goes on behind the match in the source text, so matches do not overlap and
        // inserted text is not searched again: "aaa" with "aa" replaced by "b" gives "ba".
        start = at + pattern.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string UploadData::orl_decode(const std::string& text, const std::string& /*key*/) {
    unsigned char* bytes = nullptr;
    const int length = orl_base64Decode(text.data(), static_cast<unsigned int>(text.size()), &bytes);
    std::string out;
    // The returned length is used because decoded bytes may contain zeros. When the decoder hands
    // back no buffer the result is empty, and freeing a null pointer does nothing.
    if (bytes) out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    std::free(bytes);
    return out;
}

std::string UploadData::orl_encode(const std::string& text, const std::string& /*key*/) {
    char* digits = nullptr;
    orl_base64Encode(text.data(), static_cast<unsigned int>(text.size()), &digits);
    // The digits are read up to their closing zero byte, which suits Base64 text as it contains no
    // zeros. The buffer is released after the copy.
    std::string out = digits ? std::string(digits) : std::string();
    std::free(digits);
    return out;
}
