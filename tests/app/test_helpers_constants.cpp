// Names shared across modules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/BuildSettings.h"
#include "app/GlobalConstants.h"

namespace {

TEST(SharedConstants, TextsAreExact) {
    const std::vector<std::pair<const std::string*, const char*>> cases = {
        {&kHostComputer, "hostComputer"},
        {&kFinishCardByteCommandEvent, "FinishCardByteCommand"},
        {&kCallbackScreenVarValueEvent, "CallbackScreenVarValue"},
        {&kSensorAddEvent, "SensorAdd"},
        {&kSensorDeleteEvent, "sensorDelete"},
        {&kSensorShowLayerPrefix, "SensorShowLayer_"},
        {&kProgrammingFileFolder, "programmingFile/"},
        {&kProgramKeyVer, "ver"},
        {&kProgramKeyPos, "pos"},
        {&kProgramKeyScale, "scale"},
        {&kProgramKeyElementGroup, "elementGroup"},
        {&kProgramKeyElement, "element"},
        {&kBlockKeyTypeName, "typeName"},
        {&kBlockKeyNextE, "nextE"},
        {&kBlockKeyProE, "proE"},
        {&kBlockKeyCenterE1, "centerE1"},
        {&kBlockKeyCenterE2, "centerE2"},
        {&kBlockKeyProCE1, "proCE1"},
        {&kBlockKeyProCE2, "proCE2"},
        {&kBlockKeyDefaultMap, "defaultMap"},
        {&kBlockKeySelfMap, "selfMap"},
        {&kBlockKeyChangeMap, "changeMap"},
        {&kBlockKeyDefaultC, "defaultC"},
        {&kBlockKeyChangeC, "changeC"},
        {&kArchiveTable, "ArchiveTable"},
        {&kArchiveColumnArchiveID, "ArchiveID"},
        {&kArchiveColumnServiceArchiveID, "ServiceArchiveID"},
        {&kArchiveColumnArchiveName, "ArchiveName"},
        {&kArchiveColumnArchiveJSON, "ArchiveJSON"},
        {&kArchiveColumnCreateTime, "CreateTime"},
        {&kArchiveColumnUniqueID, "UniqueID"},
        {&kArchiveSourceStatement, "sourceStatement"},
        {&kSettingUserType, "Setting_userType"},
        {&kSettingVersionDivision, "Setting_VersionDivision"},
        {&kSettingConfigIsForceUpdataFirm, "Setting_ConfigIsForceUpdataFirm"},
        {&kSettingConfigIsForceSensorUpdata, "Setting_ConfigIsForceSensorUpdata"},
        {&kSettingIsDevelopmentBoard, "Setting_IsDevelopmentBoard"},
    };
    for (const auto& [constant, text] : cases) EXPECT_EQ(*constant, text);
}

TEST(SharedConstants, DesignSize) {
    EXPECT_EQ(kDesignWidth, 960);
    EXPECT_EQ(kDesignHeight, 540);
}

TEST(SharedConstants, LanguageFoldersByLanguageNumber) {
    EXPECT_EQ(kLanguageFolders[0], "ch/");
    EXPECT_EQ(kLanguageFolders[1], "en/");
}

TEST(SharedConstants, VariableNamesAToN) {
    std::string joined;
    for (const auto& v : kVariableNames) joined += v;
    EXPECT_EQ(joined, "ABCDEFGHIJKLMN");
}

TEST(BuildSettings, CrashReportIdIsNineDigits) {
    const std::string id = kCrashReportAppId;
    EXPECT_EQ(id.size(), 9u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
}

TEST(BuildSettings, ServerAddressesHaveNoTrailingSlash) {
    for (const std::string base : {kDefaultApiBase, kDefaultApiBase2, kDefaultInformalApiBase}) {
        EXPECT_EQ(base.rfind("http", 0), 0u) << base;
        EXPECT_NE(base.back(), '/') << base;
    }
}

}  // namespace
