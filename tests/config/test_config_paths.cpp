// Resource paths, skins, build manuals and the names that may become files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestKit.h"
#include "engine/FileUtils.h"

namespace {

using configtest::ConfigTest;

// The number is put after "skin00" without padding to a fixed width: 10 gives skin0010, not
// skin010. Folder names on disk have to follow the same rule.
TEST_F(ConfigTest, SkinFolderIsSkin00FollowedByTheNumber) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "skin001/a.png"}, {3, "skin003/a.png"}, {10, "skin0010/a.png"}, {12, "skin0012/a.png"}};
    for (const auto& c : cases) {
        model()->setSkinIndex(c.first);
        EXPECT_EQ(model()->fullPathForSkin("a.png"), c.second);
    }
    model()->setSkinIndex(1);
    // The rest of the path is joined as it is, so it may contain folders and needs no extension.
    EXPECT_EQ(model()->fullPathForSkin("helpInterface/promptLayer"), "skin001/helpInterface/promptLayer");
}

TEST_F(ConfigTest, LanguageFolderFollowsTheLanguage) {
    model()->setLanguageType(LanguageChinese);
    EXPECT_EQ(model()->fullPathForLanguage("data.xml"), "ch/data.xml");
    EXPECT_EQ(model()->getCurLanguage(), "ch");
    model()->setLanguageType(LanguageEnglish);
    EXPECT_EQ(model()->fullPathForLanguage("data.xml"), "en/data.xml");
    EXPECT_EQ(model()->getCurLanguage(), "en");
}

// A name is refused when it is empty, "." or "..", or holds a slash, a backslash or a control
// character such as a newline, 0x7f or a zero byte. Dots inside or at the front are fine, and so
// are UTF-8 bytes above 0x7f.
TEST_F(ConfigTest, SafeFileNames) {
    for (const char* good : {"skin.json", "manual_12.png", "a..b", ".hidden", "\xe4\xb8\xad.png"}) {
        EXPECT_TRUE(ConfigDataManager::isSafeFileName(good)) << good;
    }
    // These are std::string and not const char* because of the last one: its length of 3 is given
    // so that the zero byte and the b after it belong to the name.
    for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("../x"),
                                   std::string("a/b"), std::string("/etc/passwd"), std::string("a\\b"),
                                   std::string("a\nb"), std::string("a\x7f"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(ConfigDataManager::isSafeFileName(bad)) << bad;
    }
}

TEST_F(ConfigTest, ManualThumbnailStaysInItsFolder) {
    EXPECT_EQ(manual::thumbnailPathForType("10003"), tempDir_.path() + "BuildManual_Pelfin/manual_10003.png");
    for (const char* bad : {"", "..", "../../x", "a/b"}) {
        // An empty path is the refusal, so callers have to check for it before using the result.
        EXPECT_EQ(manual::thumbnailPathForType(bad), "") << bad;
    }
}

// Names follow the position, not the type, so that two skins of the same type can be told apart:
// types {1, 2, 3, 2} give skin0 to skin3.
std::vector<Skin> skinsOfTypes(const std::vector<int>& types) {
    std::vector<Skin> skins;
    for (size_t i = 0; i < types.size(); ++i) {
        Skin s;
        s.type = types[i];
        s.name = "skin" + std::to_string(i);
        skins.push_back(s);
    }
    return skins;
}

std::vector<std::string> namesOf(const std::vector<Skin>& skins) {
    std::vector<std::string> names;
    for (const Skin& s : skins) names.push_back(s.name);
    return names;
}

TEST_F(ConfigTest, SkinListIsReplacedAndRemovalKeepsTheOrder) {
    model()->addSkinVector(skinsOfTypes({9}));
    // The second call replaces the list, so type 9 is gone. Removing type 2 then takes out skin1
    // and skin3 and leaves the other two in their order.
    model()->addSkinVector(skinsOfTypes({1, 2, 3, 2}));
    model()->removeSkinByType(2);
    EXPECT_EQ(namesOf(model()->getSkinVector()), (std::vector<std::string>{"skin0", "skin2"}));
    model()->deleteSkinVector();
    EXPECT_TRUE(model()->getSkinVector().empty());
}

TEST_F(ConfigTest, SkinStateUpdatesTouchEverySkinOfTheType) {
    model()->addSkinVector(skinsOfTypes({1, 2, 3, 2}));
    model()->modifyDowingByType(2, true);
    model()->modiyPauseStateByType(2, true);
    // No skin has type 7, so this call must change nothing; the loop below would show a stray
    // flag.
    model()->modifyDowingByType(7, true);
    const auto skins = model()->getSkinVector();
    for (const Skin& s : skins) {
        EXPECT_EQ(s.downloading, s.type == 2) << s.name;
        EXPECT_EQ(s.paused, s.type == 2) << s.name;
    }
    model()->modiyPauseStateByType(2, false);
    for (const Skin& s : model()->getSkinVector()) EXPECT_FALSE(s.paused);
}

TEST_F(ConfigTest, SaveSkinFileWritesIntoAnExistingFolderOnly) {
    EXPECT_TRUE(model()->saveSkinFile("{\"info\":1}", "skin.json", tempDir_.path()));
    EXPECT_EQ(tempDir_.read("skin.json"), "{\"info\":1}");
    EXPECT_TRUE(model()->saveSkinFile("{}", "skin.json", tempDir_.path()));
    EXPECT_EQ(tempDir_.read("skin.json"), "{}");

    // The target folder does not exist. The save fails and does not create it either.
    EXPECT_FALSE(model()->saveSkinFile("x", "buildManual.json", tempDir_.path() + "BuildManual_Pelfin/"));
    EXPECT_FALSE(tempDir_.exists("BuildManual_Pelfin"));
}

TEST_F(ConfigTest, SaveSkinFileRefusesNamesThatLeaveTheFolder) {
    // Creates the inner folder, so that the refusals there are due to the name and not to a
    // missing folder.
    tempDir_.write("inner/keep.txt", "keep");
    EXPECT_FALSE(model()->saveSkinFile("x", "../keep.txt", tempDir_.path() + "inner/"));
    EXPECT_FALSE(model()->saveSkinFile("x", "sub/keep.txt", tempDir_.path()));
    EXPECT_FALSE(model()->saveSkinFile("x", "", tempDir_.path() + "inner/"));
    EXPECT_EQ(tempDir_.list("inner"), std::vector<std::string>{"keep.txt"});
}

TEST_F(ConfigTest, CopyFileCopiesAResourceOnce) {
    tempDir_.write("res/bluetoothName/names.json", "{\"default_name\":[]}");
    engine::FileUtils::getInstance()->setSearchPaths({tempDir_.path() + "res/"});
    // Writing any file here makes the target folder exist before the copy.
    tempDir_.write("bluetoothName/.keep", "");
    EXPECT_TRUE(model()->copyFile("bluetoothName/names.json"));
    EXPECT_EQ(tempDir_.read("bluetoothName/names.json"), "{\"default_name\":[]}");

    tempDir_.write("res/bluetoothName/names.json", "changed");
    // A file that is already in place counts as success and is not replaced, so the changed
    // resource is not copied.
    EXPECT_TRUE(model()->copyFile("bluetoothName/names.json"));
    EXPECT_EQ(tempDir_.read("bluetoothName/names.json"), "{\"default_name\":[]}");

    EXPECT_FALSE(model()->copyFile("missing.json"));
    EXPECT_FALSE(model()->copyFile("../names.json"));
    EXPECT_FALSE(model()->copyFile("/etc/hostname"));
}

manual manualNamed(const std::string& name, const std::string& type) {
    manual m;
    m.name = name;
    m.type = type;
    m.localVersion = "1.2.0";
    m.serverVersion = "1.3.0";
    return m;
}

TEST_F(ConfigTest, OfficialManualsAreCopiedOutAndExpertOnesChangedInPlace) {
    model()->addManualElement(manualNamed("car", "3"));
    model()->addManualElement(manualNamed("arm", "4"));
    EXPECT_EQ(model()->getBuildManualSize(), 2u);
    manual second = model()->getbuildManElement(1);
    EXPECT_EQ(second.name, "arm");
    second.name = "changed";
    EXPECT_EQ(model()->getbuildManElement(1).name, "arm");
    // Index 2 is one past the end of a list of two; the answer is an empty manual, not a failure.
    EXPECT_EQ(model()->getbuildManElement(2).name, "");
    EXPECT_EQ(model()->getbuildManualData().size(), 2u);

    // Here the getter returns a reference, so the push lands in the model. This list is separate
    // from the official one, and clearManualVector() leaves it alone.
    model()->getBuildMasterManualData().push_back(manualNamed("expert", "10001"));
    EXPECT_EQ(model()->getBuildMasterManualData().size(), 1u);

    model()->clearManualVector();
    EXPECT_EQ(model()->getBuildManualSize(), 0u);
    EXPECT_EQ(model()->getBuildMasterManualData().size(), 1u);
}

}  // namespace
