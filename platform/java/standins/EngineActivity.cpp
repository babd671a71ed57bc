/*
 * Keeps one flag for the soft keyboard: showKeyboard() sets it and the Java call "setHide" clears
 * it. Each access takes mutex_, so callers may be on different threads.
 */
#include "java/standins/EngineActivity.h"

namespace javapart {

EngineActivity::EngineActivity(std::shared_ptr<JavaThread> thread)
    : StandInClass("EngineActivity", std::move(thread)) {
    method("setHide", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        keyboardShown_ = false;
        return JavaValue();
    });
}

void EngineActivity::showKeyboard() {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboardShown_ = true;
}

bool EngineActivity::keyboardShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyboardShown_;
}

}  // namespace javapart
