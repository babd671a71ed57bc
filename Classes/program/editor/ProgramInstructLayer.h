#pragma once
// The help screen of its own (state 30): a back button, a line and the block
// help list.
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class ProgramInstructLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ProgramInstructLayer)

    static engine::Scene* createScene();

    bool init() override;
    void helpTwoInit();
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
};
