// Product type, server base addresses and release flags.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestKit.h"
#include "app/base/BuildSettings.h"

namespace {

using configtest::ConfigTest;

TEST_F(ConfigTest, BeforeAnyProductReportTheTypeIsUnknown) {
    EXPECT_EQ(model()->getTavoType(), -1);
    EXPECT_EQ(typeStr, "");
}

// Types other than 0 and 1 clear the global name. Type 0 is repeated at the end to show that the
// name comes back after being emptied.
TEST_F(ConfigTest, UpdateModuleNameFollowsTheProductType) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Firmupgrade"}, {1, "OffRoadUpdate"}, {7, ""}, {-1, ""}, {0, "Firmupgrade"}};
    for (const auto& c : cases) {
        model()->setTavoType(c.first);
        EXPECT_EQ(model()->getTavoType(), c.first);
        EXPECT_EQ(typeStr, c.second) << c.first;
    }
}

TEST_F(ConfigTest, ServerAddressesComeFromTheBuildSettingsAndAreRestored) {
    EXPECT_STREQ(QVbotFormalUrl, kDefaultApiBase);
    EXPECT_STREQ(QVbotFormalUrl2, kDefaultApiBase2);
    EXPECT_STREQ(QVbotInFormalUrl, kDefaultInformalApiBase);

    const char* moved = "http://127.0.0.1:1";
    // The addresses are global pointers that any code can redirect. setTavoType() writes back the
    // ones last configured, whatever the type is.
    QVbotFormalUrl = moved;
    model()->setTavoType(1);
    EXPECT_STREQ(QVbotFormalUrl, kDefaultApiBase);

    // Takes effect at once and also becomes what setTavoType() restores from now on, in place of
    // the build defaults.
    ConfigDataManager::setServerBaseAddresses("http://127.0.0.1:5001", "http://127.0.0.1:5002",
                                              "http://127.0.0.1:5003");
    EXPECT_STREQ(QVbotFormalUrl, "http://127.0.0.1:5001");
    QVbotFormalUrl2 = moved;
    model()->setTavoType(0);
    EXPECT_STREQ(QVbotFormalUrl, "http://127.0.0.1:5001");
    EXPECT_STREQ(QVbotFormalUrl2, "http://127.0.0.1:5002");
    EXPECT_STREQ(QVbotInFormalUrl, "http://127.0.0.1:5003");
}

TEST_F(ConfigTest, ReleaseFlagsTakeTheirLaunchValues) {
    EXPECT_TRUE(IsDevelopmentBoard);
    // Each variable first gets a value other than its launch value, so that the reset has
    // something to change. IsDevelopmentBoard is already true, as the line above checks.
    VersionDivision = 0;
    UpdateSensorUserType = 5;
    isShowSetting = true;
    userType = 2;
    ManualIsPublish = 1;
    ConfigIsForceSensorUpdata = true;
    ConfigIsForceUpdataFirm = true;
    model()->resetPubilcVersion();
    EXPECT_EQ(VersionDivision, 1);
    EXPECT_EQ(UpdateSensorUserType, 1);
    EXPECT_FALSE(isShowSetting);
    EXPECT_EQ(userType, 0);
    EXPECT_EQ(ManualIsPublish, 0);
    EXPECT_FALSE(ConfigIsForceSensorUpdata);
    EXPECT_FALSE(ConfigIsForceUpdataFirm);
    EXPECT_FALSE(IsDevelopmentBoard);
}

}  // namespace
