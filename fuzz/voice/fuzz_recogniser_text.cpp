// Feeds arbitrary texts, one per line, to the voice commands as the speech recogniser delivers
// them, with the shipped phrase file loaded. Each text gets exactly one answer of the screen's
// listener.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "KitPaths.h"
#include "net/LoginService.h"
#include "net/VoiceResultListener.h"

namespace {

// All five callbacks raise the same counter, so the target checks how many answers came and not
// which kind.
struct Answers : VoiceResultListener {
    int count = 0;
    void noNetworkCallback(std::string) override { ++count; }
    void invalidCallback(std::string) override { ++count; }
    void notPerformCallback(std::string) override { ++count; }
    void performCallback(std::string) override { ++count; }
    void notConnectCallback(std::string) override { ++count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LoginService* login = [] {
        fuzzfolder::writable("fuzz-recogniser");
        // The resource root is set before the phrases load, because they are read from under it;
        // an empty table ends the run at once.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KIT_SOURCE_DIR) +
                                                                     "/resources/");
        LoginService* service = LoginService::getInstance();
        service->loadingVoiceCommand();
        if (service->getMatchCommand().empty()) std::abort();
        return service;
    }();
    Answers answers;
    login->setCurVoConScene(&answers);
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    std::size_t start = 0;
    // With <=, empty input still sends one empty text, and "a\n" sends two, "a" and "". The last
    // piece sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        login->encodeCharacters(text.substr(start, end - start));
        ++lines;
        start = end + 1;
    }
    // The listener lives on this call's stack while the service outlives it, so the pointer is
    // taken back before returning.
    login->setCurVoConScene(nullptr);
    // Only answers given before encodeCharacters returns are sure to be counted here.
    if (answers.count != lines) std::abort();
    return 0;
}
