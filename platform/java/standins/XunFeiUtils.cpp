/*
 * Records each text the app asks to have spoken, or posts the error callback instead while failure
 * is switched on.
 */
#include "java/standins/XunFeiUtils.h"

namespace javapart {

XunFeiUtils::XunFeiUtils(std::shared_ptr<JavaThread> thread)
    : StandInClass("XunFeiUtils", std::move(thread)) {
    method("XunFeiStart", "(Ljava/lang/String;)V", [this](const MethodCall& c) {
        const std::string& text = textArg(c, 0);
        std::lock_guard<std::mutex> lock(mutex_);
        // A failed request is not added to spoken_, so that list holds only the texts that were
        // accepted.
        if (fails_) {
            callBack("XunFeiUtils", "errorHecheng");
        } else {
            spoken_.push_back(text);
        }
        return JavaValue();
    });
}

std::vector<std::string> XunFeiUtils::spoken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return spoken_;
}

void XunFeiUtils::setSpeakingFails(bool fails) {
    std::lock_guard<std::mutex> lock(mutex_);
    fails_ = fails;
}

// Posts one error now without changing fails_, so later requests are still accepted or refused as
// before.
void XunFeiUtils::failSpeaking() { callBack("XunFeiUtils", "errorHecheng"); }

}  // namespace javapart
