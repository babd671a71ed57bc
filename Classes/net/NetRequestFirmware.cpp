// The firmware list asked for by the user, its downloads, and the single-file download
// the screens use for firmware files.
#include <string>

#include "app/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"

namespace {

constexpr int kNoteZOrder = 101;
constexpr int kFirmwareMode = 2;

}  // namespace

void NetRequest::addFirmWareRequestNote() {
    delFirmWareRequestNote();
    CultrureService* texts = CultrureService::getInstance();
    engine::CallFunc* cancel = engine::CallFunc::create([this] {
        // The dialog closes itself; only forget it.
        if (m_FirmRequestNote) m_FirmRequestNote->release();
        m_FirmRequestNote = nullptr;
        ++m_FirmRequestIndex;
        clearDownLoader();
    });
    cancel->retain();
    PopMenu* note = PopMenu::create("提示", texts->getString("server updating"), texts->getString("Cancel"), "", 1,
                                    cancel, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!note || !running) return;
    running->addChild(note, kNoteZOrder);
    note->retain();
    m_FirmRequestNote = note;
}

void NetRequest::delFirmWareRequestNote() {
    if (!m_FirmRequestNote) return;
    m_FirmRequestNote->removeFromParent();
    m_FirmRequestNote->release();
    m_FirmRequestNote = nullptr;
}

void NetRequest::clearDownLoader() {
    // A downloader whose completion is running goes only after that completion returns:
    // the discarded ones wait here until the next request; a late report of theirs
    // carries an old request number and is dropped.
    for (auto& downloader : m_firmDownloaders) m_retiredDownloaders.push_back(std::move(downloader));
    m_firmDownloaders.clear();
}

void NetRequest::firmWareRequest() {
    m_retiredDownloaders.clear();
    addFirmWareRequestNote();
    post(firmwareListBody(), std::to_string(m_FirmRequestIndex),
         [this](engine::HttpClient* client, engine::HttpResponse* response) {
             firmWareRequestCompleted(client, response);
         },
         nullptr, kListReplyCap);
}

void NetRequest::firmWareRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) {
        delFirmWareRequestNote();
        return;
    }
    const std::string tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
    engine::log("tag1 = %s", tag.c_str());
    engine::log("tag2 = %d", m_FirmRequestIndex);
    if (leadingNumber(tag) != m_FirmRequestIndex) return;
    if (!response->isSucceed()) {
        engine::log("response failed, error buffer:%s", response->getErrorBuffer().c_str());
        delFirmWareRequestNote();
        noNetworkNote();
        return;
    }
    engine::log("%ld", response->getResponseCode());
    const std::string body = response->getResponseDataString();
    engine::log("SystemUpdateScene requestResponseFunc====== %zu bytes", body.size());
    if (body.empty()) {
        delFirmWareRequestNote();
        GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer, GameSceneManager::kTransitionMoveIn);
        return;
    }
    prepareFirmwareFolder();
    ConfigDataManager::getInstance()->serverInitFirmLocal(body);
    m_FirmDownCount = 0;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kFirmwareFolder;
    for (const firmWare& entry : ConfigDataManager::getInstance()->getFirmVector()) {
        if (!ConfigDataManager::isSafeFileName(entry.filename)) {
            engine::log("firmWareRequest: a file name that leaves its folder is refused");
            continue;
        }
        const std::string path = folder + entry.filename;
        if (files->isFileExist(path) && files->getFileSize(path) > 0) {
            engine::log("存在，无需添加");
            continue;
        }
        auto downloader = std::make_unique<engine::Downloader>();
        const int request = m_FirmRequestIndex;
        downloader->onFileTaskSuccess = [this, request](const engine::DownloadTask& task) {
            if (request == m_FirmRequestIndex) downLoadFirmWareFinish(task);
        };
        downloader->onTaskError = [this, request](const engine::DownloadTask& task, int code, int internal,
                                                  const std::string& text) {
            if (request == m_FirmRequestIndex) downLoadFirmWareError(task, code, internal, text);
        };
        downloader->createDownloadFileTask(entry.downAddress, path, entry.filename);
        m_firmDownloaders.push_back(std::move(downloader));
        ++m_FirmDownCount;
    }
    // Every file is already here: nothing will finish a download, so finish now.
    if (m_FirmDownCount == 0) finishFirmwareRequest();
}

void NetRequest::downLoadFirmWareFinish(const engine::DownloadTask&) {
    engine::log("downLoadFirmWareFinish");
    const int before = m_FirmDownCount;
    --m_FirmDownCount;
    if (before > 1) return;
    finishFirmwareRequest();
}

void NetRequest::finishFirmwareRequest() {
    clearDownLoader();
    delFirmWareRequestNote();
    BlueService::getInstance()->SwitchState(kFirmwareMode);
    GameSceneManager::getInstance()->changeCurScene(StateFirmwareUpdateScene, GameSceneManager::kTransitionMoveIn);
}

void NetRequest::downLoadFirmWareError(const engine::DownloadTask&, int, int, const std::string&) {
    engine::log("downLoadFirmWareError");
    m_FirmDownCount = 0;
    delFirmWareRequestNote();
    noNetworkNote();
}

void NetRequest::downFirmBin(std::string url, std::string name, std::string folder, engine::Downloader* downloader) {
    if (!downloader) return;
    if (!ConfigDataManager::isSafeFileName(name)) {
        engine::log("downFirmBin: a file name that leaves its folder is refused");
        return;
    }
    downloader->onFileTaskSuccess = [](const engine::DownloadTask& task) {
        engine::log("%s", task.storagePath.c_str());
    };
    downloader->onTaskError = [](const engine::DownloadTask&, int, int, const std::string&) {};
    downloader->createDownloadFileTask(url, folder + name, name);
}
