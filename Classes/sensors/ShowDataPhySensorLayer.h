#pragma once
// The base of the live-value panels: a dimmed pop-up over the sensor screens that shows one
// registered sensor's readings and redraws on every "sensorStatus" event for its register
// id; a "sensorDelete" event for that id closes it. Subclasses give the layout, the fixed
// labels and the decoding of the readings.
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "link/records/Sensor.h"

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// One labelled value of a panel with fixed fields: its title and the names of particular
// values, both already translated.
struct SensorInstruction {
    std::string title;
    std::map<int, std::string> names;
};

class ShowDataPhySensorLayer : public engine::Layer {
public:
    static constexpr const char* kBackSound = "backbtn.wav";
    static constexpr int kZOrder = 1000;

    // Two-phase creation of any panel: null when the layer cannot initialise.
    template <typename Panel>
    static Panel* createPanel() {
        auto* panel = new Panel();
        if (panel->init()) {
            panel->autorelease();
            return panel;
        }
        delete panel;
        return nullptr;
    }

    // The layer, then initInsData, initUI, initOnlyTxt and initClick, in that order.
    bool init() override;
    virtual void initUI();
    virtual void initInsData() = 0;
    virtual void initOnlyTxt() = 0;
    virtual void initData(Sensor& sensor);
    virtual void initTx(Sensor& sensor);
    virtual void initClick();
    virtual std::string getRegisterId() const { return m_registerId; }
    virtual void setRegisterId(std::string id) { m_registerId = std::move(id); }
    void onExit() override;

    engine::Node* getLayout() const { return m_layout; }
    engine::ui::Text* getTitle() const { return m_title; }
    engine::ui::Button* getCloseButton() const { return m_close; }
    const std::vector<SensorInstruction>& getInstructions() const { return m_instructions; }

    // The reading's number: the signed 16-bit whole part plus the signed hundredths / 100.
    static float numberOf(const SensorStatus& reading);
    // " %d" when the number is whole, else " %.2f".
    static std::string numberText(float value);
    // "<KeyState>:k(<PressDown>)" for k = value truncated, not 0; "<KeyState>:0(<Release>)".
    static std::string keyStateText(float value);
    // Sets a text node's string and shrinks it to the width.
    static void setFitted(engine::Node* node, const std::string& text, float width);

protected:
    // Loads the layout, centres and scales it, looks up the title and buttons under
    // `frame` ("bg" or "FileNode_1") and hides the second button.
    engine::Node* loadLayout(const std::string& file, const std::string& frame);

    std::string m_registerId;
    engine::Node* m_layout = nullptr;
    engine::ui::Text* m_title = nullptr;
    engine::ui::Button* m_hidden = nullptr;
    engine::ui::Button* m_close = nullptr;
    std::vector<SensorInstruction> m_instructions;
};
