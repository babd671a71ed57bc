#pragma once
// Sign-in with QQ or WeChat and QQ sign-out; both sign-ins report through
// "qqLoginCallback" (or the common failure callback). Until told otherwise it answers as a
// phone without the QQ and WeChat apps does: at once, the failure callback with the code of
// a missing app.
#include "java/standins/SignInKit.h"

namespace javapart {

class QQLoginUtile : public SignInKit {
public:
    // The result code of a sign-in whose app is not on the phone.
    static constexpr int kAppMissing = 3;

    explicit QQLoginUtile(std::shared_ptr<JavaThread> thread);
};

}  // namespace javapart
