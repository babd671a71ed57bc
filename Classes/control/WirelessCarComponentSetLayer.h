#pragma once
// The settings pop-up of a wireless-car control: six rows, one per group of modules, of the
// motor bindings of the selected direction (a pad) or of the servo bindings (a slider), and
// six group boxes that choose which group the control drives. Rows of other groups are dimmed
// and answer most touches with a prompt.
#include <vector>

#include "control/ComponentSettingsPopup.h"
#include "control/ElectricMachineData.h"

class WirelessCarComponentSetLayer : public ComponentSettingsPopup {
public:
    static constexpr const char* kPadLayout = "Scene/WirelessCar/WirelessCarSetLayerComponentDourDir";
    static constexpr const char* kServoLayout = "Scene/WirelessCar/WirelessCarSetLayerComponentRuddur";
    static constexpr int kTurnSpeedMax = 100;
    static constexpr std::uint8_t kDimmed = 38;
    static constexpr int kPromptZ = 900;

    static WirelessCarComponentSetLayer* create(gf::CustomComponentBase* component);
    bool init() override;

    void updateMortorDataLayoutUI(int group);
    void setMortorDataButton(int group);
    int getSelectGroupIndex();
    void setSelectGroupIndex(int group);
    void updateGroupLayout(int group);
    void updateComponentRudder(int group);
    ElectricMachineData* getEletricMachineData(engine::Node* control);
    void refreshShowLayer() override;
    bool isClassicComponentSet() const override { return false; }
    bool checkMotorIsCanTouch(int group);
    bool checkRudderIsCanTouch(int group);
    void updateComponentFourDirUI() {}
    void updateErectricMachineUI(engine::Node*) {}

    engine::Node* getRootNode() const { return mRootNode; }
    engine::Node* getDirNode() const { return mDirNode; }
    engine::Node* getGroupNode() const { return mGroupNode; }
    const std::vector<engine::Node*>& getMotorRows() const { return mMotorRows; }
    const std::vector<engine::Node*>& getServoRows() const { return mServoRows; }

private:
    bool initPad();
    bool initServo();
    bool buildGroupBoxes(float rootScale);
    void placeRow(engine::Node* row, int group, float x);
    void wireServoRow(engine::Node* row, int group);
    void redrawRows();
    void showPrompt();
    void openKeypad(ElementData* data, int min, int max);

    engine::Node* mRootNode = nullptr;
    std::vector<engine::Node*> mPanels;
    engine::Node* mGroupNode = nullptr;
    std::vector<engine::Node*> mMotorRows;
    std::vector<engine::Node*> mServoRows;
};
