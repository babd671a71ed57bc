#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::FILE* file = nullptr;
    bool echo = true;
    std::size_t capacity = 256;
    // The last lines, a ring: `first` is the oldest of the `kept`, and stays 0 until
    // the ring is full. A used slot keeps its strings' room, so recording a line into
    // it takes nothing from the heap: blocks log a line each as they are read.
    std::vector<LogLine> ring;
    std::size_t first = 0;
    std::size_t kept = 0;
    const LogLine& keptAt(std::size_t k) const { return ring[(first + k) % ring.size()]; }
    void keep(int priority, std::string_view tag, std::string_view text) {
        if (capacity == 0) return;
        LogLine* slot = nullptr;
        if (kept < capacity) {
            if (kept == ring.size()) ring.emplace_back();
            slot = &ring[kept++];
        } else {
            slot = &ring[first];
            first = (first + 1) % ring.size();
        }
        slot->priority = priority;
        slot->tag.assign(tag);
        slot->text.assign(text);
    }
    std::atomic<unsigned long long> written{0};
    // No echo, no sink and no record: a line is only counted, and not built first.
    std::atomic<bool> unheard{false};

    // Under the mutex, after any change of the three.
    void updateUnheard() { unheard.store(!echo && !sink && capacity == 0, std::memory_order_relaxed); }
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

// Appends value as printf's %f writes it when value * 1e6 is known closely
// enough to round it to printf's whole number of millionths, below 2^52.
// Either the computed product is whole (a size in pixels, halves, 64ths of a
// font unit): it is then within a quarter of the exact one. Or value is a
// float (a coordinate passed on): its 24 bits times 1e6 need at most 38, so
// the product is exact and rounds as printf rounds it, to nearest, ties to
// even. False otherwise.
bool appendSixDecimals(double value, std::string& out) {
    constexpr double kWhole = 4503599627370496.0;  // 2^52
    const double scaled = value * 1e6;
    if (!(scaled < kWhole && scaled > -kWhole)) return false;
    auto whole = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(whole) != scaled) {
        if (static_cast<double>(static_cast<float>(value)) != value) return false;
        whole = static_cast<std::int64_t>(std::nearbyint(scaled));
    }
    const std::uint64_t units =
        whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    if (std::signbit(value)) out += '-';
    char digits[32];
    char* end = std::to_chars(digits, digits + 20, units / 1000000).ptr;
    *end++ = '.';
    std::uint64_t fraction = units % 1000000;
    for (int i = 5; i >= 0; --i) {
        end[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(digits, static_cast<std::size_t>(end + 6 - digits));
    return true;
}

// Lines whose only conversions are a bare %s, %d, %f or %% are written here, as
// printf writes them: printf's %f alone costs more than building a block, and
// blocks log their sizes. False for any other format, which printf then takes.
bool formatPlain(const char* fmt, va_list args, std::string& out) {
    const std::size_t length = std::strlen(fmt);
    const char* const end = fmt + length;
    auto nextConversion = [end](const char* from) {
        return static_cast<const char*>(std::memchr(from, '%', static_cast<std::size_t>(end - from)));
    };
    for (const char* p = nextConversion(fmt); p; p = nextConversion(p + 2)) {
        // A '%' that ends the text reads the terminating zero.
        if (p[1] != 's' && p[1] != 'd' && p[1] != 'f' && p[1] != '%') return false;
    }
    out.reserve(2 * length + 16);
    va_list copy;
    va_copy(copy, args);
    // Room for any finite double in fixed notation with six decimals.
    char number[384];
    const char* text = fmt;
    for (const char* p = nextConversion(fmt); p; p = nextConversion(text)) {
        out.append(text, static_cast<std::size_t>(p - text));
        ++p;
        text = p + 1;
        if (*p == '%') {
            out += '%';
        } else if (*p == 's') {
            const char* piece = va_arg(copy, const char*);
            out += piece ? piece : "(null)";
        } else if (*p == 'd') {
            const char* last = std::to_chars(number, number + sizeof number, va_arg(copy, int)).ptr;
            out.append(number, static_cast<std::size_t>(last - number));
        } else {
            const double value = va_arg(copy, double);
            if (appendSixDecimals(value, out)) continue;
            if (std::isfinite(value)) {
                // Rounded exactly, as printf rounds.
                const char* last =
                    std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 6).ptr;
                out.append(number, static_cast<std::size_t>(last - number));
            } else {
                const int written = std::snprintf(number, sizeof number, "%f", value);
                if (written > 0) out.append(number, static_cast<std::size_t>(written));
            }
        }
    }
    out.append(text, static_cast<std::size_t>(end - text));
    va_end(copy);
    return true;
}

std::string format(const char* fmt, va_list args) {
    if (!fmt) return std::string();
    std::string plain;
    if (formatPlain(fmt, args, plain)) return plain;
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

// Every entry point ends here.
void record(int priority, std::string_view tag, std::string_view text) {
    Log::Sink sink;
    {
        LogState& s = state();
        s.written.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.echo) {
            std::FILE* out = s.file ? s.file : stderr;
            std::fprintf(out, "%c/%.*s: %.*s\n", priorityLetter(priority), static_cast<int>(tag.size()),
                         tag.data(), static_cast<int>(text.size()), text.data());
            std::fflush(out);
        }
        sink = s.sink;
        s.keep(priority, tag, text);
    }
    // Outside the lock, so a sink may log itself.
    if (sink) sink(LogLine{priority, std::string(tag), std::string(text)});
}

// True when the line is only to be counted.
bool unheard() {
    LogState& s = state();
    if (!s.unheard.load(std::memory_order_relaxed)) return false;
    s.written.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace

void log(const char* fmt, ...) {
    if (unheard()) return;
    // A line without conversions is its format.
    if (fmt && !std::strchr(fmt, '%')) {
        record(ANDROID_LOG_DEBUG, "engine", fmt);
        return;
    }
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    record(ANDROID_LOG_DEBUG, "engine", text);
}

void androidLog(int priority, const char* tag, const char* fmt, ...) {
    if (unheard()) return;
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    record(priority, tag ? tag : "", text);
}

void Log::write(int priority, const std::string& tag, const std::string& text) {
    record(priority, tag, text);
}

unsigned long long Log::lineCount() { return state().written.load(std::memory_order_relaxed); }

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
    s.updateUnheard();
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
    s.updateUnheard();
}

std::vector<LogLine> Log::recent() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<LogLine> lines;
    lines.reserve(s.kept);
    for (std::size_t k = 0; k < s.kept; ++k) lines.push_back(s.keptAt(k));
    return lines;
}

void Log::clearRecent() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.first = 0;
    s.kept = 0;
}

void Log::setRecentCapacity(std::size_t lines) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The newest that fit, oldest first.
    std::vector<LogLine> newest;
    const std::size_t keep = std::min(s.kept, lines);
    newest.reserve(keep);
    for (std::size_t k = s.kept - keep; k < s.kept; ++k)
        newest.push_back(std::move(s.ring[(s.first + k) % s.ring.size()]));
    s.ring = std::move(newest);
    s.first = 0;
    s.kept = s.ring.size();
    s.capacity = lines;
    s.updateUnheard();
}

bool Log::recentContains(const std::string& piece) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (std::size_t k = 0; k < s.kept; ++k) {
        if (s.keptAt(k).text.find(piece) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
