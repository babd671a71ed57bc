// The statement text of whole card trees: numbering, loops, conditions and their jump
// targets, and the instructions a program's text compiles to.
#include "CardTestKit.h"

namespace {

using cardtest::CardTest;

// A statement is written as name(arguments)|a|b; where b is the number of the statement that runs
// next. Plain statements have 0 for a; a delay puts its own number there, the end of a counted or
// timed loop the number of its begin, and a condition the target taken when it fails. The first
// card below begin is number 1, and end() names its own number.
class StatementBlockTest : public CardTest {
protected:
    // The field holds seconds while the statement counts tenths, so delay("1") gives
    // delay_100ms(10).
    ElementUnit* delay(const char* seconds) {
        ElementNormal* d = card(12);
        d->setFieldText(seconds);
        return d;
    }
    // An if card whose condition slot was emptied (it is built holding a true card).
    ElementNormal* emptyIf(int index = 4) {
        ElementNormal* test = card(index);
        // An emptied slot does not suppress the condition: it compiles to
        // algorithm_relation_equal(7,1,0), the text a false card gives, and the if still takes a
        // number.
        test->setChildrenCentr(nullptr);
        return test;
    }
    // An if-else card with an empty condition slot.
    ElementNormal* ifElse() { return emptyIf(5); }
};

// The argument of begin follows the picker: 0 when untouched, 1 for Free, and any title without a
// number of its own as it stands.
TEST_F(StatementBlockTest, TheStartCardAloneGivesBeginAndEnd) {
    ElementNormal* begin = start();
    EXPECT_EQ(compile(), "begin(0)|0|1;end()|0|1;");
    begin->setPickerTitle("FileNode_1", "Free");
    EXPECT_EQ(compile(), "begin(1)|0|1;end()|0|1;");
    begin->setPickerTitle("FileNode_1", "Other");
    EXPECT_EQ(compile(), "begin(Other)|0|1;end()|0|1;");
}

TEST_F(StatementBlockTest, TheIfElseExampleIsReproducedByteForByte) {
    ElementNormal* a = card(17);
    a->setFieldText("10");
    ElementNormal* b = card(17);
    var(b, "FileNode_1", 1);
    b->setFieldText("8");
    ElementNormal* choice = ifElse();
    ElementNormal* compare = card(18);
    // The left operand sits in FileNode_2 and the right one in FileNode_1, so variables 0 and 1
    // come out as (04,0,1).
    var(compare, "FileNode_2", 0);
    var(compare, "FileNode_1", 1);
    compare->setPickerTitle("FileNode_3", ">");
    choice->setChildrenCentr(compare);
    ElementNormal* high = card(21);
    high->setPickerTitle("FileNode_1", "Song3");
    ElementNormal* low = card(21);
    low->setPickerTitle("FileNode_1", "Song13");
    // Slot 0 is the then-branch, slot 1 the else-branch. A sound writes itself and its wait, so
    // high takes 4 and 5 and low 6 and 7. The condition, number 3, goes on to 4 or jumps to 6, and
    // the wait at 5 jumps to 8 to skip the else-branch.
    slot(choice, 0, high);
    slot(choice, 1, low);
    chain({start(), a, b, choice});
    EXPECT_EQ(compile(),
              "begin(0)|0|1;assignment_value(0,10)|0|2;assignment_value(1,8)|0|3;"
              "algorithm_relation_greater(04,0,1)|6|4;equip_voice_control(1,15,20)|0|5;delay_100ms(64)|5|8;"
              "equip_voice_control(1,15,30)|0|7;delay_100ms(49)|7|8;end()|0|8;");
}

TEST_F(StatementBlockTest, LoopsCloseInnermostFirstAndEachEndNamesItsBegin) {
    ElementNormal* forever = card(6);
    chain({start(), forever});
    // The end of a forever loop has its back-jump in the second field, here to 1, where the other
    // loops' ends have the way out.
    EXPECT_EQ(compile(), "begin(0)|0|1;loop_forever_begin()|0|2;loop_forever_end()|0|1;end()|0|3;");

    ElementNormal* counted = card(7);
    counted->setFieldText("4");
    ElementNormal* timed = card(11);
    timed->setFieldText("30");
    // The begins take 1, 2 and 3 and the delay 4, so the ends at 5 and 6 must name 3 and 2, and
    // the forever loop's end at 7 must jump back to 1.
    slot(forever, 0, counted);
    slot(counted, 0, timed);
    slot(timed, 0, delay("1"));
    EXPECT_EQ(
        compile(),
        "begin(0)|0|1;loop_forever_begin()|0|2;loop_for_limited_begin(4)|0|3;loop_for_time_begin(30)|0|4;"
        "delay_100ms(10)|4|5;loop_for_time_end()|3|6;loop_for_limited_end()|2|7;loop_forever_end()|0|1;"
        "end()|0|8;");
}

TEST_F(StatementBlockTest, NumbersPassToTwoDigitsWithoutChangingForm) {
    ElementNormal* counted = card(7);
    counted->setFieldText("4");
    std::vector<ElementUnit*> body;
    // The delays take numbers 2 to 15, across the step from 9 to 10; the loop then ends at 16 and
    // end() is 17.
    for (int i = 0; i < 14; ++i) body.push_back(delay("1"));
    slot(counted, 0, chain(body));
    chain({start(), counted});
    const std::string text = compile();
    EXPECT_EQ(text.substr(0, 43), "begin(0)|0|1;loop_for_limited_begin(4)|0|2;");
    EXPECT_NE(text.find("delay_100ms(10)|9|10;delay_100ms(10)|10|11;"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 39), "loop_for_limited_end()|1|17;end()|0|17;");
}

TEST_F(StatementBlockTest, ConditionTargetsFollowTheirSlots) {
    struct Case {
        const char* name;
        std::function<ElementUnit*()> build;
        const char* text;
    };
    const Case cases[] = {
        {"if without a centre card, empty slot", [&] { return emptyIf(); },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|2|2;end()|0|2;"},
        {"if holding the always-true card",
         [&] {
             ElementNormal* test = card(4);
             test->setChildrenCentr(card(8));
             slot(test, 0, delay("1"));
             return test;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,1)|3|2;delay_100ms(10)|2|3;end()|0|3;"},
        {"the false card",
         [&] {
             ElementNormal* test = card(4);
             ElementNormal* never = card(8);
             never->setShown("Button_1", false);
             test->setChildrenCentr(never);
             return test;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|2|2;end()|0|2;"},
        {"if-else with an empty then-slot",
         [&] {
             ElementNormal* choice = ifElse();
             // With nothing in the then-branch, a passed test has to go straight past the
             // else-branch: 2 when it fails, 3 when it passes.
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|2|3;delay_100ms(20)|2|3;end()|0|3;"},
        {"a then-branch whose cards emit nothing counts as empty",
         [&] {
             ElementNormal* choice = ifElse();
             // Card 3 fills the slot but writes no statement, so a branch has to be judged empty
             // by its statements and not by its cards.
             slot(choice, 0, card(3));
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|2|3;delay_100ms(20)|2|3;end()|0|3;"},
        {"an inner if ending the then-branch never falls into the else branch",
         [&] {
             ElementNormal* choice = ifElse();
             ElementNormal* inner = emptyIf();
             // The inner if is number 2. When it fails it must go to 5, after the outer
             // else-branch, because 4 is that branch's delay.
             slot(inner, 0, delay("1"));
             slot(choice, 0, inner);
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|4|2;algorithm_relation_equal(7,1,0)|5|3;"
         "delay_100ms(10)|3|5;delay_100ms(20)|4|5;end()|0|5;"},
        {"an inner if-else ending the then-branch jumps past the outer block",
         [&] {
             ElementNormal* choice = ifElse();
             ElementNormal* inner = ifElse();
             // Both inner branches end the outer then-branch, so the delays at 3 and 4 each jump
             // to 6, past the outer else-branch at 5.
             slot(inner, 0, delay("1"));
             slot(inner, 1, delay("3"));
             slot(choice, 0, inner);
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|5|2;algorithm_relation_equal(7,1,0)|4|3;"
         "delay_100ms(10)|3|6;delay_100ms(30)|4|6;delay_100ms(20)|5|6;end()|0|6;"},
        {"a forever loop ending the then-branch keeps its back-jump",
         [&] {
             ElementNormal* choice = ifElse();
             ElementNormal* forever = card(6);
             // The jump past the else-branch must not be applied to loop_forever_end: it keeps its
             // target 2, or the loop would run only once.
             slot(forever, 0, delay("1"));
             slot(choice, 0, forever);
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|5|2;loop_forever_begin()|0|3;delay_100ms(10)|3|4;"
         "loop_forever_end()|0|2;delay_100ms(20)|5|6;end()|0|6;"},
        {"a counted loop ending the then-branch leaves past the else branch",
         [&] {
             ElementNormal* choice = ifElse();
             ElementNormal* counted = card(7);
             // The end of the loop has two numbers to keep apart: 2 still names its begin, while
             // the exit becomes 5, since 4 is the else-branch.
             slot(choice, 0, counted);
             slot(choice, 1, delay("2"));
             return choice;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|4|2;loop_for_limited_begin(1)|0|3;"
         "loop_for_limited_end()|2|5;delay_100ms(20)|4|5;end()|0|5;"},
        {"a centre card without a condition writes none and takes no entry",
         [&] {
             ElementNormal* test = card(4);
             // The inner card writes no condition, yet its body is written. The blocks around it
             // must still match up: the loop's end names its begin, 2, and the outer if fails to
             // 5.
             test->setChildrenCentr(card(9));
             slot(test, 0, delay("1"));
             ElementNormal* outer = emptyIf();
             ElementNormal* counted = card(7);
             slot(counted, 0, test);
             slot(outer, 0, counted);
             return outer;
         },
         "begin(0)|0|1;algorithm_relation_equal(7,1,0)|5|2;loop_for_limited_begin(1)|0|3;delay_100ms(10)|3|4;"
         "loop_for_limited_end()|2|5;end()|0|5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newRun();
        chain({start(), c.build()});
        EXPECT_EQ(compile(), c.text);
    }
}

TEST_F(StatementBlockTest, TextThatIsNotAStatementTakesNoNumber) {
    // Only a loaded document puts card 10 in a chain.
    ElementUnit* filler = card(10);
    ElementUnit* first = delay("1");
    // The filler's text, 10 10 10; has no number fields, so the delays around it stay 1 and 2, and
    // only begin, the delays and end() become instructions.
    first->setChildrenBottom(filler);
    filler->setChildrenBottom(delay("2"));
    chain({start(), first});
    const std::string text = compile();
    EXPECT_EQ(text, "begin(0)|0|1;delay_100ms(10)|1|2;10 10 10;delay_100ms(20)|2|3;end()|0|3;");
    EXPECT_EQ(instructions(text).size(), 4u);
}

TEST_F(StatementBlockTest, AProgramsTextCompilesToItsInstructions) {
    ElementNormal* set = card(17);
    set->setFieldText("10");
    ElementNormal* product = card(13);
    product->setPickerTitle("FileNode_3", "*");
    // On this card FileNode_4 is the first argument, FileNode_2 the second and FileNode_1 the
    // last, hence (04,0,1,2).
    var(product, "FileNode_4", 0);
    var(product, "FileNode_2", 1);
    var(product, "FileNode_1", 2);
    chain({start(), set, product});
    const std::string text = compile();
    EXPECT_EQ(
        text,
        "begin(0)|0|1;assignment_value(0,10)|0|2;algorithm_arithmetic_mutiply(04,0,1,2)|0|3;end()|0|3;");
    const std::vector<std::string> expected = {
        "A1 00 00 00 00 00 00 00 00 00 00 00 00 01",
        "A5 01 00 00 0A 00 00 00 00 00 00 00 00 02",
        "A6 03 04 00 00 00 00 01 00 02 00 00 00 03",
        "A2 00 00 00 00 00 00 00 00 00 00 00 00 03",
    };
    EXPECT_EQ(instructions(text), expected);
}

TEST_F(StatementBlockTest, TheTwoMotorCardsStatementsCompileToTheirInstructions) {
    ElementNormal* both = card(29);
    both->setFieldText("90", "Node_1");
    both->setFieldText("180", "Node_2");
    // Each motor has its own speed. The one card gives five statements, start, start, wait, stop,
    // stop, and so seven instructions with begin and end().
    both->getActor()->setSpeed(200);
    both->getActor()->setSpeed2(200);
    chain({start(), both});
    const std::vector<std::string> expected = {
        "A1 00 00 00 00 00 00 00 00 00 00 00 00 01",
        // Motor 1 at 200 for 90 degrees, motor 2 for 180; the fifth byte field has no argument.
        "2C 01 C8 00 5A FF FF 00 00 00 00 00 00 02",
        "2C 02 C8 00 B4 FF FF 00 00 00 00 00 00 03",
        "A4 01 00 07 00 00 00 00 00 00 00 03 00 04",
        "2C 01 80 00 00 FF FF 00 00 00 00 00 00 05",
        "2C 02 80 00 00 FF FF 00 00 00 00 00 00 06",
        "A2 00 00 00 00 00 00 00 00 00 00 00 00 06",
    };
    EXPECT_EQ(instructions(compile()), expected);
}

TEST_F(StatementBlockTest, EachCompilationStartsAfresh) {
    ElementNormal* counted = card(7);
    chain({start(), counted});
    const std::string once = compile();
    // Numbers and open blocks must not carry over, or the second text would differ. The teaching
    // text agrees as well because the chain holds no pair drive card.
    EXPECT_EQ(compile(), once);
    EXPECT_EQ(pd()->logicReturnTeaching(), once);
}

TEST_F(StatementBlockTest, WithoutAStartCardThereIsNoText) { EXPECT_EQ(compile(), ""); }

}  // namespace
