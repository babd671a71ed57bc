#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "link/LinkPrompt.h"
#include "link/records/Sensor.h"
#include "link/records/SensorStatus.h"
#include "link/sensors/SensorPhoneType.h"

class SensorPlugin;
struct SensorPhoneValueS;

// The app's record of the sensors the connected main controller registered,
// in order of arrival, with their live readings; plus the phone's own sensors
// (values, permission tips, register numbers, clock). Every change of the list
// raises a named event:
//   "SensorAdd"            user data: the new entry (Sensor*)
//   "sensorDelete" + id    no user data
//   "sensorStatus" + id    user data: the entry whose readings changed (Sensor*)
//   "sensorChange"         no user data
// where id is the register id text ("%x"). A Sensor* handed to listeners is
// valid only until the list next changes; listeners copy what they keep.
// One instance for the whole run; engine thread only.
class SensorTool : public engine::Ref {
public:
    static SensorTool* getInstance();

    // What the registry asks of the programming model; the composition root sets it when
    // the library loads. Kept across destroyInstance.
    struct Hooks {
        // The expansion boards' type codes by board name.
        std::function<std::map<std::string, int>&()> boards;
        // Puts a permission tip up over the running scene; the dialog shown, or null.
        std::function<engine::Node*(LinkPrompt tip)> showPrompt;
    };
    static Hooks& hooks();
    // Ends the instance; the next getInstance makes a fresh one (a new run, in tests).
    static void destroyInstance();

    ~SensorTool() override;
    virtual bool init();

    // ---- Phone-side properties ----
    // A copy of the phone sensor types offered to the phone-sensor block.
    virtual std::vector<SensorPhoneType> getSensorPhoneList() const;
    virtual void setSensorPhoneList(std::vector<SensorPhoneType> list);
    // The permission tip (a dialog node) on screen, or null. A tip that left the
    // screen other than through its buttons (its scene went) no longer counts as open.
    virtual engine::Node* getJurisdiction();
    virtual void setJurisdiction(engine::Node* dialog);
    virtual bool getIsShowAuido() const;
    virtual void setIsShowAuido(bool show);
    virtual bool getIsShowLocation() const;
    virtual void setIsShowLocation(bool show);

    // ---- The controller's sensors ----
    // The list itself; edits in place raise no events.
    std::vector<Sensor>& getSensorList();
    // Appends a copy unless its register id text is listed already.
    void addNewSensor(Sensor& sensor);
    void rmNewSensor(int registerNumber);
    // "sensorDelete" for each entry (still listed while listeners run), then empty.
    void swapVecSensorList();
    // Empties the list, raises "sensorChange" and closes the sensor view
    // (tag 888, name "SensorShowLayer_...") of the running scene.
    void clearSensor();
    // Replaces the reading with the same first value, else appends it.
    void addSensorStatusData(int registerNumber, SensorStatus& status);
    // The first entry with that register id text / type text, else the shared
    // placeholder (register id resp. type text "-1", name "数据错误"). The
    // placeholder is not to be edited.
    Sensor& getSensorData(std::string registerIdText);
    Sensor& getSensorDataByType(std::string typeText);

    // ---- Names ----
    // The kind's name and the suffix joined by a blank for the named type
    // codes, else the text of "sensorless".
    std::string getSensorNameByType(int type, std::string suffix);
    // The same with the index as suffix (none for 0).
    std::string getSensorNameByTypeAndIndex(int type, int index);
    // The smallest positive name number no listed sensor of the type carries.
    int getNameIndexByType(int type);
    // Renames every entry from the current language.
    void refreshSensonName();

    // ---- Type sets (filled on first use) ----
    std::map<std::string, int>& getMapMasterType();
    std::map<std::string, int>& getMapShowPhoneSensorType();
    std::map<int, int>& getMapBoardType();

    // ---- Phone values ----
    // Microphone level; may open the microphone tip first. The text is not used.
    std::string soundSend(std::string text);
    void stopSoundSend();
    bool isAudioEnable();
    void settingAuidoEnable();
    // Light level; no tip. The text is not used.
    std::string lightSend(std::string text);
    // Reads the longitude, then may open the location tip.
    std::string gpslongitude();
    // May open the location tip, then reads the latitude.
    std::string gpslatitude();
    bool isLocationEnable();
    void settingLocationEnable();
    void showTipAudio();
    void showTipLocation();
    void setShowAll(bool show);

    // ---- Value texts (SensorToolValues.cpp) ----
    // A listed sensor's value with its unit: two decimals for the controller's
    // built-in sensors (0x32-0x39) and the microphone sensor (0x3D), the
    // phone's current reading for the phone sensors, else the value text
    // unchanged. Only the type and value texts are read.
    std::string getSensorValueByData(Sensor& sensor);
    // A phone sensor's current value by type code; "不可用" for other codes.
    std::string getSensorValue(int type);

    // ---- Phone sensor registers ----
    // Stores the controller's register number for a phone sensor type; other
    // types change nothing.
    void resetPhoneSensorReg(int type, int registerNumber);
    // The controller's usual register of a type, -1 for types without one.
    int getRgsIdByPhoneType(int type);
    SensorPhoneValueS& getPhoneValues();

    // ---- Phone clock (local time, each read on its own) ----
    int getTimeHour();
    int getTimeMin();
    int getTimeSec();
    // "%02d:%02d:%02d"
    std::string getTime();

protected:
    SensorTool();

private:
    enum class TipKind { Audio, Location };
    void showTip(TipKind kind);
    bool tipOpen();
    // The light text, with two decimals when it has a decimal point.
    std::string lightText();
    void raise(const std::string& name, void* userData);

    SensorPlugin* sensorPlugin = nullptr;
    std::vector<SensorPhoneType> SensorPhoneList;
    engine::RefPtr<engine::Node> Jurisdiction;
    bool IsShowAuido = true;
    bool IsShowLocation = true;
    std::vector<Sensor> vecSensorList;
    Sensor errorSensor;
    std::map<std::string, int> mapMasterType;
    std::map<std::string, int> mapShowPhoneSensorType;
    std::map<int, int> mapBoardType;
};
