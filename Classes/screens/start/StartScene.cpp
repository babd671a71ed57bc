/*
 * Shows the splash picture, makes sure the language texts are loaded and then chooses the next
 * screen. The splash sprite's own action sequence provides the delay and calls startUpDecision(),
 * while the texts are read once the entering transition has finished. LoginService either
 * continues with a saved sign-in or leaves the change to the login screen to this class.
 */
#include "screens/start/StartScene.h"

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/LoginService.h"

engine::Scene* StartScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (StartScene* layer = StartScene::create()) scene->addChild(layer, 1);
    return scene;
}

bool StartScene::init() {
    if (!engine::Layer::init()) return false;
    const std::string picture = ConfigDataManager::getInstance()->fullPathForSkin(kSplashPicture);
    m_splash = engine::Sprite::create(picture);
    if (!m_splash) {
        // Without its picture the splash stays empty, but the way on must still come.
        m_splash = engine::Sprite::create();
        m_splash->setTexture(picture);
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    m_splash->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f));
    addChild(m_splash);
    // The sequence belongs to the splash, a child of this layer, so the captured pointer is used
    // only while the picture's actions run.
    m_splash->runAction(engine::Sequence::create(engine::DelayTime::create(kSplashSeconds),
                                                 engine::CallFunc::create([this]() { startUpDecision(); })));
    AdaptUIManager::getInstance()->setFillScreen(m_splash);
    return true;
}

void StartScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    CultrureService* texts = CultrureService::getInstance();
    // Texts that are already parsed are kept, so entering again does not read the file twice.
    if (texts->getLanguareParseResult()) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The language picks the file first, and the skin then resolves that path.
    texts->init(config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
}

void StartScene::startUpDecision() {
    LoginService* login = LoginService::getInstance();
    // True means the sign-in is being restored and LoginService takes over the way on, so no scene
    // may be changed here.
    if (login->restoreSavedSignIn()) return;
    login->setdornilCount(StateLoginHomeScene);
    GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(login->getdornilCount()),
                                                    GameSceneManager::kTransitionNone);
}
