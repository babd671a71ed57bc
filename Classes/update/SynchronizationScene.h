#pragma once

#include <cstdint>

#include "engine/Layer.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// "Synchronizing data" with its looping animation: six blocks light up in turn while
// the robot picture fades into the phone picture, and the Bluetooth sign bobs. The
// connection panels lay it over themselves while the link finishes its start-up
// exchange with the controller; it has no input and ends with its holder.
class SynchronizationScene : public engine::Layer {
public:
    static constexpr int kBlockCount = 6;
    static constexpr float kCycleSeconds = 2.0f;
    static constexpr std::uint8_t kBlockDim = 51;
    static constexpr std::uint8_t kBlockLit = 255;

    ENGINE_CREATE_FUNC(SynchronizationScene)
    // A scene holding one new layer (the screen of its own state).
    static engine::Scene* createScene();

    SynchronizationScene() = default;
    ~SynchronizationScene() override = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initUI();
    // One 2 s cycle of the blocks and pictures; it starts the next at its end.
    void addAnimation();
    // The Bluetooth sign's bobbing alone.
    void addBlutoothAnimation();

    engine::Node* getRoot() const { return m_root; }

private:
    void setPictures(int robotOpacity, int phoneOpacity);

    // Children of the layer (the root) or of the root; null when the layout lacks them.
    engine::Node* m_root = nullptr;
    engine::Node* m_robot = nullptr;
    engine::Node* m_robotFading = nullptr;
    engine::Node* m_phone = nullptr;
    engine::Node* m_phoneFading = nullptr;
    engine::Node* m_bluetooth = nullptr;
};
