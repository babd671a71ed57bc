#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Skin.h"
#include "engine/HttpRequest.h"

namespace engine {
class Node;
class Downloader;
struct DownloadTask;
class HttpClient;
class HttpResponse;
}  // namespace engine

class PopMenu;
class ManualListView;
class SkinChooseScene;

// A virtual getter and setter pair over one field; text getters return copies.
#define KIT_NET_FIELD(Type, Name, ...)                                  \
public:                                                                 \
    virtual Type get##Name() const { return m_##Name; }                 \
    virtual void set##Name(Type value) { m_##Name = std::move(value); } \
                                                                        \
private:                                                                \
    Type m_##Name{__VA_ARGS__};

// The client of the maker's server: builds the signed requests, receives their
// completions on the engine thread and keeps what screens share with it. This build
// holds the sign-in road (the account request, the login record, the notice check
// with its pictures, the join point that leaves for mode selection, the login-time
// update), the serial-number binding and the controller firmware list that the link
// posts, the usage-time statistics, the privacy-policy state, the app-update check, the
// network check with its dialog, and the dispatcher of tagged replies. One instance for
// the whole run; engine thread only.
//
// Every reply is read with a size cap of its kind and the bounded JSON reader; a reply
// that cannot be used takes its request's failure path with a log line. No log line
// carries a request body, its signature, a user id, uuid, serial number or location.
class NetRequest {
public:
    static constexpr std::size_t kNoticeLinkCount = 100;
    static constexpr const char* kNoticeFolder = "noticeResources/";
    static constexpr const char* kFirmwareFolder = "sensor/";
    // Tags of the replies that go through requestAllFunc.
    static constexpr const char* kAccountTag = "qvLongHttpPost";
    static constexpr const char* kFirmwareListTag = "firmwareUpdatePush";
    static constexpr const char* kPackageCheckTag = "FirmUpdatePost";
    static constexpr const char* kSkinListTag = "SkinPost";
    static constexpr const char* kSerialTag = "SNPost";
    static constexpr const char* kAliasChangeTag = "changeBluetoothAlisa";
    static constexpr const char* kAliasListTag = "queryBluetoothMessage";
    static constexpr const char* kSoundFolder = "sound/";
    static constexpr const char* kSkinImageFolder = "image/";
    static constexpr const char* kSkinPackageFolder = "skinPackages/";
    static constexpr const char* kManualFolder = "BuildManual_Pelfin/";

    // Largest reply bodies, by request kind.
    static constexpr std::size_t kSmallReplyCap = 64 * 1024;
    static constexpr std::size_t kNoticeReplyCap = 256 * 1024;
    static constexpr std::size_t kListReplyCap = 2 * 1024 * 1024;

    static NetRequest* getInstance();

    // What the client does on the screens it keeps (the notice popup, the skin chooser);
    // the composition root sets these when the library loads.
    struct Hooks {
        // Every notice picture is down: the waiting popup (CurNoticeLayer) builds its pages.
        std::function<void(engine::Node* popup)> noticePicturesReady;
        std::function<void(SkinChooseScene*, std::string id, float percent)> skinProgress;
        std::function<void(SkinChooseScene*, std::string id)> skinRemoved;
        std::function<void(SkinChooseScene*, std::string id)> skinDownloaded;
    };
    static Hooks& hooks();
    // Forgets the instance and its downloads (tests start each case afresh).
    static void destroyInstance();
    // Whether the instance exists, for screens that must not start the service when they leave.
    static bool hasInstance();
    virtual ~NetRequest();
    bool Init();

    KIT_NET_FIELD(SkinChooseScene*, SkinChoose, nullptr)
    KIT_NET_FIELD(bool, LastVersion, false)
    // The current update check cannot give anything (its package could not be fetched or its
    // reply was no list): whoever waits for it stops waiting.
    KIT_NET_FIELD(bool, CheckFailed, false)
    KIT_NET_FIELD(int, ThumbnailNum, 0)
    KIT_NET_FIELD(std::string, SNoticeServiceV)
    KIT_NET_FIELD(bool, BIsUpdateNotice, false)
    KIT_NET_FIELD(bool, BIsLoginNotice, false)
    KIT_NET_FIELD(bool, BIsNoticeFinish, false)
    KIT_NET_FIELD(bool, BIsIsLoginFinish, false)
    KIT_NET_FIELD(bool, BIsLoggedIn, false)
    KIT_NET_FIELD(bool, BIsNoticeDown, false)
    KIT_NET_FIELD(int, INoticeCount, 0)
    KIT_NET_FIELD(int, INoticeCurCount, 0)
    KIT_NET_FIELD(std::string, CurbdType)
    KIT_NET_FIELD(bool, IsSystemupdate, false)
    KIT_NET_FIELD(ManualListView*, SetupManualLayer, nullptr)
    KIT_NET_FIELD(std::string, Manualtype)
    KIT_NET_FIELD(std::string, ManualversionTag)
    KIT_NET_FIELD(std::string, ManualUrl)
    KIT_NET_FIELD(std::string, ManualTitle)
    KIT_NET_FIELD(int, Is_manual_update, 0)
    KIT_NET_FIELD(std::string, CurSystemTime)
    // The notice popup waiting for its pictures, held as a node: the hook builds its pages.
    KIT_NET_FIELD(engine::Node*, CurNoticeLayer, nullptr)
    // Controller firmware list downloads.
    KIT_NET_FIELD(int, FirmRequestIndex, 0)
    KIT_NET_FIELD(int, FirmDownCount, 0)
    KIT_NET_FIELD(PopMenu*, FirmRequestNote, nullptr)
    // Firmware and voice-library packages.
    KIT_NET_FIELD(int, ZipType, 0)
    KIT_NET_FIELD(std::string, CheckFirmVersion)
    KIT_NET_FIELD(std::string, CheckSoundVersion)
    KIT_NET_FIELD(int, CtrlFirmVersionNum, 0)
    KIT_NET_FIELD(int, CtrlSoundVersionNum, 0)
    KIT_NET_FIELD(int, CheckIsPublish, 0)
    KIT_NET_FIELD(std::string, ZipAddress)
    KIT_NET_FIELD(std::string, ServerVersion)
    KIT_NET_FIELD(int, ServerVersionNum, 0)
    KIT_NET_FIELD(std::string, ZipName)
    KIT_NET_FIELD(std::string, ZipUrl)
    KIT_NET_FIELD(std::string, ZipPath)

public:
    // ---- Requests ----
    // "con=<con>&act=<act>&time=<seconds>&auth_code=<md5 of con, act, time, signing word>".
    static std::string requestPrefix(const std::string& con, const std::string& act);
    // "&<name>=<value>" with the value form-encoded, so no value can add or override a field.
    static std::string field(const std::string& name, const std::string& value);
    // The text form-encoded: letters, digits and "-._~" as they are, every other byte as %XX.
    static std::string formEncode(const std::string& text);
    // POSTs the body to the API host; the completion runs on the engine thread. The
    // user data travels with the request and is read back from the response.
    static void post(const std::string& body, const std::string& tag,
                     engine::HttpRequest::Callback completion, void* userData = nullptr,
                     std::size_t maxReply = kSmallReplyCap);
    // The leading decimal number of a text, after blanks and a sign; 0 when there is none
    // (and the nearest limit when it does not fit).
    static int leadingNumber(const std::string& text);
    // Without a network: plays "warn.wav" and shows the "check network states" dialog on
    // the node (or the running scene) at z-order 1000, and returns it; null with a network.
    PopMenu* isNetAndNote(engine::Node* node);
    // The same dialog without the test, on the running scene at z-order 101.
    void noNetworkNote();
    // The completion of tagged requests: hands the reply to the completion its tag
    // names, compared exactly; any other tag reaches nothing.
    void requestAllFunc(engine::HttpClient* client, engine::HttpResponse* response);

    // ---- Controller firmware list ----
    // Posts the controller's three firmware versions; the reply becomes the
    // configuration model's firmware list.
    void firmWarePush();
    void firmWarePushResponseFunc(engine::HttpClient* client, engine::HttpResponse* response);

    // ---- Sign-in road ----
    // The account request of a kind: "qvLogin" signs the user id in (typeId is the
    // login kind as decimal text), "sn" binds the controller's serial number to the
    // signed-in user (the first four texts are not used). The icon is never sent.
    void qvLoginHttpPost(std::string typeId, std::string memberid, std::string nick, std::string icon,
                         std::string kind);
    void qvLoginSuccessCallfun(engine::HttpClient* client, engine::HttpResponse* response);
    // The join point: once both the login and the notice check have finished, leaves
    // for mode selection (and, for a fresh sign-in, updates the login time).
    void loginOrNoticeUnZipFinish();
    // The login record of a sign-in; starts the notice check first.
    void qvQQWaChatLoginHttpPost(std::string userId, std::string nick);
    void requestQvQQWaChatFunc(engine::HttpClient* client, engine::HttpResponse* response);
    void updateUserLoginTime(std::string uuid);

    // ---- Usage statistics ----
    // A play screen is left: sends a timed record when the visit was measured (start not
    // negative), the controller is still connected and it lasted 120 s or more.
    bool isUpdatePlayTime(int pattern, long startTime);
    void statisticUserPlayTime2(int pattern, std::string startTime, std::string duration,
                                std::string endTime);
    // The bare usage mark of a play pattern (1 path drawing, 2 joystick, 3 programming)
    // for the signed-in user; the reply is not read.
    void statisticUserPlayTime(int pattern);

    // ---- Privacy policy ----
    // Each outcome is one of the four custom events, without user data.
    void checkPrivicayPolicyState();
    void checkPrivicayPolicyStateComplete(engine::HttpClient* client, engine::HttpResponse* response);
    void updatePrivicayPolicyState();
    void updatePrivicayPolicyStateComplete(engine::HttpClient* client, engine::HttpResponse* response);

    // ---- App update ----
    // Records the flag; on update channel 1 asks the Java part's store check.
    void updateApplication(bool flag);

    // ---- Notices ----
    void noticeLoginHttpPost();
    void requestNoticeFunc(engine::HttpClient* client, engine::HttpResponse* response);
    // The API host followed by the address without its first character.
    std::string replaceString(std::string address);
    void downNoticZip(std::string url, std::string path, std::string identifier);
    void downOrUnZipNoticeFail();
    // Link of notice n; empty when it has none.
    std::string getNoticeUrl(std::size_t index) const;
    // Writable folder + "noticeResources/".
    static std::string noticeFolder();

    // ---- Sensor catalogues ----
    void sensorAllPushRequest();
    void sensorCablePushRequest();
    void sensorPushRequest(std::string type, std::string version, long number,
                           engine::HttpRequest::Callback completion);
    void sensorCablePushRequest(std::string type, std::string version, long number,
                                engine::HttpRequest::Callback completion);
    void sensorStartPushRequest(std::string type, std::string version);
    // "0x5a" -> "90": the hexadecimal number after the first two characters, as decimal text.
    std::string changeSensorType(std::string type);
    void sensorAllRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void sensorCableRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void SNHttpPost(std::string sn);
    void SNResponseFunc(engine::HttpClient* client, engine::HttpResponse* response);
    // "0x%02x" of the leading number of a decimal type text ("90" -> "0x5a").
    static std::string sensorTypeKey(const std::string& typeText);

    // ---- Controller firmware files ----
    void addFirmWareRequestNote();
    void delFirmWareRequestNote();
    void firmWareRequest();
    void firmWareRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void downLoadFirmWareFinish(const engine::DownloadTask& task);
    void downLoadFirmWareError(const engine::DownloadTask& task, int errorCode, int internalErrorCode,
                               const std::string& errorText);
    void clearDownLoader();
    // A file over the firmware cap is given up as soon as it passes it: `abandon`, given by the
    // downloader's owner, ends the downloader; without it the file is refused when it ends.
    void downFirmBin(std::string url, std::string name, std::string folder, engine::Downloader* downloader,
                     std::function<void()> abandon = nullptr);
    void downFirmBinFunc(
        std::string url, std::string name, std::string folder, engine::Downloader* downloader,
        std::function<void(const engine::DownloadTask&)> success,
        std::function<void(const engine::DownloadTask&, int, int, const std::string&)> failure,
        std::function<void()> abandon = nullptr);
    std::size_t firmDownloaderCount() const { return m_firmDownloaders.size(); }

    // ---- Firmware and voice-library packages ----
    void ZipHttpPost(std::string firmVersion, std::string soundVersion, int type, int isPublish);
    void requestResponseFunc(engine::HttpClient* client, engine::HttpResponse* response);
    void downZip(std::string address);
    // The number of a version text: its first three "."-pieces joined, read as a leading
    // number ("1.10.2" -> 1102); -1 when it has fewer than three pieces.
    static int versionNumber(const std::string& version);
    // Reads the installed description of a package kind in the app's language.
    void loadPackageDescription(int kind);

    // ---- Skins and online pictures ----
    void skinHttpPost();
    void SkinResponseFunc(engine::HttpClient* client, engine::HttpResponse* response);
    void loadThumbnail(Skin skin);
    void onHttpManagerRequestCompleted1(engine::HttpClient* client, engine::HttpResponse* response);
    void downSkinZip(Skin skin);
    void loadIcon(std::string url, std::string path);
    void onHttpManagerRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response,
                                       std::string path);
    // The skin web host's address of a "./p/q.png" thumbnail; empty unless it has exactly
    // three "."-pieces.
    static std::string thumbnailAddress(const std::string& relative);

    // ---- Build manuals ----
    void masterManualRequest(short classify);
    void manualRequest();
    void onManualRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onMasterManualRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void downManual(std::string url, std::string tag, std::string path, engine::Downloader* downloader,
                    int index, int type);
    // The server version of the official manual of that type; empty when none.
    std::string getSerVionForType(std::string type);

    // ---- Program hall ----
    // The decoded text of root[key] of a JSON reply; "error" when the reply is not JSON
    // or the member is missing or no text.
    std::string getBase64ForKey(const std::string& json, const std::string& key);
    void programHallList();
    void programHallDetail(std::string type_id, std::string page);
    void programHallSaveData(int service_id);
    void programHallListCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    void programHallDetailCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    void programHallSaveDataCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    // The time of the program page's token, kept as CurSystemTime.
    std::string getWebViewTime();
    // md5 of "ProgramHall", "category", CurSystemTime and the signing word.
    std::string getWebViewOfUrl();

    // ---- Robot names and module firmware ----
    void changeBluetoothAlisa(std::string alias);
    void queryBluetoothMessage();
    void alisaResponseFunc(engine::HttpClient* client, engine::HttpResponse* response);
    void checkMeshDeviceFirmware();
    void checkMeshDeviceFirmwareComplete(engine::HttpClient* client, engine::HttpResponse* response);
    int getWirelessCarUseType();

    // Unpacks a server package into its folder on the calling thread (a worker): an
    // archive that is missing, damaged, or holds a name that would leave the folder (an
    // absolute path, "..", a link) unpacks nothing. False, with *error, when so.
    static bool unpackPackage(const std::string& archive, const std::string& folder, std::string* error);
    // Tells the user that a downloaded package could not be unpacked.
    static void packageRefusedNote();

private:
    NetRequest() = default;
    // Posts to the skin host (the informal API address).
    static void postToSkinHost(const std::string& body, const std::string& tag,
                               engine::HttpRequest::Callback completion, std::size_t maxReply);
    // Runs the engine half of an unpacking, unless the service was replaced meanwhile.
    static void postToEngine(std::function<void(NetRequest*)> task);
    // Ends the firmware-list batch: the dialog goes, every downloader is dropped.
    void endFirmwareBatch();
    void fillManualList(const std::string& text, bool expert);
    void resetNoticeFolder();
    // Removes a plain file "sensor" and creates the folder "sensor/" in the writable folder.
    static void prepareFirmwareFolder();
    // Tells the sign-in service (and through it a showing login screen).
    void accountRequestFailed();

    std::array<std::string, kNoticeLinkCount> m_noticeUrls;
    std::vector<std::unique_ptr<engine::Downloader>> m_noticeDownloaders;
    // Counts the instances made: an unpacking that ends after its instance went is dropped.
    static std::atomic<unsigned> s_generation;
    // The completion, dropped when this service has been replaced before the reply comes.
    static engine::HttpRequest::Callback whileAlive(engine::HttpRequest::Callback completion);
    std::vector<std::unique_ptr<engine::Downloader>> m_firmDownloaders;
    // A failed file of the current batch: the batch is never handed to the controller.
    bool m_firmBatchFailed = false;
    // The package downloader (firmware and voice-library packages): a new package replaces it.
    std::unique_ptr<engine::Downloader> m_CurDownloader;
    // Skins download apart, so a package download never drops a skin's report; a new skin
    // replaces the one downloading (the skin chooser has set it aside).
    std::unique_ptr<engine::Downloader> m_skinDownloader;
    std::string m_skinPackagePath;
    // The controller firmware list request's body, shared by the link's and the update screen's request.
    std::string firmwareListBody() const;
};

#undef KIT_NET_FIELD
