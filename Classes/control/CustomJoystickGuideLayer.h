#pragma once
// The five-page picture guide of the controller's custom joystick. A first reading must reach
// the last page before the close button shows.
#include "engine/Layer.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class CustomJoystickGuideLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/CustomPonentScene/CustomJoystickGuideLayer";
    static constexpr int kPages = 5;

    static CustomJoystickGuideLayer* create();
    bool init() override;

    void nextPage();
    void frontPage();
    void updateUI();
    int getPage() const { return mPage; }
    engine::Node* getRoot() const { return mRoot; }

private:
    engine::Node* mRoot = nullptr;
    engine::ui::Button* mFront = nullptr;
    engine::ui::Button* mNext = nullptr;
    engine::ui::Button* mClose = nullptr;
    int mPage = 1;
};
