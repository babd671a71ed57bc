#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

// The name to show for a robot, from three sources in order: an alias list the
// installation may provide ("bluetoothDir/bluetoothService.json"), the names saved
// on this phone ("bluetoothDir/bluetoothLocal.json") and the default names shipped
// with the app ("bluetoothName/bluetLocalName.json"). A robot with neither alias
// nor saved name gets a default name, saved at once so that it keeps it. Device
// ids are compared byte for byte. Created on first use, kept for the run.
class BlueAliasManager : public engine::Ref {
public:
    static BlueAliasManager* getInstance();
    // Ends the instance; the next getInstance reads the default names again.
    static void destroyInstance();

    ~BlueAliasManager() override;

    virtual std::vector<std::string> getRandomBlueName() const { return m_randomBlueName; }
    virtual void setRandomBlueName(std::vector<std::string> names) { m_randomBlueName = std::move(names); }
    virtual std::string getPlatformKey() const { return m_platformKey; }
    virtual void setPlatformKey(std::string key) { m_platformKey = std::move(key); }

    // Alias, else saved name, else a default name (then saved); empty only when all three
    // give nothing. The flags of the lookups and of saveData change nothing.
    std::string readDataForUserId(std::string id);
    std::string getServiceNameForUuid(std::string id, bool flag = false);
    std::string getLocalNameForUuid(std::string id, bool flag = false);
    // The default name the clock picks (seconds modulo the count), saved for the device.
    std::string getRandomNameForUuid(std::string id, bool flag = false);
    // Saves a name for the device. A saved file that cannot be read is kept aside as
    // NAME.bad and a fresh one written; false only when nothing could be written.
    bool saveData(std::string id, std::string name, bool flag = false);
    // The part of saveData that updates an existing file: the first entry of the id, or a
    // new one at the end.
    bool addBlueData(std::string id, std::string name);
    void loadStringforLocalPath(std::string path);

    std::string getLocalFilePath() const { return m_localFilePath; }
    std::string getServiceFilePath() const { return m_serviceFilePath; }

    static BlueAliasManager* m_blueAliasManager;

protected:
    BlueAliasManager();

private:
    bool writeFresh(const std::string& id, const std::string& name);

    std::vector<std::string> m_randomBlueName;
    std::string m_localFilePath;
    std::string m_serviceFilePath;
    std::string m_platformKey;
};
