#pragma once
// The app's activity: taking a photo and ending the process, and the
// activity's callbacks: the game pad, push messages and photo outcomes.
// Ending the process is recorded (and handed to a handler the desktop app
// may set); it never ends the test program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "java/standins/StandInClass.h"

namespace javapart {

class AppActivity : public StandInClass {
public:
    // How the camera answers "takePhoto": nothing yet (the user is still
    // there), a photo saved at a path, or cancelled.
    struct PhotoOutcome {
        enum class Kind { Pending, Saved, Cancelled };
        Kind kind = Kind::Pending;
        std::string path;

        static PhotoOutcome pending() { return {}; }
        static PhotoOutcome saved(std::string path) { return {Kind::Saved, std::move(path)}; }
        static PhotoOutcome cancelled() { return {Kind::Cancelled, {}}; }
    };

    explicit AppActivity(std::shared_ptr<JavaThread> thread);

    void setPhotoOutcome(PhotoOutcome outcome);
    // The numbers "takePhoto" was asked with, oldest first.
    std::vector<int> photoRequests() const;
    bool killRequested() const;
    void setKillHandler(std::function<void()> handler);

    // Callbacks made now: photo outcomes for a code, the game pad, a push message.
    void photoSaved(int code, const std::string& path);
    void photoCancelled(int code);
    void gamePadKeyDown();
    void gamePadStick(int x, int y);
    // Joystick mode on ("setJoystickMode") or off ("resetJoystickMode").
    void gamePadJoystickMode(bool on);
    void pushMessage(const std::string& message);

private:
    PhotoOutcome outcome_;
    std::vector<int> photoRequests_;
    bool killRequested_ = false;
    std::function<void()> killHandler_;
};

}  // namespace javapart
