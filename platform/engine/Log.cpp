#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <atomic>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::FILE* file = nullptr;
    bool echo = true;
    std::size_t capacity = 256;
    std::deque<LogLine> recent;
    std::atomic<unsigned long long> written{0};
};

LogState& state() {
    static LogState* s = new LogState();  // outlives every static that logs at exit
    return *s;
}

char priorityLetter(int priority) {
    switch (priority) {
        case ANDROID_LOG_VERBOSE:
            return 'V';
        case ANDROID_LOG_DEBUG:
            return 'D';
        case ANDROID_LOG_INFO:
            return 'I';
        case ANDROID_LOG_WARN:
            return 'W';
        case ANDROID_LOG_ERROR:
            return 'E';
        default:
            return priority > ANDROID_LOG_ERROR ? 'F' : 'V';
    }
}

std::string format(const char* fmt, va_list args) {
    if (!fmt) return std::string();
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int needed = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (needed < 0) return std::string();
    if (static_cast<std::size_t>(needed) < sizeof small)
        return std::string(small, static_cast<std::size_t>(needed));
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<std::size_t>(needed));
    return text;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    Log::write(ANDROID_LOG_DEBUG, "engine", text);
}

void androidLog(int priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    Log::write(priority, tag ? tag : "", text);
}

void Log::write(int priority, const std::string& tag, const std::string& text) {
    LogLine line{priority, tag, text};
    Sink sink;
    {
        LogState& s = state();
        s.written.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.echo) {
            std::FILE* out = s.file ? s.file : stderr;
            std::fprintf(out, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
            std::fflush(out);
        }
        if (s.capacity > 0) {
            while (s.recent.size() >= s.capacity) s.recent.pop_front();
            s.recent.push_back(line);
        }
        sink = s.sink;
    }
    // Outside the lock, so a sink may log itself.
    if (sink) sink(line);
}

unsigned long long Log::lineCount() { return state().written.load(std::memory_order_relaxed); }

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

bool Log::setOutputFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

std::vector<LogLine> Log::recent() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::vector<LogLine>(s.recent.begin(), s.recent.end());
}

void Log::clearRecent() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.recent.clear();
}

void Log::setRecentCapacity(std::size_t lines) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.capacity = lines;
    while (s.recent.size() > s.capacity) s.recent.pop_front();
}

bool Log::recentContains(const std::string& piece) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const LogLine& line : s.recent) {
        if (line.text.find(piece) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
