#pragma once
// The dance result popup: three fixed score rows and a close button. It swallows every
// touch, so nothing below it reacts while it is shown. Nothing opens it yet.
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class ListView;
}
}  // namespace engine

class DanceSuccess : public engine::Layer {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(DanceSuccess)

    bool init() override;
    void initScoreList();
    void quitClick(engine::Ref* sender, int type);
    void selectedItemEvent(engine::Ref* sender, int type);

    engine::ui::ListView* getScoreList() const { return m_list; }

private:
    std::vector<std::string> m_icons = {"success_icon_1.png", "success_icon_2.png", "success_icon_3.png"};
    std::vector<std::string> m_names = {"miss", "great", "perfect"};
    std::vector<std::string> m_scores = {"18", "28", "38"};
    engine::Sprite* m_backdrop = nullptr;
    engine::ui::ListView* m_list = nullptr;
};
