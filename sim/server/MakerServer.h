#pragma once
// The maker's server, simulated: an HTTP server on 127.0.0.1 and a free port that answers
// the app's signed form requests (module "con", action "act") the way the real one does,
// with the accounts, login records, notices and their pictures, privacy state and
// statistics it keeps in memory (its users also in a file when asked, keepUsersIn). Every
// request's signature is checked with the app's own signing word; a bad signature, a
// missing field or an unknown action gets an error reply.
//
// Tests (and the desktop app) run it in-process. They can replace any action's reply and
// make an action slow, silent, cut off mid-reply, non-JSON, wrongly typed or huge, and they
// can hold every reply back until released. Thread-safe: the server's threads answer while
// the test reads what was received.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace sim {

// The error codes of the server's refusals.
constexpr int kErrorBadSignature = 101;
constexpr int kErrorMissingField = 102;
constexpr int kErrorUnknownAction = 103;
constexpr int kErrorNotAForm = 104;

// How an action misbehaves.
enum class Fault {
    None,
    Slow,           // answers after the slow delay
    Silent,         // never answers (until the server stops or the action is healed)
    CloseMidReply,  // announces a body, sends half of it and closes
    NotJson,        // an HTML error page with status 200
    WrongTypes,     // the reply's members with the wrong JSON types
    HugeBody,       // a valid reply padded past any sensible size
};

// One request as the server read it.
struct ReceivedRequest {
    std::string body;
    std::string con;
    std::string act;
    // The four common fields came first and in order.
    bool isForm = false;
    bool signatureGood = false;
    // Every byte of a form body stood as application/x-www-form-urlencoded allows: no
    // space, control byte or byte past ASCII unescaped, every "%" followed by two hex digits.
    // The server refuses a body that is not (HTTP 400), as a strict server does.
    bool wellFormed = true;
    // The fields after the four common ones, percent-decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> fields;

    // Multipart forms: the content type of each part after the four common ones.
    std::vector<std::pair<std::string, std::string>> partTypes;

    // The field's value; empty when absent.
    std::string field(const std::string& name) const;
    std::string partType(const std::string& name) const {
        for (const auto& [key, type] : partTypes)
            if (key == name) return type;
        return "";
    }
    bool has(const std::string& name) const;
};

// A notice the server offers: the picture it serves and the page it links.
struct SimNotice {
    std::string picture;  // served bytes
    std::string url;      // empty: none
};

// A controller firmware file the server lists for every product.
struct SimFirmware {
    std::string id;  // "1" balance board, "2" voice module, "3" main controller
    std::string filename;
    std::string name;  // Chinese and English display names
    std::string enName;
    std::string version;
    std::string notes;  // Chinese and English release notes
    std::string enNotes;
    std::string bytes;  // served at /firmware/<filename>
};

// A package the package check offers: the controller firmware (kind 1) or the voice library
// (kind 2), a zip served at its address.
struct SimPackage {
    int kind = 2;
    std::string version;
    std::string address;  // server-relative, e.g. "/upload/voice/2024/voice.zip"
    std::string bytes;
};

// A sensor firmware the sensor checks offer for one sensor type.
struct SimSensorFirmware {
    std::string type;  // the decimal type number, as the requests send it
    std::string version;
    std::string filename;
    std::string name;  // Chinese and English type names
    std::string enName;
    std::string notes;  // Chinese and English release notes
    std::string enNotes;
    std::string bytes;  // served at /sensor/<filename>
};

// One program the program hall offers.
struct SimHallProgram {
    std::string serviceId;  // decimal text
    std::string name;
    std::string thumbnail;  // picture address, may be empty
    std::string json;       // the program document
    std::string content;    // its statement text
};

// One category of the program hall with its programs, eight to a page.
struct SimHallCategory {
    std::string typeId;
    std::string name;  // Chinese and English names
    std::string enName;
    std::vector<SimHallProgram> programs;
};

// A served file's bytes, made when the file is first fetched.
using SimDrawnFile = std::function<std::string()>;

// One build manual of the manual lists; its package and thumbnail are served as files, made
// when first fetched (drawing them all at the start costs memory a run may never use).
struct SimManual {
    std::string type;  // the manual's number, decimal text
    std::string name;  // Chinese and English names
    std::string enName;
    SimDrawnFile package;           // the zip's bytes, served at /manual/<type>.zip
    SimDrawnFile thumbnail;         // PNG bytes, served at /manual/thumb_<type>.png
    std::string version = "1.2.0";  // the manual's current version
};

class MakerServer {
public:
    // Starts at once; started() says whether the port could be bound.
    MakerServer();
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string base() const { return url(""); }
    std::string url(const std::string& path) const;
    // Stops serving; waits for the server's threads. Idempotent.
    void stop();

    // ---- What the server answers ----
    // Replaces the reply of one action by this status and body (the request is still
    // checked and recorded first, and a refused one still gets its refusal).
    void answer(const std::string& con, const std::string& act, int status, const std::string& body);
    // The same with the reply in the server's encoded form: {"result": <encoded plain>}.
    void answerEncoded(const std::string& con, const std::string& act, int status, const std::string& plain);
    // The server's encoding of a reply member (base-64 of the text's bytes).
    static std::string encodeMember(const std::string& plain);
    // Back to the server's own reply for the action.
    void clearAnswer(const std::string& con, const std::string& act);
    void fault(const std::string& con, const std::string& act, Fault fault);
    void setSlowMillis(int millis);
    void setHugeBytes(std::size_t bytes);
    // The notices of the next checks; none gives the "no new notice" answer.
    void setNotices(std::vector<SimNotice> notices);
    // The firmware list of the next update checks; none says every controller is current.
    void setFirmware(std::vector<SimFirmware> firmware);
    // The packages of the next package checks ("Firmware" / "check_update"); none says
    // the installed ones are current. Each is served at its address.
    void setPackages(std::vector<SimPackage> packages);
    // The sensor firmware of the next sensor checks ("Sensor" / "check_all_update" lists
    // them, "check_update" answers for one type).
    void setSensorFirmware(std::vector<SimSensorFirmware> firmware);
    // The program hall's categories; none gives an empty hall. Replies are encoded as the
    // server encodes them ({"result": ...}).
    void setHall(std::vector<SimHallCategory> categories);
    // The official (classify 1) and expert (classify 2) build manuals of the next checks.
    void setManuals(std::vector<SimManual> official, std::vector<SimManual> expert);
    // The privacy policy's current version and what a user answered.
    void setPolicyVersion(const std::string& version);
    // The archive document the server keeps for an account (empty text: none yet).
    void setArchives(const std::string& uuid, const std::string& document);
    std::string archivesOf(const std::string& uuid) const;
    // Keeps what the server knows of its users (the uuid of each member, the policy version
    // each agreed to, their synced programs) in the file: read now, rewritten whenever it
    // changes (atomically), so a later server on the same file goes on from there. A missing
    // file is an empty server; so is a damaged or oversized one, kept aside first as
    // "path.bad" (or the next free "path.bad.N"). Without this call nothing is written.
    void keepUsersIn(const std::string& path);
    // Holds every reply back until release() (bounded, so a forgotten release never hangs).
    void hold();
    void release();
    // Serves the bytes at the path (GET), e.g. a package "/a/b/c/fw.zip".
    void serveFile(const std::string& path, const std::string& bytes);
    // Serves the bytes at the path without a length and then closes the connection, as a server
    // that stops early does: the client cannot tell from the reply that more was due.
    void serveFileWithoutLength(const std::string& path, const std::string& bytes);
    // Serves at the path what `draw` gives, drawn at the first fetch and kept for the next.
    void serveDrawnFile(const std::string& path, SimDrawnFile draw);
    // Paths of every GET of a served-file address, in arrival order.
    std::vector<std::string> fetched() const;

    // ---- What the server received ----
    std::vector<ReceivedRequest> requests() const;
    std::vector<std::string> bodies() const;
    // Bodies of one action, in arrival order.
    std::vector<std::string> bodiesOf(const std::string& con, const std::string& act) const;
    std::vector<ReceivedRequest> requestsOf(const std::string& con, const std::string& act) const;
    // "con/act" of every request, in arrival order.
    std::vector<std::string> actions() const;
    // The uuid the server gave the member id, empty when none; and whether that user has
    // agreed to the current policy.
    std::string uuidOf(const std::string& memberId) const;
    bool hasAgreed(const std::string& uuid) const;
    void clearReceived();

    // The server's reading of one form body (public for the server's own tests).
    static ReceivedRequest readForm(const std::string& body);
    // The same of a multipart form (the cube photos).
    static ReceivedRequest readMultipart(const httplib::Request& request);

private:
    struct Action;
    std::pair<int, std::string> reply(const ReceivedRequest& request);
    std::pair<int, std::string> serve(const ReceivedRequest& request);
    std::string wrongTypes(const std::string& key) const;
    bool waitWhileHeld(std::unique_lock<std::mutex>& lock);
    bool waitWhileSilent(std::unique_lock<std::mutex>& lock, const std::string& key);
    void writeUsersLocked();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool stopping_ = false;
    int slowMillis_ = 1500;
    std::size_t hugeBytes_ = 8u << 20;
    std::vector<ReceivedRequest> received_;
    std::map<std::string, std::pair<int, std::string>> answers_;  // "con/act"
    std::map<std::string, Fault> faults_;                         // "con/act"
    std::vector<SimNotice> notices_;
    std::map<std::string, std::string> files_;
    std::set<std::string> withoutLength_;        // paths of files_ served without a length
    std::map<std::string, SimDrawnFile> drawn_;  // paths served once drawn, moved to files_ then
    std::vector<std::string> fetched_;
    std::vector<SimFirmware> firmware_;
    std::vector<SimPackage> packages_;
    std::vector<SimSensorFirmware> sensorFirmware_;
    std::vector<SimHallCategory> hall_;
    std::vector<SimManual> manuals_[2];
    std::string policyVersion_ = "2";
    std::map<std::string, std::string> uuids_;      // member id -> uuid
    std::map<std::string, std::string> agreedVer_;  // uuid -> policy version agreed
    std::map<std::string, std::string> archives_;   // uuid -> archive document
    std::string usersFile_;                         // empty: kept in memory only
    std::string usersWritten_;                      // what the file holds now
};

}  // namespace sim
