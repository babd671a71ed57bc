#pragma once
// The QR scanner: a scan the app starts (through SDKCommonUtils
// "ScanQRCode") ends with the code the test or desktop app put in front of
// the camera, reported through "qrScanResult"; with none, the user is still
// scanning and nothing is reported.
#include <memory>
#include <optional>
#include <string>

#include "java/standins/StandInClass.h"

namespace javapart {

class CaptureActivity : public StandInClass {
public:
    explicit CaptureActivity(std::shared_ptr<JavaThread> thread);

    void setNextCode(std::optional<std::string> text);
    // A scan starts: reports the waiting code, if any, and uses it up.
    void startScan();
    bool scanOpen() const;
    // Reports a scanned code now.
    void scanned(const std::string& text);

private:
    std::optional<std::string> next_;
    bool scanOpen_ = false;
};

}  // namespace javapart
