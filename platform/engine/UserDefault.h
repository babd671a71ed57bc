#pragma once
// The engine's key-value settings: bools, ints, floats, doubles and texts
// under text keys, kept in one file in the writable folder. Any byte may occur
// in a key or a value. A change is seen by every read at once and reaches the
// file at the end of its frame: the director flushes after each frame, so the
// changes of one frame are one atomic write; going to the background and
// ending flush at once. A kill leaves the old file or the new one, whole.
#include <cstddef>
#include <mutex>
#include <string>

#include "engine/SettingsFile.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.kv";
    // Settings are short texts; a larger file is not one they wrote. It is kept
    // aside unread (as an unreadable one is) and the settings start empty.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // Created on first use, reading the file of the current writable folder.
    static UserDefault* getInstance();
    // Flushes and forgets the instance; the next getInstance() reads the file
    // again (tests switch writable folders this way).
    static void destroyInstance();
    // Flushes the instance if there is one (the end of a frame, the app's end).
    static bool flushInstance();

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
    // retried by the next flush); true when everything is on disk.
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
    bool failing_ = false;  // the last save failed (logged once until one succeeds)
};

}  // namespace engine
