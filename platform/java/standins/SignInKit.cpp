/*
 * Turns a sign-in outcome into recorded state and a posted callback. A started sign-in notes its
 * login type and is answered with the stored result, while complete() reports the result it is
 * given without storing it. Both pass through reportLocked, which expects mutex_ to be held
 * already.
 */
#include "java/standins/SignInKit.h"

namespace javapart {

SignInKit::SignInKit(std::string simpleName, std::shared_ptr<JavaThread> thread, std::string successCallback)
    : StandInClass(std::move(simpleName), std::move(thread)), successCallback_(std::move(successCallback)) {}

void SignInKit::setResult(SignInResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
}

void SignInKit::complete(const SignInResult& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    reportLocked(result);
}

bool SignInKit::signedIn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_;
}

std::vector<int> SignInKit::loginTypes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loginTypes_;
}

void SignInKit::startSignIn(int loginType) {
    std::lock_guard<std::mutex> lock(mutex_);
    loginTypes_.push_back(loginType);
    reportLocked(result_);
}

void SignInKit::signOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    signedIn_ = false;
}

void SignInKit::reportLocked(const SignInResult& result) {
    switch (result.kind) {
        case SignInResult::Kind::Pending:
            break;
        case SignInResult::Kind::Success:
            signedIn_ = true;
            // The library's native is posted to the Java thread, not run here under mutex_.
            callBack(simpleName(), successCallback_, result.userId, result.nickname, result.icon);
            break;
        // signedIn_ keeps its value, so a failure after an earlier success still reads as signed
        // in until signOut().
        case SignInResult::Kind::Failure:
            callBack("SDKCommonUtils", "loginResultCallback", result.code);
            break;
    }
}

}  // namespace javapart
