#pragma once
// What the sign-in kits share: the outcome the next sign-in gets, and the
// callbacks that report it. Success goes to the kit's own login callback
// with the user id, nickname and icon; failure goes to the common
// "loginResultCallback" of SDKCommonUtils with a code. A pending outcome
// reports nothing until complete() is called, as a kit whose user is still
// on the sign-in page.
#include <memory>
#include <string>
#include <vector>

#include "java/standins/StandInClass.h"

namespace javapart {

struct SignInResult {
    enum class Kind { Pending, Success, Failure };

    Kind kind = Kind::Pending;
    std::string userId;
    std::string nickname;
    std::string icon;
    int code = 0;

    static SignInResult pending() { return {}; }
    static SignInResult success(std::string userId, std::string nickname, std::string icon) {
        SignInResult r;
        r.kind = Kind::Success;
        r.userId = std::move(userId);
        r.nickname = std::move(nickname);
        r.icon = std::move(icon);
        return r;
    }
    static SignInResult failure(int code) {
        SignInResult r;
        r.kind = Kind::Failure;
        r.code = code;
        return r;
    }
};

class SignInKit : public StandInClass {
public:
    // The outcome every sign-in gets from now on (pending at first).
    void setResult(SignInResult result);
    // Reports an outcome now, as the kit finishing a sign-in in progress.
    void complete(const SignInResult& result);

    bool signedIn() const;
    // The login types the library passed, oldest first.
    std::vector<int> loginTypes() const;

protected:
    SignInKit(std::string simpleName, std::shared_ptr<JavaThread> thread, std::string successCallback);

    // A sign-in of the given login type starts.
    void startSignIn(int loginType);
    void signOut();

private:
    void reportLocked(const SignInResult& result);

    std::string successCallback_;
    SignInResult result_;
    bool signedIn_ = false;
    std::vector<int> loginTypes_;
};

}  // namespace javapart
