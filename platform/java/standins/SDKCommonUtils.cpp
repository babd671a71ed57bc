/*
 * Answers the Java sensor and permission calls from plain fields that the setters fill in. Setters
 * and Java calls may come from different threads, so both take mutex_ around the fields. Two calls
 * reach outside this state: "ScanQRCode" goes to the scanner and signInFailed() to the native
 * callback.
 */
#include "java/standins/SDKCommonUtils.h"

#include "java/standins/CaptureActivity.h"

namespace javapart {

// The scanner is kept by reference, so it must outlive this object.
SDKCommonUtils::SDKCommonUtils(std::shared_ptr<JavaThread> thread, CaptureActivity& scanner)
    : StandInClass("SDKCommonUtils", std::move(thread)), scanner_(scanner) {
    // Without the permission the phone gives no reading.
    auto reading = [this](std::string SDKCommonUtils::*field, bool SDKCommonUtils::*permission) {
        // The member pointers are followed at each call, so a later permission change counts.
        // While location is refused the answer is an empty text, not "0"; the stored value stays
        // and shows again once permission returns.
        return [this, field, permission](const MethodCall&) {
            std::lock_guard<std::mutex> lock(mutex_);
            return JavaValue(this->*permission ? this->*field : std::string());
        };
    };
    method("getLightSensorValue", "()Ljava/lang/String;", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(light_);
    });
    method("getLongitudeValue", "()Ljava/lang/String;",
           reading(&SDKCommonUtils::longitude_, &SDKCommonUtils::locationPermission_));
    method("getLatitudeValue", "()Ljava/lang/String;",
           reading(&SDKCommonUtils::latitude_, &SDKCommonUtils::locationPermission_));
    method("getAudioSensorValue", "()Ljava/lang/String;", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reading the level is what starts the recording; without the permission the flag is left
        // as it was.
        if (audioPermission_) recording_ = true;
        return JavaValue(audioPermission_ ? sound_ : std::string());
    });
    method("stopAudioRecord", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        recording_ = false;
        return JavaValue();
    });
    method("isAudioEnable", "()Z", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(audioPermission_);
    });
    method("isLocationEnable", "()Z", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(locationPermission_);
    });
    method("settingAuidoEnable", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A refusal changes nothing here: a permission already granted stays granted.
        if (grantAudio_) audioPermission_ = true;
        return JavaValue();
    });
    method("appComment", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        ratingOpened_ = true;
        return JavaValue();
    });
    method("ScanQRCode", "()V", [this](const MethodCall&) {
        scanner_.startScan();
        return JavaValue();
    });
}

void SDKCommonUtils::setLightLevel(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    light_ = std::move(text);
}

void SDKCommonUtils::setSoundLevel(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_ = std::move(text);
}

void SDKCommonUtils::setLocation(std::string longitude, std::string latitude) {
    std::lock_guard<std::mutex> lock(mutex_);
    longitude_ = std::move(longitude);
    latitude_ = std::move(latitude);
}

void SDKCommonUtils::setAudioPermission(bool granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    audioPermission_ = granted;
    // Losing the permission ends a recording, but getting it back does not resume one; the next
    // sound reading does.
    if (!granted) recording_ = false;
}

void SDKCommonUtils::setLocationPermission(bool granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    locationPermission_ = granted;
}

void SDKCommonUtils::setAudioRequestGranted(bool granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes effect at the next "settingAuidoEnable"; audioPermission_ itself does not change here.
    grantAudio_ = granted;
}

bool SDKCommonUtils::audioRecording() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recording_;
}

bool SDKCommonUtils::ratingPageOpened() const {
    // Stays true after the first "appComment", as nothing resets it.
    std::lock_guard<std::mutex> lock(mutex_);
    return ratingOpened_;
}

void SDKCommonUtils::signInFailed(int code) { callBack("SDKCommonUtils", "loginResultCallback", code); }

}  // namespace javapart
