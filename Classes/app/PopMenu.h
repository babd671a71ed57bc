#pragma once

#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ActionInstant;
class Event;
class Scene;
class Touch;
namespace ui {
class Text;
}
}  // namespace engine

// The modal message box: a title, a message and no button (kind 0), one button (kind 1) or
// a cancel and a confirm button (kind 2). It darkens and blocks the screen behind it, runs
// the action of the pressed button and then removes itself. The caller adds it where and
// at the z-order it likes; over a spinner it is drawn above the spinner.
class PopMenu : public engine::Layer {
public:
    // Tags callers look children up by.
    static constexpr int kMessageTag = 1001;
    static constexpr int kBackgroundTag = 1002;   // child of the dialog
    static constexpr int kTitleTag = 1002;        // child of the background
    static constexpr int kScrollTag = 1003;       // child of the background
    static constexpr int kFirstButtonTag = 1003;  // single button (kind 1) or cancel (kind 2)
    static constexpr int kConfirmButtonTag = 1004;

    // The dialog takes its own reference on each action it is given (callers hand over
    // autoreleased actions and keep none) and gives it up once: when the action has run or
    // the dialog goes. Never null for any kind or texts; null only when the layer itself
    // cannot initialise (the actions are then released).
    static PopMenu* create(std::string title, std::string content, std::string confirmText,
                           std::string cancelText, int kind, engine::ActionInstant* confirmAction,
                           engine::ActionInstant* cancelAction);
    // The "leave the app?" dialog of the back key, named `name`: OK removes it from `owner` and
    // ends the app, Cancel closes it.
    static PopMenu* createLeaveApp(engine::Node* owner, const std::string& name);
    // A scene holding a kind-0 dialog with empty texts and no actions.
    static engine::Scene* createScene();

    // Button touch handlers that tint the sender's title while pressed.
    void PopleftBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent);
    void PoprightBtnRight(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent);

    int getKind() const { return m_kind; }
    // For a kind-2 dialog whose confirm button is the one that backs out (it reads "Cancel"):
    // the back key closes it as that button does instead of as the cancel button.
    void setBackKeyPressesConfirm() { m_backKeyConfirms = true; }

    engine::ui::Text* m_titleText = nullptr;

    PopMenu() = default;
    ~PopMenu() override;

    void onEnter() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // The back key: a kind-2 dialog closes as its cancel button does (or its confirm button,
    // see setBackKeyPressesConfirm), a kind-1 dialog as its one button does. The dialog gets the key before
    // the screen under it (see BackKey).
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    using engine::Layer::init;
    virtual bool init(std::string title, std::string content, std::string confirmText, std::string cancelText,
                      int kind, engine::ActionInstant* confirmAction, engine::ActionInstant* cancelAction);

private:
    void onConfirm();
    void onCancel();
    // Runs the action (when there is one) and then removes the dialog.
    void close(engine::ActionInstant*& action);
    static void tintTitle(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEvent);

    int m_kind = 0;
    bool m_backKeyConfirms = false;
    engine::ActionInstant* m_confirmAction = nullptr;
    engine::ActionInstant* m_cancelAction = nullptr;
    // Set by the first button press: later presses in the same frame must neither run a
    // second action nor remove the dialog before the chosen action has run.
    bool m_closing = false;
};
