/*
 * Plays a path-drawing tutorial over its parent screen. init lays out the pictures and works out a
 * sine-shaped route, and tick then draws it dot by dot, starting over until a tap. stepOne
 * switches to the second step, where the whole route is laid at once and runHand's action sequence
 * moves the hand, starts and pauses the robot and finally closes the layer. Both steps share tick,
 * m_progress and m_container, so a switch clears the container and resets the counter and node
 * pointers together. A second tap, the skip button and the sequence's end all leave through close.
 */
#include "screens/TrajectPromptLayer.h"

#include <algorithm>
#include <cmath>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "screens/PathGeometry.h"
#include "screens/TrajectoryGameScene.h"

namespace {

constexpr const char* kTickKey = "promptTick";
constexpr const char* kTapKey = "promptTap";
constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
constexpr double kPi = 3.14159265358979323846;

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

engine::Sprite* skinSprite(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(skin(name));
    return sprite ? sprite : engine::Sprite::create();
}

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

bool TrajectPromptLayer::init() {
    if (!engine::Layer::init()) return false;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 153), visible.width, visible.height));

    auto* layout = engine::ui::Layout::create();
    layout->setContentSize(visible);
    addChild(layout);
    adapt->setScaleScreenMin(layout, true);
    adapt->setToScreenCentor(layout);
    m_container = engine::Node::create();
    layout->addChild(m_container);

    m_pauseImage = skinSprite("button_pausesong.png");
    m_pauseImage->setName("toggelPause");
    addChild(m_pauseImage, 2);
    adapt->setScaleScreenMin(m_pauseImage, true);
    m_pauseImage->setPosition(adapt->getToRTInByDis(m_pauseImage, 55.0f, 55.0f, 1));
    m_resetImage = skinSprite("button_reset_drawline.png");
    m_resetImage->setName("refrush");
    addChild(m_resetImage, 2);
    adapt->setScaleScreenMin(m_resetImage, true);
    // Half the pause picture's scaled width plus 110 puts the reset picture further from the right
    // edge: a picture 80 wide at scale 1 gives 150, against 55 for the pause picture.
    const float inset = m_pauseImage->getContentSize().width * 0.5f * m_pauseImage->getScaleX() + 110.0f;
    m_resetImage->setPosition(adapt->getToRTInByDis(m_resetImage, inset, 55.0f, 1));
    // World positions are kept because the hand lives under the scaled layout; runHand converts
    // them to the hand's parent space.
    m_pauseWorld = convertToWorldSpace(m_pauseImage->getPosition());
    m_resetWorld = convertToWorldSpace(m_resetImage->getPosition());

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { tapUp(touch->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    engine::Label* hint = engine::Label::createWithTTF(text("go to the next page"), kRegularFont, 18.0f);
    if (hint) {
        hint->setColor(engine::Color3B::WHITE);
        hint->setOpacity(153);
        hint->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + 40.0f));
        addChild(hint);
        adapt->setScaleScreenMin(hint, true);
    }

    auto* skip = engine::ui::Button::create(skin("btn_transparent.png"));
    skip->setTitleText(text("skip"));
    skip->setTitleFontName(kRegularFont);
    skip->setTitleFontSize(36.0f);
    if (engine::Label* title = skip->getTitleRenderer()) title->setOpacity(153);
    skip->setScale9Enabled(true);
    const engine::Size imageSize = skip->getContentSize();
    // Twice the picture, but no wider than the corner it sits in: the picture is a list row's width.
    const float corner = 2.0f * 60.0f;
    skip->setContentSize(engine::Size(std::min(imageSize.width * 2.0f, corner), imageSize.height * 2.0f));
    skip->setPressedActionEnabled(false);
    skip->setName("skip");
    skip->setPosition(engine::Vec2(origin.x + visible.width - 60.0f, origin.y + 40.0f));
    addChild(skip, 3);
    adapt->setScaleScreenMin(skip, true);
    skip->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType) {
        // The button reports press, move and release alike. The first of them starts the delayed
        // close, and the action tagged 1 makes the rest do nothing. The delay also keeps close
        // from removing the button inside its own callback.
        if (getActionByTag(1)) return;
        engine::Action* later = engine::Sequence::create(
            {engine::DelayTime::create(0.3f), engine::CallFunc::create([this]() { close(); })});
        later->setTag(1);
        runAction(later);
    });
    m_skip = skip;

    const float cx = origin.x + visible.width / 2.0f;
    const float cy = origin.y + visible.height / 2.0f;
    engine::Vec2 last(cx - 240.0f, cy);
    // This makes 97 segments, one for each x from -240 to 240 in steps of 5. Segment 0 has no
    // length, as it starts and ends at the left end. The curve rises 60 above the centre at x -120
    // (segment 24) and dips 60 below it at x 120 (segment 72).
    for (int x = -240; x <= 240; x += 5) {
        const engine::Vec2 next(cx + x, static_cast<float>(cy - 60.0 * std::sin(x * kPi / 240.0)));
        m_route.emplace_back(last, next);
        last = next;
    }
    // y counts from the bottom, so this leaves out the top kTopBand of the screen; taps there do
    // not advance the tutorial.
    m_touchArea = engine::Rect(0.0f, 0.0f, origin.x + visible.width, origin.y + visible.height - kTopBand);
    m_step = StepDrawing;
    m_progress = 0;
    m_touchEnabled = true;
    initHand();
    return true;
}

TrajectoryGameScene* TrajectPromptLayer::pathScreen() const {
    return dynamic_cast<TrajectoryGameScene*>(getParent());
}

void TrajectPromptLayer::initHand() {
    m_hand = skinSprite("ui_instruction_hand2.png");
    m_hand->setScale(1.0f);
    m_container->addChild(m_hand, 2048);
}

// The position passed in is a world position like those in m_route; it is converted because the
// container sits under a scaled layout.
void TrajectPromptLayer::addToContainer(engine::Node* node, const engine::Vec2& at, int zOrder, int tag) {
    node->setPosition(m_container->convertToNodeSpace(at));
    m_container->addChild(node, zOrder, tag);
}

void TrajectPromptLayer::onEnter() {
    engine::Layer::onEnter();
    // Written on entry, so a tutorial that is skipped or cut short is recorded as shown too.
    engine::UserDefault::getInstance()->setBoolForKey(TrajectoryGameScene::kPromptShownKey, true);
}

void TrajectPromptLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Label* label =
        engine::Label::createWithTTF(text("Finger paint want to track"), kRegularFont, 20.0f);
    if (label) {
        label->setPosition(
            engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f + 100.0f));
        addChild(label, 2);
        adapt->setScaleScreenMin(label, true);
        label->setOpacity(0);
        label->runAction(engine::FadeIn::create(2.0f));
        m_label = label;
    }
    schedule([this](float dt) { tick(dt); }, kDrawTick, kTickKey);
}

void TrajectPromptLayer::onExit() {
    unschedule(kTickKey);
    engine::Layer::onExit();
}

// One timer callback serves both steps, taking one route segment per call. Drawing adds a dot at
// the segment's start and moves the hand to its end; the second step moves the robot and greys the
// dots it passes.
void TrajectPromptLayer::tick(float) {
    const int n = static_cast<int>(m_route.size());
    const int d = m_progress;
    // After the last segment m_progress is 97 and calls do nothing; while drawing, the replay
    // below sets it back to 0.
    if (d > n - 1) return;
    if (m_step == StepDrawing) {
        if (m_hand) m_hand->setPosition(m_container->convertToNodeSpace(m_route[d].second));
        // Dots get tags 1024 to 1120 and end points 128 and 224, so the two ranges never meet and
        // the second step can find each picture by its segment number.
        addToContainer(skinSprite("ui_yellowline_drawline.png"), m_route[d].first, 128, 1024 + d);
        if (d == 0 || d == n - 1)
            addToContainer(skinSprite("ui_point_drawline.png"), m_route[d].second, 0, 128 + d);
        if (d == n - 1) {
            InitRobot();
            runAction(
                engine::Sequence::create({engine::DelayTime::create(0.6f), engine::CallFunc::create([this]() {
                                              // A tap within the 0.6 seconds may have begun the
                                              // second step; without this test the replay would
                                              // wipe that step's route, robot and hand.
                                              if (m_step != StepDrawing || m_progress == 0) return;
                                              m_container->removeAllChildren();
                                              m_robot = nullptr;
                                              m_progress = 0;
                                              initHand();
                                          })}));
        }
        ++m_progress;
        return;
    }
    // Pausing leaves the timer running and only skips the work, so m_progress keeps its place.
    if (!m_playing) return;
    if (m_robot) {
        m_robot->setPosition(m_container->convertToNodeSpace(m_route[d].first));
        m_robot->setRotation(getRobotRotation(m_route[d].first, m_route[d].second));
    }
    // The passed dot's picture is loaded by its bare name, as the skin ships it at the root too.
    if (auto* dot = dynamic_cast<engine::Sprite*>(m_container->getChildByTag(1024 + d)))
        dot->setTexture(skin("ui_grayline_drawline.png"));
    if (d == 0 || d == n - 1) {
        if (auto* point = dynamic_cast<engine::Sprite*>(m_container->getChildByTag(128 + d)))
            point->setTexture(skin("ui_yellowpoint_drawline.png"));
    }
    ++m_progress;
}

void TrajectPromptLayer::tapUp(const engine::Vec2& point) {
    if (!m_touchEnabled) return;
    // Every accepted tap starts a kTapPause lock, including one outside the area, so a quick
    // double tap cannot pass through both steps.
    m_touchEnabled = false;
    scheduleOnce([this](float dt) { updateOnce(dt); }, kTapPause, kTapKey);
    if (!m_touchArea.containsPoint(point)) return;
    if (m_step == StepDrawing) {
        stepOne();
    } else {
        close();
    }
}

void TrajectPromptLayer::updateOnce(float) { m_touchEnabled = true; }

void TrajectPromptLayer::close() {
    // The parent is asked for before removal, as pathScreen finds nothing afterwards; removal may
    // also destroy this layer, so it comes last.
    if (TrajectoryGameScene* screen = pathScreen()) screen->setItemVisible(false);
    removeFromParent();
}

// Moves on from the current m_step, whatever step is passed in.
void TrajectPromptLayer::setStep(STEPS) {
    if (m_step == StepDrawing) {
        stepOne();
    } else if (m_step == StepRobot) {
        close();
    }
}

void TrajectPromptLayer::stepTwo() { close(); }

void TrajectPromptLayer::initRoute() {
    const int n = static_cast<int>(m_route.size());
    for (int i = 0; i < n; ++i) {
        addToContainer(skinSprite("ui_yellowline_drawline.png"), m_route[i].first, 100, 1024 + i);
        if (i == 0 || i == n - 1)
            addToContainer(skinSprite("ui_point_drawline.png"), m_route[i].first, 100, 128 + i);
    }
    InitRobot();
    initHand();
    m_hand->setPosition(m_container->convertToNodeSpace(m_route.back().second));
}

void TrajectPromptLayer::InitRobot() {
    m_robot = skinSprite("button_trajectory_drawline.png");
    // m_progress is n - 1 when tick calls this and 0 when the call comes from stepOne, so the
    // angle is the fixed -83 in both cases.
    m_robot->setRotation(getRobotRotation(m_route[1].first, m_route[1].second));
    addToContainer(m_robot, m_route[0].first, 1024, -1);
}

float TrajectPromptLayer::getRobotRotation(const engine::Vec2& from, const engine::Vec2& to) const {
    const int n = static_cast<int>(m_route.size());
    // The ends use a fixed angle; segment 0 has no length and so no direction. With 97 segments, 1
    // to 95 are computed from their two points.
    if (m_progress == 0 || m_progress == n - 1) return -83.0f;
    return PathGeometry::getRobotRotation(from, to);
}

float TrajectPromptLayer::getAngleCosRotation(const engine::Vec2& p1, const engine::Vec2& p2,
                                              const engine::Vec2& p3) const {
    return PathGeometry::getAngleCosRotation(p1, p2, p3);
}

void TrajectPromptLayer::stepOne() {
    m_step = StepRobot;
    unschedule(kTickKey);
    // The reset must precede initRoute, which reads m_progress through InitRobot for the robot's
    // angle.
    m_progress = 0;
    m_container->removeAllChildren();
    m_robot = nullptr;
    m_hand = nullptr;
    initRoute();
    if (auto* label = dynamic_cast<engine::Label*>(m_label)) {
        label->setString(text("Click on the play/pause button"));
        label->setOpacity(0);
        label->runAction(engine::FadeIn::create(2.0f));
    }
    runHand();
}

void TrajectPromptLayer::runHand() {
    engine::Node* parent = m_hand->getParent();
    const engine::Vec2 pause = parent->convertToNodeSpace(m_pauseWorld);
    const engine::Vec2 reset = parent->convertToNodeSpace(m_resetWorld);
    // A new action is made per call, since the sequence uses the press three times and an action
    // keeps its own running state.
    auto press = []() {
        return engine::Sequence::create(
            {engine::ScaleTo::create(0.4f, 0.6f), engine::ScaleTo::create(0.4f, 0.5f)});
    };
    auto play = engine::CallFunc::create([this]() {
        if (TrajectoryGameScene* screen = pathScreen()) screen->setToggleState(1);
        if (auto* image = dynamic_cast<engine::Sprite*>(m_pauseImage))
            image->setTexture(skin("button_stop_drawline.png"));
        // stepOne removed the drawing timer under this key, so tick now restarts at kRunTick from
        // segment 0.
        schedule([this](float dt) { tick(dt); }, kRunTick, kTickKey);
        m_playing = true;
    });
    auto pauseAgain = engine::CallFunc::create([this]() {
        if (TrajectoryGameScene* screen = pathScreen()) screen->setToggleState(0);
        if (auto* image = dynamic_cast<engine::Sprite*>(m_pauseImage))
            image->setTexture(skin("button_pausesong.png"));
        m_playing = false;
    });
    auto resetText = engine::CallFunc::create([this]() {
        if (auto* label = dynamic_cast<engine::Label*>(m_label)) {
            label->setString(text("Click on the reset button"));
            label->setOpacity(0);
            label->runAction(engine::FadeIn::create(1.0f));
        }
    });
    // The hand runs this sequence; the tutorial goes on its own timer, not inside the hand's step.
    auto finish = engine::CallFunc::create([this]() {
        scheduleOnce(
            [this](float) {
                m_container->removeAllChildren();
                m_hand = nullptr;
                m_robot = nullptr;
                close();
            },
            0.0f, "promptFinish");
    });
    // The robot starts at 3.0 seconds (0.5 + 1.5 + 0.2 + 0.8 for the press), runs for 2.4 (1.6 +
    // 0.8), and finish comes at 9.9. The hand is under this layer, so closing early stops the
    // sequence as well.
    m_hand->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f),
         engine::Spawn::create({engine::MoveTo::create(1.5f, pause), engine::ScaleTo::create(1.5f, 0.5f)}),
         engine::DelayTime::create(0.2f), press(), play, engine::DelayTime::create(1.6f), press(), pauseAgain,
         engine::DelayTime::create(1.2f), engine::MoveTo::create(1.5f, reset), resetText,
         engine::DelayTime::create(1.0f), press(), finish}));
}
