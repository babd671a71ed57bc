// The firmware and voice-library catalogue: the server's list, the description files, the
// version check and the result texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestKit.h"
#include "app/base/CultrureService.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"
#include "support/JavaRecorder.h"

namespace {

// Feeds the model's firmware and voice lists from JSON texts and reads them back through its
// getters. The helpers write two forms: in a server reply "firm" is an array and "firmNum" a
// number, while in a description file "firm" is an object with keys firm0, firm1 and so on, and
// "firmNum" is a string. Most checks compare ids in list order, so a wrong order fails as a wrong
// member does. The model, NetRequest and BlueService are shared instances, so inside one test a
// call starts from what the calls before it left.
class CatalogueTest : public configtest::ConfigTest {
protected:
    // Reduces a list to its ids in order, so one comparison covers membership, order and
    // duplicates.
    static std::vector<std::string> ids(const std::vector<firmWare>& list) {
        std::vector<std::string> out;
        for (const firmWare& f : list) out.push_back(f.id);
        return out;
    }
    // The names and the version follow from the id: "2" gives "n2", "e2" and "1.0.2". The
    // arguments go into the JSON unescaped, so they must hold no quote or backslash.
    static std::string serverEntry(const std::string& id, const std::string& file,
                                   const std::string& address) {
        return "{\"id\":\"" + id + "\",\"filename\":\"" + file + "\",\"firmName\":\"n" + id +
               "\",\"firm_en_name\":\"e" + id + "\",\"firmVersion\":\"1.0." + id +
               "\",\"updataContent\":\"c\",\"updataEnContent\":\"ec\",\"down_address\":\"" + address + "\"}";
    }
    // The count is written as given and need not match the entries, which lets a test announce
    // more or fewer than it sends. An empty status leaves the member out altogether instead of
    // sending an empty string.
    static std::string reply(int count, const std::vector<std::string>& entries,
                             const std::string& status = "") {
        std::string firm;
        for (const auto& e : entries) firm += (firm.empty() ? "" : ",") + e;
        return "{\"error\":0," + (status.empty() ? std::string() : "\"status\":\"" + status + "\",") +
               "\"msg\":\"ok\",\"info\":{\"firmNum\":" + std::to_string(count) + ",\"firm\":[" + firm + "]}}";
    }
    // The pairs are id and version. Key and file name come from the position, so the third entry
    // is "firm2" with "f2.bin". The count is text, so a test can also write one that is no number.
    // A path under "sensor" is for serverInitLocal, one under "sound" for serverInitLocal1.
    void writeDescription(const std::string& relative, const std::string& count,
                          const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string firm;
        for (size_t i = 0; i < entries.size(); ++i) {
            // The std::string around the key start is needed, because two character pointers
            // cannot be joined with a plus.
            firm += (i ? "," : "") + std::string("\"firm") + std::to_string(i) + "\":{\"id\":\"" +
                    entries[i].first + "\",\"filename\":\"f" + std::to_string(i) +
                    ".bin\",\"firmName\":\"n\",\"firmVersion\":\"" + entries[i].second +
                    "\",\"updataContent\":\"c\"}";
        }
        tempDir_.write(relative, "{\"firmNum\":\"" + count + "\",\"firm\":{" + firm + "}}");
    }
};

TEST_F(CatalogueTest, ServerListTakesAtMostTheAnnouncedAndPresentEntries) {
    // Five are announced and three sent: the list gets three, while getFirmNum still gives the
    // announced 5.
    model()->serverInitFirmLocal(
        reply(5, {serverEntry("1", "a.bin", "./upload/a.bin"), serverEntry("2", "b.bin", "./upload/b.bin"),
                  serverEntry("3", "c.bin", "./upload/c.bin")}));
    const auto list = model()->getFirmVector();
    ASSERT_EQ(ids(list), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(model()->getFirmNum(), 5);
    // The address loses its leading dot and the rest is put behind the base address, so the slash
    // between them comes from the entry.
    EXPECT_EQ(list[0].downAddress, std::string(QVbotFormalUrl) + "/upload/a.bin");
    EXPECT_EQ(list[1].firmEnName, "e2");
    EXPECT_EQ(list[2].updataEnContent, "ec");

    // Two are sent but one is announced, so the second is cut off. The new reply replaces the
    // three entries of the last one; it does not add to them.
    model()->serverInitFirmLocal(
        reply(1, {serverEntry("1", "a.bin", "./a"), serverEntry("2", "b.bin", "./b")}));
    EXPECT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"1"});
}

TEST_F(CatalogueTest, EntriesWithoutAnAddressOrWithAnEscapingFileNameAreDropped) {
    // Entries 1 and 2 fail on the address, "upload" and empty. Entries 3, 4 and 5 carry the same
    // address as the accepted entry 6, so their file names alone drop them: two contain a path and
    // one is empty.
    model()->serverInitFirmLocal(
        reply(6, {serverEntry("1", "a.bin", "upload"), serverEntry("2", "b.bin", ""),
                  serverEntry("3", "../../evil.bin", "./x"), serverEntry("4", "sub/evil.bin", "./x"),
                  serverEntry("5", "", "./x"), serverEntry("6", "ok.bin", "./x")}));
    EXPECT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"6"});
}

TEST_F(CatalogueTest, StatusTwoSetsTheLastVersionFlag) {
    NetRequest* net = NetRequest::getInstance();
    model()->serverInitFirmLocal(reply(0, {}, "2"));
    EXPECT_TRUE(net->getLastVersion());
    // Without a status the flag keeps its earlier value, here true.
    model()->serverInitFirmLocal(reply(0, {}));
    EXPECT_TRUE(net->getLastVersion());
    // The whole text is compared: "20" begins like "2" but clears the flag.
    model()->serverInitFirmLocal(reply(0, {}, "20"));
    EXPECT_FALSE(net->getLastVersion());
}

// "status" counts whenever the server did not refuse. An answer that only says whether the
// controller is up to date, without "info", is an empty list; an "info" of the wrong shape
// still leaves the list as it was.
TEST_F(CatalogueTest, StatusCountsWithoutARefusalAndNoInfoIsAnEmptyList) {
    NetRequest* net = NetRequest::getInstance();
    struct Case {
        const char* answer;
        // Both the expected return value and whether the list is replaced; the flag is judged
        // apart from it. The last case returns false and keeps its one entry, yet still sets the
        // flag.
        bool usable;
        bool latest;
    };
    const Case cases[] = {
        {"{\"error\":0,\"status\":\"2\",\"msg\":\"latest\"}", true, true},
        {"{\"status\":\"2\"}", true, true},
        {"{\"error\":0,\"status\":\"1\"}", true, false},
        {"{\"status\":\"2\",\"info\":[]}", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case starts from one entry and a cleared flag. Without this the true left by one
        // case could pass for the result of the next.
        ASSERT_TRUE(model()->serverInitFirmLocal(reply(1, {serverEntry("1", "a.bin", "./a")}, "1")));
        EXPECT_EQ(model()->serverInitFirmLocal(c.answer), c.usable);
        EXPECT_EQ(model()->getFirmVector().size(), c.usable ? 0u : 1u);
        EXPECT_EQ(net->getLastVersion(), c.latest);
    }
}

// A reply that is no list leaves the list and the latest-version flag as they were; a list
// whose entries are all unusable empties it.
TEST_F(CatalogueTest, ABrokenReplyKeepsTheListAndAListOfUnusableEntriesEmptiesIt) {
    NetRequest* net = NetRequest::getInstance();
    // Valid JSON, but 20000 arrays deep: a parser that calls itself for each level could run out
    // of stack.
    const std::string deep = "{\"info\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    // The second value tells whether the earlier list survives. The row with "error" 1 also
    // carries status "2", and the flag must stay false there: a refusal outweighs the status. The
    // count "2" as text makes a reply unusable, whereas the last row has a proper count and array,
    // so it is a list and merely loses its two bad entries.
    const std::pair<std::string, bool> cases[] = {
        {"{\"info\":", true},
        {"[]", true},
        {deep, true},
        {"{\"error\":1,\"status\":\"2\",\"info\":{\"firmNum\":0,\"firm\":[]}}", true},
        {"{\"info\":[]}", true},
        {"{\"info\":{\"firmNum\":\"2\",\"firm\":[1,2]}}", true},
        {"{\"info\":{\"firmNum\":2,\"firm\":{}}}", true},
        {"{\"info\":{\"firmNum\":2,\"firm\":[1,\"x\"]}}", false},
    };
    for (const auto& [bad, kept] : cases) {
        // Cut to 60 characters, because the deep text is over 40000 long.
        SCOPED_TRACE(bad.substr(0, 60));
        ASSERT_TRUE(model()->serverInitFirmLocal(reply(1, {serverEntry("1", "a.bin", "./a")}, "1")));
        EXPECT_EQ(model()->serverInitFirmLocal(bad), !kept);
        EXPECT_EQ(model()->getFirmVector().size(), kept ? 1u : 0u);
        EXPECT_FALSE(net->getLastVersion());
    }
}

TEST_F(CatalogueTest, DescriptionPutsTheMainControllerLast) {
    writeDescription("sensor/desc.json", "3", {{"3", "2.0.0"}, {"1", "1.0.0"}, {"2", "1.5.0"}});
    model()->serverInitLocal("desc.json");
    EXPECT_EQ(ids(model()->getFirmVector()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(model()->getFirmNum(), 3);

    // Id "3" comes twice, at positions 0 and 2. One entry remains, in last place, and it is the
    // later one: version 2.1.0 with file f2.bin.
    writeDescription("sensor/desc_en.json", "4",
                     {{"3", "2.0.0"}, {"1", "1.0.0"}, {"3", "2.1.0"}, {"2", "1.5.0"}});
    model()->serverInitLocal("desc_en.json");
    const auto list = model()->getFirmVector();
    ASSERT_EQ(ids(list), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list[2].firmVersion, "2.1.0");
    EXPECT_EQ(list[2].filename, "f2.bin");
}

TEST_F(CatalogueTest, DescriptionTakesEntriesBelowTheAnnouncedCount) {
    // Keys are taken below the count: 2 admits firm0 and firm1 and leaves firm2 out.
    writeDescription("sensor/desc.json", "2", {{"1", "1"}, {"2", "2"}, {"3", "3"}});
    model()->serverInitLocal("desc.json");
    EXPECT_EQ(ids(model()->getFirmVector()), (std::vector<std::string>{"1", "2"}));

    // A count that is no number reads as 0, and the two entries loaded before are gone.
    writeDescription("sensor/desc.json", "many", {{"1", "1"}});
    model()->serverInitLocal("desc.json");
    EXPECT_TRUE(model()->getFirmVector().empty());
    EXPECT_EQ(model()->getFirmNum(), 0);

    // The count is an upper limit and not an amount of work: with two entries present, looping or
    // reserving by it would mean two billion steps.
    writeDescription("sensor/desc.json", "2000000000", {{"1", "1"}, {"2", "2"}});
    model()->serverInitLocal("desc.json");
    EXPECT_EQ(ids(model()->getFirmVector()), (std::vector<std::string>{"1", "2"}));

    // Of the three announced keys firm0 is missing, firm1 is good and firm2 is an array instead of
    // an object. "firm01" is not the spelling of any position, so id 9 stays out.
    tempDir_.write("sensor/desc.json",
                   "{\"firmNum\":\"3\",\"firm\":{\"firm1\":{\"id\":\"2\",\"filename\":\"b\"},"
                   "\"firm01\":{\"id\":\"9\",\"filename\":\"c\"},\"firm2\":[]}}");
    model()->serverInitLocal("desc.json");
    EXPECT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"2"});
}

TEST_F(CatalogueTest, ADeeplyNestedDescriptionIsIgnored) {
    // A good file is loaded first, so that the empty list at the end can only come from the nested
    // one. A description that cannot be used empties the list, unlike a broken server reply, which
    // keeps it.
    writeDescription("sensor/desc.json", "1", {{"1", "1.0.0"}});
    model()->serverInitLocal("desc.json");
    ASSERT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"1"});
    tempDir_.write("sensor/desc.json",
                   "{\"firmNum\":\"1\",\"firm\":" + std::string(20000, '[') + std::string(20000, ']') + "}");
    model()->serverInitLocal("desc.json");
    EXPECT_TRUE(model()->getFirmVector().empty());
}

TEST_F(CatalogueTest, VoiceDescriptionSetsTheVoiceVersion) {
    writeDescription("sound/desc_sound.json", "2", {{"1", "3.0.1"}, {"2", "3.0.2"}});
    model()->serverInitLocal1("desc_sound.json");
    EXPECT_EQ(ids(model()->getSoundVector()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(model()->getSoundNum(), 2);
    // The voice version is taken from the loaded entries, here 3.0.2 of the last one.
    EXPECT_EQ(model()->getSversionSoundStr(), "3.0.2");
    EXPECT_TRUE(model()->getFirmVector().empty());
}

TEST_F(CatalogueTest, AMissingDescriptionAsksForTheNetwork) {
    testsupport::JavaRecorder java;
    NetRequest* net = NetRequest::getInstance();
    java.defineAnswer("UpdateHelper", "getNetWorkType", "()I", std::int32_t{-1});
    // Set by hand so that the check below starts from a known value. No description was written in
    // this test, so both loads find no file.
    net->setLastVersion(false);
    model()->serverInitLocal("desc.json");
    EXPECT_FALSE(net->getLastVersion());

    // The first answer is removed before the next is defined, which leaves 1 as the registered
    // network type. With -1 the flag stayed false; with 1 it becomes true.
    java.remove("UpdateHelper", "getNetWorkType", "()I");
    java.defineAnswer("UpdateHelper", "getNetWorkType", "()I", std::int32_t{1});
    model()->serverInitLocal1("desc_sound.json");
    EXPECT_TRUE(net->getLastVersion());
    EXPECT_TRUE(model()->getSoundVector().empty());
}

TEST_F(CatalogueTest, DescriptionNamesThatLeaveTheFolderAreRefused) {
    // This file is valid and lies exactly where "../desc.json" leads from the sensor folder. An
    // empty list therefore means the name was refused, not that the file was missing.
    tempDir_.write("desc.json", "{\"firmNum\":\"1\",\"firm\":{\"firm0\":{\"id\":\"1\",\"filename\":\"a\"}}}");
    model()->serverInitLocal("../desc.json");
    EXPECT_TRUE(model()->getFirmVector().empty());
}

TEST_F(CatalogueTest, VersionCheckAgainstTheInstalledFirmware) {
    BlueService* link = BlueService::getInstance();
    link->setVersionFirmStrCC("1.2.0");
    link->setVersionFirmStrBalance("0.9.0");
    // True means the offered version needs installing. Id "3" is compared with the CC version and
    // id "1" with the balance version.
    EXPECT_FALSE(model()->checkVersion("3", "1.2.0"));
    EXPECT_TRUE(model()->checkVersion("3", "1.2.1"));
    EXPECT_FALSE(model()->checkVersion("1", "0.9.0"));
    // Ids 2 and 7 are offered a version equal to one of the two installed ones and still count as
    // needing installation, so neither is compared with it.
    EXPECT_TRUE(model()->checkVersion("2", "0.9.0"));
    EXPECT_TRUE(model()->checkVersion("7", "1.2.0"));
    ConfigIsForceUpdataFirm = true;
    EXPECT_TRUE(model()->checkVersion("3", "1.2.0"));
    // This is a global and not part of the model, so it is put back by hand. EXPECT does not leave
    // the test on failure, so this line is reached either way.
    ConfigIsForceUpdataFirm = false;
}

TEST_F(CatalogueTest, UpgradeListKeepsWhatNeedsInstalling) {
    EXPECT_FALSE(model()->checkUpgradeList());
    BlueService::getInstance()->setVersionFirmStrCC("2.0.0");
    // The check also filters the list: id 3 equals the installed 2.0.0 and goes, while id 1 stays
    // because no balance version is set yet. Once that is 1.0.0, a second check removes it too and
    // returns false.
    writeDescription("sensor/desc.json", "2", {{"3", "2.0.0"}, {"1", "1.0.0"}});
    model()->serverInitLocal("desc.json");
    EXPECT_TRUE(model()->checkUpgradeList());
    EXPECT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"1"});
    BlueService::getInstance()->setVersionFirmStrBalance("1.0.0");
    EXPECT_FALSE(model()->checkUpgradeList());
    EXPECT_TRUE(model()->getFirmVector().empty());
}

TEST_F(CatalogueTest, EditsOfTheLists) {
    model()->serverInitFirmLocal(reply(5, {serverEntry("1", "a.bin", "./a"), serverEntry("2", "b.bin", "./b"),
                                           serverEntry("1", "c.bin", "./c"), serverEntry("3", "d.bin", "./d"),
                                           serverEntry("4", "e.bin", "./e")}));
    // Id "1" is in the list twice; the lookup gives the first, "a.bin", while deleting by id below
    // removes both.
    EXPECT_EQ(model()->selectBinNameByID("1"), "a.bin");
    EXPECT_EQ(model()->selectVersionNameByID("3"), "1.0.3");
    EXPECT_EQ(model()->selectBinNameByID("9"), "");
    model()->deleteFirmById("1");
    EXPECT_EQ(ids(model()->getFirmVector()), (std::vector<std::string>{"2", "3", "4"}));
    // The numbers are positions, here unsorted, with a duplicate and one past the end. From 2, 3,
    // 4 the positions 0 and 2 go, which leaves 3.
    model()->deleteZuFirmMember({2, 0, 2, 7});
    EXPECT_EQ(ids(model()->getFirmVector()), std::vector<std::string>{"3"});
    firmWare replacement;
    replacement.id = "8";
    replacement.filename = "z.bin";
    model()->modifyFirm(0, replacement);
    // Position 4 is past the end of the one-entry list and changes nothing.
    model()->modifyFirm(4, replacement);
    EXPECT_EQ(model()->getFirmVector()[0].filename, "z.bin");
    // The replacement has no address, yet the old one is still there: modifyFirm keeps the entry's
    // download address.
    EXPECT_EQ(model()->getFirmVector()[0].downAddress, std::string(QVbotFormalUrl) + "/d");
    model()->deleteFirmByIndex(0);
    EXPECT_TRUE(model()->getFirmVector().empty());
    // Both calls meet an empty list and must simply return.
    model()->eraseFirmOne();
    model()->deleteFirmByIndex(0);

    writeDescription("sound/desc_sound.json", "3", {{"1", "1"}, {"2", "2"}, {"1", "3"}});
    model()->serverInitLocal1("desc_sound.json");
    model()->eraseSoundOne();
    EXPECT_EQ(ids(model()->getSoundVector()), (std::vector<std::string>{"2", "1"}));
    model()->deleteSoundById("1");
    EXPECT_EQ(ids(model()->getSoundVector()), std::vector<std::string>{"2"});
    model()->deleteSoundAllMember();
    EXPECT_TRUE(model()->getSoundVector().empty());
}

TEST_F(CatalogueTest, UpdateSelectionsExcludeEachOther) {
    model()->resetSpeech({"a"});
    model()->resetFirmUpdateZu({"z"});
    // Setting one selection clears the others, so after these three calls only the last one still
    // holds its names.
    model()->setSingleFirmUpdate({"s1", "s2"});
    EXPECT_TRUE(model()->getSpeech().empty());
    EXPECT_TRUE(model()->getFirmUpdateZu().empty());
    EXPECT_EQ(model()->getSingleFirmUpdate(), (std::vector<std::string>{"s1", "s2"}));
    model()->resetFirmUpdateAll({"all"});
    EXPECT_TRUE(model()->getSingleFirmUpdate().empty());
    EXPECT_EQ(model()->getFirmUpdateAll(), std::vector<std::string>{"all"});
}

TEST_F(CatalogueTest, ResultTexts) {
    tempDir_.write("texts.xml",
                   "<r><i key=\"low battery\" value=\"Battery low\"/>"
                   "<i key=\"file error\" value=\"File error\"/></r>");
    // The texts must be loaded before the results are asked for: "Battery low" and "File error"
    // below come from this file.
    CultrureService::getInstance()->init(tempDir_.file("texts.xml"));

    EXPECT_EQ(model()->getQueryUpdateResult(1).message, "可以更新。");
    EXPECT_EQ(model()->getQueryUpdateResult(2).message, "Battery low");
    EXPECT_EQ(model()->getQueryUpdateResult(2).code, 2);
    EXPECT_EQ(model()->getQueryUpdateResult(8).message, "");

    const UpdateResultData done = model()->getUpdateResultDate(5, 200);
    EXPECT_EQ(done.message, "更新成功");
    EXPECT_EQ(done.module, "主控");
    // Code 2 means something else here than in getQueryUpdateResult, where it gave the battery
    // text: the two calls have separate tables.
    const UpdateResultData failed = model()->getUpdateResultDate(2, 202);
    EXPECT_EQ(failed.message, "File error");
    EXPECT_EQ(failed.module, "平衡");
    EXPECT_EQ(model()->getUpdateResultDate(0, 203).module, "语音固件");
    // An unlisted code is handed back unchanged with an empty message, and the module is still
    // filled in.
    const UpdateResultData other = model()->getUpdateResultDate(9, 1);
    EXPECT_EQ(other.code, 9);
    EXPECT_EQ(other.message, "");
    EXPECT_EQ(other.module, "语音库文件");
}

TEST_F(CatalogueTest, RemoveAllFirmRewritesTheStoredDocument) {
    tempDir_.write("sensor/desc.json", "{\"firmNum\":\"1\",\"firm\":{}}");
    // The path includes the folder, unlike the bare name that serverInitLocal takes. "firm" is
    // removed, while "firmNum" keeps its old value.
    model()->removeAllFirm("sensor/desc.json");
    EXPECT_EQ(tempDir_.read("sensor/desc.json"), "{\"firmNum\":\"1\"}");
}

}  // namespace
