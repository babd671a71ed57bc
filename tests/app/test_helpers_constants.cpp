// Names shared across modules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/base/GlobalConstants.h"

namespace {

// Names the app shares with stored files and later screens that no behaviour reaches yet; those
// that one does (events, the table name, the language folders, the variable letters, the design
// size) are checked where they act, by their literal texts.
TEST(SharedConstants, TextsAreExact) {
    const std::vector<std::pair<const std::string*, const char*>> cases = {
        {&kHostComputer, "hostComputer"},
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

}  // namespace
