/*
 * Shows a step-by-step guide on a dimmed layer, with a holder in which the running step builds its
 * highlight, pointer line and texts. A guide entry stores its target points and hands a list of
 * step methods to startGuide, which runs the first at once; a finished touch then runs the next,
 * and the touch after the last step closes the guide. Steps read the shared step counter and
 * points, so both must be set before a step runs. Skipping and finishing meet in endGuide, which
 * plays the closing action, if there is one, and removes the layer.
 */
#include "control/AllInstructionScene.h"

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

engine::Rect AllInstructionScene::s_editBtnRect;

namespace {

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Gives callers a sprite even when create() fails for the file: an empty one is made and pointed
// at the same path, so they use the result without a null check.
engine::Sprite* skinSprite(const std::string& name) {
    const std::string file = ConfigDataManager::getInstance()->fullPathForSkin(name);
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        sprite = engine::Sprite::create();
        sprite->setTexture(file);
    }
    return sprite;
}

}  // namespace

AllInstructionScene::~AllInstructionScene() {
    // Drops the reference still held when the layer goes away without endGuide having released it.
    if (closingAction) closingAction->release();
}

bool AllInstructionScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();

    m_shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height);
    // Replaces the full alpha given to create(), so the screen below stays visible through the
    // shade.
    m_shade->setOpacity(kDimOpacity);
    addChild(m_shade);
    m_holder = engine::Layer::create();
    m_holder->setPosition(engine::Vec2::ZERO);
    // Order 2 draws the step's content above the shade, the hint and the skip text, which keep the
    // default order.
    addChild(m_holder, 2);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan returning true, this keeps touches from reaching the nodes behind
    // the shade while the guide is up.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_shade);

    engine::Label* hint =
        engine::Label::createWithTTF(text("go to the next page"), "fonts/LanTing_Regular.ttf", 18);
    hint->setName("hint");
    hint->setColor(engine::Color3B(255, 255, 255));
    hint->setOpacity(153);
    hint->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + 40.0f));
    addChild(hint);

    engine::ui::Button* skipButton =
        engine::ui::Button::create(ConfigDataManager::getInstance()->fullPathForSkin("btn_transparent.png"));
    if (!skipButton) skipButton = engine::ui::Button::create();
    skipButton->setTitleText(text("skip"));
    skipButton->setPosition(engine::Vec2(origin.x + size.width - 60.0f, origin.y + 40.0f));
    skipButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { SkipBtnClick(sender, type); });
    addChild(skipButton);

    engine::ui::Text* skip = engine::ui::Text::create(text("skip"), "fonts/fzlth.TTF", 18);
    skip->setName("skip");
    skip->setTextColor(engine::Color4B(255, 255, 255, 255));
    skip->setOpacity(153);
    // Sharing the hint's anchor and height puts both texts on one line; the x comes from the
    // button, which is hidden below, so this text is the visible skip control.
    skip->setAnchorPoint(hint->getAnchorPoint());
    skip->setPosition(engine::Vec2(skipButton->getPositionX(), hint->getPositionY()));
    skip->setTouchEnabled(true);
    skip->addClickEventListener([this](engine::Ref*) { endGuide(); });
    addChild(skip);

    adapt->setScaleScreenMin(hint, true);
    adapt->setScaleScreenMin(skipButton, true);
    skipButton->setVisible(false);
    return true;
}

// Claims every touch; without true here onTouchEnded would not be called and the guide could not
// advance.
bool AllInstructionScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void AllInstructionScene::onTouchMoved(engine::Touch*, engine::Event*) {}

// Advances on release. With three steps the counter starts at 0: the first two touches run steps 1
// and 2, and the third makes it 3, which is past the list, so the guide ends.
void AllInstructionScene::onTouchEnded(engine::Touch*, engine::Event*) {
    ++m_stepCounter;
    if (m_stepCounter < static_cast<int>(m_steps.size())) {
        (this->*m_steps[m_stepCounter])();
        return;
    }
    endGuide();
}

void AllInstructionScene::SkipBtnClick(engine::Ref*, engine::ui::Widget::TouchEventType eventType) {
    // A press also reports its begin, moves and cancellation; only a completed one skips.
    if (eventType == engine::ui::Widget::TouchEventType::ENDED) endGuide();
}

// The list must hold at least one step, since the first runs unconditionally. The counter is reset
// before that call because a step may use it as its index into the points.
void AllInstructionScene::startGuide(std::vector<Step> steps) {
    m_steps = std::move(steps);
    m_stepCounter = 0;
    (this->*m_steps[0])();
}

// Removal can destroy this object, so no member is touched after it. A call made while the closing
// action is still playing finds closingAction null and removes the layer at once.
void AllInstructionScene::endGuide() {
    if (!closingAction) {
        removeFromParentAndCleanup(true);
        return;
    }
    auto* closing = dynamic_cast<engine::FiniteTimeAction*>(closingAction);
    if (closing) {
        runAction(engine::Sequence::create(
            closing, engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    }
    // The running sequence holds its own reference to the action, so this one can go. Clearing the
    // pointer before any removal keeps the destructor from releasing it a second time.
    closingAction->release();
    closingAction = nullptr;
    if (!closing) removeFromParentAndCleanup(true);
}

void AllInstructionScene::selectModeBookGuide(std::vector<engine::Vec2> points) {
    // Stored before startGuide, because the first step runs inside that call and reads the points.
    m_points = std::move(points);
    startGuide({&AllInstructionScene::selectModeBookGuideAni1});
}

void AllInstructionScene::selectModeBookGuideAni1() {
    leftPointerStep("Texture/WirelessCar/btn_manual.png", m_stepCounter, "wireless_car_zembrafold_title",
                    "wireless_car_zembrafold_content");
}

void AllInstructionScene::leftPointerStep(const std::string& image, int point, const char* titleKey,
                                          const char* descriptionKey) {
    // Cleanup also stops the previous step's actions, whose callbacks hold plain pointers to the
    // old highlight and must not run once it is gone.
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite(image);
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    adapt->setScaleScreenMin(highlight, true);
    if (point >= 0 && point < static_cast<int>(m_points.size())) {
        // The points are in world coordinates, so they are converted to the holder's space. An
        // index outside the list falls back to a place computed by AdaptUIManager.
        highlight->setPosition(m_holder->convertToNodeSpace(m_points[point]));
    } else {
        highlight->setPosition(adapt->getToRTInByDis(highlight, 55, 55, 1));
    }
    // The highlight sits in the top corner beside the screen's title: the description goes above
    // the pointer, clear of the title below it.
    Pointer pointer = sidePointer(true);
    pointer.descriptionAnchor = engine::Vec2(1.0f, 0.0f);
    pointer.descriptionShift = engine::Vec2(0.0f, 14.0f);
    pointerMark(highlight, pointer, text(titleKey), text(descriptionKey));
}

engine::Sprite* AllInstructionScene::guideSprite(const std::string& name) { return skinSprite(name); }

// Turns only the first '#' into a line break: "a#b#c" becomes "a", a break, then "b#c". A text
// without one comes back unchanged.
std::string AllInstructionScene::withFirstBreak(std::string textValue) {
    const std::size_t hash = textValue.find('#');
    if (hash != std::string::npos) textValue[hash] = '\n';
    return textValue;
}

void AllInstructionScene::coachMark(engine::Sprite* highlight, bool leftward, const std::string& title,
                                    const std::string& description) {
    pointerMark(highlight, sidePointer(leftward), title, description);
}

// Lays out a horizontal pointer. Leftward gives direction (-1, 0), a line anchored at its right
// end, and a title shifted by -22 and anchored at its right edge, so the text grows away from the
// line. The description's top edge sits 20 below the title's position.
AllInstructionScene::Pointer AllInstructionScene::sidePointer(bool leftward) {
    const float side = leftward ? -1.0f : 1.0f;
    Pointer pointer;
    pointer.lineAnchor = engine::Vec2(leftward ? 1.0f : 0.0f, 0.5f);
    pointer.midpoint = engine::Vec2(leftward ? 1.0f : 0.0f, 0.0f);
    pointer.direction = engine::Vec2(side, 0.0f);
    pointer.titleShift = engine::Vec2(side * 22.0f, 0.0f);
    pointer.titleAnchor = engine::Vec2(leftward ? 1.0f : 0.0f, 0.5f);
    pointer.descriptionAnchor = engine::Vec2(leftward ? 1.0f : 0.0f, 1.0f);
    pointer.descriptionShift = engine::Vec2(0.0f, -20.0f);
    return pointer;
}

void AllInstructionScene::pointerMark(engine::Sprite* highlight, const Pointer& pointer,
                                      const std::string& title, const std::string& description) {
    const engine::Size content = highlight->getContentSize();
    // The highlight's centre in its own coordinates, which the ring, line and texts use as its
    // children; they therefore move and scale with it.
    const engine::Vec2 r(content.width / 2.0f, content.height / 2.0f);

    engine::Sprite* ring = skinSprite("ui_instruction_circleEnd.png");
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ring->setPosition(r);
    highlight->addChild(ring);

    engine::Sprite* lineSprite = skinSprite("ui_instruction_line.png");
    const float w = lineSprite->getContentSize().width;
    engine::ProgressTimer* line = engine::ProgressTimer::create(lineSprite);
    line->setName("line");
    line->setType(engine::ProgressTimer::Type::BAR);
    line->setPercentage(0);
    line->setAnchorPoint(pointer.lineAnchor);
    line->setPosition(r);
    // The midpoint is the end from which the bar fills: x = 1 makes it grow from right to left, x
    // = 0 from left to right.
    line->setMidpoint(pointer.midpoint);
    line->setBarChangeRate(engine::Vec2(1, 0));
    line->setRotation(pointer.rotation);
    highlight->addChild(line);

    // The far end of the line, taken from direction and not from rotation, so the two must
    // describe the same heading. For a 100 by 80 highlight and a 120 wide line pointing left, r is
    // (50, 40) and endAt is (-70, 40).
    const engine::Vec2 endAt = r + engine::Vec2(pointer.direction.x * w, pointer.direction.y * w);
    // Timeline: the line grows for 0.5 s, the end marks appear, the title starts fading in at 0.7
    // s, and the description follows at 1.2 s. The callbacks run after this method has returned,
    // so the pointer and texts are captured by value.
    line->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(0.5f, 100), engine::CallFunc::create([highlight, endAt] {
             for (const char* mark : {"ui_instruction_circle.png", "ui_instruction_circle1.png"}) {
                 engine::Sprite* end = skinSprite(mark);
                 end->setName("endMark");
                 end->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                 end->setPosition(endAt);
                 highlight->addChild(end);
             }
         }),
         engine::DelayTime::create(0.2f),
         engine::CallFunc::create([highlight, endAt, pointer, title, description] {
             engine::Label* head = engine::Label::createWithTTF(title, "fonts/LanTing_Regular.ttf", 20);
             head->setName("title");
             head->setColor(engine::Color3B(255, 0, 0));
             head->setAnchorPoint(pointer.titleAnchor);
             head->setPosition(endAt + pointer.titleShift);
             // Starts invisible so that FadeIn has something to raise; the description does the
             // same.
             head->setOpacity(0);
             highlight->addChild(head);
             head->runAction(engine::Sequence::create(
                 engine::FadeIn::create(0.5f),
                 engine::CallFunc::create([highlight, head, description, pointer] {
                     engine::Label* body =
                         engine::Label::createWithTTF(description, "fonts/LanTing_Regular.ttf", 20);
                     body->setName("description");
                     body->setColor(engine::Color3B(255, 255, 255));
                     body->setAnchorPoint(pointer.descriptionAnchor);
                     // Placed relative to the title, then moved sideways by a share of its own
                     // width, which is known only once the label exists: a share of 0.5 with a 300
                     // wide text moves it 150 to the right.
                     body->setPosition(
                         head->getPosition() + pointer.descriptionShift +
                         engine::Vec2(pointer.descriptionWidthShare * body->getContentSize().width, 0.0f));
                     body->setOpacity(0);
                     highlight->addChild(body);
                     body->runAction(engine::FadeIn::create(0.5f));
                 })));
         })}));
}
