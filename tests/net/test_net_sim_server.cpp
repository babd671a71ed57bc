// The simulated maker's server: how it reads a form, checks the signature and the fields,
// refuses what it cannot serve, and keeps its accounts and policy answers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "app/base/Md5.h"
#include "engine/AtomicFile.h"
#include "net/NetSettings.h"
#include "engine/ZipReader.h"
#include "server/MakerServer.h"
#include "server/StoredZip.h"
#include "support/TempDir.h"

namespace {

std::string md5(const std::string& text) {
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()),
                   digest);
    return digest;
}

// A correctly signed body of the action with the given own fields.
std::string signedBody(const std::string& con, const std::string& act, const std::string& own,
                       const std::string& time = "1700000000") {
    return "con=" + con + "&act=" + act + "&time=" + time +
           "&auth_code=" + md5(con + act + time + kServerSigningWord) + own;
}

class SimServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.started()); }

    httplib::Result post(const std::string& body) {
        httplib::Client client("127.0.0.1", server_.port());
        return client.Post("/", body, "application/x-www-form-urlencoded");
    }
    std::string answer(const std::string& body) {
        auto result = post(body);
        return result ? result->body : std::string("(no answer)");
    }

    sim::MakerServer server_;
};

TEST(SimServerForm, ReadsTheCommonFieldsInOrderAndDecodesTheOwnOnes) {
    const std::string body =
        signedBody("LiveQuantity", "recordInfo", "&user_id=a%26b&nick=N+1%20x&&empty=&longitude=");
    const sim::ReceivedRequest form = sim::MakerServer::readForm(body);
    EXPECT_TRUE(form.isForm);
    EXPECT_TRUE(form.signatureGood);
    EXPECT_EQ(form.con, "LiveQuantity");
    EXPECT_EQ(form.act, "recordInfo");
    ASSERT_EQ(form.fields.size(), 4u);
    EXPECT_EQ(form.field("user_id"), "a&b");
    EXPECT_EQ(form.field("nick"), "N 1 x");
    EXPECT_TRUE(form.has("empty"));
    EXPECT_TRUE(form.has("longitude"));
    EXPECT_FALSE(form.has("dimens"));
}

TEST(SimServerForm, ABodyAStrictServerWouldRefuseIsNotWellFormed) {
    struct Case {
        const char* own;
        bool wellFormed;
    };
    for (const Case& c : {Case{"&name=R%2526D%20100%2541&x=a%2Bb", true}, Case{"&name=a+b", true},
                          Case{"&name=R D", false}, Case{"&name=Gr\xC3\xBC\xC3\x9F", false},
                          Case{"&name=100%", false}, Case{"&name=%4G", false}, Case{"&name=a\tb", false}}) {
        EXPECT_EQ(sim::MakerServer::readForm(signedBody("Archived", "archivedProgram", c.own)).wellFormed,
                  c.wellFormed)
            << c.own;
    }
}

struct FormCase {
    const char* name;
    std::string body;
    bool isForm;
    bool signatureGood;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.body; }

class SimServerFormCases : public ::testing::TestWithParam<FormCase> {};

TEST_P(SimServerFormCases, JudgeTheSignature) {
    const sim::ReceivedRequest form = sim::MakerServer::readForm(GetParam().body);
    EXPECT_EQ(form.isForm, GetParam().isForm);
    EXPECT_EQ(form.signatureGood, GetParam().signatureGood);
}

const std::string kTime = "1700000000";
INSTANTIATE_TEST_SUITE_P(
    Bodies, SimServerFormCases,
    ::testing::Values(
        FormCase{"good", signedBody("Notice", "check_notice", "&is_publish=1"), true, true},
        // The digest of an empty module and action covers the time and the word alone.
        FormCase{"emptyConAct", "con=&act=&time=" + kTime + "&auth_code=" + md5(kTime + kServerSigningWord),
                 true, true},
        FormCase{"otherWord", "con=A&act=b&time=" + kTime + "&auth_code=" + md5("Ab" + kTime + "WRONGWD"),
                 true, false},
        FormCase{"upperCaseDigest",
                 "con=A&act=b&time=1&auth_code=" +
                     [] {
                         std::string d = md5(std::string("Ab1") + kServerSigningWord);
                         for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                         return d;
                     }(),
                 true, false},
        FormCase{"signedTimeChanged",
                 [] {
                     std::string b = signedBody("A", "b", "");
                     return b.replace(b.find("time=1700000000"), 15, "time=1700000001");
                 }(),
                 true, false},
        FormCase{"timeNotDigits",
                 "con=A&act=b&time=-1&auth_code=" + md5(std::string("Ab-1") + kServerSigningWord), true,
                 false},
        FormCase{"fieldsOutOfOrder", "act=b&con=A&time=1&auth_code=x", false, false},
        FormCase{"notAForm", "<xml/>", false, false}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    std::string body;
    int error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.body; }

class SimServerRefusal : public SimServerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SimServerRefusal, AnswersAnErrorReplyAndRecordsTheRequest) {
    EXPECT_EQ(answer(GetParam().body).rfind("{\"error\":" + std::to_string(GetParam().error) + ",", 0), 0u)
        << answer(GetParam().body);
    EXPECT_FALSE(server_.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SimServerRefusal,
    ::testing::Values(
        RefusalCase{"badSignature",
                    "con=DornilUser&act=getUserInfo&time=1&auth_code=0&memberid=m&typeid=4&nick=n",
                    sim::kErrorBadSignature},
        RefusalCase{"missingField", signedBody("DornilUser", "getUserInfo", "&memberid=m&typeid=4"),
                    sim::kErrorMissingField},
        RefusalCase{"unknownAction", signedBody("DornilUser", "deleteEverything", "&uuid=u"),
                    sim::kErrorUnknownAction},
        RefusalCase{"notAForm", "hello", sim::kErrorNotAForm}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(SimServerTest, ARawSpaceInABodyIsRefusedAndNothingIsStored) {
    auto refused = post(signedBody("Archived", "archivedProgram", "&uuid=u&&update_time=1&content=a b"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(server_.archivesOf("u"), "");
    auto taken = post(signedBody("Archived", "archivedProgram", "&uuid=u&&update_time=1&content=a%20b"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
}

TEST_F(SimServerTest, AnAccountKeepsItsUuidAcrossSignInsAndAgreesToThePolicy) {
    const std::string first =
        answer(signedBody("DornilUser", "getUserInfo", "&memberid=m%201&typeid=4&nick=Ann"));
    const std::string uuid = server_.uuidOf("m 1");
    ASSERT_FALSE(uuid.empty());
    EXPECT_NE(first.find("\"uuid\":\"" + uuid + "\""), std::string::npos) << first;
    EXPECT_EQ(answer(signedBody("DornilUser", "getUserInfo", "&memberid=m%201&typeid=4&nick=Ann")), first);

    EXPECT_NE(answer(signedBody("PrivacyPolicyVer", "getVer", "&uuid=" + uuid)).find("\"is_agree\":\"0\""),
              std::string::npos);
    EXPECT_EQ(answer(signedBody("PrivacyPolicyVer", "updateDate", "&uuid=" + uuid + "&&ver=0&&new_ver=2")),
              "{\"error\":0}");
    EXPECT_TRUE(server_.hasAgreed(uuid));
    EXPECT_NE(answer(signedBody("PrivacyPolicyVer", "getVer", "&uuid=" + uuid)).find("\"is_agree\":\"1\""),
              std::string::npos);
    // A new policy version asks again.
    server_.setPolicyVersion("3");
    EXPECT_FALSE(server_.hasAgreed(uuid));
}

// A user signs in, agrees to the policy and syncs a program on a server kept in a file.
std::string signUpAgreeAndSync(sim::MakerServer& server, const std::string& program) {
    httplib::Client client("127.0.0.1", server.port());
    auto post = [&client](const std::string& body) {
        auto result = client.Post("/", body, "application/x-www-form-urlencoded");
        return result ? result->body : std::string("(no answer)");
    };
    post(signedBody("DornilUser", "getUserInfo", "&memberid=m%201&typeid=4&nick=Ann"));
    const std::string uuid = server.uuidOf("m 1");
    post(signedBody("PrivacyPolicyVer", "updateDate", "&uuid=" + uuid + "&&ver=0&&new_ver=2"));
    post(signedBody("Archived", "archivedProgram", "&uuid=" + uuid + "&&update_time=1&content=" + program));
    return uuid;
}

TEST(SimServerKept, ALaterServerOnTheSameFileKnowsTheUsersTheirAgreementAndPrograms) {
    testsupport::TempDir dir;
    const std::string kept = dir.file("simulated-server.json");
    std::string uuid;
    {
        sim::MakerServer first;
        ASSERT_TRUE(first.started());
        first.keepUsersIn(kept);
        EXPECT_FALSE(dir.exists("simulated-server.json"));  // nothing known yet, nothing written
        uuid = signUpAgreeAndSync(first, "%7B%22RootArray%22%3A%5B1%5D%7D");
        ASSERT_FALSE(uuid.empty());
    }
    ASSERT_TRUE(dir.exists("simulated-server.json"));
    sim::MakerServer second;
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.uuidOf("m 1").empty());
    second.keepUsersIn(kept);
    EXPECT_EQ(second.uuidOf("m 1"), uuid);
    EXPECT_TRUE(second.hasAgreed(uuid));
    EXPECT_EQ(second.archivesOf(uuid), "{\"RootArray\":[1]}");
    httplib::Client client("127.0.0.1", second.port());
    auto ver = client.Post("/", signedBody("PrivacyPolicyVer", "getVer", "&uuid=" + uuid),
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(ver);
    EXPECT_NE(ver->body.find("\"is_agree\":\"1\""), std::string::npos) << ver->body;
}

// A file the server wrote: one member who agreed, padded with blanks (still sound JSON) to
// `size` bytes.
std::string soundFileOfSize(std::size_t size) {
    std::string text = "{\"uuids\":{\"m 1\":\"u1\"},\"agreed\":{\"u1\":\"2\"},\"archives\":{}}";
    text.resize(size, ' ');
    return text;
}

TEST(SimServerKept, AFileThatCannotBeTakenWholeIsKeptAsideAndTheServerStartsEmpty) {
    constexpr std::size_t kCap = std::size_t{64} << 20;
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        bool keptAside;
    };
    const Case cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"cut short", true, "{\"uuids\":{\"m 1\":\"u1\"},\"agreed\":{\"u1\":\"2", true},
        {"not an object", true, "[1,2,3]", true},
        {"wrong types", true, "{\"uuids\":{\"m 1\":7},\"agreed\":{},\"archives\":{}}", true},
        {"a member missing", true, "{\"uuids\":{\"m 1\":\"u1\"},\"agreed\":{\"u1\":\"2\"}}", true},
        {"binary", true, std::string("\x00\xff\x7b\x22", 4), true},
        {"nested a million deep", true, std::string(1000000, '['), true},
        {"one byte past the size cap", true, soundFileOfSize(kCap + 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        if (c.present) {
            ASSERT_TRUE(dir.write("kept.json", c.bytes));
        }
        sim::MakerServer server;
        ASSERT_TRUE(server.started());
        server.keepUsersIn(dir.file("kept.json"));
        EXPECT_TRUE(server.uuidOf("m 1").empty());
        EXPECT_FALSE(server.hasAgreed("u1"));
        if (c.keptAside) {
            EXPECT_FALSE(dir.exists("kept.json"));
            EXPECT_TRUE(dir.read("kept.json.bad") == c.bytes);
        } else {
            EXPECT_FALSE(dir.exists("kept.json.bad"));
        }
        // It serves on and the next change writes a sound file; what was kept aside stays.
        const std::string uuid = signUpAgreeAndSync(server, "doc");
        sim::MakerServer later;
        later.keepUsersIn(dir.file("kept.json"));
        EXPECT_EQ(later.uuidOf("m 1"), uuid);
        EXPECT_TRUE(later.hasAgreed(uuid));
        if (c.keptAside) EXPECT_TRUE(dir.read("kept.json.bad") == c.bytes);
        EXPECT_EQ(dir.list(), c.keptAside ? (std::vector<std::string>{"kept.json", "kept.json.bad"})
                                          : std::vector<std::string>{"kept.json"});
    }
}

TEST(SimServerKept, AFileAtTheSizeCapIsReadAndALaterDamagedOneIsKeptBesideTheFirst) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.write("kept.json", soundFileOfSize(std::size_t{64} << 20)));
    {
        sim::MakerServer server;
        server.keepUsersIn(dir.file("kept.json"));
        EXPECT_EQ(server.uuidOf("m 1"), "u1");
        EXPECT_TRUE(server.hasAgreed("u1"));
    }
    EXPECT_FALSE(dir.exists("kept.json.bad"));
    for (const char* damaged : {"{\"uuids\":", "[]"}) {
        ASSERT_TRUE(dir.write("kept.json", damaged));
        sim::MakerServer server;
        server.keepUsersIn(dir.file("kept.json"));
        EXPECT_TRUE(server.uuidOf("m 1").empty());
    }
    EXPECT_EQ(dir.read("kept.json.bad"), "{\"uuids\":");
    EXPECT_EQ(dir.read("kept.json.bad.1"), "[]");
}

TEST(SimServerKept, AWriteCutShortBeforeItsRenameLeavesTheFileAsItWas) {
    testsupport::TempDir dir;
    sim::MakerServer server;
    ASSERT_TRUE(server.started());
    server.keepUsersIn(dir.file("kept.json"));
    const std::string uuid = signUpAgreeAndSync(server, "doc");
    const std::string before = dir.read("kept.json");
    ASSERT_NE(before.find("\"doc\""), std::string::npos);
    engine::AtomicFile::setInterruptBeforeRename(true);
    server.setArchives(uuid, "changed");
    engine::AtomicFile::setInterruptBeforeRename(false);
    EXPECT_EQ(dir.read("kept.json"), before);
    // The temporary file a crash leaves, in the folder where a start clears such files.
    const std::vector<std::string> names = dir.list();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".kept.json.tmp-", 0), 0u) << names[0];
    EXPECT_EQ(names[1], "kept.json");
}

TEST(SimServerKept, AServerNotAskedToKeepWritesNothing) {
    testsupport::TempDir dir;
    const std::string kept = dir.file("simulated-server.json");
    {
        sim::MakerServer first;
        first.keepUsersIn(kept);
        signUpAgreeAndSync(first, "doc");
    }
    const std::string before = dir.read("simulated-server.json");
    sim::MakerServer plain;
    ASSERT_TRUE(plain.started());
    signUpAgreeAndSync(plain, "another");
    plain.setArchives("u2", "more");
    EXPECT_EQ(dir.read("simulated-server.json"), before);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"simulated-server.json"});
}

// A hall program's address names no language: its page comes in the one the web view
// asks for, and in that one only.
TEST_F(SimServerTest, AHallProgramsPageIsInTheLanguageAskedFor) {
    sim::SimHallCategory starters;
    starters.typeId = "1";
    starters.name = "入门";
    starters.enName = "Starters";
    starters.programs.push_back(sim::SimHallProgram{"5", "Rover", "", "{}", ""});
    server_.setHall({starters});
    const std::string path = "/ProgramHall/category?id=5&time=1700000000&token=" +
                             md5("ProgramHallcategory1700000000" + std::string(kServerSigningWord));
    httplib::Client client("127.0.0.1", server_.port());
    auto chinese = client.Get(path, {{"Accept-Language", "zh"}});
    auto english = client.Get(path, {{"Accept-Language", "en"}});
    ASSERT_TRUE(chinese && english);
    EXPECT_NE(chinese->body.find("入门"), std::string::npos);
    EXPECT_NE(chinese->body.find("程序大厅分享的程序"), std::string::npos);
    EXPECT_EQ(chinese->body.find("Starters"), std::string::npos);
    EXPECT_EQ(chinese->body.find("A program shared"), std::string::npos);
    EXPECT_NE(english->body.find("Starters"), std::string::npos);
    EXPECT_NE(english->body.find("A program shared in the program hall."), std::string::npos);
    EXPECT_EQ(english->body.find("入门"), std::string::npos);
    EXPECT_EQ(english->body.find("程序"), std::string::npos);
}

// A site page's address may name its language; one that does not (the login screen's
// agreement, the building guide) comes in the language the web view asks for.
TEST_F(SimServerTest, ASitePageIsInTheLanguageItsAddressNamesOrElseTheOneAskedFor) {
    struct Case {
        const char* path;
        const char* asked;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {
        {"/HelpCenter/userAgreement", "zh", "您在大厅分享的程序", "Programs you share"},
        {"/HelpCenter/userAgreement", "en", "Programs you share", "您在大厅分享的程序"},
        {"/HelpCenter/buildingGuide", "zh", "运行程序前", "Connect the controller"},
        {"/HelpCenter/privacyStatement", "zh", "本声明说明", "This statement says"},
        {"/HelpCenter/userAgreement?language=en", "zh", "Programs you share", "您在大厅分享的程序"},
        {"/HelpCenter/userAgreement?language=ch", "en", "您在大厅分享的程序", "Programs you share"},
        {"/HelpCenter/userAgreement", "", "Programs you share", "您在大厅分享的程序"},
    };
    httplib::Client client("127.0.0.1", server_.port());
    for (const Case& c : cases) {
        auto page = client.Get(c.path, {{"Accept-Language", c.asked}});
        ASSERT_TRUE(page) << c.path;
        EXPECT_EQ(page->status, 200) << c.path;
        EXPECT_NE(page->body.find(c.shown), std::string::npos) << c.path << " asked " << c.asked;
        EXPECT_EQ(page->body.find(c.notShown), std::string::npos) << c.path << " asked " << c.asked;
    }
}

TEST_F(SimServerTest, NoticesComeWithTheirPicturesAndLinks) {
    EXPECT_EQ(answer(signedBody("Notice", "check_notice", "&is_publish=1&device_type=1")),
              "{\"error\":\"1\"}");
    server_.setNotices({{"PIC0", "http://page/0"}, {"PIC1", ""}});
    EXPECT_EQ(answer(signedBody("Notice", "check_notice", "&is_publish=1&device_type=1")),
              "{\"error\":\"0\",\"info\":[{\"down_address\":\"./notice/0.png\",\"url\":\"http://page/0\"},"
              "{\"down_address\":\"./notice/1.png\"}]}");
    httplib::Client client("127.0.0.1", server_.port());
    auto picture = client.Get("/notice/1.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->body, "PIC1");
    auto missing = client.Get("/notice/2.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(SimServerTest, ADrawnFileIsDrawnAtItsFirstFetchOnlyAndAServedFileTakesItsPlace) {
    int draws = 0;
    server_.serveDrawnFile("/hall/a.png", [&draws] { return "A" + std::to_string(++draws); });
    server_.serveDrawnFile("/hall/b.png", [] { return std::string("B"); });
    server_.serveFile("/hall/b.png", "served");
    server_.setManuals(
        {{"7", "小车", "Car", [] { return std::string("ZIP"); }, [] { return std::string("PNG"); }}}, {});
    EXPECT_EQ(draws, 0);
    httplib::Client client("127.0.0.1", server_.port());
    for (int fetch = 0; fetch < 2; ++fetch) {
        auto a = client.Get("/hall/a.png");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->body, "A1");
    }
    EXPECT_EQ(draws, 1);
    auto b = client.Get("/hall/b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->body, "served");
    auto zip = client.Get("/manual/7.zip");
    auto thumb = client.Get("/manual/thumb_7.png");
    ASSERT_TRUE(zip && thumb);
    EXPECT_EQ(zip->body, "ZIP");
    EXPECT_EQ(thumb->body, "PNG");
}

TEST_F(SimServerTest, EachUpdateCheckAnswersInItsOwnShape) {
    const std::string firmware =
        "&version_bal=1.0.0&version_code=1.0.0&version_cc=1.0.0&type=1&is_publish=1&myself=0";
    const std::string package = "&version=1.0.5&type=2&is_publish=1";
    const std::string sensor = "&type=33&is_publish=1&user_group=0&version=1.0.0";
    // Nothing offered: the firmware list says current, the package check has no "info",
    // the sensor check says there is none.
    EXPECT_EQ(answer(signedBody("Firmupgrade", "check_update", firmware)),
              "{\"error\":0,\"status\":\"2\",\"info\":{\"firmNum\":0,\"firm\":[]}}");
    EXPECT_EQ(answer(signedBody("Firmware", "check_update", package)), "{\"error\":0}");
    EXPECT_EQ(answer(signedBody("Sensor", "check_update", sensor)), "{\"error\":1}");
    EXPECT_EQ(answer(signedBody("Sensor", "check_all_update", "&is_publish=1&user_group=0")),
              "{\"error\":0,\"info\":[]}");

    server_.setPackages({{2, "1.0.6", "/upload/voice/2024/voice.zip", "ZIP"}});
    server_.setSensorFirmware({{"33", "1.0.2", "s33.bin", "颜色", "Colour", "修正", "Fixes", "BIN"}});
    // The package check: the package's address and version, and only for its kind.
    EXPECT_EQ(
        answer(signedBody("Firmware", "check_update", package)),
        "{\"error\":0,\"info\":{\"down_address\":\"/upload/voice/2024/voice.zip\",\"version\":\"1.0.6\"}}");
    EXPECT_EQ(answer(signedBody("Firmware", "check_update", "&version=1.0.0&type=1&is_publish=1")),
              "{\"error\":0}");
    // The sensor checks: the list of newest versions, then the record of one type.
    EXPECT_EQ(answer(signedBody("Sensor", "check_all_update", "&is_publish=1&user_group=0")),
              "{\"error\":0,\"info\":[{\"type\":\"33\",\"sensorVersion\":\"1.0.2\"}]}");
    EXPECT_EQ(
        answer(signedBody("Sensor", "check_update", sensor)),
        "{\"error\":0,\"info\":{\"filename\":\"s33.bin\",\"type_name\":\"颜色\",\"type_enName\":\"Colour\","
        "\"sensorVersion\":\"1.0.2\",\"updataContent\":\"修正\",\"updataEnContent\":\"Fixes\","
        "\"down_address\":\"./sensor/s33.bin\"}}");
    EXPECT_EQ(
        answer(signedBody("Sensor", "check_update", "&type=34&is_publish=1&user_group=0&version=1.0.0")),
        "{\"error\":1}");
    // The firmware list keeps its own shape.
    EXPECT_EQ(answer(signedBody("OffRoadUpdate", "check_update", firmware)),
              "{\"error\":0,\"status\":\"2\",\"info\":{\"firmNum\":0,\"firm\":[]}}");
    // The files are served where the replies point.
    httplib::Client client("127.0.0.1", server_.port());
    auto zip = client.Get("/upload/voice/2024/voice.zip");
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->body, "ZIP");
    auto bin = client.Get("/sensor/s33.bin");
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->body, "BIN");
    // A new set of packages withdraws the old addresses.
    server_.setPackages({});
    auto gone = client.Get("/upload/voice/2024/voice.zip");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
}

// The firmware check lists what is newer than the versions the app sends, so a check after
// an update finds nothing; the package check offers only a newer package.
TEST_F(SimServerTest, UpdateChecksAnswerByTheVersionsTheAppSends) {
    server_.setFirmware({{"1", "bal.bin", "平衡板", "Balance board", "1.2.0", "", "", "B"},
                         {"3", "cc.bin", "主控", "Main controller", "2.10.0", "", "", "C"}});
    const std::string bothOld =
        "&version_bal=1.1.9&version_code=1.0.0&version_cc=2.9.0&type=1&is_publish=1&myself=0";
    const std::string ccCurrent =
        "&version_bal=1.0.0&version_code=1.0.0&version_cc=2.10.0&type=1&is_publish=1&myself=0";
    const std::string allCurrent =
        "&version_bal=1.2.0&version_code=1.0.0&version_cc=2.10.1&type=1&is_publish=1&myself=0";
    const std::string forced =
        "&version_bal=0.0.0&version_code=0.0.0&version_cc=0.0.0&type=1&is_publish=1&myself=0";
    auto ids = [&](const std::string& fields) {
        const std::string reply = answer(signedBody("Firmupgrade", "check_update", fields));
        std::string found = reply.find("\"status\":\"1\"") != std::string::npos ? "update:" : "current:";
        for (const char* id : {"\"id\":\"1\"", "\"id\":\"3\""})
            if (reply.find(id) != std::string::npos) found += std::string(id).substr(6, 1);
        return found;
    };
    EXPECT_EQ(ids(bothOld), "update:13");
    EXPECT_EQ(ids(ccCurrent), "update:1");
    EXPECT_EQ(ids(allCurrent), "current:");
    EXPECT_EQ(ids(forced), "update:13");
    EXPECT_EQ(answer(signedBody("Firmupgrade", "check_update", allCurrent)),
              "{\"error\":0,\"status\":\"2\",\"info\":{\"firmNum\":0,\"firm\":[]}}");

    server_.setPackages({{2, "1.2.0", "/upload/voice/v.zip", "ZIP"}});
    EXPECT_NE(
        answer(signedBody("Firmware", "check_update", "&version=1.1.0&type=2&is_publish=1")).find("1.2.0"),
        std::string::npos);
    EXPECT_EQ(answer(signedBody("Firmware", "check_update", "&version=1.2.0&type=2&is_publish=1")),
              "{\"error\":0}");
}

TEST(SimStoredZip, AnArchiveOfStoredEntriesReadsBackWhole) {
    testsupport::TempDir dir;
    const std::string text(3000, 'v');
    const std::string bytes =
        sim::StoredZip::build({{"desc_sound.json", "{\"firmNum\":\"0\"}"}, {"v1.bin", text}});
    ASSERT_TRUE(dir.write("voice.zip", bytes));
    engine::ZipReader zip;
    ASSERT_TRUE(zip.open(dir.file("voice.zip"))) << zip.lastError();
    ASSERT_EQ(zip.entries().size(), 2u);
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip.read("desc_sound.json", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "{\"firmNum\":\"0\"}");
    ASSERT_TRUE(zip.read("v1.bin", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

TEST_F(SimServerTest, FaultsChangeOnlyTheirAction) {
    server_.fault("Statistics", "statisticsData", sim::Fault::NotJson);
    EXPECT_EQ(answer(signedBody("Statistics", "statisticsData", "&uuid=&pattern=1")).rfind("<html>", 0), 0u);
    EXPECT_EQ(answer(signedBody("DornilUser", "updateTime", "&uuid=u")), "{\"error\":0}");

    server_.fault("Statistics", "statisticsData", sim::Fault::CloseMidReply);
    auto cut = post(signedBody("Statistics", "statisticsData", "&uuid=&pattern=1"));
    EXPECT_TRUE(!cut || cut->body.size() < std::string("{\"error\":0}").size());

    server_.setHugeBytes(100000);
    server_.fault("Statistics", "statisticsData", sim::Fault::HugeBody);
    EXPECT_GT(answer(signedBody("Statistics", "statisticsData", "&uuid=&pattern=1")).size(), 100000u);

    server_.fault("Statistics", "statisticsData", sim::Fault::None);
    server_.answer("Statistics", "statisticsData", 500, "{\"error\":9}");
    auto canned = post(signedBody("Statistics", "statisticsData", "&uuid=&pattern=1"));
    ASSERT_TRUE(canned);
    EXPECT_EQ(canned->status, 500);
    EXPECT_EQ(canned->body, "{\"error\":9}");
    // A canned reply does not make a bad signature good.
    EXPECT_EQ(answer("con=Statistics&act=statisticsData&time=1&auth_code=0&uuid=&pattern=1")
                  .rfind("{\"error\":" + std::to_string(sim::kErrorBadSignature), 0),
              0u);
    EXPECT_EQ(server_.actions().size(), 6u);
}

}  // namespace
