#pragma once
// The archive sync between the saved-program table and the one archive document the
// server keeps for the signed-in account ({"RootArray":[...]}). The app never sends a
// single change: it uploads its whole table, or fetches the document, applies a local
// change to it and uploads it, or fetches it and merges it into the table.
//
// A merge never loses a local program: the table is rewritten only through the checked
// transaction of DataBaseManage, and when that fails nothing is uploaded over the server's
// copy. Nothing is retried; a lost upload is made good by the next full upload.
// Engine thread only.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "config/DataBaseManage.h"
#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
}  // namespace engine

class ArchiveDataBase;
class LayerMask;
class UpDataType;

class UploadData : public engine::Ref {
public:
    static constexpr const char* kLastUpdateKey = "ArchiveLastUpdateTime";
    static constexpr const char* kUploadTag = "upArchivesPost";
    static constexpr const char* kFetchTag = "askArchives";
    static constexpr float kRefreshTimeout = 20.0f;
    static constexpr int kNoteZOrder = 1000;
    static constexpr int kFailureDialogZOrder = 10000;

    static UploadData* getInstance();
    // Ends the instance (a new run, in tests); replies still on their way reach the next one.
    static void destroyInstance();
    ~UploadData() override;

    // Full upload of the local table; nothing when the table could not be read whole.
    void upArchives();
    // Upload of the given document as it stands.
    void upArchives2(rapidjson::Document& document);
    // Fetches the server's document and applies the task; owns the task from here. A reply that
    // comes after another account signed in (or none is) is dropped.
    void askArchives2(UpDataType* task);
    // The fetch without a task: merges as for kind 0, then runs the pending callback.
    void askArchives();
    // Applies a fetched document text according to the task (null: merge); the task stays the caller's.
    // An empty text is an account without programs. False when the text is no document with a
    // list of programs, or for a merge that could not be made (see mergeFiles).
    bool writtenArchives(const std::string& content, UpDataType* task);
    // Merges the server's records into the local table and persists the result. A record
    // without a date or an id of its own (none, empty, or one an earlier record has) gets a new
    // one, and the merged table is uploaded so the server holds it too. False, with the table and
    // the server's copy unchanged, when the local list could not be read whole or the table could
    // not take the merged list.
    bool mergeFiles(std::vector<ArchiveDataBase>& serverList);
    static void AddMemberRapidjson(const ArchiveDataBase& record, rapidjson::Value& rootArray,
                                   rapidjson::Document::AllocatorType& allocator);

    // The waiting note over the parent (or the running scene).
    LayerMask* addNote(const std::string& text, engine::Node* parent);
    // Fetch and merge with a waiting note; onSuccess once a fetched document has been merged,
    // onFailure when none came within 20 s. Without a network neither runs.
    void getAllProgram(std::function<void()> onSuccess, std::function<void()> onFailure,
                       engine::Node* parent);

    void upArchiveFunc(engine::HttpClient* client, engine::HttpResponse* response);
    void upArchiveFunc2(engine::HttpClient* client, engine::HttpResponse* response);
    void askArchiveFunc2(engine::HttpClient* client, engine::HttpResponse* response);
    void askArchiveFunc(engine::HttpClient* client, engine::HttpResponse* response);

    void runUploadArchivesFunc();
    void uploadArchivesFunc(std::function<void()> callback);
    void loadArchives() {}
    std::map<std::string, std::string> loadHeaderParams(const std::string& con, const std::string& act);

    // The older synchronous transport: a multipart form posted with a 10 s time-out, its reply
    // decoded and logged. `upload` picks the receive callback.
    bool loadArchives(const std::string& con, const std::string& act, const std::vector<std::string>& values,
                      bool upload);
    bool uploadArchives(const std::string& programId, const std::string& programName,
                        const std::string& content);
    bool downloadArchives();
    static std::size_t uploadArchivesCallback(char* data, std::size_t size, std::size_t count, void* reply);
    static std::size_t downloadArchivesCallback(char* data, std::size_t size, std::size_t count, void* reply);
    static void parseCallbackData(const std::string& reply);

    // Every occurrence of the pattern replaced, left to right, resuming after each replacement.
    static std::string str_replace(const std::string& text, const std::string& pattern,
                                   const std::string& replacement);
    // The text of a reply member in the server's encoding: base-64 of the text's bytes,
    // in the build's digit order. The key is the signing word the server pairs with it;
    // this form does not use it. Empty when the text does not decode.
    static std::string orl_decode(const std::string& text, const std::string& key);
    // The inverse, as the server writes it.
    static std::string orl_encode(const std::string& text, const std::string& key);

    // The form bodies, exactly as sent (two "&" before update_time in the upload).
    static std::string uploadBody(const std::string& documentText);
    static std::string fetchBody();
    // The document of records, members in the order the server keeps them, no whitespace.
    static std::string documentText(const std::vector<ArchiveDataBase>& records);

private:
    UploadData();
    // `left`: the unconfirmed deletions the document leaves out, confirmed once it is taken.
    void sendUpload(const std::string& documentText, bool whole, const DataBaseManage::Deletions& left);
    static DataBaseManage::Deletions deletionsLeftOut(const std::set<std::string>& sent);
    // True when the server answered an upload with "error" 0.
    static bool uploadTaken(engine::HttpResponse* response);
    // Applies a decoded fetch reply; true when a document was applied (a merge that could not be
    // made was not).
    bool applyFetchReply(engine::HttpResponse* response, UpDataType* task);
    void resetPending();
    // True when the account a fetch was sent for is still the one signed in.
    static bool stillSignedIn(const std::string& account);
    // True when the table holds the signed-in account's programs.
    static bool heldForSignedIn();

    static UploadData* mUploadData;
    std::function<void()> mUploadArchivesFunc;
};
