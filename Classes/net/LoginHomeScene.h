#pragma once

#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
}

// The login screen (state 23). This build holds what the application delegate and the
// sign-in service call on a registered login screen: re-enabling the Dornil-account
// button when the app comes back to the foreground, and turning sign-in results into
// the mask and dialog changes. The rest of the screen comes with its own issue.
class LoginHomeScene : public engine::Layer {
public:
    // The login kinds the screen starts.
    static constexpr int kLoginKindDornil = 0;
    static constexpr int kLoginKindWeChat = 1;
    static constexpr int kLoginKindQQ = 2;
    static constexpr int kDialogZOrder = 100;

    LoginHomeScene() = default;
    ~LoginHomeScene() override = default;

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

protected:
    // play "warn.wav" and show a one-button dialog with the text of the key; it replaces
    // an open one.
    void showResultDialog(const char* key);
    void removeMaskAndDialog();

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
