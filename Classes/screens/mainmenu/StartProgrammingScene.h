#pragma once
// The programming hub (state 18): start programming in the block editor, open the saved
// programs, back to the main menu, or the sensor configuration after the link, firmware
// and running-program checks. The first visit after installation lays the sensor hint
// over it. Engine thread only.
#include <string>

#include "app/GameSceneManager.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class LayerColor;
class Scene;
class Touch;
}  // namespace engine

class StartProgrammingScene : public engine::Layer {
public:
    static constexpr int kStartTag = 32;
    static constexpr int kSavedTag = 64;
    static constexpr int kLessonsTag = 128;
    static constexpr int kBackTag = 256;
    static constexpr int kSavedButtonTag = 512;
    static constexpr int kSensorTag = 600;
    static constexpr const char* kHintSetting = "starSensor";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(StartProgrammingScene)

    bool init() override;
    std::string getDescription() const override { return "StartProgrammingScene"; }
    void createUIScene();
    void menuItemsCallback(engine::Ref* sender);
    void menuButtonCallback(engine::Ref* sender);
    void exitProgrammingPop(eGameState state);
    void onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // "1.4.0": true when this firmware must be updated before the sensor screen.
    static bool firmwareNeedsUpdate(const std::string& version, bool* tooOld);
};

// The sensor hint: a dim layer pointing at the hub's sensor button; the first touch
// released after its 0.6 s animation removes it.
class startSensorLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(startSensorLayer)

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "startSensorLayer"; }
    engine::Node* createNode(std::string layoutName);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool getIsReady() const { return isReady; }
    engine::LayerColor* getShade() const { return shade; }

private:
    engine::LayerColor* shade = nullptr;
    bool isReady = false;
};
