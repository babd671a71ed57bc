#pragma once
// The account service: the sign-in kits, the signed-in user's record (in
// memory and in the key-value settings), the restore of a saved sign-in, the
// sign-in results and other callbacks that the Java part reports, the network
// checks, the app-version helpers, the push messages, and the registry of the
// screens the callbacks reach. Created on first use and kept for the run;
// engine thread only (the Java part's callbacks are posted here by the natives).
//
// A callback whose screen is not registered does nothing (the update prompt needs a
// registered main menu); the voice-control matching comes with its screen. The screens
// are held as nodes: what is done on them is the hooks' work, set by the composition root.
#include <functional>
#include <string>
#include <vector>

#include "bridge/plugin/BluePlugin.h"
#include "net/voiceMatching.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class VoiceResultListener;

// The sign-in kinds passed to the kits.
enum loginType : int {
    loginTypeDornil = 4,
    loginTypeQQ = 5,
    loginTypeWeChat = 6,
};

// A virtual getter and setter pair over one field; text getters return copies.
#define KIT_LOGIN_PROPERTY(Type, Name)                       \
public:                                                      \
    virtual Type get##Name() const { return m_##Name; }      \
    virtual void set##Name(Type value) { m_##Name = value; } \
                                                             \
private:                                                     \
    Type m_##Name{};

class LoginService : public engine::Ref {
public:
    static LoginService* getInstance();

    // What the service does on the screens it keeps (the login screen, the main menu);
    // the composition root sets these when the library loads.
    // Each is given the registered screen.
    struct Hooks {
        std::function<void(engine::Node* login, bool enable)> setLoginMenuEnabled;
        std::function<void(engine::Node* login, int code)> removeLoginMask;
        std::function<void(engine::Node* login)> loginFailed;
        // The main menu's update prompt with the offer's text and address.
        std::function<void(engine::Node* menu, std::string content, std::string url)> showUpdatePrompt;
    };
    static Hooks& hooks();
    // Forgets the instance (tests start each case afresh).
    static void destroyInstance();
    ~LoginService() override;
    virtual bool init();

    // The login screen, the main menu, the path-drawing screen and the manual page while
    // they show; each registers itself and clears the registration when it leaves.
    KIT_LOGIN_PROPERTY(engine::Node*, CurloginHomeScene)
    KIT_LOGIN_PROPERTY(engine::Node*, CurmainScene)
    KIT_LOGIN_PROPERTY(engine::Node*, curtrajectoryScene)
    KIT_LOGIN_PROPERTY(engine::Node*, CurmanualPageLayer)
    KIT_LOGIN_PROPERTY(VoiceResultListener*, CurVoConScene)
    KIT_LOGIN_PROPERTY(int, dornilCount)
    KIT_LOGIN_PROPERTY(loginType, loginType)
    KIT_LOGIN_PROPERTY(std::string, User_login_uuid)
    KIT_LOGIN_PROPERTY(std::string, Equipment_uuid)
    KIT_LOGIN_PROPERTY(std::string, Equipment_mac)
    KIT_LOGIN_PROPERTY(std::string, Platform)
    KIT_LOGIN_PROPERTY(std::string, Content)
    KIT_LOGIN_PROPERTY(std::string, Url)
    KIT_LOGIN_PROPERTY(std::string, AndroidUrl)
    KIT_LOGIN_PROPERTY(std::string, IosUrl)
    KIT_LOGIN_PROPERTY(std::string, VersionName)
    KIT_LOGIN_PROPERTY(std::string, CurQvUserNick)
    KIT_LOGIN_PROPERTY(std::string, CurQvUserIcon)
    KIT_LOGIN_PROPERTY(std::string, CurQvUserId)
    KIT_LOGIN_PROPERTY(std::string, CurQvUserType)
    KIT_LOGIN_PROPERTY(std::string, Newver)
    KIT_LOGIN_PROPERTY(std::string, Ver)
    KIT_LOGIN_PROPERTY(int, IsAgree)

public:
    // ---- Sign-in kits ----
    // Each stores the kind, then starts its kit.
    void qvLogin(loginType type);
    void weChatLogin(loginType type);
    void tencentQQ(loginType type);
    void microblogLogin(loginType type);
    void phoneNumberLogin(loginType type);
    // Signs the kit of the stored kind out; the argument is not used.
    void tencentQQSignOut(loginType type);
    // The Dornil kit was closed without a result.
    void passportDidCancel();
    void hideKeyboard();

    // ---- Saved sign-in ----
    // At start: with a saved sign-in, restores the user, records the login and checks
    // the notices (the join point then leaves for mode selection) and answers true;
    // without one answers false and changes nothing.
    bool restoreSavedSignIn();
    // The account `uuid` is signed in: it becomes User_login_uuid, and the saved-program table
    // takes that account's programs (another account's are set aside on the phone).
    void signedInAs(const std::string& uuid);

    // A sign-in kit succeeded: starts the account request, writes the user's
    // record into the settings and starts the login record.
    void qvLoginCallback(std::string userId, std::string nickname, std::string icon);
    // A sign-in kit reports a result code; the registered login screen shows it.
    void loginSDKCallback(int code);
    // The account request failed or was refused; the registered login screen says so.
    void loginFailed();
    // Reads the user's record from the settings into the fields.
    void saveCurUserInformation();
    // Writes the four settings in this order, then reads them back.
    void setCurUserInformationXML(std::string nick, std::string icon, std::string userId, std::string type);

    // ---- Network checks ----
    bool getNetRequestState();
    // Offline with a node: one "Network connection failed" toast on it, and false.
    bool getNetRequestStateOfNode(engine::Node* node);

    // ---- App versions ----
    int getUpdateChannel();
    void checkDornilUpdateVersion();
    void downloadVersion(std::string url);
    std::string getLocalVersionNumber();
    bool compareVersion(std::string version);
    std::string getCurPlatfrom();
    // True when the dotted version `newer` is newer than `current`; versions with
    // different part counts never compare.
    bool compareString(std::string current, std::string newer);
    void killProcess() {}

    // A push message: handled only while a sign-in is saved.
    void dornilPush(std::string message);
    // False only when the message is not JSON.
    bool dornilPushCallback(std::string message);
    // An app update is offered; the first text is not used.
    void updateVersion(std::string first, std::string content, std::string url);

    // ---- Speech ----
    void speechRecogition();
    void voiceStop();
    void voiceCancel();
    // The recognition language: the app's language, or n.
    void setLanguages();
    void setLanguages(int n);
    void voiceContent(std::string text);
    void stopSpeaking();
    void deallocSpeech();
    std::string getPyForCharacter(std::string text);
    void completedVoice();
    // A recognised phrase and a failed recognition, for the voice-control screen.
    void encodeCharacters(std::string text);
    void voiceIdentiFailure();

    // ---- Voice commands ----
    // Reads "voiceCommand/fuzzyMatching.json" (English: "_en.json") into the tables; a
    // file that cannot be read or carries an error keeps the tables as they were.
    void loadingVoiceCommand();
    // Whether a phrase of command `index` occurs in the pinyin (an empty phrase always does);
    // ASCII letters are compared in lowercase and ASCII punctuation is left out.
    bool safeMatch(int index, const std::string& pinyin) const;
    // The stop command when it matches, else the first command that matches; -1 when none does.
    int getPattIndex(const std::string& pinyin) const;
    static bool isInvalidCharacter(const std::string& text);
    // Sends command `index` for the robot's mode; whether the controller is in joystick
    // mode (7) afterwards.
    bool stringtoCommand(int index);
    std::vector<voiceMatching> getMatchCommand() const { return m_matchCommand; }
    std::vector<std::string> getWarRemainer() const { return m_warRemainer; }
    std::vector<std::vector<std::string>> getDialogueVoice() const { return m_dialogueVoice; }

    BluePlugin* getPlugin() const { return m_plugin.get(); }

private:
    LoginService() = default;

    engine::RefPtr<BluePlugin> m_plugin;
    std::vector<voiceMatching> m_matchCommand;
    std::vector<std::string> m_warRemainer;
    std::vector<std::vector<std::string>> m_dialogueVoice;
};

#undef KIT_LOGIN_PROPERTY
