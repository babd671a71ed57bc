#pragma once
// What the two settings hubs share (the app's and the wireless car's): a black backdrop, the
// separator line and back button, a scrolling column of categories on the left with four rows
// in view and arrows that point to the far end, and a framed box on the right that shows the
// chosen category's panel. The hub's own class gives the rows and decides what a choice and
// the back button do.
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class SettingsHubLayer : public engine::Layer {
public:
    struct Category {
        const char* key;
        const char* greyIcon;
        const char* yellowIcon;
        engine::Node* (*create)();  // null: nothing to show for the row
        int zOrder;
    };
    static constexpr int kPanelContainerTag = 1002;
    static constexpr int kIconTagBase = 1000;
    static constexpr int kVisibleRows = 4;

    void listViewCallback(engine::Ref* sender, int event);
    void selectedItemEventScrollView(engine::Ref* sender, int event);
    virtual void backBtnClick(engine::Ref* sender, int event) = 0;
    // Shows row `index` as chosen, as a lifted finger on it does; the row already chosen
    // changes nothing.
    void selectCategory(int index);

    int getCurIndex() const { return m_curIndex; }
    engine::Node* getPanelContainer() const { return m_container; }
    engine::Node* getShownPanel() const;
    engine::ui::ListView* getListView() const { return m_listView; }
    engine::ui::Button* getTopArrow() const { return m_btnTop; }
    engine::ui::Button* getBottomArrow() const { return m_btnBottom; }

protected:
    SettingsHubLayer(const std::vector<Category>& rows, float listExtraWidth);
    // Backdrop, separator, back button and the panel box with its panel area.
    void buildFrame();
    // The column; `chosen` starts highlighted (-1: none).
    void buildList(int chosen);
    // What choosing a new row does once the rows show it chosen.
    virtual void rowChosen(int index) = 0;
    void showPanel(int index);
    void highlightRow(int index, bool on);
    void updateArrows();

    const std::vector<Category>& m_rows;
    std::vector<std::string> m_names;
    engine::ui::ListView* m_listView = nullptr;
    engine::Node* m_container = nullptr;
    engine::ui::Button* m_btnTop = nullptr;
    engine::ui::Button* m_btnBottom = nullptr;
    int m_curIndex = 0;

private:
    float m_listExtraWidth;
};
