#pragma once
// The settings hub (state 10): eight categories in a scrolling column on the left and
// the chosen category's panel in the framed box on the right. The panel shown first
// follows the configuration's Percentscene, so that a screen opened from a panel comes
// back to it.
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Node;
class Ref;
class Sprite;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class ConfigScene : public engine::Layer {
public:
    struct Category {
        const char* key;
        const char* greyIcon;
        const char* yellowIcon;
        engine::Node* (*create)();  // null: the panel is not part of this build
        int zOrder;
    };
    // The eight categories in list order (index = row tag).
    static const std::vector<Category>& categories();
    static constexpr int kPanelContainerTag = 1002;
    static constexpr int kIconTagBase = 1000;
    static constexpr int kAdvancedIndex = 4;
    static constexpr int kSensorListIndex = 8;
    static constexpr int kVisibleRows = 4;

    // The category shown first for a Percentscene value, -1 for none.
    static int entryIndex(int percentscene);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ConfigScene)
    ~ConfigScene() override;

    bool init() override;
    void LeftListInit();
    void listViewCallback(engine::Ref* sender, int event);
    void selectedItemEventScrollView(engine::Ref* sender, int event);
    void backBtnClick(engine::Ref* sender, int event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // Copies a resource file into the writable folder under the same name.
    bool copyFile(const std::string& name);

    // Shows category `index` as chosen, as a lifted finger on its row does.
    void selectCategory(int index);

    int getCurIndex() const { return m_curIndex; }
    engine::Node* getPanelContainer() const { return m_container; }
    engine::Node* getShownPanel() const;
    engine::ui::ListView* getListView() const { return m_listView; }
    engine::ui::Button* getTopArrow() const { return m_btnTop; }
    engine::ui::Button* getBottomArrow() const { return m_btnBottom; }
    std::string getDescription() const override { return "ConfigScene"; }

private:
    void highlightRow(int index, bool on);
    void updateArrows();
    void showPanel(int index);

    engine::ui::ListView* m_listView = nullptr;
    engine::Node* m_container = nullptr;
    engine::ui::Button* m_btnTop = nullptr;
    engine::ui::Button* m_btnBottom = nullptr;
    std::vector<std::string> m_names;
    int m_curIndex = 0;
};
