#pragma once
// The engine's key-value settings: bools, ints, floats, doubles and texts
// under text keys, kept in one file in the writable folder and written
// atomically on every change. Any byte may occur in a key or a value.
#include <mutex>
#include <string>

#include "engine/SettingsFile.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.kv";

    // Created on first use, reading the file of the current writable folder.
    static UserDefault* getInstance();
    // Forgets the instance; the next getInstance() reads the file again
    // (tests switch writable folders this way).
    static void destroyInstance();

    // A missing key, or a value that is not of the asked kind, gives the
    // default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    void deleteValueForKey(const std::string& key);

    // Writes the file when a change is not saved yet (a failed write is
    // retried here); true when everything is on disk.
    bool flush();

    // The settings file of this instance.
    const std::string& getFilePath() const { return path_; }

private:
    explicit UserDefault(std::string path);
    void load();
    void set(const std::string& key, std::string value);
    bool save();  // caller holds mutex_
    bool lookup(const std::string& key, std::string* value);

    std::mutex mutex_;
    std::string path_;
    SettingsFile::Entries entries_;
    bool dirty_ = false;
};

}  // namespace engine
