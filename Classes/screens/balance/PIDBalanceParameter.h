#pragma once
// PID tuning of the self-balancing robot (screen state 39): three sliders for angle P,
// angle D and the speed rating, each sent when released; "save" and "restore" wait up to
// 3 s for the controller's PID report.
#include <string>

#include "screens/RobotModeScreen.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
namespace ui {
class ScrollView;
class Slider;
class Text;
class ImageView;
}  // namespace ui
}  // namespace engine

class PIDBalanceParameter : public RobotModeScreen {
public:
    static constexpr const char* kLayout = "PIDLayer";
    static constexpr const char* kItemLayout = "PIDNode";
    static constexpr float kReportWait = 3.0f;
    static constexpr int kParameterCount = 3;

    struct Parameter {
        const char* nameKey;
        const char* tipKey;
        const char* icon;
        double base;
        double step;
    };
    static const Parameter& parameter(int tag);

    // Rounds half away from zero.
    static double round_double(double x);
    // The value a slider percent gives (AP and AD in single, speed in double precision).
    static long valueForPercent(int tag, int percent);
    // The number shown for a value.
    static long numberShown(int tag, long value);
    // The slider percent of a value.
    static int percentForValue(int tag, long value);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(PIDBalanceParameter)

    bool init() override;
    engine::Node* createLayerItem(int tag);
    void sliderCallback(engine::Ref* sender, int eventType);
    long setNumBySliderTag(int tag, float percent);
    void setCCParameter(int tag, long value);
    std::string getTextStrByTag(int tag) const;
    std::string getTipStrByTag(int tag) const;
    std::string getNumStrByTag(int tag) const;
    int getSliderValueByTag(int tag) const;
    void setTipIconByTag(int tag);
    void backBtnClick();
    // Save ("btn2") and restore ("btn3").
    void backBtnClick1(engine::Ref* sender);
    void savePopMenu(const std::string& content);
    void myupdate(float dt);
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    void leave() override { backBtnClick(); }

    void onEnter() override;
    void onExit() override;

    engine::ui::Slider* getSlider(int tag) const;
    engine::ui::Text* getNumberText(int tag) const;
    engine::Node* getRoot() const { return m_root; }
    PopMenu* getWaitTip() const { return m_waitTip; }

private:
    engine::Node* item(int tag) const;
    void removeWaitTip();

    engine::ui::ScrollView* m_list = nullptr;
    PopMenu* m_waitTip = nullptr;
    engine::EventListenerCustom* m_listener = nullptr;
    std::string m_btnName;
    bool m_isResult = false;
    float m_elapsed = 0.0f;
    engine::ui::Text* m_headline = nullptr;
    engine::ui::ImageView* m_icon = nullptr;
    engine::Node* m_root = nullptr;
    int m_lastTag = 0;
    long m_lastValue = 0;
};
