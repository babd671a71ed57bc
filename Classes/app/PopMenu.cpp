/*
 * Builds a message dialog in one pass of init and then waits for a button or the back key. The
 * frame picture's size sets the text width, the measured text sets the scroll view's height, and
 * the buttons' height shifts the frame at the end. Buttons and back key lead through onConfirm or
 * onCancel into close, which lets only the first of them through and starts the caller's action
 * followed by removal. The actions are retained in init and released by close or the destructor.
 */
#include "app/PopMenu.h"

#include <algorithm>
#include <utility>

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kMessageFontSize = 18.0f;
constexpr float kTitleFontSize = 21.0f;
constexpr float kButtonFontSize = 20.0f;
constexpr std::uint8_t kTextAlpha = 204;
constexpr std::uint8_t kButtonTitleOpacity = 178;
// Text no taller than this counts as a single line in init, which centres it and turns bouncing
// off.
constexpr float kOneLineHeight = 29.0f;
constexpr int kFrontZ = 10;
// Height of the one button's lower edge above the frame's, as a share of the frame's height:
// clear of the rounded corners; on the shipped frame its top stays under the lowest edge the
// message view reaches (0.255 H).
constexpr float kOneButtonLift = 0.08f;

std::string skin(const char* picture) { return ConfigDataManager::getInstance()->fullPathForSkin(picture); }

// The dialog never fails for a missing picture: the background stays empty (the request
// is still recorded) and keeps the size of nothing.
engine::Scale9Sprite* makeBackground(const std::string& picture) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(picture);
    if (!background) {
        background = engine::Scale9Sprite::create();
        background->setTexture(picture);
    }
    return background;
}

engine::ui::Button* makeButton(const char* normal, const char* pressed, const std::string& title) {
    engine::ui::Button* button = engine::ui::Button::create(skin(normal), skin(pressed));
    button->setTitleFontName(kFont);
    button->setTitleText(title);
    button->setTitleFontSize(kButtonFontSize);
    button->setTitleColor(engine::Color3B(0, 0, 0));
    button->getTitleRenderer()->setOpacity(kButtonTitleOpacity);
    return button;
}

}  // namespace

PopMenu* PopMenu::create(std::string title, std::string content, std::string confirmText,
                         std::string cancelText, int kind, engine::ActionInstant* confirmAction,
                         engine::ActionInstant* cancelAction) {
    return engine::createAndInit<PopMenu>(std::move(title), std::move(content), std::move(confirmText),
                                          std::move(cancelText), kind, confirmAction, cancelAction);
}

engine::Scene* PopMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (PopMenu* dialog = create("", "", "", "", 0, nullptr, nullptr)) scene->addChild(dialog);
    return scene;
}

// Releases whatever close has not used: normally the action of the button that was not pressed, or
// both when the dialog is removed from outside.
PopMenu::~PopMenu() {
    if (m_confirmAction) m_confirmAction->release();
    if (m_cancelAction) m_cancelAction->release();
}

bool PopMenu::init(std::string title, std::string content, std::string confirmText, std::string cancelText,
                   int kind, engine::ActionInstant* confirmAction, engine::ActionInstant* cancelAction) {
    m_confirmAction = confirmAction;
    m_cancelAction = cancelAction;
    // Retained before the base init can fail, so the destructor's releases are balanced on that
    // path too.
    if (m_confirmAction) m_confirmAction->retain();
    if (m_cancelAction) m_cancelAction->retain();
    m_kind = kind;
    if (!engine::Layer::init()) return false;

    if (kind == 1) ConfigDataManager::getInstance()->setIsCanelExit(false);
    if (kind == 2) ConfigDataManager::getInstance()->setIsCanelExit(true);

    // Added before the background because both use kFrontZ, and children of equal z-order are
    // drawn in the order they were added.
    if (LayerMask* mask = LayerMask::create()) addChild(mask, kFrontZ);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);

    engine::Scale9Sprite* background = makeBackground(skin("ui_popup_big.png"));
    background->setTag(kBackgroundTag);
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A provisional place; anchor and position are set again at the end of init, when scale and
    // button height are known.
    background->setPosition(centre + engine::Vec2(0.0f, 40.0f));
    addChild(background, kFrontZ);
    const float W = background->getContentSize().width;
    const float H = background->getContentSize().height;

    auto* scroll = engine::ui::ScrollView::create();
    scroll->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    scroll->setBounceEnabled(true);
    scroll->setTag(kScrollTag);
    scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scroll->setLayoutType(engine::ui::Layout::Type::VERTICAL);
    background->addChild(scroll);

    auto* message = engine::ui::Text::create(content, kFont, kMessageFontSize);
    message->setTextColor(engine::Color4B(0, 0, 0, kTextAlpha));
    message->ignoreContentAdaptWithSize(true);
    // A width of 0.75 W with height 0 lets the text wrap and grow freely. It must be set before
    // the content size is read, or the height measured would be that of unwrapped text.
    message->setTextAreaSize(engine::Size(W * 0.75f, 0.0f));
    message->setTag(kMessageTag);
    message->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    message->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    const engine::Size textSize = message->getContentSize();
    if (textSize.height <= kOneLineHeight) {
        message->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        scroll->setBounceEnabled(false);
    } else {
        message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    }

    const float viewWidth = W * 0.75f;
    // With H = 300, a text 200 high gets a view of 120 at y = 180 * 0.425 = 76.5 and scrolls; a
    // text 50 high gets a view of 50 at y = 106.25.
    const float viewHeight = std::min(textSize.height, H * 0.4f);
    scroll->setContentSize(engine::Size(viewWidth, viewHeight));
    scroll->setPosition((W - viewWidth) * 0.5f, (H - viewHeight) * 0.425f);
    scroll->setScrollBarEnabled(false);
    scroll->setInnerContainerSize(textSize);
    // Centred in the container, so a message taller than the view can be scrolled whole.
    const engine::Size inner = scroll->getInnerContainerSize();
    message->setPosition(inner.width * 0.5f, inner.height * 0.5f);
    scroll->addChild(message, kFrontZ);
    scroll->jumpToTop();

    m_titleText = engine::ui::Text::create(title, kFont, kTitleFontSize);
    m_titleText->setTextColor(engine::Color4B(0, 0, 0, kTextAlpha));
    m_titleText->ignoreContentAdaptWithSize(false);
    m_titleText->setTag(kTitleTag);
    m_titleText->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    m_titleText->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    m_titleText->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_titleText->setPosition(W * 0.5f, H * 0.8f);
    background->addChild(m_titleText, kFrontZ);

    // Stays 0 unless two buttons hang below the frame; only those need room in the final centring.
    float buttonHeight = 0.0f;
    if (kind == 0) {
        const std::string picture = skin("ui_popup_big_1.png");
        if (engine::Sprite* inner = background->editSprite()) {
            inner->setTexture(picture);
        } else {
            background->setTexture(picture);
        }
    } else if (kind == 1) {
        engine::ui::Button* button =
            makeButton("button_pop_big.png", "button_pop_bigselect.png", confirmText);
        // The one button stands inside the frame, under the message: hung below the frame's
        // lower edge it was drawn across the border, apart from the dialog it closes.
        button->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        button->setPosition(W * 0.5f, H * kOneButtonLift);
        button->setTag(kFirstButtonTag);
        button->addClickEventListener([this](engine::Ref*) { onConfirm(); });
        background->addChild(button);
    } else if (kind == 2) {
        engine::ui::Button* cancel =
            makeButton("ui_popup_cancel.png", "ui_popup_cancelselect.png", cancelText);
        cancel->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
        // The two buttons hang under the frame: cancel ends at W/2 + 0.3, confirm starts at W/2 -
        // 0.3, and both tops reach 0.4 above the lower edge, so these small overlaps leave no gap
        // at the seams.
        cancel->setPosition(W * 0.5f + 0.3f, 0.4f);
        cancel->setTag(kFirstButtonTag);
        cancel->addClickEventListener([this](engine::Ref*) { onCancel(); });
        background->addChild(cancel, kFrontZ);

        engine::ui::Button* confirm =
            makeButton("ui_popup_determine.png", "ui_popup_determinselected.png", confirmText);
        confirm->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        confirm->setPosition(W * 0.5f - 0.3f, 0.4f);
        confirm->setTag(kConfirmButtonTag);
        confirm->addClickEventListener([this](engine::Ref*) { onConfirm(); });
        background->addChild(confirm, kFrontZ);
        buttonHeight = confirm->getContentSize().height;
    }

    // Background and buttons together are centred on the visible area.
    const float s = AdaptUIManager::getInstance()->setScaleScreenMin(background, true).y;
    background->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The frame is now anchored at its top edge, so this y is the top of frame and buttons
    // together. With H = 300, buttonHeight = 60 and s = 0.5 the top is 90 above the centre; 150 of
    // frame and 30 of buttons then end about 90 below it.
    background->setPosition(centre.x, centre.y + (H + buttonHeight) * 0.5f * s);

    // A dialog without buttons only goes when its caller takes it away.
    if (kind == 1 || kind == 2) {
        // Goes through the key handler so that m_backKeyConfirms is read at the press; callers can
        // only set it after create has returned.
        backkey::closeWith(this,
                           [this] { onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr); });
    } else {
        backkey::keep(this);
    }
    return true;
}

void PopMenu::onEnter() {
    engine::Layer::onEnter();
    // Opened over a spinner, the dialog is drawn above it: its words are read and its
    // buttons pressed while the wait goes on under it.
    engine::Node* parent = getParent();
    if (!parent) return;
    // Finds a z above every shading spinner mask among the siblings and never lowers the dialog's
    // own. From z 5, masks at 5 and 8 give 6 and then 9. Masks without a spinner are ignored, and
    // the dialog's own mask is a child, not a sibling.
    int z = getLocalZOrder();
    for (engine::Node* sibling : parent->getChildren()) {
        auto* mask = dynamic_cast<LayerMask*>(sibling);
        if (mask && mask->getSpinner() && mask->isShading() && mask->getLocalZOrder() >= z)
            z = mask->getLocalZOrder() + 1;
    }
    // Applied after the loop, so the parent's child list is not reordered while it is being
    // walked.
    if (z != getLocalZOrder()) setLocalZOrder(z);
}

bool PopMenu::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PopMenu::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// Kinds other than 1 and 2 ignore the key, as they have no button whose action it could stand for.
void PopMenu::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (m_kind == 1 || (m_kind == 2 && m_backKeyConfirms)) {
        onConfirm();
    } else if (m_kind == 2) {
        onCancel();
    }
}

void PopMenu::onConfirm() { close(m_confirmAction); }

void PopMenu::onCancel() { close(m_cancelAction); }

void PopMenu::close(engine::ActionInstant*& action) {
    if (m_closing) return;
    m_closing = true;
    // Whichever button closes a two-button dialog, the next back key press is the user's.
    if (m_kind == 2) ConfigDataManager::getInstance()->setIsCanelExit(false);
    if (!action) {
        // This may destroy the dialog, so no member is touched afterwards.
        removeFromParentAndCleanup(true);
        return;
    }
    // The caller's action runs while the dialog is still shown; the dialog goes right after.
    runAction(engine::Sequence::create(action, engine::RemoveSelf::create(true)));
    // The sequence was built and started first, so the action is still held when the dialog gives
    // up its own reference. The parameter refers to the member itself, so the null stops the
    // destructor from releasing it again.
    action->release();
    action = nullptr;
}

void PopMenu::tintTitle(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    switch (touchEvent) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            button->setTitleColor(engine::Color3B(220, 38, 38));
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
        case engine::ui::Widget::TouchEventType::ENDED:
            button->setTitleColor(engine::Color3B(0, 0, 0));
            break;
        case engine::ui::Widget::TouchEventType::CANCELED:
            break;
    }
}

void PopMenu::PopleftBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent) {
    tintTitle(sender, touchEvent);
}

void PopMenu::PoprightBtnRight(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent) {
    tintTitle(sender, touchEvent);
}

PopMenu* PopMenu::createLeaveApp(engine::Node* owner, const std::string& name) {
    CultrureService* texts = CultrureService::getInstance();
    // The dialog does not exist yet when the lambda is built, so it is looked up by name when the
    // action runs. That needs the dialog to be a direct child of owner, and owner, kept as a bare
    // pointer, to outlive it.
    engine::CallFunc* leave = engine::CallFunc::create([owner, name] {
        if (engine::Node* dialog = owner->getChildByName(name)) dialog->removeFromParent();
        engine::Director::getInstance()->end();
    });
    PopMenu* dialog = create(texts->getString("message"), texts->getString("leave"), texts->getString("OK"),
                             texts->getString("Cancel"), 2, leave, nullptr);
    if (dialog) dialog->setName(name);
    return dialog;
}
