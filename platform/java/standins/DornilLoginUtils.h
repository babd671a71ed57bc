#pragma once
// Sign-in with the firm's account: "getToken" starts it; the outcome comes
// back through "loginCallback" (or the common failure callback).
#include "java/standins/SignInKit.h"

namespace javapart {

class DornilLoginUtils : public SignInKit {
public:
    explicit DornilLoginUtils(std::shared_ptr<JavaThread> thread);
};

}  // namespace javapart
