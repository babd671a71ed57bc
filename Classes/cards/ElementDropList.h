#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Control.h"
#include "engine/ui/WidgetCallBackHandlerProtocol.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// A chooser inside a card, laid out in the card's layout with its button "Button_1",
// which shows the current choice as its title (and its identity as its tag), and
// mostly a hidden list "ListView_1" of entry buttons. A press opens the list, the dial
// "ControlPotentiometer" or the colour picker "ControlColourPicker", one of them open in
// the whole editor. The layout names what the button and the entries run by callback
// names, which the layout loader asks this chooser for.
class ElementDropList : public engine::Node, public engine::ui::WidgetCallBackHandlerProtocol {
public:
    using Handler = std::function<void(engine::Ref*)>;

    ENGINE_CREATE_FUNC(ElementDropList);

    void onEnter() override;
    // The layout's "Button_1" and "ListView_1", null when it has none.
    engine::ui::Button* getButton() const;
    engine::ui::ListView* getList() const;

    // The handler of a callback name; empty for a name the chooser does not know.
    Handler clickHandler(const std::string& callbackName);
    engine::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    // Fills the list with generic entries; each entry's tag is its position.
    void setEntries(const std::vector<std::string>& titles);

    // Opening handlers. While a card is dragged they do nothing, except the sensor list.
    void onClickList(engine::Ref* sender);
    void onClickSensor(engine::Ref* sender);
    void onClickVariable(engine::Ref* sender);
    void onClickMusic(engine::Ref* sender);
    void onClickColor(engine::Ref* sender);
    void onClickPotentiometer(engine::Ref* sender);
    // Entry handlers.
    void onClickItem(engine::Ref* entry);
    void onClickSwitchModleItem(engine::Ref* entry);
    void onClickItemMusicType(engine::Ref* entry);
    void onClickItemLED(engine::Ref* entry);
    void onClickItemColorType(engine::Ref* entry);
    void colourValueChanged(engine::Ref* picker, engine::ui::Control::EventType event);

    // Shows or hides a list, dial or picker of a chooser, keeping at most one open.
    static void showListView(engine::Node* node);
    // The one-time animated help of the dials, over the current scene for 8.8 s.
    static void showDialHelp();

    bool getIsTouch() const { return m_isTouch; }
    void setIsTouch(bool touch) { m_isTouch = touch; }
    std::string getActorStr() const { return m_actorStr; }
    void setActorStr(const std::string& text) { m_actorStr = text; }

    static constexpr float kEntryHeight = 30.0f;
    static constexpr float kButtonWidth = 84.0f;
    // The height of a sound list.
    static constexpr float kSoundListHeight = 132.0f;
    // The setting that says the dial help was shown.
    static constexpr const char* kDialHelpSetting = "isShowDialHelp";

private:
    void placeList();
    void fitList();
    engine::ui::Button* addEntry(const std::string& title, int tag);
    // The chosen entry after "Button_1" took its title and the list was hidden; null
    // without an entry or a button.
    engine::ui::Button* takeTitle(engine::Ref* entry);

    std::string m_actorStr;
    bool m_isTouch = false;
};
