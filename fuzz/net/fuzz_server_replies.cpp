// Feeds arbitrary bodies to every handler of the server's replies (notices, account and login
// record, privacy, catalogues, package check, skin and manual lists, the program hall, robot
// names, serial number, module firmware) and to a push message. The first byte picks the
// handler, the second the request's tag and the reply's status. None of them may fail hard on
// a reply it cannot use. The server address is not one the client sends to, so a request a
// handler starts fails at once, on this thread, without a transfer on the client's worker
// (whose memory would come and go after the input, and the failure's callback is dropped
// with the rest of what was posted for the engine thread).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "../FuzzSchedule.h"
#include "../stored/FuzzFolder.h"
#include "config/ConfigDataManager.h"
#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"

namespace {

void setUp() {
    static const bool ready = [] {
        fuzzfolder::writable("fuzz-replies");
        ConfigDataManager::setServerBaseAddresses("fuzz://nowhere", "fuzz://nowhere", "fuzz://nowhere");
        return true;
    }();
    (void)ready;
}

// Every reply handler of the server client, by the first byte of the input.
using Handler = void (NetRequest::*)(engine::HttpClient*, engine::HttpResponse*);
const Handler kHandlers[] = {
    &NetRequest::firmWarePushResponseFunc,           // controller firmware list
    &NetRequest::qvLoginSuccessCallfun,              // account
    &NetRequest::requestNoticeFunc,                  // notices
    &NetRequest::requestQvQQWaChatFunc,              // login record
    &NetRequest::checkPrivicayPolicyStateComplete,   // privacy state
    &NetRequest::updatePrivicayPolicyStateComplete,  // privacy update
    &NetRequest::sensorAllRequestCompleted,          // sensor catalogue
    &NetRequest::sensorCableRequestCompleted,        // line-sensor catalogue
    &NetRequest::firmWareRequestCompleted,           // firmware files of the update screen
    &NetRequest::requestResponseFunc,                // package check
    &NetRequest::SkinResponseFunc,                   // skin list
    &NetRequest::onManualRequestCompleted,           // official manuals
    &NetRequest::onMasterManualRequestCompleted,     // expert manuals
    &NetRequest::programHallListCallBack,            // hall categories
    &NetRequest::programHallDetailCallBack,          // hall page
    &NetRequest::programHallSaveDataCallBack,        // hall download
    &NetRequest::alisaResponseFunc,                  // robot names
    &NetRequest::SNResponseFunc,                     // serial number
    &NetRequest::checkMeshDeviceFirmwareComplete,    // module firmware
    &NetRequest::requestAllFunc,                     // the tagged dispatcher
};
constexpr std::size_t kHandlerCount = sizeof kHandlers / sizeof kHandlers[0];

// Tags the handlers tell their requests apart by.
const char* const kTags[] = {"",
                             "0",
                             NetRequest::kAccountTag,
                             NetRequest::kFirmwareListTag,
                             NetRequest::kPackageCheckTag,
                             NetRequest::kSkinListTag,
                             NetRequest::kSerialTag,
                             NetRequest::kAliasChangeTag,
                             NetRequest::kAliasListTag};
constexpr std::size_t kTagCount = sizeof kTags / sizeof kTags[0];
const long kStatuses[] = {200, 404, 500};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzschedule::defaultFlags(argc, argv, {"-entropic=0"});
    return 0;
}

// Input: handler byte, tag-and-status byte, then the reply body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    setUp();
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    auto* request = new engine::HttpRequest();
    request->setTag(kTags[data[1] % kTagCount]);
    auto* response = new engine::HttpResponse(request);
    response->responseData().assign(body.begin(), body.end());
    const long status = kStatuses[(data[1] / kTagCount) % 3];
    response->setResponseCode(status);
    response->setSucceed(status == 200);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::NodeList shown = scene ? scene->getChildren() : engine::NodeList();
    NetRequest* net = NetRequest::getInstance();
    if (data[0] == 0xFF) {
        LoginService::getInstance()->dornilPushCallback(body);
    } else {
        (net->*kHandlers[data[0] % kHandlerCount])(nullptr, response);
    }
    response->release();
    request->release();
    // What the handlers posted for the engine thread is not run: this is no engine.
    engine::engineRunQueue().clear();
    // A note a handler showed (no network, a failed check) goes as its OK would take it;
    // kept, every failed reply of a long run would add one more to the scene.
    if (scene) {
        std::vector<engine::Node*> added;
        for (engine::Node* child : scene->getChildren())
            if (std::find(shown.begin(), shown.end(), child) == shown.end()) added.push_back(child);
        for (engine::Node* note : added) note->removeFromParentAndCleanup(true);
    }
    return 0;
}
