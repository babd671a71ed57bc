// Feeds arbitrary text to the classic joystick's stored key bindings. Loading never fails
// hard, and what the store writes back is a settings document it reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzFolder.h"
#include "control/records/JoystickData.h"
#include "engine/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writable("fuzz-joystick");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(JoystickData::kSettingKey,
                              std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<JoystickData> first(JoystickData::create());
    if (!first) std::abort();
    first->saveData();
    const std::string written = settings->getStringForKey(JoystickData::kSettingKey);
    std::unique_ptr<JoystickData> second(JoystickData::create());
    if (!second) std::abort();
    second->saveData();
    if (settings->getStringForKey(JoystickData::kSettingKey) != written) std::abort();
    return 0;
}
