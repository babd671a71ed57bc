#pragma once
// The build-manual list (state 29): the server's manuals in two tabs, official and expert,
// each a scroll view of tiles three to a row. It registers with the server client while it
// shows, so download reports reach the tiles.
#include "engine/EventKeyboard.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "net/ManualListView.h"
#include "screens/manuals/DownloaderBuild.h"

namespace engine {
class Event;
class Ref;
class Scene;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class SetupManualLayer : public engine::Layer, public ManualListView {
public:
    static constexpr const char* kLayout = "helpInterface/help2_setup";
    static constexpr float kTileWidth = 875.0f;
    static constexpr float kTileHeight = 430.0f;
    static constexpr float kColumnStep = 290.0f;
    static constexpr int kPerRow = 3;

    // Tile i of a list of m: x 147.5, 437.5 or 727.5; the first row at the top.
    static engine::Vec2 tilePosition(int i, int m);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(SetupManualLayer)
    SetupManualLayer() = default;
    ~SetupManualLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::Node* getSlvwMaster() override;
    virtual void setSlvwMaster(engine::ui::ScrollView* list);
    engine::Node* getCurScrollView() override;
    virtual enumDownStatues getCurStaues() const { return m_status; }
    virtual void setCurStaues(enumDownStatues status) { m_status = status; }

    void addManualLayer();
    void setManualPosition(DownloaderBuild* tile, int i);
    void setMasterManualPosition(DownloaderBuild* tile, int i);
    void onBtnOfficialMasterTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    engine::Size getInitSize() const { return engine::Size(kTileWidth, kTileHeight); }
    float getMaxContainOffset() const;
    engine::ui::ScrollView* getOfficialList() const { return m_official; }
    engine::ui::ScrollView* getMasterList() const { return m_master; }

private:
    engine::ui::ScrollView* m_official = nullptr;
    engine::ui::ScrollView* m_master = nullptr;  // counted reference
    enumDownStatues m_status = DownStatuesNone;
    int m_officialCount = 0;
    int m_masterCount = 0;
};
