#pragma once
// The settings pop-up of a main-controller control: for a pad the four motor bindings of one
// direction at a time, for a slider its servo, speed setting, angle range and auto-return.
// Every change goes straight into the control's bindings; both close buttons only close.
#include <vector>

#include "control/ComponentSettingsPopup.h"
#include "control/ElectricMachineData.h"

namespace engine {
namespace ui {
class Layout;
class Widget;
}  // namespace ui
}  // namespace engine

class ComponentSetLayer : public ComponentSettingsPopup {
public:
    static constexpr const char* kPadLayout = "Scene/CustomPonentScene/SetLayerComponentDourDir";
    static constexpr const char* kServoLayout = "Scene/CustomPonentScene/SetLayerComponentRuddur";
    static constexpr int kTurnSpeedMax = 127;
    static constexpr int kAngleLimit = 160;
    static constexpr int kServoSpeedMax = 256;

    static ComponentSetLayer* create(gf::CustomComponentBase* component);
    ~ComponentSetLayer() override = default;
    bool init() override;

    void updateComponentFourDirUI();
    void updateErectricMachineUI(engine::Node* panel);
    ElectricMachineData* getEletricMachineData(engine::Node* control);
    void updateComponentRudder();
    void refreshShowLayer() override;
    bool isClassicComponentSet() const override { return true; }

    engine::Node* getRootNode() const { return mRootNode; }
    engine::Node* getDirNode() const { return mDirNode; }
    const std::vector<engine::Node*>& getMotorPanels() const { return mPanels; }

private:
    bool initPad();
    bool initServo();
    void openKeypad(ElementData* data, int min, int max);

    engine::Node* mRootNode = nullptr;
    std::vector<engine::Node*> mPanels;
    engine::Node* mEditedPanel = nullptr;
};
