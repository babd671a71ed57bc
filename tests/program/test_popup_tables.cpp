// The popup kinds that list the programming store's vocabulary tables: colours, general
// functions, sensor readings, timers, slave modes, sound categories, sounds and drums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTestKit.h"
#include "engine/ui/ListView.h"
#include "program/DataKeyName.h"
#include "program/MusicType.h"
#include "program/MusicTypeType.h"
#include "program/PercussionType.h"
#include "program/ProgrammingData.h"
#include "program/SensorChildData.h"

namespace {

using engine::ui::Button;
using popuptest::PopupTest;

class TablePickerTest : public PopupTest {
protected:
    static std::vector<std::string> labels(const char* list) {
        std::vector<std::string> out;
        for (Button* b : items(list)) {
            std::string shown;
            for (engine::Node* child : b->getChildren()) {
                if (auto* t = dynamic_cast<engine::ui::Text*>(child)) shown = t->getString();
            }
            out.push_back(shown);
        }
        return out;
    }
    using PopupTest::disabledTags;
    static std::vector<int> disabledTags(const char* list) { return disabledTags(items(list)); }
    static ProgrammingData* store() { return ProgrammingData::getInstance(); }
};

TEST_F(TablePickerTest, ColoursAreTheColourTableByKey) {
    engine::ui::Button* target = parameter("variable2", "5");
    ASSERT_NE(open(ImputShowColor, target), nullptr);
    const std::map<int, DataKeyName*>& colours = store()->getMapConColorData();
    ASSERT_EQ(colours.size(), 13u);
    std::vector<std::string> expected;
    for (const auto& [key, entry] : colours)
        expected.push_back(text(entry->getKeyName()) + entry->getShowName());
    EXPECT_EQ(labels("lv_sensor"), expected);
    EXPECT_EQ(disabledTags("lv_sensor"), std::vector<int>{5});
    auto* title = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(title->getString(), text("SensorColorName"));
    tap(items("lv_sensor")[2]);
    ok();
    EXPECT_EQ(dataOf(target)->value, "2");
}

TEST_F(TablePickerTest, GeneralFunctionsFillAGridOfThree) {
    engine::ui::Button* target = parameter("GeneralFunGeneralFun", "1");
    ASSERT_NE(open(ImputShowGeneralFun, target), nullptr);
    engine::Node* grid = popup()->getImgBg()->getChildByName("Panel_symbol");
    ASSERT_EQ(grid->getChildrenCount(), 3u) << "the layout's placeholders are replaced";
    EXPECT_EQ(popup()->getTxtSymbol()->getString(), "sqrt");
    Button* second = tagged(grid, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "sqrt");
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(popup()->getSelectDataKeyBtn(), second);
    const engine::Size size = grid->getContentSize();
    EXPECT_FLOAT_EQ(second->getPositionX(), (1.0f / 3.0f + 1.0f / 6.0f) * size.width);
    EXPECT_FLOAT_EQ(second->getPositionY(), 5.0f / 6.0f * size.height);
    tap(tagged(grid, 2));
    EXPECT_EQ(popup()->getTxtSymbol()->getString(), "random");
    ok();
    EXPECT_EQ(dataOf(target)->value, "2");

    owner_ = nullptr;
    target = parameter("GeneralFunGeneralFun", "7");
    ASSERT_NE(open(ImputShowGeneralFun, target), nullptr);
    EXPECT_EQ(popup()->getTxtSymbol()->getString(), "abs");
    EXPECT_EQ(popup()->getSelectDataKeyBtn(), nullptr);
    ok();
    EXPECT_EQ(dataOf(target)->value, "7");
    EXPECT_TRUE(owner_->refreshed.empty());
}

TEST_F(TablePickerTest, ReadingsFollowTheBlocksSensorType) {
    const std::string button = text("KeyBtn");
    const struct {
        const char* type;
        std::vector<std::string> labels;
    } fixed[] = {
        {"85",
         {text("DistinguishFire"), text("FlameIntensity"), text("KeyState"), text("BallSensorDirection")}},
        {"86", {text("MagnetIcntensity"), text("KeyState")}},
        {"139", {text("AngleReading"), text("AngleControl")}},
        {"148", {button + "1", button + "2", button + "3"}},
        {"110", {}},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.type);
        owner_ = nullptr;
        ASSERT_NE(open(ImputShowSensorReading, parameter("type", "1", c.type)), nullptr);
        EXPECT_EQ(labels("lv_sensor"), c.labels);
        std::vector<int> tags;
        for (Button* b : items("lv_sensor")) tags.push_back(b->getTag());
        for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i], static_cast<int>(i));
        ok();
    }

    owner_ = nullptr;
    engine::ui::Button* target = parameter("type", "0", "81");
    ASSERT_NE(open(ImputShowSensorReading, target), nullptr);
    SensorChildData* ranging = store()->getChildDataByType(81);
    ASSERT_NE(ranging, nullptr);
    std::vector<std::string> expected;
    for (const auto& [key, entry] : ranging->m_mapChildData) {
        expected.push_back(text(entry->getKeyName()) + entry->getShowName());
    }
    EXPECT_EQ(labels("lv_sensor"), expected);
    ok();
    EXPECT_EQ(dataOf(target)->value, "0");

    owner_ = nullptr;
    ASSERT_NE(open(ImputShowSensorReading, parameter("type", "0", "50")), nullptr);
    std::vector<std::string> timer;
    for (const auto& [key, entry] : store()->getMapTimerTypeData())
        timer.push_back(text(entry->getKeyName()));
    EXPECT_EQ(labels("lv_sensor"), timer);
}

TEST_F(TablePickerTest, TimersUnitsAndSlaveModes) {
    ASSERT_NE(open(ImputShowTimer, parameter("timer", "1")), nullptr);
    EXPECT_EQ(labels("lv_sensor"), (std::vector<std::string>{text("VS0x32") + "1", text("VS0x32") + "2"}));
    EXPECT_EQ(disabledTags("lv_sensor"), std::vector<int>{1});
    ok();

    owner_ = nullptr;
    engine::ui::Button* unit = parameter("unit", "2");
    ASSERT_NE(open(ImputShowTimerUnit, unit), nullptr);
    EXPECT_EQ(labels("lv_sensor"), (std::vector<std::string>{"us", "ms", "s"}));
    tap(items("lv_sensor")[0]);
    ok();
    EXPECT_EQ(dataOf(unit)->value, "0");

    owner_ = nullptr;
    ASSERT_NE(open(ImputShowSlaveType, parameter("type", "0")), nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(title->getString(), text("Slave mode"));
    EXPECT_EQ(labels("lv_sensor"), (std::vector<std::string>{text("Sends Slave"), text("Obtain Slave")}));
}

TEST_F(TablePickerTest, SoundCategoriesAndTheSoundsOfOne) {
    const std::vector<MusicTypeType*>& categories = store()->getVecMusicTypeType();
    ASSERT_EQ(categories.size(), 4u);
    engine::ui::Button* category = parameter("MusicTypeType", "1");
    ASSERT_NE(open(ImputShowMusicTypeType, category), nullptr);
    EXPECT_EQ(popup()->getTxtMusic()->getString(), text(categories[1]->getKeyName()));
    EXPECT_EQ(disabledTags("lv_musicType"), std::vector<int>{1});
    tap(items("lv_musicType")[3]);
    EXPECT_EQ(popup()->getTxtMusic()->getString(), text(categories[3]->getKeyName()));
    ok();
    EXPECT_EQ(dataOf(category)->value, "3");

    owner_ = nullptr;
    const std::vector<int>& sounds = categories[2]->getVecMusicType();
    ASSERT_GE(sounds.size(), 2u);
    engine::ui::Button* sound = parameter("MusicType", std::to_string(sounds[0]), "", "2");
    ASSERT_NE(open(ImputShowMusicType, sound), nullptr);
    ASSERT_EQ(items("lv_musicType").size(), sounds.size());
    EXPECT_EQ(disabledTags("lv_musicType"), std::vector<int>{sounds[0]});
    MusicType* first = MusicType::createWithIndex(sounds[1]);
    const std::string name = text(first->getKeyName());
    delete first;
    tap(items("lv_musicType")[1]);
    EXPECT_EQ(popup()->getTxtMusic()->getString(), name);
    popup()->getTxtMusic()->setString("marker");
    tap(items("lv_musicType")[1]);
    EXPECT_EQ(popup()->getTxtMusic()->getString(), "marker") << "a second touch does nothing";
    ok();
    EXPECT_EQ(dataOf(sound)->value, std::to_string(sounds[1]));
}

TEST_F(TablePickerTest, DrumsInRowsOfThreeAndAnUnknownValueChoosesTheFirst) {
    const std::vector<PercussionType*>& drums = store()->getVecPercussionType();
    ASSERT_EQ(drums.size(), 47u);
    for (const char* value : {"47", "-1"}) {
        SCOPED_TRACE(value);
        owner_ = nullptr;
        engine::ui::Button* target = parameter("PercussionType", value);
        ASSERT_NE(open(ImputShowPercussion, target), nullptr);
        auto* list = dynamic_cast<engine::ui::ListView*>(popup()->getImgBg()->getChildByName("lv_musicType"));
        EXPECT_EQ(list->getItems().size(), 16u);
        EXPECT_EQ(items("lv_musicType").size(), 47u);
        EXPECT_EQ(popup()->getTxtPercussion()->getString(), text(drums[0]->getKeyName()));
        EXPECT_EQ(disabledTags("lv_musicType"), std::vector<int>{0});
        const float width = list->getContentSize().width;
        EXPECT_FLOAT_EQ(items("lv_musicType")[2]->getPositionX(), width / 6.0f + 2.0f * width / 3.0f);
        ok();
        EXPECT_EQ(dataOf(target)->value, "0");
    }
}

}  // namespace
