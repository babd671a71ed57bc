#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

// A chooser inside a card: its button "Button_1" shows the current choice as its title
// (and its identity as its tag); a press opens its list "ListView_1" of entries
// "Button_1_%d", one list open in the whole editor.
class ElementDropList : public engine::Node {
public:
    // What choosing an entry does beyond taking its title and tag.
    enum class EntryKind { Item, SwitchModle, MusicType };

    static ElementDropList* create(const std::string& name);

    bool init() override;
    void onEnter() override;
    engine::ui::Button* getButton() const { return m_button; }
    engine::ui::ListView* getList() const { return m_list; }

    // Fills the list; each entry's tag is its position.
    void setEntries(const std::vector<std::string>& titles, EntryKind kind);
    // Opens or closes the list (at most one open in the editor) and places it above or
    // below the button, whichever half of the screen the button is in.
    void onClickList(engine::Ref* sender);
    void onClickItem(engine::Ref* entry);
    void onClickSwitchModleItem(engine::Ref* entry);
    void onClickItemMusicType(engine::Ref* entry);
    void showListView(engine::Node* node);

    std::string getActorStr() const { return m_actorStr; }
    static constexpr float kEntryHeight = 30.0f;

private:
    void placeList();

    engine::ui::Button* m_button = nullptr;
    engine::ui::ListView* m_list = nullptr;
    std::string m_actorStr;
};
