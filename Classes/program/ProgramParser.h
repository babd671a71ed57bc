#pragma once

#include <ostream>
#include <string>
#include <vector>

// Compiles first-generation statement text into 14-byte controller
// instructions.
//
// The text is a list of statements separated by ";", each a head, "|", the
// second target and "|", the next statement:
//     begin(0)|0|1;assignment_value(0,10)|0|2;end()|0|2;
// The head is tested against the keyword rows in a fixed order; the first row
// whose text the head contains decides the instruction (ProgramParserRows.cpp).
// A piece without "(" and a head that no row takes compile to nothing, and
// nothing is renumbered: the bar numbers go into bytes 10-11 and 12-13 as
// written.
//
// Outside text is taken as it comes: a missing argument or bar number reads as
// 0, a byte field keeps the low 8 bits of its value, so every instruction is
// exactly 14 bytes and nothing is read beyond the text.
//
// Each compiled statement is echoed, its hex digits followed by the row's
// label, one line each, flushed. The instance holds no other state; callers
// make one per use.
class ProgramParser {
public:
    // Echo to the process's standard output.
    ProgramParser();
    // Echo to the stream; null sends no echo.
    explicit ProgramParser(std::ostream* echo);

    void setEchoStream(std::ostream* echo);
    std::ostream* getEchoStream() const;

    // The instructions of every compiled statement in text order, each a new
    // array of 14 bytes; the caller owns the arrays and frees them with delete[].
    std::vector<unsigned char*> parseResults(const std::string& text);
    // The hex text of every compiled statement in text order.
    std::vector<std::string> parse(const std::string& text);
    // Appends the statement's hex text when a row takes its head, and echoes
    // it. On return the statement holds only its head.
    void parseOne(std::string& statement, std::vector<std::string>& out);

    // The pieces of the text between any of the delimiter characters, empty
    // pieces kept: "a;;b" gives a, "", b; "" gives one empty piece.
    std::vector<std::string> parseToStrVect(const std::string& text, std::string delimiters);
    void split(const std::string& text, const std::string& delimiters, std::vector<std::string>* out);
    // An empty part is always contained.
    bool contains(const std::string& text, const std::string& part);
    // The text after the first "(" up to the first ")"; from the start without
    // "(", to the end without ")" or when ")" comes first.
    std::string subArgs(const std::string& statement);

    // One byte per pair of hex digits, either case; a last single character is
    // ignored and a character that is no hex digit counts as 0.
    std::vector<unsigned char> str_to_hex(const std::string& hex);
    // Low 16 bits of the integer text, high byte first, as four lower-case
    // digits: "300" -> "012c", "-3" -> "fffd".
    std::string str_to_hex_low(const std::string& integerText);
    // The decimal text as six lower-case digits: floor(x) as 16 bits, high
    // byte first, then the hundredths trunc((x - floor(x)) * 100 + 0.5), so a
    // negative value carries a positive fraction: "2.5" -> "000232",
    // "-2.5" -> "fffd32", "1.999" -> "000164".
    std::string getFlotToString(std::string decimalText);

private:
    std::ostream* m_echo;
};
