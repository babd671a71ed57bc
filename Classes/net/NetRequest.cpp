#include "net/NetRequest.h"

#include <rapidjson/document.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "app/base/Md5.h"
#include "app/PopMenu.h"
#include "app/base/SingletonRegistry.h"
#include "config/ConfigDataManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "net/DownloadCheck.h"
#include "net/LoginService.h"
#include "net/NetSettings.h"

namespace {

constexpr long kNotFound = 404;

// A reply that arrived whole and was not a 404.
bool answered(const engine::HttpResponse* response) {
    return response && response->isSucceed() && response->getResponseCode() != kNotFound;
}

std::string errorText(const engine::HttpResponse* response) {
    return response ? response->getErrorBuffer() : std::string("no response");
}

// Sent as each of the three versions when every firmware is to be installed again.
constexpr const char kForcedFirmwareVersion[] = "0.0.0";

// The kinds of the account request. Each request carries its kind as user data, so a
// reply is read by the kind it was sent with even when another kind went out since.
constexpr const char kKindLogin[] = "qvLogin";
constexpr const char kKindSerial[] = "sn";

// One row of the reply dispatcher: an exact tag, an optional log line, its completion.
struct TaggedCompletion {
    const char* tag;
    const char* logLine;
    void (NetRequest::*completion)(engine::HttpClient*, engine::HttpResponse*);
};

// In the dispatcher's order; the other tagged requests add their rows with their
// completions.
const TaggedCompletion kTaggedCompletions[] = {
    {NetRequest::kAccountTag, "qvLongHttpPost", &NetRequest::qvLoginSuccessCallfun},
    {NetRequest::kFirmwareListTag, nullptr, &NetRequest::firmWarePushResponseFunc},
    {NetRequest::kPackageCheckTag, nullptr, &NetRequest::requestResponseFunc},
    {NetRequest::kSkinListTag, nullptr, &NetRequest::SkinResponseFunc},
    {NetRequest::kSerialTag, nullptr, &NetRequest::SNResponseFunc},
};

// The body of a reply, when it is a JSON object.
bool parseObject(const std::string& body, rapidjson::Document* document) {
    return jsonread::readJson(*document, body) && document->IsObject();
}

// A server-relative address ("./path" or "/path" after its first character is dropped)
// that cannot name another host once joined to the API host.
bool staysOnTheApiHost(const std::string& address) {
    return address.size() >= 2 && address[1] == '/' && address.compare(1, 2, "//") != 0;
}

void raise(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, nullptr);
}

// Shortest visit that a timed usage record reports, in seconds.
constexpr long kMinPlaySeconds = 120;

bool isZero(const rapidjson::Value& value) {
    return (value.IsInt64() && value.GetInt64() == 0) || (value.IsUint64() && value.GetUint64() == 0);
}

}  // namespace

namespace {

NetRequest* s_netRequest = nullptr;

}  // namespace

NetRequest::Hooks& NetRequest::hooks() {
    static Hooks instance;
    return instance;
}

NetRequest* NetRequest::getInstance() {
    if (!s_netRequest) {
        // Stored before Init, so requests made there find it.
        s_netRequest = SingletonRegistry::joined(new NetRequest(), &destroyInstance);
        s_netRequest->Init();
    }
    return s_netRequest;
}

bool NetRequest::hasInstance() { return s_netRequest != nullptr; }

std::atomic<unsigned> NetRequest::s_generation{0};

engine::HttpRequest::Callback NetRequest::whileAlive(engine::HttpRequest::Callback completion) {
    const unsigned generation = s_generation.load();
    return [generation, completion = std::move(completion)](engine::HttpClient* client,
                                                            engine::HttpResponse* response) {
        // A reply that arrives after its service was replaced has nobody left to take it.
        if (generation != s_generation.load() || !s_netRequest || !completion) return;
        completion(client, response);
    };
}

void NetRequest::destroyInstance() {
    ++s_generation;
    if (s_netRequest) s_netRequest->delFirmWareRequestNote();
    delete s_netRequest;
    s_netRequest = nullptr;
}

NetRequest::~NetRequest() = default;

bool NetRequest::Init() {
    m_Is_manual_update = -1;
    // The catalogues and manual lists are refreshed once per run, without a network check;
    // their completions leave the stored ones as they are when a request fails.
    sensorAllPushRequest();
    sensorCablePushRequest();
    masterManualRequest(1);
    masterManualRequest(2);
    return true;
}

std::string NetRequest::requestPrefix(const std::string& con, const std::string& act) {
    const long long seconds = engine::Clock::wallClockMillis() / 1000;
    const std::string time = std::to_string(seconds);
    const std::string signed_ = con + act + time + kServerSigningWord;
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(signed_.data()),
                   static_cast<unsigned int>(signed_.size()), digest);
    return "con=" + con + "&act=" + act + "&time=" + time + "&auth_code=" + digest;
}

std::string NetRequest::field(const std::string& name, const std::string& value) {
    return "&" + name + "=" + formEncode(value);
}

std::string NetRequest::formEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

void NetRequest::post(const std::string& body, const std::string& tag,
                      engine::HttpRequest::Callback completion, void* userData, std::size_t maxReply) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(QVbotFormalUrl ? QVbotFormalUrl : "");
    request->setRequestData(body.data(), body.size());
    if (!tag.empty()) request->setTag(tag);
    request->setUserData(userData);
    request->setMaxResponseSize(maxReply);
    request->setResponseCallback(whileAlive(std::move(completion)));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

int NetRequest::leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

PopMenu* networkDialog() {
    AudioCache::getInstance()->playEffect("warn.wav");
    CultrureService* texts = CultrureService::getInstance();
    return PopMenu::create(texts->getString("prompt"), texts->getString("check network states"),
                           texts->getString("OK"), "", 1, nullptr, nullptr);
}

constexpr int kNoNetwork = -1;
constexpr int kNetworkDialogZOrder = 1000;
constexpr int kNoNetworkNoteZOrder = 101;

}  // namespace

PopMenu* NetRequest::isNetAndNote(engine::Node* node) {
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() != kNoNetwork) return nullptr;
    PopMenu* dialog = networkDialog();
    engine::Node* host = node ? node : engine::Director::getInstance()->getRunningScene();
    if (dialog && host) host->addChild(dialog, kNetworkDialogZOrder);
    return dialog;
}

void NetRequest::noNetworkNote() {
    PopMenu* dialog = networkDialog();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (dialog && running) running->addChild(dialog, kNoNetworkNoteZOrder);
}

void NetRequest::requestAllFunc(engine::HttpClient* client, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) {
        engine::log("requestAllFunc: a reply without its request");
        return;
    }
    const std::string& tag = response->getHttpRequest()->getTag();
    for (const TaggedCompletion& row : kTaggedCompletions) {
        if (tag != row.tag) continue;
        if (row.logLine) engine::log("%s", row.logLine);
        (this->*row.completion)(client, response);
        return;
    }
}

// ---- Controller firmware list ----

void NetRequest::prepareFirmwareFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kFirmwareFolder;
    const std::string plain = folder.substr(0, folder.size() - 1);
    if (files->isFileExist(plain)) files->removeFile(plain);
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
}

std::string NetRequest::firmwareListBody() const {
    BlueService* link = BlueService::getInstance();
    std::string balance = link->getVersionFirmStrBalance();
    std::string voice = link->getVersionFirmStrVoice();
    std::string controller = link->getVersionFirmStr();
    if (ConfigIsForceUpdataFirm) balance = voice = controller = kForcedFirmwareVersion;
    // The body carries the request's signature; the log only its versions.
    engine::log("firmware list %s %s %s", balance.c_str(), voice.c_str(), controller.c_str());
    return requestPrefix(typeStr, "check_update") + field("version_bal", balance) +
           field("version_code", voice) + field("version_cc", controller) + field("type", "1") +
           field("is_publish", std::to_string(VersionDivision)) + field("myself", std::to_string(userType));
}

void NetRequest::firmWarePush() {
    const std::string body = firmwareListBody();
    post(
        body, kFirmwareListTag,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            requestAllFunc(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::firmWarePushResponseFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("firmWarePush: request failed: %s", errorText(response).c_str());
        return;
    }
    engine::log("%ld", response->getResponseCode());
    const std::string body = response->getResponseDataString();
    engine::log("requestResponseFunc====== %zu bytes", body.size());
    if (body.empty()) {
        engine::log("firmWarePush: empty reply");
        return;
    }
    // A reply that is no JSON object at all (an error page) leaves the list as it was.
    rapidjson::Document document;
    if (!parseObject(body, &document)) {
        engine::log("firmWarePush: reply is not a firmware list");
        return;
    }
    prepareFirmwareFolder();
    ConfigDataManager::getInstance()->serverInitFirmLocal(body);
}

// ---- Sign-in road ----

void NetRequest::qvLoginHttpPost(std::string typeId, std::string memberid, std::string nick,
                                 std::string /*icon*/, std::string kind) {
    const bool login = kind == kKindLogin;
    if (!login && kind != kKindSerial) {
        engine::log("qvLoginHttpPost: unknown kind %s", kind.c_str());
        return;
    }
    // Only a sign-in waits for its reply; a binding must not hold up a sign-in
    // that has already finished.
    if (login) m_BIsIsLoginFinish = false;
    m_CurbdType = kind;

    std::string body;
    if (login) {
        body = requestPrefix("DornilUser", "getUserInfo") + field("memberid", memberid) +
               field("typeid", typeId) + field("nick", nick);
    } else {
        LoginService* account = LoginService::getInstance();
        const std::string saved = BlueService::getInstance()->getReSaveID();
        if (account->getPlatform() == "android") {
            account->setEquipment_uuid(saved);
        } else {
            account->setEquipment_mac(saved);
        }
        body = requestPrefix("BindingInfo", "bindSN") + field("uuid", account->getUser_login_uuid()) +
               field("b_uuid", account->getEquipment_uuid()) +
               field("sn", BlueService::getInstance()->getDeviceSnMessage()) +
               field("mac", account->getEquipment_mac());
    }
    // The body names the user and the controller; the log does not.
    engine::log("logintest   postDatas %s", login ? "DornilUser/getUserInfo" : "BindingInfo/bindSN");
    post(
        body, kAccountTag,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            requestAllFunc(client, response);
        },
        const_cast<char*>(login ? kKindLogin : kKindSerial));
}

void NetRequest::accountRequestFailed() {
    // The flags stay as they are, so the road does not go on; a showing login screen
    // says "Login failed".
    engine::log("account request failed");
    LoginService::getInstance()->loginFailed();
}

void NetRequest::qvLoginSuccessCallfun(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!answered(response)) {
        accountRequestFailed();
        return;
    }
    std::string kind = m_CurbdType;
    if (const engine::HttpRequest* request = response->getHttpRequest()) {
        if (request->getUserData() == kKindLogin) kind = kKindLogin;
        if (request->getUserData() == kKindSerial) kind = kKindSerial;
    }
    rapidjson::Document document;
    const bool isObject = parseObject(response->getResponseDataString(), &document);
    if (kind == kKindSerial) {
        if (!isObject) {
            engine::log("sn bind: reply is not a JSON object");
            return;
        }
        const auto error = document.FindMember("error");
        if (error != document.MemberEnd() && !error->value.IsNull() && isZero(error->value)) {
            engine::log("sn bind success");
        } else {
            engine::log("sn bind refused");
        }
        return;
    }
    if (kind != kKindLogin) return;
    // A reply that cannot be read must not leave the sign-in waiting.
    if (!isObject) {
        engine::log("account reply is not a JSON object");
        accountRequestFailed();
        return;
    }
    const auto error = document.FindMember("error");
    const bool hasError = error != document.MemberEnd() && !error->value.IsNull();
    const auto info = document.FindMember("info");
    if (!hasError || info == document.MemberEnd() || !info->value.IsObject()) {
        engine::log("account reply without its error code or account");
        accountRequestFailed();
        return;
    }
    if (error->value.IsInt()) engine::log("error:%d", error->value.GetInt());
    if (!isZero(error->value)) {
        engine::log("account request refused");
        accountRequestFailed();
        return;
    }
    const auto uuid = info->value.FindMember("uuid");
    if (uuid == info->value.MemberEnd() || !uuid->value.IsString() || uuid->value.GetStringLength() == 0) {
        engine::log("account reply without a usable uuid");
        accountRequestFailed();
        return;
    }
    const std::string userUuid(uuid->value.GetString(), uuid->value.GetStringLength());
    LoginService::getInstance()->signedInAs(userUuid);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("QvLoginStatus", true);
    settings->setStringForKey("User_login_uuid", userUuid);
    m_BIsIsLoginFinish = true;
    loginOrNoticeUnZipFinish();
}

void NetRequest::loginOrNoticeUnZipFinish() {
    if (!m_BIsNoticeFinish || !m_BIsIsLoginFinish) return;
    m_BIsNoticeFinish = false;
    m_BIsIsLoginFinish = false;
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (m_BIsLoggedIn) {
        m_BIsLoggedIn = false;
        manager->changeCurScene(StateSelectModeScene, GameSceneManager::kTransitionNone);
        return;
    }
    manager->changeCurScene(StateSelectModeScene, GameSceneManager::kTransitionNone);
    updateUserLoginTime(LoginService::getInstance()->getUser_login_uuid());
}

void NetRequest::qvQQWaChatLoginHttpPost(std::string userId, std::string nick) {
    noticeLoginHttpPost();
    BlueService* link = BlueService::getInstance();
    std::string longitude = link->gpslongitude("");
    std::string latitude = link->gpslatitude("");
    if (longitude == "0.0") longitude.clear();
    if (latitude == "0.0") latitude.clear();
    const std::string body = requestPrefix("LiveQuantity", "recordInfo") + field("user_id", userId) +
                             field("nick", nick) + field("longitude", longitude) + field("dimens", latitude);
    // The body names the user; the log does not.
    engine::log("qvQQWaChatLoginHttpPost: login record sent");
    post(body, "", [this](engine::HttpClient* client, engine::HttpResponse* response) {
        requestQvQQWaChatFunc(client, response);
    });
}

void NetRequest::requestQvQQWaChatFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (answered(response)) return;
    engine::log("error buffer: %s", errorText(response).c_str());
}

void NetRequest::updateUserLoginTime(std::string uuid) {
    const std::string body = requestPrefix("DornilUser", "updateTime") + field("uuid", uuid);
    post(body, "", [](engine::HttpClient*, engine::HttpResponse*) {});
}

// ---- Privacy policy ----

void NetRequest::checkPrivicayPolicyState() {
    const std::string body = requestPrefix("PrivacyPolicyVer", "getVer") +
                             field("uuid", LoginService::getInstance()->getUser_login_uuid());
    engine::log("checkPrivicayPolicyState = PrivacyPolicyVer/getVer");
    post(body, "", [this](engine::HttpClient* client, engine::HttpResponse* response) {
        checkPrivicayPolicyStateComplete(client, response);
    });
}

void NetRequest::checkPrivicayPolicyStateComplete(engine::HttpClient* /*client*/,
                                                  engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("checkPrivicayPolicyState request failed: %s", errorText(response).c_str());
        raise("checkPrivicayPolicyState_fail");
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("checkPrivicayPolicyStateComplete ====== %zu bytes", body.size());
    rapidjson::Document document;
    if (!parseObject(body, &document)) {
        engine::log("checkPrivicayPolicyState: reply is not a JSON object");
        raise("checkPrivicayPolicyState_fail");
        return;
    }
    const auto error = document.FindMember("error");
    if (error != document.MemberEnd() && error->value.IsInt()) {
        engine::log("error:%d", error->value.GetInt());
        if (error->value.GetInt() != 0) {
            raise("checkPrivicayPolicyState_fail");
            return;
        }
    }
    const auto text = [](const rapidjson::Value& object, const char* name) {
        const auto member = object.FindMember(name);
        if (member == object.MemberEnd() || !member->value.IsString()) return std::string();
        return std::string(member->value.GetString(), member->value.GetStringLength());
    };
    const std::string newVer = text(document, "new_ver");
    const auto user = document.FindMember("userinfo");
    if (user == document.MemberEnd() || !user->value.IsObject()) {
        // Nothing to set and no event: the caller keeps waiting for an answer.
        engine::log("checkPrivicayPolicyState: reply without the user's record");
        return;
    }
    const std::string ver = text(user->value, "ver");
    const int agreed = leadingNumber(text(user->value, "is_agree"));
    LoginService* account = LoginService::getInstance();
    account->setNewver(newVer);
    account->setVer(ver);
    account->setIsAgree(agreed);
    engine::log("new_ver is %s , ver is %s , is_agree is %d", newVer.c_str(), ver.c_str(), agreed);
    raise("checkPrivicayPolicyState_success");
}

void NetRequest::updatePrivicayPolicyState() {
    LoginService* account = LoginService::getInstance();
    // The doubled "&" before ver and new_ver is what the server is sent.
    const std::string body = requestPrefix("PrivacyPolicyVer", "updateDate") +
                             field("uuid", account->getUser_login_uuid()) + "&" +
                             field("ver", account->getVer()) + "&" + field("new_ver", account->getNewver());
    engine::log("updatePrivicayPolicyState = PrivacyPolicyVer/updateDate");
    post(body, "", [this](engine::HttpClient* client, engine::HttpResponse* response) {
        updatePrivicayPolicyStateComplete(client, response);
    });
}

void NetRequest::updatePrivicayPolicyStateComplete(engine::HttpClient* /*client*/,
                                                   engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("updatePrivicayPolicyState request failed: %s", errorText(response).c_str());
        raise("updatePrivicayPolicyState_fail");
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("updatePrivicayPolicyStateComplete ====== %zu bytes", body.size());
    rapidjson::Document document;
    if (!parseObject(body, &document)) {
        engine::log("updatePrivicayPolicyState: reply is not a JSON object");
        raise("updatePrivicayPolicyState_fail");
        return;
    }
    const auto error = document.FindMember("error");
    if (error == document.MemberEnd() || !error->value.IsInt()) {
        engine::log("updatePrivicayPolicyState: reply without an error code");
        raise("updatePrivicayPolicyState_fail");
        return;
    }
    engine::log("error:%d", error->value.GetInt());
    raise(error->value.GetInt() == 0 ? "updatePrivicayPolicyState_success"
                                     : "updatePrivicayPolicyState_fail");
}

// ---- App update ----

void NetRequest::updateApplication(bool flag) {
    m_IsSystemupdate = flag;
    LoginService* account = LoginService::getInstance();
    if (account->getUpdateChannel() == 1) account->checkDornilUpdateVersion();
}

// ---- Usage statistics ----

namespace {

void statisticsReply(engine::HttpClient*, engine::HttpResponse* response) {
    // Fire and forget: only an unreachable address is worth a line.
    if (response && response->getResponseCode() == kNotFound)
        engine::log("statistics request failed to connect");
}

}  // namespace

bool NetRequest::isUpdatePlayTime(int pattern, long startTime) {
    engine::log("isUpdatePlayTime1");
    if (startTime < 0) return false;
    if (!BlueService::getInstance()->getIsShakeHands()) return false;
    engine::log("isUpdatePlayTime2");
    const long now = static_cast<long>(engine::Clock::wallClockMillis() / 1000);
    const long duration = now - startTime;
    if (duration < kMinPlaySeconds) return false;
    engine::log("isUpdatePlayTime3");
    getInstance()->statisticUserPlayTime2(pattern, std::to_string(startTime), std::to_string(duration),
                                          std::to_string(now));
    return true;
}

void NetRequest::statisticUserPlayTime2(int pattern, std::string startTime, std::string duration,
                                        std::string endTime) {
    engine::log("statisticUserPlayTime2");
    const std::string body = requestPrefix("Statistics", "statisticsData") +
                             field("uuid", LoginService::getInstance()->getUser_login_uuid()) +
                             field("pattern", std::to_string(pattern)) + field("time_tag", duration) +
                             field("start_time", startTime) + field("over_time", endTime);
    post(body, "", statisticsReply);
}

void NetRequest::statisticUserPlayTime(int pattern) {
    const std::string body = requestPrefix("Statistics", "statisticsData") +
                             field("uuid", LoginService::getInstance()->getUser_login_uuid()) +
                             field("pattern", std::to_string(pattern));
    // The body names the user; the log does not.
    engine::log("statisticUserPlayTime pattern %d", pattern);
    post(body, "", statisticsReply);
}

// ---- Notices ----

std::string NetRequest::noticeFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + kNoticeFolder;
}

void NetRequest::resetNoticeFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = noticeFolder();
    if (files->isDirectoryExist(folder)) {
        engine::log("exist noticePath");
        files->removeDirectory(folder);
    } else {
        engine::log("no exist noticePath");
    }
    files->createDirectory(folder);
}

void NetRequest::noticeLoginHttpPost() {
    m_BIsUpdateNotice = false;
    m_BIsLoginNotice = true;
    m_BIsNoticeFinish = false;
    // Pictures of an earlier check must not land in the fresh folder.
    m_noticeDownloaders.clear();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = noticeFolder();
    if (files->isDirectoryExist(folder)) {
        engine::log("exist noticePath");
        files->removeDirectory(folder);
        files->createDirectory(folder);
    } else {
        engine::log("no exist noticePath");
    }

    const std::string body = requestPrefix("Notice", "check_notice") +
                             field("is_publish", std::to_string(VersionDivision)) + field("device_type", "1");
    engine::log("noticeLoginHttpPost Notice/check_notice");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            requestNoticeFunc(client, response);
        },
        nullptr, kNoticeReplyCap);
}

void NetRequest::requestNoticeFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    auto endWithoutNotices = [this]() {
        m_BIsUpdateNotice = false;
        m_BIsNoticeFinish = true;
        loginOrNoticeUnZipFinish();
    };
    if (!answered(response)) {
        endWithoutNotices();
        engine::log("error buffer: %s", errorText(response).c_str());
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("requestNoticeFunc datas = %zu bytes", body.size());
    rapidjson::Document document;
    const bool isObject = parseObject(body, &document);
    if (!isObject) engine::log("notice reply is not a JSON object");

    if (isObject && document.HasMember("error") && document["error"].IsString() &&
        std::string(document["error"].GetString()) != "0") {
        engine::log("no new notice");
        endWithoutNotices();
        return;
    }
    if (!isObject || !document.HasMember("info") || !document["info"].IsArray()) {
        if (isObject) engine::log("notice reply without a notice list");
        endWithoutNotices();
        return;
    }

    resetNoticeFolder();
    m_BIsNoticeFinish = true;
    m_BIsUpdateNotice = true;
    m_BIsNoticeDown = false;
    loginOrNoticeUnZipFinish();

    const rapidjson::Value& info = document["info"];
    m_INoticeCount = static_cast<int>(info.Size());
    m_INoticeCurCount = 0;
    const std::string folder = noticeFolder();
    for (int n = 0; n < m_INoticeCount; ++n) {
        const rapidjson::Value& notice = info[static_cast<rapidjson::SizeType>(n)];
        if (!notice.IsObject()) break;
        if (notice.HasMember("down_address") && notice["down_address"].IsString() &&
            !staysOnTheApiHost(notice["down_address"].GetString())) {
            // Counts as a failed download: the pop-up waits for a picture that never comes.
            engine::log("notice %d: picture address refused", n);
        } else if (notice.HasMember("down_address") && notice["down_address"].IsString()) {
            char name[32];
            std::snprintf(name, sizeof(name), "notice_%d.png", n);
            downNoticZip(replaceString(notice["down_address"].GetString()), folder + name,
                         std::to_string(n + 1));
        }
        if (notice.HasMember("url") && notice["url"].IsString() &&
            static_cast<std::size_t>(n) < kNoticeLinkCount) {
            m_noticeUrls[n] = notice["url"].GetString();
        }
    }
}

std::string NetRequest::replaceString(std::string address) {
    if (!address.empty()) address.erase(0, 1);
    return std::string(QVbotFormalUrl ? QVbotFormalUrl : "") + address;
}

void NetRequest::downNoticZip(std::string url, std::string path, std::string identifier) {
    auto downloader = std::make_unique<engine::Downloader>();
    engine::Downloader* raw = downloader.get();
    downloadcheck::start(
        *downloader, DownloadRule::picture(), url, path, identifier,
        [this](const engine::DownloadTask& task) {
            engine::log("下载公告压缩文件成功 %s", task.storagePath.c_str());
            engine::log("下载标识%s", task.identifier.c_str());
            ++m_INoticeCurCount;
            if (m_INoticeCurCount == m_INoticeCount) {
                m_BIsNoticeDown = true;
                // A popup waiting for the pictures builds its pages now.
                if (engine::Node* waiting = m_CurNoticeLayer) {
                    m_CurNoticeLayer = nullptr;
                    if (hooks().noticePicturesReady) hooks().noticePicturesReady(waiting);
                }
            }
        },
        [](const engine::DownloadTask& task, int, int, const std::string& text) {
            engine::log("notice picture %s not kept: %s", task.identifier.c_str(), text.c_str());
        },
        nullptr,
        [this, raw] {
            for (auto it = m_noticeDownloaders.begin(); it != m_noticeDownloaders.end(); ++it) {
                if (it->get() != raw) continue;
                m_noticeDownloaders.erase(it);
                return;
            }
        });
    m_noticeDownloaders.push_back(std::move(downloader));
}

void NetRequest::downOrUnZipNoticeFail() {
    m_BIsUpdateNotice = false;
    m_BIsNoticeFinish = true;
    loginOrNoticeUnZipFinish();
}

std::string NetRequest::getNoticeUrl(std::size_t index) const {
    return index < kNoticeLinkCount ? m_noticeUrls[index] : std::string();
}
