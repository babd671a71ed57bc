/*
 * Puts a text dialog together from a layout: a mask, the layout tree, an edit box put in place of
 * the layout's input field, and two wired buttons. Cancel, OK and the back key look up their
 * handler member at the moment of use, so a handler set after creation takes effect without wiring
 * again. Until then a shared handler closes the dialog.
 */
#include "app/InputBoxLayer.h"

#include <utility>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/LayoutLoader.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kClickSound = "wirelwss_btn_click.wav";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr const char* kInitialText = "My archive";
constexpr int kFontSize = 20;
constexpr int kRootZ = 2;
constexpr int kEditBoxZ = 10;
constexpr float kTitleMargin = 20.0f;

}  // namespace

bool InputBoxLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    // The back key answers as the cancel button does.
    backkey::closeWith(this, [this] {
        // The handler is read when the key is pressed, and copied because it may destroy the
        // dialog that owns the member. ENDED is passed because the default handler ignores every
        // other event type.
        const ButtonCallback handler = m_cancelCallback;
        if (handler) handler(findChildByName("btn_cancel"), engine::ui::Widget::TouchEventType::ENDED);
    });
    return true;
}

void InputBoxLayer::initUI() {
    if (LayerMask* mask = LayerMask::create()) addChild(mask);

    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    // Without a layout init still succeeds, but the edit box and title stay null and both handlers
    // stay empty.
    if (!root) return;
    addChild(root, kRootZ);
    GlobalFunction::StudioChangeLanguage(root);

    if (engine::Node* field = root->findChildByName("tf_input")) {
        engine::Scale9Sprite* background = engine::Scale9Sprite::create();
        background->setVisible(false);
        m_editBox = engine::ui::EditBox::create(field->getContentSize(), background);
        m_editBox->setPosition(field->getPosition());
        m_editBox->setFontColor(engine::Color3B(88, 88, 88));
        m_editBox->setPlaceholderFontSize(kFontSize);
        m_editBox->setMaxLength(kMaxLength);
        m_editBox->setText(kInitialText);
        m_editBox->setFontSize(kFontSize);
        m_editBox->setFontName(ConfigDataManager::getInstance()->fullPathForSkin(kFont));
        m_editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        m_editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        // The edit box takes over the field's name, so a search for "tf_input" now finds the edit
        // box.
        m_editBox->setName(field->getName());
        engine::Node* holder = field->getParent();
        holder->addChild(m_editBox, kEditBoxZ);
        // The field goes last: its size, position, name and parent are all read above, and removal
        // may destroy it. Sharing its parent keeps the copied position valid.
        holder->removeChild(field, true);
    }

    m_titleText = dynamic_cast<engine::ui::Text*>(root->findChildByName("txt_title"));

    const ButtonCallback close = [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        AudioCache::getInstance()->playEffect(kClickSound);
        removeFromParentAndCleanup(true);
    };
    m_cancelCallback = close;
    m_okCallback = close;
    // A pointer to the member is passed, not the function it holds now, so later setters reach the
    // button.
    wireButton("btn_cancel", &InputBoxLayer::m_cancelCallback);
    wireButton("btn_OK", &InputBoxLayer::m_okCallback);

    AdaptUIManager::getInstance()->setScaleScreenMin(root, true);
    AdaptUIManager::getInstance()->setToScreenCentor(root);
}

void InputBoxLayer::wireButton(const std::string& name, ButtonCallback InputBoxLayer::*callback) {
    auto* button = dynamic_cast<engine::ui::Button*>(findChildByName(name));
    if (!button) return;
    button->addTouchEventListener(
        [this, callback](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED)
                AudioCache::getInstance()->playEffect(kClickSound);
            // A copy: the handler may remove the dialog, and with it this function.
            const ButtonCallback handler = this->*callback;
            if (handler) handler(sender, type);
        });
}

void InputBoxLayer::setTitleString(const std::string& text) {
    // With a parent 300 wide, a title 350 wide has 280 to fit in and is scaled to 0.8.
    GlobalFunction::setTextScaleByBgWidth(m_titleText, text, kTitleMargin);
}

void InputBoxLayer::setInputString(const std::string& text) {
    if (m_editBox) m_editBox->setText(text);
}

void InputBoxLayer::setInputMaxLength(int length) {
    if (m_editBox) m_editBox->setMaxLength(length);
}

std::string InputBoxLayer::getInputString() const { return m_editBox ? m_editBox->getText() : std::string(); }

// The new handler replaces the closing one, so it must remove the dialog itself; the back key
// follows it too.
void InputBoxLayer::setCancelCallback(ButtonCallback callback) { m_cancelCallback = std::move(callback); }

void InputBoxLayer::setOKCallback(ButtonCallback callback) { m_okCallback = std::move(callback); }
