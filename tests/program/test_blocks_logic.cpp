// The logic blocks compiled one at a time: exact instruction bytes for every
// operator and function code, every operand kind, plugged variables and the
// 3-byte number form at its limits.
#include <gtest/gtest.h>

#include "LogicTestKit.h"
#include "program/blocks/ElementBase.h"

namespace {

using logictest::LogicTest;
using logictest::Plugs;
using logictest::Values;

struct CompileCase {
    const char* type;
    Values values;
    Plugs plugs;
    const char* bytes;  // all 14, next statement 5
};

class LogicCompileTest : public LogicTest {
public:
    void check(const std::vector<CompileCase>& cases) {
        for (const CompileCase& c : cases) {
            std::string trace = c.type;
            for (const auto& [key, text] : c.values) trace += " " + key + "=" + text;
            for (const auto& [key, name] : c.plugs) trace += " " + key + "<-" + name;
            SCOPED_TRACE(trace);
            ProgrammingData::deleteProgrammingData();
            ElementBase* b = block(c.type, c.values, c.plugs);
            EXPECT_EQ(compiled(b, 5), testhex::text(testhex::bytes(c.bytes, 14)));
        }
    }
};

TEST_F(LogicCompileTest, DefaultConditionIsAFixedRelation) {
    check({
        {"ConditionTrueE", {}, {}, "A7 05 07 00 01 00 00 01 00 00 00 00 00 00"},
        {"ConditionTrueE", {{"con", "0"}}, {}, "A7 05 07 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConditionTrueE", {{"con", "2"}}, {}, "A7 05 07 00 00 00 00 01 00 00 00 00 00 00"},
    });
}

TEST_F(LogicCompileTest, ComparisonOperatorsAndOperands) {
    check({
        {"ConContainE", {}, {}, "A7 05 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", "<"}}, {}, "A7 01 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", "<="}}, {}, "A7 02 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", ">"}}, {}, "A7 03 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", ">="}}, {}, "A7 04 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", "!="}}, {}, "A7 06 05 00 00 00 00 01 00 00 00 00 00 00"},
        // Unknown operators compile as "<".
        {"ConContainE", {{"equal", "=<"}}, {}, "A7 01 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", "="}}, {}, "A7 01 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", "==="}}, {}, "A7 01 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"equal", ""}}, {}, "A7 01 05 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"variable1", "C"}}, {}, "A7 05 05 00 02 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"variable1", "N"}}, {}, "A7 05 05 00 0D 00 00 01 00 00 00 00 00 00"},
        {"ConContainE", {{"variable2", "-2.75"}}, {}, "A7 05 05 00 00 00 FF FE B5 00 00 00 00 00"},
        {"ConContainE", {{"variable2", "12.5"}}, {}, "A7 05 05 00 00 00 00 0C 32 00 00 00 00 00"},
        {"ConContainE", {{"equal", ">="}}, {{"variable2", "B"}}, "A7 04 04 00 00 00 00 01 00 00 00 00 00 00"},
        {"ConContainE",
         {{"variable1", "M"}},
         {{"variable2", "N"}},
         "A7 05 04 00 0C 00 00 0D 00 00 00 00 00 00"},
    });
}

TEST_F(LogicCompileTest, ColourConditionComparesWithTheColourNumber) {
    check({
        {"ConContainCE", {}, {}, "A7 05 05 00 00 00 00 00 00 00 00 00 00 00"},
        {"ConContainCE", {{"variable2", "12"}}, {}, "A7 05 05 00 00 00 00 0C 00 00 00 00 00 00"},
        {"ConContainCE",
         {{"variable1", "B"}, {"variable2", "2"}},
         {},
         "A7 05 05 00 01 00 00 02 00 00 00 00 00 00"},
        // Outside the list: shown, stored and compiled as the first colour.
        {"ConContainCE", {{"variable2", "13"}}, {}, "A7 05 05 00 00 00 00 00 00 00 00 00 00 00"},
        {"ConContainCE", {{"variable2", "-1"}}, {}, "A7 05 05 00 00 00 00 00 00 00 00 00 00 00"},
    });
}

TEST_F(LogicCompileTest, NumberFormAtItsLimits) {
    // The socket keeps two decimals within -32768..32767; the instruction holds
    // the whole part in 16 bits and the signed hundredths.
    check({
        {"VarAssignmentE", {{"VarAssValue", "-0.01"}}, {}, "A5 01 00 00 00 FF 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "32767.99"}}, {}, "A5 01 00 7F FF 63 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "-32768.99"}}, {}, "A5 01 00 80 00 9D 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "40000"}}, {}, "A5 01 00 7F FF 00 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "40000.5"}}, {}, "A5 01 00 7F FF 32 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "-40000.5"}}, {}, "A5 01 00 80 00 CE 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "1.004"}}, {}, "A5 01 00 00 01 00 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "abc"}}, {}, "A5 01 00 00 00 00 00 00 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, AssignmentsOfNumbersVariablesAndKeys) {
    check({
        {"VarAssignmentE", {}, {}, "A5 01 00 00 01 00 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "3.5"}}, {}, "A5 01 00 00 03 32 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssValue", "-0.5"}}, {}, "A5 01 00 00 00 CE 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE", {{"VarAssVar", "N"}}, {}, "A5 01 0D 00 01 00 00 00 00 00 00 00 00 05"},
        {"VarAssignmentE",
         {{"VarAssVar", "B"}},
         {{"VarAssValue", "C"}},
         "A5 04 01 02 00 00 00 00 00 00 00 00 00 05"},
        {"VarKeyValueE", {}, {}, "A5 01 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarKeyValueE",
         {{"VarAssVar", "D"}, {"KeyValue", "224"}},
         {},
         "A5 01 03 00 E0 00 00 00 00 00 00 00 00 05"},
        // A code without a key still compiles as the number.
        {"VarKeyValueE", {{"KeyValue", "300"}}, {}, "A5 01 00 01 2C 00 00 00 00 00 00 00 00 05"},
        {"VarSelfAssignmentE", {}, {}, "A6 06 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarSelfAssignmentE", {{"VarSelfAssValue", "--"}}, {}, "A6 07 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarSelfAssignmentE", {{"VarSelfAssValue", "+-"}}, {}, "A6 07 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarSelfAssignmentE", {{"VarSelfAssVar", "M"}}, {}, "A6 06 0C 00 00 00 00 00 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, VariableDisplayNamesScreenAndRegister) {
    check({
        {"VarShowE", {}, {}, "D1 01 02 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarShowE", {{"Screen", "3"}, {"ShowVar", "B"}}, {}, "D1 03 02 01 00 00 00 00 00 00 00 00 00 05"},
        {"VarShowE", {{"Screen", "7"}}, {}, "D1 01 02 00 00 00 00 00 00 00 00 00 00 05"},
        {"VarShowE", {{"Screen", "0"}}, {}, "D1 00 02 00 00 00 00 00 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, ArithmeticOperatorsAndOperandKinds) {
    check({
        {"AssignmentE", {}, {}, "A6 01 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "-"}}, {}, "A6 02 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "*"}}, {}, "A6 03 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "/"}}, {}, "A6 04 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "%"}}, {}, "A6 05 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "&"}}, {}, "A6 20 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "|"}}, {}, "A6 21 07 00 01 00 00 01 00 00 00 00 00 05"},
        // Anything else is addition, also two-character texts.
        {"AssignmentE", {{"AssS", "++"}}, {}, "A6 01 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", "x"}}, {}, "A6 01 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {{"AssS", ""}}, {}, "A6 01 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE",
         {{"AssVar1", "2.25"}, {"AssVar2", "-1.5"}, {"AssVar3", "C"}},
         {},
         "A6 01 07 00 02 19 FF FF CE 02 00 00 00 05"},
        {"AssignmentE", {{"AssVar1", "300"}}, {}, "A6 01 07 01 2C 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {}, {{"AssVar1", "D"}}, "A6 01 05 00 03 00 00 01 00 00 00 00 00 05"},
        {"AssignmentE", {}, {{"AssVar2", "E"}}, "A6 01 09 00 01 00 00 04 00 00 00 00 00 05"},
        {"AssignmentE",
         {},
         {{"AssVar1", "D"}, {"AssVar2", "E"}},
         "A6 01 04 00 03 00 00 04 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, RandomBetweenTwoOperands) {
    check({
        {"RanAssignmentE", {}, {}, "A9 01 07 00 01 00 00 01 00 00 00 00 00 05"},
        // Not reordered.
        {"RanAssignmentE",
         {{"AssignmentVar1", "10"}, {"AssignmentVar2", "1"}},
         {},
         "A9 01 07 00 0A 00 00 01 00 00 00 00 00 05"},
        {"RanAssignmentE",
         {{"AssignmentVar3", "G"}},
         {{"AssignmentVar1", "B"}},
         "A9 01 05 00 01 00 00 01 00 06 00 00 00 05"},
        {"RanAssignmentE", {}, {{"AssignmentVar2", "B"}}, "A9 01 09 00 01 00 00 01 00 00 00 00 00 05"},
        {"RanAssignmentE",
         {},
         {{"AssignmentVar1", "C"}, {"AssignmentVar2", "D"}},
         "A9 01 04 00 02 00 00 03 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, FunctionCodes) {
    check({
        {"TrigE", {}, {}, "A8 01 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "cos"}}, {}, "A8 02 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "tan"}}, {}, "A8 03 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "asin"}}, {}, "A8 04 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "acos"}}, {}, "A8 05 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "atan"}}, {}, "A8 06 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "sinh"}}, {}, "A8 07 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "cosh"}}, {}, "A8 08 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "tanh"}}, {}, "A8 09 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", ""}}, {}, "A8 01 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE", {{"TrigTrig", "SIN"}}, {}, "A8 01 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"TrigE",
         {{"TrigVar", "B"}, {"TrigNumber", "-1.5"}},
         {},
         "A8 01 03 FF FF CE 00 00 00 01 00 00 00 05"},
        {"TrigE", {}, {{"TrigNumber", "C"}}, "A8 01 02 00 02 00 00 00 00 00 00 00 00 05"},
        {"GeneralFunE", {}, {}, "A8 10 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"GeneralFunE", {{"GeneralFunGeneralFun", "1"}}, {}, "A8 11 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"GeneralFunE", {{"GeneralFunGeneralFun", "2"}}, {}, "A8 12 03 00 01 00 00 00 00 00 00 00 00 05"},
        // No such key: the first entry, abs.
        {"GeneralFunE", {{"GeneralFunGeneralFun", "7"}}, {}, "A8 10 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"GeneralFunE", {{"GeneralFunGeneralFun", "sqrt"}}, {}, "A8 10 03 00 01 00 00 00 00 00 00 00 00 05"},
        {"GeneralFunE",
         {{"GeneralFunVar", "E"}},
         {{"GeneralFunNumber", "F"}},
         "A8 10 02 00 05 00 00 00 00 04 00 00 00 05"},
        {"Trig2E", {}, {}, "A9 02 07 00 01 00 00 01 00 00 00 00 00 05"},
        {"Trig2E",
         {{"Trig2Number2", "3"}},
         {{"Trig2Number", "B"}},
         "A9 02 05 00 01 00 00 03 00 00 00 00 00 05"},
        {"Trig2E", {}, {{"Trig2Number2", "C"}}, "A9 02 09 00 01 00 00 02 00 00 00 00 00 05"},
        {"Trig2E",
         {{"Trig2Var", "D"}},
         {{"Trig2Number", "A"}, {"Trig2Number2", "B"}},
         "A9 02 04 00 00 00 00 01 00 03 00 00 00 05"},
        // atan2 whatever its button says.
        {"Trig2E", {{"Trig2Trig2", "sin"}}, {}, "A9 02 07 00 01 00 00 01 00 00 00 00 00 05"},
    });
}

TEST_F(LogicCompileTest, FileVariablesFollowTheLettersAndNewNamesComeAfter) {
    ASSERT_TRUE(dir().write("programmingVar/Variable.json", R"([{"name":"speed"},{"name":"dist"}])"));
    // Source first, then target: "tmp" is the first name of the compilation without a register.
    EXPECT_EQ(compiled(block("VarAssignmentE", {{"VarAssVar", "dist"}}, {{"VarAssValue", "speed"}}), 5),
              "A5 04 0F 0E 00 00 00 00 00 00 00 00 00 05");
    EXPECT_EQ(compiled(block("VarSelfAssignmentE", {{"VarSelfAssVar", "tmp"}}), 5),
              "A6 06 10 00 00 00 00 00 00 00 00 00 00 05");
    EXPECT_EQ(compiled(block("ConContainE", {{"variable1", "tmp"}}, {{"variable2", "dist"}})),
              "A7 05 04 00 10 00 00 0F 00 00 00 00 00 00");
}

TEST_F(LogicCompileTest, UnpluggingRestoresTheConstant) {
    ElementBase* b = block("AssignmentE", {{"AssVar2", "7"}}, {{"AssVar2", "N"}});
    EXPECT_EQ(compiled(b, 5), "A6 01 09 00 01 00 00 0D 00 00 00 00 00 05");
    // The typed number stays stored while a variable is plugged.
    EXPECT_EQ(b->value("AssVar2"), "7");
    unplug(b, "AssVar2");
    EXPECT_EQ(compiled(b, 5), "A6 01 07 00 01 00 00 07 00 00 00 00 00 05");
}

}  // namespace
