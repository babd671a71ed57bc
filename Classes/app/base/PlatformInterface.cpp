/*
 * Passes requests to open another app, and to obtain a random UUID, on to the Java bridge, and
 * shortens UUIDs to 32-bit numbers. The class keeps no state; the app's names and store address
 * come from the build settings.
 */
#include "app/base/PlatformInterface.h"

#include <cstdlib>

#include "app/base/BuildSettings.h"
#include "bridge/OpenOtherAppJNI.h"

namespace {

const char kPlaceholderLink[] = "abc";

}  // namespace

std::string PlatformInterface::linkPrefix() {
    return std::string(kOtherAppScheme) + "://" + kOtherAppId + "?";
}

void PlatformInterface::OpenBlockApp(const std::string& argument) {
    BluetoothJNI_OpenOtherApp(kOtherAppPackage, kOtherAppActivity, linkPrefix() + argument,
                              kOtherAppStorePage);
}

void PlatformInterface::OpenOtherApp(std::string) {
    BluetoothJNI_OpenOtherApp(kOtherAppPackage, kOtherAppActivity, kPlaceholderLink, kOtherAppStorePage);
}

void PlatformInterface::OpenIOSApp(const std::string&, const std::string&) {}

void PlatformInterface::testStrUrl() {}

std::string PlatformInterface::getRandomUUID() { return BluetoothJNI_getRandomUUID(); }

std::uint32_t PlatformInterface::getUUIDToInt() { return uuidToInt(getRandomUUID()); }

// Example: "12345678-9abc-def0-1234-56789abcdef0" gives the pieces 12, 9a, d, 1 and 5, so the
// result is 0x129ad15. Seven digits fill only 28 bits, so a well-formed UUID always fits.
std::uint32_t PlatformInterface::uuidToInt(const std::string& uuid) {
    std::string key;
    std::size_t part = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dash = uuid.find('-', start);
        std::string piece = uuid.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        // substr shortens the count when a group has fewer characters, so short or empty groups
        // are harmless.
        key += piece.substr(0, part < 2 ? 2 : 1);
        ++part;
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // As "%x" reads it; a malformed UUID with too many digits saturates.
    const char* begin = key.c_str();
    char* end = nullptr;
    unsigned long long value = std::strtoull(begin, &end, 16);
    // No digit was read, for example because the text was empty.
    if (end == begin) return 0;
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}
