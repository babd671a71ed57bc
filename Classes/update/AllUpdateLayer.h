#pragma once
// The up-to-date notice: a black screen saying the controller's software is current,
// with one close button back to the settings hub.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}  // namespace engine

class AllUpdateLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(AllUpdateLayer)
    // A scene whose only child is a new layer.
    static engine::Scene* createScene();

    bool init() override;
    void onEnter() override;
    void quitClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};
