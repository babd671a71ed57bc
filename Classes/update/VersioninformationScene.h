#pragma once
// The version information: the app's version and the versions of the controller's parts
// (balance board, voice module, main controller), or for the wireless car the connected
// module's firmware. Filled once when built; a lost link turns the part lines into their
// "Did not get" form.
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class Label;
class Scene;
class Sprite;
}  // namespace engine

class VersioninformationScene : public engine::Layer {
public:
    static constexpr float kRowGap = 119.0f;
    static constexpr float kMarginChinese = 35.0f;
    static constexpr float kMarginOther = 20.0f;
    static constexpr int kCarTag = 300;
    static constexpr int kCarZOrder = 999999;

    ENGINE_CREATE_FUNC(VersioninformationScene)
    // The layer at z-order 0 and the title bar "VersionInformation" at z-order 2.
    static engine::Scene* createScene();

    ~VersioninformationScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    void connectState();
    void disconnectState();
    void adjustPosition();
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void disconnectedEvent(engine::EventCustom* event);

    // The four part texts from the link's version texts, with the screen's corrections.
    struct PartTexts {
        std::string balance, voice, controller, library;
    };
    static PartTexts partTexts(const std::string& balance, const std::string& voice,
                               const std::string& controller, const std::string& library);
    // A wireless module's version number as shown; empty when the line keeps its text (below 1).
    static std::string moduleVersionText(int version);
    // The wireless car's module line for a version text.
    static std::string moduleLine(const std::string& version);

    engine::Label* getAppLabel() const { return m_app; }
    engine::Label* getBalanceLabel() const { return m_balance; }
    engine::Label* getVoiceLabel() const { return m_voice; }
    engine::Label* getControllerLabel() const { return m_controller; }
    engine::Label* getLibraryLabel() const { return m_library; }
    float getMargin() const { return m_margin; }

private:
    engine::Label* label(const std::string& text);
    void back();

    float m_margin = kMarginOther;
    float m_rowGap = kRowGap;
    engine::Sprite* m_picture = nullptr;
    engine::Label* m_app = nullptr;
    engine::Label* m_balance = nullptr;
    engine::Label* m_voice = nullptr;
    engine::Label* m_controller = nullptr;
    engine::Label* m_library = nullptr;
    engine::Label* m_footer = nullptr;
    engine::EventListenerCustom* m_disconnected = nullptr;
};
