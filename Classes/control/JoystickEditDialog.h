#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"

// The choice box of one key binding. Kind 0 (self-balancing) offers the four moves and passes
// the chosen button's tag (the code); any other kind offers "undefined", forward and reverse
// and passes the choice's number (0, 1 or 2). The present binding is marked.
class JoystickEditDialog : public engine::Layer {
public:
    using Callback = std::function<void(int)>;
    static constexpr const char* kLayout = "joystickedit/joystickeditDialog";

    static JoystickEditDialog* create(int kind, int current, Callback callback);
    JoystickEditDialog() = default;

    bool init() override { return engine::Layer::init(); }
    virtual bool init(int kind, int current, Callback callback);
    std::string getDescription() const override { return "JoystickEditDialog"; }

    static std::string getBtnString(int code);
    // The marked picture of choice `number`, with the skin folder.
    std::string getBtnNormalPng(int number) const;
    // The number of the choice marked for the present code; -1 for none.
    static int markedChoice(int kind, int current);

    engine::Node* getPanel() const { return m_panel; }

private:
    int m_kind = 0;
    Callback m_callback;
    engine::Node* m_panel = nullptr;
};
