// Downloads of the server client: the controller firmware files of the firmware list, the
// firmware and voice-library packages, the skins with their thumbnails and packages, and
// online pictures. Packages are unpacked by a detached worker that only unpacks; the rest
// runs on the engine thread.
#include <rapidjson/document.h>

#include <cstdio>
#include <thread>

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ZipReader.h"
#include "link/BlueService.h"
#include "net/DownloadCheck.h"
#include "net/NetRequest.h"
#include "net/PackageInstall.h"

namespace {

constexpr long kNotFound = 404;
constexpr int kFirmwareNoteZOrder = 101;
constexpr std::size_t kPictureReplyCap = 4 * 1024 * 1024;

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string textMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

bool nonEmptyFile(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(path) && files->getFileSize(path) > 0;
}

// Writes the bytes under a temporary name beside the path and renames them into place.
bool writeWhole(const std::string& path, const std::vector<char>& bytes) {
    const std::string temporary = path + ".part";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(bytes.data(), bytes.size(), temporary)) return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        files->removeFile(temporary);
        return false;
    }
    return true;
}

// A picture reply is written only when its bytes are a whole picture (never an error page).
bool keptPicture(const engine::HttpResponse* response) {
    const std::vector<char>& bytes = response->getResponseData();
    std::string why;
    if (downloadcheck::acceptBytes(DownloadRule::picture(),
                                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &why))
        return true;
    engine::log("picture not kept: %s", why.c_str());
    return false;
}

}  // namespace

// ---- Unpacking ----

bool NetRequest::unpackPackage(const std::string& archive, const std::string& folder, std::string* error) {
    return PackageInstall::run(archive, folder, error);
}

void NetRequest::packageRefusedNote() {
    BlueService::getInstance()->showToast(CultrureService::getInstance()->getString("packageUnpackFailed"));
}

void NetRequest::postToEngine(std::function<void(NetRequest*)> task) {
    const unsigned generation = s_generation.load();
    engine::engineRunQueue().post([generation, task = std::move(task)] {
        if (generation != s_generation.load()) return;
        task(NetRequest::getInstance());
    });
}

// ---- Controller firmware files ----

void NetRequest::addFirmWareRequestNote() {
    delFirmWareRequestNote();
    engine::CallFunc* cancel = engine::CallFunc::create([this] {
        // The dialog removes itself after this action.
        if (m_FirmRequestNote) {
            m_FirmRequestNote->release();
            m_FirmRequestNote = nullptr;
        }
        ++m_FirmRequestIndex;
        clearDownLoader();
    });
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* note = PopMenu::create(texts->getString("prompt"), texts->getString("server updating"),
                                    texts->getString("Cancel"), "", 1, cancel, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!note) return;
    if (running) running->addChild(note, kFirmwareNoteZOrder);
    note->retain();
    m_FirmRequestNote = note;
}

void NetRequest::delFirmWareRequestNote() {
    if (!m_FirmRequestNote) return;
    m_FirmRequestNote->removeFromParentAndCleanup(true);
    m_FirmRequestNote->release();
    m_FirmRequestNote = nullptr;
}

void NetRequest::firmWareRequest() {
    addFirmWareRequestNote();
    const std::string body = firmwareListBody();
    m_firmBatchFailed = false;
    post(
        body, std::to_string(m_FirmRequestIndex),
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            firmWareRequestCompleted(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::firmWareRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) {
        delFirmWareRequestNote();
        return;
    }
    const std::string tag = response->getHttpRequest()->getTag();
    engine::log("tag1 = %s", tag.c_str());
    engine::log("tag2 = %d", m_FirmRequestIndex);
    if (leadingNumber(tag) != m_FirmRequestIndex) return;  // cancelled meanwhile
    if (!response->isSucceed()) {
        engine::log("response failed, error buffer:%s", response->getErrorBuffer().c_str());
        delFirmWareRequestNote();
        noNetworkNote();
        return;
    }
    engine::log("%ld", response->getResponseCode());
    const std::string body = response->getResponseDataString();
    engine::log("SystemUpdateScene requestResponseFunc======%zu bytes", body.size());
    auto nothingNewer = [this] {
        delFirmWareRequestNote();
        GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                        GameSceneManager::kTransitionMoveIn);
    };
    if (body.empty()) {
        nothingNewer();
        return;
    }
    prepareFirmwareFolder();
    ConfigDataManager* model = ConfigDataManager::getInstance();
    // A reply that is no list (an error page, a refusal) fails like a transfer that failed.
    if (!model->serverInitFirmLocal(body)) {
        engine::log("firmware list unusable");
        delFirmWareRequestNote();
        noNetworkNote();
        return;
    }
    // A list with nothing in it says what an empty reply says: nothing is newer.
    if (model->getFirmVector().empty()) {
        nothingNewer();
        return;
    }

    m_FirmDownCount = 0;
    m_firmBatchFailed = false;
    const std::string folder = writable() + kFirmwareFolder;
    for (const firmWare& entry : model->getFirmVector()) {
        const std::string path = folder + entry.filename;
        // An empty file left by an earlier failure is fetched again.
        if (nonEmptyFile(path)) {
            engine::log("存在，无需添加");
            continue;
        }
        auto downloader = std::make_unique<engine::Downloader>();
        engine::Downloader* raw = downloader.get();
        downloadcheck::start(
            *downloader, DownloadRule::firmware(), entry.downAddress, path, entry.filename,
            [this](const engine::DownloadTask& task) { downLoadFirmWareFinish(task); },
            [this](const engine::DownloadTask& task, int code, int internal, const std::string& text) {
                downLoadFirmWareError(task, code, internal, text);
            },
            nullptr,
            [this, raw] {
                for (auto it = m_firmDownloaders.begin(); it != m_firmDownloaders.end(); ++it) {
                    if (it->get() != raw) continue;
                    m_firmDownloaders.erase(it);
                    return;
                }
            });
        m_firmDownloaders.push_back(std::move(downloader));
        ++m_FirmDownCount;
    }
    // Every file is there already: nothing to wait for.
    if (m_FirmDownCount == 0) {
        ++m_FirmDownCount;
        downLoadFirmWareFinish(engine::DownloadTask{});
    }
}

void NetRequest::endFirmwareBatch() {
    // The downloader whose report is running goes after the report has returned.
    auto finished =
        std::make_shared<std::vector<std::unique_ptr<engine::Downloader>>>(std::move(m_firmDownloaders));
    m_firmDownloaders.clear();
    engine::engineRunQueue().post([finished] { finished->clear(); });
    delFirmWareRequestNote();
}

void NetRequest::downLoadFirmWareFinish(const engine::DownloadTask& /*task*/) {
    engine::log("downLoadFirmWareFinish");
    const int before = m_FirmDownCount--;
    if (before > 1) return;
    // A batch with a failed file never reaches the controller.
    if (m_firmBatchFailed) return;
    endFirmwareBatch();
    // Every listed file must be there and not empty before the controller is switched.
    const std::string folder = writable() + kFirmwareFolder;
    for (const firmWare& entry : ConfigDataManager::getInstance()->getFirmVector()) {
        if (!nonEmptyFile(folder + entry.filename)) {
            engine::log("firmware file %s missing or empty", entry.filename.c_str());
            noNetworkNote();
            return;
        }
    }
    BlueService::getInstance()->SwitchState(2);
    GameSceneManager::getInstance()->changeCurScene(StateFirmwareUpdateScene,
                                                    GameSceneManager::kTransitionMoveIn);
}

void NetRequest::downLoadFirmWareError(const engine::DownloadTask& task, int /*errorCode*/,
                                       int /*internalErrorCode*/, const std::string& /*errorText*/) {
    engine::log("downLoadFirmWareError");
    m_FirmDownCount = 0;
    m_firmBatchFailed = true;
    // A partly written file must not pass for a downloaded one next time.
    if (!task.storagePath.empty() && engine::FileUtils::getInstance()->getFileSize(task.storagePath) == 0) {
        engine::FileUtils::getInstance()->removeFile(task.storagePath);
    }
    delFirmWareRequestNote();
    noNetworkNote();
}

void NetRequest::clearDownLoader() { m_firmDownloaders.clear(); }

void NetRequest::downFirmBin(std::string url, std::string name, std::string folder,
                             engine::Downloader* downloader, std::function<void()> abandon) {
    downFirmBinFunc(
        std::move(url), std::move(name), std::move(folder), downloader,
        [](const engine::DownloadTask& task) { engine::log("%s", task.storagePath.c_str()); },
        [](const engine::DownloadTask&, int, int, const std::string&) {}, std::move(abandon));
}

void NetRequest::downFirmBinFunc(
    std::string url, std::string name, std::string folder, engine::Downloader* downloader,
    std::function<void(const engine::DownloadTask&)> success,
    std::function<void(const engine::DownloadTask&, int, int, const std::string&)> failure,
    std::function<void()> abandon) {
    if (!downloader) return;
    if (!ConfigDataManager::isSafeFileName(name)) {
        engine::log("downFirmBin: refused file name %s", name.c_str());
        return;
    }
    downloadcheck::start(*downloader, DownloadRule::firmware(), url, folder + name, name, std::move(success),
                         std::move(failure), nullptr, std::move(abandon));
}

// ---- Firmware and voice-library packages ----

int NetRequest::versionNumber(const std::string& version) {
    std::vector<std::string> pieces;
    BlueService::split(version, ".", pieces);
    if (pieces.size() < 3) return -1;
    return leadingNumber(pieces[0] + pieces[1] + pieces[2]);
}

void NetRequest::loadPackageDescription(int kind) {
    ConfigDataManager* model = ConfigDataManager::getInstance();
    const int language = model->getLanguageType();
    if (language != 0 && language != 1) return;
    if (kind == 1) model->serverInitLocal(language == 0 ? "desc.json" : "desc_en.json");
    if (kind == 2) model->serverInitLocal1(language == 0 ? "desc_sound.json" : "desc_sound_en.json");
    if (kind == 1 || kind == 2) model->keepInstalledFiles();
}

void NetRequest::ZipHttpPost(std::string firmVersion, std::string soundVersion, int type, int isPublish) {
    m_ZipType = type;
    m_CheckFailed = false;
    m_CheckSoundVersion = soundVersion;
    m_CheckFirmVersion = firmVersion;
    m_CheckIsPublish = isPublish;
    if (versionNumber(m_CheckSoundVersion) >= 0) m_CtrlSoundVersionNum = versionNumber(m_CheckSoundVersion);
    if (versionNumber(m_CheckFirmVersion) >= 0) m_CtrlFirmVersionNum = versionNumber(m_CheckFirmVersion);
    const std::string version = type == 2 ? soundVersion : firmVersion;
    const std::string body = requestPrefix("Firmware", "check_update") + field("version", version) +
                             field("type", std::to_string(type)) +
                             field("is_publish", std::to_string(isPublish));
    engine::log("ss---Firmware/check_update kind %d", type);
    post(body, kPackageCheckTag, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        requestAllFunc(client, response);
    });
}

void NetRequest::requestResponseFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) return;
    engine::log("%ld", response->getResponseCode());
    const std::string body = response->getResponseDataString();
    engine::log("requestResponseFunc========================%zu bytes", body.size());
    rapidjson::Document document;
    if (!jsonread::readJson(document, body) || !document.IsObject()) {
        loadPackageDescription(m_ZipType);
        return;
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const auto info = document.FindMember("info");
    if (info != document.MemberEnd() && info->value.IsObject()) {
        m_ZipAddress = textMember(info->value, "down_address");
        m_ServerVersion = textMember(info->value, "version");
        m_ServerVersionNum = versionNumber(m_ServerVersion);
        // Without a usable version there is nothing to compare: the installed package stays.
        if (m_ServerVersionNum < 0 || m_ZipAddress.empty()) {
            engine::log("package check: reply without a usable address or version");
            loadPackageDescription(m_ZipType);
            return;
        }
        if (m_ZipType == 2 || m_ZipType == 1) {
            const std::string installed =
                settings->getStringForKey(m_ZipType == 2 ? "soundVersion" : "versionNum");
            const int controller = m_ZipType == 2 ? m_CtrlSoundVersionNum : m_CtrlFirmVersionNum;
            if (controller < m_ServerVersionNum && installed != m_ServerVersion) {
                downZip(m_ZipAddress);
            } else {
                loadPackageDescription(m_ZipType);
            }
        }
        return;
    }
    if (m_ZipType == 2) {
        const int installed = versionNumber(settings->getStringForKey("soundVersion"));
        if (installed >= 0 && m_CtrlSoundVersionNum < installed) loadPackageDescription(2);
        m_LastVersion = true;
    } else if (m_ZipType == 1) {
        const int installed = versionNumber(settings->getStringForKey("versionNum"));
        if (installed < 0) {
            m_LastVersion = true;
        } else if (m_CtrlFirmVersionNum < installed) {
            loadPackageDescription(1);
        } else {
            m_LastVersion = true;
        }
    } else {
        m_LastVersion = true;
    }
}

void NetRequest::downZip(std::string address) {
    auto downloadFailed = [this] {
        ConfigDataManager::getInstance()->deleteFirmAllMember();
        ConfigDataManager::getInstance()->deleteSoundAllMember();
        m_CheckFailed = true;
    };
    std::vector<std::string> halves;
    BlueService::split(address, ".", halves);
    std::vector<std::string> pieces;
    if (halves.size() == 2) BlueService::split(halves[0], "/", pieces);
    // "/a/b/c/name.zip": one full stop, at least five pieces, a path on the API host.
    if (halves.size() != 2 || pieces.size() < 5 || address[0] != '/' || address.compare(0, 2, "//") == 0 ||
        !ConfigDataManager::isSafeFileName(pieces[4] + ".zip") ||
        !ConfigDataManager::isSafeFileName(halves[1])) {
        engine::log("downZip: address refused");
        downloadFailed();
        return;
    }
    m_ZipName = pieces[4] + ".zip";
    m_ZipUrl = std::string(QVbotFormalUrl ? QVbotFormalUrl : "") + halves[0] + "." + halves[1];
    engine::log("========%s", m_ZipUrl.c_str());
    m_CurDownloader = std::make_unique<engine::Downloader>();
    m_ZipPath = writable() + m_ZipName;
    auto failed = [downloadFailed](const engine::DownloadTask& task, int code, int internal,
                                   const std::string& text) {
        engine::log(
            "Failed to download : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
            task.requestURL.c_str(), task.identifier.c_str(), code, internal, text.c_str());
        // A package that arrived but is no whole archive is refused like one that cannot be unpacked.
        if (code == downloadcheck::kRefused) packageRefusedNote();
        downloadFailed();
    };
    auto unpack = [this](const engine::DownloadTask&) {
        engine::log("file success");
        engine::log("external file path = %s", m_ZipPath.c_str());
        const std::string package = m_ZipPath;
        const int kind = m_ZipType;
        const std::string version = m_ServerVersion;
        const std::string target = writable() + (kind == 2 ? kSoundFolder : kFirmwareFolder);
        // The unpacked package is owed to the engine thread until the thread ends.
        std::thread([package, kind, version, target, answer = engine::engineRunQueue().expect()] {
            engine::log("%s", target.c_str());
            std::string error;
            const bool unpacked = unpackPackage(package, target, &error);
            postToEngine([package, kind, version, unpacked, error](NetRequest* service) {
                engine::FileUtils::getInstance()->removeFile(package);
                service->loadPackageDescription(kind);
                if (!unpacked) {
                    // Not installed: the installed version stays as it was.
                    engine::log("package not unpacked: %s", error.c_str());
                    packageRefusedNote();
                    return;
                }
                engine::UserDefault::getInstance()->setStringForKey(kind == 2 ? "soundVersion" : "versionNum",
                                                                    version);
            });
        }).detach();
    };
    downloadcheck::start(*m_CurDownloader, DownloadRule::package(), m_ZipUrl, m_ZipPath, m_ZipName, unpack,
                         failed, nullptr, [this] { m_CurDownloader.reset(); });
}

// ---- Skins and online pictures ----

void NetRequest::postToSkinHost(const std::string& body, const std::string& tag,
                                engine::HttpRequest::Callback completion, std::size_t maxReply) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(QVbotInFormalUrl ? QVbotInFormalUrl : "");
    request->setRequestData(body.data(), body.size());
    if (!tag.empty()) request->setTag(tag);
    request->setMaxResponseSize(maxReply);
    request->setResponseCallback(whileAlive(std::move(completion)));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void NetRequest::skinHttpPost() {
    const std::string body = requestPrefix("Skin", "check_skin") + field("is_publish", "0");
    postToSkinHost(
        body, kSkinListTag,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            requestAllFunc(client, response);
        },
        kListReplyCap);
}

std::string NetRequest::thumbnailAddress(const std::string& relative) {
    std::vector<std::string> pieces;
    BlueService::split(relative, ".", pieces);
    if (pieces.size() != 3) return std::string();
    // "./p/q.png": a path on the skin web host, never another host.
    if (pieces[1].empty() || pieces[1][0] != '/' || pieces[1].compare(0, 2, "//") == 0) return std::string();
    return std::string(QVbotInFormalUrl ? QVbotInFormalUrl : "") + pieces[1] + "." + pieces[2];
}

void NetRequest::SkinResponseFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) return;
    ConfigDataManager* model = ConfigDataManager::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string cache = writable() + "skin.json";
    std::string text;
    rapidjson::Document document;
    bool fresh = false;
    if (response->getResponseCode() == 200) {
        text = response->getResponseDataString();
        // Only a usable skin list replaces the good copy; another reply shows the kept one.
        if (!jsonread::readJson(document, text) || !document.IsObject()) {
            engine::log("skin list is not JSON");
        } else {
            const auto info = document.FindMember("info");
            fresh = info != document.MemberEnd() && info->value.IsObject() &&
                    info->value.HasMember("result") && info->value["result"].IsArray();
            if (!fresh) engine::log("skin list of the wrong shape");
        }
    }
    if (fresh) {
        model->saveSkinFile(text, "skin.json", writable());
    } else if (!files->isFileExist(cache) || !files->getContents(cache, &text)) {
        return;
    }
    if (!jsonread::readJson(document, text) || !document.IsObject()) {
        engine::log("skin list is not JSON");
        return;
    }
    const auto error = document.FindMember("error");
    if (error != document.MemberEnd() && error->value.IsInt()) engine::log("error:%d", error->value.GetInt());
    const auto info = document.FindMember("info");
    if (info == document.MemberEnd() || !info->value.IsObject()) return;
    const auto result = info->value.FindMember("result");
    if (result == info->value.MemberEnd() || !result->value.IsArray()) return;
    std::vector<Skin> skins;
    for (const rapidjson::Value& element : result->value.GetArray()) {
        if (!element.IsObject()) continue;
        Skin skin;
        skin.type = leadingNumber(textMember(element, "types"));
        skin.id = textMember(element, "id");
        skin.name = textMember(element, "name");
        skin.zipAddress = textMember(element, "down_address");
        skin.thumbnailAddress = thumbnailAddress(textMember(element, "thumbnail_address"));
        if (!skin.thumbnailAddress.empty()) loadThumbnail(skin);
        skins.push_back(skin);
    }
    model->addSkinVector(skins);
}

void NetRequest::loadThumbnail(Skin skin) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(skin.thumbnailAddress);
    request->setTag(std::to_string(skin.type) + ".png");
    request->setMaxResponseSize(kPictureReplyCap);
    request->setResponseCallback(
        whileAlive([this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpManagerRequestCompleted1(client, response);
        }));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void NetRequest::onHttpManagerRequestCompleted1(engine::HttpClient* /*client*/,
                                                engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return;
    if (!response->isSucceed()) {
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = writable() + "icon/";
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    if (!keptPicture(response)) return;
    writeWhole(folder + "Thumbnail" + response->getHttpRequest()->getTag(), response->getResponseData());
}

void NetRequest::downSkinZip(Skin skin) {
    m_skinDownloader = std::make_unique<engine::Downloader>();
    // The id names the package file and the skin's folder.
    if (!ConfigDataManager::isSafeFileName(skin.id)) {
        engine::log("downSkinZip: refused skin id");
        if (m_SkinChoose && hooks().skinRemoved) hooks().skinRemoved(m_SkinChoose, skin.id);
        return;
    }
    // A folder of their own, so no id can name a file of the writable folder (config.json).
    const std::string packages = writable() + kSkinPackageFolder;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(packages)) files->createDirectory(packages);
    m_skinPackagePath = packages + skin.id + ".zip";
    auto progress = [this](const engine::DownloadTask& task, std::int64_t received, std::int64_t expected) {
        if (!m_SkinChoose || expected <= 0 || !hooks().skinProgress) return;
        const float percent = static_cast<float>(received) * 100.0f / static_cast<float>(expected);
        hooks().skinProgress(m_SkinChoose, task.identifier, percent);
    };
    auto failed = [this](const engine::DownloadTask& task, int code, int internal, const std::string& text) {
        engine::log(
            "Failed to download : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
            task.requestURL.c_str(), task.identifier.c_str(), code, internal, text.c_str());
        if (code == downloadcheck::kRefused) packageRefusedNote();
        if (m_SkinChoose && hooks().skinRemoved) hooks().skinRemoved(m_SkinChoose, task.identifier);
    };
    auto unpack = [this](const engine::DownloadTask& task) {
        const std::string package = m_skinPackagePath;
        const std::string id = task.identifier;
        const std::string target = writable() + kSkinImageFolder + "skin00" + id + "/";
        std::thread([package, id, target, answer = engine::engineRunQueue().expect()] {
            std::string error;
            const bool unpacked = unpackPackage(package, target, &error);
            postToEngine([package, id, unpacked, error](NetRequest* service) {
                ConfigDataManager* model = ConfigDataManager::getInstance();
                for (const Skin& skin : model->getSkinVector()) {
                    if (skin.id != id) continue;
                    model->modifyDowingByType(skin.type, false);
                    model->modiyPauseStateByType(skin.type, false);
                }
                engine::FileUtils::getInstance()->removeFile(package);
                if (!unpacked) {
                    engine::log("skin package not unpacked: %s", error.c_str());
                    packageRefusedNote();
                    if (service->getSkinChoose() && hooks().skinRemoved)
                        hooks().skinRemoved(service->getSkinChoose(), id);
                    return;
                }
                if (service->getSkinChoose() && hooks().skinDownloaded)
                    hooks().skinDownloaded(service->getSkinChoose(), id);
            });
        }).detach();
    };
    downloadcheck::start(*m_skinDownloader, DownloadRule::package(), skin.zipAddress, m_skinPackagePath,
                         skin.id, unpack, failed, progress, [this] { m_skinDownloader.reset(); });
}

void NetRequest::loadIcon(std::string url, std::string path) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag("GET test");
    request->setMaxResponseSize(kPictureReplyCap);
    request->setResponseCallback(
        whileAlive([this, path](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpManagerRequestCompleted(client, response, path);
        }));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void NetRequest::onHttpManagerRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response,
                                               std::string path) {
    if (!response) return;
    if (!response->isSucceed() || response->getResponseCode() == kNotFound) {
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    if (!keptPicture(response)) return;
    if (!writeWhole(path, response->getResponseData())) engine::log("picture not written");
}
