/*
 * Checks byte by byte the 14-byte instructions that ProgrammingStatement builds, and with them its
 * instruction list, its static helpers and the 20-byte reply frame. A table pairs a call with the
 * ten bytes it must give, and one test runs each row with two pairs of jump targets, which go into
 * bytes 10-13. The instance is a singleton whose list grows with the calls, so the fixture deletes
 * it around each test and the table test deletes it again before each row. Further tests build
 * whole programs, patch targets afterwards and start a second program. The helper and frame tests
 * call static functions and need no instance.
 */
#include "program/ProgrammingStatement.h"

#include <gtest/gtest.h>

#include "support/Hex.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<int>;

// "A5 01 03" -> {0xA5, 0x01, 0x03}
Bytes hex(const std::string& text) {
    // Copying into a vector of int gives the same type that toBytes returns, so expected and
    // actual bytes compare directly.
    const testhex::Bytes bytes = testhex::bytes(text);
    return Bytes(bytes.begin(), bytes.end());
}

// Reads exactly n bytes and has no bound of its own, so the caller must know they exist: 14 for an
// instruction, 20 for a reply frame. Unsigned bytes widen to 0 to 255, so FF becomes 255 and not
// -1.
Bytes toBytes(const unsigned char* p, int n) { return Bytes(p, p + n); }

std::string show(const Bytes& b) {
    std::string s;
    // Two digits, a blank and the terminating zero just fill four characters. That suits values
    // from 0 to 255; snprintf would cut a longer one short instead of writing past the end.
    char part[4];
    for (int v : b) {
        std::snprintf(part, sizeof part, "%02X ", v);
        s += part;
    }
    return s;
}

// Gives each test an empty instruction list. The instance belongs to the whole process, so without
// the delete in SetUp the size checks would depend on which tests ran before.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override { ProgrammingStatement::deleteProgrammingStatement(); }
    // Runs even when an ASSERT has ended the test body early, so a failed test leaves no
    // instructions behind.
    void TearDown() override { ProgrammingStatement::deleteProgrammingStatement(); }
    // Fetches the instance at each call and keeps no pointer, because several tests delete it
    // midway. After a delete the next call here makes a new, empty one.
    ProgrammingStatement* ps() { return ProgrammingStatement::getInstance(); }
};

// ---- Every emitter: bytes 0-9 of its row, and both jump targets ----

using Emit = std::function<unsigned char*(ProgrammingStatement&, int next, int second)>;

// One table row: a call with its own arguments fixed and only the two targets left open, so the
// same row can run with different targets.
struct EmitCase {
    // Printed on failure, since the rows share the same assertion lines.
    const char* name;
    Emit emit;
    const char* head;  // bytes 0-9
};

// Built on the first call and returned by reference, so the rows are made once for both passes of
// the test. In a new row, choose arguments that differ from each other; otherwise two swapped
// fields would give the same bytes and go unseen.
const std::vector<EmitCase>& emitCases() {
    using PS = ProgrammingStatement;
    // How the heads are worked out: an integer field takes two bytes, high byte first, so 300 is
    // 01 2C, and 70000, which is 0x11170, keeps 11 70. A number field takes the whole part in two
    // bytes and the signed hundredths in a third: 300.25 is 01 2C 19, and -2.5 is FF FE CE,
    // meaning -2 and -50.
    static const std::vector<EmitCase> cases = {
        {"begin free algorithm", [](PS& p, int n, int s) { return p.begin(1, n, s); },
         "A1 01 00 00 00 00 00 00 00 00"},
        {"begin balance", [](PS& p, int n, int s) { return p.begin(0, n, s); },
         "A1 00 00 00 00 00 00 00 00 00"},
        {"end", [](PS& p, int n, int s) { return p.end(n, s); }, "A2 00 00 00 00 00 00 00 00 00"},
        {"forever head", [](PS& p, int n, int s) { return p.loop_forever_begin(0x03, n, s); },
         "A3 03 00 00 00 00 00 00 00 00"},
        {"forever end form", [](PS& p, int n, int s) { return p.loop_forever_end(0x03, n, s); },
         "A3 03 00 00 00 00 00 00 00 00"},
        {"counted head 300", [](PS& p, int n, int s) { return p.loop_for_limited_begin(300, 0, 0x21, n, s); },
         "A3 21 01 2C 00 00 00 00 00 00"},
        {"counted head count in register",
         [](PS& p, int n, int s) { return p.loop_for_limited_begin(3, 1, 0x22, n, s); },
         "A3 22 00 03 01 00 00 00 00 00"},
        {"counted head 70000 keeps low 16 bits",
         [](PS& p, int n, int s) { return p.loop_for_limited_begin(70000, 0, 0x23, n, s); },
         "A3 23 11 70 00 00 00 00 00 00"},
        {"counted end", [](PS& p, int n, int s) { return p.loop_for_limited_end(0xA1, n, s); },
         "A3 A1 00 00 00 00 00 00 00 00"},
        {"timed head 2.5 s", [](PS& p, int n, int s) { return p.loop_for_time_begin(25, 0, 0x41, 1, n, s); },
         "A3 41 00 19 00 01 00 00 00 00"},
        {"timed end", [](PS& p, int n, int s) { return p.loop_for_time_end(0xC1, n, s); },
         "A3 C1 00 00 00 00 00 00 00 00"},
        {"forever end via time end", [](PS& p, int n, int s) { return p.loop_for_time_end(0x81, n, s); },
         "A3 81 00 00 00 00 00 00 00 00"},
        {"loop exit", [](PS& p, int n, int s) { return p.loop_break(n, s); },
         "A3 61 00 00 00 00 00 00 00 00"},
        {"wait 2.5 s", [](PS& p, int n, int s) { return p.delay_100ms(25, 0, n, s); },
         "A4 01 00 19 00 00 00 00 00 00"},
        {"wait register 3", [](PS& p, int n, int s) { return p.delay_100ms(3, 1, n, s); },
         "A4 01 00 03 01 00 00 00 00 00"},
        {"wait -1", [](PS& p, int n, int s) { return p.delay_100ms(-1, 0, n, s); },
         "A4 01 FF FF 00 00 00 00 00 00"},
        {"wait seconds", [](PS& p, int n, int s) { return p.delay_1s(2, 0, n, s); },
         "A4 02 00 02 00 00 00 00 00 00"},
        {"assign number", [](PS& p, int n, int s) { return p.assignment_value_all(3, -2.5f, 1, n, s); },
         "A5 01 03 FF FE CE 00 00 00 00"},
        {"assign 300.25", [](PS& p, int n, int s) { return p.assignment_value_all(20, 300.25f, 1, n, s); },
         "A5 01 14 01 2C 19 00 00 00 00"},
        {"assign register copy", [](PS& p, int n, int s) { return p.assignment_value_all(2, 7.0f, 4, n, s); },
         "A5 04 02 07 00 00 00 00 00 00"},
        {"assign sensor reading", [](PS& p, int n, int s) { return p.assignment_sensor(4, 0x30, 2, n, s); },
         "A5 02 04 30 00 02 00 00 00 00"},
        {"sensor output from register",
         [](PS& p, int n, int s) { return p.sensor_assignment(5, 0x31, 3, n, s); },
         "A5 03 05 31 00 03 00 00 00 00"},
        {"sensor output number (kind in byte 4)",
         [](PS& p, int n, int s) { return p.sensor_assignment_value(0x32, 4, 1.5f, n, s); },
         "A5 06 32 00 04 00 01 32 00 00"},
        {"host exchange", [](PS& p, int n, int s) { return p.assignment_slave_value(6, 1, n, s); },
         "A5 05 06 01 00 00 00 00 00 00"},
        {"add register x, number y",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_all(5.0f, 2.5f, 9, 1, 5, n, s); },
         "A6 01 05 00 05 00 00 02 32 09"},
        {"bitwise and",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_all(1.5f, 2.0f, 10, 0x20, 7, n, s); },
         "A6 20 07 00 01 32 00 02 00 0A"},
        {"subtract form",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_sub(12.0f, 3.0f, 11, 4, n, s); },
         "A6 02 04 00 0C 00 00 03 00 0B"},
        {"increment",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_incrementOrDecrement(6, 14, n, s); },
         "A6 06 0E 00 00 00 00 00 00 00"},
        {"decrement",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_incrementOrDecrement(7, 15, n, s); },
         "A6 07 0F 00 00 00 00 00 00 00"},
        {"greater, y register",
         [](PS& p, int n, int s) { return p.algorithm_relation_all(3.0f, 40000.0f, 3, 9, n, s); },
         "A7 03 09 00 03 00 9C 40 00 00"},
        {"absolute value",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_trig(-0.5f, 12, 0x10, 3, n, s); },
         "A8 10 03 00 00 CE 00 00 00 0C"},
        {"random between",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_round(1.0f, 6.0f, 13, 7, n, s); },
         "A9 01 07 00 01 00 00 06 00 0D"},
        {"atan2",
         [](PS& p, int n, int s) { return p.algorithm_arithmetic_twoAll(1.0f, 2.0f, 13, 2, 4, n, s); },
         "A9 02 04 00 01 00 00 02 00 0D"},
        {"show on screen 2", [](PS& p, int n, int s) { return p.app_displayVar(2, 14, n, s); },
         "D1 02 02 0E 00 00 00 00 00 00"},
        {"drive", [](PS& p, int n, int s) { return p.equip_motor_control(255, 128, 300, 5, 1, 0, n, s); },
         "29 00 FF 00 80 05 01 2C 01 00"},
        {"drive amount 70000",
         [](PS& p, int n, int s) { return p.equip_motor_control(191, 64, 70000, 0, 0, 1, n, s); },
         "29 00 BF 00 40 00 11 70 00 01"},
        {"one motor",
         [](PS& p, int n, int s) { return p.equip_motor_alone_control(0x2C, 4, 191, 720, 0, 1, 0, n, s); },
         "2C 04 BF 02 D0 00 01 00 00 00"},
        {"one KD4 motor timed",
         [](PS& p, int n, int s) { return p.equip_motor_alone_control(0x2E, 8, 64, 30, 3, 0, 1, n, s); },
         "2E 08 40 00 1E 03 00 01 00 00"},
        {"encoder read speed of C",
         [](PS& p, int n, int s) { return p.getOrReset_EM(2 + 4 * 1, 0, 14, n, s); },
         "2C 06 00 0E 00 00 00 00 01 00"},
        {"encoder reset of B", [](PS& p, int n, int s) { return p.getOrReset_EM(1, 1, 0, n, s); },
         "2C 01 01 00 00 00 00 00 01 00"},
        {"encoder reset form", [](PS& p, int n, int s) { return p.reset_EM(3, 1, n, s); },
         "2C 03 01 00 00 00 00 00 01 00"},
        {"voice", [](PS& p, int n, int s) { return p.equip_voice_control(1, 0x0F, 20, 3, n, s); },
         "2A 00 01 0F 14 03 00 00 00 00"},
        {"midi ignores its fourth byte",
         [](PS& p, int n, int s) { return p.equip_midi_control(24, 60, 2, 99, n, s); },
         "2B 00 18 3C 7F 02 00 00 00 00"},
        {"percussion", [](PS& p, int n, int s) { return p.equip_precussion_control(23, n, s); },
         "2B 00 00 17 7F 09 00 00 00 00"},
        {"midi switch", [](PS& p, int n, int s) { return p.equip_midi_switch_control(5, n, s); },
         "2B 05 00 00 00 00 00 00 00 00"},
        {"timer read in seconds",
         [](PS& p, int n, int s) { return p.equip_count_control(1, 0, 14, 2, n, s); },
         "32 01 00 0E 02 00 00 00 00 00"},
        {"colour read, spare id 0x30",
         [](PS& p, int n, int s) { return p.equip_sensor_get(14, 15, 16, 0x27, 2, 0x30, n, s); },
         "27 02 0E 0F 10 00 00 00 00 30"},
        {"colour read, id 0x10",
         [](PS& p, int n, int s) { return p.equip_sensor_get(1, 2, 3, 0x10, 2, 0, n, s); },
         "10 02 01 02 03 00 00 00 00 00"},
        {"colour light write",
         [](PS& p, int n, int s) {
             // Where char is signed, 255 and 128 become -1 and -128 with the same bits. The row
             // expects FF and 80 in their own bytes, so the sign must not spread into the bytes
             // beside them.
             return p.equip_sensor_set(static_cast<char>(255), 0, static_cast<char>(128), 0x27, 5, 0, 0x28, n,
                                       s);
         },
         "27 05 FF 00 80 00 00 00 00 28"},
        {"board", [](PS& p, int n, int s) { return p.board_sensor(0x27, 2, 14, 0, 0, 1, 0x59, n, s); },
         "27 02 0E 00 00 01 00 00 00 59"},
        {"hid",
         [](PS& p, int n, int s) { return p.sensorHIDMouse_assignment(0x20, 0, 3, 0, 4, 5, 6, 7, 8, n, s); },
         "20 00 03 00 04 05 06 07 08 00"},
        {"reset steps", [](PS& p, int n, int s) { return p.resetStep(0x25, n, s); },
         "25 FF 01 00 00 00 00 00 00 00"},
        {"send to slave", [](PS& p, int n, int s) { return p.assignment_master_slave_value(14, 0x26, n, s); },
         "26 00 00 0E 00 01 FF 00 00 00"},
    };
    return cases;
}

// Runs each row twice on a fresh instance, so the list must hold exactly one entry: the pointer
// the emitter returned.
TEST_F(EmitterTest, EveryEmitterWritesItsRowAndBothTargets) {
    struct Targets {
        int next;
        int second;
        // Written out by hand, so the test does not repeat the ordering it checks. Next 0x0102
        // with second 0x0304 reads 03 04 01 02; -1 becomes FF FF, and 70000 leaves 11 70.
        const char* tail;  // bytes 10-13: second, then next
    };
    // Distinct targets catch a swap; the second pair checks the 16-bit narrowing.
    const Targets targets[] = {{0x0102, 0x0304, "03 04 01 02"}, {70000, -1, "FF FF 11 70"}};
    for (const Targets& t : targets) {
        for (const EmitCase& c : emitCases()) {
            // SetUp runs once for the whole table. Without this delete the list would keep growing
            // and the size check would fail from the second row on.
            ProgrammingStatement::deleteProgrammingStatement();
            unsigned char* b = c.emit(*ps(), t.next, t.second);
            // The two ASSERTs end the test, because the lines below read through the pointer and
            // index the list. The EXPECTs only record a failure and let the other rows run.
            ASSERT_NE(b, nullptr) << c.name;
            ASSERT_EQ(ps()->getVecBYTE().size(), 1u) << c.name;
            // Compares addresses, not contents: the caller gets the stored instruction itself, so
            // changing it later through addEndByte changes the program.
            EXPECT_EQ(ps()->getVecBYTE()[0], b) << c.name;
            // The blank between head and tail keeps the tenth and eleventh byte apart in the hex
            // text.
            const Bytes expected = hex(std::string(c.head) + " " + t.tail);
            EXPECT_EQ(toBytes(b, 14), expected)
                << c.name << "\n got  " << show(toBytes(b, 14)) << "\n want " << show(expected);
        }
    }
}

TEST_F(EmitterTest, ByteFieldsKeepTheLowEightBitsOfIntParameters) {
    // 300 is 0x12C and leaves 2C, 0x1FF80 fills a two-byte field as FF 80, 0x105 leaves 05, 257
    // leaves 01 and -1 leaves FF. The order differs from the parameter list: the fourth argument
    // lands in byte 5, before the third in bytes 6 and 7.
    unsigned char* b = ps()->equip_motor_control(300, 0x1FF80, 5, 0x105, 257, -1, 0, 0);
    EXPECT_EQ(toBytes(b, 10), hex("29 00 2C FF 80 05 00 05 01 FF"));
    // Here 0x100 leaves 00 in byte 4, 0x141 leaves the loop id 41 in byte 1, and -255, whose low
    // eight bits are 01, gives 01 in byte 5.
    b = ps()->loop_for_time_begin(25, 0x100, 0x141, -255, 0, 0);
    EXPECT_EQ(toBytes(b, 10), hex("A3 41 00 19 00 01 00 00 00 00"));
}

TEST_F(EmitterTest, InitByteAppendsFourteenZeros) {
    unsigned char* b = ps()->initByte();
    // The round brackets matter: they make fourteen zeros, while braces would make a vector of the
    // two numbers 14 and 0.
    EXPECT_EQ(toBytes(b, 14), Bytes(14, 0));
}

// ---- Worked programs ----

TEST_F(EmitterTest, StartBlockAloneCompilesToStartAndEnd) {
    // Targets count instructions from 0. The start at 0 names 1 as its next, and the end at 1
    // names itself, since nothing follows it.
    ps()->begin(1, 1, 0);
    ps()->end(1, 0);
    const auto& list = ps()->getVecBYTE();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(toBytes(list[0], 14), hex("A1 01 00 00 00 00 00 00 00 00 00 00 00 01"));
    EXPECT_EQ(toBytes(list[1], 14), hex("A2 00 00 00 00 00 00 00 00 00 00 00 00 01"));
}

TEST_F(EmitterTest, CountedLoopWithWaitKeepsCallOrderAndJumpFields) {
    // 0 start, 1 counted head, 2 wait, 3 counted end, 4 end.
    ps()->begin(1, 1, 0);
    // The head is instruction 1 and goes on to the wait at 2; its second target stays 0.
    ps()->loop_for_limited_begin(300, 0, 0x21, 2, 0);
    ps()->delay_100ms(25, 0, 3, 2);  // a wait names itself as second target
    // The end id A1 is the head id 21 plus 80. Its second target, 1, points back to the head, and
    // its next, 4, is the instruction after the loop.
    ps()->loop_for_limited_end(0xA1, 4, 1);
    ps()->end(4, 0);
    const auto& list = ps()->getVecBYTE();
    // Asserted before indexing. The targets are list positions, so one instruction too many or too
    // few would also make them point to the wrong place.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(toBytes(list[0], 14), hex("A1 01 00 00 00 00 00 00 00 00 00 00 00 01"));
    EXPECT_EQ(toBytes(list[1], 14), hex("A3 21 01 2C 00 00 00 00 00 00 00 00 00 02"));
    // The call passed next 3 and then second 2, but the bytes hold second first: 00 02, then 00
    // 03.
    EXPECT_EQ(toBytes(list[2], 14), hex("A4 01 00 19 00 00 00 00 00 00 00 02 00 03"));
    EXPECT_EQ(toBytes(list[3], 14), hex("A3 A1 00 00 00 00 00 00 00 00 00 01 00 04"));
    EXPECT_EQ(toBytes(list[4], 14), hex("A2 00 00 00 00 00 00 00 00 00 00 00 00 04"));
}

// Shows that an instruction can be emitted with targets 0 and given its real ones later, once the
// positions of the following instructions are known.
TEST_F(EmitterTest, AddEndByteRewritesOnlyTheJumpFields) {
    unsigned char* cmp = ps()->algorithm_relation_all(1.5f, 2.0f, 5, 7, 0, 0);
    // A copy, so the comparison after the patch is with the old contents and not with the same
    // memory.
    const Bytes before = toBytes(cmp, 10);
    ProgrammingStatement::addEndByte(cmp, 0x0203, 0x0405);
    EXPECT_EQ(toBytes(cmp, 10), before);
    EXPECT_EQ(toBytes(cmp + 10, 4), hex("04 05 02 03"));
    // There is no result to check; the test passes if the call returns.
    ProgrammingStatement::addEndByte(nullptr, 1, 2);  // tolerated
}

// ---- Life cycle ----

TEST_F(EmitterTest, DeleteWithoutInstanceDoesNothingAndANewInstanceStartsEmpty) {
    // SetUp has already deleted the instance, so neither call finds one.
    ProgrammingStatement::deleteProgrammingStatement();
    ProgrammingStatement::deleteProgrammingStatement();
    EXPECT_TRUE(ps()->getVecBYTE().empty());
    // Without a delete in between, two fetches give the same object, so emitters called through
    // ps() add to one list.
    EXPECT_EQ(ps(), ProgrammingStatement::getInstance());
}

// Covers two programs built in a row in one process. Without the delete the list would hold five
// instructions, and the targets of the second program, which count from 0, would point into the
// first.
TEST_F(EmitterTest, SecondCompilationHoldsOnlyItsOwnInstructions) {
    ps()->begin(1, 1, 0);
    ps()->loop_break(2, 0);
    ps()->end(2, 0);
    ProgrammingStatement::deleteProgrammingStatement();
    ps()->begin(0, 1, 0);
    ps()->end(1, 0);
    const auto& list = ps()->getVecBYTE();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0][0], 0xA1);
    // Byte 1 tells the two starts apart: the first program wrote 01 there, the second 00.
    EXPECT_EQ(list[0][1], 0x00);
    EXPECT_EQ(list[1][0], 0xA2);
}

// ---- Helpers ----

TEST(EmitterHelpers, PortBitOfOneLetterPortsDefaultsToOne) {
    // A to D give 1, 2, 4 and 8, one bit each. Lower case, empty text, a longer name and a letter
    // past D give 1, which is also the value of A, so the result cannot tell an unknown port from
    // port A.
    const std::pair<const char*, int> cases[] = {{"A", 1}, {"B", 2}, {"C", 4},  {"D", 8},
                                                 {"c", 1}, {"", 1},  {"AB", 1}, {"E", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgrammingStatement::getEMBYTE(c.first), c.second) << '"' << c.first << '"';
    }
}

// The register is the letter's distance from A, so N gives 13. O gives 15 and not 14, and so do
// digits, lower case, longer names and empty text.
TEST(EmitterHelpers, FixedVariableRegistersAndFifteenForOthers) {
    const std::pair<const char*, int> cases[] = {{"A", 0},   {"B", 1},  {"N", 13}, {"O", 15},
                                                 {"AB", 15}, {"7", 15}, {"a", 15}, {"", 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgrammingStatement::getVariableBYTE(c.first), c.second) << '"' << c.first << '"';
    }
}

TEST(EmitterHelpers, IntAndFloatSplittersMatchTheInstructionFields) {
    // Both splitters write through references. The second call reuses hi and lo, so its checks
    // also show that the earlier 11 and 70 are overwritten.
    unsigned char hi = 0, lo = 0, h = 0;
    ProgrammingStatement::IntChangeChar(70000, hi, lo);
    EXPECT_EQ(hi, 0x11);
    EXPECT_EQ(lo, 0x70);
    // The whole part is cut toward zero, to -2 and not -3, which leaves -50 hundredths: FF FE and
    // CE.
    ProgrammingStatement::floatChangeChar(-2.5f, hi, lo, h);
    EXPECT_EQ(hi, 0xFF);
    EXPECT_EQ(lo, 0xFE);
    EXPECT_EQ(h, 0xCE);
}

// ---- Phone-value reply frames ----

struct ReplyCase {
    // An int, so that 0x91 can stand in the table as it is; the test casts it to char for the
    // call.
    int reg;
    float value;
    const char* frame;
};

TEST(PhoneValueReply, NumberFormFillsTheWholeFrame) {
    // Byte 4 holds the register and bytes 5-7 the number in the same three-byte form as in the
    // instructions. The byte before the closing AA differs from row to row, so a new row needs its
    // own value there.
    const ReplyCase cases[] = {
        {0x91, 1.5f, "55 02 06 00 91 00 01 32 00 00 00 00 00 00 00 00 00 00 F3 AA"},
        {0x05, 116.39f, "55 02 06 00 05 00 74 27 00 00 00 00 00 00 00 00 00 00 07 AA"},
        {0x05, -2.5f, "55 02 06 00 05 FF FE CE 00 00 00 00 00 00 00 00 00 00 9B AA"},
        {0x07, 0.999f, "55 02 06 00 07 00 00 64 00 00 00 00 00 00 00 00 00 00 32 AA"},
        {0x07, 40000.0f, "55 02 06 00 07 9C 40 00 00 00 00 00 00 00 00 00 00 00 8A AA"},
    };
    for (const ReplyCase& c : cases) {
        unsigned char frame[20];
        std::fill(frame, frame + 20, 0xEE);  // stale bytes must not survive
        // The function fills the caller's buffer, which must have room for 20 bytes, and returns
        // that same pointer. The cast to char may make 0x91 negative, yet byte 4 must still read
        // 91.
        EXPECT_EQ(ProgrammingStatement::getGPSVirtualSensor(frame, static_cast<char>(c.reg), c.value), frame);
        EXPECT_EQ(toBytes(frame, 20), hex(c.frame))
            << "value " << c.value << "\n got " << show(toBytes(frame, 20));
    }
}

TEST(PhoneValueReply, RawFormCarriesFourBytes) {
    unsigned char frame[20];
    std::fill(frame, frame + 20, 0xEE);
    // Three integers after the register pick the other overload. They go into bytes 5-7 as they
    // are, 13, 45 and 30 as 0D 2D 1E, with no split into whole part and hundredths.
    ProgrammingStatement::getGPSVirtualSensor(frame, 5, 13, 45, 30);
    EXPECT_EQ(toBytes(frame, 20), hex("55 02 06 00 05 0D 2D 1E 00 00 00 00 00 00 00 00 00 00 6A AA"));
}

TEST(PhoneValueReply, MissingFrameIsRefused) {
    // The float argument picks the number form and the three integers below pick the raw form.
    // Both hand the null back, so a caller can tell that no frame was made.
    EXPECT_EQ(ProgrammingStatement::getGPSVirtualSensor(nullptr, 5, 1.0f), nullptr);
    EXPECT_EQ(ProgrammingStatement::getGPSVirtualSensor(nullptr, 5, 1, 2, 3), nullptr);
}

}  // namespace
