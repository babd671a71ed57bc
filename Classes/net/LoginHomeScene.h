#pragma once

#include "engine/Layer.h"

namespace engine::ui {
class Button;
}

// The login screen (state 23). This build holds what the application delegate calls
// on a registered login screen: re-enabling the Dornil-account button when the app
// comes back to the foreground. The rest of the screen comes with its own issue.
class LoginHomeScene : public engine::Layer {
public:
    LoginHomeScene() = default;
    ~LoginHomeScene() override = default;

    // Sets the Dornil button's enabled state while it is disabled; an enabled button
    // (or none) is left alone.
    void setMenuIsEnable(bool enable);

protected:
    // The button "Button_1" of the layout; disabled while its sign-in runs.
    engine::ui::Button* m_dornilButton = nullptr;
};
