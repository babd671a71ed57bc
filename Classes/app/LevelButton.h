#pragma once
// A small factory: titled buttons in the house style, and a one-shot frame animation
// played over a button as a press effect (once per factory).
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class LevelButton : public engine::Node {
public:
    static constexpr const char* kFramesFile = "buttonPlist.plist";
    static constexpr float kFrameDelay = 1.0f / 30.0f;

    ENGINE_CREATE_FUNC(LevelButton)
    engine::ui::Button* createBUtton(const std::string& normalPicture, const std::string& selectedPicture,
                                     const std::string& title, const engine::Vec2& position);
    void addSpriteF(engine::ui::Button* button);

    engine::Sprite* getEffectSprite() const { return m_effectSprite; }
    engine::ui::Button* getButton() const { return m_button; }
    std::string getDescription() const override { return "LevelButton"; }

private:
    engine::Sprite* m_effectSprite = nullptr;
    engine::ui::Button* m_button = nullptr;
};
