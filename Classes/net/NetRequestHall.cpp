// The program hall's requests: categories, one page of a category, one program, and the
// token of the program's web page. Each reply carries the real one encoded in "result".
#include <rapidjson/document.h>

#include "app/base/JsonRead.h"
#include "app/base/Md5.h"
#include "config/ArchiveDataBase.h"
#include "config/DataBaseManage.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "net/HallDataManager.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"
#include "net/UploadData.h"
#include "program/ProgrammingData.h"

namespace {

constexpr long kNotFound = 404;

std::string textMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// The shared steps of the hall replies: the decoded reply's "info" object, or null when
// the reply cannot be used (document keeps what it points into).
const rapidjson::Value* hallInfo(NetRequest* service, engine::HttpResponse* response,
                                 rapidjson::Document* document, bool* usable) {
    *usable = false;
    if (!response || !response->isSucceed() || response->getResponseCode() == kNotFound) {
        engine::log("error buffer: %s", response ? response->getErrorBuffer().c_str() : "no response");
        return nullptr;
    }
    const std::string decoded = service->getBase64ForKey(response->getResponseDataString(), "result");
    if (!jsonread::readJson(*document, decoded)) {
        engine::log("Json parse error");
        return nullptr;
    }
    if (!document->IsObject()) {
        engine::log("Not Found Object");
        return nullptr;
    }
    const auto error = document->FindMember("error");
    if (error != document->MemberEnd()) {
        const rapidjson::Value& code = error->value;
        const bool zero = (code.IsInt() && code.GetInt() == 0) ||
                          (code.IsString() && NetRequest::leadingNumber(code.GetString()) == 0);
        if (!zero) return nullptr;
    }
    *usable = true;
    const auto info = document->FindMember("info");
    if (info == document->MemberEnd() || !info->value.IsObject()) return nullptr;
    return &info->value;
}

}  // namespace

std::string NetRequest::getBase64ForKey(const std::string& json, const std::string& key) {
    rapidjson::Document document;
    if (!jsonread::readJson(document, json) || !document.IsObject()) return "error";
    const auto member = document.FindMember(key.c_str());
    if (member == document.MemberEnd() || !member->value.IsString()) return "error";
    return UploadData::orl_decode(std::string(member->value.GetString(), member->value.GetStringLength()),
                                  kServerSigningWord);
}

void NetRequest::programHallList() {
    const std::string body = requestPrefix("ProgramHall", "get_category_list") + field("is_publish", "1");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            programHallListCallBack(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::programHallDetail(std::string type_id, std::string page) {
    const std::string body = requestPrefix("ProgramHall", "get_category_info") + field("is_publish", "0") +
                             field("type_id", type_id) + field("page", page) + field("sort", "");
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            programHallDetailCallBack(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::programHallSaveData(int service_id) {
    const std::string body =
        requestPrefix("ProgramHall", "downLoadProgram") + field("service_id", std::to_string(service_id));
    post(
        body, "",
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            programHallSaveDataCallBack(client, response);
        },
        nullptr, kListReplyCap);
}

void NetRequest::programHallListCallBack(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::log("programHallListCallBack");
    rapidjson::Document document;
    bool usable = false;
    const rapidjson::Value* info = hallInfo(this, response, &document, &usable);
    if (!usable) return;
    HallDataManager* hall = HallDataManager::getInstance();
    if (info) {
        const auto categories = info->FindMember("categoryLeft_result");
        if (categories != info->MemberEnd() && categories->value.IsArray()) {
            hall->removeAllListElements();
            for (const rapidjson::Value& element : categories->value.GetArray()) {
                if (!element.IsObject()) continue;
                pallList category;
                category.typeID = textMember(element, "type_id");
                category.enName = textMember(element, "type_enName");
                category.chName = textMember(element, "type_name");
                hall->pushListElement(category);
            }
        }
    }
    if (hall->getProgramHallLayer() && hall->getListOfHallSize() > 0) {
        hall->getProgramHallLayer()->loadListOfHall(static_cast<int>(hall->getListOfHallSize()));
    }
}

void NetRequest::programHallDetailCallBack(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::log("programHallDetailCallBack");
    rapidjson::Document document;
    bool usable = false;
    const rapidjson::Value* info = hallInfo(this, response, &document, &usable);
    if (!usable) return;
    HallDataManager* hall = HallDataManager::getInstance();
    if (info) {
        const auto total = info->FindMember("category_total");
        if (total != info->MemberEnd()) {
            if (total->value.IsString()) hall->setProgramTotalOfId(leadingNumber(total->value.GetString()));
            if (total->value.IsInt()) hall->setProgramTotalOfId(total->value.GetInt());
        }
        const auto programs = info->FindMember("category_result");
        if (programs != info->MemberEnd() && programs->value.IsArray()) {
            const unsigned entries = programs->value.Size();
            if (static_cast<unsigned>(hall->getProgramTotalOfId()) < entries) {
                hall->setProgramTotalOfId(static_cast<int>(entries));
            }
            hall->removeAllDetailElements();
            for (const rapidjson::Value& element : programs->value.GetArray()) {
                if (!element.IsObject()) continue;
                pallDetail program;
                program.serviceID = textMember(element, "service_id");
                program.typeID = textMember(element, "type_id");
                program.programID = textMember(element, "program_id");
                program.programName = textMember(element, "name");
                const std::string thumbnail = textMember(element, "thumbnail_address");
                if (!thumbnail.empty()) program.thumbailImage = replaceString(thumbnail);
                hall->pushDetailElement(program);
            }
        }
    }
    if (hall->getProgramHallLayer() && hall->getDetailHallSize() > 0) {
        hall->getProgramHallLayer()->loadDetailOfHall(hall->getProgramTotalOfId());
    }
}

void NetRequest::programHallSaveDataCallBack(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::log("programHallSaveDataCallBack");
    rapidjson::Document document;
    bool usable = false;
    const rapidjson::Value* info = hallInfo(this, response, &document, &usable);
    if (!info) return;
    ArchiveDataBase record;
    record.ArchiveName = textMember(*info, "name");
    record.ArchiveJSON = textMember(*info, "json_str");
    record.sourceStatement = textMember(*info, "content");
    record.ServiceArchiveID = leadingNumber(textMember(*info, "service_id"));
    // A program without its document is nothing the editor could open.
    rapidjson::Document program;
    if (record.ArchiveJSON.empty() || !jsonread::readJson(program, record.ArchiveJSON) ||
        !program.IsObject()) {
        engine::log("downloaded program refused: no program document");
        return;
    }
    HallDataManager* hall = HallDataManager::getInstance();
    if (hall->getProgramloadLayer()) {
        hall->getProgramloadLayer()->insertDatabase(record);
        return;
    }
    DataBaseManage::getInstance()->queryArchive();
    if (!ProgrammingData::getInstance()->isDownloadByServiceID(record.ServiceArchiveID)) {
        DataBaseManage::getInstance()->insertArchive(record);
    }
}

std::string NetRequest::getWebViewTime() {
    m_CurSystemTime = std::to_string(engine::Clock::wallClockMillis() / 1000);
    return m_CurSystemTime;
}

std::string NetRequest::getWebViewOfUrl() {
    const std::string text = std::string("ProgramHall") + "category" + m_CurSystemTime + kServerSigningWord;
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<unsigned int>(text.size()), digest);
    return digest;
}
