#pragma once
// The modal screen that follows one update run of the main controller while the link
// sends its files: controller firmware ("硬件"), the voice library ("语音库") or a
// sensor's firmware ("传感器"). A bar with its percentage, the run's tip lines scrolling
// through a one-line window; each file the controller confirms is recorded in the link
// and deleted, and the last one ends the run in the link's completion dialog.
#include <string>

#include "app/GameSceneManager.h"
#include "engine/Layer.h"

namespace engine {
class ClippingNode;
class EventCustom;
class EventListenerCustom;
class Label;
class LabelAtlas;
class Scene;
class Touch;
class Event;
namespace ui {
class ControlSlider;
}  // namespace ui
}  // namespace engine

class ProgressLayer : public engine::Layer {
public:
    static constexpr const char* kKindFirmware = "硬件";
    static constexpr const char* kKindVoiceLibrary = "语音库";
    static constexpr const char* kKindSensor = "传感器";
    static constexpr float kIdleTimeoutWhileShown = 20.0f;
    static constexpr float kIdleTimeoutAfter = 6.0f;
    static constexpr float kScrollSeconds = 0.8f;
    static constexpr float kLineRestSeconds = 1.5f;
    static constexpr float kTipSwitchDelay = 0.01f;
    static constexpr int kResultSuccess = 5;
    static constexpr const char* kFollowUpKey = "followUpQueries";
    static constexpr float kFollowUpInterval = 0.1f;

    // A scene whose only child is a new layer, registered with the link.
    static engine::Scene* createScene(std::string tipText, std::string kind, int lineCount);
    // Null when init fails (the object is then destroyed).
    static ProgressLayer* create(std::string tipText, std::string kind, int lineCount);

    ProgressLayer() = default;
    ~ProgressLayer() override;

    using engine::Layer::init;
    virtual bool init(std::string tipText, std::string kind, int lineCount);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void actionCall(int lineCount);
    void resetScrollLabel();
    void Application_UpdateResultCallFunc1(engine::EventCustom* event);
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    void Application_DisconnectedCallFunc(engine::EventCustom* event);
    void removeAllListener();
    void updateOnce(float dt, eGameState state, std::string text);
    void blueBox(eGameState state, std::string text);

    // The percentage text of a bar value: hundredths, rounded at the third decimal.
    static std::string percentText(float value);
    // The bar value with `filesLeft` of `fileTotal` files still in their list and `framesLeft`
    // of the current file's `frameCount` frames still to go.
    static float barValue(int filesLeft, int fileTotal, int framesLeft, int frameCount);

    const std::string& getKind() const { return m_kind; }
    int getKindCode() const { return m_kindCode; }
    int getFileTotal() const { return m_fileTotal; }
    bool getProgressFlag() const { return m_progress; }
    float getBarValue() const;
    std::string getPercentage() const;
    engine::Label* getTipLabel() const { return m_tipLabel; }
    engine::ClippingNode* getTipWindow() const { return m_tipWindow; }
    engine::ui::ControlSlider* getSlider() const { return m_slider; }

private:
    void keepThumbOnScreen();
    int filesLeft() const;
    void showValue(float value);
    void completeRun(const char* folder);
    void completeVoiceRun();
    void listen(const char* name, void (ProgressLayer::*handler)(engine::EventCustom*));

    std::string m_kind;
    int m_kindCode = 0;
    std::string m_tipText;
    int m_lineCount = 1;
    int m_fileTotal = 0;
    bool m_progress = true;
    bool m_listening = false;

    engine::ui::ControlSlider* m_slider = nullptr;
    engine::LabelAtlas* m_percentage = nullptr;
    // Stands in for the character map when its picture is missing.
    engine::Label* m_percentageText = nullptr;
    engine::ClippingNode* m_tipWindow = nullptr;
    engine::Label* m_tipLabel = nullptr;
};
