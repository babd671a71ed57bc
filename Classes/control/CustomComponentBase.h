#pragma once
// The controls a custom joystick is made of: a kind table, the base class every kind derives
// from, and the state all of them share while the user holds them. The ten kinds themselves
// are in CustomComponentKinds.h; how the shared state becomes commands is in
// CustomComponentOutput.cpp, the saved form of the bindings in CustomComponentJson.cpp.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "control/ElectricMachineData.h"
#include "control/RudderData.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "link/records/Sensor.h"

class MapCell;

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// The size of one grid cell; the custom joystick screens set it when they build themselves.
extern engine::Size RECT_SIZE;

namespace gf {

enum CustomCompType : int {
    FourDir = 0,
    HorDir = 1,
    VerDir = 2,
    HorRudder = 3,
    VerRudder = 4,
    WirelessCarFourDir = 5,
    WirelessCarHorDir = 6,
    WirelessCarVerDir = 7,
    WirelessCarHorRudder = 8,
    WirelessCarVerRudder = 9,
};

// A direction of a pad, also the tag of its button.
enum ComponentType : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

enum ComponentState : int { Normal = 0, ToDelete = 1 };

// One row per kind.
struct ComponentKindRow {
    CustomCompType type;
    const char* layout;                            // under the skin folder
    engine::Size cells;                            // wide by high
    std::vector<std::pair<float, float>> offsets;  // (row, column) from the anchor cell
    std::vector<const char*> buttons;              // direction buttons, in pad order; none for a slider
    bool car;
    bool pad;
};
const std::vector<ComponentKindRow>& componentKindRows();
// Null for a value outside 0..9.
const ComponentKindRow* findComponentKind(int type);

using ElectricMachineList = std::vector<ElectricMachineData*>;

class CustomComponentBase : public engine::Node {
public:
    static constexpr const char* kAddSpeedKey = "marchine_add_speed";
    static constexpr const char* kResendKey = "createBaoWen";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kPadSound = "rockerm.wav";
    static constexpr int kCentreAngle = 173;  // the car servo's straight ahead
    static constexpr int kNoServo = 999;

    // A new initialised component of the kind, autoreleased; null outside 0..9.
    static CustomComponentBase* createCustomComponentByType(CustomCompType type);

    ~CustomComponentBase() override;
    bool init() override;
    CustomCompType getType() const { return mComponentType; }
    engine::Size getSize() const { return mSize; }
    std::vector<std::pair<float, float>> getRectVec() const { return mRectVec; }
    bool getIsOnTouch() const { return mIsOnTouch; }

    void setMapCellVec(const std::vector<MapCell*>& cells) { mMapCellVec = cells; }
    std::vector<MapCell*> getMapCellVec() const { return mMapCellVec; }
    void changeState(ComponentState state);
    ComponentState getComponentState() const { return mComponentState; }
    void setEditBtnVisible(bool visible);
    void resetChildrenTouchEnable(bool enable, bool all);
    RudderData* getRudderDataByroupIndex(int group);

    engine::Node* getRootNode() const { return mRootNode; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return mTouchListener; }
    const std::map<int, ElectricMachineList>& getElectricMachineMap() const { return mElectricMachineMap; }
    RudderData* getRudderData() const { return mRudderData; }
    int getRudderGroupIndex() const { return mGroupIndex; }
    const std::map<int, int>& getGroupIndexMap() const { return mGroupIndexMap; }
    const std::vector<ComponentType>& getTouchDirVec() const { return mTouchDirVec; }

    // ----- shared state
    static void resetData();
    static void refreshDuojiVec();
    static void sAutoBackDuojiRegidterNumVecAddData(int reg, int angle);
    static void sAutoBackDuojiRegidterNumVecDeleteData(int reg, int);
    static void sAutoBackDuojiAddNumVecAddData(int group, int value);
    static void sAutoBackDuojiAddNumVecDeleteData(int group, int);

    static std::vector<ElectricMachineList> mAllTouchElectricVec;
    static ElectricMachineList mSingleAllTouchElectricVec;
    static std::vector<Sensor> mDuoJiSensorvec;
    static std::map<int, int> sAutoBackDuojiRegidterNumMap;
    static std::map<int, int> sAutoBackDuoJiMeshAddMap;
    static RudderData* sCurRudderData;

    // ----- held directions and the command output (CustomComponentOutput.cpp)
    void addTouchBtn(ComponentType dir);
    void removeTouchBtn(ComponentType dir);
    void addBtnToMap(ComponentType dir, engine::ui::Button* button);
    void deleteBtnToMap(ComponentType dir, engine::ui::Button* button);
    static void allTouchElectricVecAddData(const ElectricMachineList& list);
    static void allTouchElectricVecRemoveData(const ElectricMachineList& list);
    static void allTouchElectricVecAddSingleData(ElectricMachineData* data);
    static void allTouchElectricVecRemoveSingleData(ElectricMachineData* data);
    static void setCurRudderData(RudderData* data);
    static void sendBaoWen();
    static void sendSuvCarWen();
    static void sendWirelessCarBaoWen();
    static int getMarchineTrueSpeed(const ElectricMachineList& list);
    static void updateCommandsVec(const std::map<int, ElectricMachineList>& groups, int servoGroup,
                                  int angle);
    bool checkBlueToothConnect();

    // ----- the saved form (CustomComponentJson.cpp)
    void dataToJson(rapidjson::Value& entry, rapidjson::Document::AllocatorType& allocator) const;
    void readJsonData(const rapidjson::Value& entry);

    // The motor list of a direction; an absent direction gets an empty one.
    ElectricMachineList& electricList(int dir) { return mElectricMachineMap[dir]; }

protected:
    CustomComponentBase(CustomCompType type);

    // Loads the kind's layout as the root, sized to the cells, and wires the edit button.
    bool loadRoot();
    // The edit button's action: opens the kind's settings pop-up.
    virtual void openSettings() = 0;
    void clearBindings();

    const ComponentKindRow* mRow;
    CustomCompType mComponentType;
    engine::Size mSize;
    std::vector<std::pair<float, float>> mRectVec;
    std::vector<MapCell*> mMapCellVec;
    ComponentState mComponentState = Normal;
    engine::Node* mRootNode = nullptr;
    std::map<int, ElectricMachineList> mElectricMachineMap;
    RudderData* mRudderData = nullptr;  // the controller slider's own; the car slider's current
    int mAddSpeedStep;
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    std::map<int, int> mGroupIndexMap;
    std::map<int, RudderData*> mRudderDataMap;
    int mGroupIndex = 1;
    engine::ui::Button* mEditBtn = nullptr;
    bool mIsOnTouch = false;
    std::vector<ComponentType> mTouchDirVec;
    std::map<int, engine::ui::Button*> mTouchBtnMap;

private:
    void addSpeedTick();
    void resendTick();
    // Takes every binding this component owns out of the shared state.
    void forgetShared();
};

}  // namespace gf
