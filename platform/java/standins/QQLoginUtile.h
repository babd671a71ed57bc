#pragma once
// Sign-in with QQ or WeChat and QQ sign-out; both sign-ins report through
// "qqLoginCallback" (or the common failure callback).
#include "java/standins/SignInKit.h"

namespace javapart {

class QQLoginUtile : public SignInKit {
public:
    explicit QQLoginUtile(std::shared_ptr<JavaThread> thread);
};

}  // namespace javapart
