#pragma once
// The first-generation sensor screen (state 14): one row per known sensor with its number,
// an editable name, up and down buttons, a delete button and a lock toggle, and the mount,
// register and save buttons under the list. It asks the controller for mode 4 on entering.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"
#include "link/records/Sensor.h"

class PopMenu;

namespace engine {
class Ref;
class Scene;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class SensorConfigScene : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kBackgroundTag = 1001;
    static constexpr int kLockedTag = 1002;
    static constexpr int kUnlockedTag = 1003;
    static constexpr float kPollSeconds = 1.0f / 60.0f;
    static constexpr float kModeCheckSeconds = 0.3f;
    static constexpr int kDialogZOrder = 200;
    // A row's width: its delete button (at 360) and, 40 from its right end, its lock.
    static constexpr float kRowWidth = 440.0f;

    using TouchType = engine::ui::Widget::TouchEventType;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(SensorConfigScene)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "SensorConfigScene"; }

    void addBtn(engine::Ref* sender, TouchType type);
    void registerBtn(engine::Ref* sender, TouchType type);
    void saveBtn(engine::Ref* sender, TouchType type);
    void up(engine::Ref* sender, TouchType type);
    void down(engine::Ref* sender, TouchType type);
    void deleteClick(engine::Ref* sender, TouchType type);
    void prompt(engine::Ref* sender, TouchType type);
    void myupdate(float dt);
    void myupdate1(float dt);
    void ListInit();

    void editBoxEditingDidBegin(engine::ui::EditBox*) override {}
    void editBoxTextChanged(engine::ui::EditBox*, const std::string&) override {}
    void editBoxReturn(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox*) override {}

    engine::ui::ListView* getListView() const { return m_list; }
    const std::vector<Sensor>& getWorkingList() const { return m_working; }
    const std::vector<Sensor>& getRemovalList() const { return m_removed; }
    bool getDeletionsPending() const { return m_deletionsPending; }
    engine::ui::Button* getActionButton(int index) const { return m_actions[index]; }

private:
    PopMenu* showDialog(int kind, const std::string& title, const std::string& contentKey,
                        std::function<void()> confirm = nullptr);
    void removeDialog(PopMenu*& dialog);
    void rebuild();
    // After the controller took the removal: the stored list loses the removed sensors only.
    void storeRemovals();
    // The row holding the button, and its index in the list; -1 when none.
    long rowIndexOf(engine::Ref* sender) const;
    void setRowLocked(engine::ui::Widget* row, bool locked);
    void swapRows(long index, long other, bool upwards);

    engine::ui::ListView* m_list = nullptr;
    unsigned int m_rowCounter = 0;
    bool m_deletionsPending = false;
    std::vector<Sensor> m_removed;
    PopMenu* m_registerDialog = nullptr;
    PopMenu* m_mountDialog = nullptr;
    PopMenu* m_saveDialog = nullptr;
    std::vector<Sensor> m_working;
    engine::ui::Button* m_actions[3] = {nullptr, nullptr, nullptr};
};
