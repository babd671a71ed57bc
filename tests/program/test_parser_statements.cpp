// The statement text compiler: the keyword rows in test order, the grammar of
// a statement, the number forms, the echo and text from outside.
#include "program/ProgramParser.h"

#include "support/Hex.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Owns what parseResults hands out.
struct Program {
    // Takes over the arrays: the vector arrives by value, is moved in, and the destructor frees
    // its contents.
    explicit Program(std::vector<unsigned char*> instructions) : bytes(std::move(instructions)) {}
    ~Program() {
        for (unsigned char* instruction : bytes) {
            // Each instruction is an array of its own from new[], so it needs delete[] and not
            // delete.
            delete[] instruction;
        }
    }
    // A copy would hold the same pointers, and the two destructors would free them twice. Deleting
    // the copy also means there is no implicit move, so compile returns an unnamed Program, which
    // C++17 builds directly in the caller's variable.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::size_t size() const { return bytes.size(); }
    // Checks neither the index nor the length of the array, so tests look at size() first.
    std::string operator[](std::size_t i) const { return testhex::text(bytes[i], 14); }

    // An entry taken out of this vector must be freed by whoever takes it out, since the
    // destructor frees only what is still in it.
    std::vector<unsigned char*> bytes;
};

// Each test gets its own parser and an empty echo stream, so no text or parser state carries over
// between tests.
class ParserTest : public ::testing::Test {
protected:
    Program compile(const std::string& text) { return Program(parser.parseResults(text)); }
    // The one instruction the text compiles to; "" when it is not exactly one.
    std::string only(const std::string& text) {
        // Kept in a named variable so that the hex text is made before the arrays are freed at the
        // end of the function.
        const Program program = compile(text);
        return program.size() == 1 ? program[0] : std::string();
    }

    // Must stay declared before parser, which is given its address. Members are built in this
    // order and destroyed in reverse, so the stream outlives the parser.
    std::ostringstream echo;
    ProgramParser parser{&echo};
};

struct RowCase {
    // Keyword and arguments without bars; the test adds the two targets.
    const char* head;
    const char* bytes;  // 0-9
    // The text the echo must show right after the instruction's hex digits.
    const char* label;
};

// One statement per row, in the order the rows are tested; bytes worked out by
// hand from the row's fields, arguments distinct so a swap shows.
const RowCase kRows[] = {
    {"begin(7)", "A1 07 00 00 00 00 00 00 00 00", "---------begin"},
    {"end()", "A2 00 00 00 00 00 00 00 00 00", "---------end"},
    {"loop_forever_begin()", "A3 01 00 00 00 00 00 00 00 00", "---------无限循环开始"},
    {"loop_forever_end()", "A3 80 00 00 00 00 00 00 00 00", "---------无限循环结束"},
    {"loop_for_limited_begin(300)", "A3 21 01 2C 00 00 00 00 00 00", "---------有限循环开始"},
    {"loop_for_limited_end()", "A3 A0 00 00 00 00 00 00 00 00", "---------有限循环结束"},
    {"loop_for_time_begin(25)", "A3 41 00 19 00 00 00 00 00 00", "---------定时循环开始"},
    {"loop_for_time_end()", "A3 C0 00 00 00 00 00 00 00 00", "---------定时循环结束"},
    {"loop_break()", "A3 61 00 00 00 00 00 00 00 00", "---------退出循环"},
    {"delay_100ms(64)", "A4 01 00 40 00 00 00 00 00 00", "---------延时指令ms"},
    {"delay_1s(3)", "A4 02 00 03 00 00 00 00 00 00", "---------延时指令1S"},
    {"delay_1min(2)", "A4 03 00 02 00 00 00 00 00 00", "---------延时指令1min"},
    {"assignment_value(3,-2.5)", "A5 01 03 FF FD 32 00 00 00 00", "---------赋值指令1"},
    {"assignment_sensor(17,34,51)", "A5 02 11 22 00 33 00 00 00 00", "---------赋值指令2"},
    {"algorithm_arithmetic_add(05,2,1.5,9)", "A6 01 05 00 02 00 00 01 32 09", "---------加法运算"},
    {"algorithm_arithmetic_sub(4,300,-0.25,14)", "A6 02 04 01 2C 00 FF FF 4B 0E", "---------减法运算"},
    {"algorithm_arithmetic_multiply(7,3,12,15)", "A6 03 07 00 03 00 00 0C 00 0F", "---------乘法运算"},
    {"algorithm_arithmetic_division(9,1,2.5,16)", "A6 04 09 00 01 00 00 02 32 10", "---------除法运算"},
    {"algorithm_arithmetic_remainder(5,6,7,17)", "A6 05 05 00 06 00 00 07 00 11", "---------求余"},
    {"algorithm_arithmetic_increment(20)", "A6 06 14 00 00 00 00 00 00 00", "---------自增"},
    {"algorithm_arithmetic_decrement(21)", "A6 07 15 00 00 00 00 00 00 00", "---------自减"},
    {"algorithm_logic_and(4,1,2,18)", "A6 20 04 00 01 00 00 02 00 12", "---------逻辑与"},
    {"algorithm_logic_or(4,2,3,19)", "A6 21 04 00 02 00 00 03 00 13", "---------逻辑或"},
    {"algorithm_logic_non(3,4)", "A6 22 03 04 00 00 00 00 00 00", "---------逻辑非"},
    {"algorithm_arithmetic_round(7,1.5,99.99,20)", "A9 01 07 00 01 32 00 63 63 14", "---------随机运算"},
    {"algorithm_relation_less(5,1,2)", "A7 01 05 00 01 00 00 02 00 00", "---------小于"},
    {"algorithm_relation_less_equal(7,1,2)", "A7 02 07 00 01 00 00 02 00 00", "---------小于等于"},
    {"algorithm_relation_greater(04,0,1)", "A7 03 04 00 00 00 00 01 00 00", "---------大于"},
    {"algorithm_relation_greater_equal(9,3,-1)", "A7 04 09 00 03 00 FF FF 00 00", "---------大于等于"},
    {"algorithm_relation_equal(4,5,6)", "A7 05 04 00 05 00 00 06 00 00", "---------等于"},
    {"algorithm_relation_unequal(4,6,0.5)", "A7 06 04 00 06 00 00 00 32 00", "---------不等于"},
    {"enable(7)", "A8 01 07 07 00 00 00 00 00 00", "---------使能1"},
    {"disable(9)", "A8 02 09 09 00 00 00 00 00 00", "---------使能2"},
    {"equip_motor_control(0,128,300,40000,1,1)", "29 00 80 01 2C FF 9C 40 01 01", "---------移动控制"},
    {"equip_motor_alone_control(2,200,5,1,0)", "2C 02 C8 00 05 FF 01 00 00 00", "---------电机控制"},
    {"equip_voice_control(1,15,20)", "2A 00 01 0F 14 00 00 00 00 00", "---------语音控制"},
    {"equip_voice_mid_control(1,2,60,100,500,20)", "2B 00 12 3C 64 01 F4 00 14 00", "---------mid控制"},
    {"equip_voice_mid_switch_control(1)", "2B 01 00 00 00 00 00 00 00 00", "---------MIDI开关指令"},
    {"equip_led_control(48,1,255,128,0)", "30 00 01 FF 80 00 00 00 00 00", "---------LED控制"},
    {"equip_lcd_basic_control(1,2,3,1000)", "6F 01 02 03 03 E8 00 00 00 00", "---------LCD控制1"},
    {"equip_lcd_special_control(1,2,3,4,5,6,7)", "70 01 02 03 04 05 06 07 00 00", "---------LCD控制2"},
    {"equip_count_control(1,0,14,2)", "32 01 00 0E 02 00 00 00 00 00", "---------计时器"},
    {"assignment_slave_value(14,1)", "A5 05 0E 01 00 00 00 00 00 00", "---------双控1"},
    {"equip_sensor_control(35,4)", "23 00 00 04 00 01 FF 00 00 00", "---------双控2"},
    {"equip_color_get(82,14,15,16)", "52 02 0E 0F 10 00 00 00 00 00", "---------RGB"},
    {"equip_sensor_get(39,2,14,15,16)", "27 02 0E 0F 10 00 00 00 00 00", "---------自定义 接收"},
    {"equip_board_control(39,1,2,3,1)", "27 00 01 02 03 01 FF 00 00 00", "---------自定义 发送"},
};

// Rows to note: enable and disable write their one argument into two bytes. The loop ends stand in
// a text without their heads and are expected as 80, A0 and C0, one below 81, A1 and C1, the end
// ids that belong to the first loop of each kind. -2.5 appears as FF FD 32, whole part -3 plus 50
// hundredths.
TEST_F(ParserTest, EveryKeywordRowWritesItsBytesTargetsAndLabel) {
    // Adding or removing a row means changing this number too, so a row cannot drop out of the
    // table unnoticed.
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], 47u);
    for (const RowCase& row : kRows) {
        SCOPED_TRACE(row.head);
        // The stream keeps what earlier rows wrote. Without this reset the label check would read
        // the first row's line again and again.
        echo.str("");
        // 258 is 0x0102 and 772 is 0x0304, so the four target bytes differ and show both a swap of
        // the bars and a swap of bytes within one. The first bar goes into bytes 10-11, the second
        // into 12-13.
        EXPECT_EQ(only(std::string(row.head) + "|258|772;"), std::string(row.bytes) + " 01 02 03 04");
        const std::string line = echo.str();
        // substr throws when its start lies past the end of the text, so the length is checked
        // first.
        ASSERT_GE(line.size(), 28u);
        // The echo prints 14 bytes as 28 digits without blanks, so the label starts at position
        // 28. Stopping at the first line end leaves out the additional ones that some rows write.
        EXPECT_EQ(line.substr(28, line.find('\n') - 28), row.label);
    }
}

TEST_F(ParserTest, MultiplyCompilesUnderBothSpellings) {
    // The keyword table's spelling and the one the card programs write.
    for (const char* head :
         {"algorithm_arithmetic_multiply(04,3,12,15)", "algorithm_arithmetic_mutiply(04,3,12,15)"}) {
        SCOPED_TRACE(head);
        echo.str("");
        // Both heads must give the same bytes, and the register written as 04 reads as plain 4.
        EXPECT_EQ(only(std::string(head) + "|0|5;"), "A6 03 04 00 03 00 00 0C 00 0F 00 00 00 05");
        EXPECT_NE(echo.str().find("---------乘法运算"), std::string::npos);
    }
}

TEST_F(ParserTest, TheLessonTextCompilesToItsNineInstructions) {
    const Program program = compile(
        "begin(0)|0|1;assignment_value(0,10)|0|2;assignment_value(1,8)|0|3;"
        "algorithm_relation_greater(04,0,1)|6|4;equip_voice_control(1,15,20)|0|5;delay_100ms(64)|5|8;"
        "equip_voice_control(1,15,30)|0|7;delay_100ms(49)|7|8;end()|0|8;");
    // The program contains a branch. The comparison is instruction 3 and names 6 and 4 as its two
    // ways on. One way runs through 4 and 5, the other through 6 and 7, and both waits go on to
    // the end at 8. Each wait carries its own position in the first bar, as in 00 05 and 00 07,
    // and the end names itself.
    const char* expected[] = {
        "A1 00 00 00 00 00 00 00 00 00 00 00 00 01", "A5 01 00 00 0A 00 00 00 00 00 00 00 00 02",
        "A5 01 01 00 08 00 00 00 00 00 00 00 00 03", "A7 03 04 00 00 00 00 01 00 00 00 06 00 04",
        "2A 00 01 0F 14 00 00 00 00 00 00 00 00 05", "A4 01 00 40 00 00 00 00 00 00 00 05 00 08",
        "2A 00 01 0F 1E 00 00 00 00 00 00 00 00 07", "A4 01 00 31 00 00 00 00 00 00 00 07 00 08",
        "A2 00 00 00 00 00 00 00 00 00 00 00 00 08",
    };
    ASSERT_EQ(program.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(program[i], expected[i]) << "instruction " << i;
    }
}

// A keyword counts wherever it stands in the head, as my_delay_1s(4)_x shows. loop_forever_begin()
// contains "begin" and loop_for_time_end() contains "end()", so without the length limits they
// would pass for the start and end instructions. An empty expected text means that not exactly one
// instruction came out.
TEST_F(ParserTest, OverlappingHeadsGoToTheirOwnRows) {
    const std::pair<const char*, const char*> cases[] = {
        // "begin" takes only a head of 8 characters, "end()" only one of 5.
        {"begin(12)|0|1", ""},
        {"begin (1)|0|1", ""},
        {"end()x|0|1", ""},
        {"xend()|0|1", ""},
        {"loop_forever_begin()|0|1", "A3 01 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"loop_for_limited_begin(2)|0|1", "A3 21 00 02 00 00 00 00 00 00 00 00 00 01"},
        {"loop_for_time_end()|0|1", "A3 C0 00 00 00 00 00 00 00 00 00 00 00 01"},
        // The or-equal heads do not pass the less and greater tests.
        {"algorithm_relation_less_equal(4,0,1)|0|1", "A7 02 04 00 00 00 00 01 00 00 00 00 00 01"},
        {"algorithm_relation_greater_equal(4,0,1)|0|1", "A7 04 04 00 00 00 00 01 00 00 00 00 00 01"},
        {"algorithm_relation_unequal(4,0,1)|0|1", "A7 06 04 00 00 00 00 01 00 00 00 00 00 01"},
        {"equip_voice_mid_switch_control(0)|0|1", "2B 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"equip_motor_alone_control(1,2,3,4,5)|0|1", "2C 01 02 00 03 FF 04 05 00 00 00 00 00 01"},
        {"assignment_slave_value(1,0)|0|1", "A5 05 01 00 00 00 00 00 00 00 00 00 00 01"},
        // The rest of the head plays no part.
        {"my_delay_1s(4)_x|0|1", "A4 02 00 04 00 00 00 00 00 00 00 00 00 01"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(only(text), bytes) << text;
    }
}

// Numbers are read as decimal and stop at the first character that does not fit: 0x1F reads as 0,
// so its nibble is 0. 31 keeps F and 18 keeps 2, which together make F2. For the bars, 300 is 01
// 2C, -1 is FF FF and 70000 leaves 11 70.
TEST_F(ParserTest, BarsAndArgumentsReadAsTheGrammarSays) {
    const std::pair<const char*, const char*> cases[] = {
        // Bars keep their low 16 bits; a third bar is ignored.
        {"end()|300|-1", "A2 00 00 00 00 00 00 00 00 00 01 2C FF FF"},
        {"end()|0|1|9", "A2 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"end()|70000| 2", "A2 00 00 00 00 00 00 00 00 00 11 70 00 02"},
        // Blanks before a number are skipped; a decimal read as an integer keeps its whole part.
        {"assignment_value(1, 2.5)|0|1", "A5 01 01 00 02 32 00 00 00 00 00 00 00 01"},
        {"assignment_sensor(1,,3)|0|1", "A5 02 01 00 00 03 00 00 00 00 00 00 00 01"},
        {"assignment_sensor(1.9,2,3)|0|1", "A5 02 01 02 00 03 00 00 00 00 00 00 00 01"},
        // A head without ")" takes its arguments to its end.
        {"delay_100ms(5|0|1", "A4 01 00 05 00 00 00 00 00 00 00 00 00 01"},
        // The leading number stops at the first comma.
        {"loop_for_limited_begin(4,9)|0|1", "A3 21 00 04 00 00 00 00 00 00 00 00 00 01"},
        {"delay_100ms(-1)|0|1", "A4 01 FF FF 00 00 00 00 00 00 00 00 00 01"},
        // Motor words: below 256 with 00 in front, up to 65535 as two bytes, above as 00 00.
        {"equip_motor_control(0,128,5,65536,1,1)|0|1", "29 00 80 00 05 FF 00 00 01 01 00 00 00 01"},
        {"equip_motor_control(0,128,65535,256,0,1)|0|1", "29 00 80 FF FF FF 01 00 00 01 00 00 00 01"},
        // Nibbles keep the low four bits of each argument.
        {"equip_voice_mid_control(0x1F,18,0,0,0,0)|0|1", "2B 00 02 00 00 00 00 00 00 00 00 00 00 01"},
        {"equip_voice_mid_control(31,18,0,0,0,0)|0|1", "2B 00 F2 00 00 00 00 00 00 00 00 00 00 01"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(only(text), bytes) << text;
    }
}

TEST_F(ParserTest, PiecesWithoutABracketAndTheEmptyLastPieceAddNothing) {
    // The middle piece has no bracket, and the text after the last semicolon is empty; neither
    // gives an instruction.
    const Program program = compile("begin(0)|0|1;10 10 10;end()|0|1;");
    ASSERT_EQ(program.size(), 2u);
    EXPECT_EQ(program[0], "A1 00 00 00 00 00 00 00 00 00 00 00 00 01");
    EXPECT_EQ(program[1], "A2 00 00 00 00 00 00 00 00 00 00 00 00 01");
    // A dropped statement renumbers nothing.
    const Program gap = compile("delay_1s(1)|0|1;jump(3)|0|2;delay_1s(2)|0|3;");
    ASSERT_EQ(gap.size(), 2u);
    // Targets are copied from the bars and not worked out from the list. The second entry still
    // says 3 although the list now holds only two, so whoever drops a statement has to mind the
    // targets that refer to it.
    EXPECT_EQ(gap[1], "A4 02 00 02 00 00 00 00 00 00 00 00 00 03");
    // Empty text splits into one empty piece, not into none, so that piece has to be dropped as
    // well.
    EXPECT_EQ(compile("").size(), 0u);
    EXPECT_EQ(compile(";;;").size(), 0u);
}

TEST_F(ParserTest, HexTextHasFixedDigitsAsTypedAndFieldsInLowerCase) {
    const std::vector<std::string> hex = parser.parse("algorithm_relation_greater(04,0,1)|6|4;end()|0|10;");
    ASSERT_EQ(hex.size(), 2u);
    EXPECT_EQ(hex[0], "A703040000000001000000060004");
    // The second bar, 10, becomes 000a, while the A of A2 belongs to the fixed digits and keeps
    // its upper case. Code that compares this text must expect both cases.
    EXPECT_EQ(hex[1], "A20000000000000000000000000a");
}

TEST_F(ParserTest, ParseOneLeavesTheHeadInTheStatement) {
    std::vector<std::string> out;
    std::string statement = "enable(3)|1|2|7";
    // The statement is passed by reference and cut at its first bar, so a caller that still needs
    // the bars must keep a copy. The instruction is appended to out.
    parser.parseOne(statement, out);
    EXPECT_EQ(statement, "enable(3)");
    ASSERT_EQ(out.size(), 1u);
    std::string unknown = "warp(3)|1|2";
    parser.parseOne(unknown, out);
    // The cut happens for an unknown keyword too, but nothing is appended, which is why the count
    // below stays 1.
    EXPECT_EQ(unknown, "warp(3)");
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(ParserTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // A separator at the end leaves an empty last piece, so n separators always give n + 1 pieces.
    EXPECT_EQ(parser.parseToStrVect("a;b;", ";"), (Pieces{"a", "b", ""}));
    EXPECT_EQ(parser.parseToStrVect(";", ";"), (Pieces{"", ""}));
    EXPECT_EQ(parser.parseToStrVect("", ";"), (Pieces{""}));
    EXPECT_EQ(parser.parseToStrVect("a;;b", ";"), (Pieces{"a", "", "b"}));
    // The second argument is a set of single characters and not one longer separator: the text
    // splits at a bar and at a comma.
    EXPECT_EQ(parser.parseToStrVect("a|b,c", "|,"), (Pieces{"a", "b", "c"}));
    // With no separator characters the text stays whole.
    EXPECT_EQ(parser.parseToStrVect("a;b", ""), (Pieces{"a;b"}));
    // split appends to what the vector holds.
    Pieces pieces{"x"};
    parser.split("1 2", " ", &pieces);
    EXPECT_EQ(pieces, (Pieces{"x", "1", "2"}));
    // Having no place for the result is accepted; the test passes if the call returns.
    parser.split("1 2", " ", nullptr);
}

// The closing bracket is looked for behind the opening one, so kw)x(1 gives 1. Without an opening
// bracket the text runs from its start to the closing one, as in ab)c, and without either it is
// returned whole.
TEST_F(ParserTest, ArgumentTextLiesBetweenTheFirstBrackets) {
    const std::pair<const char*, const char*> cases[] = {
        {"kw(1,2)", "1,2"}, {"kw(1,2", "1,2"},  {"kw()", ""},   {"(a)(b)", "a"},
        {"kw)x(1", "1"},    {"plain", "plain"}, {"ab)c", "ab"}, {"", ""},
    };
    for (const auto& [statement, arguments] : cases) {
        EXPECT_EQ(parser.subArgs(statement), arguments) << statement;
    }
    // The empty string is found in any text, as with std::string::find.
    EXPECT_TRUE(parser.contains("abc", ""));
    EXPECT_TRUE(parser.contains("abc", "bc"));
    EXPECT_FALSE(parser.contains("abc", "cb"));
}

// The whole part is rounded down here and the hundredths are never negative: -2.5 is -3 plus 50
// hundredths, fffd32, and -0.5 is -1 plus 50, ffff32. InstructionFormat::putTruncatedNumber cuts
// toward zero and gives FF FE CE for -2.5, so the two forms must not be compared byte for byte.
// Rounded hundredths may reach 100 without a carry, as in 1.999, which gives 0001 and 64.
TEST_F(ParserTest, NumberAndWordDigits) {
    const std::pair<const char*, const char*> numbers[] = {
        {"2.5", "000232"},
        {"-2.5", "fffd32"},
        {"1.999", "000164"},
        {"12", "000c00"},
        {"0.996", "000064"},
        {"-0.5", "ffff32"},
        {"300.25", "012c19"},
        {"abc", "000000"},
        {" 7.5x", "000732"},
        {"nan", "000000"},
        // Beyond 32 bits the whole part saturates and the hundredths are 0.
        {"1e12", "ffff00"},
        {"-1e12", "000000"},
        {"inf", "ffff00"},
    };
    for (const auto& [text, digits] : numbers) {
        EXPECT_EQ(parser.getFlotToString(text), digits) << text;
    }
    // Four digits for the low 16 bits: -3 is fffd and 70000 is 1170. Reading stops at the first
    // character that is no digit, so 12abc is 12, or 000c, and empty text is 0.
    const std::pair<const char*, const char*> words[] = {
        {"300", "012c"}, {"-3", "fffd"}, {"70000", "1170"}, {"", "0000"}, {"12abc", "000c"},
    };
    for (const auto& [text, digits] : words) {
        EXPECT_EQ(parser.str_to_hex_low(text), digits) << text;
    }
}

TEST_F(ParserTest, HexTextToBytes) {
    using Bytes = std::vector<unsigned char>;
    // Upper and lower case digits both count, which parse needs, as its text mixes them.
    EXPECT_EQ(parser.str_to_hex("A7b3"), (Bytes{0xA7, 0xB3}));
    // A last digit without a partner is dropped, so a single digit gives no byte at all.
    EXPECT_EQ(parser.str_to_hex("abc"), (Bytes{0xAB}));
    EXPECT_EQ(parser.str_to_hex("a"), Bytes{});
    EXPECT_EQ(parser.str_to_hex(""), Bytes{});
    // A character that is no hex digit counts as 0 and still takes its place in the pair: zz is 00
    // and 1g is 10.
    EXPECT_EQ(parser.str_to_hex("zz1g"), (Bytes{0x00, 0x10}));
}

TEST_F(ParserTest, EchoLinesCarryHexAndLabelWithFourMoreLineEndsAfterTheLastComparisonAndDisable) {
    // jump() is unknown and must leave no trace in the echo either: four lines of text come from
    // five statements.
    parser.parse("begin(0)|0|1;algorithm_relation_unequal(4,6,0.5)|0|2;disable(9)|0|3;jump()|0|4;end()|0|4;");
    // The whole output is compared at once, so the order of the lines and the blank ones between
    // them are fixed as well. The five line ends are the usual one plus four more.
    EXPECT_EQ(echo.str(),
              "A100000000000000000000000001---------begin\n"
              "A706040006000000320000000002---------不等于\n\n\n\n\n"
              "A802090900000000000000000003---------使能2\n\n\n\n\n"
              "A200000000000000000000000004---------end\n");
}

// Counts flushes and keeps what had arrived by each.
class FlushLog : public std::stringbuf {
public:
    // One entry per flush, each with the whole text written up to then and not just the newest
    // line.
    std::vector<std::string> atFlush;

protected:
    // std::ostream::flush ends up here through pubsync. The buffer is copied and not cleared.
    // Returning 0 reports success; -1 would set the stream's badbit and stop later output.
    int sync() override {
        atFlush.push_back(str());
        return 0;
    }
};

TEST(ParserEcho, EveryLineIsFlushedAsItIsWritten) {
    FlushLog log;
    // Declared after log and before parser, because each one holds a pointer to the one before it
    // and must be destroyed first.
    std::ostream stream(&log);
    ProgramParser parser(&stream);
    parser.parse("delay_1s(1)|0|1;delay_1s(2)|0|2;");
    // Two statements, exactly two flushes. A single flush at the end of the text would give one
    // entry here.
    ASSERT_EQ(log.atFlush.size(), 2u);
    EXPECT_EQ(log.atFlush[0], "A402000100000000000000000001---------延时指令1S\n");
    // Both lines have the same length, so the second entry, which holds both, is exactly twice as
    // long as the first.
    EXPECT_EQ(log.atFlush[1].size(), 2 * log.atFlush[0].size());
}

TEST(ParserEcho, GoesToStandardOutputUnlessAnotherStreamIsGiven) {
    // gtest allows only one capture of standard output at a time, so each CaptureStdout needs its
    // GetCapturedStdout before the next one starts.
    testing::internal::CaptureStdout();
    ProgramParser().parse("delay_1s(1)|0|1;");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A402000100000000000000000001---------延时指令1S\n");

    testing::internal::CaptureStdout();
    // A null stream turns off only the echo: the statement still compiles, as the size below
    // shows, and nothing falls back to standard output.
    ProgramParser quiet(nullptr);
    EXPECT_EQ(quiet.parse("delay_1s(1)|0|1;").size(), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
