// The number pad, the loop keypad and the symbol names as tables of key presses and the
// texts they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/editor/InputValueLayer.h"

namespace {

constexpr int P = 10;  // point
constexpr int S = 11;  // sign
constexpr int D = 12;  // delete
constexpr int kMin = InputValueLayer::kDefaultNumMin;
constexpr int kMax = InputValueLayer::kDefaultNumMax;

struct PadCase {
    const char* start;
    std::vector<int> keys;
    const char* expected;
    int min = kMin;
    int max = kMax;
};

std::string press(std::string text, const std::vector<int>& keys, int min, int max) {
    for (int key : keys) text = InputValueLayer::numberAfterKey(text, key, min, max);
    return text;
}

TEST(NumberPad, KeySequencesGiveTheDisplayText) {
    const PadCase cases[] = {
        {"0", {5}, "5"},
        {"-0", {5}, "-5"},
        {"05", {1}, "051"},  // a stored value is shown and typed on as it is
        {"0", {0}, "0"},
        {"0", {1, 2, P, 5}, "12.5"},
        {"1234567", {8}, "1234567"},  // seven characters: digits and point do nothing
        {"1234567", {P}, "1234567"},
        {"1234567", {S}, "-1234567"},
        {"1234567", {D}, "123456"},
        {"-1234567", {8}, "-1234567"},
        {"-123456", {7}, "-1234567"},  // the minus sign does not count
        {"-1234567", {S}, "1234567"},
        {"7", {D}, "0"},
        {"-7", {D}, "0"},
        {"12", {D}, "1"},
        {"3.", {D}, "3"},
        {"", {P}, "."},
        {"-", {P}, "-0."},
        {"3", {P}, "3."},
        {"3.5", {P}, "3.5"},
        {"0", {S}, "-0"},
        {"-0", {S}, "0"},
        {"-", {4}, "-4"},
        {"9", {13}, "9"},  // not a key of the pad
        // Bounds 0 to 100.
        {"5", {S}, "0", 0, 100},
        {"10", {0}, "100", 0, 100},
        {"10", {0, 0}, "100", 0, 100},
        {"0", {S}, "-0", 0, 100},  // its value 0 is not below the bound
        {"100", {P}, "100.", 0, 100},
        // Bounds -160 to 160.
        {"16", {5}, "160", -160, 160},
        {"-16", {5}, "-160", -160, 160},
        {"-16", {0}, "-160", -160, 160},
        {"99", {9}, "160", -160, 160},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(std::string("start '") + c.start + "'");
        EXPECT_EQ(press(c.start, c.keys, c.min, c.max), c.expected);
    }
}

TEST(NumberPad, ClampingRunsAfterEveryAcceptedKeyEvenAPointThatChangedNothing) {
    // "250" was stored outside the bounds; a point key that changes nothing still clamps.
    EXPECT_EQ(InputValueLayer::numberAfterKey("250.5", P, 0, 100), "100");
    // A refused key (the display is full) does not clamp.
    EXPECT_EQ(InputValueLayer::numberAfterKey("9999999", 1, 0, 100), "9999999");
}

struct LoopCase {
    const char* mode;
    const char* start;
    std::vector<int> keys;
    const char* expected;
};

TEST(LoopKeypad, KeySequencesGiveTheLoopNumber) {
    const LoopCase cases[] = {
        {"LoopTime", "0", {1, 2, P, 5}, "12.5"},
        {"LoopTime", "12.5", {P}, "12.5"},  // a second point is ignored
        {"LoopTime", "123456", {7}, "123456"},
        {"LoopTime", "12345", {6}, "123456"},
        {"LoopTime", "123456", {P}, "123456."},  // the point has no length limit
        {"LoopTime", "2.5", {D}, "2."},
        {"LoopTime", "7", {D}, "0"},
        {"LoopTime", "0", {S}, "0"},
        {"LoopTime", "0", {0}, "0"},
        {"LoopCount", "0", {1, 0}, "10"},
        {"LoopCount", "10", {P}, "10"},
        {"LoopCount", "10", {S}, "10"},
        {"LoopCount", "7", {D}, "0"},
        {"LoopCount", "999999", {9}, "999999"},
        {"LoopInfinite", "0", {5, P, D}, "0"},
        {"Other", "3", {5}, "3"},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " '" + c.start + "'");
        std::string text = c.start;
        for (int key : c.keys) text = InputValueLayer::loopNumberAfterKey(c.mode, text, key);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(SymbolNames, TheSymbolIsTheNameAfterItsFirstUnderscore) {
    EXPECT_EQ(InputValueLayer::symbolOf("btn_+"), "+");
    EXPECT_EQ(InputValueLayer::symbolOf("btn_LoopTime"), "LoopTime");
    EXPECT_EQ(InputValueLayer::symbolOf("btn_a_b"), "a_b");
    EXPECT_EQ(InputValueLayer::symbolOf("sin"), "sin");
    EXPECT_EQ(InputValueLayer::symbolOf("btn_"), "");
}

}  // namespace
