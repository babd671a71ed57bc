#pragma once

#include <string>
#include <vector>

#include "cards/CardScene.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class LayerColor;
class MenuItemToggle;
class Ref;
namespace ui {
class ListView;
class ScrollView;
}  // namespace ui
}  // namespace engine

// What the card editor and the lesson share: the layout with the scrolling card canvas, the
// sliding menu of category palettes, the delete zone shown while a card is dragged, the
// play toggle and the back key.
class CardEditorLayer : public engine::Layer, public CardScene {
public:
    // What the card controller asks of the current card screen.
    engine::Node* getCardCanvas() const override { return m_canvas; }
    engine::Node* getRootLayout() const override { return m_rootNode; }
    engine::Rect getDeleteZoneBox() const override;
    bool isDeleteZoneShown() const override { return m_isDeleteZoneShown; }
    void showLayerColor(bool show) override;
    void unlockPlayToggle() override;

    // Palettes: numbers the tabs and opens the first.
    void listInit() override;
    virtual void onClickRadioButton(engine::Ref* tabButton);
    // Slides the category menu in or out (its "Button_1").
    void showMenuList(engine::Ref* sender);

    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // The back key: ignored under the dial help, spent on an open two-button dialog,
    // else the back button.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    virtual void backBtnClick(engine::Ref* sender) = 0;

    engine::MenuItemToggle* getPlayToggle() const { return m_playToggle; }
    engine::ui::ListView* getCategoryList() const { return m_categoryList; }
    int getCurTab() const { return m_curTab; }

    static constexpr int kRecycleTag = 1001;

protected:
    // The card indices of a palette tab for the current model.
    virtual std::vector<int> paletteOfTab(int tab) const = 0;
    // The sound of the menu's slide button.
    virtual const char* menuSound() const = 0;

    void listenToKeys();
    // Loads the screen's layout: the canvas goes into "ScrollView_1" (returned, null when the
    // layout has none), the palettes are "Node_1"'s "ListView_1", the slide and back buttons
    // are wired. False when the layout cannot be loaded.
    bool loadLayout(const std::string& path, engine::ui::ScrollView** scroll);
    void setPanelTitles();
    void buildDeleteZone();

    engine::Node* m_canvas = nullptr;
    engine::Node* m_rootNode = nullptr;
    engine::ui::ListView* m_categoryList = nullptr;
    bool m_isMenuShown = true;
    engine::LayerColor* m_deleteZone = nullptr;
    bool m_isDeleteZoneShown = false;
    engine::MenuItemToggle* m_playToggle = nullptr;
    int m_curTab = -1;
};
