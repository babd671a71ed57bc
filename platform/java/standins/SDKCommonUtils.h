#pragma once
// Phone sensors and common services: light and sound levels and the
// location as decimal texts, the microphone and location permissions, the
// app-store rating page and QR scanning (handed to CaptureActivity).
#include <memory>
#include <string>

#include "java/standins/StandInClass.h"

namespace javapart {

class CaptureActivity;

class SDKCommonUtils : public StandInClass {
public:
    SDKCommonUtils(std::shared_ptr<JavaThread> thread, CaptureActivity& scanner);

    void setLightLevel(std::string text);
    void setSoundLevel(std::string text);
    void setLocation(std::string longitude, std::string latitude);
    void setAudioPermission(bool granted);
    void setLocationPermission(bool granted);
    // The user's answer when the app asks for the microphone (yes at first).
    void setAudioRequestGranted(bool granted);

    // The microphone records from the first sound reading to "stopAudioRecord".
    bool audioRecording() const;
    bool ratingPageOpened() const;

    // Reports a sign-in kit's failure code now.
    void signInFailed(int code);

private:
    CaptureActivity& scanner_;
    std::string light_ = "0";
    std::string sound_ = "0";
    std::string longitude_ = "0";
    std::string latitude_ = "0";
    bool audioPermission_ = true;
    bool locationPermission_ = true;
    bool grantAudio_ = true;
    bool recording_ = false;
    bool ratingOpened_ = false;
};

}  // namespace javapart
