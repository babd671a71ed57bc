#pragma once
// A short message on a stretchable background, centred on a point, that removes itself
// after a given number of seconds.
#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

class HallToast : public engine::Node {
public:
    static constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
    static constexpr float kFontSize = 18.0f;
    // Looked up through the search paths, not the skin folder.
    static constexpr const char* kBackground = "hall_toast.png";
    static constexpr float kWidthFactor = 1.3f;
    static constexpr float kHeight = 65.0f;

    // Null when init fails (the object is then destroyed).
    static HallToast* create(const std::string& text, float x, float y, float seconds);
    virtual bool init(const std::string& text, float x, float y, float seconds);

    const std::string& getText() const { return m_text; }
    engine::Label* getLabel() const { return m_label; }
    engine::Scale9Sprite* getBackground() const { return m_background; }

private:
    std::string m_text;
    engine::Label* m_label = nullptr;
    engine::Scale9Sprite* m_background = nullptr;
};
