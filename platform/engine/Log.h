#pragma once
// The engine's log: a printf-style engine log and an Android-style log with
// tags and priorities. Lines go to stderr (or a file), to an optional sink
// and into a short in-memory record that tests read. Safe from any thread.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Priorities of the Android-style log (the phone's numbering).
enum AndroidLogPriority : int {
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
};

struct LogLine {
    int priority = ANDROID_LOG_DEBUG;
    std::string tag;
    std::string text;
};

// The engine log: tag "engine", priority debug.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

void androidLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    // Called for every line, on the thread that logs; null removes it.
    static void setSink(Sink sink);

    // Lines go to this file (appended) instead of stderr; an empty path, or
    // a file that cannot be opened, means stderr again.
    static bool setOutputFile(const std::string& path);
    // Turns the stderr/file output off or on; the record and sink still see
    // every line.
    static void setEcho(bool echo);

    // The last lines, oldest first.
    static std::vector<LogLine> recent();
    static void clearRecent();
    static void setRecentCapacity(std::size_t lines);
    // True when a recorded line's text contains the piece.
    static bool recentContains(const std::string& piece);
    // Lines written since the process started, from every thread.
    static unsigned long long lineCount();

    // Used by both entry points; the text is taken as is.
    static void write(int priority, const std::string& tag, const std::string& text);
};

}  // namespace engine
