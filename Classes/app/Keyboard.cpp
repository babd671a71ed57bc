/*
 * Runs a keypad that edits the text of its field in place. The layout's keys are tagged by their
 * order, and the tag decides whether a press types, deletes or closes. A press changes the field's
 * text, then refreshes the keypad's label and the field. Opening and closing both go through
 * moveAction, which tells the field's delegate, starts the animations and, on closing, queues the
 * keypad's removal. The field has to be set before the keypad is built, because its location
 * decides which parts are made and moved.
 */
#include "app/Keyboard.h"

#include "app/AdaptUIManager.h"
#include "app/ColorEdit.h"
#include "app/ColorEditDelegate.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kKeypadFontSize = 28.0f;
constexpr int kRootZ = 3;
constexpr float kTurnInTime = 0.7f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kFlashTime = 0.6f;
constexpr float kBackgroundTravel = 0.78f;
// The child at position 1 gets tag 10, and the one at position 4 gets 13, which is kReturnTag.
constexpr int kFirstFunctionTag = 9;  // Node_2's child q is tagged q + 9
constexpr int kTypingTagLow = 11;
constexpr int kTypingTagHigh = 12;

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

}  // namespace

bool Keyboard::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Keys lie above the keypad, so only touches off the keys get here.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Swallowing the touch and answering true keep it from the screen below, so the touch that
        // closes the keypad does not also press something there.
        moveAction(false);
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// The root's name marks a keypad that is already built, so a repeated call does nothing. Set the
// field first: without it the background and label are left out.
void Keyboard::initKeyboard() {
    if (getChildByName(ColorEdit::kKeyboardName)) return;
    m_root = engine::LayoutLoader::createNode(skin(kLayout));
    if (!m_root) return;
    GlobalFunction::StudioChangeLanguage(m_root);  // the OK and Del keys
    m_root->setName(ColorEdit::kKeyboardName);
    addChild(m_root, kRootZ);
    addCallback();
    // The two key groups start turned a quarter away, in opposite directions; opening turns both
    // to 0 and closing turns them back to these angles.
    if (engine::Node* keys = m_root->getChildByName("Node_1")) keys->setRotation(-90.0f);
    if (engine::Node* keys = m_root->getChildByName("Node_2")) keys->setRotation(90.0f);
    m_panel = m_root->getChildByName("Image_1");

    engine::Scale9Sprite* background = nullptr;
    if (m_field && m_field->getLocation() == ColorEdit::LocationWithBackground) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        const std::string picture = skin(kBigBackground);
        background = engine::Scale9Sprite::create(picture);
        if (!background) {
            background = engine::Scale9Sprite::create();
            background->setTexture(picture);
        }
        const float height = background->getContentSize().height;
        background->setContentSize(engine::Size(visible.width, height));
        background->setTag(kBigBackgroundTag);
        // Anchored at its bottom middle and placed on the top edge of the visible area, the
        // background starts just above the screen, and moveAction slides it down. The point is
        // converted because the background is a child of the root, not of the screen.
        background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        background->setPosition(m_root->convertToNodeSpace(
            engine::Vec2(origin.x + visible.width * 0.5f, origin.y + visible.height)));
        m_root->addChild(background);
        const engine::Size size = background->getContentSize();
        background->setCapInsets(engine::Rect(0.0f, 0.0f, size.width * 0.9f, size.height * 0.9f));

        m_keypadLabel =
            engine::Label::createWithTTF(m_field->getText(), kFont, kKeypadFontSize, engine::Size::ZERO,
                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        m_keypadLabel->setTextColor(engine::Color4B::WHITE);
        m_keypadLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        m_keypadLabel->setTag(kKeypadLabelTag);
        m_keypadLabel->setPosition(size.width * 0.5f, size.height * 0.5f);
        background->addChild(m_keypadLabel);
    }
    AdaptUIManager::getInstance()->setToHorizontalCentor(m_root);
    if (background) AdaptUIManager::getInstance()->setToHorizontalCentor(background);
}

// Tags follow the order of children in the layout, so reordering keys there changes what they do.
// A child that is not a button still uses up a number.
void Keyboard::addCallback() {
    if (engine::Node* group = m_root->getChildByName("Node_1")) {
        int tag = 1;
        for (engine::Node* child : group->getChildren()) {
            child->setTag(tag++);
            if (auto* key = dynamic_cast<engine::ui::Button*>(child)) {
                key->addClickEventListener([this](engine::Ref* sender) { onNumBtnCallback(sender); });
            }
        }
    }
    if (engine::Node* group = m_root->getChildByName("Node_2")) {
        int position = 0;
        for (engine::Node* child : group->getChildren()) {
            auto* key = dynamic_cast<engine::ui::Button*>(child);
            if (position == 0) {
                child->setTag(0);
                if (key)
                    key->addClickEventListener([this](engine::Ref* sender) { onNumBtnCallback(sender); });
            } else {
                child->setTag(position + kFirstFunctionTag);
                if (key)
                    key->addClickEventListener([this](engine::Ref* sender) { onFunBtnCallback(sender); });
            }
            ++position;
        }
    }
}

void Keyboard::onNumBtnCallback(engine::Ref* sender) { press(dynamic_cast<engine::Node*>(sender), true); }

void Keyboard::onFunBtnCallback(engine::Ref* sender) {
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    // Closing is handled before press, so this key neither flashes nor edits the text.
    if (key->getTag() == kReturnTag) {
        moveAction(false);
        return;
    }
    // Tags 11 and 12 add their titles; any other tag here, such as 10, deletes.
    press(key, key->getTag() == kTypingTagLow || key->getTag() == kTypingTagHigh);
}

void Keyboard::press(engine::Node* key, bool typing) {
    if (!key || !m_field || !m_root) return;
    if (engine::Node* flash = m_root->getChildByName("Image_2")) {
        // The key and the flash have different parents, and the key's group may be turned, so the
        // position goes through world space.
        const engine::Vec2 world =
            key->getParent() ? key->getParent()->convertToWorldSpace(key->getPosition()) : key->getPosition();
        flash->setPosition(flash->getParent()->convertToNodeSpace(world));
        // An earlier flash ends transparent and at full scale, so both are reset before the
        // animation runs again.
        flash->setOpacity(255);
        flash->setScale(0.8f);
        flash->setRotation(key->getRotation());
        flash->runAction(engine::Spawn::create(engine::ScaleTo::create(kFlashTime, 1.0f),
                                               engine::FadeOut::create(kFlashTime)));
    }
    std::string& text = m_field->text();
    if (typing) {
        auto* button = dynamic_cast<engine::ui::Button*>(key);
        // The length is counted in bytes and checked before adding: with a maximum of 5, a text of
        // 4 bytes still takes a key and one of 5 ignores it.
        if (button && static_cast<int>(text.size()) < m_field->getMaxLength()) text += button->getTitleText();
    } else if (!text.empty()) {
        // One byte is removed, not one character. The check for empty text is needed because
        // pop_back on an empty string is undefined.
        text.pop_back();
    }
    updateText();
}

void Keyboard::updateText() {
    if (!m_field) return;
    // The label exists only in the layout with a background; the field itself is refreshed either
    // way.
    if (m_keypadLabel) m_keypadLabel->setString(m_field->getText());
    m_field->updateText();
}

void Keyboard::moveAction(bool open) {
    // The groups are looked up on entry, so initKeyboard must have run before an opening call for
    // the keys to turn in; the call to it below then returns at once.
    engine::Node* keys1 = m_root ? m_root->getChildByName("Node_1") : nullptr;
    engine::Node* keys2 = m_root ? m_root->getChildByName("Node_2") : nullptr;
    ColorEditDelegate* delegate = m_field ? m_field->getDelegate() : nullptr;

    engine::FiniteTimeAction* turn1 = nullptr;
    engine::FiniteTimeAction* turn2 = nullptr;
    engine::FiniteTimeAction* fade = nullptr;
    if (open) {
        turn1 = engine::EaseElasticOut::create(engine::RotateTo::create(kTurnInTime, 0.0f), kElasticPeriod);
        turn2 = engine::EaseElasticOut::create(engine::RotateTo::create(kTurnInTime, 0.0f), kElasticPeriod);
        fade = engine::FadeIn::create(kMoveTime);
        if (delegate) delegate->colorEditEditingDidBegin(m_field);
        initKeyboard();
    } else {
        turn1 = engine::RotateTo::create(kMoveTime, -90.0f);
        turn2 = engine::RotateTo::create(kMoveTime, 90.0f);
        fade = engine::FadeOut::create(kMoveTime);
        if (engine::Node* flash = m_root ? m_root->getChildByName("Image_2") : nullptr) {
            // A flash still running would go on changing the opacity, so it is stopped before
            // being hidden.
            flash->stopAllActions();
            flash->setOpacity(0);
        }
        if (delegate) {
            delegate->colorEditReturn(m_field);
            delegate->ColorEditEditingDidEnd(m_field);
        }
        // Removal waits as long as the closing animations last, so they can be seen to the end. It
        // is queued before the early return below, so the keypad goes away even when those
        // animations are dropped.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kMoveTime), engine::RemoveSelf::create(true)));
    }
    // Keys still turning from an earlier call: the prepared animations are dropped.
    if (keys1 && keys1->getNumberOfRunningActions() > 0) return;

    const int location = m_field ? m_field->getLocation() : 0;
    if (location == ColorEdit::LocationPushScene) {
        const float h = m_panel ? m_panel->getContentSize().height : 0.0f;
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            // The whole scene moves by the panel's height, up on opening and down on closing. The
            // moves are relative, so the scene returns to its place only when each opening is
            // matched by one closing.
            scene->runAction(engine::MoveBy::create(kMoveTime, engine::Vec2(0.0f, open ? h : -h)));
        }
    } else if (location == ColorEdit::LocationKeysOnly || location == ColorEdit::LocationWithBackground) {
        if (location == ColorEdit::LocationWithBackground) {
            if (engine::Node* background = m_root->getChildByTag(kBigBackgroundTag)) {
                background->stopAllActions();
                // A background 100 high slides down 78 on opening, leaving 22 above the screen's
                // edge, and back up 78 on closing.
                const float travel = background->getContentSize().height * kBackgroundTravel;
                background->runAction(
                    engine::MoveBy::create(kMoveTime, engine::Vec2(0.0f, open ? -travel : travel)));
            }
        }
        if (m_panel) m_panel->runAction(fade);
        if (keys1) keys1->runAction(turn1);
        if (keys2) keys2->runAction(turn2);
    }
}
