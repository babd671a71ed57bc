#pragma once
// The engine's key-value settings: bools, ints, floats, doubles and texts
// under text keys, kept in one file in the writable folder. Any byte may occur
// in a key or a value. A change is seen by every read at once and reaches the
// file after its frame: the director hands the frame's changes to the
// background writer, one atomic write, off the frame's thread; going to the
// background and ending flush and wait. A kill leaves the old file or the new
// one, whole.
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
    // Flushes, waits for every background write and forgets the instance; the
    // next getInstance() reads the file again (tests switch writable folders
    // this way).
    static void destroyInstance();
    // Flushes the instance if there is one and waits until it is on disk (the
    // app going to the background, its end).
    static bool flushInstance();
    // Hands the instance's unsaved changes to the background writer (the end
    // of a frame).
    static void flushInstanceInBackground();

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
    // retried by the next flush) and waits for it; true when everything is on
    // disk.
    bool flush();
    // The same without waiting: the bytes go to the background writer. A write
    // that failed there leaves the changes unsaved for the next flush.
    void flushInBackground();

    ~UserDefault();

    // The settings file of this instance.
    const std::string& getFilePath() const { return path_; }

private:
    explicit UserDefault(std::string path);
    void load();
    void set(const std::string& key, std::string value);
    void handOff();      // caller holds mutex_
    void noteOutcome();  // caller holds mutex_
    bool lookup(const std::string& key, std::string* value);

    std::mutex mutex_;
    std::string path_;
    SettingsFile::Entries entries_;
    bool dirty_ = false;
    bool failing_ = false;  // the last save failed (logged once until one succeeds)
};

}  // namespace engine
