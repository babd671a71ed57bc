// Feeds arbitrary bytes as the voice chat file "voiceCommand/humanAndRobotChat.json" to the
// chat table's reader, without building the voice screen. Each phrase has one entry, and every
// step's time is a number (a time past a float's range reads as endless, as 1e30 s would be).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "control/VoiceControlScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, VoiceCommandData*> table;
    VoiceControlScene::readChatTable(std::string(reinterpret_cast<const char*>(data), size), table);
    for (auto& [phrase, entry] : table) {
        if (!entry) std::abort();
        for (const BCommand& step : entry->getVectorBCommand())
            if (std::isnan(step.time)) std::abort();
        for (const FCommand& step : entry->getVectorFCommand())
            if (std::isnan(step.time)) std::abort();
        delete entry;
    }
    return 0;
}
