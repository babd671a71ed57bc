#pragma once
// One row of the sensor setup screen's lists: the sensor's picture, name, whether it works
// and, by kind, its live value, battery level or colour reading. It keeps itself current
// from the registry's "sensorStatus"/"sensorDelete" events, locates and deletes its sensor
// and opens its live-value panel. When the server offers newer firmware for its sensor it
// shows an update button that fetches the file and hands it to the controller link.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "link/records/Sensor.h"
#include "link/SensorUpdateTarget.h"

class PopMenu;

namespace engine {
class Downloader;
class Event;
class EventCustom;
class HttpClient;
class HttpResponse;
class Node;
class Ref;
class Sprite;
class Touch;
namespace ui {
class ControlPotentiometer;
class ListView;
class Text;
}  // namespace ui
}  // namespace engine

class SensorNode : public engine::ui::Widget, public SensorUpdateTarget {
public:
    static constexpr const char* kLayout = "helpInterface/sensorNode";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr float kTapSlop = 5.0f;
    static constexpr float kSearchLimitSeconds = 5.0f;
    static constexpr float kBarStepSeconds = 0.05f;
    static constexpr float kBarStep = 0.01f;
    static constexpr int kSearchDialogZOrder = 200;
    static constexpr const char* kWarnSound = "warn.wav";
    static constexpr float kUpdatePressDelay = 0.1f;
    static constexpr int kUpdatePromptZOrder = 100;
    static constexpr int kUpdateDialogZOrder = 101;
    static constexpr int kReaskZOrder = 201;
    static constexpr int kUpdateButtonZOrder = 10;

    // Null when init fails.
    static SensorNode* create(const Sensor& sensor, engine::ui::ListView* list, int index);
    SensorNode() = default;
    ~SensorNode() override;

    virtual bool init(const Sensor& sensor, engine::ui::ListView* list, int index);
    virtual int getCurrentSensorIndex() const { return m_currentSensorIndex; }
    virtual void setCurrentSensorIndex(int index) { m_currentSensorIndex = index; }
    virtual int getCurrentViewIndex() const { return m_currentViewIndex; }
    virtual void setCurrentViewIndex(int index) { m_currentViewIndex = index; }
    virtual bool getIsSearching() const { return m_isSearching; }
    virtual void setIsSearching(bool searching) { m_isSearching = searching; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void showImageByIsActive(bool active);
    void refreshWirelessSensorData(Sensor& sensor);
    void createShowDataLayer();
    void sensorSearchCall(engine::Ref* sender);
    void sensorDeleteCall(engine::Ref* sender);
    void sensorValueShow(engine::Ref* sender);
    void deletedCallback(int index);
    void sensorValueUpdate(float dt);
    void updateBar(float dt);
    void setValueShow(std::string& text);
    void initBatteryBar();

    // ---- Firmware update (SensorNodeUpdate.cpp) ----
    void addUpdateSensorUi(Sensor sensor);
    void sensorUpdateTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sensorUpdate(engine::Ref* sender);
    void downSensorFinsh();
    void deleteUpdateBg() override;
    void showUpdateBg();
    void hideUpdateBg();
    void deleteNote();
    void Application_StartSensorUpdateCallFunc(engine::EventCustom* event);
    engine::ui::Button* getUpdateButton() const { return m_updateButton.get(); }
    bool getUpdateShown() const { return m_updateShown; }
    PopMenu* getUpdateDialog() const { return m_updateDialog.get(); }

    const Sensor& getSensor() const override { return m_sensor; }
    bool getTapFlag() const { return m_tap; }
    bool getIsActive() const { return m_active; }
    int getBatteryLevel() const { return m_batteryLevel; }
    engine::Node* getLayoutRoot() const { return m_root; }
    engine::ui::ControlPotentiometer* getActiveDial() const { return m_activeDial; }
    engine::ui::ControlPotentiometer* getDisabledDial() const { return m_disabledDial; }
    std::string getDescription() const override { return "SensorNode"; }

    // The panel a type code opens: "ColorSensorLayer", ... or "" for none.
    static std::string panelNameForType(int type);
    // "00", "01" and "02" mean the sensor works.
    static bool isWorking(const std::string& workState);
    // A text's leading number (hexadecimal or decimal); 0 when there is none.
    static int hexNumber(const std::string& text);
    static int wholeNumber(const std::string& text);

private:
    engine::Node* child(const std::string& name) const;
    void showText(const std::string& name, const std::string& text);
    void placeNameAt(const std::string& marker);
    // Puts the stored sensor of that register and type on the configuration's deleted list.
    static void markForRemoval(const std::string& registerId, const std::string& typeText);
    // Whether a shown Find or Delete button of the row lies under the point.
    bool onOtherButton(const engine::Vec2& worldPoint) const;
    void stepDials(float target);
    // The registry's entry of this row's own sensor (same type code and register id).
    const Sensor* registryEntry() const;
    void startSensorQuery();
    void sensorQueryAnswered(engine::HttpResponse* response);
    void sensorFileArrived(const std::string& identifier);
    void sensorFileFailed(const std::string& identifier);
    // Shows `dialog` as the update dialog, on the running scene.
    void showUpdateDialog(PopMenu* dialog);
    void startTransfer();
    // Where the update badge stands on the card, and how large it is drawn.
    void placeUpdateBadge(engine::ui::Button* badge);

    Sensor m_sensor;
    int m_currentSensorIndex = 0;
    int m_currentViewIndex = 0;
    bool m_isSearching = false;
    // Set before the first touch, so a wired sensor that is unplugged before anyone touched
    // its row still slides out of the list.
    bool m_tap = true;
    engine::Vec2 m_touchStart;
    bool m_active = false;
    int m_batteryLevel = 0;
    engine::ui::ListView* m_list = nullptr;
    engine::Node* m_root = nullptr;
    engine::Sprite* m_activeIcon = nullptr;
    engine::Sprite* m_inactiveIcon = nullptr;
    engine::ui::Text* m_nameText = nullptr;
    engine::ui::ControlPotentiometer* m_activeDial = nullptr;
    engine::ui::ControlPotentiometer* m_disabledDial = nullptr;
    PopMenu* m_deleteDialog = nullptr;
    engine::RefPtr<engine::ui::Button> m_updateButton;
    bool m_updateShown = false;
    engine::RefPtr<PopMenu> m_updateDialog;
    // One per query; a cancelled query's download finishes on its own and changes nothing.
    std::vector<std::unique_ptr<engine::Downloader>> m_downloaders;
};
