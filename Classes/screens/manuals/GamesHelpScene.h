#pragma once
// The help menu (state 27): the instruction pages, the programming instructions, the
// build manual in the maker's other app, and the common-problems and feedback pages.
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Ref;
class Scene;
namespace ui {
class ListView;
}  // namespace ui
}  // namespace engine

class GamesHelpScene : public engine::Layer {
public:
    struct Entry {
        const char* key;
        int state;         // screen opened, 0 for none
        const char* path;  // web page, empty for none
    };
    static const std::vector<Entry>& entries();
    static constexpr const char* kLayout = "helpInterface/help2_Menu";
    static constexpr float kPageSeconds = 0.15f;
    static constexpr int kDialogZOrder = 300;

    // The web host, the path and "?language=ch|en".
    static std::string pageAddress(const std::string& path);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(GamesHelpScene)
    bool init() override;
    void helpTwoInit();
    void listViewCallback(engine::Ref* sender, int event);
    // Buttons tagged 128 to 130; the menu builds none.
    void buttonTwoCallbackEvent(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // What choosing row `index` does.
    void choose(int index);

    engine::ui::ListView* getListView() const { return m_listView; }
    std::string getDescription() const override { return "GamesHelpScene"; }

private:
    engine::ui::ListView* m_listView = nullptr;
    std::vector<std::string> m_texts;
};
