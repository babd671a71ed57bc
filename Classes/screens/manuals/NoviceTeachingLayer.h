#pragma once
// The instruction pages (state 28): one scrolling page with a section per control mode
// (twin joysticks, SUV joystick, tilt, path drawing, block programming), texts from the
// text table. Back returns to the screen that opened it.
#include <array>
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Scene;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NoviceTeachingLayer : public engine::Layer {
public:
    struct Section {
        const char* layout;
        float y;
        const char* titleKey;
    };
    static const std::array<Section, 5>& sections();
    static constexpr const char* kLayout = "helpInterface/help2_teaching";
    static constexpr float kPageWidth = 960.0f;
    static constexpr float kPageHeight = 2150.0f;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(NoviceTeachingLayer)
    bool init() override;
    void helpTwoInit();
    void changeLanguage();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::Node* getSection(int index) const { return m_sections[index]; }
    engine::ui::ScrollView* getScrollView() const { return m_scroll; }
    std::string getDescription() const override { return "NoviceTeachingLayer"; }

private:
    void goBack();

    std::array<engine::Node*, 5> m_sections{};
    engine::ui::ScrollView* m_scroll = nullptr;
};
