#include "net/NetRequest.h"

#include <rapidjson/document.h>

#include <cstdio>

#include "app/GameSceneManager.h"
#include "app/Md5.h"
#include "config/ConfigDataManager.h"
#include "engine/Clock.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "link/BlueService.h"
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

}  // namespace

NetRequest* NetRequest::getInstance() {
    static NetRequest* instance = nullptr;
    if (!instance) {
        instance = new NetRequest();
        instance->Init();
    }
    return instance;
}

NetRequest::~NetRequest() = default;

bool NetRequest::Init() {
    m_Is_manual_update = -1;
    return true;
}

std::string NetRequest::requestPrefix(const std::string& con, const std::string& act) {
    const long long seconds = engine::Clock::wallClockMillis() / 1000;
    const std::string time = std::to_string(seconds);
    const std::string signed_ = con + act + time + kServerSigningWord;
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(signed_.data()), static_cast<unsigned int>(signed_.size()),
                   digest);
    return "con=" + con + "&act=" + act + "&time=" + time + "&auth_code=" + digest;
}

std::string NetRequest::field(const std::string& name, const std::string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "&" + name + "=";
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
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

void NetRequest::post(const std::string& body, const std::string& tag, engine::HttpRequest::Callback completion) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(QVbotFormalUrl ? QVbotFormalUrl : "");
    request->setRequestData(body.data(), body.size());
    if (!tag.empty()) request->setTag(tag);
    request->setResponseCallback(std::move(completion));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

// ---- Sign-in road ----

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

// ---- Notices ----

std::string NetRequest::noticeFolder() { return engine::FileUtils::getInstance()->getWritablePath() + kNoticeFolder; }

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
    engine::log("noticeLoginHttpPost %s", body.c_str());
    post(body, "",
         [this](engine::HttpClient* client, engine::HttpResponse* response) { requestNoticeFunc(client, response); });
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
    engine::log("requestNoticeFunc datas = %s", body.c_str());
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    const bool isObject = !document.HasParseError() && document.IsObject();

    if (isObject && document.HasMember("error") && document["error"].IsString() &&
        std::string(document["error"].GetString()) != "0") {
        engine::log("no new notice");
        endWithoutNotices();
        return;
    }
    if (!isObject || !document.HasMember("info") || !document["info"].IsArray()) {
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
        if (notice.HasMember("down_address") && notice["down_address"].IsString()) {
            char name[32];
            std::snprintf(name, sizeof(name), "notice_%d.png", n);
            downNoticZip(replaceString(notice["down_address"].GetString()), folder + name, std::to_string(n + 1));
        }
        if (notice.HasMember("url") && notice["url"].IsString() && static_cast<std::size_t>(n) < kNoticeLinkCount) {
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
    downloader->onFileTaskSuccess = [this](const engine::DownloadTask& task) {
        engine::log("下载公告压缩文件成功 %s", task.storagePath.c_str());
        engine::log("下载标识%s", task.identifier.c_str());
        ++m_INoticeCurCount;
        if (m_INoticeCurCount == m_INoticeCount) m_BIsNoticeDown = true;
    };
    downloader->createDownloadFileTask(url, path, identifier);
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
