#pragma once
// What the server client reports to the skin chooser while one of its skins downloads;
// the chooser screen implements it and registers itself with NetRequest::setSkinChoose.
#include <string>

class SkinChooseScene {
public:
    virtual ~SkinChooseScene() = default;
    // Progress of the skin's package, 0 to 100.
    virtual void barSetPercent(std::string id, float percent) = 0;
    // The skin's download failed.
    virtual void deleteSkinbyId(std::string id) = 0;
    // The skin's package is unpacked.
    virtual void downFinish(std::string id) = 0;
};
