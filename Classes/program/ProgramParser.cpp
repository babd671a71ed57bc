/*
 * Compiles statement text by table: each keyword row is translated once into a list of typed
 * fields, and a statement then walks the fields of the first row that fits it. parse cuts the text
 * at ";" and hands the pieces to parseOne, which splits off the bar numbers, picks the row and
 * writes hex digits field by field. parseResults runs parse and turns each hex text into bytes, so
 * the hex text is the common form behind both results and the echo. The compiled rows are shared
 * by all parsers and only read once built.
 */
#include "program/ProgramParser.h"

#include "program/InstructionFormat.h"
#include "program/ProgramParserRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace {

// Bytes written per kind: Fixed, Byte and Nibbles one, Word and MotorWord two, Number three, Zeros
// as many as the field says. The fields of a row must add up to ten bytes, or the bar numbers
// appended after them miss bytes 10-13.
enum class FieldKind : unsigned char { Fixed, Byte, Word, MotorWord, Number, Nibbles, Zeros };

// Argument 0 is the leading number, 1.. the positional arguments.
struct Field {
    FieldKind kind;
    int first;   // argument, fixed value or zero count
    int second;  // second argument of a nibble pair
};

// The byte values a text holds; a row whose test holds a byte the head lacks
// cannot match, which spares most of the substring searches.
struct ByteSet {
    std::uint64_t bits[4] = {0, 0, 0, 0};

    explicit ByteSet(const std::string& text) {
        for (const char c : text) {
            // Without the cast, a byte above 127, as in UTF-8 text, could turn negative and index
            // outside bits. The top two bits choose the word and the low six the bit in it: 'a'
            // (97) sets bit 33 of bits[1].
            const unsigned byte = static_cast<unsigned char>(c);
            bits[byte >> 6] |= std::uint64_t{1} << (byte & 63);
        }
    }
    // True when each byte value set here is also set in other. Order and repetition are not
    // covered, so a true result still needs the substring search.
    bool within(const ByteSet& other) const {
        return (bits[0] & ~other.bits[0]) == 0 && (bits[1] & ~other.bits[1]) == 0 &&
               (bits[2] & ~other.bits[2]) == 0 && (bits[3] & ~other.bits[3]) == 0;
    }
};

struct CompiledRow {
    // Points into the static list behind statementRows(), which is const and so never moves its
    // elements.
    const StatementRow* row;
    std::string test;
    ByteSet testBytes;
    std::string::size_type headLength;
    std::vector<Field> fields;
    std::string fixedDigits;  // the fixed bytes as typed, two digits each, in field order
    // True when a field takes argument 1 or higher; otherwise parseOne skips splitting the
    // arguments at commas.
    bool readsPositional;
};

// -1 marks a character that is no digit. compile asks isFixedDigit first, and str_to_hex turns the
// -1 into 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Fixed bytes are typed with upper-case digits, so "b1" stays a field.
bool isFixedDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Argument numbers in a layout are single digits: "w2" gives 2, and "wL" gives 0.
int argumentOf(char c) { return c == 'L' ? 0 : c - '0'; }

// Reads the layout token by token: "A3 21 wL z6" becomes two Fixed fields, a Word of argument 0
// and a Zeros of six, with "A321" in fixedDigits.
CompiledRow compile(const StatementRow& row) {
    CompiledRow out{
        &row, row.test, ByteSet(row.test), static_cast<std::string::size_type>(row.headLength), {},
        {},   false};
    const std::string layout = row.layout;
    std::string::size_type at = 0;
    while (at < layout.size()) {
        // After the last blank find returns npos; min turns that into the end of the layout, so
        // the last token is taken and the loop then stops.
        const std::string::size_type end = std::min(layout.find(' ', at), layout.size());
        const std::string token = layout.substr(at, end - at);
        at = end + 1;
        if (token.size() == 2 && isFixedDigit(token[0]) && isFixedDigit(token[1])) {
            out.fields.push_back({FieldKind::Fixed, hexDigit(token[0]) * 16 + hexDigit(token[1]), 0});
            out.fixedDigits += token;
            // Passes over the positional check below, where first would be taken for an argument
            // number although it holds a byte value here.
            continue;
        }
        const int argument = token.size() > 1 ? argumentOf(token[1]) : 0;
        switch (token[0]) {
            case 'b':
                out.fields.push_back({FieldKind::Byte, argument, 0});
                break;
            case 'w':
                out.fields.push_back({FieldKind::Word, argument, 0});
                break;
            case 'm':
                out.fields.push_back({FieldKind::MotorWord, argument, 0});
                break;
            case 'n':
                out.fields.push_back({FieldKind::Number, argument, 0});
                break;
            case 'h':
                out.fields.push_back(
                    {FieldKind::Nibbles, argument, token.size() > 2 ? argumentOf(token[2]) : 0});
                break;
            case 'z':
                out.fields.push_back({FieldKind::Zeros, std::atoi(token.c_str() + 1), 0});
                break;
            default:
                // A token with another first letter adds no field, so the check on fields.back()
                // must not run for it.
                continue;
        }
        const Field& field = out.fields.back();
        // A Zeros field keeps its count in first, so without this exclusion "z8" would pass for
        // argument 8.
        if (field.kind != FieldKind::Zeros && (field.first > 0 || field.second > 0)) {
            out.readsPositional = true;
        }
    }
    return out;
}

const std::vector<CompiledRow>& compiledRows() {
    // Built on the first call and kept in row order, on which the first-match choice in parseOne
    // depends.
    static const std::vector<CompiledRow> rows = [] {
        std::vector<CompiledRow> compiled;
        for (const StatementRow& row : statementRows()) {
            compiled.push_back(compile(row));
        }
        return compiled;
    }();
    return rows;
}

// As the C library's atoi: leading blanks, a sign, digits; 0 without digits.
int readInteger(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

const char kLowerDigits[] = "0123456789abcdef";

void appendByte(std::string& out, unsigned value) {
    out += kLowerDigits[(value >> 4) & 0xF];
    out += kLowerDigits[value & 0xF];
}

void appendWord(std::string& out, int value) {
    // The conversion to unsigned wraps, so a negative number comes out as two's complement: -1
    // gives "ffff". Bits above the low 16 are dropped.
    const unsigned bits = static_cast<unsigned>(value);
    appendByte(out, (bits >> 8) & 0xFF);
    appendByte(out, bits & 0xFF);
}

// floor(x) as a saturated 32-bit integer and the hundredths of what lies above it.
void appendNumber(std::string& out, double x) {
    // NaN skips the block below and is written as 000000.
    std::int32_t whole = 0;
    unsigned hundredths = 0;
    if (!std::isnan(x)) {
        const double floored = std::floor(x);
        // The range is checked on the double because converting an out-of-range double to an
        // integer is undefined. A saturated value keeps hundredths at 0, and appendWord then takes
        // its low 16 bits: ffff at the upper limit, 0000 at the lower.
        if (floored > std::numeric_limits<std::int32_t>::max()) {
            whole = std::numeric_limits<std::int32_t>::max();
        } else if (floored < std::numeric_limits<std::int32_t>::min()) {
            whole = std::numeric_limits<std::int32_t>::min();
        } else {
            whole = static_cast<std::int32_t>(floored);
            // x - floor(x) lies in [0, 1), so this is 0 to 100.
            hundredths = static_cast<unsigned>((x - floored) * 100.0 + 0.5);
        }
    }
    appendWord(out, whole);
    appendByte(out, hundredths);
}

}  // namespace

ProgramParser::ProgramParser() : m_echo(&std::cout) {}

// Only the pointer is kept and the stream is not deleted here, so it must outlive the parser or be
// replaced through setEchoStream.
ProgramParser::ProgramParser(std::ostream* echo) : m_echo(echo) {}

void ProgramParser::setEchoStream(std::ostream* echo) { m_echo = echo; }

std::ostream* ProgramParser::getEchoStream() const { return m_echo; }

std::vector<unsigned char*> ProgramParser::parseResults(const std::string& text) {
    std::vector<unsigned char*> program;
    for (const std::string& hex : parse(text)) {
        const std::vector<unsigned char> bytes = str_to_hex(hex);
        // The trailing () zeroes the array, so bytes that a shorter hex text does not reach stay
        // 0; count below stops a longer one at the array's end.
        unsigned char* instruction = new unsigned char[InstructionFormat::kLength]();
        const std::size_t count = std::min<std::size_t>(bytes.size(), InstructionFormat::kLength);
        for (std::size_t i = 0; i < count; ++i) {
            instruction[i] = bytes[i];
        }
        program.push_back(instruction);
    }
    return program;
}

std::vector<std::string> ProgramParser::parse(const std::string& text) {
    std::vector<std::string> pieces;
    split(text, ";", &pieces);
    std::vector<std::string> out;
    out.reserve(pieces.size());
    for (std::string& piece : pieces) {
        // This also drops the empty piece that split yields after a final ";".
        if (piece.find('(') != std::string::npos) {
            parseOne(piece, out);
        }
    }
    return out;
}

void ProgramParser::parseOne(std::string& statement, std::vector<std::string>& out) {
    std::vector<std::string> pieces;
    // split yields at least one piece even for empty text, so pieces[0] exists below.
    split(statement, "|", &pieces);
    // Missing bar numbers read as 0; parts after a third bar are ignored.
    const int second = pieces.size() > 1 ? readInteger(pieces[1]) : 0;
    const int next = pieces.size() > 2 ? readInteger(pieces[2]) : 0;
    // From here the caller's string is the head alone, even when no row takes it.
    statement.swap(pieces[0]);
    const std::string& head = statement;

    const CompiledRow* taken = nullptr;
    const ByteSet headBytes(head);
    for (const CompiledRow& row : compiledRows()) {
        // "begin(0)" has the eight characters its row asks for, while "loop_for_limited_begin(5)"
        // has 25 and goes on to its own row.
        if (row.headLength != 0 && head.size() != row.headLength) {
            continue;
        }
        if (row.testBytes.within(headBytes) && head.find(row.test) != std::string::npos) {
            taken = &row;
            break;
        }
    }
    if (taken == nullptr) {
        // Nothing is appended or echoed, so out can end up with fewer entries than the text has
        // statements.
        return;
    }

    const std::string arguments = subArgs(head);
    std::vector<std::string> positional;
    if (taken->readsPositional) {
        split(arguments, ",", &positional);
    }
    const std::string empty;
    // Argument 0 is the whole text between the parentheses, of which the number readers take the
    // leading part: "5,7" reads as 5. A position past the last argument gives the empty text,
    // which reads as 0.
    auto argumentText = [&](int argument) -> const std::string& {
        if (argument == 0) {
            return arguments;
        }
        return static_cast<std::size_t>(argument) <= positional.size() ? positional[argument - 1] : empty;
    };

    std::string hex;
    hex.reserve(2 * InstructionFormat::kLength);
    std::string::size_type fixedAt = 0;
    for (const Field& field : taken->fields) {
        switch (field.kind) {
            case FieldKind::Fixed:
                // fixedDigits has the same order as the Fixed fields, so two digits further per
                // field keeps them in step. These digits stay upper case, while those of arguments
                // are lower case.
                hex.append(taken->fixedDigits, fixedAt, 2);
                fixedAt += 2;
                break;
            case FieldKind::Byte:
                // Only the low 8 bits: a wider value must not shift the later bytes.
                appendByte(hex, static_cast<unsigned>(readInteger(argumentText(field.first))) & 0xFF);
                break;
            case FieldKind::Word:
                appendWord(hex, readInteger(argumentText(field.first)));
                break;
            case FieldKind::MotorWord: {
                const int value = readInteger(argumentText(field.first));
                // Negative values take this branch too and keep their low 8 bits: -1 gives 00ff.
                // Of larger ones, 300 gives 012c and 70000 gives 0000.
                if (value < 256) {
                    appendByte(hex, 0);
                    appendByte(hex, static_cast<unsigned>(value) & 0xFF);
                } else if (value <= 0xFFFF) {
                    appendWord(hex, value);
                } else {
                    appendWord(hex, 0);
                }
                break;
            }
            case FieldKind::Number:
                appendNumber(hex, std::strtod(argumentText(field.first).c_str(), nullptr));
                break;
            case FieldKind::Nibbles: {
                // Only the low four bits of each argument count: 3 and 5 give 35, 17 and 5 give
                // 15.
                const unsigned high = static_cast<unsigned>(readInteger(argumentText(field.first))) & 0xF;
                const unsigned low = static_cast<unsigned>(readInteger(argumentText(field.second))) & 0xF;
                appendByte(hex, (high << 4) | low);
                break;
            }
            case FieldKind::Zeros:
                hex.append(2 * static_cast<std::string::size_type>(field.first), '0');
                break;
        }
    }
    // The ten layout bytes are complete here, so the two words land in bytes 10-11 and 12-13. The
    // head assignment_value(0,10) with bar numbers 0 and 2 yields A50100000a000000000000000002.
    appendWord(hex, second);
    appendWord(hex, next);
    out.push_back(hex);

    if (m_echo != nullptr) {
        *m_echo << hex << taken->row->label << '\n';
        for (int i = 0; i < taken->row->extraLineEnds; ++i) {
            *m_echo << '\n';
        }
        m_echo->flush();
    }
}

std::vector<std::string> ProgramParser::parseToStrVect(const std::string& text, std::string delimiters) {
    std::vector<std::string> pieces;
    split(text, delimiters, &pieces);
    return pieces;
}

void ProgramParser::split(const std::string& text, const std::string& delimiters,
                          std::vector<std::string>* out) {
    if (out == nullptr) {
        return;
    }
    std::string::size_type position = 0;
    if (!delimiters.empty()) {
        std::string::size_type found;
        // Each character of delimiters cuts by itself: ", " cuts at a comma and also at a blank,
        // not at the pair.
        while ((found = text.find_first_of(delimiters, position)) != std::string::npos) {
            out->push_back(text.substr(position, found - position));
            position = found + 1;
        }
    }
    // The rest is a piece even when empty, so "a," gives "a" and "". With no delimiters it is the
    // whole text.
    out->push_back(text.substr(position));
}

bool ProgramParser::contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string ProgramParser::subArgs(const std::string& statement) {
    // Parentheses are not matched in pairs: "f(1,g(2))" gives "1,g(2".
    const std::string::size_type open = statement.find('(');
    const std::string::size_type close = statement.find(')');
    const std::string::size_type start = open == std::string::npos ? 0 : open + 1;
    if (close == std::string::npos || (open != std::string::npos && close < open)) {
        return statement.substr(start);
    }
    // Without "(" the text runs from the start up to the first ")".
    return statement.substr(start, close - start);
}

std::vector<unsigned char> ProgramParser::str_to_hex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::string::size_type at = 0; at + 1 < hex.size(); at += 2) {
        const int high = hexDigit(hex[at]);
        const int low = hexDigit(hex[at + 1]);
        // Each bad character counts as 0 on its own, so its partner still counts: "g4" gives 4.
        bytes.push_back(static_cast<unsigned char>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low)));
    }
    return bytes;
}

std::string ProgramParser::str_to_hex_low(const std::string& integerText) {
    std::string out;
    // "70000" gives "1170", since 70000 - 65536 = 4464.
    appendWord(out, readInteger(integerText));
    return out;
}

std::string ProgramParser::getFlotToString(std::string decimalText) {
    std::string out;
    appendNumber(out, std::strtod(decimalText.c_str(), nullptr));
    return out;
}
