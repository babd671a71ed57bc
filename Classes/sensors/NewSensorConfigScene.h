#pragma once
// The sensor setup screen (state 43): the sensors the controller link reported, in four
// tabs by kind, one row each, and the mount, register and save exchanges with the
// controller run from its left-hand menu. Everything shown comes from the sensor
// registry's list; the screen keeps no list of its own.
#include <functional>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

struct Sensor;
class PopMenu;

namespace engine {
class Event;
class EventListenerCustom;
class Node;
class Ref;
class Scene;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class NewSensorConfigScene : public engine::Layer {
public:
    static constexpr const char* kLayout = "helpInterface/sensor_setup";
    static constexpr const char* kLayerName = "NewSensorConfig";
    static constexpr const char* kGuideModeName = "sensorGuide";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kBackSound = "backbtn.wav";
    static constexpr const char* kWarnSound = "warn.wav";

    // Button tags the layout gives and the screen dispatches on.
    static constexpr int kBackTag = 13;
    static constexpr int kMountTag = 319;
    static constexpr int kRegisterTag = 320;
    static constexpr int kMobileTab = 600;
    static constexpr int kSpecialTab = 601;
    static constexpr int kRealTab = 602;
    static constexpr int kLineTab = 603;

    // Current operation of an exchange.
    static constexpr int kOperationNone = -1;
    static constexpr int kOperationMount = 1;
    static constexpr int kOperationSave = 2;
    static constexpr int kOperationRegister = 3;

    static constexpr float kSwitchPollSeconds = 0.1f;
    static constexpr float kWatchSeconds = 1.0f / 60.0f;
    static constexpr float kExchangeLimitSeconds = 60.0f;
    static constexpr int kProgressZOrder = 200;
    static constexpr int kNotConnectedZOrder = 100;
    static constexpr int kQuestionZOrder = 104;
    static constexpr int kHelpZOrder = 100;

    // One tab: its button, caption, the kind of sensor it shows, its list and row tags.
    struct Tab {
        int tag;
        const char* button;
        const char* captionKey;
        const char* kind;
        const char* list;
        int rowTagOffset;
        bool anchorMiddleLeft;  // (0, 0.5) for the special rows, (0.5, 0.5) for the real ones
        bool wideContainer;     // inner container 60000 x 100 after each row
        bool lineLook;          // rows show "sensorBg1" in place of "sensorBg"
    };
    static const std::vector<Tab>& tabs();
    // The tab of a tag, or null.
    static const Tab* tabOf(int tag);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(NewSensorConfigScene)
    NewSensorConfigScene() = default;
    ~NewSensorConfigScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "NewSensorConfigScene"; }

    // ---- Tabs and lists ----
    void saveOrGoToNext(engine::Ref* button);
    void goToNextByBtnTag(engine::Ref* button);
    void backBtCall(engine::Ref* sender);
    void sensorSwitchCall(engine::Ref* tab);
    void initMobileSensorView();
    void initSpecialSensorView();
    void initRealSensorView();
    void initLineSensorView();
    void pushMobileSensor(Sensor& sensor);
    void pushSpecialSensor(Sensor& sensor);
    void pushRealSensor(Sensor& sensor);
    void pushLineSensor(Sensor& sensor);
    void removeAllListViewItem();
    void addOnCustomPhySensorChange();
    int getCurListViewIndex() const { return m_initialTabIndex; }
    void initSensorList();
    void switchStateByIndex(int mode);
    void updateBluetoothStatus(float dt);
    void updateSensorValue(float dt);
    void updateMasterSensorValue(float dt);

    // ---- Exchanges with the controller ----
    void mountCall(engine::Ref* sender);
    void registerCall(engine::Ref* sender);
    void saveCall(engine::Ref* sender);
    void stateSwitchUpdate(float dt);
    void myupdate(float dt);

    // ---- Help and guide overlays ----
    void showHelpLayer(bool showHelpPage);
    void showGuide(engine::Node* overlayRoot);
    void removeHelpLayer(engine::Node* node);
    void showGuide2();
    // Starts the card editor's sensor guide with the chosen colour mode; set by the room
    // of the card editor when it loads.
    static std::function<void(int)>& guideAnimationHook();

    // ---- Read by the overlays, the exchanges and tests ----
    engine::Node* getRootNode() const { return m_root; }
    engine::ui::ListView* getRealSensorList() const { return m_realList; }
    engine::ui::ListView* listOf(int tabTag) const;
    engine::ui::Button* getCurrentTab() const { return m_currentTab; }
    int getCurrentOperation() const { return m_currentOperation; }
    float getElapsedTime() const { return m_elapsed; }
    PopMenu* getRegisterDialog() const { return m_registerDialog; }
    PopMenu* getMountDialog() const { return m_mountDialog; }
    PopMenu* getSaveDialog() const { return m_saveDialog; }
    bool getGuideMount() const { return m_guideMount; }
    void setGuideMount(bool mount) { m_guideMount = mount; }
    int getGuideColorMode() const { return m_guideColorMode; }

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void fillTab(const Tab& tab, bool emptyQueue = true);
    // The real list rebuilt at the end of an exchange: the link's queue keeps what the
    // controller's reply made it send (the virtual-sensor table, the switch to mode 1).
    void rebuildRealList();
    void pushRow(const Tab& tab, Sensor& sensor);
    void leave();
    // A dialog with an empty title on this screen; keys are text-table keys, empty for none.
    PopMenu* showDialog(const std::string& contentKey, const std::string& confirmKey,
                        const std::string& cancelKey, int kind, std::function<void()> confirm,
                        std::function<void()> cancel, int zOrder, const std::string& title = "");
    void showNotice(const std::string& contentKey);
    void showSaveQuestion(std::function<void()> cancel);
    bool checkLink();
    void startExchange(int operation);
    // Ends the watch: dialogs away, elapsed time 0, mode 1.
    void endWatch();
    // Takes the exchange's progress dialogs down and shows the sensors as they are.
    void closeExchange();
    void removeDialog(PopMenu*& dialog);
    void onSensorAdd(Sensor* sensor);

    int m_guideColorMode = 0;
    bool m_guideMount = false;
    engine::Node* m_root = nullptr;
    engine::ui::ListView* m_realList = nullptr;
    int m_initialTabIndex = 0;
    PopMenu* m_registerDialog = nullptr;
    PopMenu* m_mountDialog = nullptr;
    PopMenu* m_saveDialog = nullptr;
    int m_currentOperation = kOperationNone;
    float m_elapsed = 0.0f;
    // How long the exchange has waited for the controller to take mode 4.
    float m_switchElapsed = 0.0f;
    engine::ui::Button* m_currentTab = nullptr;
    engine::EventListenerCustom* m_addListener = nullptr;
};
