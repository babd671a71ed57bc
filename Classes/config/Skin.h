#pragma once

#include <string>

// One downloadable interface skin as the skin-list request reports it; a plain value.
struct Skin {
    int type = 0;                  // the skin's number ("types"); updates and removals select by it
    std::string id;                // "id"
    std::string name;              // "name"
    std::string zipAddress;        // package download address ("down_address")
    std::string thumbnailAddress;  // thumbnail picture address
    bool downloading = false;      // a download of this skin runs
    bool paused = false;           // the download of this skin is paused
};
