// The classic joystick's key bindings that the model creates at construction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigTestKit.h"
#include "control/JoystickData.h"

namespace {

using configtest::ConfigTest;

const char kDefaults[] =
    "{\"version\":1.0,\"controlA\":[[1],[2],[3],[4]],\"controlB\":[[2,4],[1,3],[1,4],[2,3]]}";

std::string storedBindings() {
    return engine::UserDefault::getInstance()->getStringForKey(JoystickData::kSettingKey);
}

// Loads the stored text into a new store and writes it back, so the text shows what was
// loaded.
std::string reloadAndSave() {
    std::unique_ptr<JoystickData> data(JoystickData::create());
    EXPECT_NE(data, nullptr);
    data->saveData();
    return storedBindings();
}

TEST_F(ConfigTest, FirstStartStoresTheDefaultBindings) {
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
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"version\":2}");
    EXPECT_EQ(reloadAndSave(), kDefaults);
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"version\":1.5}");
    EXPECT_EQ(reloadAndSave().rfind("{\"version\":1.5,", 0), 0u);
}

TEST_F(ConfigTest, AStoredTextThatDoesNotParseStaysUntouched) {
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, "{\"controlA\":[[4]");
    model();
    EXPECT_EQ(storedBindings(), "{\"controlA\":[[4]");
}

TEST_F(ConfigTest, ADeeplyNestedStoredTextKeepsTheDefaults) {
    const std::string deep =
        "{\"version\":1.5,\"controlA\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, deep);
    EXPECT_EQ(reloadAndSave(), kDefaults);
}

TEST_F(ConfigTest, ListsOfAnotherShapeKeepTheirDefaults) {
    for (const char* text : {"{\"controlA\":[[4],[3],[2]]}", "{\"controlA\":[[4],[3],[2],[1,2]]}",
                             "{\"controlA\":[[4],[3],[2],[\"1\"]]}", "{\"controlA\":{}}",
                             "{\"controlB\":[[1],[2],[3],[4]]}", "[1,2,3]"}) {
        engine::UserDefault::getInstance()->setStringForKey(JoystickData::kSettingKey, text);
        EXPECT_EQ(reloadAndSave(), kDefaults) << text;
    }
}

}  // namespace
