// The flow blocks compiled in programs built in code: exact instruction bytes,
// next and second targets included.
#include <gtest/gtest.h>

#include <functional>

#include "BlockTestKit.h"
#include "engine/ui/Widget.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;
using blocktest::emitted;
using blocktest::hexOf;
using Lines = std::vector<std::string>;

// Builds programs in code and compiles them. The members are public because the case table of the
// break test calls start through a FlowTest reference, which protected access would refuse inside
// a derived test class.
class FlowTest : public BlockTest {
public:
    ElementBase* start() {
        ElementBase* begin = make("BeginE");
        // A new start block takes its mode from the app's setting. Fixing it to 1 makes the first
        // expected line begin with A1 01 in all programs built from here.
        begin->setValue("mode", "1");
        return begin;
    }
    static ElementBase* block(const std::string& type) { return ElementBase::createWithType(type); }
    // The value joins mode and number with an underscore, as in LoopCount_3. A loop comes with its
    // end block already linked as its next element.
    static ElementBase* loop(const std::string& value) {
        ElementBase* l = block("LoopE");
        l->setValue("looptype", value);
        return l;
    }
    // The default of one second is sent as ten tenths, which is the 0A in many of the expected
    // lines.
    static ElementBase* wait(const std::string& seconds = "1") {
        ElementBase* w = block("DeltaTimeE");
        w->setValue("time", seconds);
        return w;
    }
    // Appends a block after the last block of the chain of `head`.
    static ElementBase* append(ElementBase* head, ElementBase* b) {
        // Goes to the end of the chain first, so head may be any block of it. The new block is
        // returned, not the head, so that a loop can be filled right after it was appended.
        head->getLastElement()->insertAfter(b);
        return b;
    }
    // After a loop means after its end block.
    static ElementBase* after(ElementBase* loopBlock, ElementBase* b) {
        loopBlock->getNextElement()->insertAfter(b);
        return b;
    }
    Lines compile(ElementBase* begin) {
        // A refused program records a failure here, and the test goes on with whatever emitted
        // gives.
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        EXPECT_TRUE(result.ok) << result.error;
        return emitted();
    }
};

TEST_F(FlowTest, StartAloneCompilesToStartAndEnd) {
    ElementBase* begin = start();
    // Bytes 12 and 13 hold the number of the next block. The start is 0 and points to 1; the end
    // is 1 and points to itself.
    EXPECT_EQ(compile(begin), (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                     "A2 00 00 00 00 00 00 00 00 00 00 00 00 01"}));
    EXPECT_EQ(begin->getNextElement(), nullptr) << "the end block is unlinked after the run";
}

TEST_F(FlowTest, StartModeByteIsCappedAtOne) {
    // The value as stored, without the redraw that normalises it.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "A1 00"}, {"1", "A1 01"}, {"5", "A1 01"}, {"-2", "A1 FE"}, {"x", "A1 00"}};
    for (const auto& [mode, bytes] : cases) {
        SCOPED_TRACE(mode);
        ElementBase* begin = make("BeginE");
        begin->parameterData("mode")->value = mode;
        // The statement is taken straight from the block, so the numbers that a compile run would
        // hand out are set by hand.
        begin->setCurIndex(0);
        begin->setNextIndex(1);
        // Five characters are two bytes with the space between them.
        EXPECT_EQ(hexOf(begin->getStatement()).substr(0, 5), bytes);
    }
}

TEST_F(FlowTest, EndlessLoopWithOneWait) {
    ElementBase* begin = start();
    ElementBase* l = append(begin, block("LoopE"));
    l->insertBodyHead(1, block("DeltaTimeE"));
    // Numbers: start 0, loop 1, wait 2, loop end 3, program end 4. The endless end (81) has the
    // loop, 1, as its next block and no second target. The wait carries its own number, 2, as
    // second target in bytes 10 and 11.
    EXPECT_EQ(compile(begin), (Lines{
                                  "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                  "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
                                  "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03",
                                  "A3 81 00 00 00 00 00 00 00 00 00 00 00 01",
                                  "A2 00 00 00 00 00 00 00 00 00 00 00 00 04",
                              }));
}

TEST_F(FlowTest, CountedAndTimedLoopsLeaveTowardsTheBlockAfterThem) {
    struct Case {
        const char* value;
        Lines bytes;
    };
    // For these two kinds the end's next block is the way out, 4, and the way back to the loop, 1,
    // moves to the second target; in an endless loop the way back is the next block. A count goes
    // into bytes 2 and 3 as it is, a time in tenths: 2.5 seconds is 25 = 19 hex, with byte 5 set
    // to 01.
    const Case cases[] = {
        {"LoopCount_3",
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 21 00 03 00 00 00 00 00 00 00 00 00 02",
          "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 04"}},
        {"LoopTime_2.5",
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 41 00 19 00 01 00 00 00 00 00 00 00 02",
          "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03", "A3 C1 00 00 00 00 00 00 00 00 00 01 00 04",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 04"}},
        // 300 repetitions: 01 2C.
        {"LoopCount_300",
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 21 01 2C 00 00 00 00 00 00 00 00 00 02",
          "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ElementBase* begin = start();
        ElementBase* l = append(begin, loop(c.value));
        l->insertBodyHead(1, wait());
        EXPECT_EQ(compile(begin), c.bytes);
    }
}

TEST_F(FlowTest, LoopReadsItsModeAndNumberAsStored) {
    // The value as a damaged or older document leaves it, without the redraw that
    // normalises it: the mode is what comes before the first "_", the number the rest.
    struct Case {
        const char* stored;
        const char* loop;  // bytes 0-5 of the loop's instruction
        const char* end;   // the loop end's whole instruction
    };
    // The number is read up to the first character that does not belong to it, so 2_5 counts as 2.
    // A missing number gives 0 and the mode still holds. Times are cut to whole tenths: 0.15 gives
    // 01, where a wait would round 1.5 tenths up to 2. An endless loop ignores any number.
    const Case cases[] = {
        {"LoopCount_3", "A3 21 00 03 00 00", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopCount_2_5", "A3 21 00 02 00 00", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopCount_", "A3 21 00 00 00 00", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopCount", "A3 21 00 00 00 00", "A3 A1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopTime_0.15", "A3 41 00 01 00 01", "A3 C1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopTime_2.5_1", "A3 41 00 19 00 01", "A3 C1 00 00 00 00 00 00 00 00 00 01 00 04"},
        {"LoopInfinite_9", "A3 01 00 00 00 00", "A3 81 00 00 00 00 00 00 00 00 00 00 00 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ElementBase* begin = start();
        ElementBase* l = append(begin, block("LoopE"));
        l->insertBodyHead(1, wait());
        // Written straight into the stored data as the last step before compiling, since setValue
        // would redraw and normalise it.
        l->parameterData("looptype")->value = c.stored;
        const Lines bytes = compile(begin);
        ASSERT_EQ(bytes.size(), 5u);
        // Six bytes as text are 6 x 2 digits and 5 spaces, 17 characters.
        EXPECT_EQ(bytes[1].substr(0, 17), c.loop);
        EXPECT_EQ(bytes[3], c.end);
    }
}

TEST_F(FlowTest, EmptyLoopJumpsToItsOwnEnd) {
    ElementBase* begin = start();
    append(begin, block("LoopE"));
    EXPECT_EQ(
        compile(begin),
        (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
               "A3 81 00 00 00 00 00 00 00 00 00 00 00 01", "A2 00 00 00 00 00 00 00 00 00 00 00 00 03"}));
}

TEST_F(FlowTest, LoopNumbersCountUpPerModeInNumberingOrder) {
    // start 0, endless 1 { counted 2 { timed 3 {} end 4 } end 5 } end 6, endless 7 {} end 8, program end 9
    ElementBase* begin = start();
    ElementBase* outer = append(begin, loop("LoopInfinite_"));
    ElementBase* counted = loop("LoopCount_2");
    outer->insertBodyHead(1, counted);
    counted->insertBodyHead(1, loop("LoopTime_1"));
    // Placed after the end block of the outer loop, which makes it the second endless loop to be
    // numbered.
    after(outer, loop("LoopInfinite_"));
    const Lines bytes = compile(begin);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[1], "A3 01 00 00 00 00 00 00 00 00 00 00 00 02");
    // The loop number starts at 1 for each mode, so the counted loop is 21 although it is the
    // second loop of the program. Only the second endless loop gets a 2 (02), and each end repeats
    // the number of its loop (82).
    EXPECT_EQ(bytes[2], "A3 21 00 02 00 00 00 00 00 00 00 00 00 03");
    EXPECT_EQ(bytes[3], "A3 41 00 0A 00 01 00 00 00 00 00 00 00 04");
    // The timed loop's end leaves for the block after it: none in the body,
    // so the counted loop's end.
    EXPECT_EQ(bytes[4], "A3 C1 00 00 00 00 00 00 00 00 00 03 00 05");
    // The exit is the outer end, 6, as no block follows in the outer body; the way back is the
    // counted loop, 2.
    EXPECT_EQ(bytes[5], "A3 A1 00 00 00 00 00 00 00 00 00 02 00 06");
    EXPECT_EQ(bytes[6], "A3 81 00 00 00 00 00 00 00 00 00 00 00 01");
    EXPECT_EQ(bytes[7], "A3 02 00 00 00 00 00 00 00 00 00 00 00 08");
    EXPECT_EQ(bytes[8], "A3 82 00 00 00 00 00 00 00 00 00 00 00 07");
    EXPECT_EQ(bytes[9], "A2 00 00 00 00 00 00 00 00 00 00 00 00 09");
}

// A container that is no loop (as an if block is); it emits one end instruction
// so that its statement is there.
class PlainContainer : public ElementBase {};

// Passes on the block's next and pro numbers, so the expected bytes show which next block the
// compiler gave to the container.
unsigned char* emitPlainContainer(ElementBase& block, ProgrammingStatement& out) {
    return out.end(block.getNextIndex(), block.getProIndex());
}

ElementBase* plainContainer() {
    // Static, so the row outlives the blocks made from it.
    static const BlockRow row{"PlainE", &createBlock<PlainContainer>, "", {}, &emitPlainContainer};
    return createBlock<PlainContainer>(row, "PlainE");
}

TEST_F(FlowTest, BreakLeavesTheInnermostLoop) {
    struct Case {
        const char* name;
        // A function rather than a finished program, so that each program is built only when its
        // own case runs.
        std::function<ElementBase*(FlowTest&)> build;  // returns the start block
        Lines bytes;
    };
    const Case cases[] = {
        {"no loop around it: to the program end",
         [](FlowTest& t) {
             ElementBase* begin = t.start();
             append(begin, block("BreakE"));
             return begin;
         },
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 61 00 00 00 00 00 00 00 00 00 00 00 02",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 02"}},
        {"in an endless loop with a wait after it: to the wait",
         // start 0, loop 1 { break 2 } end 3, wait 4, program end 5
         [](FlowTest& t) {
             ElementBase* begin = t.start();
             ElementBase* l = append(begin, block("LoopE"));
             l->insertBodyHead(1, block("BreakE"));
             after(l, wait());
             return begin;
         },
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
          "A3 61 00 00 00 00 00 00 00 00 00 00 00 04", "A3 81 00 00 00 00 00 00 00 00 00 00 00 01",
          "A4 01 00 0A 00 00 00 00 00 00 00 04 00 05", "A2 00 00 00 00 00 00 00 00 00 00 00 00 05"}},
        {"in an inner loop that ends an outer body: to the outer end",
         // start 0, outer 1 { inner 2 { wait 3, break 4 } end 5 } end 6, wait 7, program end 8
         [](FlowTest& t) {
             ElementBase* begin = t.start();
             ElementBase* outer = append(begin, block("LoopE"));
             ElementBase* inner = loop("LoopCount_2");
             outer->insertBodyHead(1, inner);
             ElementBase* w = wait();
             inner->insertBodyHead(1, w);
             w->insertAfter(block("BreakE"));
             after(outer, wait());
             return begin;
         },
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
          "A3 21 00 02 00 00 00 00 00 00 00 00 00 03", "A4 01 00 0A 00 00 00 00 00 00 00 03 00 04",
          "A3 61 00 00 00 00 00 00 00 00 00 00 00 06", "A3 A1 00 00 00 00 00 00 00 00 00 02 00 06",
          "A3 81 00 00 00 00 00 00 00 00 00 00 00 01", "A4 01 00 0A 00 00 00 00 00 00 00 07 00 08",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 08"}},
        {"inside another container inside a loop: to the block after the loop",
         // start 0, loop 1 { container 2 { break 3 } } end 4, wait 5, program end 6.
         [](FlowTest& t) {
             ElementBase* begin = t.start();
             ElementBase* l = append(begin, block("LoopE"));
             ElementBase* container = plainContainer();
             l->insertBodyHead(1, container);
             // The break must look past the container to the loop. Its target is 5, the wait after
             // the loop, while the container's own next block is 4, the loop end that follows it
             // in the body.
             container->insertBodyHead(1, block("BreakE"));
             after(l, wait());
             return begin;
         },
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 04", "A3 61 00 00 00 00 00 00 00 00 00 00 00 05",
          "A3 81 00 00 00 00 00 00 00 00 00 00 00 01", "A4 01 00 0A 00 00 00 00 00 00 00 05 00 06",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 06"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compile(c.build(*this)), c.bytes);
    }
}

TEST_F(FlowTest, WaitTimeIsShownNormalisedAndSentInTenths) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* bytes;  // bytes 0-4
    };
    // The sign is dropped, one decimal is kept, and anything from 6553 up falls back to 6552.0. So
    // 6552.9 stays and sends 65529 = FF F9, while 6553.0 sends 65520 = FF F0.
    const Case cases[] = {
        {"1", "1.0", "A4 01 00 0A 00"},
        {"-3", "3.0", "A4 01 00 1E 00"},
        {"7000", "6552.0", "A4 01 FF F0 00"},
        {"0.5", "0.5", "A4 01 00 05 00"},
        {"abc", "0.0", "A4 01 00 00 00"},
        {"12.5", "12.5", "A4 01 00 7D 00"},
        // Texts already in the shown form, and the ones next to it that are not.
        {"0.1", "0.1", "A4 01 00 01 00"},
        {"6552.9", "6552.9", "A4 01 FF F9 00"},
        {"6553.0", "6552.0", "A4 01 FF F0 00"},
        {"007.5", "7.5", "A4 01 00 4B 00"},
        {"12.50", "12.5", "A4 01 00 7D 00"},
        {"+2.5", "2.5", "A4 01 00 19 00"},
        {".5", "0.5", "A4 01 00 05 00"},
        {"1.", "1.0", "A4 01 00 0A 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ElementBase* w = make("DeltaTimeE");
        w->setValue("time", c.typed);
        EXPECT_EQ(w->value("time"), c.shown);
        // Compiled alone, the block gets its own number and that of its follower from here. A 4
        // against a 0 tells the two fields apart in the last four bytes.
        w->setCurIndex(4);
        w->setNextIndex(0);
        const std::string bytes = hexOf(ProgramCompiler::compileAlone(*w));
        EXPECT_EQ(bytes.substr(0, 14), c.bytes);
        // Its own number as second target.
        EXPECT_EQ(bytes.substr(30), "00 04 00 00");
    }
}

TEST_F(FlowTest, WaitSendsTheTenthsOfTheStoredTextAsItReadsAsANumber) {
    // The stored text as it stands, not redrawn first: read as a number and its
    // tenfold rounded halves away from zero, whatever form the text has.
    struct Case {
        const char* stored;
        const char* bytes;  // bytes 0-4
    };
    // Halves go up: 2.25 is 22.5 tenths and sends 23 = 17 hex, the same as 2.34. Reading skips a
    // leading blank, accepts an exponent and stops at the first character that does not fit. Large
    // values are not capped on this path; the low 16 bits are sent: 999999.9 is 9999999 tenths =
    // 98967F hex, of which 96 7F remains.
    const Case cases[] = {
        {"12", "A4 01 00 78 00"},     {"12.3", "A4 01 00 7B 00"},    {"00012.3", "A4 01 00 7B 00"},
        {"0.05", "A4 01 00 01 00"},   {"2.25", "A4 01 00 17 00"},    {"2.34", "A4 01 00 17 00"},
        {" 3", "A4 01 00 1E 00"},     {"1e1", "A4 01 00 64 00"},     {"1.", "A4 01 00 0A 00"},
        {"1.2.3", "A4 01 00 0C 00"},  {"12a", "A4 01 00 78 00"},     {"999999.9", "A4 01 96 7F 00"},
        {"999999", "A4 01 96 76 00"}, {"9999999", "A4 01 E0 F6 00"}, {"", "A4 01 00 00 00"},
        {".", "A4 01 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        ElementBase* w = make("DeltaTimeE");
        // Set behind the block's back, because setValue would bring the text into the shown form
        // first.
        w->parameterData("time")->value = c.stored;
        w->setCurIndex(4);
        w->setNextIndex(0);
        EXPECT_EQ(hexOf(ProgramCompiler::compileAlone(*w)).substr(0, 14), c.bytes);
    }
}

// A stand-in data block: carries its variable name as its own user object.
class PlainDataBlock : public ElementBase {};

TEST_F(FlowTest, WaitWithAPluggedVariableSendsItsRegister) {
    static const BlockRow row{"VariableE", &createBlock<PlainDataBlock>, "", {}, nullptr, {}, "", -1, 1};
    // With a variable, bytes 2 and 3 hold its register, A as 0 and C as 2, and byte 4 turns to 01
    // to tell this from a time in tenths.
    const std::pair<const char*, const char*> cases[] = {{"A", "A4 01 00 00 01"}, {"C", "A4 01 00 02 01"}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ElementBase* w = make("DeltaTimeE");
        ElementBase* variable = createBlock<PlainDataBlock>(row, "VariableE");
        ElementData* data = ElementData::create();
        data->value = name;
        // Must come before the plugging, which writes the parameter name into this data, as the
        // key check below shows.
        variable->setUserObject(data);
        ProgrammingData::getInstance()->addChangeElement(w, w->parameterNode("time"), variable, "time");
        EXPECT_EQ(w->pluggedBlock("time"), variable);
        EXPECT_EQ(data->key, "time");
        // The plugged block takes the place of the input field, so the field is hidden.
        EXPECT_FALSE(w->parameterNode("time")->isVisible());
        w->setCurIndex(2);
        EXPECT_EQ(hexOf(ProgramCompiler::compileAlone(*w)).substr(0, 14), bytes);
    }
}

TEST_F(FlowTest, SwitchBlockEmitsNothingAndTakesNoNumber) {
    // start 0, switch (no statement: takes its follower's number 1), wait 1, program end 2
    ElementBase* begin = start();
    append(begin, block("DisconnectE"));
    append(begin, wait());
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok);
    // Start and wait. Neither the switch nor the program end is counted, although the end does
    // appear among the instructions.
    EXPECT_EQ(result.statementCount, 2);
    EXPECT_EQ(emitted(),
              (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A4 01 00 0A 00 00 00 00 00 00 00 01 00 02",
                     "A2 00 00 00 00 00 00 00 00 00 00 00 00 02"}));
}

TEST_F(FlowTest, EndlessEndNeverKeepsASecondTargetFromAnEarlierRun) {
    ElementBase* begin = start();
    ElementBase* l = append(begin, loop("LoopCount_2"));
    // The first run leaves a second target on the loop's end block, as a counted end needs one.
    // The same blocks are then compiled again as an endless loop.
    compile(begin);
    l->setValue("looptype", "LoopInfinite_");
    const Lines bytes = compile(begin);
    ASSERT_EQ(bytes.size(), 4u);
    // Bytes 10 and 11 must be 0 again; a left-over 1 would show there.
    EXPECT_EQ(bytes[2], "A3 81 00 00 00 00 00 00 00 00 00 00 00 01");
}

TEST_F(FlowTest, TooManyLoopsOfOneKindAreRefused) {
    ElementBase* begin = start();
    ElementBase* last = begin;
    for (int i = 0; i < 32; ++i) {
        ElementBase* l = block("LoopE");
        last->insertAfter(l);
        // Continues from the end block, so the loops stand one after another and not inside each
        // other.
        last = l->getNextElement();
    }
    // 32 endless loops are still accepted; the one added next is the first too many.
    EXPECT_TRUE(ProgramCompiler::compile(begin).ok);
    last->insertAfter(block("LoopE"));
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    EXPECT_FALSE(result.ok);
    // The instructions of the successful run just before are gone as well, so a refused program
    // leaves nothing old to be sent.
    EXPECT_TRUE(emitted().empty());
}

TEST_F(FlowTest, StartModeButtonTogglesTheModel) {
    std::vector<int> models;
    BeginElement::setProgramModelHandler([&models](int model) { models.push_back(model); });
    auto* begin = static_cast<BeginElement*>(make("BeginE"));
    EXPECT_EQ(begin->value("mode"), "0") << "the app's mode setting";
    const int ended = static_cast<int>(engine::ui::Widget::TouchEventType::ENDED);
    const int began = static_cast<int>(engine::ui::Widget::TouchEventType::BEGAN);
    // Forgets what was reported while the block was made, so that only the touches count from
    // here.
    models.clear();
    // Only lifting the finger toggles the mode; a touch that begins must neither change the value
    // nor call the handler.
    begin->onTouchMode(nullptr, began);
    EXPECT_TRUE(models.empty());
    begin->onTouchMode(nullptr, ended);
    EXPECT_EQ(begin->value("mode"), "1");
    EXPECT_EQ(models, std::vector<int>{1});
    begin->onTouchMode(nullptr, ended);
    EXPECT_EQ(begin->value("mode"), "0");
    EXPECT_EQ(models, (std::vector<int>{1, 0}));
    // A stored 7 reaches the palette as 7, then becomes 1.
    begin->parameterData("mode")->value = "7";
    begin->freshMode();
    EXPECT_EQ(models.back(), 7);
    EXPECT_EQ(begin->value("mode"), "1");
    EXPECT_EQ(begin->getModeIndex(), 1);
    models.clear();
    // The start block has no such parameter, so the call must not report the mode again.
    begin->freshShow("time");
    EXPECT_TRUE(models.empty());
    // A start block gives no copy of itself, so callers of clone have to expect null.
    EXPECT_EQ(begin->clone(), nullptr);
}

TEST_F(FlowTest, LoopValueIsNormalisedOnRedraw) {
    // Trailing zeros go, and a count stops at 32767. The time limit of 6553.5 is 65535 tenths, the
    // most that 16 bits hold. Without an underscore the whole text serves as both mode and number,
    // hence Other_Other.
    const std::pair<const char*, const char*> cases[] = {
        {"LoopInfinite_", "LoopInfinite_"},
        {"LoopCount_3.50", "LoopCount_3.5"},
        {"LoopCount_5.00", "LoopCount_5"},
        {"LoopCount_70000", "LoopCount_32767"},
        {"LoopTime_2.50", "LoopTime_2.5"},
        {"LoopTime_5", "LoopTime_5"},
        // A timed loop keeps what 16 bits of tenths can hold.
        {"LoopTime_70000", "LoopTime_6553.5"},
        {"Other", "Other_Other"},
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        ElementBase* l = make("LoopE");
        l->setValue("looptype", typed);
        EXPECT_EQ(l->value("looptype"), kept);
    }
    auto* fresh = static_cast<LoopElement*>(make("LoopE"));
    EXPECT_EQ(fresh->value("looptype"), "LoopInfinite_");
    // The end block exists as soon as the loop does and points back to it. Other tests rely on
    // this when they reach the end through getNextElement.
    ASSERT_NE(fresh->getNextElement(), nullptr);
    EXPECT_EQ(fresh->getNextElement()->getElementType(), "LoopEndE");
    EXPECT_EQ(fresh->getNextElement()->getProElement(), fresh);
}

TEST_F(FlowTest, CloneGivesTheDefaultsOfTheType) {
    ElementBase* w = make("DeltaTimeE");
    w->setValue("time", "5");
    ElementBase* copy = w->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getElementType(), "DeltaTimeE");
    // Only the type is carried over: the copy shows the default 1.0, not the 5 set on the
    // original.
    EXPECT_EQ(copy->value("time"), "1.0");
}

}  // namespace

namespace {

TEST_F(FlowTest, ALoopWhoseFaceFailedToLoadTakesNoDrop) {
    // The type name is that of a real loop, but the layout path leads to no file, so the block
    // comes into being without a face.
    static const BlockRow row{
        "LoopE", &createBlock<LoopElement>, "Scene/ProgrammingScene/NoSuchLoopNode", {}};
    ElementBase* broken = createBlock<LoopElement>(row, "LoopE");
    ASSERT_NE(broken, nullptr);
    // Added to the scene by hand, since the block is made from its own row and not through make.
    engine::Director::getInstance()->getRunningScene()->addChild(broken);
    ElementBase* dropped = wait();
    // The two corners span two million units, so a refusal cannot come from missing the loop; it
    // has to come from the absent face.
    const bool taken = broken->isContainAndAdd(engine::Vec2(-1e6f, -1e6f), engine::Vec2(1e6f, 1e6f), dropped,
                                               [](ElementBase*&, int) { return false; });
    EXPECT_FALSE(taken);
    // A refused drop must leave both sides untouched: nothing in the loop's body, and the dropped
    // block still without a parent.
    EXPECT_EQ(broken->getCenterElement1(), nullptr);
    EXPECT_EQ(dropped->getParent(), nullptr);
}

}  // namespace
