// Feeds arbitrary bodies to the handlers of the server's replies: the firmware list, the
// sign-in reply and a push message. The first byte picks the handler. None of them may fail
// hard on a reply it cannot use. The server address is a closed local port, so the requests a
// handler starts fail at once and reach no one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "config/ConfigDataManager.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"

namespace {

void setUp() {
    static const bool ready = [] {
        char folder[] = "/tmp/fuzz-replies-XXXXXX";
        if (::mkdtemp(folder) == nullptr) std::abort();
        engine::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
        engine::Log::setEcho(false);
        engine::AtomicFile::setSyncToDisk(false);
        ConfigDataManager::setServerBaseAddresses("http://127.0.0.1:9", "http://127.0.0.1:9",
                                                  "http://127.0.0.1:9");
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    setUp();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto* request = new engine::HttpRequest();
    auto* response = new engine::HttpResponse(request);
    response->responseData().assign(body.begin(), body.end());
    response->setResponseCode(200);
    response->setSucceed(true);
    NetRequest* net = NetRequest::getInstance();
    switch (data[0] % 3) {
        case 0:
            net->firmWarePushResponseFunc(nullptr, response);
            break;
        case 1:
            net->qvLoginSuccessCallfun(nullptr, response);
            break;
        default:
            LoginService::getInstance()->dornilPushCallback(body);
            break;
    }
    response->release();
    request->release();
    // What the handlers posted for the engine thread is not run: this is no engine.
    engine::engineRunQueue().clear();
    return 0;
}
