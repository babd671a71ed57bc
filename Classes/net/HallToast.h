#pragma once
// A short message shown at a point of the screen that removes itself after a while.
#include <string>

#include "engine/Node.h"

class HallToast : public engine::Node {
public:
    static constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
    static constexpr float kFontSize = 22.0f;

    static HallToast* create(const std::string& text, float x, float y, float seconds);
    bool init(const std::string& text, float x, float y, float seconds);

    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};
