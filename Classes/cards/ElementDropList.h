#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Control.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// A chooser inside a card: its button "Button_1" shows the current choice as its title
// (and its identity as its tag); a press opens its list "ListView_1" of entries
// "Button_1_%d", its dial "ControlPotentiometer" or its colour picker
// "ControlColourPicker", one of them open in the whole editor. What the button and the
// entries do is named by a callback name, as card layouts name them.
class ElementDropList : public engine::Node {
public:
    using Handler = std::function<void(engine::Ref*)>;
    // What choosing an entry does beyond taking its title and tag.
    enum class EntryKind { Item, SwitchModle, MusicType, LED, ColorType };

    static ElementDropList* create(const std::string& name);

    bool init() override;
    void onEnter() override;
    engine::ui::Button* getButton() const { return m_button; }
    engine::ui::ListView* getList() const { return m_list; }
    // The list, made empty and hidden when the chooser had none.
    engine::ui::ListView* ensureList();

    // The handler of a callback name; empty for a name the chooser does not know.
    Handler clickHandler(const std::string& callbackName);
    // What a press on "Button_1" runs (laid-out lists by default).
    void setButtonCallback(const std::string& callbackName);
    // Fills the list; each entry's tag is its position.
    void setEntries(const std::vector<std::string>& titles, EntryKind kind);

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
    engine::ui::Button* addEntry(const std::string& title, int tag, EntryKind kind);

    engine::ui::Button* m_button = nullptr;
    engine::ui::ListView* m_list = nullptr;
    std::string m_actorStr;
    bool m_isTouch = false;
};
