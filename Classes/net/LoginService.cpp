/*
 * Starts sign-ins through the platform plugin, keeps the account they return and passes results to
 * the registered screens through hooks. A login call stores its kind, and qvLoginCallback later
 * combines that kind with the account, posts it and saves it in the user settings, from which
 * restoreSavedSignIn reads the id and nickname again. Push messages and update offers become
 * delayed actions on the current scene. The screens are plain pointers that may be null, in which
 * case their event is dropped.
 */
#include "net/LoginService.h"

#include <rapidjson/document.h>

#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "app/base/SingletonRegistry.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "app/HallToast.h"
#include "config/DataBaseManage.h"
#include "net/NetRequest.h"

namespace {

LoginService* s_loginService = nullptr;

constexpr int kFirstPushState = 1;
constexpr int kLastPushState = 46;
constexpr float kSwitchDelay = 0.1f;
constexpr int kNoNetwork = -1;
constexpr const char kToastName[] = "HallToastNode";
constexpr float kToastSeconds = 3.2f;
constexpr int kToastZOrder = 128;

}  // namespace

// The table is built on first use and does not belong to the instance, so hooks that were set
// survive destroyInstance. A hook may be empty, which is why callers test it before the call.
LoginService::Hooks& LoginService::hooks() {
    static Hooks instance;
    return instance;
}

LoginService* LoginService::getInstance() {
    if (!s_loginService) {
        // The pointer is set before init runs, so a getInstance call made during init gets this
        // object instead of creating a second one.
        s_loginService = SingletonRegistry::joined(new LoginService(), &destroyInstance);
        s_loginService->init();
    }
    return s_loginService;
}

void LoginService::destroyInstance() {
    if (s_loginService) s_loginService->release();
    s_loginService = nullptr;
}

LoginService::~LoginService() = default;

bool LoginService::init() {
    m_Platform = "ios";
    // The state that dornilPushCallback switches to until a push brings a valid one.
    m_dornilCount = 1;
    m_CurloginHomeScene = nullptr;
    m_CurmainScene = nullptr;
    m_curtrajectoryScene = nullptr;
    m_CurmanualPageLayer = nullptr;
    m_CurVoConScene = nullptr;
    m_IsAgree = -1;
    engine::UserDefault::getInstance()->setBoolForKey("updateApplication", true);
    m_plugin = BluePlugin::create();
    m_User_login_uuid.clear();
    m_Equipment_mac.clear();
    m_Equipment_uuid.clear();
    return true;
}

// ---- Sign-in kits ----

void LoginService::qvLogin(loginType type) {
    // The kind has to be stored before the plugin is called: qvLoginCallback does not receive it
    // and reads it from here. A result delivered during the call would otherwise be posted with
    // the previous kind. The other login methods keep the same order.
    m_loginType = type;
    m_plugin->loginDornil(type);
}

void LoginService::weChatLogin(loginType type) {
    m_loginType = type;
    m_plugin->weChatLogin(type);
}

void LoginService::tencentQQ(loginType type) {
    m_loginType = type;
    m_plugin->tencentQQ(type);
}

void LoginService::microblogLogin(loginType type) {
    m_loginType = type;
    m_plugin->microblogLogin(type);
}

void LoginService::phoneNumberLogin(loginType type) {
    m_loginType = type;
    m_plugin->phoneNumberLogin(type);
}

// The argument is ignored; the plugin gets the kind stored by the latest login call.
void LoginService::tencentQQSignOut(loginType) { m_plugin->tencentQQSignOut(m_loginType); }

void LoginService::passportDidCancel() {
    if (m_CurloginHomeScene && hooks().setLoginMenuEnabled)
        hooks().setLoginMenuEnabled(m_CurloginHomeScene, true);
}

void LoginService::hideKeyboard() { m_plugin->hideKeyboard(); }

bool LoginService::restoreSavedSignIn() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    NetRequest* net = NetRequest::getInstance();
    if (!settings->getBoolForKey("QvLoginStatus", false)) {
        net->setBIsLoggedIn(false);
        return false;
    }
    // Comes first so that the uuid and the account's data base are in place before NetRequest is
    // marked as logged in and its calls below are made.
    signedInAs(settings->getStringForKey("User_login_uuid"));
    // The uuid is a credential: the log says only that a sign-in was restored.
    engine::log("saved sign-in restored");
    net->setBIsLoggedIn(true);
    net->setBIsIsLoginFinish(true);
    net->loginOrNoticeUnZipFinish();
    net->qvQQWaChatLoginHttpPost(settings->getStringForKey("QvUserId"),
                                 settings->getStringForKey("QvUserNick"));
    return true;
}

void LoginService::signedInAs(const std::string& uuid) {
    m_User_login_uuid = uuid;
    DataBaseManage::getInstance()->takeForAccount(uuid);
}

void LoginService::qvLoginCallback(std::string userId, std::string nickname, std::string icon) {
    // The enum's number as decimal text; the same text is posted and stored under "QvUsertype".
    std::string typeText = std::to_string(static_cast<int>(m_loginType));
    NetRequest::getInstance()->qvLoginHttpPost(typeText, userId, nickname, icon, "qvLogin");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("QvUserNick", nickname);
    settings->setStringForKey("QvUserIcon", icon);
    settings->setStringForKey("QvUserId", userId);
    settings->setStringForKey("QvUsertype", typeText);
    // Reads the settings back into the members, so it must follow the four writes above; earlier,
    // the members would keep the previous account.
    saveCurUserInformation();
    // The user id stays out of the log.
    engine::log("AAA->>%s,BBB->>%s,CCC->>%s,DDD->>%s", nickname.c_str(), icon.c_str(), "(hidden)",
                typeText.c_str());
    NetRequest::getInstance()->qvQQWaChatLoginHttpPost(userId, nickname);
}

void LoginService::loginSDKCallback(int code) {
    engine::log("失败类型====================================%d", code);
    // The code goes to the login screen unchanged. With no screen registered it is only logged.
    if (m_CurloginHomeScene && hooks().removeLoginMask) hooks().removeLoginMask(m_CurloginHomeScene, code);
}

void LoginService::loginFailed() {
    if (m_CurloginHomeScene && hooks().loginFailed) hooks().loginFailed(m_CurloginHomeScene);
}

void LoginService::saveCurUserInformation() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    m_CurQvUserNick = settings->getStringForKey("QvUserNick");
    m_CurQvUserIcon = settings->getStringForKey("QvUserIcon");
    m_CurQvUserId = settings->getStringForKey("QvUserId");
    m_CurQvUserType = settings->getStringForKey("QvUsertype");
}

void LoginService::setCurUserInformationXML(std::string nick, std::string icon, std::string userId,
                                            std::string type) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("QvUserNick", nick);
    settings->setStringForKey("QvUserIcon", icon);
    settings->setStringForKey("QvUserId", userId);
    settings->setStringForKey("QvUsertype", type);
    saveCurUserInformation();
}

// ---- Network checks ----

bool LoginService::getNetRequestState() {
    // Only -1 counts as no connection; any other value, 0 included, passes.
    return CubeCrossPlatform::getInstance()->isNetWorkReach() != kNoNetwork;
}

// Returns whether there is a network and, if not, shows the failure as a toast on the node. A null
// node gets the answer without a toast.
bool LoginService::getNetRequestStateOfNode(engine::Node* node) {
    if (getNetRequestState()) return true;
    if (!node) return false;
    // A toast still showing from an earlier check is found by its name and replaced, so repeated
    // failures do not stack toasts and the 3.2 seconds start again.
    if (engine::Node* old = node->getChildByName(kToastName)) old->removeFromParent();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    // Halfway across and a sixth of the way up: origin (0, 0) with a visible size of 960 by 640
    // gives about (480, 107). The point is taken in the node's own coordinates, so it matches the
    // screen only for a node that is not moved or scaled.
    HallToast* toast =
        HallToast::create(CultrureService::getInstance()->getString("Network connection failed"),
                          origin.x + size.width / 2.0f, (origin.y + size.height) / 6.0f, kToastSeconds);
    if (toast) {
        toast->setName(kToastName);
        node->addChild(toast, kToastZOrder);
    }
    return false;
}

// ---- App versions ----

int LoginService::getUpdateChannel() { return m_plugin->getUpdateChannel(); }

void LoginService::checkDornilUpdateVersion() { m_plugin->checkDornilUpdateVersion(0); }

void LoginService::downloadVersion(std::string url) { m_plugin->downloadVersion(url); }

std::string LoginService::getLocalVersionNumber() { return m_plugin->getLocalVersionNumber(); }

// The prompt belongs to the registered main menu; without one nothing is shown.
bool LoginService::compareVersion(std::string version) {
    const bool offer = m_plugin->compareVersion(version);
    m_Url = getCurPlatfrom();
    if (offer && m_CurmainScene && hooks().showUpdatePrompt)
        hooks().showUpdatePrompt(m_CurmainScene, m_Content, m_Url);
    // The plugin's answer is returned whether or not a prompt could be shown, so true does not
    // mean that the user has seen one.
    return offer;
}

std::string LoginService::getCurPlatfrom() { return m_Platform == "ios" ? m_AndroidUrl : m_IosUrl; }

// Whether the second version is later than the first. Parts are compared as numbers from the left
// and the first difference decides: for "1.9.0" and "1.10.0" the first parts are equal, then 9 <
// 10 gives true, where a text comparison would put "1.10.0" first. Equal versions give false.
bool LoginService::compareString(std::string current, std::string newer) {
    std::vector<std::string> a;
    std::vector<std::string> b;
    BlueService::split(current, ".", a);
    BlueService::split(newer, ".", b);
    // Both versions need the same number of parts: "1.2" against "1.2.1" gives false before any
    // number is compared.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int left = NetRequest::leadingNumber(a[i]);
        const int right = NetRequest::leadingNumber(b[i]);
        if (left > right) return false;
        if (left < right) return true;
    }
    return false;
}

void LoginService::dornilPush(std::string message) {
    // Pushes are dropped unless a sign-in is saved.
    if (!engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false)) return;
    dornilPushCallback(message);
}

bool LoginService::dornilPushCallback(std::string message) {
    rapidjson::Document document;
    // False means only that the text could not be parsed. A readable message without both keys
    // returns true and changes nothing.
    if (!jsonread::readJson(document, message)) return false;
    if (!document.IsObject() || !document.HasMember("GameScene") || !document.HasMember("QVROBOT"))
        return true;
    const rapidjson::Value& state = document["GameScene"];
    // The range is checked because the number is later cast to eGameState. 46 is accepted; 47 or a
    // value that is not an integer leaves the former state in place, and the switch below still
    // runs with that one.
    if (state.IsInt() && state.GetInt() >= kFirstPushState && state.GetInt() <= kLastPushState) {
        m_dornilCount = state.GetInt();
    }
    GameSceneManager* manager = GameSceneManager::getInstance();
    // In game state 0 no switch is made, but the state stored above is kept.
    if (manager->getGameState() != 0) {
        engine::Node* scene = manager->curScene;
        if (!scene) scene = engine::Director::getInstance()->getRunningScene();
        if (scene) {
            // The action belongs to the scene, so it is lost if that scene ends before the 0.1 s
            // are over. m_dornilCount is read when the action runs: of two pushes within the
            // delay, both switch to the later one's state.
            scene->runAction(engine::Sequence::create(engine::DelayTime::create(kSwitchDelay),
                                                      engine::CallFunc::create([this] {
                                                          GameSceneManager::getInstance()->changeCurScene(
                                                              static_cast<eGameState>(m_dornilCount), 0);
                                                      })));
        }
    }
    return true;
}

// The update prompt is the registered main menu's, shown 0.1 s later; an offer
// without a main menu, or one that has gone by then, is dropped.
void LoginService::updateVersion(std::string, std::string content, std::string url) {
    if (!m_CurmainScene) return;
    engine::Node* scene = GameSceneManager::getInstance()->curScene;
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The text and address are captured as copies because the arguments are gone when the action
    // runs. The main menu is read at that moment instead, so a menu registered during the delay
    // gets the prompt.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(kSwitchDelay),
                                              engine::CallFunc::create([this, content, url] {
                                                  if (m_CurmainScene && hooks().showUpdatePrompt)
                                                      hooks().showUpdatePrompt(m_CurmainScene, content, url);
                                              })));
}
