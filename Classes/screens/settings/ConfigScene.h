#pragma once
// The settings hub (state 10): eight categories in a scrolling column on the left and
// the chosen category's panel in the framed box on the right. The panel shown first
// follows the configuration's Percentscene, so that a screen opened from a panel comes
// back to it.
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "screens/settings/SettingsHubLayer.h"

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

class ConfigScene : public SettingsHubLayer {
public:
    using Category = SettingsHubLayer::Category;
    // The eight categories in list order (index = row tag).
    static const std::vector<Category>& categories();
    static constexpr int kAdvancedIndex = 4;
    static constexpr int kSensorListIndex = 8;

    // The category shown first for a Percentscene value, -1 for none.
    static int entryIndex(int percentscene);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ConfigScene)
    ConfigScene();
    ~ConfigScene() override;

    bool init() override;
    void LeftListInit();
    void backBtnClick(engine::Ref* sender, int event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // Copies a resource file into the writable folder under the same name.
    bool copyFile(const std::string& name);

    std::string getDescription() const override { return "ConfigScene"; }

private:
    void rowChosen(int index) override;
};
