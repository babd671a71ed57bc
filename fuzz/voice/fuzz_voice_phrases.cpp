// Feeds arbitrary bytes as the voice commands' phrase file "voiceCommand/fuzzyMatching.json"
// (or "_en.json").
// The tables read stay the same when read again, and matching a text answers a command of the
// table or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "net/LoginService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const std::string made = fuzzfolder::writable("fuzz-voice-phrases");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(made);
        if (!files->createDirectory(made + "voiceCommand/")) std::abort();
        return made;
    }();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Under both languages' names: the reader takes the one of the app's language.
    for (const char* name : {"voiceCommand/fuzzyMatching.json", "voiceCommand/fuzzyMatching_en.json"})
        if (!files->writeDataToFile(data, size, folder + name)) std::abort();
    LoginService* login = LoginService::getInstance();
    login->loadingVoiceCommand();
    const auto commands = login->getMatchCommand();
    const auto dialogues = login->getDialogueVoice();
    login->loadingVoiceCommand();
    if (login->getMatchCommand().size() != commands.size() || login->getDialogueVoice() != dialogues)
        std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    for (const std::string& probe : {std::string(), text, std::string("qianjin")}) {
        const int index = login->getPattIndex(probe);
        if (index < -1 || index >= static_cast<int>(commands.size())) std::abort();
    }
    return 0;
}
