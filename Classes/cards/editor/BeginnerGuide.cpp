/*
 * Darkens the lesson except for one cut-out and leads the user from tab to cards to play button
 * with a moving hand. initClippingNode has to run first: it builds the clipper, hand and hint
 * border that setStep reuses, and setStep returns at once while there is no clipper. A step may
 * move the stencil, starts the hand's loop and records where the guide stands; onTouchBegan then
 * reads stencil and step through hitRect to decide whether a touch passes down. Targets are looked
 * up by name or tag as a step starts, and drop places come from the program held by
 * ElementOperation.
 */
#include "cards/editor/BeginnerGuide.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "cards/ElementImage.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "link/BlueService.h"

namespace {

// Set as the layer's name and used by getDarkLayer to find it again inside the clipper.
const char kDarkLayer[] = "LayerColor";
constexpr int kHandZ = 10;
constexpr int kLinkTimeoutOutside = 3;

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// A node's position is in its parent's space, so the parent converts it; a node without a parent
// is taken to be in world space already.
engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition())
                                        : node->getPosition();
}

// Walks a slash-separated path of names one level at a time, so "Node_1/ListView_1" looks for
// Node_1 under the start node and ListView_1 under that. The result is null as soon as a name is
// missing or when the start node is null; an empty path gives the start node back.
engine::Node* child(engine::Node* from, const char* path) {
    engine::Node* node = from;
    std::string rest = path;
    while (node != nullptr && !rest.empty()) {
        const std::string::size_type slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        // The call goes through the ListView type here so that the list's own name lookup is the
        // one used.
        if (auto* list = dynamic_cast<engine::ui::ListView*>(node)) {
            node = list->getChildByName(name);
        } else {
            node = node->getChildByName(name);
        }
    }
    return node;
}

// Swings the scale between 0.8 and 0.7 without end, so it runs until setStep stops the hand's
// actions.
engine::ActionInterval* pulse() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.4f, 0.8f), engine::ScaleTo::create(0.4f, 0.7f)));
}

}  // namespace

bool BeginnerGuide::init() {
    if (!engine::Layer::init()) return false;
    m_targetNode = nullptr;
    return true;
}

engine::Node* BeginnerGuide::getStencil() const {
    return m_clipper != nullptr ? m_clipper->getStencil() : nullptr;
}

engine::Node* BeginnerGuide::getDarkLayer() const {
    return m_clipper != nullptr ? m_clipper->getChildByName(kDarkLayer) : nullptr;
}

// Order matters here: setStep needs the target for its lookups and uses the hand and hint border
// without a null check, so all of them are made before the first step is shown.
void BeginnerGuide::initClippingNode(engine::Node* target) {
    m_targetNode = target;
    engine::Director* director = engine::Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    engine::LayerColor* dark =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), m_visibleSize.width, m_visibleSize.height);
    dark->setName(kDarkLayer);
    dark->setPosition(director->getVisibleOrigin());
    m_clipper = engine::ClippingNode::create();
    // Inverted, the clipper draws its children outside the stencil only, so the dark layer covers
    // the screen and the stencil becomes the bright hole.
    m_clipper->setInverted(true);
    m_clipper->setAlphaThreshold(0);
    m_clipper->addChild(dark);

    m_hand = engine::Sprite::create(skin("icon_hand.png"));
    // The anchor is on the top edge, a quarter in from the left, so setPosition puts that point of
    // the picture on the target and the rest hangs below.
    m_hand->setAnchorPoint(engine::Vec2(0.25f, 1));
    addChild(m_hand, kHandZ);

    m_hintBorder = engine::Sprite::create(skin("ui_help_border.png"));
    m_hintBorder->setAnchorPoint(engine::Vec2(0, 1));
    m_hintBorder->setVisible(false);
    m_hintBorder->setLocalZOrder(0);
    m_hintBorder->setScale(1.5f);
    addChild(m_hintBorder, kHandZ);
    engine::Label* hint = engine::Label::createWithTTF(
        CultrureService::getInstance()->getString("Will drag the card to here"), "fonts/fzlth.TTF", 16);
    hint->setPosition(
        engine::Vec2(m_hintBorder->getContentSize().width / 2, m_hintBorder->getContentSize().height / 2));
    m_hintBorder->addChild(hint);
    auto* breathe = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.7f, 80), engine::FadeTo::create(0.7f, 200)));
    m_hintBorder->runAction(breathe);
    // A running action belongs to one node, so the label gets its own copy to fade in step with
    // the border.
    hint->runAction(breathe->clone());

    addChild(m_clipper);
    m_currentStep = STEP_TAB;
    setStep(STEP_TAB);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // With swallowing on, a true result from onTouchBegan keeps the touch from the lesson and a
    // false one lets it travel on.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    engine::ui::Button* back =
        engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"));
    back->setName("guideBack");
    back->setPosition(director->getVisibleOrigin() + engine::Vec2(55, m_visibleSize.height - 55));
    back->addClickEventListener([this](engine::Ref* sender) { backBtnClick(sender); });
    // As a child drawn above this layer, the button is offered a touch before the layer's own
    // listener, so it works although it lies outside the spotlight.
    addChild(back, kHandZ);
}

// The open palette is the list item named "tempwidget", and its cards are tagged from 0 in the
// order they were added. With no tab open there is no such item and the result is null.
engine::Node* BeginnerGuide::paletteCard(int tag) const {
    engine::Node* palette = child(m_targetNode, "Node_1/ListView_1/tempwidget");
    return palette != nullptr ? palette->getChildByTag(tag) : nullptr;
}

// Follows the program down from the start card and returns the world point below the card it
// reaches. If the program is shorter than asked, it stops at the last card: dropPoint(2) with one
// card under the start gives the place below that card. A missing start card, or a card without
// images, gives the zero point.
engine::Vec2 BeginnerGuide::dropPoint(int below) const {
    ElementUnit* card = ElementOperation::getInstance()->getStartElement();
    for (int i = 0; i < below && card != nullptr && card->getChildrenBottom() != nullptr; ++i) {
        card = card->getChildrenBottom();
    }
    if (card == nullptr || card->getElementImages().empty()) return engine::Vec2();
    ElementImage* image = card->getElementImages().front();
    engine::Node* view = image->getImage();
    if (view == nullptr || view->getParent() == nullptr) return worldOf(card);
    // The image's target point is in the space of the view's parent, so that parent converts it.
    return view->getParent()->convertToWorldSpace(image->getPointTargetBottom());
}

void BeginnerGuide::spotlight(engine::Node* node, const engine::Size& size, bool card) {
    // The spotlight covers the node where it stands on the screen; a card stands on its
    // top-left corner and reaches down.
    engine::DrawNode* stencil = engine::DrawNode::create();
    // hitRect takes the touch area from this content size, so it has to match the rectangle drawn
    // below.
    stencil->setContentSize(size);
    stencil->drawSolidRect(engine::Vec2(), engine::Vec2(size.width, size.height),
                           engine::Color4F(1, 1, 1, 1));
    const engine::Vec2 at = worldOf(node);
    // The rectangle grows up from its lower-left corner while a card hangs down from its top-left
    // one, so a card at (100, 300) that is 60 high gets its stencil at (100, 240).
    stencil->setPosition(card ? at - engine::Vec2(0, size.height) : at);
    m_clipper->setStencil(stencil);
}

void BeginnerGuide::pulseAt(const engine::Vec2& world) {
    m_hand->setPosition(world);
    m_hand->runAction(pulse());
}

void BeginnerGuide::demonstrate(const engine::Vec2& drop, bool first) {
    const engine::Vec2 home = m_hand->getPosition();
    std::vector<engine::FiniteTimeAction*> steps{engine::MoveTo::create(0.2f, home),
                                                 engine::ScaleTo::create(0.4f, 0.7f)};
    if (first) steps.push_back(engine::DelayTime::create(0.4f));
    steps.push_back(engine::MoveTo::create(1.0f, drop + engine::Vec2(60, -10)));
    if (first) steps.push_back(engine::DelayTime::create(0.4f));
    // A zero-length step restores the larger scale at once, so the next round can show the hand
    // shrinking to 0.7 again.
    steps.push_back(engine::ScaleTo::create(0.0f, 0.8f));
    m_hand->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
    m_hintBorder->setVisible(true);
    m_hintBorder->setPosition(drop + engine::Vec2(0, 34));
}

// Shows a step and records the step the guide then waits in, which can differ from the one asked
// for: STEP_FIRST_CARD leaves STEP_FIRST_DROP behind, and STEP_PLAY leaves STEP_PLAY_PRESS.
// Callers that compare getCurrentStep have to expect the later value.
void BeginnerGuide::setStep(STEP step) {
    if (m_clipper == nullptr) return;
    if (engine::Node* dark = getDarkLayer()) {
        // Only these two steps change the darkness; the steps between them keep the lighter 40,
        // under which the program stays visible.
        if (step == STEP_SWITCH) dark->setOpacity(150);
        if (step == STEP_FIRST_CARD) dark->setOpacity(40);
    }
    // The hand's loops never end by themselves, so the old one is stopped before another starts;
    // otherwise both would move or scale the hand at once.
    m_hand->stopAllActions();
    // Shared by the three card steps: lights the palette card with this tag, then shows the drag
    // to the place below the given card. Without the palette card the spotlight and hand stay
    // where they were, but the drag is still shown and the step still advances.
    auto cardStep = [this](int tag, int below, bool first, STEP after, const engine::Vec2* handAt) {
        engine::Node* card = paletteCard(tag);
        if (card != nullptr) {
            const auto* unit = dynamic_cast<ElementUnit*>(card);
            const engine::Size size = unit != nullptr ? unit->getImageSize() : card->getContentSize();
            spotlight(card, size, true);
            m_hand->setPosition(handAt != nullptr ? *handAt : worldOf(card) + engine::Vec2(60, -15));
        }
        demonstrate(dropPoint(below), first);
        m_currentStep = after;
    };
    switch (step) {
        case STEP_TAB: {
            engine::Sprite* image = engine::Sprite::create(skin("ui_programming_menuBg.png"));
            image->setScaleY(1.2f);
            // The motion panel holds the first tab, whose cards the next steps use.
            engine::Node* tab = child(m_targetNode, "Node_1/ListView_1/Panel_2/Button_1_1");
            const engine::Size size = image->getContentSize();
            // Measured from the tab's lower-left corner, wherever the layout anchors it.
            const engine::Vec2 at =
                tab != nullptr ? tab->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
            // The sprite is placed by its centre, so half its size is added to the corner: a tab
            // corner at (20, 400) and a 300 by 80 picture give (170, 448), with 8 of that as an
            // upward shift.
            image->setPosition(at + engine::Vec2(size.width / 2, size.height / 2 + 8));
            m_clipper->setStencil(image);
            pulseAt(image->getPosition());
            m_currentStep = STEP_TAB;
            break;
        }
        case STEP_FIRST_CARD: {
            const engine::Vec2 start(80, 170);
            // The fixed start point replaces the one normally derived from the card.
            cardStep(0, 0, true, STEP_FIRST_DROP, &start);
            break;
        }
        case STEP_FIRST_DROP:
            demonstrate(dropPoint(0), true);
            m_currentStep = STEP_FIRST_DROP;
            break;
        case STEP_SECOND_CARD:
        case STEP_SECOND_CARD_AGAIN:
            // Palette card 1 goes below the first card under the start, so that card must already
            // be attached for the hint to point there.
            cardStep(1, 1, false, STEP_SECOND_DROP, nullptr);
            break;
        case STEP_SECOND_DROP:
            demonstrate(dropPoint(1), false);
            m_currentStep = STEP_SECOND_DROP;
            break;
        case STEP_THIRD_CARD:
        case STEP_THIRD_CARD_AGAIN:
            // Palette card 0 is used again, this time below the second card under the start.
            cardStep(0, 2, false, STEP_THIRD_DROP, nullptr);
            break;
        case STEP_THIRD_DROP:
            demonstrate(dropPoint(2), false);
            m_currentStep = STEP_THIRD_DROP;
            break;
        case STEP_SWITCH: {
            m_hintBorder->setVisible(false);
            ElementUnit* start = ElementOperation::getInstance()->getStartElement();
            ElementUnit* last = start != nullptr ? start->getMostChildElement() : nullptr;
            engine::Node* onOff =
                last != nullptr ? last->getElementNode()->getChildByName("switch") : nullptr;
            // Without a switch on the last card only the hand moves there, and the spotlight keeps
            // its previous place.
            if (onOff != nullptr) {
                spotlight(onOff, onOff->getContentSize(), false);
                pulseAt(worldOf(onOff));
            } else if (last != nullptr) {
                pulseAt(worldOf(last));
            }
            m_currentStep = STEP_SWITCH;
            break;
        }
        case STEP_PLAY: {
            engine::Sprite* image =
                engine::Sprite::create(skin("Scene/ProgrammingGameScene/button_pausesong_selected.png"));
            engine::Node* play = child(m_targetNode, "Gamemenu2/m_itemToggle");
            if (play != nullptr) image->setPosition(worldOf(play));
            m_clipper->setStencil(image);
            pulseAt(image->getPosition());
            // The step goes straight to the press state, the only one in which onTouchBegan closes
            // the guide.
            m_currentStep = STEP_PLAY_PRESS;
            break;
        }
        case STEP_PLAY_PRESS:
            // The common part above has just stopped the hand, so the pulse is started again;
            // spotlight and position stay as they are.
            m_hand->runAction(pulse());
            m_currentStep = STEP_PLAY_PRESS;
            break;
        // STEP_NONE ends here: the hand stops moving and the recorded step does not change.
        default:
            break;
    }
}

// Drop steps use a fixed strip whose bottom edge is negative, and onTouchBegan takes that sign as
// the cue to measure from the stencil's top. Other steps use the stencil's whole content size,
// measured from its lower-left corner; without a stencil the rectangle is empty.
engine::Rect BeginnerGuide::hitRect() const {
    if (m_currentStep == STEP_FIRST_DROP || m_currentStep == STEP_SECOND_DROP ||
        m_currentStep == STEP_THIRD_DROP) {
        // The strip of the palette card under the finger.
        return engine::Rect(0, -47, 180, 47);
    }
    engine::Node* stencil = getStencil();
    if (stencil == nullptr) return engine::Rect();
    return engine::Rect(0, 0, stencil->getContentSize().width, stencil->getContentSize().height);
}

// The result is inverted compared with a usual handler: true means the touch is outside the
// spotlight and is blocked here, false lets it through to the lesson. Without a stencil everything
// is blocked.
bool BeginnerGuide::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* stencil = getStencil();
    if (stencil == nullptr) return true;
    engine::Vec2 local = stencil->convertTouchToNodeSpace(touch);
    engine::Rect rect = hitRect();
    if (rect.getMinY() < 0) {
        // The strip is measured from the card's top-left corner, where the stencil's top
        // edge stands.
        local.y -= stencil->getContentSize().height;
    }
    if (!rect.containsPoint(local)) return true;
    // The press on the play button ends the tutorial, and the false result below still hands that
    // same touch to the button.
    if (m_currentStep == STEP_PLAY_PRESS) removeFromParent();
    return false;
}

void BeginnerGuide::onTouchMoved(engine::Touch*, engine::Event*) {}

void BeginnerGuide::onTouchEnded(engine::Touch*, engine::Event*) {}

void BeginnerGuide::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

void BeginnerGuide::backBtnClick(engine::Ref*) {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    BlueService* link = BlueService::getInstance();
    link->SwitchState(11);
    // The card data is reset before the scene change, so the program built in the lesson is not
    // carried along.
    ElementOperation::getInstance()->resetData();
    link->setTimeoutHanglling(kLinkTimeoutOutside);
    GameSceneManager::getInstance()->changeCurScene(StateProgrammingChooseScene,
                                                    GameSceneManager::kTransitionSlideIn);
}
