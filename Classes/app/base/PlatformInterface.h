#pragma once
// Static calls that open the maker's other app (or its store page) and give
// random UUIDs, all through the Java part. The other app's names and the
// store address are build settings (app/base/BuildSettings.h). Engine thread.
#include <cstdint>
#include <string>

class PlatformInterface {
public:
    virtual ~PlatformInterface() = default;

    // Launches the other app with the link prefix followed by `argument`
    // (every caller passes "data=100").
    static void OpenBlockApp(const std::string& argument);
    // The same launch with the placeholder link "abc"; the argument is not used.
    static void OpenOtherApp(std::string argument);
    // Nothing on this platform.
    static void OpenIOSApp(const std::string& first, const std::string& second);
    static void testStrUrl();

    // A new random UUID text; empty when the Java part cannot give one.
    static std::string getRandomUUID();
    // Seven hexadecimal digits of a new random UUID as a number: the first two
    // of its first and second groups and the first of each later group; 0 when
    // nothing can be read.
    static std::uint32_t getUUIDToInt();
    // The same digits taken from a given UUID text.
    static std::uint32_t uuidToInt(const std::string& uuid);

    // "<scheme>://<appId>?"
    static std::string linkPrefix();
};
