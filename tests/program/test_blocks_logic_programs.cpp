// Logic blocks in programs: the jump targets of if and if/else (body heads,
// followers, empty bodies, nesting inside loops), the screen registry of the
// variable display, and JSON round trips with plugged variables and conditions.
#include <gtest/gtest.h>

#include <map>

#include "LogicPrograms.h"
#include "LogicTestKit.h"

namespace {

using blocktest::emitted;
using logictest::blockJson;
using logictest::jsonText;
using logictest::LogicTest;

// Each expected line is parsed as 14 bytes, the length of one instruction, and printed again, so
// the literals take on the spacing and letter case of testhex::text before they are compared.
std::vector<std::string> normalised(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& t : texts) out.push_back(testhex::text(testhex::bytes(t, 14)));
    return out;
}

// An instruction's number in these listings is its place in the list, counted from 0 at the start
// block. Its last two bytes hold, high byte first, the number of the instruction that runs next.
// In an A7 instruction that is the "true" target, and the two bytes before it are the "false"
// target: "00 04 00 02" goes to 2 when the condition holds and to 4 when it does not. Adding an
// instruction to a test shifts the later numbers and the jumps that name them.
class LogicProgramTest : public LogicTest {
protected:
    ElementBase* start() { return block("BeginE", {{"mode", "1"}}); }
    // n blocks "A = 1" after `after`; returns the last.
    ElementBase* fill(ElementBase* after, int n) {
        // With n at 0 the loop is skipped and `after` comes back unchanged. Called on the start
        // block with 4, it takes numbers 1 to 4, so the block inserted next becomes 5.
        for (int i = 0; i < n; ++i) {
            ElementBase* b = block("VarAssignmentE");
            after->insertAfter(b);
            after = b;
        }
        return after;
    }
    std::vector<std::string> compileProgram(ElementBase* begin) {
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        // This is an EXPECT because gtest's ASSERT macros need a function that returns void. After
        // a failed compile the caller still gets whatever was emitted, so tests that index the
        // list assert its size first.
        EXPECT_TRUE(result.ok) << result.error;
        return emitted();
    }
};

// The numbers are start 0, assignments 1 to 4, if/else 5, follower 6 and end 7. With no body to
// enter, both targets of instruction 5 must be 6.
TEST_F(LogicProgramTest, IfElseWithEmptyBodiesJumpsToTheFollowerBothWays) {
    ElementBase* last = fill(start(), 4);
    ElementBase* ifElse = block("ConditionE1");
    last->insertAfter(ifElse);
    ifElse->insertAfter(block("VarSelfAssignmentE"));
    // The start block was not kept in a variable, so five steps back from the if/else find it:
    // past four assignments, then the start. The number of steps depends on the 4 given to fill().
    const auto bytes = compileProgram(
        ifElse->getProElement()->getProElement()->getProElement()->getProElement()->getProElement());
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[5], "A7 05 07 00 01 00 00 01 00 00 00 06 00 06");
    EXPECT_EQ(bytes[6], "A6 06 00 00 00 00 00 00 00 00 00 00 00 07");
}

// Body one is instruction 6 and body two is 7, side by side in the list. Body one therefore has to
// name the follower 8 as its next instruction, or the else would run after it. The third byte
// tells the assignments apart: 01 for B, 02 for C, 03 for D.
TEST_F(LogicProgramTest, IfElseRunsBodyOneOrBodyTwoAndBodyOneSkipsTheElse) {
    ElementBase* begin = start();
    ElementBase* ifElse = block("ConditionE1");
    fill(begin, 4)->insertAfter(ifElse);
    ifElse->insertBodyHead(1, block("VarSelfAssignmentE", {{"VarSelfAssVar", "B"}}));
    ifElse->insertBodyHead(2, block("VarSelfAssignmentE", {{"VarSelfAssVar", "C"}}));
    ifElse->insertAfter(block("VarSelfAssignmentE", {{"VarSelfAssVar", "D"}}));
    const auto bytes = compileProgram(begin);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[5], "A7 05 07 00 01 00 00 01 00 00 00 07 00 06");
    EXPECT_EQ(bytes[6], "A6 06 01 00 00 00 00 00 00 00 00 00 00 08");
    EXPECT_EQ(bytes[7], "A6 06 02 00 00 00 00 00 00 00 00 00 00 08");
    EXPECT_EQ(bytes[8], "A6 06 03 00 00 00 00 00 00 00 00 00 00 09");
}

// The if is 1, its body 2 and 3, the display 4 and the end 5. A true condition enters at 2 and a
// false one goes to 4, which is also where the last body block leads, so both paths meet at the
// display.
TEST_F(LogicProgramTest, IfJumpsToItsBodyOrPastIt) {
    ElementBase* begin = start();
    ElementBase* ifBlock = block("ConditionE2");
    begin->insertAfter(ifBlock);
    ElementBase* body = block("VarSelfAssignmentE");
    ifBlock->insertBodyHead(1, body);
    body->insertAfter(block("VarSelfAssignmentE", {{"VarSelfAssValue", "--"}}));
    ifBlock->insertAfter(block("VarShowE"));
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A7 05 07 00 01 00 00 01 00 00 00 04 00 02",
                                         "A6 06 00 00 00 00 00 00 00 00 00 00 00 03",
                                         "A6 07 00 00 00 00 00 00 00 00 00 00 00 04",
                                         "D1 01 02 00 00 00 00 00 00 00 00 00 00 05",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 05",
                                     }));
}

// The numbers are start 0, loop 1, if/else 2, nested if 3, loop end 4 and program end 5. Neither
// condition has a follower, so the next instruction must be looked up through the containers
// around it. The loop end then names 1, which starts the next round.
TEST_F(LogicProgramTest, EmptyIfAtTheEndOfALoopBodyGoesToTheLoopEnd) {
    ElementBase* begin = start();
    ElementBase* loop = block("LoopE");
    begin->insertAfter(loop);
    ElementBase* outer = block("ConditionE1");
    loop->insertBodyHead(1, outer);
    ElementBase* inner = block("ConditionE2");
    outer->insertBodyHead(2, inner);
    // The plugged condition gives the nested if bytes of its own, so the two A7 lines cannot be
    // mistaken for each other. Its -3 appears as the 16-bit two's complement value FF FD.
    plugCondition(inner, block("ConContainE", {{"equal", "!="}, {"variable2", "-3"}}));
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
                                         // Empty body 1: "true" continues after the if/else (the loop end).
                                         "A7 05 07 00 01 00 00 01 00 00 00 03 00 04",
                                         // The nested if, empty, climbs two containers to the loop end.
                                         "A7 06 05 00 00 00 FF FD 00 00 00 04 00 04",
                                         "A3 81 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 05",
                                     }));
}

// The outer loop is 1, the inner loop 2, the if 3, the break 4, the assignment 5, the inner loop
// end 6, the display 7 and the outer loop end 8. The break must name 7: 6 would start another
// round of the inner loop, and 9 would leave the outer loop as well.
TEST_F(LogicProgramTest, BreakInsideAnIfInsideNestedLoopsLeavesTheInnerLoop) {
    ElementBase* begin = start();
    // The time is written in tenths, so 2.5 becomes 25, the bytes 00 19.
    ElementBase* outer = block("LoopE", {{"looptype", "LoopTime_2.5"}});
    begin->insertAfter(outer);
    ElementBase* inner = block("LoopE");
    outer->insertBodyHead(1, inner);
    ElementBase* ifBlock = block("ConditionE2");
    inner->insertBodyHead(1, ifBlock);
    ElementBase* brk = block("BreakE");
    ifBlock->insertBodyHead(1, brk);
    ifBlock->insertAfter(block("VarSelfAssignmentE"));
    // A loop brings its own end block, which is its next element here. Inserting after that block
    // puts the display behind the inner loop while keeping it in the outer loop's body.
    inner->getNextElement()->insertAfter(block("VarShowE", {{"Screen", "3"}}));
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A3 41 00 19 00 01 00 00 00 00 00 00 00 02",
                                         "A3 01 00 00 00 00 00 00 00 00 00 00 00 03",
                                         "A7 05 07 00 01 00 00 01 00 00 00 05 00 04",
                                         "A3 61 00 00 00 00 00 00 00 00 00 00 00 07",
                                         "A6 06 00 00 00 00 00 00 00 00 00 00 00 06",
                                         "A3 81 00 00 00 00 00 00 00 00 00 00 00 02",
                                         "D1 03 02 00 00 00 00 00 00 00 00 00 00 08",
                                         "A3 C1 00 00 00 00 00 00 00 00 00 01 00 09",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 09",
                                     }));
}

// The if/else is 1, the else's assignment 2 and the display 3. Since the switch block takes up no
// number, the instruction that comes next in the list after it is 2, the else. The true target has
// to be 3 instead, found by following the links out of body one.
TEST_F(LogicProgramTest, BlocksWithoutInstructionsNeverSendTheTrueBranchIntoTheElse) {
    ElementBase* begin = start();
    ElementBase* ifElse = block("ConditionE1");
    begin->insertAfter(ifElse);
    // Body 1 holds only a switch block, which emits nothing and counts nothing.
    ifElse->insertBodyHead(1, block("DisconnectE"));
    ifElse->insertBodyHead(2, block("VarSelfAssignmentE"));
    ifElse->insertAfter(block("VarShowE"));
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A7 05 07 00 01 00 00 01 00 00 00 02 00 03",
                                         "A6 06 00 00 00 00 00 00 00 00 00 00 00 03",
                                         "D1 01 02 00 00 00 00 00 00 00 00 00 00 04",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 04",
                                     }));
}

// The assignment in body one is its last instruction but not its last block, as a silent block
// hangs after it. It still has to name the display, 4, and not 3, which is the else's assignment.
TEST_F(LogicProgramTest, TheLastInstructionOfBodyOneSkipsTheElseAfterAnEmptyBlock) {
    ElementBase* begin = start();
    ElementBase* ifElse = block("ConditionE1");
    begin->insertAfter(ifElse);
    ElementBase* body = block("VarSelfAssignmentE");
    ifElse->insertBodyHead(1, body);
    body->insertAfter(block("DisconnectE"));
    ifElse->insertBodyHead(2, block("VarSelfAssignmentE", {{"VarSelfAssVar", "B"}}));
    ifElse->insertAfter(block("VarShowE"));
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A7 05 07 00 01 00 00 01 00 00 00 03 00 02",
                                         "A6 06 00 00 00 00 00 00 00 00 00 00 00 04",
                                         "A6 06 01 00 00 00 00 00 00 00 00 00 00 04",
                                         "D1 01 02 00 00 00 00 00 00 00 00 00 00 05",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 05",
                                     }));
}

// Runs of blocks that emit nothing, each block taking the number of what runs
// after the run: at the end of an if/else's first body, climbing out of nested
// bodies, running into another such run, and before the program's end.
TEST_F(LogicProgramTest, RunsOfBlocksWithoutInstructionsJumpToWhatRunsAfterTheRun) {
    // `n` switch blocks after `after` (as body `body`'s head when `after` is a container
    // and `body` is given); returns the last.
    const auto quiet = [this](ElementBase* after, int n, int body = 0) {
        for (int i = 0; i < n; ++i) {
            ElementBase* b = block("DisconnectE");
            // Only the first block can be the body's head. A later call to insertBodyHead would
            // put its block in front of the earlier ones, so the rest are chained with
            // insertAfter.
            if (i == 0 && body != 0)
                after->insertBodyHead(body, b);
            else
                after->insertAfter(b);
            after = b;
        }
        return after;
    };
    // The blocks that emit are start 0, if/else 1, assignment 2, display 3, loop 4, outer if 5,
    // inner if 6, loop end 7 and program end 8. The silent blocks between them must leave these
    // numbers unchanged.
    ElementBase* begin = start();
    ElementBase* ifElse = block("ConditionE1");
    begin->insertAfter(ifElse);
    ElementBase* body = block("VarSelfAssignmentE");
    ifElse->insertBodyHead(1, body);
    quiet(body, 3);
    quiet(ifElse, 2, 2);
    // The follower of the if/else starts with a run of its own.
    ElementBase* show = block("VarShowE");
    // This run hangs after the if/else itself, so both bodies lead into it, and the display is
    // attached to its last block.
    quiet(ifElse, 3)->insertAfter(show);
    ElementBase* loop = block("LoopE", {{"looptype", "LoopCount_3"}});
    show->insertAfter(loop);
    ElementBase* outer = block("ConditionE2");
    loop->insertBodyHead(1, outer);
    ElementBase* inner = block("ConditionE2");
    outer->insertBodyHead(1, inner);
    quiet(inner, 4, 1);
    // A run before the end block.
    quiet(loop->getNextElement(), 3);
    EXPECT_EQ(compileProgram(begin), normalised({
                                         "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         // Body 2's run leads through the follower's run to the display.
                                         "A7 05 07 00 01 00 00 01 00 00 00 03 00 02",
                                         // Body 1's run skips the else, and the follower's run too.
                                         "A6 06 00 00 00 00 00 00 00 00 00 00 00 03",
                                         "D1 01 02 00 00 00 00 00 00 00 00 00 00 04",
                                         "A3 21 00 03 00 00 00 00 00 00 00 00 00 05",
                                         "A7 05 07 00 01 00 00 01 00 00 00 07 00 06",
                                         // The run in the inner if climbs both ifs to the loop end.
                                         "A7 05 07 00 01 00 00 01 00 00 00 07 00 07",
                                         // Leaving the loop, the run before the end reaches the end.
                                         "A3 A1 00 00 00 00 00 00 00 00 00 04 00 08",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 08",
                                     }));
}

TEST_F(LogicProgramTest, EveryLogicBlockInLoopsAndConditions) {
    // The program and its expected listing both come from the logic test kit, so a change to one
    // needs the matching change to the other.
    ElementBase* begin = logictest::buildEveryLogicBlock(*this);
    EXPECT_EQ(compileProgram(begin), normalised(logictest::everyLogicBlockBytes()));
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainScreen(), (std::map<int, int>{{2, 1}}));
}

// The map is keyed by screen number. Two displays on screen 2 leave the single entry {2, 1}, so
// the value does not count displays. After both move to screen 3, the second compile must drop key
// 2 and not merely add key 3.
TEST_F(LogicProgramTest, TwoDisplaysOnOneScreenNoteItOnceAndEachCompileStartsAfresh) {
    ElementBase* begin = start();
    begin->insertAfter(block("VarShowE", {{"Screen", "2"}}));
    begin->getLastElement()->insertAfter(block("VarShowE", {{"Screen", "2"}, {"ShowVar", "B"}}));
    compileProgram(begin);
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainScreen(), (std::map<int, int>{{2, 1}}));
    begin->getNextElement()->setValue("Screen", "3");
    // The end block used by the first compile has been taken off the chain again, so the last
    // element is once more the second display.
    begin->getLastElement()->setValue("Screen", "3");
    compileProgram(begin);
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainScreen(), (std::map<int, int>{{3, 1}}));
}

}  // namespace
