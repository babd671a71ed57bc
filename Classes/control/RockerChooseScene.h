#pragma once

#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

// The chooser of the main controller's remote control (state 44): the classic twin rockers,
// the steering-wheel car or the user's own custom joystick, one card each. It checks the link
// before the robot mode and sends nothing itself.
class RockerChooseScene : public engine::Layer {
public:
    static constexpr int kNameTag = 100;
    static constexpr int kKindCount = 3;

    // One row per kind of remote control, in card order.
    struct Kind {
        const char* nameKey;
        std::vector<int> modeTypes;  // empty: any mode
        bool needsLink;
        int state;
        bool clickSound;
    };
    static const std::vector<Kind>& kinds();

    static engine::Scene* createScene();
    static RockerChooseScene* create();
    RockerChooseScene() = default;

    bool init() override;
    void onEnter() override { engine::Layer::onEnter(); }
    void onEnterTransitionDidFinish() override { engine::Layer::onEnterTransitionDidFinish(); }
    void onExit() override { engine::Layer::onExit(); }
    void update(float dt) override;
    std::string getDescription() const override { return "RockerChooseScene"; }

    void addSuitListview(int count);
    // What a press of card `index` does.
    void choose(int index);

    const std::vector<engine::ui::Button*>& getCards() const { return m_cards; }
    engine::ui::Button* getBackButton() const { return m_backBtn; }

private:
    std::vector<engine::ui::Button*> m_cards;
    engine::ui::Button* m_backBtn = nullptr;
};

// A layer that takes every touch and does nothing with it; no screen creates it.
class TankCaterpillarLayer : public engine::Layer {
public:
    static TankCaterpillarLayer* create();
    bool init() override;
    void onEnter() override { engine::Layer::onEnter(); }
    void onExit() override { engine::Layer::onExit(); }
    std::string getDescription() const override { return "TankCaterpillarLayer"; }
};
