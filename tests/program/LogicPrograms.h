#pragma once
// One program that uses every logic block inside a counted loop and inside
// if, if/else and nested conditions, with its instructions worked out by hand.
#include <string>
#include <vector>

#include "LogicTestKit.h"

namespace logictest {

// Builds the program under a fresh start block; returns the start block.
//   0 start
//   1 A = 5                      2 B = key 4 ("A" over "a")
//   3 repeat 3 times
//     4 if A < 10               (if/else)
//       5 C = A + 1.5             6 A++
//     else
//       7 D = random 1 to 6       8 break
//     9 show C on screen 2
//     10 if D == colour 5        (if)
//       11 E = cos A              12 F = atan2(3, B)
//     13 G = sqrt 2.25
//   14 end of the loop
//   15 if True, with an empty body
//   16 program end
inline ElementBase* buildEveryLogicBlock(LogicTest& t) {
    ElementBase* begin = t.block("BeginE", {{"mode", "1"}});
    ElementBase* assign = t.block("VarAssignmentE", {{"VarAssValue", "5"}});
    begin->insertAfter(assign);
    ElementBase* key = t.block("VarKeyValueE", {{"VarAssVar", "B"}, {"KeyValue", "4"}});
    assign->insertAfter(key);
    ElementBase* loop = t.block("LoopE", {{"looptype", "LoopCount_3"}});
    key->insertAfter(loop);

    ElementBase* ifElse = t.block("ConditionE1");
    loop->insertBodyHead(1, ifElse);
    t.plugCondition(ifElse, t.block("ConContainE", {{"equal", "<"}, {"variable2", "10"}}));
    ElementBase* sum = t.block("AssignmentE", {{"AssVar3", "C"}, {"AssVar2", "1.5"}}, {{"AssVar1", "A"}});
    ifElse->insertBodyHead(1, sum);
    sum->insertAfter(t.block("VarSelfAssignmentE"));
    ElementBase* random = t.block("RanAssignmentE", {{"AssignmentVar3", "D"}, {"AssignmentVar2", "6"}});
    ifElse->insertBodyHead(2, random);
    random->insertAfter(t.block("BreakE"));

    ElementBase* show = t.block("VarShowE", {{"Screen", "2"}, {"ShowVar", "C"}});
    ifElse->insertAfter(show);
    ElementBase* ifColour = t.block("ConditionE2");
    show->insertAfter(ifColour);
    t.plugCondition(ifColour, t.block("ConContainCE", {{"variable1", "D"}, {"variable2", "5"}}));
    ElementBase* cosine = t.block("TrigE", {{"TrigVar", "E"}, {"TrigTrig", "cos"}}, {{"TrigNumber", "A"}});
    ifColour->insertBodyHead(1, cosine);
    cosine->insertAfter(
        t.block("Trig2E", {{"Trig2Var", "F"}, {"Trig2Number", "3"}}, {{"Trig2Number2", "B"}}));
    ifColour->insertAfter(
        t.block("GeneralFunE",
                {{"GeneralFunVar", "G"}, {"GeneralFunGeneralFun", "1"}, {"GeneralFunNumber", "2.25"}}));

    begin->getLastElement()->insertAfter(t.block("ConditionE2"));
    return begin;
}

inline const std::vector<std::string>& everyLogicBlockBytes() {
    static const std::vector<std::string> bytes = {
        "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",  // 0 start
        "A5 01 00 00 05 00 00 00 00 00 00 00 00 02",  // 1 A = 5
        "A5 01 01 00 04 00 00 00 00 00 00 00 00 03",  // 2 B = 4
        "A3 21 00 03 00 00 00 00 00 00 00 00 00 04",  // 3 loop 33, three times
        "A7 01 05 00 00 00 00 0A 00 00 00 07 00 05",  // 4 A < 10: true 5, false 7
        "A6 01 05 00 00 00 00 01 32 02 00 00 00 06",  // 5 C = A + 1.5
        "A6 06 00 00 00 00 00 00 00 00 00 00 00 09",  // 6 A++, then past the else
        "A9 01 07 00 01 00 00 06 00 03 00 00 00 08",  // 7 D = random 1..6
        "A3 61 00 00 00 00 00 00 00 00 00 00 00 0F",  // 8 break: after the loop
        "D1 02 02 02 00 00 00 00 00 00 00 00 00 0A",  // 9 show C on screen 2
        "A7 05 05 00 03 00 00 05 00 00 00 0D 00 0B",  // 10 D == 5: true 11, false 13
        "A8 02 02 00 00 00 00 00 00 04 00 00 00 0C",  // 11 E = cos A
        "A9 02 09 00 03 00 00 01 00 05 00 00 00 0D",  // 12 F = atan2(3, B)
        "A8 11 03 00 02 19 00 00 00 06 00 00 00 0E",  // 13 G = sqrt 2.25
        "A3 A1 00 00 00 00 00 00 00 00 00 03 00 0F",  // 14 loop end
        "A7 05 07 00 01 00 00 01 00 00 00 10 00 10",  // 15 if True, empty
        "A2 00 00 00 00 00 00 00 00 00 00 00 00 10",  // 16 end
    };
    return bytes;
}

}  // namespace logictest
