// The configuration object: its fields right after construction, the first-run language,
// init() and the small helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConfigTestKit.h"
#include "control/records/JoystickData.h"
#include "engine/Log.h"

namespace {

using configtest::ConfigTest;
using Lang = engine::Application::LanguageType;

// One row per getter. long is wide enough for the int getters and also takes the language
// enumeration by implicit conversion, so they all fit one table.
struct IntDefault {
    const char* field;
    std::function<long(ConfigDataManager*)> get;
    long expected;
};

// Getters are called through the table, and the field name is printed on failure because the line
// number would be the same for each row. Two fields start at -1 instead of 0 or 1: TempIndex and
// the product type, which is -1 until a product is reported. SensorNum starts at 4 although the
// sensor list is empty.
TEST_F(ConfigTest, NumericFieldsStartAtTheirDefaults) {
    ConfigDataManager* m = model();
    const std::vector<IntDefault> table = {
        {"SkinIndex", [](ConfigDataManager* c) { return c->getSkinIndex(); }, 1},
        {"DashboardType", [](ConfigDataManager* c) { return c->getDashboardType(); }, 0},
        {"SteeringFGearNum", [](ConfigDataManager* c) { return c->getSteeringFGearNum(); }, 0},
        {"SteeringOffsetNum", [](ConfigDataManager* c) { return c->getSteeringOffsetNum(); }, 0},
        {"SteeringNum", [](ConfigDataManager* c) { return c->getSteeringNum(); }, 70},
        {"LanguageType", [](ConfigDataManager* c) { return c->getLanguageType(); }, 1},
        {"ModeType", [](ConfigDataManager* c) { return c->getModeType(); }, 0},
        {"Offline", [](ConfigDataManager* c) { return c->getOffline(); }, 0},
        {"SlaveState", [](ConfigDataManager* c) { return c->getSlaveState(); }, 0},
        {"EightColorState", [](ConfigDataManager* c) { return c->getEightColorState(); }, 0},
        {"ItemToggle", [](ConfigDataManager* c) { return c->getItemToggle(); }, 0},
        {"AppEffect", [](ConfigDataManager* c) { return c->getAppEffect(); }, 1},
        {"RobotEffect", [](ConfigDataManager* c) { return c->getRobotEffect(); }, 1},
        {"SensorNum", [](ConfigDataManager* c) { return c->getSensorNum(); }, 4},
        {"FirmNum", [](ConfigDataManager* c) { return c->getFirmNum(); }, 0},
        {"SoundNum", [](ConfigDataManager* c) { return c->getSoundNum(); }, 0},
        {"Speechrecognition", [](ConfigDataManager* c) { return c->getSpeechrecognition(); }, 1},
        {"Chargingboot", [](ConfigDataManager* c) { return c->getChargingboot(); }, 1},
        {"FirmwarePopMenu", [](ConfigDataManager* c) { return c->getFirmwarePopMenu(); }, 0},
        {"Carrobot", [](ConfigDataManager* c) { return c->getCarrobot(); }, 0},
        {"Percentscene", [](ConfigDataManager* c) { return c->getPercentscene(); }, 0},
        {"IsCanelExit", [](ConfigDataManager* c) { return c->getIsCanelExit(); }, 0},
        {"IsAngleAction", [](ConfigDataManager* c) { return c->getIsAngleAction(); }, 0},
        {"PidAP", [](ConfigDataManager* c) { return c->getPidAP(); }, 0},
        {"PidAD", [](ConfigDataManager* c) { return c->getPidAD(); }, 0},
        {"PidSP", [](ConfigDataManager* c) { return c->getPidSP(); }, 0},
        {"PidSI", [](ConfigDataManager* c) { return c->getPidSI(); }, 0},
        {"PidAngle", [](ConfigDataManager* c) { return c->getPidAngle(); }, 0},
        {"PidSpeed", [](ConfigDataManager* c) { return c->getPidSpeed(); }, 0},
        {"TempIndex", [](ConfigDataManager* c) { return c->getTempIndex(); }, -1},
        {"IsEnterOtherScene", [](ConfigDataManager* c) { return c->getIsEnterOtherScene(); }, 0},
        {"CarMode", [](ConfigDataManager* c) { return c->getCarMode(); }, 0},
        {"manualCount", [](ConfigDataManager* c) { return c->getmanualCount(); }, 0},
        {"Gyro", [](ConfigDataManager* c) { return c->getGyro(); }, 0},
        {"ConstantSpeed", [](ConfigDataManager* c) { return c->getConstantSpeed(); }, 0},
        {"ElectricityTag", [](ConfigDataManager* c) { return c->getElectricityTag(); }, 0},
        {"ManualPageIndex", [](ConfigDataManager* c) { return c->getManualPageIndex(); }, 0},
        {"tavoType", [](ConfigDataManager* c) { return c->getTavoType(); }, -1},
    };
    for (const auto& row : table) EXPECT_EQ(row.get(m), row.expected) << row.field;
    EXPECT_DOUBLE_EQ(m->getRobotVolume(), 100.0);
    EXPECT_FLOAT_EQ(m->getNodeSizeWidth(), 0.0f);
    EXPECT_EQ(m->getSversionSoundStr(), "");
    EXPECT_EQ(m->getUserRightsCenter(), "");
    EXPECT_TRUE(m->getbuildManualData().empty());
    EXPECT_TRUE(m->getImageDisplay().empty());
    // Checks the value of each entry but not how many there are.
    for (int v : m->getBatteryHistory()) EXPECT_EQ(v, 0);
}

// The order counts as well as the content, because whole vectors are compared. The angles run from
// 90 down to -90 in steps of 45.
TEST_F(ConfigTest, AngleChoicesAndAcceptedNamesAreFilled) {
    ConfigDataManager* m = model();
    EXPECT_EQ(m->getImageArr(), (std::vector<std::string>{"ui_Angle1.png", "ui_Angle2.png", "ui_Angle3.png",
                                                          "ui_Angle4.png", "ui_Angle5.png"}));
    EXPECT_EQ(m->getImageSelectArr(),
              (std::vector<std::string>{"ui_Angle1_selected.png", "ui_Angle2_selected.png",
                                        "ui_Angle3_selected.png", "ui_Angle4_selected.png",
                                        "ui_Angle5_selected.png"}));
    // \xc2\xb0 is the degree sign in UTF-8, written as bytes so that the source file's encoding
    // does not matter.
    EXPECT_EQ(m->getAngleArr(), (std::vector<std::string>{"90\xc2\xb0", "45\xc2\xb0", "0\xc2\xb0",
                                                          "-45\xc2\xb0", "-90\xc2\xb0"}));
    EXPECT_EQ(m->getDeviceBlueName(), (std::vector<std::string>{"QVbot", "Di_Dazidor_O1D"}));
    EXPECT_NE(m->getJoystickData(), nullptr);
}

TEST_F(ConfigTest, SettersReplaceAndGettersHandOutCopies) {
    ConfigDataManager* m = model();
    // The model keeps the fraction in memory. It is cut off only when the document is written,
    // where 55.9 becomes 55.
    m->setRobotVolume(55.9);
    m->setPidAngle(-4500);
    m->setSversionSoundStr("1.0.3");
    EXPECT_DOUBLE_EQ(m->getRobotVolume(), 55.9);
    EXPECT_EQ(m->getPidAngle(), -4500);
    EXPECT_EQ(m->getSversionSoundStr(), "1.0.3");

    std::vector<std::string> copy = m->getAngleArr();
    // Emptying the returned list must not reach the model, which still has its five angles. The
    // only way to change them is the setter, and it replaces the whole list.
    copy.clear();
    EXPECT_EQ(m->getAngleArr().size(), 5u);
    m->setAngleArr({"x"});
    EXPECT_EQ(m->getAngleArr(), std::vector<std::string>{"x"});
}

// The phone's language has to be set before model(), since it is read when the first run starts.
// Afterwards the "phoneLanguage" flag is true, which marks the first run as done.
TEST_F(ConfigTest, FirstRunTakesTheLanguageOfAChinesePhone) {
    engine::Application::setCurrentLanguage(Lang::CHINESE);
    EXPECT_EQ(model()->getLanguageType(), LanguageChinese);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("phoneLanguage"));
}

TEST_F(ConfigTest, FirstRunOnAnyOtherLanguageIsEnglish) {
    for (Lang lang : {Lang::ENGLISH, Lang::FRENCH, Lang::JAPANESE}) {
        engine::Application::setCurrentLanguage(lang);
        // Without the flag each restart counts as a first run again. If it stayed, the second and
        // third languages would give English simply because later runs start in English, and the
        // test would prove nothing about them.
        engine::UserDefault::getInstance()->deleteValueForKey("phoneLanguage");
        EXPECT_EQ(restart()->getLanguageType(), LanguageEnglish);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("phoneLanguage"));
    }
}

// The flag outlives the model, so the second start is a later run. It begins in English even
// though the phone is still Chinese and the run before used Chinese; only loading the stored
// document can bring that choice back.
TEST_F(ConfigTest, LaterRunsKeepEnglishUntilTheDocumentIsLoaded) {
    engine::Application::setCurrentLanguage(Lang::CHINESE);
    EXPECT_EQ(model()->getLanguageType(), LanguageChinese);
    EXPECT_EQ(restart()->getLanguageType(), LanguageEnglish);
}

TEST_F(ConfigTest, UnknownLanguageValueIsTakenAsEnglish) {
    // Start from Chinese, so that the fall back to English is a visible change and not just the
    // default.
    model()->setLanguageType(LanguageChinese);
    model()->setLanguageType(static_cast<eLanguageType>(2));
    EXPECT_EQ(model()->getLanguageType(), LanguageEnglish);
    model()->setLanguageType(static_cast<eLanguageType>(-1));
    EXPECT_EQ(model()->getLanguageType(), LanguageEnglish);
}

// init() can run on a model already in use. It empties the picture and the skin list, but leaves
// both manual lists, the sensor update data and the fixed names and angles alone.
TEST_F(ConfigTest, InitEmptiesTheWorkingListsAndKeepsTheFixedOnes) {
    ConfigDataManager* m = model();
    m->setImageDisplay({1, 2, 3});
    m->addSkinVector({Skin{}});
    manual official;
    official.name = "car";
    m->addManualElement(official);
    // The getter hands out a reference, so push_back changes the model's own list. The same holds
    // for the update map and the update item below, unlike the lists that are returned as copies.
    m->getBuildMasterManualData().push_back(official);
    m->getSensorUpdateMap()["0x33"] = "1.0.0";
    m->getSensorUpdateData().fileName = "f.bin";
    EXPECT_TRUE(m->init());
    EXPECT_TRUE(m->getImageDisplay().empty());
    EXPECT_TRUE(m->getSkinVector().empty());
    EXPECT_EQ(m->getBuildManualSize(), 1u);
    EXPECT_EQ(m->getBuildMasterManualData().size(), 1u);
    EXPECT_EQ(m->getSensorUpdateMap().size(), 1u);
    EXPECT_EQ(m->getSensorUpdateData().fileName, "f.bin");
    EXPECT_EQ(m->getDeviceBlueName().size(), 2u);
    EXPECT_EQ(m->getAngleArr().size(), 5u);
}

// The result is minus index times width, cut to an integer: 3 * 110.5 = 331.5 gives -331, where
// rounding down would give -332. A negative index turns the sign round: -2 * 10.75 = -21.5 gives
// 21.
TEST_F(ConfigTest, ScrollPositionIsCutTowardZero) {
    EXPECT_EQ(model()->getScrollPositionByIndex(3, 110.5f), -331);
    EXPECT_EQ(model()->getScrollPositionByIndex(0, 110.5f), 0);
    EXPECT_EQ(model()->getScrollPositionByIndex(-2, 10.75f), 21);
}

TEST_F(ConfigTest, PrintMessageLogsTwentyBytesOnlyWhenEnabled) {
    // printMessage gets no length and logs twenty bytes, so the array it is given must hold at
    // least that many.
    unsigned char frame[20];
    // Steps of 13 give twenty different bytes, from 00 to 19 * 13 = 247, which is f7 and still
    // fits. The first two values, 00 and 0d, show that small bytes keep their leading zero.
    for (int i = 0; i < 20; ++i) frame[i] = static_cast<unsigned char>(i * 13);
    engine::Log::clearRecent();
    model()->printMessage("recv", frame, false);
    EXPECT_FALSE(engine::Log::recentContains("recv->"));
    model()->printMessage("recv", frame, true);
    // Each byte is two lower-case hex digits followed by a blank, the last one included, hence the
    // blank before the closing quote.
    EXPECT_TRUE(
        engine::Log::recentContains("recv->00 0d 1a 27 34 41 4e 5b 68 75 82 8f 9c a9 b6 c3 d0 dd ea f7 "));
}

}  // namespace
