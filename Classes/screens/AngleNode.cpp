/*
 * One selectable item in a scrolling row; choosing it sends an angle over BlueService. A touch is
 * armed in onTouchBegan, disarmed by too much movement and acted on in onTouchEnded, which scrolls
 * the row, resets the sibling items and starts the animation. The items coordinate through
 * ConfigDataManager: the temp index names the current choice, and the angle-action flag keeps a
 * second choice out until the finish step of animateChoice sets it again.
 */
#include "screens/AngleNode.h"

#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "screens/RobotModeScreen.h"

AngleNode* AngleNode::create(std::string image, std::string selectedImage, std::string text, int index) {
    auto* node = new AngleNode();
    // The node is handed to the autorelease pool only after init succeeds, so a failed one can be
    // deleted directly.
    if (node->init(std::move(image), std::move(selectedImage), std::move(text), index)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool AngleNode::init(std::string image, std::string selectedImage, std::string text, int index) {
    if (!engine::Layer::init()) return false;
    m_index = index;
    const int side = static_cast<int>(ConfigDataManager::getInstance()->getNodeSizeWidth());
    // A square centred on the node's origin, in local coordinates. Halving is integer division: a
    // side of 101 starts at -50 and ends at 51.
    m_rect = engine::Rect(static_cast<float>(-(side / 2)), static_cast<float>(-(side / 2)),
                          static_cast<float>(side), static_cast<float>(side));
    m_root = RobotModeScreen::loadLayout(kLayout);
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(m_root->getChildByName("Image_1"))) {
        picture->loadTexture(image);
        picture->setTouchEnabled(true);
        // Touches are not swallowed, so the row beneath still receives them and can scroll.
        picture->setSwallowTouches(false);
    }
    if (auto* chosen = dynamic_cast<engine::ui::ImageView*>(m_root->getChildByName("Image_2"))) {
        chosen->loadTexture(selectedImage);
        chosen->setVisible(false);
        chosen->setTouchEnabled(true);
        chosen->setSwallowTouches(false);
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_root->getChildByName("Text_1")))
        label->setString(text);
    if (engine::Node* star = m_root->getChildByName("Star")) star->setVisible(false);
    m_root->setTag(index);
    addChild(m_root);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Steps down by 4500 from 27000: index 0 gives 27000, 2 gives 18000 and 4 gives 9000. Any other
// index gives 18000, the same as the middle one.
int AngleNode::angleValue(int index) { return index >= 0 && index <= 4 ? 27000 - 4500 * index : 18000; }

void AngleNode::sendAngleToCC(int index) {
    const int value = angleValue(index);
    // The value goes out as two bytes, high byte first: 18000 is 0x4650, sent as 0x46 and 0x50.
    // The largest value, 27000, still fits in 16 bits.
    BlueService::getInstance()->SetHeartAngleCallfunc(0, (value >> 8) & 0xFF, value & 0xFF);
}

bool AngleNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    m_armed = m_rect.containsPoint(local);
    // Returning false means this listener gets no moved or ended call for the touch.
    return m_armed;
}

void AngleNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Measured from where the touch started. Only onTouchBegan arms again, so moving back within
    // the limit does not revive the tap.
    if (touch->getStartLocation().distance(touch->getLocation()) > kMoveLimit) m_armed = false;
}

void AngleNode::showChosen(bool chosen) {
    engine::Node* picture = m_root->getChildByName("Image_1");
    engine::Node* chosenPicture = m_root->getChildByName("Image_2");
    engine::Node* star = m_root->getChildByName("Star");
    if (picture) {
        // animateChoice leaves Image_1 at half scale, so the scale has to be restored before the
        // picture is shown again.
        picture->setScale(1.0f);
        picture->setVisible(!chosen);
    }
    if (chosenPicture) {
        chosenPicture->setScale(1.0f);
        chosenPicture->setVisible(chosen);
    }
    if (star) star->setVisible(chosen);
}

void AngleNode::onTouchEnded(engine::Touch*, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Does nothing for a touch that turned into a drag, for the item already chosen, or while
    // another choice is still animating.
    if (!m_armed || m_index == config->getTempIndex() || !config->getIsAngleAction()) return;
    config->setIsAngleAction(false);
    config->setTempIndex(m_index);
    // The item sits in the row's inner container, which sits in the row.
    engine::Node* container = getParent();
    auto* row = container ? dynamic_cast<engine::ui::ScrollView*>(container->getParent()) : nullptr;
    if (!row || !container) return;
    const float width = config->getNodeSizeWidth();
    container->runAction(engine::MoveTo::create(
        kScroll, engine::Vec2(static_cast<float>(config->getScrollPositionByIndex(m_index, width)), 0.0f)));
    for (engine::Node* child : container->getChildren()) {
        // Children that are not angle items are left alone.
        auto* item = dynamic_cast<AngleNode*>(child);
        if (!item) continue;
        if (item == this) {
            animateChoice();
            // Dragging the row is blocked while the animation runs; finish allows it again.
            row->setTouchEnabled(false);
            // Sent at once, without waiting for the animation to end.
            sendAngleToCC(m_index);
        } else {
            item->showChosen(false);
        }
    }
}

// Shrinks Image_1 to half size and hides it, then grows Image_2 from half to full size, taking two
// steps of kStepTime. A missing picture skips its step, but finish still runs.
void AngleNode::animateChoice() {
    engine::Node* picture = m_root->getChildByName("Image_1");
    engine::Node* chosen = m_root->getChildByName("Image_2");
    engine::Node* star = m_root->getChildByName("Star");
    if (picture) picture->setVisible(true);
    if (chosen) chosen->setVisible(false);
    if (star) star->setVisible(false);
    // Every path must end here, or the flag stays false and no item accepts a tap. The row is
    // looked up when this runs, not when the animation starts.
    auto finish = [this]() {
        ConfigDataManager::getInstance()->setIsAngleAction(true);
        engine::Node* container = getParent();
        if (auto* row = container ? dynamic_cast<engine::ui::ScrollView*>(container->getParent()) : nullptr)
            row->setTouchEnabled(true);
    };
    // Captures by value, including finish, because it runs after animateChoice has returned.
    auto reveal = [chosen, star, finish]() {
        if (!chosen) return finish();
        chosen->setScale(0.5f);
        chosen->setVisible(true);
        if (star) {
            star->setVisible(true);
            star->runAction(engine::Blink::create(kStepTime, 1));
        }
        chosen->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::EaseSineOut::create(engine::ScaleTo::create(kStepTime, 1.0f)),
                                    engine::FadeIn::create(kStepTime)}),
             engine::CallFunc::create(finish)}));
    };
    if (!picture) return reveal();
    picture->runAction(
        engine::Sequence::create({engine::EaseSineIn::create(engine::ScaleTo::create(kStepTime, 0.5f)),
                                  engine::Hide::create(), engine::CallFunc::create(reveal)}));
}
