#pragma once
// The hub's more-settings panel: the connected robot's name in a one-line field. A
// confirmed new name is checked against the name rule, kept for the run by the link and
// stored for the robot's device id in the robot-name file.
#include <string>

#include "engine/ui/EditBox.h"
#include "screens/settings/SettingsPanel.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine

class AdvancedSetScene : public SettingsPanel, public engine::ui::EditBoxDelegate {
public:
    // The text key of what the field shows when no robot is connected, after the one display
    // blank; never stored or sent, so the table's text may differ from language to language.
    static constexpr const char* kNoRobotNameKey = "robot_name_none";
    // " " + that text: the field's text with no robot.
    static std::string noRobotName();
    static constexpr int kMaxLength = 16;

    // What confirming a text does.
    enum class RenameOutcome { NotConnected, Unchanged, Empty, Saved, Refused, TooLong };
    // The field's text without the one display blank in front of the name.
    static std::string typedName(const std::string& fieldText);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(AdvancedSetScene)

    bool init() override;

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;
    // A one-button dialog with the text, 0.1 s later.
    void addLayer(std::string text);
    // Charging-limit switch and factory reset; the panel builds no control for them.
    void switchChange(engine::Ref* sender, bool on);
    void BtnClick(engine::Ref* sender);

    engine::ui::EditBox* getNameField() const { return m_editBox; }
    engine::Label* getNameLabel() const { return m_label; }
    RenameOutcome getLastOutcome() const { return m_lastOutcome; }
    std::string getDescription() const override { return "AdvancedSetScene"; }

private:
    engine::ui::EditBox* m_editBox = nullptr;
    engine::Label* m_label = nullptr;
    RenameOutcome m_lastOutcome = RenameOutcome::Unchanged;
};
