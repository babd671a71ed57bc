/*
 * Passes the int argument of "getToken" to startSignIn; the Java method is void, so no outcome
 * returns here.
 */
#include "java/standins/DornilLoginUtils.h"

namespace javapart {

DornilLoginUtils::DornilLoginUtils(std::shared_ptr<JavaThread> thread)
    : SignInKit("DornilLoginUtils", std::move(thread), "loginCallback") {
    method("getToken", "(I)V", [this](const MethodCall& c) {
        startSignIn(c.intArg(0));
        return JavaValue();
    });
}

}  // namespace javapart
