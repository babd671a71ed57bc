// Statement text read from saved or downloaded card programs: whatever it
// holds compiles to whole 14-byte instructions and never reads past the text.
#include "program/ProgramParser.h"

#include "support/Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compiles with the echo switched off and returns each instruction as hex text. parseResults hands
// over arrays that the caller must free with delete[], so each is freed once its text is taken. An
// array shorter than 14 bytes would be read past its end here.
std::vector<std::string> compileAll(const std::string& text) {
    ProgramParser parser(nullptr);
    std::vector<unsigned char*> program = parser.parseResults(text);
    std::vector<std::string> out;
    for (unsigned char* instruction : program) {
        out.push_back(testhex::text(instruction, 14));
        delete[] instruction;
    }
    return out;
}

// Any count other than one comes back as text such as "count 0", which equals no byte string and
// shows the count in the failure message.
std::string only(const std::string& text) {
    const std::vector<std::string> program = compileAll(text);
    return program.size() == 1 ? program[0] : std::string("count " + std::to_string(program.size()));
}

// An absent argument or bar leaves zeros in its own place. In the first row 255 is the fourth
// argument and fills byte 6, while the absent fifth leaves byte 7 at 00. A single bar, as in |5,
// fills bytes 10-11, and bars that hold no number read as 0.
TEST(ParserOutsideText, MissingArgumentsAndBarNumbersReadAsZero) {
    const std::pair<const char*, const char*> cases[] = {
        // The card generator writes the single-motor statement with four arguments.
        {"equip_motor_alone_control(1,128,0,255)|3|4", "2C 01 80 00 00 FF FF 00 00 00 00 03 00 04"},
        {"equip_lcd_special_control(9)|0|1", "70 09 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"algorithm_arithmetic_add()|0|1", "A6 01 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"delay_1s(3)", "A4 02 00 03 00 00 00 00 00 00 00 00 00 00"},
        {"delay_1s(3)|5", "A4 02 00 03 00 00 00 00 00 00 00 05 00 00"},
        {"delay_1s(3)||", "A4 02 00 03 00 00 00 00 00 00 00 00 00 00"},
        {"enable(|x|y", "A8 01 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(only(text), bytes) << text;
    }
}

// 300 is 0x12C and leaves 2C, 511 leaves FF, and 99999, which is 0x1869F, leaves 86 9F in a
// two-byte field. A field that wrote more digits than its width would push the later bytes out of
// place.
TEST(ParserOutsideText, ByteFieldsKeepTheirLowEightBitsSoLaterBytesStayInPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"assignment_value(300,1)|0|1", "A5 01 2C 00 01 00 00 00 00 00 00 00 00 01"},
        {"equip_led_control(256,-1,511,2,3)|0|1", "00 00 FF FF 02 03 00 00 00 00 00 00 00 01"},
        {"begin(-)|0|1", "A1 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"algorithm_arithmetic_increment(-2)|0|1", "A6 06 FE 00 00 00 00 00 00 00 00 00 00 01"},
        // A negative motor amount is a byte after 00, as the amounts below 256 are.
        {"equip_motor_control(0,128,-1,5,1,1)|0|1", "29 00 80 00 FF FF 00 05 01 01 00 00 00 01"},
        {"assignment_value(1,99999)|0|1", "A5 01 01 86 9F 00 00 00 00 00 00 00 00 01"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(only(text), bytes) << text;
    }
}

TEST(ParserOutsideText, UnknownKeywordsAndMissingBracketsCompileToNothing) {
    // Keywords are case sensitive, so Begin and END match no row even though their brackets are
    // there.
    EXPECT_EQ(compileAll("jump(3)|0|1;Begin(0)|0|1;END()|0|1;").size(), 0u);
    EXPECT_EQ(compileAll("assignment_value 3,4|0|1;").size(), 0u);
    EXPECT_EQ(compileAll("|||;(((;)));,,,;").size(), 0u);
    // An opening bracket alone is enough for a statement.
    EXPECT_EQ(only("assignment_value(3,4|0|1"), "A5 01 03 00 04 00 00 00 00 00 00 00 00 01");
    // The arguments start after the opening bracket, wherever the closing one stands. Here nothing
    // follows it, so the fields are 0.
    EXPECT_EQ(only("assignment_value)3,4(|0|1"), "A5 01 00 00 00 00 00 00 00 00 00 00 00 01");
}

TEST(ParserOutsideText, NumbersFarOutOfRangeStillGiveFourteenBytes) {
    const char* texts[] = {
        "delay_100ms(99999999999999999999999)|99999999999999999999|-99999999999999999999",
        "assignment_value(1,1e308)|0|1",
        "assignment_value(1,-1e308)|0|1",
        "assignment_value(1,1e999)|0|1",
        "assignment_value(1,0x7fffffffffff)|0|1",
        "equip_motor_control(0,0,-99999999999,99999999999,0,0)|0|1",
        "algorithm_arithmetic_round(1,nan,-inf,2)|0|1",
    };
    // Only the count is fixed for these texts: one instruction each, with all its 14 bytes read by
    // compileAll.
    for (const char* text : texts) {
        EXPECT_EQ(compileAll(text).size(), 1u) << text;
    }
    // The whole part stops at the largest 32-bit number, whose low 16 bits are FF FF, and the
    // hundredths become 0.
    EXPECT_EQ(only("assignment_value(1,1e308)|0|1"), "A5 01 01 FF FF 00 00 00 00 00 00 00 00 01");
}

TEST(ParserOutsideText, VeryLongLinesAndOddBytesAreReadSafely) {
    // The commas separate 200001 empty arguments. The first byte of this instruction comes from
    // the first argument, so it is 00 as well.
    const std::string manyArguments = "equip_sensor_get(" + std::string(200000, ',') + ")|0|1";
    EXPECT_EQ(only(manyArguments), "00 00 00 00 00 00 00 00 00 00 00 00 00 01");

    const std::string longHead = "delay_1s(" + std::string(300000, '7') + "|0|1";
    // The size of the number does not matter here, only that the unclosed head still gives one
    // instruction.
    EXPECT_EQ(compileAll(longHead).size(), 1u);

    std::string noise(100000, '(');
    noise += std::string(100000, '|');
    EXPECT_EQ(compileAll(noise).size(), 0u);

    std::string manyStatements;
    for (int i = 0; i < 20000; ++i) {
        manyStatements += "loop_break()|0|" + std::to_string(i) + ";";
    }
    const std::vector<std::string> program = compileAll(manyStatements);
    ASSERT_EQ(program.size(), 20000u);
    // The last statement carries 19999, which is 0x4E1F, so order and targets hold over the whole
    // text.
    EXPECT_EQ(program.back(), "A3 61 00 00 00 00 00 00 00 00 00 00 4E 1F");

    // Bytes of any value, a NUL inside the head included.
    std::string binary = "enable(5";
    // Added as a single character, because a plain literal assigned to a string ends at its first
    // NUL. The argument's number ends there too, so it reads 5 and not 59, yet the bars behind it
    // are still found.
    binary += '\0';
    binary += "9)\xff\x80|1|2";
    EXPECT_EQ(only(binary), "A8 01 05 05 00 00 00 00 00 00 00 01 00 02");
}

}  // namespace
