/*
 * Sends SQL text to Java and turns the single answer text of a query into cells. Statements return
 * nothing; queries go to `getItem`, whose answer is split first and decoded cell by cell
 * afterwards, so a decoded '@' or '&' cannot be taken for a separator. The caller gets either a
 * value that owns its cells or a hand-allocated table that has to be given back. No state is kept
 * here between calls.
 */
#include "bridge/LocalStorage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kClass = "PelfinLocalStorage";
constexpr const char* kTag = "QVLocalStorage_android";
constexpr const char kSeparator[] = "@&";
constexpr std::size_t kSeparatorLength = 2;
// Traces show the start of a long answer or cell only; documents can be large.
constexpr int kTraceLength = 256;

void trace(const char* name) { engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "%s", name); }

void runStatement(const char* method, const char* sql, const char* traceName) {
    {
        JavaStaticCall call(kClass, method, "(Ljava/lang/String;)V");
        // A null statement goes to Java as empty text. The trace below follows even when the
        // method was not found, so it does not prove that a statement ran.
        if (call.found()) call.callVoid(call.string(sql ? sql : ""));
    }
    trace(traceName);
}

void runPlain(const char* method, const char* traceName) {
    {
        JavaStaticCall call(kClass, method, "()V");
        call.callVoid();
    }
    trace(traceName);
}

// Reads digits up to the first other character: "12x" gives 12, "-3" and "" give 0. The cap is
// tested after every digit, so `value` never grows far enough to overflow a long long.
int leadingNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// True when some byte of the word is '%'.
bool hasPercent(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    // Turns each '%' byte into zero and leaves every other byte non-zero.
    const std::uint64_t x = word ^ (kOnes * '%');
    // Subtracting 1 from a zero byte sets its top bit, and `~x` keeps that bit only for bytes
    // below 0x80. A borrow can mark the neighbour too, but only when a real zero byte exists, so
    // the yes or no stays exact.
    return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

int traceLength(const std::string& text) {
    return text.size() < static_cast<std::size_t>(kTraceLength) ? static_cast<int>(text.size())
                                                                : kTraceLength;
}

std::string askJava(const char* sql, int rows, int cols) {
    JavaStaticCall call(kClass, "getItem", "(Ljava/lang/String;II)Ljava/lang/String;");
    if (!call.found()) return std::string();
    return call.callString(call.string(sql ? sql : ""), static_cast<jint>(rows), static_cast<jint>(cols));
}

}  // namespace

bool LocalStorageAnswer::hasRow(int row) const {
    if (row < 1 || row > rows || cols <= 0) return false;
    // Row 0 is the column names, so result row 1 of 3 columns needs (1 + 1) * 3 = 6 cells.
    std::size_t end = (static_cast<std::size_t>(row) + 1) * static_cast<std::size_t>(cols);
    return end <= cells.size();
}

std::string localStorageDecodeCell(const char* piece, std::size_t length) {
    // Decoding only shortens: written in place, cut to size at the end.
    // Words without a '%' are copied whole.
    std::string out(length, '\0');
    char* const dst = &out[0];
    std::size_t w = 0;
    std::size_t i = 0;
    while (i < length) {
        if (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, piece + i, 8);
            if (!hasPercent(word)) {
                std::memcpy(dst + w, &word, 8);
                w += 8;
                i += 8;
                continue;
            }
        }
        // Goes byte by byte through at most one word's worth, then lets the outer loop try whole
        // words again.
        for (const std::size_t end = std::min(length, i + 8); i < end;) {
            if (piece[i] != '%') {
                dst[w++] = piece[i++];
                continue;
            }
            // Only the four sequences the Java part writes are decoded.
            if (i + 2 < length) {
                int hi = hexDigit(piece[i + 1]);
                int lo = hexDigit(piece[i + 2]);
                int value = (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
                // Decoded output is not looked at again: "%2540" gives "%40", not '@'. A -1
                // matches none, so "%4G" stays as it is.
                if (value == 0x25 || value == 0x40 || value == 0x26 || value == 0x00) {
                    dst[w++] = static_cast<char>(value);
                    i += 3;
                    break;
                }
            }
            dst[w++] = '%';
            ++i;
        }
    }
    out.resize(w);
    return out;
}

// For "1@&2@&id@&name@&7@&Ann" the counts are 1 and 2, and the (1 + 1) * 2 = 4 cells are id, name,
// 7 and Ann. The counts are not checked against the cells found, so ask `hasRow` before reading a
// row.
LocalStorageAnswer localStorageSplitAnswer(const std::string& answer) {
    LocalStorageAnswer result;
    const char* data = answer.data();
    std::size_t size = answer.size();
    std::size_t start = 0;
    int piece = 0;
    while (true) {
        std::size_t end = answer.find(kSeparator, start, kSeparatorLength);
        std::size_t stop = end == std::string::npos ? size : end;
        if (piece == 0) {
            result.rows = leadingNumber(answer.substr(start, stop - start));
        } else if (piece == 1) {
            result.cols = leadingNumber(answer.substr(start, stop - start));
            // Room for the cells the counts promise, as far as the answer can
            // hold them (each takes a separator at least).
            std::size_t promised =
                (static_cast<std::size_t>(result.rows) + 1) * static_cast<std::size_t>(result.cols);
            result.cells.reserve(std::min(promised, (size - stop) / kSeparatorLength));
        } else {
            result.cells.push_back(localStorageDecodeCell(data + start, stop - start));
        }
        ++piece;
        if (end == std::string::npos) break;
        start = end + kSeparatorLength;
    }
    // Fewer than two pieces: no counts at all.
    if (piece < 2) {
        // A lone "5" was read as a row count above; it is dropped here.
        result.rows = 0;
        result.cols = 0;
    }
    return result;
}

void localStorageOpen() { runPlain("openDatabase", "localStorageOpen"); }

void localStorageFree() { runPlain("destory", "localStorageFree"); }

void localStorageCreateTable(const char* sql) { runStatement("createTable", sql, "localStorageCreateTable"); }

void localStorageSetItem(const char* sql) { runStatement("setItem", sql, "localStorageSetItem"); }

void localStorageUpdate(const char* sql) { runStatement("updateItem", sql, "localStorageUpdate"); }

void localStorageRemoveItem(const char* sql) { runStatement("removeItem", sql, "localStorageRemoveItem"); }

void localStorageClearTable(const char* sql) { runStatement("clear", sql, "localStorageClearTable"); }

LocalStorageAnswer localStorageQuery(const char* sql) {
    std::string answer = askJava(sql, 0, 0);
    engine::log("localStorageGetItem--%.*s", traceLength(answer), answer.c_str());
    return localStorageSplitAnswer(answer);
}

char** localStorageGetItem(const char* sql, int& rows, int& cols) {
    // `rows` and `cols` are sent to Java before they are overwritten, so the caller must set them
    // first.
    std::string answer = askJava(sql, rows, cols);
    engine::log("localStorageGetItem--%.*s", traceLength(answer), answer.c_str());
    LocalStorageAnswer split = localStorageSplitAnswer(answer);
    rows = split.rows;
    cols = split.cols;

    // One slot more for the closing null, so an empty answer still gives a table to free.
    char** table = new char*[split.cells.size() + 1];
    for (std::size_t i = 0; i < split.cells.size(); ++i) {
        const std::string& text = split.cells[i];
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        table[i] = copy;
        engine::log("localStorageGetItem--i-%d-ptrs-%.*s", static_cast<int>(i), traceLength(text), copy);
    }
    table[split.cells.size()] = nullptr;
    if (!split.cells.empty()) {
        engine::log("localStorageGetItem--%.*s", traceLength(split.cells[0]), table[0]);
    }
    return table;
}

void localStorageFreeTable(char** table) {
    if (!table) return;
    // Stops at the first null, so a cell pointer set to null by a caller would hide the ones after
    // it.
    for (char** cell = table; *cell; ++cell) delete[] * cell;
    delete[] table;
}

int localStorageInfo(void*, int, char**, char**) { return 0; }
