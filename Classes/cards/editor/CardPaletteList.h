#pragma once

#include <functional>
#include <vector>

namespace engine {
class LayerColor;
class Ref;
struct Size;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// The accordion of category palettes that the card editor and the lessons share: the
// category list numbers its tab buttons, and a tab click closes the open palette and opens
// the tab's own palette right below its panel; and the recycle zone beside it.
namespace cardpalette {

// The card indices of a tab.
using PaletteOf = std::function<std::vector<int>(int tab)>;

// Numbers the tab buttons "Button_1_1" of the list's panels from 0, binds `onTab` to
// them and answers the first (or null).
engine::ui::Button* numberTabs(engine::ui::ListView* list, const std::function<void(engine::Ref*)>& onTab);

// A click on tab `tab`: closes an open palette; opens the tab's palette unless the click
// only closed that same tab. `curTab` follows the open tab. True when a palette opened.
bool clickTab(engine::ui::ListView* list, engine::ui::Button* tab, int& curTab, const PaletteOf& paletteOf);

// The recycle zone over the left half of the category list, hidden until a card is dragged
// over it; its bin picture carries `recycleTag`.
engine::LayerColor* deleteZone(const engine::Size& list, int recycleTag);

}  // namespace cardpalette
