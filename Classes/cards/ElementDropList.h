#pragma once

#include "engine/Node.h"

namespace engine {
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// A chooser inside a card: its button "Button_1" shows the current choice as its title
// and, in sensor pickers, carries the chosen register id as its tag.
class ElementDropList : public engine::Node {
public:
    static ElementDropList* create(const std::string& name);

    bool init() override;
    engine::ui::Button* getButton() const { return m_button; }

private:
    engine::ui::Button* m_button = nullptr;
};
