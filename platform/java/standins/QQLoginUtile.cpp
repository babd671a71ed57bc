/*
 * Routes "qqLogin" and "WechatLogin" to the same startSignIn, so one stored result serves both.
 * That result starts as a failure, and sign-out ignores its int argument.
 */
#include "java/standins/QQLoginUtile.h"

namespace javapart {

QQLoginUtile::QQLoginUtile(std::shared_ptr<JavaThread> thread)
    : SignInKit("QQLoginUtile", std::move(thread), "qqLoginCallback") {
    setResult(SignInResult::failure(kAppMissing));
    for (const char* name : {"qqLogin", "WechatLogin"}) {
        method(name, "(I)V", [this](const MethodCall& c) {
            startSignIn(c.intArg(0));
            return JavaValue();
        });
    }
    method("qqSignOut", "(I)V", [this](const MethodCall&) {
        signOut();
        return JavaValue();
    });
}

}  // namespace javapart
