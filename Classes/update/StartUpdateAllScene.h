#pragma once
// A list of items to be updated together, each with an information button, and one
// update button that leaves the screen and announces "startUpdateAll". The opener
// pushes its scene; both buttons pop it.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "update/StructStartUpdateContent.h"

namespace engine {
class Scene;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class StartUpdateAllScene : public engine::Layer {
public:
    static constexpr const char* kStartEvent = "startUpdateAll";
    static constexpr int kRowButtonTag = 1001;

    static engine::Scene* createScene(std::string titleKey, std::vector<StructStartUpdateContent> items);
    // Null when the layer cannot initialise.
    static StartUpdateAllScene* create(std::vector<StructStartUpdateContent> items);

    using engine::Layer::init;
    virtual bool init(std::vector<StructStartUpdateContent> items);
    void oneUpdateSensorClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void promptClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::ui::ListView* getListView() const { return m_list; }
    engine::ui::Button* getUpdateButton() const { return m_update; }

private:
    void initUI();
    void initList();

    std::vector<StructStartUpdateContent> m_items;
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Button* m_update = nullptr;
};
