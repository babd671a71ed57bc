/*
 * Answers a scan at once with a prepared code, or leaves it open until scanned() delivers one.
 */
#include "java/standins/CaptureActivity.h"

namespace javapart {

CaptureActivity::CaptureActivity(std::shared_ptr<JavaThread> thread)
    : StandInClass("CaptureActivity", std::move(thread)) {}

void CaptureActivity::setNextCode(std::optional<std::string> text) {
    std::lock_guard<std::mutex> lock(mutex_);
    next_ = std::move(text);
}

void CaptureActivity::startScan() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!next_) {
        scanOpen_ = true;
        return;
    }
    scanOpen_ = false;
    callBack("CaptureActivity", "qrScanResult", *next_);
    // Emptied only after the text was used; a second scan then stays open.
    next_.reset();
}

bool CaptureActivity::scanOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanOpen_;
}

// Leaves next_ alone, so a prepared code still waits for the next startScan().
void CaptureActivity::scanned(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    scanOpen_ = false;
    callBack("CaptureActivity", "qrScanResult", text);
}

}  // namespace javapart
