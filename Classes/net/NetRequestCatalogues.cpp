// The server's catalogues: the sensor firmware catalogues, the per-sensor checks, the
// serial-number query, the robot names kept on the server and the build-manual lists.
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>

#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "config/ConfigDataManager.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "mesh/WirelessBlueService.h"
#include "net/LoginService.h"
#include "net/DownloadCheck.h"
#include "net/NetRequest.h"
#include "net/ManualListView.h"

namespace {

constexpr int kNoNetwork = -1;

bool parseObject(const std::string& body, rapidjson::Document* document) {
    return jsonread::readJson(*document, body) && document->IsObject();
}

std::string textMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

bool hasText(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString();
}

// Step 4 of every catalogue reply: an integer "error" other than 0 stops.
bool refused(const rapidjson::Document& document) {
    const auto error = document.FindMember("error");
    if (error == document.MemberEnd() || !error->value.IsInt()) return false;
    engine::log("error:%d", error->value.GetInt());
    return error->value.GetInt() != 0;
}

// The "EducationVersion" requests of a development board ask for the education group.
int cableUserGroup() { return IsDevelopmentBoard && UpdateSensorUserType == 6 ? 8 : UpdateSensorUserType; }

void fillCatalogue(engine::HttpResponse* response, std::map<std::string, std::string>& catalogue) {
    if (!response || !response->isSucceed()) {
        engine::log("sensorAllRequestCompleted fail!");
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("sensorAllRequestCompleted ======%s", body.c_str());
    rapidjson::Document document;
    if (!parseObject(body, &document)) {
        engine::log("sensorAllRequestCompleted: reply is not a JSON object");
        return;
    }
    if (refused(document)) return;
    const auto info = document.FindMember("info");
    if (info == document.MemberEnd() || !info->value.IsArray()) return;
    engine::log("count = %d", static_cast<int>(info->value.Size()));
    for (const rapidjson::Value& element : info->value.GetArray()) {
        if (!element.IsObject() || !hasText(element, "sensorVersion") || !hasText(element, "type")) continue;
        const std::string key = NetRequest::sensorTypeKey(textMember(element, "type"));
        engine::log("sensorAllRequestCompleted str_key = %s", key.c_str());
        // The first entry of a type wins, for the whole run.
        catalogue.emplace(key, textMember(element, "sensorVersion"));
    }
}

}  // namespace

// ---- Sensor catalogues ----

std::string NetRequest::sensorTypeKey(const std::string& typeText) {
    char key[16];
    std::snprintf(key, sizeof(key), "0x%02x", static_cast<unsigned>(leadingNumber(typeText)));
    return key;
}

void NetRequest::sensorAllPushRequest() {
    const std::string body = requestPrefix("Sensor", "check_all_update") +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(UpdateSensorUserType)) + "&";
    engine::log("sensorAllPushRequest = Sensor/check_all_update");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            sensorAllRequestCompleted(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::sensorCablePushRequest() {
    const std::string body = requestPrefix("EducationVersion", "edu_allsensor") +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(cableUserGroup())) + "&";
    engine::log("sensorAllPushRequest = EducationVersion/edu_allsensor");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            sensorCableRequestCompleted(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::sensorPushRequest(std::string type, std::string version, long number,
                                   engine::HttpRequest::Callback completion) {
    const std::string body = requestPrefix("Sensor", "check_update") + field("type", changeSensorType(type)) +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(UpdateSensorUserType)) +
                             field("version", version);
    engine::log("sensorPushRequest = Sensor/check_update");
    post(body, std::to_string(number), std::move(completion));
}

void NetRequest::sensorCablePushRequest(std::string type, std::string version, long number,
                                        engine::HttpRequest::Callback completion) {
    const std::string body = requestPrefix("EducationVersion", "edu_sensor_update") +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(cableUserGroup())) +
                             field("type", changeSensorType(type)) + field("version", version);
    engine::log("sensorPushRequestpppppp = EducationVersion/edu_sensor_update");
    post(body, std::to_string(number), std::move(completion));
}

void NetRequest::sensorStartPushRequest(std::string type, std::string version) {
    const std::string body = requestPrefix("Sensor", "check_update") + field("type", changeSensorType(type)) +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(userType)) + field("version", version);
    engine::log("sensorPushRequest = Sensor/check_update");
    post(body, "", [type](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response || !response->isSucceed()) {
            engine::log("sensorRequestCompleted fail!");
            return;
        }
        const std::string reply = response->getResponseDataString();
        engine::log("sensorRequestCompleted======%s", reply.c_str());
        rapidjson::Document document;
        if (!parseObject(reply, &document) || refused(document)) return;
        const auto info = document.FindMember("info");
        if (info == document.MemberEnd() || !info->value.IsObject() || !hasText(info->value, "sensorVersion"))
            return;
        engine::log("type = %s", type.c_str());
        ConfigDataManager::getInstance()->getSensorUpdateMap().emplace(
            type, textMember(info->value, "sensorVersion"));
    });
}

std::string NetRequest::changeSensorType(std::string type) {
    const std::string rest = type.size() > 2 ? type.substr(2) : std::string();
    engine::log("num 16 = %s", rest.c_str());
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    long long value = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        value = value * 16 + digit;
        if (value > 0x7fffffff) break;
    }
    const int number = static_cast<int>(value > 0x7fffffff ? 0x7fffffff : value);
    engine::log("num10 = %d", number);
    return std::to_string(number);
}

void NetRequest::sensorAllRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    fillCatalogue(response, ConfigDataManager::getInstance()->getSensorUpdateMap());
}

void NetRequest::sensorCableRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    fillCatalogue(response, ConfigDataManager::getInstance()->getSensorCableUpdateMap());
}

void NetRequest::SNHttpPost(std::string sn) {
    const std::string body = requestPrefix("AliasInfo", "getBluetoothInfo") + field("sn", sn);
    // The time, digest and serial number stay out of the log.
    engine::log("SNHttpPost AliasInfo/getBluetoothInfo");
    post(body, kSerialTag, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        requestAllFunc(client, response);
    });
}

void NetRequest::SNResponseFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) return;
    engine::log("%ld", response->getResponseCode());
    engine::log("requestResponseFunc======%zu bytes", response->getResponseData().size());
}

// ---- Robot names and module firmware ----

int NetRequest::getWirelessCarUseType() {
    switch (userType) {
        case 0:
            return 1;
        case 1:
            return 5;
        default:
            return userType;
    }
}

void NetRequest::changeBluetoothAlisa(std::string alias) {
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() == kNoNetwork) {
        BlueService::getInstance()->showToast(
            CultrureService::getInstance()->getString("Network connection failed"));
        return;
    }
    if (!BlueService::getInstance()->knowsSerialNumber()) return;
    const std::string sn = BlueService::getInstance()->getDeviceSnMessage();
    const std::string body = requestPrefix("AlisaChange", "get_change_alisa") +
                             field("uuid", LoginService::getInstance()->getUser_login_uuid()) +
                             field("sn", sn) + field("alias_name", alias);
    post(body, kAliasChangeTag, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        alisaResponseFunc(client, response);
    });
}

void NetRequest::queryBluetoothMessage() {
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() == kNoNetwork) return;
    const std::string body = requestPrefix("AlisaChange", "get_alias_list") +
                             field("uuid", LoginService::getInstance()->getUser_login_uuid());
    post(
        body, kAliasListTag,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            alisaResponseFunc(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::alisaResponseFunc(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return;
    const std::string tag = response->getHttpRequest()->getTag();
    if (response->getResponseCode() != 200 || !response->isSucceed()) {
        engine::log("alias reply failed: %ld", response->getResponseCode());
        return;
    }
    const std::string body = response->getResponseDataString();
    rapidjson::Document document;
    if (!jsonread::readJson(document, body)) {
        engine::log("json Parse error");
        return;
    }
    if (!document.IsObject()) {
        engine::log("not find object");
        return;
    }
    if (tag == kAliasListTag) {
        // The robot-name store reads the server's copy from here; it is replaced whole, and
        // only by a list: a refusal or a reply of another shape keeps the good copy.
        const auto error = document.FindMember("error");
        const auto info = document.FindMember("info");
        if ((error != document.MemberEnd() && !(error->value.IsInt() && error->value.GetInt() == 0)) ||
            info == document.MemberEnd() || !info->value.IsArray()) {
            engine::log("alias list refused or of the wrong shape, the kept copy stays");
            return;
        }
        const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "bluetoothDir/";
        if (!engine::FileUtils::getInstance()->isDirectoryExist(folder)) {
            engine::log("alias list: no folder %s", folder.c_str());
            return;
        }
        ConfigDataManager::getInstance()->saveSkinFile(body, "bluetoothService.json", folder);
        return;
    }
    if (tag == kAliasChangeTag) {
        const auto error = document.FindMember("error");
        if (error != document.MemberEnd() && error->value.IsInt() && error->value.GetInt() == 0) {
            engine::log("alisa success");
        }
    }
}

void NetRequest::checkMeshDeviceFirmware() {
    const std::string body = requestPrefix("RacingCycleSensor", "check_all_update") +
                             field("is_publish", std::to_string(VersionDivision)) +
                             field("user_group", std::to_string(getWirelessCarUseType())) +
                             field("is_update", "1") + "&";
    engine::log("checkMeshDeviceFirmware = RacingCycleSensor/check_all_update");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            checkMeshDeviceFirmwareComplete(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::checkMeshDeviceFirmwareComplete(engine::HttpClient* /*client*/,
                                                 engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("checkMeshDeviceFirmwareComplete fail!");
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("checkMeshDeviceFirmwareComplete ======%s", body.c_str());
    rapidjson::Document document;
    // A root that is no object is read like a reply that does not parse.
    if (!parseObject(body, &document)) return;
    if (refused(document)) return;
    const auto info = document.FindMember("info");
    if (info == document.MemberEnd() || !info->value.IsArray()) return;
    engine::log("count = %d", static_cast<int>(info->value.Size()));
    WirelessBlueService::getInstance()->updateFirmwareMap(info->value);
}

// ---- Build manuals ----

namespace {

std::string manualFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + NetRequest::kManualFolder;
}

// "2" is an iPad's; this build runs on phones only.
std::string deviceType() { return "1"; }

}  // namespace

void NetRequest::masterManualRequest(short classify) {
    const std::string body = requestPrefix("Buildmanual", "check_manual") +
                             field("is_publish", std::to_string(ManualIsPublish)) +
                             field("device_type", deviceType()) + field("classify", std::to_string(classify));
    engine::HttpRequest::Callback completion;
    if (classify == 1) {
        completion = [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onManualRequestCompleted(client, response);
        };
    } else if (classify == 2) {
        completion = [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onMasterManualRequestCompleted(client, response);
        };
    } else {
        engine::log("请求手册无此类型");
        completion = [](engine::HttpClient*, engine::HttpResponse*) {};
    }
    post(body, "", std::move(completion), nullptr, kListReplyCap);
}

void NetRequest::manualRequest() {
    const std::string body =
        requestPrefix("Buildmanual", "check_manual") + field("is_publish", std::to_string(ManualIsPublish));
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onManualRequestCompleted(client, response);
        },
        nullptr, kListReplyCap);
}

namespace {

// A manual list reply the app can read: an object whose "info" is an object, with "result"
// an array where it is present.
bool usableManualList(const std::string& text, rapidjson::Document* document) {
    if (!parseObject(text, document)) return false;
    const auto info = document->FindMember("info");
    if (info == document->MemberEnd() || !info->value.IsObject()) return false;
    const auto result = info->value.FindMember("result");
    return result == info->value.MemberEnd() || result->value.IsArray();
}

}  // namespace

void NetRequest::onManualRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = manualFolder();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    std::string text;
    rapidjson::Document probe;
    if (response && response->isSucceed() && response->getResponseCode() == 200) {
        text = response->getResponseDataString();
        // Only a list the app can read replaces the copy kept for offline starts; another
        // reply leaves the list and the copy as they are.
        if (!usableManualList(text, &probe)) {
            engine::log("manual list not usable");
            return;
        }
        ConfigDataManager::getInstance()->saveSkinFile(text, "buildManual.json", folder);
    } else {
        engine::log("官方手册下载失败：%s", response ? response->getErrorBuffer().c_str() : "no response");
        engine::log("connect failed getResponseCode：%ld", response ? response->getResponseCode() : 0L);
        if (files->isFileExist(folder + "buildManual.json"))
            files->getContents(folder + "buildManual.json", &text);
    }
    fillManualList(text, false);
}

void NetRequest::onMasterManualRequestCompleted(engine::HttpClient* /*client*/,
                                                engine::HttpResponse* response) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = manualFolder();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    std::string text;
    rapidjson::Document probe;
    if (response && response->isSucceed()) {
        text = response->getResponseDataString();
        if (!usableManualList(text, &probe)) {
            engine::log("expert manual list not usable");
            return;
        }
        ConfigDataManager::getInstance()->saveSkinFile(text, "buildMasterManual.json", folder);
    } else {
        engine::log("达人手册下载失败：%s", response ? response->getErrorBuffer().c_str() : "no response");
        if (files->isFileExist(folder + "buildMasterManual.json")) {
            files->getContents(folder + "buildMasterManual.json", &text);
        }
    }
    engine::log("menual2 = %zu bytes", text.size());
    fillManualList(text, true);
}

void NetRequest::fillManualList(const std::string& text, bool expert) {
    rapidjson::Document document;
    if (!parseObject(text, &document)) {
        engine::log("JSON Parse error");
        return;
    }
    const auto info = document.FindMember("info");
    if (info == document.MemberEnd() || !info->value.IsObject()) return;
    const auto result = info->value.FindMember("result");
    const bool hasEntries = result != info->value.MemberEnd() && result->value.IsArray();
    const rapidjson::SizeType entries = hasEntries ? result->value.Size() : 0;

    ConfigDataManager* model = ConfigDataManager::getInstance();
    long count = 0;
    if (expert) {
        model->getBuildMasterManualData().clear();
        count = entries;
        if (info->value.HasMember("total")) count = leadingNumber(textMember(info->value, "total"));
    } else {
        model->clearManualVector();
        count = leadingNumber(textMember(info->value, "total"));
        model->setmanualCount(static_cast<unsigned int>(count < 0 ? 0 : count));
    }
    if (!hasEntries || count <= 0) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (rapidjson::SizeType i = 0; static_cast<long>(i) < count && i < entries; ++i) {
        const rapidjson::Value& entry = result->value[i];
        if (!entry.IsObject()) continue;
        manual record;
        record.count = static_cast<unsigned int>(count);
        record.name = textMember(entry, "name");
        record.enName = textMember(entry, "enName");
        record.type = textMember(entry, "type");
        if (expert) record.type = std::to_string(leadingNumber(record.type) + 10000);
        record.downAddress = textMember(entry, "down_address");
        const std::string thumbnail = textMember(entry, "thumbnail_address");
        if (!thumbnail.empty()) record.thumbnailAddress = replaceString(thumbnail);
        record.localVersion = "1.2.0";
        record.serverVersion = hasText(entry, "version") ? textMember(entry, "version") : "1.2.0";
        // The type names files and settings; one that would leave the folder is not listed.
        record.thumbnailPath = manual::thumbnailPathForType(record.type);
        if (record.thumbnailPath.empty()) {
            engine::log("manual entry refused: type %s", record.type.c_str());
            continue;
        }
        if (!record.thumbnailAddress.empty()) loadIcon(record.thumbnailAddress, record.thumbnailPath);
        if (expert) {
            model->getBuildMasterManualData().push_back(record);
        } else {
            model->addManualElement(record);
        }
        settings->setIntegerForKey("manual_" + record.type + "_netWork", 0);
    }
}

std::string NetRequest::getSerVionForType(std::string type) {
    ConfigDataManager* model = ConfigDataManager::getInstance();
    for (std::size_t i = 0; i < model->getBuildManualSize(); ++i) {
        const manual entry = model->getbuildManElement(i);
        if (entry.type == type) return entry.serverVersion;
    }
    return std::string();
}

namespace {

// The tile of a manual download: a child, tagged with the manual's type number, of the
// registered screen's scroll view of the kind; null without a screen or such a tile.
ManualTileView* manualTile(ManualListView* screen, int type, const std::string& identifier) {
    if (!screen) return nullptr;
    engine::Node* view = type == 2   ? screen->getSlvwMaster()
                         : type == 1 ? screen->getCurScrollView()
                                     : nullptr;
    if (!view) return nullptr;
    return dynamic_cast<ManualTileView*>(view->getChildByTag(NetRequest::leadingNumber(identifier)));
}

}  // namespace

void NetRequest::downManual(std::string url, std::string tag, std::string path,
                            engine::Downloader* downloader, int /*index*/, int type) {
    if (!downloader) return;
    // The downloader is the screen's and may end after this service is gone (the app's end):
    // then only the running mark is cleared, so the next list offers the manual again.
    const unsigned generation = s_generation.load();
    auto alive = [generation] { return generation == s_generation.load(); };
    auto progress = [this, type, alive](const engine::DownloadTask& task, std::int64_t received,
                                        std::int64_t expected) {
        if (!alive()) return;
        ManualTileView* tile = manualTile(m_SetupManualLayer, type, task.identifier);
        if (!tile || expected <= 0) return;
        tile->onTaskProgress(
            static_cast<float>(static_cast<double>(received) * 100.0 / static_cast<double>(expected)));
    };
    // A download that ended without a manual is no longer running, with or without a list
    // on screen: the next list offers the download again instead of showing it running.
    auto notRunning = [](const std::string& identifier) {
        engine::UserDefault::getInstance()->setIntegerForKey(
            "manual_" + std::to_string(leadingNumber(identifier)) + "_netWork", 0);
    };
    auto failed = [this, type, notRunning, alive](const engine::DownloadTask& task, int, int,
                                                  const std::string& text) {
        notRunning(task.identifier);
        if (!alive()) return;
        if (ManualTileView* tile = manualTile(m_SetupManualLayer, type, task.identifier))
            tile->onTaskError(text);
    };
    auto installed = [this, type, notRunning, alive](const engine::DownloadTask& task) {
        engine::log("%s", task.storagePath.c_str());
        if (!alive()) {
            notRunning(task.identifier);
            return;
        }
        if (ManualTileView* tile = manualTile(m_SetupManualLayer, type, task.identifier)) {
            if (!tile->onFileTaskSuccess()) return;  // the tile has shown why; no version to record
        } else {
            const std::string folder =
                manualFolder() + "manual_" + std::to_string(leadingNumber(task.identifier)) + "/";
            std::string error;
            if (!unpackPackage(task.storagePath, folder, &error)) {
                engine::log("manual package not unpacked: %s", error.c_str());
                notRunning(task.identifier);
                packageRefusedNote();
                return;  // not installed: no version to record
            }
        }
        engine::UserDefault::getInstance()->setStringForKey("manual_version_" + task.identifier,
                                                            getSerVionForType(task.identifier));
    };
    downloadcheck::start(*downloader, DownloadRule::package(), url, path, tag, installed, failed, progress);
}
