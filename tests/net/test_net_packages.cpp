// Packages from the simulated maker's server: the firmware and voice-library check with
// its decision table, the download to the package file, the worker's unpacking and what
// the configuration model then offers; the skin list, thumbnails and skin packages; the
// controller firmware files of the firmware list; hostile packages that must change
// nothing outside their folder.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "NetTestKit.h"
#include "app/PopMenu.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "screens/settings/SkinChooseScene.h"
#include "net/DownloadCheck.h"
#include "net/PackageInstall.h"
#include "support/ZipBuilder.h"
#include "support/TinyPng.h"

namespace {

using testsupport::archiveBytes;
using testsupport::ZipEntry;

// Builds a package description as the unpacked folder holds it: firmNum is a string and firm an
// object keyed firm0, firm1 and so on. Two files give "firmNum":"2" with firm0 and firm1. The
// server's firmware list has another shape, an array with a numeric count, which firmwareList
// builds.
std::string description(const std::vector<std::pair<std::string, std::string>>& files,
                        const std::string& version) {
    std::string firm;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) firm += ",";
        firm += "\"firm" + std::to_string(i) + "\":{\"id\":\"" + files[i].first + "\",\"filename\":\"" +
                files[i].second + "\",\"firmName\":\"part\",\"firmVersion\":\"" + version +
                "\",\"updataContent\":\"notes\"}";
    }
    return "{\"firmNum\":\"" + std::to_string(files.size()) + "\",\"firm\":{" + firm + "}}";
}

class PackagesTest : public nettest::NetTest {
protected:
    // The base fixture comes up first. The writable path is read once here, and the helpers below
    // join relative names straight onto it, so it has to end in a slash.
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        files_ = engine::FileUtils::getInstance();
        writable_ = files_->getWritablePath();
    }
    // The folder that holds the writable one, which the test owns as well.
    std::string parent() const {
        // Starting the search at size minus 2 skips the closing slash. For /t/w/ the size is 5,
        // the search runs back from index 3, finds the slash at index 2 and returns /t/.
        return writable_.substr(0, writable_.find_last_of('/', writable_.size() - 2) + 1);
    }
    void TearDown() override {
        // An unpack worker may outlive the case: what it owes the engine thread comes before
        // the services end, or it would find none and make its own off the engine thread.
        EXPECT_TRUE(testsupport::waitForAnswers()) << "an answer owed outlived the case";
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }

    engine::UserDefault* settings() const { return engine::UserDefault::getInstance(); }
    ConfigDataManager* model() const { return ConfigDataManager::getInstance(); }
    bool exists(const std::string& relative) const { return files_->isFileExist(writable_ + relative); }
    // The result of getContents is not looked at, so a file that could not be read and an empty
    // one can both come back as an empty string. Cases that need to tell them apart also ask
    // exists().
    std::string read(const std::string& relative) const {
        std::string text;
        files_->getContents(writable_ + relative, &text);
        return text;
    }
    void answerPackage(const std::string& address, const std::string& version) {
        server_.answer(
            "Firmware", "check_update", 200,
            "{\"error\":0,\"info\":{\"down_address\":\"" + address + "\",\"version\":\"" + version + "\"}}");
    }
    // Waits for the check's reply and, when one starts, for the package to be handled.
    void runCheck(const std::string& firm, const std::string& sound, int kind) {
        // The log has to be cleared before the request goes out, or the line left by an earlier
        // check would end the wait at once. After the reply only two frames are run, so a case
        // that depends on the end of a download waits for its own sign of it.
        engine::Log::clearRecent();
        net()->ZipHttpPost(firm, sound, kind, 0);
        ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("requestResponseFunc======"); }));
        step(2);
    }

    javapart::StandIns* java_ = nullptr;
    engine::FileUtils* files_ = nullptr;
    std::string writable_;
};

// ---- Version numbers ----

TEST(PackageVersion, FirstThreePiecesJoinedAndReadAsANumber) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"1.2.3", 123}, {"1.10.2", 1102}, {"2.1.0.7", 210}, {"1.0", -1},
        {"", -1},       {"x.y.z", 0},     {"01.0.6", 106},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(NetRequest::versionNumber(text), number) << text;
}

// ---- Voice library: download, unpack, offer ----

TEST_F(PackagesTest, ANewerVoiceLibraryIsDownloadedUnpackedAndOffered) {
    // The language picks the description file that is read from the package. Chinese goes with
    // desc_sound.json here, while the decision table below writes desc_sound_en.json and sets no
    // language.
    model()->setLanguageType(LanguageChinese);
    answerPackage("/upload/voice/2024/voice.zip", "1.0.6");
    server_.serveFile(
        "/upload/voice/2024/voice.zip",
        archiveBytes({{"desc_sound.json", description({{"1", "v1.bin"}, {"2", "v2.bin"}}, "1.0.6")},
                      {"v1.bin", "VOICE-1"},
                      {"v2.bin", "VOICE-2"}}));
    // Kind 2 asks about the voice library, so the second version is the one sent. The reply's
    // 1.0.6 reads as 106 against the controller's 105, and with nothing installed the package is
    // downloaded.
    net()->ZipHttpPost("2.0.0", "1.0.5", 2, 0);
    const auto checks = waitForRequests("Firmware", "check_update");
    EXPECT_EQ(checks[0].field("version"), "1.0.5");
    EXPECT_EQ(checks[0].field("type"), "2");
    EXPECT_EQ(checks[0].field("is_publish"), "0");
    // This is the only wait for the whole chain. The checks after it run without another one, so
    // they also hold that the files are in place, the package is removed and the list is filled by
    // the time the setting shows the new version.
    ASSERT_TRUE(waitFor([&] { return settings()->getStringForKey("soundVersion") == "1.0.6"; }));

    EXPECT_EQ(server_.fetched(), (std::vector<std::string>{"/upload/voice/2024/voice.zip"}));
    EXPECT_EQ(net()->getZipName(), "voice.zip");
    EXPECT_EQ(net()->getZipUrl(), server_.url("/upload/voice/2024/voice.zip"));
    EXPECT_EQ(read("sound/v1.bin"), "VOICE-1");
    EXPECT_FALSE(exists("voice.zip"));  // the package goes once unpacked
    const std::vector<firmWare> offered = model()->getSoundVector();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].filename, "v1.bin");
    EXPECT_EQ(offered[1].filename, "v2.bin");
}

TEST_F(PackagesTest, AFirmwarePackageNeverOffersAMissingOrEmptyFile) {
    // Three files are described, but one is empty in the archive and one is not in it at all, so
    // only bal.bin may be offered. The package still counts as installed: versionNum becomes
    // 2.1.0. Firmware goes to sensor/, the voice library to sound/.
    answerPackage("/upload/firm/2024/fw.zip", "2.1.0");
    server_.serveFile(
        "/upload/firm/2024/fw.zip",
        archiveBytes({{"desc_en.json",
                       description({{"1", "bal.bin"}, {"2", "empty.bin"}, {"3", "gone.bin"}}, "2.1.0")},
                      {"bal.bin", "BALANCE"},
                      {"empty.bin", ""}}));
    net()->ZipHttpPost("2.0.9", "1.0.0", 1, 0);
    ASSERT_TRUE(waitFor([&] { return settings()->getStringForKey("versionNum") == "2.1.0"; }));
    EXPECT_EQ(read("sensor/bal.bin"), "BALANCE");
    const std::vector<firmWare> offered = model()->getFirmVector();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].filename, "bal.bin");
}

// The check's decision table: what is fetched, what is read, what LastVersion says.
struct CheckCase {
    const char* name;
    // 2 checks the voice library against soundVersion, 1 checks the firmware against versionNum.
    int kind;
    const char* controller;  // the controller's version of the kind
    // An empty string stands for nothing installed, which differs from an installed old version.
    const char* installed;   // the setting of the kind
    bool withInfo;           // the reply names a package of version 1.0.6 / 2.1.0
    bool downloads;
    // What getLastVersion must answer after the reply has been handled.
    bool lastVersion;
};

// GoogleTest finds this by the argument's type and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with the parameter interface, so each row of the table gets a fresh SetUp and
// TearDown.
class PackageCheck : public PackagesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PackageCheck, FollowsTheDecisionTable) {
    const CheckCase& c = GetParam();
    const char* key = c.kind == 2 ? "soundVersion" : "versionNum";
    settings()->setStringForKey(key, c.installed);
    // An installed package's description, which a missing one would not leave LastVersion alone.
    for (const char* folder : {"sound/", "sensor/"}) {
        files_->createDirectory(writable_ + folder);
        // The described file has to exist and hold something, because missing and empty files are
        // not offered.
        files_->writeStringToFile("x", writable_ + folder + "x.bin");
    }
    files_->writeStringToFile(description({{"1", "x.bin"}}, "1.0.6"), writable_ + "sound/desc_sound_en.json");
    files_->writeStringToFile(description({{"1", "x.bin"}}, "2.1.0"), writable_ + "sensor/desc_en.json");
    if (c.withInfo) {
        answerPackage("/a/b/c/pkg.zip", c.kind == 2 ? "1.0.6" : "2.1.0");
    } else {
        server_.answer("Firmware", "check_update", 200, "{\"error\":0}");
    }
    // The package is served in every row, also where no download is expected. A request that
    // should not happen would then succeed and show up in fetched() rather than go unnoticed.
    server_.serveFile("/a/b/c/pkg.zip", archiveBytes({{"x.bin", "X"}}));
    if (c.kind == 2) {
        // The kind that is not under test is given 1.0.0, and the controller version of the row
        // goes to the argument that belongs to its kind.
        runCheck("1.0.0", c.controller, 2);
    } else {
        runCheck(c.controller, "1.0.0", 1);
    }
    // The package file is also absent before the download starts, so its absence means something
    // only together with a recorded fetch. The result of the wait is not checked here, since the
    // comparison below reports a download that never came.
    if (c.downloads) waitFor([&] { return !exists("pkg.zip") && !server_.fetched().empty(); });
    step(10);
    EXPECT_EQ(!server_.fetched().empty(), c.downloads);
    EXPECT_EQ(net()->getLastVersion(), c.lastVersion);
}

// With a package named, a download needs a version newer than both the controller's and the
// installed one: 105 and nothing against 106 fetches, while an installed 106 or a controller at
// 106 does not. Without info the kinds differ: voice answers last version even with 105 on the
// controller and 106 installed, but firmware at 209 with 210 installed does not, as there is still
// something to send.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageCheck,
    ::testing::Values(CheckCase{"voiceNewerNotInstalled", 2, "1.0.5", "", true, true, false},
                      CheckCase{"voiceAlreadyInstalled", 2, "1.0.5", "1.0.6", true, false, false},
                      CheckCase{"voiceControllerCurrent", 2, "1.0.6", "", true, false, false},
                      CheckCase{"voiceNoInfo", 2, "1.0.5", "1.0.6", false, false, true},
                      CheckCase{"firmNoInfoInstalledNewer", 1, "2.0.9", "2.1.0", false, false, false},
                      CheckCase{"firmNoInfoControllerCurrent", 1, "2.1.0", "2.1.0", false, false, true},
                      CheckCase{"firmNoInfoNothingInstalled", 1, "2.1.0", "", false, false, true}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST_F(PackagesTest, TwoPieceVersionsLeaveTheControllerNumber) {
    server_.answer("Firmware", "check_update", 200, "{\"error\":0}");
    // The numbers are read straight after the call without running a frame, so they are set from
    // the arguments and not from the reply. First 2.1.0 and 1.0.5 give 210 and 105. Then 2.1 and
    // 1.0 have only two pieces, whose -1 must not replace them.
    net()->ZipHttpPost("2.1.0", "1.0.5", 2, 0);
    EXPECT_EQ(net()->getCtrlSoundVersionNum(), 105);
    net()->ZipHttpPost("2.1", "1.0", 2, 0);
    EXPECT_EQ(net()->getCtrlSoundVersionNum(), 105);
    EXPECT_EQ(net()->getCtrlFirmVersionNum(), 210);
}

TEST_F(PackagesTest, AMalformedPackageAddressDownloadsNothingAndEmptiesTheLists) {
    // The first address has fewer folders than the /a/b/c/pkg.zip the decision table accepts, the
    // second has two dots in its name and does not end in zip, the third names a parent folder,
    // and the fourth starts with two slashes, which in a URL introduces a host.
    for (const char* address :
         {"/short/fw.zip", "/a/b/c/fw.tar.gz", "/a/b/c/..", "//evil.example/a/b/c.zip"}) {
        // The list is filled anew in each round because the round before emptied it. Without this,
        // and the size check after it, an empty list at the end would prove nothing.
        model()->serverInitFirmLocal(
            "{\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"1\",\"filename\":\"a.bin\",\"down_address\":\"./"
            "a\"}]}}");
        ASSERT_EQ(model()->getFirmVector().size(), 1u);
        answerPackage(address, "1.0.6");
        server_.clearReceived();
        runCheck("1.0.0", "1.0.5", 2);
        EXPECT_TRUE(model()->getFirmVector().empty()) << address;
        EXPECT_TRUE(server_.fetched().empty()) << address;
    }
}

TEST_F(PackagesTest, AFailedDownloadEmptiesBothLists) {
    model()->serverInitFirmLocal(
        "{\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"1\",\"filename\":\"a.bin\",\"down_address\":\"./"
        "a\"}]}}");
    // Unlike the malformed addresses above, this one is accepted and requested. The failure comes
    // from the transfer, and the lists must be emptied all the same, with no version recorded and
    // no partial package left.
    answerPackage("/a/b/c/missing.zip", "1.0.6");  // not served: 404
    runCheck("1.0.0", "1.0.5", 2);
    ASSERT_TRUE(waitFor([&] { return model()->getFirmVector().empty(); }));
    EXPECT_EQ(settings()->getStringForKey("soundVersion"), "");
    EXPECT_FALSE(exists("missing.zip"));
}

// ---- Hostile packages ----

struct HostileCase {
    const char* name;
    // What the archive holds. An entry that is an absolute path starts with kOwnFolder, because
    // the real folder is not known when the table of cases is built.
    std::vector<ZipEntry> entries;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Shares the package fixture, so each archive meets a writable folder set up for it alone.
class HostilePackage : public PackagesTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePackage, UnpacksNothingKeepsTheInstalledVersionAndTellsTheUser) {
    settings()->setStringForKey("soundVersion", "1.0.4");
    files_->createDirectory(writable_ + "sound/");
    // An installed file with known content, named v1.bin like the entry of the link case, shows
    // whether an entry replaced it or wrote through it.
    files_->writeStringToFile("OLD", writable_ + "sound/v1.bin");
    answerPackage("/a/b/c/evil.zip", "1.0.6");
    // The entries are completed only now, when parent() is known. It is the folder above the
    // writable one, and the checks below look there for absolute-escape.txt.
    server_.serveFile("/a/b/c/evil.zip",
                      archiveBytes(testsupport::inOwnFolder(GetParam().entries, parent())));
    runCheck("1.0.0", "1.0.5", 2);
    ASSERT_TRUE(waitFor([&] { return !exists("evil.zip") && !server_.fetched().empty(); }));
    // The user's message may come after the package file is gone, so it gets a wait of its own.
    ASSERT_TRUE(waitFor([&] { return !java_->updateHelper().toasts().empty(); }));
    EXPECT_EQ(java_->updateHelper().toasts().back(), text("packageUnpackFailed"));
    EXPECT_EQ(settings()->getStringForKey("soundVersion"), "1.0.4");
    EXPECT_EQ(read("sound/v1.bin"), "OLD");
    // good.bin stands before the bad entry in the archives that have both, so its absence shows
    // that the whole package is refused and not just the entries from the bad one on.
    EXPECT_FALSE(exists("sound/good.bin"));
    // Paths are taken from sound/. There ../escaped.txt lands in the writable folder, while
    // a/../../../escaped.txt goes from sound/a back to sound, then to the writable folder, then to
    // its parent, which is why both places are looked at.
    EXPECT_FALSE(exists("escaped.txt"));
    EXPECT_FALSE(files_->isFileExist(parent() + "escaped.txt"));
    EXPECT_FALSE(files_->isFileExist(parent() + "absolute-escape.txt"));
}

// Three rows name a path outside the folder, one carries a link under the name of an installed
// file, one has no entries, and one holds a folder but no file. All six must end in the same way,
// with the same message to the user.
INSTANTIATE_TEST_SUITE_P(
    Archives, HostilePackage,
    ::testing::Values(HostileCase{"parentFolder", {{"good.bin", "G"}, {"../escaped.txt", "E"}}},
                      HostileCase{"deepParent", {{"good.bin", "G"}, {"a/../../../escaped.txt", "E"}}},
                      HostileCase{"absolute",
                                  {{"good.bin", "G"},
                                   {std::string(testsupport::kOwnFolder) + "absolute-escape.txt", "E"}}},
                      HostileCase{"link", {{"good.bin", "G"}, {"v1.bin", "/etc/passwd", true}}},
                      HostileCase{"notAnArchive", {}}, HostileCase{"onlyAFolder", {{"good/", ""}}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Bytes of an archive of v1.bin and v2.bin changed after it was written: the second entry
// renamed to the first (a name twice), or its size as the central directory lists it raised.
std::string patchedArchive(bool duplicate) {
    // The second file is 300 bytes long so that its listed size can be raised within the low byte,
    // as worked out below.
    std::string bytes = archiveBytes({{"v1.bin", "NEW-1"}, {"v2.bin", std::string(300, 'b')}});
    if (duplicate) {
        // An entry's name stands in its local header and again in the central directory, and both
        // are changed. Turning the 2 into a 1 means the same place no longer matches, so searching
        // again from at moves on and the loop ends.
        for (std::size_t at = bytes.find("v2.bin"); at != std::string::npos; at = bytes.find("v2.bin", at))
            bytes[at + 1] = '1';
        return bytes;
    }
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
        // In a central directory record the file name starts 46 bytes after the signature, so this
        // picks the record of v2.bin and leaves that of v1.bin as it is.
        if (bytes.compare(at + 46, 6, "v2.bin") != 0) continue;
        // The uncompressed size is a little-endian number at offset 24. 300 is 0x012C, so its low
        // byte goes from 44 to 51 and the size reads 307 without a carry, while the data still
        // yields 300 bytes. The cast to unsigned keeps the sum clear of a negative char.
        bytes[at + 24] = static_cast<char>(static_cast<unsigned char>(bytes[at + 24]) + 7);  // 7 bytes more
    }
    return bytes;
}

TEST_F(PackagesTest, APackageThatLiesIsRefusedBeforeTheInstalledOneIsTouched) {
    // Both lies run in one case, so the setting and the installed file are put back at the start
    // of each round.
    for (const bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "a name twice" : "a listed size that lies");
        settings()->setStringForKey("soundVersion", "1.0.4");
        files_->createDirectory(writable_ + "sound/");
        files_->writeStringToFile("OLD", writable_ + "sound/v1.bin");
        // Messages pile up over the rounds. Comparing with the count taken beforehand keeps the
        // second round from being satisfied by the first round's message.
        const std::size_t toastsBefore = java_->updateHelper().toasts().size();
        answerPackage("/a/b/c/liar.zip", "1.0.6");
        server_.serveFile("/a/b/c/liar.zip", patchedArchive(duplicate));
        runCheck("1.0.0", "1.0.5", 2);
        ASSERT_TRUE(waitFor([&] { return java_->updateHelper().toasts().size() > toastsBefore; }));
        EXPECT_EQ(settings()->getStringForKey("soundVersion"), "1.0.4");
        EXPECT_EQ(read("sound/v1.bin"), "OLD");
        EXPECT_FALSE(exists("sound/v2.bin"));
        // A refused package must leave no working folder either. Those of an install into sound/
        // stand beside it under names containing .sound. with a dot on both sides.
        for (const std::string& path : files_->listFiles(writable_))
            EXPECT_EQ(path.find(".sound."), std::string::npos) << path;
    }
}

// Every file under a folder with its content, by path relative to it.
std::map<std::string, std::string> folderContents(const std::string& folder) {
    // The folder has to be given with its closing slash, because relative names are cut off by its
    // length. Folders are recognised by the slash at the end of their listed path, and an empty
    // folder leaves no trace in the map.
    std::map<std::string, std::string> found;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path : files->listFiles(folder)) {
        if (!path.empty() && path.back() == '/') {
            // For /w/sound/ the listed /w/sound/sub/ is cut to sub/, and keep.bin found inside it
            // becomes sub/keep.bin. A nested file thus gets its full path relative to the
            // outermost folder.
            for (const auto& [name, content] : folderContents(path))
                found[path.substr(folder.size()) + name] = content;
            continue;
        }
        found[path.substr(folder.size())] = files->getStringFromFile(path);
    }
    return found;
}

TEST_F(PackagesTest, AKillAtAnyStepOfAnInstallLeavesTheOldOrTheNewPackageWhole) {
    const std::string archive = writable_ + "voice.zip";
    // The archive replaces one file at the top and one in a subfolder and adds a third, so a
    // half-done install would show in the comparison.
    ASSERT_TRUE(testsupport::makeArchive(
        archive, {{"v1.bin", "NEW-1"}, {"sub/", ""}, {"sub/v2.bin", "NEW-2"}, {"v3.bin", "NEW-3"}}));
    // keep.txt and sub/keep.bin are not in the package and appear in both maps: an install lays
    // the new files over the old folder and keeps the rest.
    const std::map<std::string, std::string> before = {
        {"v1.bin", "OLD-1"}, {"keep.txt", "KEEP"}, {"sub/keep.bin", "SUB"}, {"sub/v2.bin", "OLD-2"}};
    const std::map<std::string, std::string> after = {{"v1.bin", "NEW-1"},
                                                      {"keep.txt", "KEEP"},
                                                      {"sub/keep.bin", "SUB"},
                                                      {"sub/v2.bin", "NEW-2"},
                                                      {"v3.bin", "NEW-3"}};
    const std::string folder = writable_ + "sound/";
    int oldSeen = 0;
    int newSeen = 0;
    // Each round stops the install one step later than the last, and the loop has no end of its
    // own: it leaves when an install runs through.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed after step " + std::to_string(killAt));
        // The round before left the old or the new package here, so the folder is built again from
        // nothing. Otherwise a later round might find the new files already in place.
        files_->removeDirectory(folder);
        for (const auto& [name, content] : before) {
            files_->createDirectory(folder + "sub/");
            files_->writeStringToFile(content, folder + name);
        }
        int steps = 0;
        std::string error;
        // The callback is asked at each step and stops the install by answering false. With killAt
        // 3 it answers true, true, false. If the install has fewer steps than killAt, it never
        // answers false and run() returns true.
        const bool done = PackageInstall::run(archive, folder, &error, [&] { return ++steps < killAt; });
        if (done) {
            // The install ran to its end before the step to be killed at came.
            EXPECT_EQ(folderContents(folder), after);
            // Finishing only above 5 means that at least the first five steps were each a place to
            // be killed at, so the case cannot pass with a callback that is hardly ever asked.
            EXPECT_GT(killAt, 5);
            break;
        }
        // A stopped install returns false without an error text. A text here would mean that it
        // failed for another reason, and the round would say nothing about being killed.
        ASSERT_TRUE(error.empty()) << error;
        PackageInstall::recoverAtLaunch();  // the next launch
        const std::map<std::string, std::string> found = folderContents(folder);
        // After recovery the folder must equal one of the two maps in full. Any mixture of old and
        // new files matches neither and fails in the other branch.
        if (found == before) {
            ++oldSeen;
        } else {
            EXPECT_EQ(found, after);
            ++newSeen;
        }
        // Recovery must also clear away the working folders of the install, whose names start with
        // .sound beside the real folder.
        for (const std::string& path : files_->listFiles(writable_))
            EXPECT_EQ(path.find("/.sound"), std::string::npos) << path;
        // Stops the loop if no install ever runs to its end.
        ASSERT_LT(killAt, 100);
    }
    // Both outcomes have to occur. If only one did, the kills would all have fallen on the same
    // side of the moment when the new package takes over, and that moment would not have been
    // tried.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

// The unpack workers install off the engine thread: an install there never looks up the link
// service, which a lookup would make on the worker when none is there.
TEST_F(PackagesTest, AnInstallOnAWorkerLeavesTheLinkServiceAlone) {
    const std::string archive = writable_ + "voice.zip";
    ASSERT_TRUE(testsupport::makeArchive(archive, {{"v1.bin", "NEW-1"}}));
    // The service is ended first, so that an instance found at the end can only have been made
    // during the install.
    BlueService::destroyInstance();
    bool done = false;
    std::string error;
    // No step callback is passed here, so the install runs through undisturbed. The join comes
    // before done and error are read, since the worker writes both without a lock.
    std::thread worker([&] { done = PackageInstall::run(archive, writable_ + "sound/", &error); });
    worker.join();
    EXPECT_TRUE(done) << error;
    EXPECT_EQ(read("sound/v1.bin"), "NEW-1");
    EXPECT_EQ(BlueService::existingInstance(), nullptr) << "the worker made the link service";
}

TEST_F(PackagesTest, StagingFoldersOfAKilledInstallGoAtLaunch) {
    // The left-over folder is a hidden neighbour of the skin's own folder, with unzip- and a
    // suffix in its name. Recovery must remove it with everything inside, including subfolders,
    // and leave skin003 itself alone.
    files_->createDirectory(writable_ + "image/.skin003.unzip-AbCdEf/ui/");
    files_->writeStringToFile("HALF", writable_ + "image/.skin003.unzip-AbCdEf/ui/a.png");
    files_->createDirectory(writable_ + "image/skin003/");
    files_->writeStringToFile("MINE", writable_ + "image/skin003/a.png");
    PackageInstall::recoverAtLaunch();
    EXPECT_FALSE(files_->isDirectoryExist(writable_ + "image/.skin003.unzip-AbCdEf/"));
    EXPECT_EQ(read("image/skin003/a.png"), "MINE");
}

// ---- Skins ----

class RecordingChooser : public SkinChooseScene {
public:
    // These overrides only note what they are told, in order, so a case can check which skin ids
    // were reported, whether as finished or failed, and with what percentages.
    void barSetPercent(std::string id, float percent) override { progress.emplace_back(id, percent); }
    void deleteSkinbyId(std::string id) override { failed.push_back(id); }
    void downFinish(std::string id) override { finished.push_back(id); }
    std::vector<std::pair<std::string, float>> progress;
    std::vector<std::string> failed;
    std::vector<std::string> finished;
};

// The total is a fixed "2" whatever the entries are. The cases below get lists of one and of three
// skins from it, so the model goes by the result array and not by this number.
std::string skinList(const std::string& entries) {
    return "{\"error\":0,\"info\":{\"total\":\"2\",\"result\":[" + entries + "]}}";
}

// The type is sent as a string under the name types, and the package address points to a made-up
// host. Cases that really download a listed skin need an address on the test server instead.
std::string skinEntry(const std::string& type, const std::string& id, const std::string& thumbnail) {
    return "{\"types\":\"" + type + "\",\"id\":\"" + id + "\",\"name\":\"Skin " + id +
           "\",\"down_address\":\"http://host/" + id + ".zip\",\"thumbnail_address\":\"" + thumbnail + "\"}";
}

TEST_F(PackagesTest, TheSkinListFillsTheModelAndFetchesThumbnails) {
    server_.serveFile("/thumbs/one.png", testsupport::pngNamed("1"));
    // Three thumbnail addresses are tried: a usable relative one, one with extra dots in the name
    // and one with no dot. The latter two must become empty without costing the skin its place in
    // the list.
    server_.answer("Skin", "check_skin", 200,
                   skinList(skinEntry("1", "3", "./thumbs/one.png") + "," +
                            skinEntry("2", "4", "./a.b.c.png") + "," + skinEntry("5", "6", "no-dots")));
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == 3; }));
    const std::vector<Skin> skins = model()->getSkinVector();
    EXPECT_EQ(skins[0].type, 1);
    EXPECT_EQ(skins[0].id, "3");
    EXPECT_EQ(skins[0].name, "Skin 3");
    EXPECT_EQ(skins[0].zipAddress, "http://host/3.zip");
    EXPECT_EQ(skins[0].thumbnailAddress, server_.url("/thumbs/one.png"));
    EXPECT_EQ(skins[1].thumbnailAddress, "");  // three dots
    EXPECT_EQ(skins[2].thumbnailAddress, "");  // none
    EXPECT_EQ(server_.requestsOf("Skin", "check_skin")[0].field("is_publish"), "0");
    // The thumbnail file is named after the skin's type and not its id: this skin has type 1 and
    // id 3 and gives Thumbnail1.png.
    ASSERT_TRUE(waitFor([&] { return exists("icon/Thumbnail1.png"); }));
    EXPECT_EQ(read("icon/Thumbnail1.png"), testsupport::pngNamed("1"));
    // Just one request for a picture: the skins whose thumbnail address became empty ask for
    // nothing.
    EXPECT_EQ(server_.fetched(), (std::vector<std::string>{"/thumbs/one.png"}));
    EXPECT_TRUE(exists("skin.json"));
}

TEST_F(PackagesTest, WithoutStatus200TheCachedSkinListStandsIn) {
    server_.answer("Skin", "check_skin", 404, "gone");
    net()->skinHttpPost();
    waitForRequests("Skin", "check_skin");
    // There is no visible sign to wait for when nothing is to happen, so some frames are run to
    // let a wrongly filled list show itself.
    step(20);
    EXPECT_TRUE(model()->getSkinVector().empty());  // no cache yet

    // The copy has the same form as the server's reply, so it can be written by hand here and is
    // read as a reply would be.
    files_->writeStringToFile(skinList(skinEntry("7", "8", "")), writable_ + "skin.json");
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == 1; }));
    EXPECT_EQ(model()->getSkinVector()[0].id, "8");

    // An error page with status 200 keeps both the list and the copy.
    server_.answer("Skin", "check_skin", 200, "<html>oops</html>");
    // Cleared before the request, so that the line waited for can only come from this reply.
    engine::Log::clearRecent();
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("skin list is not JSON"); }));
    EXPECT_EQ(model()->getSkinVector().size(), 1u);
    EXPECT_EQ(read("skin.json"), skinList(skinEntry("7", "8", "")));

    // A JSON reply of the wrong shape keeps them too.
    for (const char* reply : {"{\"error\":0,\"info\":\"x\"}", "{\"error\":0,\"info\":{\"result\":{}}}",
                              "{\"error\":0,\"info\":{}}"}) {
        SCOPED_TRACE(reply);
        server_.answer("Skin", "check_skin", 200, reply);
        // Cleared in each round, as all three replies lead to the same log line and the first one
        // would otherwise end the later waits.
        engine::Log::clearRecent();
        net()->skinHttpPost();
        ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("skin list of the wrong shape"); }));
        EXPECT_EQ(model()->getSkinVector().size(), 1u);
        EXPECT_EQ(read("skin.json"), skinList(skinEntry("7", "8", "")));
    }

    // An empty result array is a proper list and not a wrong shape, so this one does replace the
    // skin that the bad replies left in place.
    server_.answer("Skin", "check_skin", 200, "{\"error\":0,\"info\":{\"result\":[]}}");
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().empty(); }));
}

TEST_F(PackagesTest, AStatus200ReplyThatIsNoSkinListShowsTheKeptCopy) {
    for (const char* reply :
         {"<html>oops</html>", "{\"error\":0,\"info\":{}}", "{\"error\":0,\"info\":\"x\"}"}) {
        SCOPED_TRACE(reply);
        // Emptying the model first makes the source certain: skin 8 can then only have come from
        // the copy on disk. In the case before, the skins were still in the model when the bad
        // replies came.
        model()->addSkinVector({});
        files_->writeStringToFile(skinList(skinEntry("7", "8", "")), writable_ + "skin.json");
        server_.answer("Skin", "check_skin", 200, reply);
        net()->skinHttpPost();
        ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == 1; }));
        EXPECT_EQ(model()->getSkinVector()[0].id, "8");
        EXPECT_EQ(read("skin.json"), skinList(skinEntry("7", "8", "")));
    }
}

TEST_F(PackagesTest, ASkinPackageIsUnpackedIntoItsFolderAndReported) {
    RecordingChooser chooser;
    // The chooser is a local object known to the net layer by pointer, so it has to be taken back
    // before the case ends and the object goes.
    net()->setSkinChoose(&chooser);
    server_.serveFile("/skins/3.zip",
                      archiveBytes({{"ui/", ""}, {"ui/button.png", "BUTTON"}, {"data.xml", "<x/>"}}));
    Skin skin;
    skin.type = 1;
    skin.id = "3";
    skin.zipAddress = server_.url("/skins/3.zip");
    // The same id under another type. The downloading mark is set by type, but the end of a
    // package is reported by id, so both entries have to lose the mark.
    Skin twin = skin;
    twin.type = 2;
    model()->addSkinVector({skin, twin});
    model()->modifyDowingByType(1, true);
    model()->modifyDowingByType(2, true);
    net()->downSkinZip(skin);
    ASSERT_TRUE(waitFor([&] { return !chooser.finished.empty(); }));
    EXPECT_EQ(chooser.finished, (std::vector<std::string>{"3"}));
    EXPECT_TRUE(chooser.failed.empty());
    // The folder name is skin00 followed by the id, so id 3 gives skin003. The entry keeps its own
    // subfolder ui/ below that.
    EXPECT_EQ(read("image/skin003/ui/button.png"), "BUTTON");
    EXPECT_FALSE(exists("skinPackages/3.zip"));
    for (const Skin& listed : model()->getSkinVector()) EXPECT_FALSE(listed.downloading);
    // How many reports come depends on the transfer, so only their content is checked: the right
    // id and a percentage from 0 to 100.
    for (const auto& [id, percent] : chooser.progress) {
        EXPECT_EQ(id, "3");
        EXPECT_GE(percent, 0.0f);
        EXPECT_LE(percent, 100.0f);
    }
    net()->setSkinChoose(nullptr);
}

TEST_F(PackagesTest, AHostileSkinPackageChangesNothingOutsideItsFolder) {
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    files_->createDirectory(writable_ + "image/");
    files_->writeStringToFile("MINE", writable_ + "image/keep.png");
    // Seen from image/skin009/, the second entry points to image/keep.png, which was given known
    // content above. It would hit a user's file while still staying inside the writable folder.
    server_.serveFile("/skins/9.zip", archiveBytes({{"ok.png", "OK"}, {"../keep.png", "EVIL"}}));
    Skin skin;
    skin.type = 4;
    skin.id = "9";
    skin.zipAddress = server_.url("/skins/9.zip");
    model()->addSkinVector({skin});
    net()->downSkinZip(skin);
    ASSERT_TRUE(waitFor([&] { return !chooser.failed.empty(); }));
    EXPECT_TRUE(chooser.finished.empty());
    EXPECT_EQ(read("image/keep.png"), "MINE");
    // The harmless entry comes first in the archive and must not be left behind either.
    EXPECT_FALSE(exists("image/skin009/ok.png"));
    EXPECT_FALSE(exists("9"));
    ASSERT_TRUE(waitFor([&] { return !java_->updateHelper().toasts().empty(); }));

    // A skin id that would name a path outside the writable folder is never fetched.
    skin.id = "../x";
    // The list still holds the 9 from the first part. No wait follows the call, so the refusal of
    // the id has to be reported before downSkinZip returns.
    chooser.failed.clear();
    net()->downSkinZip(skin);
    EXPECT_EQ(chooser.failed, (std::vector<std::string>{"../x"}));
    net()->setSkinChoose(nullptr);
}

TEST_F(PackagesTest, ASkinPackageWaitsInAFolderOfItsOwnSoNoIdNamesAUserFile) {
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    // A user's file with exactly the name that serves as the skin id below. A package stored in
    // the writable folder under its id would overwrite it, and removing the package would then
    // delete it.
    files_->writeStringToFile("{\"mine\":1}", writable_ + "config.json");
    server_.serveFile("/skins/c.zip", archiveBytes({{"skin.png", "S"}}));
    Skin skin;
    skin.type = 3;
    skin.id = "config.json";
    skin.zipAddress = server_.url("/skins/c.zip");
    model()->addSkinVector({skin});
    net()->downSkinZip(skin);
    // Waiting for either outcome makes a failure show up in the next check at once instead of
    // after the whole waiting time.
    ASSERT_TRUE(waitFor([&] { return !chooser.finished.empty() || !chooser.failed.empty(); }));
    EXPECT_EQ(chooser.finished, (std::vector<std::string>{"config.json"}));
    EXPECT_EQ(read("config.json"), "{\"mine\":1}");
    // The id goes into the folder name unchanged, dot included, giving skin00config.json.
    EXPECT_EQ(read("image/skin00config.json/skin.png"), "S");
    // The package goes once it is unpacked.
    EXPECT_TRUE(files_->listFiles(writable_ + "skinPackages/").empty());
    net()->setSkinChoose(nullptr);
}

TEST_F(PackagesTest, ASkinPackageWithoutAFileIsAFailedPackage) {
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    files_->createDirectory(writable_ + "image/skin005/");
    files_->writeStringToFile("OLD", writable_ + "image/skin005/a.png");
    // The archive is well formed but holds only a folder entry. It counts as failed, so the files
    // of the installed skin stay and the user is told, just as for a package that cannot be
    // unpacked.
    server_.serveFile("/skins/5.zip", archiveBytes({{"ui/", ""}}));
    Skin skin;
    skin.type = 5;
    skin.id = "5";
    skin.zipAddress = server_.url("/skins/5.zip");
    model()->addSkinVector({skin});
    net()->downSkinZip(skin);
    ASSERT_TRUE(waitFor([&] { return !chooser.failed.empty(); }));
    EXPECT_EQ(chooser.failed, (std::vector<std::string>{"5"}));
    EXPECT_TRUE(chooser.finished.empty());
    EXPECT_EQ(read("image/skin005/a.png"), "OLD");
    ASSERT_TRUE(waitFor([&] { return !java_->updateHelper().toasts().empty(); }));
    EXPECT_EQ(java_->updateHelper().toasts().back(), text("packageUnpackFailed"));
    net()->setSkinChoose(nullptr);
}

TEST_F(PackagesTest, ACutDownloadWithoutALengthIsAFailureThatLeavesNoFile) {
    // The server stops early and closes without having said how much was due.
    const std::string zip = archiveBytes({{"ui/", ""}, {"ui/button.png", "BUTTON"}});
    // Made here for the second half of the case, which repeats the cut with a picture in place of
    // an archive.
    const std::string png = testsupport::pngNamed("7");
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    // A ZIP ends with a record of 22 bytes when it has no comment, so taking 30 bytes off removes
    // that record whole. As no length was announced, the transfer looks complete, and only a look
    // at the content can tell that it was cut.
    server_.serveFileWithoutLength("/skins/6.zip", zip.substr(0, zip.size() - 30));
    Skin skin;
    skin.type = 6;
    skin.id = "6";
    skin.zipAddress = server_.url("/skins/6.zip");
    model()->addSkinVector({skin});
    engine::Log::clearRecent();
    net()->downSkinZip(skin);
    ASSERT_TRUE(waitFor([&] { return !chooser.failed.empty(); }));
    EXPECT_TRUE(engine::Log::recentContains("zip archive cut short"));
    EXPECT_EQ(chooser.failed, (std::vector<std::string>{"6"}));
    EXPECT_TRUE(chooser.finished.empty());
    // The target folder must not even be created, which a check of a single file inside it would
    // not show.
    EXPECT_FALSE(files_->isDirectoryExist(writable_ + "image/skin006/"));
    net()->setSkinChoose(nullptr);

    // A PNG ends with an IEND chunk of 12 bytes: length, type and checksum of 4 bytes each.
    // Cutting just that leaves a beginning that looks like a proper picture.
    server_.serveFileWithoutLength("/thumbs/cut.png", png.substr(0, png.size() - 12));
    server_.answer("Skin", "check_skin", 200, skinList(skinEntry("4", "9", "./thumbs/cut.png")));
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == 1; }));
    // The missing file at the end proves something only if the picture was fetched and judged, so
    // the request and then the refusal in the log are waited for first.
    ASSERT_TRUE(waitFor([&] {
        const auto got = server_.fetched();
        return std::find(got.begin(), got.end(), "/thumbs/cut.png") != got.end();
    }));
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("picture cut short"); }));
    EXPECT_FALSE(exists("icon/Thumbnail4.png"));
}

TEST_F(PackagesTest, ASecondSkinDownloadDiscardsTheFirstSilently) {
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    server_.serveFile("/skins/1.zip", archiveBytes({{"a.png", "A"}}));
    server_.serveFile("/skins/2.zip", archiveBytes({{"b.png", "B"}}));
    Skin first;
    first.id = "1";
    first.zipAddress = server_.url("/skins/1.zip");
    Skin second;
    second.id = "2";
    second.zipAddress = server_.url("/skins/2.zip");
    // Both calls come without a frame between them, so the first download cannot have been
    // reported when the second replaces it.
    net()->downSkinZip(first);
    net()->downSkinZip(second);
    ASSERT_TRUE(waitFor([&] { return !chooser.finished.empty(); }));
    // The extra frames give a late report about the first skin time to arrive. It must appear
    // neither as finished nor as failed.
    step(20);
    EXPECT_EQ(chooser.finished, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(chooser.failed.empty());
    net()->setSkinChoose(nullptr);
}

// A skin package and a voice-library package downloading at once, started in either order:
// neither drops the other, each ends unpacked and reported.
class PackageBesideSkin : public PackagesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PackageBesideSkin, BothDownloadsEndWhicheverStartedFirst) {
    const bool skinFirst = GetParam();
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);
    model()->setLanguageType(LanguageChinese);
    answerPackage("/upload/voice/2024/voice.zip", "1.0.6");
    server_.serveFile(
        "/upload/voice/2024/voice.zip",
        archiveBytes({{"desc_sound.json", description({{"1", "v1.bin"}}, "1.0.6")}, {"v1.bin", "VOICE-1"}}));
    server_.serveFile("/skins/3.zip", archiveBytes({{"ui/button.png", "BUTTON"}}));
    Skin skin;
    skin.type = 1;
    skin.id = "3";
    skin.zipAddress = server_.url("/skins/3.zip");
    model()->addSkinVector({skin});
    model()->modifyDowingByType(1, true);

    // The check's reply waits for the next frame; from here the server holds every reply, so
    // both downloads are still running when the second starts.
    net()->ZipHttpPost("2.0.0", "1.0.5", 2, 0);
    // The loop sleeps without running a frame, so the check's reply reaches the client but is not
    // handed on yet. It gives up after about 30 seconds: 30000 rounds of one millisecond.
    engine::HttpClient* client = engine::HttpClient::getInstance();
    for (int i = 0; i < 30000 && client->requestsUnanswered() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->requestsUnanswered(), 0);
    // Holding must wait until the check's reply has arrived, or that reply would be held too and
    // the package download would never start.
    server_.hold();
    // The frame between the two calls is what starts the package download, so asking for the skin
    // before or after it sets the order of the two.
    if (skinFirst) net()->downSkinZip(skin);
    step(1);  // the check's reply starts the package download
    if (!skinFirst) net()->downSkinZip(skin);
    // Two more frames with the server still holding, so that both downloads are under way together
    // before either can end.
    step(2);
    server_.release();

    // Both ends are waited for in one condition, as either may come first. The text printed on
    // failure tells which of the two is missing.
    ASSERT_TRUE(waitFor([&] {
        return !chooser.finished.empty() && settings()->getStringForKey("soundVersion") == "1.0.6";
    })) << "finished skins "
        << chooser.finished.size() << ", voice library " << settings()->getStringForKey("soundVersion");
    EXPECT_EQ(chooser.finished, (std::vector<std::string>{"3"}));
    EXPECT_TRUE(chooser.failed.empty());
    EXPECT_FALSE(model()->getSkinVector()[0].downloading);
    EXPECT_EQ(read("image/skin003/ui/button.png"), "BUTTON");
    EXPECT_EQ(read("sound/v1.bin"), "VOICE-1");
    ASSERT_EQ(model()->getSoundVector().size(), 1u);
    net()->setSkinChoose(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orders, PackageBesideSkin, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they make the order visible in the test's name.
                             return std::string(info.param ? "SkinFirst" : "PackageFirst");
                         });

TEST_F(PackagesTest, AnOnlinePictureIsWrittenOnlyWhenFetched) {
    server_.serveFile("/pic/a.png", testsupport::pngNamed("PIC"));
    net()->loadIcon(server_.url("/pic/a.png"), writable_ + "a.png");
    // Nothing is served at this address. The first picture may arrive before this failure does,
    // which is why more frames are run before the absent file is checked.
    net()->loadIcon(server_.url("/pic/none.png"), writable_ + "none.png");
    ASSERT_TRUE(waitFor([&] { return exists("a.png"); }));
    step(20);
    EXPECT_EQ(read("a.png"), testsupport::pngNamed("PIC"));
    EXPECT_FALSE(exists("none.png"));
}

// ---- Controller firmware files of the firmware list ----

std::string firmwareList(const std::vector<std::string>& names) {
    // Builds the server's firmware list: firmNum is a number, firm an array, the ids count from 1
    // and each file lies under ./fw/. For a.bin alone that gives id 1 and the address ./fw/a.bin,
    // which the cases serve as /fw/a.bin.
    std::string firm;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) firm += ",";
        firm += "{\"id\":\"" + std::to_string(i + 1) + "\",\"filename\":\"" + names[i] +
                "\",\"firmVersion\":\"1.0.0\",\"down_address\":\"./fw/" + names[i] + "\"}";
    }
    return "{\"error\":0,\"info\":{\"firmNum\":" + std::to_string(names.size()) + ",\"firm\":[" + firm +
           "]}}";
}

class FirmwareFilesTest : public PackagesTest {
protected:
    void SetUp() override {
        PackagesTest::SetUp();
        model()->setTavoType(0);
        // All three base addresses lead to the test server, so whichever one a request uses, it
        // ends there.
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        // Simple named screens take the place of the real ones, so a case can read from
        // runningName() where the code went.
        manager()->registerScreen(StateFirmwareUpdateScene, shelltest::screen("firmwareUpdate"));
        manager()->registerScreen(StateAllUpdateLayer, shelltest::screen("allUpdate"));
    }
    static std::string messageOf(PopMenu* dialog) {
        std::vector<engine::Node*> open = {dialog};
        while (!open.empty()) {
            engine::Node* node = open.back();
            open.pop_back();
            auto* words = dynamic_cast<engine::ui::Text*>(node);
            if (words && node->getTag() == PopMenu::kMessageTag) return words->getString();
            for (engine::Node* child : node->getChildren()) open.push_back(child);
        }
        return "<none>";
    }
    // Only direct children of the running scene are looked at, so a dialog belonging to a scene
    // that has been left is not counted. Without a running scene the list is empty.
    std::vector<PopMenu*> notes() const {
        std::vector<PopMenu*> found;
        engine::Scene* running = director()->getRunningScene();
        if (!running) return found;
        for (engine::Node* child : running->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) found.push_back(dialog);
        }
        return found;
    }
};

TEST_F(FirmwareFilesTest, EveryMissingFileIsFetchedThenTheControllerIsSwitched) {
    files_->createDirectory(writable_ + "sensor/");
    // b.bin is there already and is not served. Its kept content and the count of two fetches show
    // that it was not asked for.
    files_->writeStringToFile("HAVE", writable_ + "sensor/b.bin");
    server_.answer("Firmupgrade", "check_update", 200, firmwareList({"a.bin", "b.bin", "c.bin"}));
    server_.serveFile("/fw/a.bin", "AAAA");
    server_.serveFile("/fw/c.bin", "CCCC");
    net()->firmWareRequest();
    // Checked before any frame has run: the dialog is opened by firmWareRequest itself and does
    // not wait for the reply.
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0]->getLocalZOrder(), 101);
    const auto sent = waitForRequests("Firmupgrade", "check_update");
    EXPECT_EQ(sent[0].field("type"), "1");
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "firmwareUpdate"; }));
    EXPECT_EQ(read("sensor/a.bin"), "AAAA");
    EXPECT_EQ(read("sensor/b.bin"), "HAVE");
    EXPECT_EQ(read("sensor/c.bin"), "CCCC");
    EXPECT_EQ(server_.fetched().size(), 2u);
    // The downloaders must all be gone by the time the controller is switched, and not be kept for
    // the next request.
    EXPECT_EQ(net()->firmDownloaderCount(), 0u);
}

TEST_F(FirmwareFilesTest, WithEveryFileThereTheControllerIsSwitchedAtOnceButAnEmptyFileIsFetchedAgain) {
    files_->createDirectory(writable_ + "sensor/");
    files_->writeStringToFile("AAAA", writable_ + "sensor/a.bin");
    // An empty file counts as missing, so of the two files in the list only this one is fetched.
    files_->writeStringToFile("", writable_ + "sensor/b.bin");
    server_.answer("Firmupgrade", "check_update", 200, firmwareList({"a.bin", "b.bin"}));
    server_.serveFile("/fw/b.bin", "BBBB");
    net()->firmWareRequest();
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "firmwareUpdate"; }));
    EXPECT_EQ(server_.fetched(), (std::vector<std::string>{"/fw/b.bin"}));
    EXPECT_EQ(read("sensor/b.bin"), "BBBB");

    // All there: no download, and the dialog does not wait for one.
    manager()->changeCurScene(StateAllUpdateLayer, GameSceneManager::kTransitionNone);
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "allUpdate"; }));
    server_.clearReceived();
    net()->firmWareRequest();
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "firmwareUpdate"; }));
    // The one fetch counted here is that of b.bin in the first half; the second request added
    // none.
    EXPECT_EQ(server_.fetched().size(), 1u);
    EXPECT_TRUE(notes().empty());
}

TEST_F(FirmwareFilesTest, AFailedFileNeverReachesTheController) {
    server_.answer("Firmupgrade", "check_update", 200, firmwareList({"a.bin", "lost.bin"}));
    server_.serveFile("/fw/a.bin", "AAAA");
    net()->firmWareRequest();
    waitForRequests("Firmupgrade", "check_update");
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("downLoadFirmWareError"); }));
    // The good file is still stored although the other failed. The order in which the two end is
    // open, so each gets its own wait.
    ASSERT_TRUE(waitFor([&] { return exists("sensor/a.bin"); }));
    // A switch would come some frames later, so time is given for it before its absence is
    // checked.
    step(30);
    EXPECT_NE(shelltest::runningName(), "firmwareUpdate");
    EXPECT_FALSE(exists("sensor/lost.bin"));
}

TEST_F(FirmwareFilesTest, AFileOverTheFirmwareCapIsRefusedAndTheControllerIsNotSwitched) {
    server_.answer("Firmupgrade", "check_update", 200, firmwareList({"a.bin", "huge.bin"}));
    server_.serveFile("/fw/a.bin", "AAAA");
    // One byte over the cap, the smallest size that has to be refused.
    server_.serveFile("/fw/huge.bin", std::string(DownloadRule::kFirmwareCap + 1, 'h'));
    net()->firmWareRequest();
    waitForRequests("Firmupgrade", "check_update");
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("downLoadFirmWareError"); }));
    ASSERT_TRUE(waitFor([&] { return exists("sensor/a.bin"); }));
    step(30);
    EXPECT_NE(shelltest::runningName(), "firmwareUpdate");
    EXPECT_FALSE(exists("sensor/huge.bin"));
    // Neither the final file nor the hidden one used while checking may remain. The loop after
    // this looks for any other name that contains huge.
    EXPECT_FALSE(exists("sensor/.huge.bin.tmp-verify"));
    for (const std::string& path : files_->listFiles(writable_ + "sensor/"))
        EXPECT_EQ(path.find("huge"), std::string::npos) << path;
}

TEST_F(FirmwareFilesTest, AnEmptyReplyOpensTheAllUpdateScreen) {
    // The reply has status 200 and no body at all. It counts as nothing newer: the dialog closes
    // and the screen changes without a download.
    server_.answer("Firmupgrade", "check_update", 200, "");
    net()->firmWareRequest();
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "allUpdate"; }));
    EXPECT_TRUE(notes().empty());
}

// A reply that is no list fails as a failed transfer does; a list with nothing in it (or a
// reply without "info") says what an empty reply says. Neither switches the controller.
TEST_F(FirmwareFilesTest, AReplyThatIsNoListFailsAndAListWithNothingInItIsNothingNewer) {
    struct Case {
        const char* name;
        const char* body;
        // Decides both things checked below: true expects the allUpdate screen and no dialog,
        // false expects the screen to stay and one dialog with the network message.
        bool nothingNewer;
    };
    const Case cases[] = {
        {"error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"refusal", "{\"error\":1,\"msg\":\"busy\"}", false},
        {"wrongly typed members", "{\"error\":0,\"info\":{\"firmNum\":\"2\",\"firm\":7}}", false},
        {"no info", "{\"error\":0,\"status\":\"1\"}", true},
        {"nothing newer", "{\"error\":0,\"status\":\"2\",\"info\":{\"firmNum\":0,\"firm\":[]}}", true},
    };
    manager()->registerScreen(StateConfigScene, shelltest::screen("settings"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from a third screen that neither outcome leads to, so the screen left
        // by the round before cannot pass for the result of this one.
        manager()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionNone);
        ASSERT_TRUE(testsupport::settleScenes());
        ASSERT_EQ(shelltest::runningName(), "settings");
        engine::Log::clearRecent();
        server_.answer("Firmupgrade", "check_update", 200, c.body);
        net()->firmWareRequest();
        ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("requestResponseFunc======"); }));
        // The log line marks the arrival of the reply. The frames after it leave time for a change
        // of screen or for the failure dialog.
        step(20);
        EXPECT_EQ(shelltest::runningName(), c.nothingNewer ? "allUpdate" : "settings");
        if (c.nothingNewer) {
            EXPECT_TRUE(notes().empty());
        } else {
            EXPECT_EQ(notes().size(), 1u);
            if (!notes().empty()) EXPECT_EQ(messageOf(notes().back()), "Please check the network settings");
        }
    }
    EXPECT_TRUE(server_.fetched().empty());
}

TEST_F(FirmwareFilesTest, ACancelledRequestsLateReplyIsDropped) {
    server_.answer("Firmupgrade", "check_update", 200, firmwareList({"a.bin"}));
    server_.serveFile("/fw/a.bin", "AAAA");
    // Held before the request is sent, so the reply is certain to come only after the dialog has
    // been cancelled.
    server_.hold();
    net()->firmWareRequest();
    waitForRequests("Firmupgrade", "check_update");
    ASSERT_EQ(notes().size(), 1u);
    engine::Node* background = notes()[0]->getChildByTag(PopMenu::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    engine::ui::Button* cancel = nullptr;
    // The button is looked up by type and tag among the children of the dialog's background, so
    // the case does not depend on its place or its label.
    for (engine::Node* child : background->getChildren()) {
        auto* found = dynamic_cast<engine::ui::Button*>(child);
        if (found && found->getTag() == PopMenu::kFirstButtonTag) cancel = found;
    }
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(testsupport::tapNode(cancel));
    step(3);
    // Cancelling raises the request number from 0 to 1. The reply still under way belongs to
    // number 0 and no longer matches, so it is dropped.
    EXPECT_EQ(net()->getFirmRequestIndex(), 1);
    EXPECT_TRUE(notes().empty());
    engine::Log::clearRecent();
    server_.release();
    // The logged old number proves that the late reply was really handled. Without this wait the
    // checks below might pass just because it had not arrived yet.
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("tag1 = 0"); }));
    step(10);
    EXPECT_TRUE(server_.fetched().empty());
    EXPECT_NE(shelltest::runningName(), "firmwareUpdate");

    // The next request carries the new number and goes through.
    server_.clearReceived();
    net()->firmWareRequest();
    ASSERT_TRUE(waitFor([] { return shelltest::runningName() == "firmwareUpdate"; }));
}

TEST_F(FirmwareFilesTest, ForcedUpdatesSendTheZeroVersions) {
    ConfigIsForceUpdataFirm = true;
    server_.answer("Firmupgrade", "check_update", 200, "");
    net()->firmWareRequest();
    const auto sent = waitForRequests("Firmupgrade", "check_update");
    // The switch is global, so it is set back as soon as the request has been recorded and before
    // the checks, so that later cases do not run with it.
    ConfigIsForceUpdataFirm = false;
    for (const char* name : {"version_bal", "version_code", "version_cc"})
        EXPECT_EQ(sent[0].field(name), "0.0.0");
}

// ---- End to end ----

TEST_F(PackagesTest, FirmwareAndSkinPackagesFromTheServerShowInTheModel) {
    // English goes with desc_en.json, the description packed into the archive below.
    model()->setLanguageType(LanguageEnglish);
    answerPackage("/upload/firm/v2/fw.zip", "2.2.0");
    server_.serveFile(
        "/upload/firm/v2/fw.zip",
        archiveBytes({{"desc_en.json", description({{"1", "bal.bin"}, {"3", "main.bin"}}, "2.2.0")},
                      {"bal.bin", "B"},
                      {"main.bin", "M"}}));
    server_.serveFile("/skins/5.zip", archiveBytes({{"skin.png", "S"}}));
    // The entry is written out here because skinEntry always names a made-up host, and this case
    // downloads the very address that the list gave it.
    server_.answer("Skin", "check_skin", 200,
                   skinList("{\"types\":\"5\",\"id\":\"5\",\"name\":\"Sea\",\"down_address\":\"" +
                            server_.url("/skins/5.zip") + "\",\"thumbnail_address\":\"\"}"));
    RecordingChooser chooser;
    net()->setSkinChoose(&chooser);

    // The firmware check and the skin list are sent one right after the other, and neither may
    // disturb the other. For the firmware, 2.2.0 reads as 220 against the controller's 210, with
    // nothing installed.
    net()->ZipHttpPost("2.1.0", "1.0.0", 1, 0);
    net()->skinHttpPost();
    ASSERT_TRUE(waitFor([&] { return settings()->getStringForKey("versionNum") == "2.2.0"; }));
    ASSERT_TRUE(waitFor([&] { return model()->getSkinVector().size() == 1; }));
    // The skin is taken from the model and not built by hand, so the path from the list's address
    // to the unpacked folder is covered in one go.
    net()->downSkinZip(model()->getSkinVector()[0]);
    ASSERT_TRUE(waitFor([&] { return !chooser.finished.empty(); }));

    const std::vector<firmWare> firmware = model()->getFirmVector();
    ASSERT_EQ(firmware.size(), 2u);
    EXPECT_EQ(firmware[0].filename, "bal.bin");
    EXPECT_EQ(firmware[1].filename, "main.bin");  // the main controller last
    EXPECT_EQ(firmware[1].firmVersion, "2.2.0");
    EXPECT_EQ(model()->getSkinVector()[0].name, "Sea");
    EXPECT_EQ(read("image/skin005/skin.png"), "S");
    net()->setSkinChoose(nullptr);
}

}  // namespace
