#pragma once
// The dance placeholder (screen state 6): a page saying the mode is being built, with a
// back button that leaves 0.3 s after the finger lifts.
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class DanceScene : public engine::Layer {
public:
    static constexpr const char* kText = "coming_soon";  // text key

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(DanceScene)

    bool init() override;
    void backBtnClick(engine::Ref* sender, int type);
};
