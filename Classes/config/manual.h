#pragma once

#include <string>

// One build manual as the manual-list requests report it; a plain value.
struct manual {
    unsigned int count = 0;        // the list's count as the reply gives it
    std::string name;              // "name"
    std::string enName;            // "enName"
    std::string type;              // "type": the manual's key in file names and settings
    std::string downAddress;       // package address ("down_address")
    std::string thumbnailAddress;  // "thumbnail_address", made absolute
    std::string thumbnailPath;     // local thumbnail file, see thumbnailPathForType
    std::string localVersion;      // version of the copy on the phone
    std::string serverVersion;     // "version"
    int percent = 0;               // download progress shown by the manual tile

    // The local thumbnail file of a manual type: the writable folder, "BuildManual_Pelfin/" and
    // "manual_" + type + ".png". The type comes from the server, so a type that would leave that
    // folder (see ConfigDataManager::isSafeFileName) gives the empty text.
    static std::string thumbnailPathForType(const std::string& type);
};
