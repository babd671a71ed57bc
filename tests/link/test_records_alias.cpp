// The robot alias files: alias over saved name over default name, a default
// name saved at once, a broken saved file kept aside and replaced, and only
// the first duplicate renamed.
#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "link/BlueAliasManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class AliasFiles : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BlueAliasManager::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable_.path());
        files->setSearchPaths({resources_.path()});
    }
    void TearDown() override {
        BlueAliasManager::destroyInstance();
        EngineFixture::TearDown();
    }
    void defaults(const std::string& json) {
        ASSERT_TRUE(resources_.write("bluetoothName/bluetLocalName.json", json));
    }
    void local(const std::string& json) {
        ASSERT_TRUE(writable_.write("bluetoothDir/bluetoothLocal.json", json));
    }
    void aliases(const std::string& json) {
        ASSERT_TRUE(writable_.write("bluetoothDir/bluetoothService.json", json));
    }
    std::string localText() const { return writable_.read("bluetoothDir/bluetoothLocal.json"); }
    BlueAliasManager* aliasesOf() { return BlueAliasManager::getInstance(); }
    // The default name of this second: whole seconds of the clock modulo the three names.
    static std::string nameOfThisSecond() {
        static const char* const names[] = {"Ada", "Bob", "Cy"};
        return names[(engine::Clock::wallClockMillis() / 1000) % 3];
    }

    testsupport::TempDir writable_;
    testsupport::TempDir resources_;
};

constexpr const char* kThreeNames =
    R"({"default_name":[{"random_name":"Ada"},{"random_name":"Bob","x":1},{"random_name":"Cy"}]})";

TEST_F(AliasFiles, AnAliasComesBeforeASavedNameWhichComesBeforeADefaultName) {
    defaults(kThreeNames);
    aliases(
        R"({"info":[{"alias_name":"NoId"},{"mac":"AA","alias_name":"Ali"},{"mac":"BB","alias_name":""}]})");
    local(
        R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":"Loc","UUID":"AA"},{"name":"Bee","UUID":"BB"}]})");
    EXPECT_EQ(aliasesOf()->getPlatformKey(), "mac");
    EXPECT_EQ(aliasesOf()->getRandomBlueName(), (std::vector<std::string>{"Ada", "Bob", "Cy"}));
    EXPECT_EQ(aliasesOf()->readDataForUserId("AA"), "Ali");
    EXPECT_EQ(aliasesOf()->readDataForUserId("BB"), "Bee") << "an empty alias falls through";
    // No alias, no saved name: the clock picks one and it is saved.
    const std::string picked = nameOfThisSecond();
    EXPECT_EQ(aliasesOf()->readDataForUserId("CC"), picked);
    EXPECT_EQ(aliasesOf()->getLocalNameForUuid("CC"), picked);
    EXPECT_EQ(aliasesOf()->getServiceNameForUuid("CC"), "");
}

TEST_F(AliasFiles, TheFirstLookUpOfANewRobotWritesTheSavedFileAndTheNextReadsIt) {
    defaults(kThreeNames);
    EXPECT_FALSE(writable_.exists("bluetoothDir/bluetoothLocal.json"));
    const std::string picked = nameOfThisSecond();
    EXPECT_EQ(aliasesOf()->readDataForUserId("02:00:00:00:00:01"), picked);
    EXPECT_EQ(localText(), R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":")" + picked +
                               R"(","UUID":"02:00:00:00:00:01"}]})");
    advance(1.0f);  // another second picks another name
    ASSERT_NE(nameOfThisSecond(), picked);
    EXPECT_EQ(aliasesOf()->readDataForUserId("02:00:00:00:00:01"), picked);
    EXPECT_TRUE(aliasesOf()->saveData("02:00:00:00:00:02", "Dot"));
    EXPECT_EQ(localText(),
              R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":")" + picked +
                  R"(","UUID":"02:00:00:00:00:01"},{"name":"Dot","UUID":"02:00:00:00:00:02"}]})");
}

TEST_F(AliasFiles, WithoutDefaultNamesANewRobotHasNoNameAndNothingIsSaved) {
    for (const char* resource : {"", "{}", R"({"default_name":[]})", "not json", R"({"default_name":{}})"}) {
        SCOPED_TRACE(resource);
        BlueAliasManager::destroyInstance();
        if (*resource) {
            defaults(resource);
        }
        EXPECT_EQ(aliasesOf()->readDataForUserId("AA"), "");
        EXPECT_FALSE(writable_.exists("bluetoothDir/bluetoothLocal.json"));
    }
}

TEST_F(AliasFiles, ABrokenSavedFileIsKeptAsideAndAFreshOneWritten) {
    defaults(kThreeNames);
    const std::string broken = R"({"Bluetooth":[{"name":"Old","UUID":"AA"})";  // cut short
    local(broken);
    EXPECT_EQ(aliasesOf()->getLocalNameForUuid("AA"), "");
    const std::string picked = nameOfThisSecond();
    EXPECT_EQ(aliasesOf()->readDataForUserId("AA"), picked) << "the look-up falls through to a default name";
    EXPECT_EQ(writable_.read("bluetoothDir/bluetoothLocal.json.bad"), broken);
    EXPECT_EQ(localText(),
              R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":")" + picked + R"(","UUID":"AA"}]})");
    // A list that is not a list is treated the same way.
    local(R"({"Bluetooth":{"name":"x"}})");
    EXPECT_TRUE(aliasesOf()->saveData("BB", "Bee"));
    EXPECT_TRUE(writable_.exists("bluetoothDir/bluetoothLocal.json.bad.1"));
    EXPECT_EQ(aliasesOf()->getLocalNameForUuid("BB"), "Bee");
}

TEST_F(AliasFiles, SavingRenamesOnlyTheFirstEntryOfTheRobot) {
    defaults(kThreeNames);
    local(
        R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":"One","UUID":"AA"},{"name":"Two","UUID":"AA"},)"
        R"({"name":"Three","UUID":""}]})");
    EXPECT_TRUE(aliasesOf()->saveData("AA", "New"));
    EXPECT_EQ(localText(), R"({"Instructions":"BluetoothMatch","Bluetooth":[{"name":"New","UUID":"AA"},)"
                           R"({"name":"Two","UUID":"AA"},{"name":"Three","UUID":""}]})");
    EXPECT_EQ(aliasesOf()->getLocalNameForUuid(""), "Three") << "two empty ids are equal";
}

}  // namespace
