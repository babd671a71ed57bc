#pragma once

#include <string>
#include <vector>

#include "engine/Layer.h"

// Screens of a higher room: only the types of the weak slots below, never used here.
class BluetoothlistScene;
class BlueAutoConnectLayer;
class BlueConnectScene;
class MainScene;

// The names users give to robots, one per controller Bluetooth address, kept in
// "bluetooth.json" of the writable folder together with the speech-recognition
// flag. It is also where the open device-list screen and automatic-connection
// panel register themselves, so the link can hand them found devices.
// One instance for the whole run; engine thread only.
class BlueNameData : public engine::Layer {
public:
    static constexpr const char* kFileName = "bluetooth.json";
    static constexpr int kDefaultNameCount = 11;

    static BlueNameData* getInstance();
    // Ends the store; the next getInstance makes a fresh one (a new run, in tests).
    static void destroyInstance();

    bool init() override;

    // Speech-recognition flag: 0 not known, 1 off, 2 on.
    virtual int getSpeechrecognition() const { return m_speechrecognition; }
    virtual void setSpeechrecognition(int flag) { m_speechrecognition = flag; }
    virtual std::vector<std::string> getBlueUuID() const { return m_blueUuID; }
    virtual void setBlueUuID(std::vector<std::string> ids) { m_blueUuID = std::move(ids); }
    virtual std::vector<std::string> getBlueName() const { return m_blueName; }
    virtual void setBlueName(std::vector<std::string> names) { m_blueName = std::move(names); }
    // Weak pointers: the screens set themselves on entering and clear on leaving.
    virtual BluetoothlistScene* getCurBluetoothlistLayer() const { return m_curBluetoothlistLayer; }
    virtual void setCurBluetoothlistLayer(BluetoothlistScene* layer) { m_curBluetoothlistLayer = layer; }
    virtual BlueAutoConnectLayer* getBlueAutoConnectLayer() const { return m_blueAutoConnectLayer; }
    virtual void setBlueAutoConnectLayer(BlueAutoConnectLayer* layer) { m_blueAutoConnectLayer = layer; }
    virtual BlueConnectScene* getCurBlueConnectScene() const { return m_curBlueConnectScene; }
    virtual void setCurBlueConnectScene(BlueConnectScene* scene) { m_curBlueConnectScene = scene; }
    virtual MainScene* getCurMainSceneLayer() const { return m_curMainSceneLayer; }
    virtual void setCurMainSceneLayer(MainScene* scene) { m_curMainSceneLayer = scene; }
    virtual std::vector<std::string> getRandomBlueName() const { return m_randomBlueName; }
    virtual void setRandomBlueName(std::vector<std::string> names) { m_randomBlueName = std::move(names); }

    // The saved name of the robot, or "" (missing file, corrupt file, unknown
    // address). A corrupt file sets the flag to 1; an unknown address takes the
    // flag from the file.
    std::string readData(std::string address);
    // Saves the name for the robot, creating the file when needed; every entry of
    // the address is renamed. The file is replaced atomically. False when nothing
    // could be saved: a file that does not parse is left as it is.
    bool saveData(std::string address, std::string name);
    // One default name, taken out of the pool.
    std::string getCurRandomName();
    // One default name, saved for the address at once.
    std::string getCurRandomName(std::string address);

    // 1 to 15 bytes and no ASCII punctuation (spaces and multi-byte characters pass).
    bool checkTextChineseOrNumberOrLetter(std::string name);
    // True when a byte is neither an ASCII letter, a digit nor '_'; false for "".
    bool hasSpecialCharacters(std::string text);
    // Pieces between whole delimiters, empty pieces included; "" gives none.
    std::vector<std::string> split(std::string text, std::string delimiter);
    // Copies a shipped resource to the same relative path in the writable folder;
    // true when at least one byte was written.
    bool copyFile(const std::string& path);

    // The text keys of the shipped default names, in their fixed order; the pool holds keys.
    static const std::vector<std::string>& defaultNames();

protected:
    BlueNameData() = default;

private:
    std::string filePath() const;
    void refillPool();

    int m_speechrecognition = 0;
    std::vector<std::string> m_blueUuID;
    std::vector<std::string> m_blueName;
    BluetoothlistScene* m_curBluetoothlistLayer = nullptr;
    BlueAutoConnectLayer* m_blueAutoConnectLayer = nullptr;
    BlueConnectScene* m_curBlueConnectScene = nullptr;
    MainScene* m_curMainSceneLayer = nullptr;
    std::vector<std::string> m_randomBlueName;
};
