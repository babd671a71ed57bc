/*
 * Moves the app between screens and lays panels over the one on display. Factories registered per
 * state build the scenes and panels; changeCurScene builds a scene, records the old and new state,
 * then hands the scene to the Director through showCurScene. Panels take another path: they are
 * added to the scene on display and leave curScene and the recorded states alone. Factories must
 * be registered before their state is asked for, since a state without one yields nothing.
 */
#include "app/GameSceneManager.h"

#include "app/base/CultrureService.h"
#include "app/base/SingletonRegistry.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionScene.h"
#include "engine/TransitionSlideInT.h"
#include "engine/UserDefault.h"

using engine::Director;

namespace {

GameSceneManager* s_gameSceneManager = nullptr;

}  // namespace

GameSceneManager* GameSceneManager::getInstance() {
    // Joining the registry passes destroyInstance along with the new object, so the registry has
    // the means to end it.
    if (!s_gameSceneManager)
        s_gameSceneManager = SingletonRegistry::joined(new GameSceneManager(), &destroyInstance);
    return s_gameSceneManager;
}

void GameSceneManager::destroyInstance() {
    GameSceneManager* manager = s_gameSceneManager;
    // Cleared before the release, so code that runs during destruction and calls getInstance does
    // not get the dying object.
    s_gameSceneManager = nullptr;
    if (manager) manager->release();
}

GameSceneManager::Hooks& GameSceneManager::hooks() {
    static Hooks instance;
    return instance;
}

bool GameSceneManager::registerScreen(eGameState state, ScreenFactory factory) {
    // The range check comes first because the state is used as an index below. Panel states are
    // refused here since buildScreen would not look them up; registering a state again replaces
    // its factory.
    if (!isState(state) || isPanelState(state) || state == StateNothing) return false;
    m_screens[state] = std::move(factory);
    return true;
}

bool GameSceneManager::registerPanel(eGameState state, PanelFactory factory) {
    if (!isPanelState(state)) return false;
    m_panels[state] = std::move(factory);
    return true;
}

bool GameSceneManager::hasScreen(eGameState state) const {
    if (!isState(state)) return false;
    return isPanelState(state) ? static_cast<bool>(m_panels[state]) : static_cast<bool>(m_screens[state]);
}

void GameSceneManager::initData() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(files->getWritablePath() + "image/");

    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The configuration is loaded before the paths below are asked of it, as the data file's place
    // depends on language and skin.
    config->LoadingJson(ConfigDataManager::kConfigFileName);
    CultrureService::getInstance()->init(config->fullPathForSkin(config->fullPathForLanguage("data.xml")));

    if (hooks().prepareData) hooks().prepareData();
    // The returned pointer is dropped: the call is there to have the instance exist from now on,
    // after the prepareData hook has run.
    DataBaseManage::getInstance();
}

engine::Scene* GameSceneManager::buildScreen(eGameState state) const {
    if (!isState(state) || isPanelState(state)) return nullptr;
    const ScreenFactory& factory = m_screens[state];
    return factory ? factory() : nullptr;
}

engine::Scene* GameSceneManager::overlayHost() {
    engine::Scene* running = Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, which goes away when it
    // finishes. A panel added to it would go too, so the incoming scene is used.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) return transition->getInScene();
    return running;
}

void GameSceneManager::showDeviceListPanel() {
    engine::Scene* host = overlayHost();
    const PanelFactory& factory = m_panels[StateBluetoothlistScene];
    if (!host || !factory) return;
    // The panel first: a mask without a panel would block the screen for good.
    engine::Node* panel = factory();
    if (!panel) return;

    LayerMask* mask = LayerMask::create();
    // The reference keeps the mask alive for the callback below even if something else detaches it
    // first; the callback therefore checks for a parent before removing it.
    engine::RefPtr<LayerMask> keptMask(mask);
    if (mask) {
        mask->setColorBg(engine::Color4B(0, 0, 0, 0));
        host->addChild(mask, kPanelMaskZOrder);
    }

    const float visibleHeight = Director::getInstance()->getVisibleSize().height;
    // Starts one visible height below its place: at a height of 640 the panel slides from y = -640
    // to 0, and the mask is taken away once it arrives.
    panel->setPosition(engine::Vec2(0.0f, -visibleHeight));
    panel->runAction(
        engine::Sequence::create(engine::MoveTo::create(kTransitionSeconds, engine::Vec2(0.0f, 0.0f)),
                                 engine::CallFunc::create([keptMask]() {
                                     if (keptMask && keptMask->getParent())
                                         keptMask->removeFromParentAndCleanup(true);
                                 })));
    host->addChild(panel, kPanelZOrder);
}

// Unlike the device list, this panel appears in place at once, with no slide and no mask.
void GameSceneManager::showAutoConnectPanel() {
    engine::Scene* host = overlayHost();
    const PanelFactory& factory = m_panels[StateBlueAutoConnectLayer];
    if (!host || !factory) return;
    engine::Node* panel = factory();
    if (panel) host->addChild(panel, kPanelZOrder);
}

engine::Scene* GameSceneManager::replaceCurScene(eGameState state) {
    if (state == StateBluetoothlistScene) {
        // Null here means that no scene was replaced, not that the panel failed to appear.
        // changeCurScene consequently returns false for a panel state and keeps its recorded
        // states.
        showDeviceListPanel();
        return nullptr;
    }
    if (state == StateBlueAutoConnectLayer) {
        showAutoConnectPanel();
        return nullptr;
    }
    if (!isState(state) || state == StateNothing) return nullptr;
    // A failed build leaves curScene null, which showCurScene then ignores, so the scene on
    // display stays.
    curScene = buildScreen(state);
    return curScene;
}

// Shows whatever curScene holds, so it must follow a successful build. The transition wraps the
// new scene and is itself given to the Director; with none chosen, an unknown number, or a
// transition that could not be created, the scene is switched directly.
void GameSceneManager::showCurScene(int transition) {
    if (!curScene) return;
    Director* director = Director::getInstance();
    engine::Scene* shown = nullptr;
    switch (transition) {
        case kTransitionMoveIn:
            shown = engine::TransitionMoveInB::create(kTransitionSeconds, curScene);
            break;
        case kTransitionSlideIn:
            shown = engine::TransitionSlideInT::create(kTransitionSeconds, curScene);
            break;
        case kTransitionNone:
            break;
        default:
            engine::log("GameSceneManager: transition %d unknown, switching without one", transition);
            break;
    }
    director->replaceScene(shown ? shown : curScene);
}

bool GameSceneManager::changeCurScene(eGameState state, int transition) {
    // Building comes before the states are touched. Going from StateLoginHomeScene to
    // StateMainScene leaves the former in m_preScene and the latter in m_gameState; if the build
    // fails, both keep their values.
    if (!replaceCurScene(state)) return false;
    m_preScene = m_gameState;
    m_gameState = state;
    showCurScene(transition);
    return true;
}

void GameSceneManager::home() {
    if (m_gameState == StateMainScene) return;
    // The states move only with a screen built, so a failed build cannot leave the
    // manager claiming a main menu that is not shown (home would then do nothing).
    engine::Scene* scene = buildScreen(StateMainScene);
    curScene = scene;
    if (!scene) return;
    m_preScene = m_gameState;
    m_gameState = StateMainScene;
    showCurScene(kTransitionSlideIn);
}

// Differs from home in two ways: it rebuilds the main screen even when that is already the current
// state, and it records StateBlueConnectScene as the previous state whatever the state was.
void GameSceneManager::BlueHome() {
    engine::Scene* scene = buildScreen(StateMainScene);
    curScene = scene;
    if (!scene) return;
    m_gameState = StateMainScene;
    m_preScene = StateBlueConnectScene;
    showCurScene(kTransitionSlideIn);
}

void GameSceneManager::run(eGameState /*state*/) {
    // A hook that returns true has taken over the start, so no scene is built or shown here.
    // Without a hook, or when it returns false, the login home screen comes up without a
    // transition.
    if (hooks().restoreSignIn && hooks().restoreSignIn()) return;
    curScene = buildScreen(StateLoginHomeScene);
    if (!curScene) return;
    m_preScene = m_gameState;
    m_gameState = StateLoginHomeScene;
    showCurScene(kTransitionNone);
}
