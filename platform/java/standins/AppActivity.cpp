#include "java/standins/AppActivity.h"

#include "engine/Log.h"

namespace javapart {

AppActivity::AppActivity(std::shared_ptr<JavaThread> thread)
    : StandInClass("AppActivity", std::move(thread)) {
    method("killProcess", "()V", [this](const MethodCall&) {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            killRequested_ = true;
            handler = killHandler_;
        }
        engine::androidLog(engine::ANDROID_LOG_INFO, "AppActivity", "the app asked to end its process");
        if (handler) handler();
        return JavaValue();
    });
    method("takePhoto", "(I)V", [this](const MethodCall& c) {
        const int code = c.intArg(0);
        std::lock_guard<std::mutex> lock(mutex_);
        photoRequests_.push_back(code);
        if (outcome_.kind == PhotoOutcome::Kind::Saved)
            callBack("AppActivity", "saveSucess", code, outcome_.path);
        else if (outcome_.kind == PhotoOutcome::Kind::Cancelled)
            callBack("AppActivity", "cancel", code);
        return JavaValue();
    });
}

void AppActivity::setPhotoOutcome(PhotoOutcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = std::move(outcome);
}

std::vector<int> AppActivity::photoRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return photoRequests_;
}

bool AppActivity::killRequested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return killRequested_;
}

void AppActivity::setKillHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    killHandler_ = std::move(handler);
}

void AppActivity::photoSaved(int code, const std::string& path) {
    callBack("AppActivity", "saveSucess", code, path);
}

void AppActivity::photoCancelled(int code) { callBack("AppActivity", "cancel", code); }

void AppActivity::gamePadKeyDown() { callBack("AppActivity", "gamePadkeyDown"); }

void AppActivity::gamePadStick(int x, int y) { callBack("AppActivity", "gamePadMotionEventMove", x, y); }

void AppActivity::gamePadJoystickMode(bool on) {
    callBack("AppActivity", on ? "setJoystickMode" : "resetJoystickMode");
}

void AppActivity::pushMessage(const std::string& message) {
    callBack("AppActivity", "getContextss", message);
}

}  // namespace javapart
