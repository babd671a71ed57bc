#pragma once
// What both custom joysticks share: the two grids of 2 by 2 cells, the list of five kinds,
// play and edit modes, dragging kinds and placed controls, the placement preview and the drop
// rules, and the layout file. CustomJoystickLayer (the controller's screen) and
// WirelessCarCustomJoytickLayer (a layer of the car's control screen) add their buttons.
#include <map>
#include <string>
#include <vector>

#include "control/CustomComponentBase.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

class MapCell;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class CustomJoystickEditor : public engine::Layer {
public:
    static constexpr const char* kListLayout = "Scene/CustomPonentScene/ComponentListView";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr float kDragStart = 10.0f;
    static constexpr float kDragScale = 0.8f;
    static constexpr float kDeleteFeedbackZone = 4.0f;
    static constexpr float kDeleteDropZone = 2.5f;
    static constexpr std::uint8_t kDeleteFaded = 76;
    static constexpr int kDialogZ = 9999;  // above the car screen's own layers

    enum Mode { EditMode = 0, PlayMode = 1 };

    // ----- building steps
    void createMapCell();
    void createAllComponent();
    void updateUI();
    void createComponentByJson();
    // Writes the layout file; false when it could not be written (the old file stays).
    bool saveComponentData();

    // ----- editing
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void updateSelectCompoentPos(engine::Touch* touch);
    void checkConpoentCanPlace();
    void refreshPlaceMapCellVec(MapCell* cell, std::vector<MapCell*>& out);
    MapCell* getMapCell(int mapIndex, const engine::Vec2& pos) const;
    static engine::Rect RectIntersection(const engine::Rect& a, const engine::Rect& b);
    void placeCompnent();
    void deleteComponent();

    // ----- state read by tests and the host screens
    int getState() const { return mState; }
    const std::vector<gf::CustomComponentBase*>& getComponentVec() const { return mComponentVec; }
    const std::vector<gf::CustomComponentBase*>& getListComponentVec() const { return mListComponentVec; }
    const std::vector<MapCell*>& getAllMapCellVec() const { return mAllMapCellVec; }
    const std::vector<MapCell*>& getPlaceMapCellVec() const { return mPlaceMapCellVec; }
    MapCell* getCurPlaceMapCell() const { return mCurPlaceMapCell; }
    gf::CustomComponentBase* getSelectComponent() const { return mSelectComponent; }
    engine::Node* getListNode() const { return mListNode; }
    engine::Node* getRootLayout() const { return mRootLayout; }
    engine::Node* getDeleteIcon() const { return mDeleteIcon; }
    engine::ui::Button* getEditButton() const { return mEditButton; }
    engine::ui::Button* getCompleteButton() const { return mCompleteButton; }
    const std::vector<engine::Sprite*>& getMapBgSpriteVec() const { return mMapBgSpriteVec; }
    // The full path of the layout file.
    std::string layoutPath() const;

protected:
    // A held pad lets go: only a new press drives again.
    void letGoOfPads();
    CustomJoystickEditor(const char* fileName, std::vector<gf::CustomCompType> listKinds);

    // Loads and places the kind list, then sets the cell size from the room it leaves.
    bool buildList();
    void registerTouches();
    // Saves the layout; when that fails, tells the user (the caller stays in edit mode).
    bool saveOrTell();
    void setMode(Mode mode) { mState = mode; }
    // A control new from the list has settled on a grid.
    virtual void onNewComponentSettled(gf::CustomComponentBase*) {}

    engine::Node* mRootLayout = nullptr;
    engine::Node* mListNode = nullptr;
    std::vector<gf::CustomComponentBase*> mListComponentVec;
    std::vector<engine::Sprite*> mListBgVec;
    int mSelectType = -1;
    gf::CustomComponentBase* mSelectComponent = nullptr;
    std::map<int, std::vector<MapCell*>> mMapCellMap;
    std::vector<MapCell*> mAllMapCellVec;
    MapCell* mCurPlaceMapCell = nullptr;
    std::vector<MapCell*> mPlaceMapCellVec;
    std::vector<engine::Sprite*> mMapBgSpriteVec;
    std::vector<gf::CustomComponentBase*> mComponentVec;
    int mState = PlayMode;
    engine::ui::Button* mEditButton = nullptr;
    engine::ui::Button* mCompleteButton = nullptr;
    engine::Node* mDeleteIcon = nullptr;
    int mListZOrder = 100;
    int mSelectZOrder = 100;
    int mComponentZOrder = 10;

private:
    void clearPreview();
    void settle(gf::CustomComponentBase* component);
    void undo(gf::CustomComponentBase* component, const std::vector<MapCell*>& old);
    void removePlaced(gf::CustomComponentBase* component);
    // The drop-zone rectangle `factor` times the delete icon, in the icon's parent's space.
    engine::Rect deleteZone(float factor) const;
    void showSlot(int slot);
    std::string picture(const std::string& name) const;

    const char* mFileName;
    std::vector<gf::CustomCompType> mListKinds;
    engine::Vec2 mTouchStart;
    float mCell = 0.0f;
};
