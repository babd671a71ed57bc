/*
 * Turns a finger's path into dots and segments, then plays the finished route to the controller.
 * The three touch handlers collect the segments, finishRoute converts them into values and marker
 * steps, and myupdate watches the link and lets DelayCustomfun send one value at a time. The flags
 * m_isCanbegan, m_isCanmoved and m_isCanended admit one route at a time, while m_isendedState
 * means the route is playing. refrushCallback is the common way back to an empty screen, after the
 * reset button, a route that is too short or the end of a run.
 */
#include "screens/path/TrajectoryGameScene.h"

#include <cmath>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/statistics/StatisDataManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemToggle.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"
#include "screens/path/TrajectPromptLayer.h"

namespace {

constexpr const char* kUpdateKey = "trajectoryUpdate";
constexpr const char* kDot = "ui_point_drawline.png";
constexpr const char* kRouteDot = "ui_yellowline_drawline.png";
constexpr const char* kStartDotPassed = "ui_yellowpoint_drawline.png";
constexpr const char* kRouteDotPassed = "ui_grayline_drawline.png";
constexpr const char* kMarker = "button_trajectory_drawline.png";

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// A picture that fails to load gives an empty sprite instead of null, so callers can position and
// add the result without a check. Its size may then be zero, which matters wherever a scale is
// divided by it.
engine::Sprite* skinSprite(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(skin(name));
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

engine::Scene* TrajectoryGameScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    TrajectoryGameScene* layer = TrajectoryGameScene::create();
    if (!layer) return scene;
    scene->addChild(layer);
    // The plain bar: a lost link gets a dialog the user can close or reconnect from.
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("pathmodel"));
        layer->addChild(bar, 2048);
    }
    // The tutorial shares the z order of the title bar and is added after it. The flag is only
    // read here, not written.
    if (!engine::UserDefault::getInstance()->getBoolForKey(kPromptShownKey, false)) {
        if (TrajectPromptLayer* prompt = TrajectPromptLayer::create()) layer->addChild(prompt, 2048);
    }
    return scene;
}

bool TrajectoryGameScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode, engine::Event*) { onKeyUp(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    initVariable();
    createUI();
    return true;
}

// Clears the route and reopens drawing, but does not touch nodes: dots and marker must be removed
// separately. Swapping with empty temporaries also releases the vectors' memory, which clear()
// would keep. m_modeResends and m_linkLost are left alone, because they follow the link and not
// the route.
void TrajectoryGameScene::initVariable() {
    m_dotCount = 0;
    m_sendIndex = 0;
    m_markerIndex = 0;
    m_lastRotation = 0.0f;
    std::vector<Segment>().swap(m_segments);
    std::vector<engine::Vec2>().swap(m_routePoints);
    std::vector<int>().swap(m_values);
    std::vector<bool>().swap(m_markerSteps);
    m_isCanbegan = true;
    m_isCanmoved = false;
    m_isCanended = false;
    m_isendedState = false;
}

void TrajectoryGameScene::createUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* background = skinSprite("bg_drawline.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0.8f));
    const engine::Size size = background->getContentSize();
    // The anchor lies 80% up the picture, so 20% of its height must cover the top band and 80% the
    // area below, while the width must fill the screen; the largest of the three scales meets all
    // of these. For a 720 x 1000 picture on a 720 x 1280 screen they are 1, 110 / 200 = 0.55 and
    // 1170 / 800 = 1.4625, so 1.4625 is used. An empty sprite skips this, avoiding a division by
    // zero.
    if (size.width > 0 && size.height > 0) {
        const float scale =
            std::max({visible.width / size.width, kTopBand / (size.height - 0.8f * size.height),
                      (visible.height - kTopBand) / (0.8f * size.height)});
        background->setScale(scale);
    }
    addChild(background, -1024);
    background->setPosition(
        adapt->getToLTInByDis(background, 0.5f * visible.width, kTopBand, AnchorPointOwn));

    auto* back = engine::MenuItemImage::create(skin(kBackButton), skin(kBackButtonPressed),
                                               [this](engine::Ref* sender) { reBackCallback(sender); });
    auto* paused =
        engine::MenuItemImage::create(skin("button_pausesong.png"), skin("button_pausesong_selected.png"));
    auto* playing = engine::MenuItemImage::create(skin("button_stop_drawline.png"),
                                                  skin("button_stop_selected_drawline.png"));
    // The order of the two items fixes the meaning of the index used elsewhere: 0 is paused, 1 is
    // playing.
    m_toggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { toggleCallback(sender); }, {paused, playing});
    m_toggle->setName("playToggle");
    m_reset = engine::MenuItemImage::create(skin("button_reset_drawline.png"),
                                            skin("button_reset_selectet_drawline.png"),
                                            [this](engine::Ref* sender) { refrushCallback(sender); });
    m_reset->setName("resetButton");
    back->setName("backButton");

    engine::Menu* backMenu = engine::Menu::create({back});
    backMenu->setPosition(engine::Vec2::ZERO);
    addChild(backMenu, 10);
    engine::Menu* toggleMenu = engine::Menu::create({m_toggle});
    toggleMenu->setPosition(engine::Vec2::ZERO);
    addChild(toggleMenu, 10);
    engine::Menu* resetMenu = engine::Menu::create({m_reset});
    resetMenu->setPosition(engine::Vec2::ZERO);
    addChild(resetMenu, 10);

    for (engine::Node* node : {static_cast<engine::Node*>(back), static_cast<engine::Node*>(m_toggle),
                               static_cast<engine::Node*>(m_reset)})
        adapt->setScaleScreenMin(node, true);
    back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    m_toggle->setPosition(adapt->getToRTInByDis(m_toggle, 55.0f, 55.0f, AnchorPointCenter));
    // Needs the toggle's final scale, so it must come after the scaling loop. A toggle 80 wide at
    // scale 1.5 gives 60 + 110 = 170.
    const float resetInset = m_toggle->getContentSize().width * 0.5f * m_toggle->getScaleX() + 110.0f;
    m_reset->setPosition(adapt->getToRTInByDis(m_reset, resetInset, 55.0f, AnchorPointCenter));

    // The two gray pictures stand exactly where the toggle and reset button are, and
    // setItemVisible shows either the buttons or the pictures, so the places never look empty
    // before a route exists.
    m_gray1 = skinSprite("button_gray_pausesong.png");
    m_gray1->setName("image_gray1");
    addChild(m_gray1, 10);
    adapt->setScaleScreenMin(m_gray1, true);
    m_gray1->setPosition(m_toggle->getPosition());
    m_gray2 = skinSprite("button_gray_drawline.png");
    m_gray2->setName("image_gray2");
    addChild(m_gray2, 10);
    adapt->setScaleScreenMin(m_gray2, true);
    m_gray2->setPosition(m_reset->getPosition());
    setItemVisible(false);
}

engine::Node* TrajectoryGameScene::getResetButton() const { return m_reset; }

void TrajectoryGameScene::setItemVisible(bool shown) {
    m_itemsVisible = shown;
    if (m_toggle) m_toggle->setVisible(shown);
    if (m_reset) m_reset->setVisible(shown);
    if (m_gray1) m_gray1->setVisible(!shown);
    if (m_gray2) m_gray2->setVisible(!shown);
}

// Changes the toggle only. A caller that stops playback must also clear m_isendedState, as
// myupdate does directly and refrushCallback does through initVariable.
void TrajectoryGameScene::setToggleState(int index) {
    if (m_toggle) m_toggle->setSelectedIndex(static_cast<unsigned int>(index));
}

// The band is cut off the top because y grows upwards: a visible height of 1280 leaves y from 0 to
// 1170.
engine::Rect TrajectoryGameScene::drawingArea() const {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Rect(0.0f, 0.0f, visible.width, visible.height - kTopBand);
}

void TrajectoryGameScene::onEnter() {
    RobotModeScreen::onEnter();
    StatisDataManager::getInstance()->settrajectoryLayer(this);
    // Entry time in whole seconds, or -1 when there is no handshake on entry. onExit hands the
    // value on unchanged, so a link made later does not replace the -1.
    m_entryTime = BlueService::getInstance()->getIsShakeHands()
                      ? static_cast<std::int64_t>(engine::Clock::wallClockMillis() / 1000)
                      : -1;
}

void TrajectoryGameScene::onEnterTransitionDidFinish() {
    RobotModeScreen::onEnterTransitionDidFinish();
    BlueService::getInstance()->SwitchState(kPathMode);
    m_modeResends = 0;
    // Ticks and touch input start only here, so nothing can be drawn or sent while the transition
    // is still running.
    schedule([this](float dt) { myupdate(dt); }, kTick, kUpdateKey);

    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Sprite* hint = skinSprite("ui_sliding_drawline.png");
    hint->setName("slidingHint");
    hint->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    const engine::Vec2 bottom(origin.x + visible.width / 2.0f, origin.y);
    hint->setPosition(bottom + engine::Vec2(0.0f, 430.0f));
    addChild(hint, 90);
    AdaptUIManager::getInstance()->setScaleByScreenWidth(hint, false);
    // The first pass starts 430 above the bottom; Place then lifts the hint to the lower edge of
    // the top band, so later passes cover the whole drawing area in the same 4 seconds.
    hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(4.0f, bottom), engine::DelayTime::create(0.2f),
         engine::Place::create(engine::Vec2(bottom.x, origin.y + visible.height - kTopBand))})));

    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        if (!list.empty()) touchDown(convertToNodeSpace(list.front()->getLocation()));
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        if (!list.empty()) touchMove(convertToNodeSpace(list.front()->getLocation()));
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        if (!list.empty()) touchUp();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    modelJudge();
}

// Only shows a message; drawing and playing stay possible.
void TrajectoryGameScene::modelJudge() {
    if (BlueService::getInstance()->getIsShakeHands() && ConfigDataManager::getInstance()->getModeType() == 1)
        BlueService::getInstance()->showToast(text("notSupportPath"));
}

// Tags run from 1 without gaps: the start dot is 1 and the k-th route point is k + 1. Recolouring,
// finding the last dot and clearing the screen all depend on this numbering.
void TrajectoryGameScene::addDot(const char* picture, const engine::Vec2& at, int zOrder) {
    engine::Sprite* dot = skinSprite(picture);
    dot->setPosition(at);
    addChild(dot, zOrder, m_dotCount + 1);
    ++m_dotCount;
}

// The start point makes a dot but no segment. m_isCanbegan then stays false until initVariable
// runs, so a finished route must be reset before another can be started.
void TrajectoryGameScene::touchDown(const engine::Vec2& p) {
    if (!m_isCanbegan || !drawingArea().containsPoint(p)) return;
    if (QVBaseLayer* bar = GameSceneManager::getInstance()->getCurBaseLayer()) bar->toConnect();
    m_isCanbegan = false;
    m_isCanmoved = true;
    m_startPoint = m_prePoint = m_lastPoint = p;
    addDot(kDot, p, 10);
}

void TrajectoryGameScene::addRoutePoint(const engine::Vec2& q) {
    m_prePoint = m_lastPoint;
    m_segments.emplace_back(m_lastPoint, q);
    m_lastPoint = q;
    addDot(kRouteDot, q, 100);
}

void TrajectoryGameScene::touchMove(const engine::Vec2& p) {
    if (!m_isCanmoved) return;
    m_isCanbegan = false;
    // Set before the area test, so a finger that moves only outside the area still ends the
    // drawing when it lifts.
    m_isCanended = true;
    if (!drawingArea().containsPoint(p)) return;
    const float d = m_lastPoint.distance(p);
    // Moves shorter than 7.5 are dropped without changing m_lastPoint, so slow movement adds up
    // until a full step is reached.
    if (d < kMinStep) return;
    if (d <= kMaxStep) {
        addRoutePoint(p);
        return;
    }
    // A long jump is filled with evenly spaced points. For d = 30, n is 4 and points are added at
    // 1/4, 2/4 and 3/4, 7.5 apart; the finger's own position is left out, and the next move is
    // measured from the 3/4 point. For d = 12, n is 1 and nothing is added.
    const int n = static_cast<int>(static_cast<double>(d) / kMinStep);
    if (n < 2) return;
    // A copy is needed, because addRoutePoint moves m_lastPoint on each pass and the interpolation
    // must keep its original start.
    const engine::Vec2 last = m_lastPoint;
    for (int i = 1; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float rest = static_cast<float>(n - i);
        const float fn = static_cast<float>(n);
        addRoutePoint(engine::Vec2((p.x * fi + last.x * rest) / fn, (p.y * fi + last.y * rest) / fn));
    }
}

void TrajectoryGameScene::touchUp() {
    if (!m_isCanended) return;
    m_isCanbegan = m_isCanmoved = m_isCanended = false;
    // Fewer than three segments are discarded through the reset path, which also reopens drawing.
    // The null sender keeps it silent.
    if (m_segments.size() < 3) {
        refrushCallback(nullptr);
        return;
    }
    AudioCache::getInstance()->playEffect("path.wav");
    finishRoute();
}

void TrajectoryGameScene::finishRoute() {
    engine::Node* lastDot = getChildByTag(m_dotCount);
    const engine::Vec2 end = lastDot ? lastDot->getPosition() : m_lastPoint;
    addDot(kDot, end, 10);
    // The zero-length segment closes the list, so the end point appears twice in m_routePoints.
    // The start point is left out there: a route A B C D gives the points B, C, D, D.
    m_segments.emplace_back(end, end);
    m_marker = skinSprite(kMarker);
    m_marker->setName("robotMarker");
    m_marker->setPosition(m_startPoint);
    m_lastRotation = getRobotRotation(m_segments.front().first, m_segments.front().second);
    m_marker->setRotation(m_lastRotation);
    addChild(m_marker, 190);
    if (m_toggle) m_toggle->setEnabled(true);
    setItemVisible(true);
    m_routePoints.clear();
    for (const Segment& segment : m_segments) m_routePoints.push_back(segment.second);
    const Values out = routeToValues(m_routePoints);
    m_values = out.values;
    m_markerSteps = out.markerSteps;
}

// Runs every 0.02 s and decides from the link's state whether to pause, ask for path mode again or
// send the next value.
void TrajectoryGameScene::myupdate(float) {
    BlueService* link = BlueService::getInstance();
    if (!link->getIsShakeHands()) {
        // A lost link pauses the route: the robot must not drive on by itself when the link
        // comes back, and path mode is asked for again then.
        if (m_isendedState) {
            m_isendedState = false;
            setToggleState(0);
        }
        // Also set when the screen opens without a link, so the first connection asks for path
        // mode as well.
        m_linkLost = true;
        return;
    }
    if (m_linkLost) {
        m_linkLost = false;
        link->SwitchState(kPathMode);
        m_modeResends = 0;
        return;
    }
    // Each time path mode is lost again (a game pad takes the controller to joystick mode), it
    // is asked for again as a bounded number of resends.
    if (link->getSwitchNum() == kPathMode) m_modeResends = 0;
    // Clearing the flag before the delayed call makes one report from the link lead to one call of
    // DelayCustomfun, not one per tick.
    if (link->getSwitchNum() == kPathMode && link->getDrawLineName() && m_isendedState) {
        link->setDrawLineName(false);
        afterDelay(kSendDelay, [this]() { DelayCustomfun(); });
    }
    if (link->getSwitchNum() != kPathMode && m_modeResends < kModeResends) {
        link->SwitchState(kPathMode);
        ++m_modeResends;
    }
}

float TrajectoryGameScene::markerRotation(int segment) {
    // The closing segment starts and ends at the same point and so has no direction; the marker
    // keeps the rotation of the segment before it.
    if (segment == static_cast<int>(m_segments.size()) - 1) return m_lastRotation;
    m_lastRotation = getRobotRotation(m_segments[segment].first, m_segments[segment].second);
    return m_lastRotation;
}

void TrajectoryGameScene::DelayCustomfun() {
    // A pause between the idle frame and this send keeps the value for the next play.
    if (!m_marker || !m_isendedState) return;
    BlueService* link = BlueService::getInstance();
    // A value still waiting in the link would be replaced by the next one, or by the closing
    // stop, and never reach the robot (idle frames can come in bursts when frames are slow):
    // the next idle frame sends it first.
    if (link->getCommandQueueSize() > 0) return;
    // Reached one call after the last value went out, so that value gets its turn before the stop.
    // With three values, the fourth call that finds the queue empty sends the stop and clears the
    // route.
    if (m_sendIndex >= static_cast<int>(m_values.size())) {
        link->move(BlueService::kAllStopFirst, BlueService::kAllStopSecond, false, false);
        refrushCallback(nullptr);
        return;
    }
    link->move(kDriveByte, m_values[m_sendIndex], false, false);
    // A value can be sent several times, and the marker moves only on the last copy. The index is
    // raised before the lookup, so the recoloured dot is the one just left: the first step moves
    // the marker to the first route point and changes tag 1, the start dot.
    if (m_markerSteps[m_sendIndex] && m_markerIndex < static_cast<int>(m_segments.size())) {
        m_marker->setPosition(m_segments[m_markerIndex].second);
        m_marker->setRotation(markerRotation(m_markerIndex));
        ++m_markerIndex;
        if (auto* dot = dynamic_cast<engine::Sprite*>(getChildByTag(m_markerIndex)))
            dot->setTexture(skin(m_markerIndex == 1 ? kStartDotPassed : kRouteDotPassed));
    }
    ++m_sendIndex;
}

void TrajectoryGameScene::sendAllStopfun() { BlueService::getInstance()->allStop(); }

void TrajectoryGameScene::refrushCallback(engine::Ref* sender) {
    if (sender) AudioCache::getInstance()->playEffect(kClickSound);
    // Must come before initVariable, which sets m_dotCount to 0 and would leave the dots on
    // screen.
    for (int tag = 0; tag <= m_dotCount; ++tag) removeChildByTag(tag);
    initVariable();
    setToggleState(0);
    // A route that was too short never got a marker, and its buttons were never shown, so there is
    // nothing to hide.
    if (m_marker) {
        m_marker->removeFromParent();
        m_marker = nullptr;
        setItemVisible(false);
    }
    sendAllStopfun();
}

void TrajectoryGameScene::toggleCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    if (m_toggle && m_toggle->getSelectedIndex() == 1) {
        m_isendedState = true;
    } else {
        // Pausing stops the robot but keeps m_sendIndex and m_markerIndex, so the next play goes
        // on from the same value.
        m_isendedState = false;
        sendAllStopfun();
    }
}

void TrajectoryGameScene::reBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kBackSound);
    GameSceneManager::getInstance()->home();
}

void TrajectoryGameScene::onKeyUp() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag uses up one key release: it is cleared here and that release does not leave the
    // screen.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, GameSceneManager::kTransitionMoveIn);
}

void TrajectoryGameScene::onExit() {
    // Clearing m_isendedState first makes a DelayCustomfun call that is still waiting return
    // early, so no drive value follows the stop sent below.
    initVariable();
    getEventDispatcher()->removeEventListenersForTarget(this);
    sendAllStopfun();
    StatisDataManager::getInstance()->settrajectoryLayer(nullptr);
    NetRequest::getInstance()->isUpdatePlayTime(1, static_cast<long>(m_entryTime));
    RobotModeScreen::onExit();
}
