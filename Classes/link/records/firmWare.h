#pragma once

#include <array>
#include <string>

// One downloadable controller-firmware or voice-library file of the catalogue; a plain value.
struct firmWare {
    std::string id;               // firmware kind "1", "2" or "3", or the voice file number
    std::string filename;         // name inside "sensor/" or "sound/" of the writable folder
    std::string firmName;         // display name
    std::string firmEnName;       // English display name
    std::string firmVersion;      // major.minor.patch
    std::string updataContent;    // change notes
    std::string updataEnContent;  // English change notes
    std::string downAddress;      // download address, formed by the catalogue

    // Catalogue entry key of each field, in field order.
    struct CatalogueField {
        const char* key;
        std::string firmWare::*field;
    };
    static const std::array<CatalogueField, 8>& catalogueFields();
};
