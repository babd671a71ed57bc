#include "net/LoginService.h"

#include <rapidjson/document.h>

#include "app/GameSceneManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "net/LoginHomeScene.h"
#include "net/NetRequest.h"

namespace {

LoginService* s_loginService = nullptr;

constexpr int kFirstPushState = 1;
constexpr int kLastPushState = 46;
constexpr float kSwitchDelay = 0.1f;

}  // namespace

LoginService* LoginService::getInstance() {
    if (!s_loginService) {
        s_loginService = new LoginService();
        s_loginService->init();
    }
    return s_loginService;
}

LoginService::~LoginService() = default;

bool LoginService::init() {
    m_Platform = "ios";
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

void LoginService::qvLoginCallback(std::string userId, std::string nickname, std::string icon) {
    std::string typeText = std::to_string(static_cast<int>(m_loginType));
    NetRequest::getInstance()->qvLoginHttpPost(typeText, userId, nickname, icon, "qvLogin");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("QvUserNick", nickname);
    settings->setStringForKey("QvUserIcon", icon);
    settings->setStringForKey("QvUserId", userId);
    settings->setStringForKey("QvUsertype", typeText);
    saveCurUserInformation();
    // The user id stays out of the log.
    engine::log("AAA->>%s,BBB->>%s,CCC->>%s,DDD->>%s", nickname.c_str(), icon.c_str(), "(hidden)",
                typeText.c_str());
    NetRequest::getInstance()->qvQQWaChatLoginHttpPost(userId, nickname);
}

void LoginService::loginSDKCallback(int code) {
    engine::log("失败类型====================================%d", code);
    if (m_CurloginHomeScene) m_CurloginHomeScene->removeLayerMask(code);
}

void LoginService::loginFailed() {
    if (m_CurloginHomeScene) m_CurloginHomeScene->loginFalied();
}

void LoginService::saveCurUserInformation() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    m_CurQvUserNick = settings->getStringForKey("QvUserNick");
    m_CurQvUserIcon = settings->getStringForKey("QvUserIcon");
    m_CurQvUserId = settings->getStringForKey("QvUserId");
    m_CurQvUserType = settings->getStringForKey("QvUsertype");
}

void LoginService::dornilPush(std::string message) {
    if (!engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false)) return;
    dornilPushCallback(message);
}

bool LoginService::dornilPushCallback(std::string message) {
    rapidjson::Document document;
    document.Parse(message.c_str(), message.size());
    if (document.HasParseError()) return false;
    if (!document.IsObject() || !document.HasMember("GameScene") || !document.HasMember("QVROBOT")) return true;
    const rapidjson::Value& state = document["GameScene"];
    if (state.IsInt() && state.GetInt() >= kFirstPushState && state.GetInt() <= kLastPushState) {
        m_dornilCount = state.GetInt();
    }
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (manager->getGameState() != 0) {
        engine::Node* scene = manager->curScene;
        if (!scene) scene = engine::Director::getInstance()->getRunningScene();
        if (scene) {
            scene->runAction(engine::Sequence::create(
                engine::DelayTime::create(kSwitchDelay), engine::CallFunc::create([this] {
                    GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(m_dornilCount), 0);
                })));
        }
    }
    return true;
}

// The update prompt is the main menu's addprompt(content, url), shown 0.1 s
// later while a main menu is registered; it comes with the main menu. Until
// then no main menu can register, and an offer without one is dropped.
void LoginService::updateVersion(std::string, std::string, std::string) {}

// The matching of the phrase and the five result callbacks act on a
// registered voice-control screen and come with it; until then no screen can
// register, and a phrase or failure without one is dropped after the log.
void LoginService::encodeCharacters(std::string text) {
    engine::log("vocieCallback :%s", text.c_str());
}

void LoginService::voiceIdentiFailure() {}
