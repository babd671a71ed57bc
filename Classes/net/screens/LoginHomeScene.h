#pragma once

#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The login screen (state 23): the Dornil-account, WeChat and QQ sign-ins, the agreement
// and privacy pages, the busy mask while a WeChat or QQ sign-in waits, the dialogs of the
// sign-in results and the exit question on the back key. It registers itself with the
// sign-in service while it is shown.
class LoginHomeScene : public engine::Layer {
public:
    // The login kinds the screen starts.
    static constexpr int kLoginKindDornil = 0;
    static constexpr int kLoginKindWeChat = 1;
    static constexpr int kLoginKindQQ = 2;
    static constexpr int kDialogZOrder = 100;
    static constexpr int kMaskZOrder = 1000;
    static constexpr int kGuardZOrder = 1024;
    static constexpr const char* kLayout = "load/loadScene";
    static constexpr const char* kExitDialogName = "popscene";

    ENGINE_CREATE_FUNC(LoginHomeScene)
    static engine::Scene* createScene();

    LoginHomeScene() = default;
    ~LoginHomeScene() override = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Touch handlers of the Dornil button and the two agreement texts (touch end only).
    void dornilcallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void usercallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void privatecallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    // Sets the Dornil button's enabled state while it is disabled; an enabled button
    // (or none) is left alone.
    void setMenuIsEnable(bool enable);

    // A sign-in kit's result code: removes the busy mask and any open dialog and shows
    // the result's dialog. 10 (back in the app) acts only while the mask is shown; -1
    // keeps the mask and shows nothing.
    void removeLayerMask(int code);
    // A refused or unreachable account request.
    void loginFalied();

    LayerMask* getMask() const { return m_mask.get(); }
    PopMenu* getDialog() const { return m_dialog.get(); }
    bool isMaskShown() const { return m_maskShown; }
    int getLoginKind() const { return m_loginKind; }
    engine::Node* getRoot() const { return m_root; }

protected:
    // play "warn.wav" and show a one-button dialog with the text of the key; it replaces
    // an open one.
    void showResultDialog(const char* key);
    void removeMaskAndDialog();
    // WeChat or QQ: the label's opacity follows the touch, the end starts the kit.
    void socialTouch(engine::ui::Widget* button, const char* labelName, int kind,
                     engine::ui::Widget::TouchEventType event);
    void openPage(const char* titleKey, const char* path);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::Node* m_root = nullptr;
    engine::Node* m_agreement = nullptr;
    // The button "Button_1" of the layout; disabled while its sign-in runs.
    engine::ui::Button* m_dornilButton = nullptr;
    // The busy mask while a WeChat or QQ sign-in waits.
    engine::RefPtr<LayerMask> m_mask;
    // The open result dialog.
    engine::RefPtr<PopMenu> m_dialog;
    // A WeChat or QQ sign-in is waiting; coming back to the app counts as a cancel.
    bool m_maskShown = false;
    // The kind whose sign-in was started last.
    int m_loginKind = kLoginKindDornil;
};
