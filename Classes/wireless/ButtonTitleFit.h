#pragma once
// A button title that is wider than a limit is drawn smaller, at 0.9 of the button's width.
// The title's font shrinks rather than its scale: a press puts a title's scale back to 1.
#include <string>

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class ButtonTitleFit {
public:
    ButtonTitleFit() = delete;
    static void fit(engine::ui::Button* button, const std::string& title, float limit);
};
