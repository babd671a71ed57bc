/*
 * Keeps settings as text in a map in memory and converts to and from bool, int, float and double
 * at the edges. load() fills the map when the instance is made, setters change it and mark it
 * dirty, and a flush hands the serialized map to BackgroundWriter. The result of a write is picked
 * up by a flush, which marks the map dirty again after a failure. holderMutex() guards the
 * instance's life and mutex_ its data; where both are taken, holderMutex() comes first.
 */
#include "engine/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include "engine/BackgroundWriter.h"
#include "engine/FileUtils.h"
#include "engine/KeepAside.h"
#include "engine/Log.h"

namespace engine {

namespace {

std::unique_ptr<UserDefault>& holder() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::mutex& holderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Nine significant digits bring a float back unchanged, 17 a double: 0.1f is stored as
// "0.100000001".
std::string formatNumber(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// Accepts the text only when strtod uses all of it: "1.5" passes, "1.5x" fails and leaves *out
// alone.
bool readDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    *out = v;
    return true;
}

}  // namespace

// The holder owns the instance, so the returned pointer must not be kept across destroyInstance().
UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(holderMutex());
    std::unique_ptr<UserDefault>& instance = holder();
    if (!instance) {
        instance.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
        instance->load();
    }
    return instance.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(holderMutex());
    if (holder()) holder()->flush();
    BackgroundWriter::waitForAll();
    holder().reset();
}

bool UserDefault::flushInstance() {
    std::lock_guard<std::mutex> lock(holderMutex());
    // With no instance there is nothing to save, which counts as success.
    return !holder() || holder()->flush();
}

void UserDefault::flushInstanceInBackground() {
    std::lock_guard<std::mutex> lock(holderMutex());
    if (holder()) holder()->flushInBackground();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {}

// Waits for a write already handed over but saves nothing itself; destroyInstance() flushes before
// it gets here.
UserDefault::~UserDefault() { BackgroundWriter::waitFor(path_); }

void UserDefault::load() {
    std::lock_guard<std::mutex> lock(mutex_);
    BackgroundWriter::waitFor(path_);  // what this process wrote last
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;  // no file yet
    std::string bytes;
    std::string error;
    // The size is checked before reading, so an oversized file never has to fit in memory.
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (!FileUtils::getInstance()->getContents(path_, &bytes)) {
        error = "cannot be read";
    } else if (SettingsFile::parse(bytes, &entries_, &error)) {
        return;
    }
    // Whatever a failed parse may have added is dropped, so no half-read settings are served.
    entries_.clear();
    // Kept for the user; a fresh file is written with the next change.
    const std::string aside = keepAside(path_);
    log("UserDefault: settings file %s is unreadable (%s); %s, starting empty", path_.c_str(), error.c_str(),
        aside.empty() ? "it could not be kept aside" : ("kept aside as " + aside).c_str());
}

// Copies the value out under the lock, so the getters convert the text without holding it.
bool UserDefault::lookup(const std::string& key, std::string* value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    *value = it->second;
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    if (text == "true") return 1;
    if (text == "false") return 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // "2.9" stops strtoll at the dot and goes on through readDouble to give 2. "3000000000" is
    // outside int both ways and gives the default.
    if (end != text.c_str() + text.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        double d = 0.0;  // a number stored as float or double reads as its whole part
        if (!readDouble(text, &d) || !std::isfinite(d) || d < INT_MIN || d > INT_MAX) return defaultValue;
        return static_cast<int>(d);
    }
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string text;
    double v = 0.0;
    if (!lookup(key, &text) || !readDouble(text, &v)) return defaultValue;
    return v;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return lookup(key, &text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, formatNumber(value, 9)); }

void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, formatNumber(value, 17)); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void UserDefault::set(const std::string& key, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    // Storing the same value again leaves dirty_ alone, so repeating a setting on every frame
    // causes no write.
    if (it != entries_.end() && it->second == value) return;
    entries_[key] = std::move(value);
    dirty_ = true;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.erase(key) > 0) dirty_ = true;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // An earlier background failure has to be noted first: it sets dirty_ again, so this flush
    // retries it. The second call, after the wait, takes the outcome of the write just made, and
    // the return value rests on that.
    noteOutcome();
    if (dirty_) handOff();
    BackgroundWriter::waitFor(path_);
    noteOutcome();
    return !dirty_;
}

void UserDefault::flushInBackground() {
    std::lock_guard<std::mutex> lock(mutex_);
    noteOutcome();
    if (dirty_) handOff();
}

void UserDefault::handOff() {
    // The map is serialized under the lock, so the writer gets one consistent state. dirty_ is
    // cleared before the write is known to have worked; noteOutcome() sets it again on failure.
    BackgroundWriter::write(path_, SettingsFile::serialize(entries_));
    dirty_ = false;
}

void UserDefault::noteOutcome() {
    switch (BackgroundWriter::takeOutcome(path_)) {
        case BackgroundWriter::Outcome::Written:
            // dirty_ is left as it is, because changes made since the hand-off are still unsaved.
            // Clearing failing_ lets a later failure be logged again.
            failing_ = false;
            break;
        case BackgroundWriter::Outcome::Failed:
            // Retried after every frame: one line until it works again.
            if (!failing_) log("UserDefault: cannot save the settings to %s", path_.c_str());
            failing_ = true;
            dirty_ = true;
            break;
        case BackgroundWriter::Outcome::None:
            break;
    }
}

}  // namespace engine
