/*
 * Answers "isHaveNotch" with the flag that setHasNotch() last stored; both take mutex_, so the
 * flag may change between Java calls.
 */
#include "java/standins/HaveNotch.h"

namespace javapart {

HaveNotch::HaveNotch(std::shared_ptr<JavaThread> thread) : StandInClass("HaveNotch", std::move(thread)) {
    method("isHaveNotch", "()Z", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return JavaValue(notch_);
    });
}

void HaveNotch::setHasNotch(bool notch) {
    std::lock_guard<std::mutex> lock(mutex_);
    notch_ = notch;
}

}  // namespace javapart
