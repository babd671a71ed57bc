#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "config/QueryUpdateResult.h"
#include "config/Skin.h"
#include "config/UpdateResultData.h"
#include "config/manual.h"
#include "config/sensorUpdateStruct.h"
#include "engine/Node.h"
#include "link/records/Sensor.h"
#include "link/records/firmWare.h"

class JoystickData;

// Interface language.
enum eLanguageType : int {
    LanguageChinese = 0,
    LanguageEnglish = 1,
};

// Robot mode.
enum eModeType : int {
    ModeSelfBalancing = 0,
    ModeFreeControl = 1,
    ModeGoAnywhere = 13,
};

// Which family of screens is in use.
enum eCarMode : int {
    CarModeKitRobot = 0,
    CarModeWirelessCar = 1,
};

// Panel the settings screen opens with.
enum ePercentScene : int {
    PercentSceneUser = 0,
    PercentSceneAbout = 1,
    PercentSceneUpdate = 2,
    PercentSceneAdvanced = 3,
    PercentSceneAdvanced2 = 4,
    PercentSceneAdvanced3 = 5,
};

// ---- Product type, server addresses and release flags (process-wide) ----

// API base addresses (scheme and host, no trailing slash); the deployment's values from load
// on, restored by ConfigDataManager::setTavoType.
extern const char* QVbotFormalUrl;
extern const char* QVbotFormalUrl2;
extern const char* QVbotInFormalUrl;
// Server-side module name of the update requests for the current product type.
extern std::string typeStr;

// Release flags; ConfigDataManager::resetPubilcVersion gives them their launch values.
extern int VersionDivision;             // sent as "is_publish"
extern int UpdateSensorUserType;        // sent as "user_group" in sensor-update requests
extern bool isShowSetting;              // show the developer start-up settings first
extern int userType;                    // sent as "myself" in the firmware-update query
extern int ManualIsPublish;             // sent as "is_publish" in manual requests
extern bool ConfigIsForceSensorUpdata;  // offer sensor updates even for equal versions
extern bool ConfigIsForceUpdataFirm;    // every controller firmware entry needs installing
extern bool IsDevelopmentBoard;         // development-board mode
// The version sent for every part when the firmware update is forced.
extern const char* const forceUpdateFirmV;

// One get/set pair of the model, getter first. Getters of texts and lists return copies;
// setters replace the whole value.
#define KIT_CONFIG_FIELD(Type, Name, ...)               \
protected:                                              \
    Type m_##Name{__VA_ARGS__};                         \
                                                        \
public:                                                 \
    virtual Type get##Name() const { return m_##Name; } \
    virtual void set##Name(Type value) { m_##Name = std::move(value); }

// The one configuration object: the user's settings (kept in "config.json" in the writable
// folder), values the controller reports, state shared between screens, and the lists of
// skins, build manuals, sensors and firmware. Engine thread only.
class ConfigDataManager : public engine::Node {
public:
    static constexpr const char* kConfigFileName = "config.json";
    // Settings key noting that the first-run language has been taken from the phone.
    static constexpr const char* kPhoneLanguageKey = "phoneLanguage";
    static constexpr int kBatteryHistorySize = 6;

    // The phone's readings through the link, for the live sensor values; the neutral
    // answers when there is no link.
    class PhoneReadings {
    public:
        virtual ~PhoneReadings() = default;
        virtual bool isLocationEnable() { return false; }
        virtual std::string gpslongitude(std::string /*key*/) { return std::string(); }
        virtual std::string gpslatitude(std::string /*key*/) { return std::string(); }
        virtual int getTimeHour() { return 0; }
        virtual int getTimeMin() { return 0; }
        virtual int getTimeSec() { return 0; }
        virtual std::string lightSend(std::string /*key*/) { return std::string(); }
        virtual std::string soundSend(std::string /*key*/) { return std::string(); }
    };

    // What the configuration asks of the rooms above it (the platform, the link, the
    // sensor registry, the server client); the composition root sets these when the
    // library loads. Kept across destroyInstance.
    struct Hooks {
        // The phone's network type; -1 means no network.
        std::function<int()> networkType;
        // The server client's "latest version" flag.
        std::function<void(bool)> setLastVersion;
        // The link, when there is one, stops waiting for the firmware list.
        std::function<void()> firmwareListAnswered;
        // The firmware version the controller reported: kind 1 balance, 2 voice, 3 the rest.
        std::function<std::string(int kind)> installedFirmware;
        // The sensor registry's live list and its set of expansion-board type codes.
        std::function<std::vector<Sensor>&()> sensorList;
        std::function<std::map<int, int>&()> boardTypes;
        // A catalogue's download address on the current server.
        std::function<std::string(std::string address)> serverAddress;
        // The link's phone readings; asking makes the link when there is none.
        std::function<PhoneReadings*()> phoneReadings;
        // Shows the update-notes popup over the running scene.
        std::function<void(const std::string& text)> showPromptList;
    };
    static Hooks& hooks();

    // The one object; created on the first call and kept until the process ends.
    static ConfigDataManager* getInstance();
    // Frees the object; the next getInstance() constructs a fresh one (a new run).
    static void destroyInstance();

    // Empties the text lists, the picture, the sensor lists, the firmware lists and the
    // skins; the fixed lists, the manuals, the maps and the update record stay.
    bool init() override;

    // ---- Fields, in slot order ----
    KIT_CONFIG_FIELD(int, SkinIndex, 1)
    KIT_CONFIG_FIELD(int, DashboardType, 0)
    KIT_CONFIG_FIELD(int, SteeringFGearNum, 0)
    KIT_CONFIG_FIELD(int, SteeringOffsetNum, 0)
    KIT_CONFIG_FIELD(int, SteeringNum, 70)

protected:
    eLanguageType m_LanguageType{LanguageEnglish};
    // What the language is when nothing valid is stored: English, or the phone's on the first run.
    eLanguageType m_defaultLanguage{LanguageEnglish};

public:
    virtual eLanguageType getLanguageType() const { return m_LanguageType; }
    // A value other than Chinese or English is taken as the default: English, or the phone's
    // language on the first run.
    virtual void setLanguageType(eLanguageType value);

    KIT_CONFIG_FIELD(int, ModeType, ModeSelfBalancing)
    KIT_CONFIG_FIELD(bool, Offline, false)
    KIT_CONFIG_FIELD(bool, SlaveState, false)
    KIT_CONFIG_FIELD(bool, EightColorState, false)
    KIT_CONFIG_FIELD(int, ItemToggle, 0)
    KIT_CONFIG_FIELD(int, AppEffect, 1)
    KIT_CONFIG_FIELD(int, RobotEffect, 1)
    KIT_CONFIG_FIELD(double, RobotVolume, 100.0)
    KIT_CONFIG_FIELD(int, SensorNum, 4)
    KIT_CONFIG_FIELD(int, FirmNum, 0)
    KIT_CONFIG_FIELD(int, SoundNum, 0)
    KIT_CONFIG_FIELD(int, Speechrecognition, 1)
    KIT_CONFIG_FIELD(int, Chargingboot, 1)
    KIT_CONFIG_FIELD(bool, FirmwarePopMenu, false)
    KIT_CONFIG_FIELD(std::string, SversionSoundStr)
    KIT_CONFIG_FIELD(int, Carrobot, 0)
    KIT_CONFIG_FIELD(int, Percentscene, PercentSceneUser)
    KIT_CONFIG_FIELD(bool, IsCanelExit, false)
    KIT_CONFIG_FIELD(bool, IsAngleAction, false)
    KIT_CONFIG_FIELD(long, PidAP, 0)
    KIT_CONFIG_FIELD(long, PidAD, 0)
    KIT_CONFIG_FIELD(long, PidSP, 0)
    KIT_CONFIG_FIELD(long, PidSI, 0)
    KIT_CONFIG_FIELD(long, PidAngle, 0)
    KIT_CONFIG_FIELD(long, PidSpeed, 0)
    KIT_CONFIG_FIELD(std::vector<std::string>, ImageArr)
    KIT_CONFIG_FIELD(std::vector<std::string>, ImageSelectArr)
    KIT_CONFIG_FIELD(std::vector<std::string>, AngleArr)
    KIT_CONFIG_FIELD(int, TempIndex, -1)
    KIT_CONFIG_FIELD(bool, IsEnterOtherScene, false)
    KIT_CONFIG_FIELD(int, CarMode, CarModeKitRobot)
    KIT_CONFIG_FIELD(std::vector<manual>, buildManualData)
    KIT_CONFIG_FIELD(unsigned int, manualCount, 0)
    KIT_CONFIG_FIELD(std::string, UserRightsCenter)
    KIT_CONFIG_FIELD(int, Gyro, 0)
    KIT_CONFIG_FIELD(int, ConstantSpeed, 0)
    KIT_CONFIG_FIELD(int, ElectricityTag, 0)
    KIT_CONFIG_FIELD(int, ManualPageIndex, 0)
    KIT_CONFIG_FIELD(float, NodeSizeWidth, 0.0f)

public:
    // ---- config.json ----
    // Reads the document `name` of the writable folder into the model (see the source for
    // which members are taken). A missing file is created empty; a file that does not parse
    // leaves the model as it is.
    void LoadingJson(const std::string& name);
    // Writes the model as the document `name` of the writable folder, replacing it
    // atomically. A file there that does not parse is first kept aside as `name` + ".bad".
    // False when the document could not be written (the old file then stays whole).
    bool SaveConfigJson(const std::string& name);
    // The same, the writing left to the engine's background writer: returns at once, and a
    // failure is logged there. Reading the file through the engine waits for the write.
    void SaveConfigJsonInBackground(const std::string& name);
    // The compact text of the document that SaveConfigJson writes.
    std::string buildConfigJson() const;
    // Rewrite the stored document without its member "sensor", respectively "dotMatrix". A
    // missing or unparsable file is left untouched.
    void removeAllSensor(const std::string& name);
    void removeDot(const std::string& name);

    // Accepted robot Bluetooth names: a found device is listed when its name contains one.
    std::vector<std::string>& getDeviceBlueName() { return deviceBlueName; }
    // The classic joystick's key bindings, created with the model.
    JoystickData* getJoystickData() const { return joystickData; }
    // The dot-matrix picture (stored as "dotMatrix").
    std::vector<int> getImageDisplay() const { return imageDisplay; }
    void setImageDisplay(const std::vector<int>& picture) { imageDisplay = picture; }
    // The status bar's battery smoothing, six entries, not saved.
    std::array<int, kBatteryHistorySize>& getBatteryHistory() { return batteryHistory; }

    // Scroll offset of item `index`: -(index * step), cut toward zero.
    int getScrollPositionByIndex(int index, float step) const;
    // When enabled, logs "<label>-><first 20 bytes as two hex digits and a blank each>".
    void printMessage(const std::string& label, const unsigned char* bytes, bool enabled) const;

    // ---- Resource paths ----
    // "skin00<SkinIndex>/" followed by name.
    std::string fullPathForSkin(const std::string& name) const;
    // The language folder ("ch/" or "en/") followed by name.
    std::string fullPathForLanguage(const std::string& name) const;
    // "ch" or "en".
    std::string getCurLanguage() const;
    // Copies the shipped resource `name` into the writable folder unless a file of that name
    // is there already. False when the name would leave the writable folder, the resource
    // is missing or the copy cannot be written.
    bool copyFile(const std::string& name);
    // True for a single file name that stays in its folder: not empty, not "." or "..", no
    // "/" or "\", no control characters. Names from outside pass it before becoming files.
    static bool isSafeFileName(const std::string& name);

    // ---- Skins ----
    void addSkinVector(const std::vector<Skin>& skins);
    void deleteSkinVector();
    std::vector<Skin> getSkinVector() const { return skinVector; }
    void removeSkinByType(int type);
    void modifyDowingByType(int type, bool flag);
    void modiyPauseStateByType(int type, bool flag);
    // Writes text to path + fileName, replacing the file atomically; false when the folder
    // is missing, the write fails or fileName is not a safe file name.
    bool saveSkinFile(const std::string& text, const std::string& fileName, const std::string& path);

    // ---- Build manuals ----
    void clearManualVector();
    void addManualElement(const manual& item);
    size_t getBuildManualSize() const { return m_buildManualData.size(); }
    // A copy of official manual `index`; an index beyond the list gives an empty record.
    manual getbuildManElement(size_t index) const;
    std::vector<manual>& getBuildMasterManualData() { return buildMasterManualData; }
    void print_build_manual() const;

    // ---- Sensor lists of the configuration ----
    // True exactly for the registered type codes ("0x50", "0x33", ...; lower case).
    bool isAddSensorVec(const std::string& typeText) const;
    // The controller's register table arrived: rebuilds the list from it with fresh names
    // and saves.
    void CCResetSensor(const std::vector<Sensor>& list);
    // Keeps user names by nameNum, then replaces the list with the registered entries.
    void resetSensorVector(const std::vector<Sensor>& list);
    // Names the entries, keeps the registered ones and saves.
    void registerSensor(std::vector<Sensor> list);
    void refreshSensorName();
    // Copies name1 and workStates of `sensor` into entry `index`; nothing for a bad index.
    void modifySensor(size_t index, const Sensor& sensor);
    // Exchanges two entries and saves; nothing for a bad index.
    void swapSensor(size_t a, size_t b);
    void deleteAllSensor();
    void addSensor(const std::vector<Sensor>& list);
    // Marks for deletion every entry named like entry `index`.
    void deleteSensor(size_t index);
    // Marks the sensor (register id, type code) for deletion once: the stored entry when the
    // stored list holds it, else the registry's record (a sensor mounted but not registered,
    // or of a kind the stored list leaves out). Nothing for a sensor neither list holds.
    void markSensorForRemoval(const std::string& registerId, const std::string& typeText);
    std::vector<Sensor> getRemainSensorVector();
    // What the controller is to keep when the deletions are saved: the remaining stored
    // sensors, then the registry's sensors that are neither stored nor marked. Refreshes the
    // remaining list as getRemainSensorVector does.
    std::vector<Sensor> getKeptSensorVector();
    std::vector<Sensor> getDeletedSensorVector() const { return deletedSensors; }
    void cleanRemAndDelVector();
    // Keeps the remaining sensors and saves; the argument is not used.
    void deleteSensorByNum(const std::vector<int>& list);
    // The stored list (what config.json holds).
    const std::vector<Sensor>& getConfigSensors() const { return configSensors; }

    // ---- Sensor names and pictures ----
    // Text of "VS" + typeText, followed by suffix.
    std::string getSensorNameByType(const std::string& typeText, const std::string& suffix) const;
    // A record from a sensor frame: registerId byte 4, typeText byte 5, name; null gives an
    // empty record.
    Sensor registerSensorName(const unsigned char* bytes) const;
    std::string getSenImageNameByType(const std::string& typeText, const std::string& suffix) const;
    std::string getLineSenImageNameByType(const std::string& typeText) const;

    // ---- The sensor registry's live list ----
    std::vector<Sensor>& getSensorVector();
    void setSensorVectorVersion(size_t index, const std::string& version);
    void setSensorVectorVersion(const Sensor& sensor, const std::string& version);
    void resetSensorVoltageByIndex(size_t index, float battery, const std::string& stateText,
                                   const Sensor& sensor);
    // Display text of the reading of the first live sensor of that type; the text of
    // "UnableValue" when there is none.
    std::string getSensorValueByType(const std::string& typeText);
    // Snapshot of the wired sensors (kind "00"), and whether they changed since; every check
    // empties the snapshot.
    void saveWirelessSensor();
    bool isNewWirelessSensor();

    // ---- Sensor-firmware update items ----
    sensorUpdateStruct& getSensorUpdateData() { return sensorUpdateData; }
    void setSensorUpdateDataCId(const std::string& text) { sensorUpdateData.cId = text; }
    void setSensorUpdateDataregisterId(const std::string& text) { sensorUpdateData.registerId = text; }
    void serverInitSensorLocal(const rapidjson::Value& document);
    std::map<std::string, std::string>& getSensorUpdateMap() { return sensorUpdateMap; }
    std::map<std::string, std::string>& getSensorCableUpdateMap() { return sensorCableUpdateMap; }
    std::vector<bool>& getVIsUpdateSensorContinue() { return vIsUpdateSensorContinue; }
    bool isUpdateSensorContinue(const std::string& indexText) const;

    // ---- Firmware and voice-library catalogue ----
    // Fills the firmware list from the server's firmware-list reply. A reply that is no list
    // (not a JSON object, a refusal, wrongly typed members) keeps the list and answers false;
    // "status" counts in any reply the server did not refuse, and one without "info" is an
    // empty list.
    bool serverInitFirmLocal(const std::string& text);
    // Fill the firmware list from "sensor/<name>", respectively the voice list from
    // "sound/<name>", in the writable folder.
    void serverInitLocal(const std::string& name);
    void serverInitLocal1(const std::string& name);
    std::vector<firmWare> getFirmVector() const { return firmVector; }
    std::vector<firmWare> getSoundVector() const { return soundVector; }
    std::string selectBinNameByID(const std::string& id) const;
    std::string selectVersionNameByID(const std::string& id) const;
    void eraseFirmOne();
    void eraseSoundOne();
    void deleteFirmById(const std::string& id);
    void deleteSoundById(const std::string& id);
    // Removes every entry equal to entry `index` in name, version, notes and file name.
    void deleteFirmByIndex(size_t index);
    void deleteZuFirmMember(const std::vector<int>& positions);
    // Copies id, name, version, notes and file name of `entry` into entry `index`.
    void modifyFirm(size_t index, const firmWare& entry);
    void deleteFirmAllMember();
    void deleteSoundAllMember();
    // Drops the entries whose file in "sensor/" (firmware) or "sound/" (voice library) is
    // missing or empty: such a file is never offered to the controller.
    void keepInstalledFiles();
    // Rewrites the stored document without its member "firm".
    void removeAllFirm(const std::string& name);
    // Whether the entry of that kind and version needs installing.
    bool checkVersion(const std::string& id, const std::string& version) const;
    // Keeps the entries that need installing; whether any are left.
    bool checkUpgradeList();

    // Update selections; setting one empties all four first.
    void setSingleFirmUpdate(const std::vector<std::string>& list);
    void resetFirmUpdateZu(const std::vector<std::string>& list);
    void resetFirmUpdateAll(const std::vector<std::string>& list);
    void resetSpeech(const std::vector<std::string>& list);
    std::vector<std::string> getSingleFirmUpdate() const { return singleFirmUpdate; }
    std::vector<std::string> getFirmUpdateZu() const { return firmUpdateZu; }
    std::vector<std::string> getFirmUpdateAll() const { return firmUpdateAll; }
    std::vector<std::string> getSpeech() const { return speech; }

    // The modal popup with an update's change notes; it closes on its OK button.
    void addPromptList(const std::string& text);

    // Texts of the controller's update answers and transfer results.
    QueryUpdateResult getQueryUpdateResult(int code) const;
    UpdateResultData getUpdateResultDate(int code, int module) const;

    // ---- Product type and release flags ----
    // Stores the type, restores the server addresses and sets typeStr.
    void setTavoType(int type);
    int getTavoType() const { return tavoType; }
    // Gives every release flag its launch value.
    void resetPubilcVersion();
    // The deployment's base addresses that setTavoType restores (the build settings unless
    // set here); applied at once.
    static void setServerBaseAddresses(const std::string& formal, const std::string& formal2,
                                       const std::string& informal);

protected:
    ConfigDataManager();
    ~ConfigDataManager() override;

    // Reads and parses the stored document; false when it is missing or not a JSON object.
    bool readStoredDocument(const std::string& path, rapidjson::Document* doc) const;
    // Rewrites the stored document without `member`.
    void removeStoredMember(const std::string& name, const char* member);
    // Takes the first-run language from the phone.
    void chooseFirstRunLanguage();
    // Reads a description file of "sensor/" or "sound/" into `list`.
    void readDescriptionFile(const std::string& folder, const std::string& name, bool voice,
                             std::vector<firmWare>* list);
    void clearUpdateSelections();

    std::vector<std::string> deviceBlueName;
    JoystickData* joystickData = nullptr;
    std::vector<int> imageDisplay;
    std::array<int, kBatteryHistorySize> batteryHistory{};

    std::vector<Sensor> configSensors;
    std::vector<Sensor> remainSensors;
    std::vector<Sensor> deletedSensors;
    sensorUpdateStruct sensorUpdateData;
    std::map<std::string, std::string> sensorUpdateMap;
    std::map<std::string, std::string> sensorCableUpdateMap;
    std::vector<bool> vIsUpdateSensorContinue;
    std::map<std::string, std::string> wirelessSensorMap;

    std::vector<firmWare> firmVector;
    std::vector<firmWare> soundVector;
    std::vector<std::string> speech;
    std::vector<std::string> singleFirmUpdate;
    std::vector<std::string> firmUpdateZu;
    std::vector<std::string> firmUpdateAll;

    std::vector<Skin> skinVector;
    std::vector<manual> buildMasterManualData;

    int tavoType = -1;

private:
    // Keeps aside a file at the path that is not a readable document, before it is replaced;
    // true when the file was read into `old` and stays.
    bool keepUnreadableAside(const std::string& path, std::string* old) const;

    static ConfigDataManager* s_instance;
};

#undef KIT_CONFIG_FIELD
