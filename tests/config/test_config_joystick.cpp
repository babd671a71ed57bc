// The classic joystick's key bindings that the model creates at construction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigTestKit.h"
#include "control/records/JoystickData.h"

namespace {

using configtest::ConfigTest;

// Follows the bindings between JoystickData and the one JSON text it keeps in UserDefault. The
// text is read when the store is created, so a test must plant its text before it calls model() or
// reloadAndSave(). List A needs four lists of one number and list B four lists of two; whatever is
// missing or has another shape falls back to its default. This constant is the exact text written
// when all defaults apply.
const char kDefaults[] =
    "{\"version\":1.0,\"controlA\":[[1],[2],[3],[4]],\"controlB\":[[2,4],[1,3],[1,4],[2,3]]}";

// Reads the setting itself, so a test sees what was stored and not what an object holds in memory.
std::string storedBindings() {
    return engine::UserDefault::getInstance()->getStringForKey(JoystickData::kSettingKey);
}

// Loads the stored text into a new store and writes it back, so the text shows what was
// loaded.
std::string reloadAndSave() {
    // The caller owns what create returns, so the pointer frees it on return.
    std::unique_ptr<JoystickData> data(JoystickData::create());
    EXPECT_NE(data, nullptr);
    data->saveData();
    return storedBindings();
}

TEST_F(ConfigTest, FirstStartStoresTheDefaultBindings) {
    // Constructing the model is enough to store the defaults; nothing here calls a save.
    model();
    EXPECT_EQ(storedBindings(), kDefaults);
}

TEST_F(ConfigTest, StoredBindingsAreLoadedAndAMissingListKeepsItsDefault) {
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey,
                                                        "{\"version\":1.0,\"controlA\":[[4],[3],[2],[1]]}");
    EXPECT_EQ(reloadAndSave(),
              "{\"version\":1.0,\"controlA\":[[4],[3],[2],[1]],\"controlB\":[[2,4],[1,3],[1,4],[2,3]]}");
}

TEST_F(ConfigTest, AnIntegerVersionIsIgnoredAndAFractionIsKept) {
    // The integer 2 is not taken over, so the text comes back with version 1.0.
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"version\":2}");
    EXPECT_EQ(reloadAndSave(), kDefaults);
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"version\":1.5}");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the lists unchecked.
    EXPECT_EQ(reloadAndSave().rfind("{\"version\":1.5,", 0), 0u);
}

// A version no float holds reads as 1.0: the saved text stays JSON and the next start loads
// the user's bindings, not the defaults.
TEST_F(ConfigTest, AVersionBeyondAFloatKeepsTheBindingsThroughASaveAndALoad) {
    // The third pair is 5,4 where the default has 1,4, so a fall back to the defaults would show.
    const std::string bindings = "\"controlA\":[[1],[2],[3],[4]],\"controlB\":[[2,4],[1,3],[5,4],[2,3]]}";
    // All three fit a double but not a float, whose largest value is about 3.4e38; the last lies
    // just beyond it.
    for (const char* version : {"1e300", "-1e300", "3.5e38"}) {
        SCOPED_TRACE(version);
        engine::UserDefault::getInstance()->setStringForKey(
            JoystickData::kSettingKey, std::string("{\"version\":") + version + "," + bindings);
        EXPECT_EQ(reloadAndSave(), "{\"version\":1.0," + bindings);
        // A second store reads what the first one saved, which proves that the written version can
        // be parsed again.
        std::unique_ptr<JoystickData> next(JoystickData::create());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getControl(1), (JoystickData::ControlList{{2, 4}, {1, 3}, {5, 4}, {2, 3}}));
        next->saveData();
        EXPECT_EQ(storedBindings(), "{\"version\":1.0," + bindings);
    }
}

TEST_F(ConfigTest, AStoredTextThatDoesNotParseStaysUntouched) {
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"controlA\":[[4]");
    // Only the model is created here. reloadAndSave would not do, because its save replaces the
    // text.
    model();
    EXPECT_EQ(storedBindings(), "{\"controlA\":[[4]");
}

TEST_F(ConfigTest, ADeeplyNestedStoredTextKeepsTheDefaults) {
    // The version 1.5 stands before the nested part, yet the result has 1.0: nothing is taken from
    // a text that is refused.
    const std::string deep =
        "{\"version\":1.5,\"controlA\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, deep);
    EXPECT_EQ(reloadAndSave(), kDefaults);
}

TEST_F(ConfigTest, ListsOfAnotherShapeKeepTheirDefaults) {
    // The faults in turn: three lists instead of four, an inner list of two, a string for a
    // number, an object for the array, single numbers in list B, and an array as the whole text.
    for (const char* text : {"{\"controlA\":[[4],[3],[2]]}", "{\"controlA\":[[4],[3],[2],[1,2]]}",
                             "{\"controlA\":[[4],[3],[2],[\"1\"]]}", "{\"controlA\":{}}",
                             "{\"controlB\":[[1],[2],[3],[4]]}", "[1,2,3]"}) {
        engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, text);
        EXPECT_EQ(reloadAndSave(), kDefaults) << text;
    }
}

TEST_F(ConfigTest, GetControlGivesListAForModeZeroAndListBForEveryOtherMode) {
    JoystickData* data = model()->getJoystickData();
    ASSERT_NE(data, nullptr);
    const JoystickData::ControlList a = {{1}, {2}, {3}, {4}};
    const JoystickData::ControlList b = {{2, 4}, {1, 3}, {1, 4}, {2, 3}};
    EXPECT_EQ(data->getControl(0), a);
    EXPECT_EQ(data->getControl(1), b);
    // The mode is not checked for range: 13 and even -1 give list B.
    EXPECT_EQ(data->getControl(13), b);
    EXPECT_EQ(data->getControl(-1), b);
}

TEST_F(ConfigTest, SetControlReplacesOneListAndStoresBoth) {
    JoystickData* data = model()->getJoystickData();
    ASSERT_NE(data, nullptr);
    // The second argument picks the list as in getControl, and the call stores the text at once.
    // The pairs 0,0 and 2,2 are accepted: zeros and repeats do not matter, the shape does.
    ASSERT_TRUE(data->setControl({{0, 0}, {4, 2}, {3, 1}, {2, 2}}, 1));
    EXPECT_EQ(storedBindings(),
              "{\"version\":1.0,\"controlA\":[[1],[2],[3],[4]],\"controlB\":[[0,0],[4,2],[3,1],[2,2]]}");
    // List B must still hold the pairs set above, since both lists are written on every save.
    ASSERT_TRUE(data->setControl({{2}, {1}, {4}, {3}}, 0));
    EXPECT_EQ(storedBindings(),
              "{\"version\":1.0,\"controlA\":[[2],[1],[4],[3]],\"controlB\":[[0,0],[4,2],[3,1],[2,2]]}");
    // The next run loads what was stored.
    EXPECT_EQ(restart()->getJoystickData()->getControl(13),
              (JoystickData::ControlList{{0, 0}, {4, 2}, {3, 1}, {2, 2}}));
}

TEST_F(ConfigTest, SetControlRefusesListsOfAnotherShape) {
    JoystickData* data = model()->getJoystickData();
    ASSERT_NE(data, nullptr);
    // Wrong for list A in turn: three lists, an inner list of two, no list at all, and five lists.
    const JoystickData::ControlList wrong[] = {
        {{1}, {2}, {3}}, {{1, 2}, {2}, {3}, {4}}, {}, {{1}, {2}, {3}, {4}, {1}}};
    for (const auto& lists : wrong) {
        EXPECT_FALSE(data->setControl(lists, 0));
    }
    // The same lists are right for mode 0, so it is the mode that decides which shape is required.
    EXPECT_FALSE(data->setControl({{1}, {2}, {3}, {4}}, 1));
    // A refused call must leave both the stored text and the lists in memory as they were.
    EXPECT_EQ(storedBindings(), kDefaults);
    EXPECT_EQ(data->getControl(0), JoystickData::defaultControlA());
    EXPECT_EQ(data->getControl(1), JoystickData::defaultControlB());
}

TEST_F(ConfigTest, AnUnparsableTextIsKeptAsideWhenBindingsAreFirstSaved) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(JoystickData::kSettingKey, "{\"controlA\":[[4]");
    JoystickData* data = model()->getJoystickData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getControl(0), JoystickData::defaultControlA());
    // Loading alone sets nothing aside; the bad text moves to its own key with the first save
    // below, before the good text replaces it.
    EXPECT_EQ(settings->getStringForKey(JoystickData::kBadSettingKey), "");
    ASSERT_TRUE(data->setControl({{2}, {1}, {3}, {4}}, 0));
    EXPECT_EQ(settings->getStringForKey(JoystickData::kBadSettingKey), "{\"controlA\":[[4]");
    EXPECT_EQ(storedBindings(),
              "{\"version\":1.0,\"controlA\":[[2],[1],[3],[4]],\"controlB\":[[2,4],[1,3],[1,4],[2,3]]}");
    // A second save does not overwrite the kept text with the good one.
    ASSERT_TRUE(data->setControl({{1}, {1}, {1}, {1}}, 0));
    EXPECT_EQ(settings->getStringForKey(JoystickData::kBadSettingKey), "{\"controlA\":[[4]");
}

}  // namespace
