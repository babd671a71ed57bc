#pragma once

#include "engine/Layer.h"

namespace engine {
class Label;
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// Screen state 9: the user says whether the wireless car (tag 10) or the building-kit
// robot (tag 20) is used. Only the first tap counts; the answer goes to the
// configuration model for the run and the main menu follows one second later. The
// phone's virtual sensors are registered with the link 0.2 s after every entry.
class BluetoothConnectScene : public engine::Layer {
public:
    static constexpr int kCarTag = 10;
    static constexpr int kRobotTag = 20;
    static constexpr float kRegisterDelay = 0.2f;
    static constexpr float kHomeDelay = 1.0f;

    ENGINE_CREATE_FUNC(BluetoothConnectScene)
    static engine::Scene* createScene();

    ~BluetoothConnectScene() override = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void selectpictureCallback(engine::Ref* sender);
    void updateOnce(float dt);

    engine::ui::Button* getCarButton() const { return m_carButton; }
    engine::ui::Button* getRobotButton() const { return m_robotButton; }
    engine::Sprite* getCarBox() const { return m_carBox; }
    engine::Sprite* getRobotBox() const { return m_robotBox; }
    engine::Label* getCarLabel() const { return m_carLabel; }
    engine::Label* getRobotLabel() const { return m_robotLabel; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }

private:
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_carBox = nullptr;
    engine::Sprite* m_robotBox = nullptr;
    engine::ui::Button* m_carButton = nullptr;
    engine::ui::Button* m_robotButton = nullptr;
    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_carLabel = nullptr;
    engine::Label* m_robotLabel = nullptr;
};
