// The server's catalogues against the simulated maker's server: the two sensor firmware
// catalogues and the per-sensor checks, the robot names kept on the server and the
// build-manual lists with their offline copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "NetTestKit.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "link/BlueService.h"
#include "mesh/WirelessBlueService.h"
#include "engine/Downloader.h"
#include "java/standins/StandIns.h"
#include "net/ManualListView.h"
#include "support/JavaRecorder.h"
#include "support/ZipBuilder.h"
#include "support/TinyPng.h"

namespace {

using Catalogue = std::map<std::string, std::string>;

// Shared ground for the catalogue tests. A test scripts the simulated server's reply, sends
// through the service, waits on the log or on a result, then looks at the model, at files under
// the writable path or at the requests the server recorded.
class CataloguesTest : public nettest::NetTest {
protected:
    ConfigDataManager* model() const { return ConfigDataManager::getInstance(); }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // The result of getContents is not checked: the text starts out empty, and a test that expects
    // content compares the string itself.
    std::string read(const std::string& relative) const {
        std::string text;
        engine::FileUtils::getInstance()->getContents(writable() + relative, &text);
        return text;
    }
    // Sends, and waits for the completion's first log line.
    void sendAndWait(const std::function<void()>& send, const std::string& logged) {
        // Log lines left by an earlier send would satisfy the wait at once, and several tests wait
        // for the same text twice, so the log is cleared before sending. A failed ASSERT leaves
        // this helper but not the calling test. Callers that pass an empty text follow up with a
        // wait of their own on the result.
        engine::Log::clearRecent();
        send();
        ASSERT_TRUE(waitFor([&] { return engine::Log::recentContains(logged); })) << logged;
        // The awaited line is the completion's first, so two more steps are taken before the
        // caller looks at the results.
        step(2);
    }
};

// Nine entries, of which four are usable: types 90, 7, 300 and "abc". The rest are each wrong in
// one way: a numeric type, a second 90, a bare string, a missing version and a numeric version. A
// bad entry must be skipped without losing its neighbours.
const char kCatalogue[] =
    R"({"error":0,"info":[{"type":"90","sensorVersion":"1.0.2"},{"type":"7","sensorVersion":"2.0.0"},)"
    R"({"type":"300","sensorVersion":"3.0.0"},{"type":"abc","sensorVersion":"0.0.1"},)"
    R"({"type":91,"sensorVersion":"9.0.0"},{"type":"90","sensorVersion":"9.9.9"},"odd",)"
    R"({"type":"5"},{"type":"6","sensorVersion":6}]})";

TEST_F(CataloguesTest, TheSensorCatalogueFillsTheMapByTypeCodeFirstEntryWinning) {
    server_.answer("Sensor", "check_all_update", 200, kCatalogue);
    sendAndWait([&] { net()->sensorAllPushRequest(); }, "sensorAllRequestCompleted ======");
    // Keys are the decimal type in lower-case hex with at least two digits: 90 gives 0x5a, 7 gives
    // 0x07, 300 gives 0x12c. Text without a number counts as 0, hence 0x00 for "abc". The second
    // 90 with 9.9.9 has lost to the first with 1.0.2.
    const Catalogue expected = {{"0x5a", "1.0.2"}, {"0x07", "2.0.0"}, {"0x12c", "3.0.0"}, {"0x00", "0.0.1"}};
    EXPECT_EQ(model()->getSensorUpdateMap(), expected);
    // The two catalogues fill separate maps, so this request must leave the line-sensor map
    // untouched.
    EXPECT_TRUE(model()->getSensorCableUpdateMap().empty());

    // A later reply adds new types only.
    server_.answer(
        "Sensor", "check_all_update", 200,
        R"({"error":0,"info":[{"type":"90","sensorVersion":"5.0.0"},{"type":"11","sensorVersion":"1.1.1"}]})");
    sendAndWait([&] { net()->sensorAllPushRequest(); }, "sensorAllRequestCompleted ======");
    // The map is merged, not rebuilt: 90 came again with 5.0.0, yet 0x5a keeps 1.0.2 from the
    // first reply, while 11 is new and arrives as 0x0b.
    EXPECT_EQ(model()->getSensorUpdateMap().at("0x5a"), "1.0.2");
    EXPECT_EQ(model()->getSensorUpdateMap().at("0x0b"), "1.1.1");
}

TEST_F(CataloguesTest, TheServersOwnSensorFirmwareReachesTheMap) {
    // Here the reply is built by the simulated server from a firmware record instead of being
    // scripted as text. Of the record, the map takes just the type, 33 or 0x21, and the version.
    server_.setSensorFirmware({{"33", "1.0.2", "s33.bin", "颜色", "Colour", "", "", "BIN"}});
    sendAndWait([&] { net()->sensorAllPushRequest(); }, "sensorAllRequestCompleted ======");
    EXPECT_EQ(model()->getSensorUpdateMap(), (Catalogue{{"0x21", "1.0.2"}}));
}

TEST_F(CataloguesTest, TheLineSensorCatalogueFillsItsOwnMap) {
    server_.answer("EducationVersion", "edu_allsensor", 200, kCatalogue);
    sendAndWait([&] { net()->sensorCablePushRequest(); }, "sensorAllRequestCompleted ======");
    // The same nine entries pass the same filter as in the sensor catalogue, so four remain. The
    // completion also logs the same text, which is why the wait above does not name this request.
    EXPECT_EQ(model()->getSensorCableUpdateMap().size(), 4u);
    EXPECT_TRUE(model()->getSensorUpdateMap().empty());
}

// One scripted bad reply: the status and body to answer with, and a transport fault laid over
// them. The name labels the case in the test's name and in failure messages.
struct BadReply {
    const char* name;
    int status;
    const char* body;
    sim::Fault fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

class BadCatalogue : public CataloguesTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadCatalogue, KeepsThePreviousCatalogue) {
    // A good catalogue is loaded first, so that there is something to lose. With an empty map
    // before the bad reply, "unchanged" would also hold for code that wipes the map.
    server_.answer("Sensor", "check_all_update", 200,
                   R"({"error":0,"info":[{"type":"82","sensorVersion":"1.0.0"}]})");
    sendAndWait([&] { net()->sensorAllPushRequest(); }, "sensorAllRequestCompleted ======");
    const Catalogue before = model()->getSensorUpdateMap();
    ASSERT_EQ(before.size(), 1u);

    const BadReply& c = GetParam();
    server_.answer("Sensor", "check_all_update", c.status, c.body);
    server_.fault("Sensor", "check_all_update", c.fault);
    // The text is shorter than in the good case, without the trailing "======", so it matches the
    // completion's line whether or not that tail follows.
    sendAndWait([&] { net()->sensorAllPushRequest(); }, "sensorAllRequestCompleted");
    EXPECT_EQ(model()->getSensorUpdateMap(), before);
}

// Most cases carry type 9, which would show up as 0x09 if the reply were taken. "refused" has a
// usable list beside a non-zero error, and "cutOff" has a valid body that fails because the
// connection closes midway. The last lambda names the cases, so each name must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadCatalogue,
    ::testing::Values(
        BadReply{"refused", 200, R"({"error":1,"info":[{"type":"9","sensorVersion":"1"}]})",
                 sim::Fault::None},
        BadReply{"notJson", 200, "", sim::Fault::NotJson},
        BadReply{"cutOff", 200, R"({"error":0,"info":[{"type":"9","sensorVersion":"1"}]})",
                 sim::Fault::CloseMidReply},
        BadReply{"infoNotAnArray", 200, R"({"error":0,"info":{"type":"9"}})", sim::Fault::None},
        BadReply{"rootNotAnObject", 200, R"([{"type":"9","sensorVersion":"1"}])", sim::Fault::None},
        BadReply{
            "tooDeep", 200,
            R"({"info":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
            sim::Fault::None}),
    [](const ::testing::TestParamInfo<BadReply>& info) { return info.param.name; });

TEST_F(CataloguesTest, TheCatalogueRequestsCarryTheReleaseFlagsAndUserGroups) {
    // These globals feed the form fields: VersionDivision 1 is sent as is_publish "1", and
    // UpdateSensorUserType 6 as the sensor request's user_group. With IsDevelopmentBoard set, the
    // line-sensor request sends group 8 instead.
    VersionDivision = 1;
    UpdateSensorUserType = 6;
    IsDevelopmentBoard = true;
    net()->sensorAllPushRequest();
    net()->sensorCablePushRequest();
    const auto sensor = waitForRequests("Sensor", "check_all_update");
    const auto cable = waitForRequests("EducationVersion", "edu_allsensor");
    ASSERT_EQ(sensor[0].fields.size(), 2u);
    EXPECT_TRUE(sensor[0].signatureGood);
    EXPECT_EQ(sensor[0].field("is_publish"), "1");
    EXPECT_EQ(sensor[0].field("user_group"), "6");
    EXPECT_EQ(cable[0].field("user_group"), "8");
    EXPECT_EQ(sensor[0].body.back(), '&');  // the trailing "&" of the form
    EXPECT_EQ(cable[0].body.back(), '&');

    IsDevelopmentBoard = false;
    net()->sensorCablePushRequest();
    // The server keeps the earlier request in its record, so the wait is for two and the second,
    // at index 1, is the one sent after the flag changed. Without the board flag the group falls
    // back to UpdateSensorUserType, 6.
    EXPECT_EQ(waitForRequests("EducationVersion", "edu_allsensor", 2)[1].field("user_group"), "6");
}

// The two conversions run in opposite directions. changeSensorType reads hex in either case, so
// 0x5A is 5 * 16 + 10 = 90, and gives "0" when no hex digit follows the prefix. sensorTypeKey
// reads decimal, skips a leading blank and pads to two hex digits.
TEST_F(CataloguesTest, TypeCodesBecomeDecimalTypes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0x5A", "90"}, {"0x0b", "11"}, {"0x5a", "90"}, {"0xzz", "0"}, {"0x", "0"}, {"0x12c", "300"}};
    for (const auto& [code, decimal] : cases) EXPECT_EQ(net()->changeSensorType(code), decimal) << code;
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"90", "0x5a"}, {"7", "0x07"}, {"300", "0x12c"}, {"abc", "0x00"}, {" 12", "0x0c"}};
    for (const auto& [type, key] : keys) EXPECT_EQ(NetRequest::sensorTypeKey(type), key) << type;
}

TEST_F(CataloguesTest, PerSensorChecksCarryTheirQueryNumberAsTag) {
    VersionDivision = 0;
    UpdateSensorUserType = 2;
    std::vector<std::string> tags;
    // The lambda holds a reference to the local tags, so both completions must have run before the
    // test ends; the wait below sees to that.
    auto completion = [&tags](engine::HttpClient*, engine::HttpResponse* response) {
        if (response && response->getHttpRequest()) tags.push_back(response->getHttpRequest()->getTag());
    };
    net()->sensorPushRequest("0x5a", "1.0.1", 17, completion);
    net()->sensorCablePushRequest("0x0b", "2.0.0", 18, completion);
    ASSERT_TRUE(waitFor([&] { return tags.size() == 2; }));
    std::sort(tags.begin(), tags.end());  // the replies may come in either order
    EXPECT_EQ(tags, (std::vector<std::string>{"17", "18"}));
    const auto sensor = server_.requestsOf("Sensor", "check_update");
    ASSERT_EQ(sensor.size(), 1u);
    // The two endpoints take the same four fields in different orders, and the order is part of
    // what is checked. The type codes travel as decimal: 0x5a goes out as 90 and 0x0b as 11.
    const std::vector<std::string> sensorOrder = {"type", "is_publish", "user_group", "version"};
    ASSERT_EQ(sensor[0].fields.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sensor[0].fields[i].first, sensorOrder[i]);
    EXPECT_EQ(sensor[0].field("type"), "90");
    EXPECT_EQ(sensor[0].field("version"), "1.0.1");
    const auto cable = server_.requestsOf("EducationVersion", "edu_sensor_update");
    ASSERT_EQ(cable.size(), 1u);
    const std::vector<std::string> cableOrder = {"is_publish", "user_group", "type", "version"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(cable[0].fields[i].first, cableOrder[i]);
    EXPECT_EQ(cable[0].field("type"), "11");
}

// ---- Robot names ----

TEST_F(CataloguesTest, UserGroupOfTheWirelessCar) {
    // Type 1 is the one case here that is translated, to group 5. The others pass through
    // unchanged, among them the negative value and 7.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 5}, {2, 2}, {3, 3}, {4, 4}, {7, 7}, {-1, -1}};
    // userType is a global that other tests read as well, so its value is put back at the end.
    const int saved = userType;
    for (const auto& [type, group] : cases) {
        userType = type;
        EXPECT_EQ(net()->getWirelessCarUseType(), group) << type;
    }
    userType = saved;
}

TEST_F(CataloguesTest, TheAliasListIsStoredByteForByte) {
    engine::FileUtils::getInstance()->createDirectory(writable() + "bluetoothDir/");
    // The two blanks, the unknown member and the "&" would not all survive parsing and writing the
    // JSON out again, so an equal file shows that the reply's own bytes were stored.
    const std::string list = R"({"info":[{"alias_name":"Rover & Co"}],  "extra":1})";
    server_.answer("AlisaChange", "get_alias_list", 200, list);
    account()->setUser_login_uuid("u-1");
    sendAndWait([&] { net()->queryBluetoothMessage(); }, "");
    ASSERT_TRUE(waitFor([&] { return read("bluetoothDir/bluetoothService.json") == list; }));
    EXPECT_EQ(server_.requestsOf("AlisaChange", "get_alias_list")[0].field("uuid"), "u-1");

    // A reply that is not JSON stores nothing.
    server_.answer("AlisaChange", "get_alias_list", 200, "not json");
    sendAndWait([&] { net()->queryBluetoothMessage(); }, "json Parse error");
    EXPECT_EQ(read("bluetoothDir/bluetoothService.json"), list);
}

TEST_F(CataloguesTest, AReplyThatIsNoAliasListKeepsTheKeptCopy) {
    engine::FileUtils::getInstance()->createDirectory(writable() + "bluetoothDir/");
    const std::string good = R"({"error":0,"info":[{"sn":"S1","alias_name":"Rover"}]})";
    // The kept copy is written directly rather than fetched, so each reply below is judged against
    // a known file.
    engine::FileUtils::getInstance()->writeStringToFile(good,
                                                        writable() + "bluetoothDir/bluetoothService.json");
    // The replies are valid JSON but no alias list: an error without a list, an error beside a
    // well-formed empty list, an error member that is text, an info that is an object, and success
    // without info.
    for (const char* reply : {R"({"error":1,"msg":"busy"})", R"({"error":1,"info":[]})", R"({"error":"x"})",
                              R"({"error":0,"info":{"alias_name":"Rover"}})", R"({"error":0})"}) {
        SCOPED_TRACE(reply);
        server_.answer("AlisaChange", "get_alias_list", 200, reply);
        engine::Log::clearRecent();
        net()->queryBluetoothMessage();
        // The wait ends on the refusal or on a changed file. If the copy were overwritten, the
        // test would go straight on to the comparison below and show the wrong content instead of
        // waiting for a log line.
        EXPECT_TRUE(waitFor([&] {
            return engine::Log::recentContains("alias list refused or of the wrong shape") ||
                   read("bluetoothDir/bluetoothService.json") != good;
        }));
        EXPECT_EQ(read("bluetoothDir/bluetoothService.json"), good);
    }
}

TEST_F(CataloguesTest, AnAliasIsStoredOnlyForAControllerWithASerialNumber) {
    BlueService::getInstance()->setDeviceSnMessage("");
    net()->changeBluetoothAlisa("Rover");
    // There is no event to wait for when nothing should be sent, so the loop runs a while to give
    // a wrongly sent request time to reach the server.
    step(20);
    EXPECT_TRUE(server_.requests().empty());

    BlueService::getInstance()->setDeviceSnMessage("1234567890123");
    // The name contains form syntax on purpose. Sent without escaping, it would arrive as
    // alias_name "Rover" plus a second sn of "1".
    sendAndWait([&] { net()->changeBluetoothAlisa("Rover&sn=1"); }, "alisa success");
    const auto sent = server_.requestsOf("AlisaChange", "get_change_alisa");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("sn"), "1234567890123");
    EXPECT_EQ(sent[0].field("alias_name"), "Rover&sn=1");  // one field, not two
    // BlueService is a singleton, so the serial number is cleared again before another test uses
    // it.
    BlueService::getInstance()->setDeviceSnMessage("");
}

// ---- Wireless-module firmware catalogue ----

class MeshCatalogueTest : public CataloguesTest {
protected:
    // The wireless service is a singleton that holds the firmware entries. It is finalized before
    // the base fixture is taken down, so that one test's entries do not count in the next.
    void TearDown() override {
        WirelessBlueService::finalize();
        CataloguesTest::TearDown();
    }
    WirelessBlueService* mesh() const { return WirelessBlueService::getInstance(); }
    void check(const std::string& reply) {
        server_.answer("RacingCycleSensor", "check_all_update", 200, reply);
        sendAndWait([&] { net()->checkMeshDeviceFirmware(); }, "checkMeshDeviceFirmwareComplete");
    }
};

const char kModules[] =
    R"({"error":0,"info":[{"type":"1","filename":"m.bin","type_name":"电机","type_enName":"Motor",)"
    R"("sensorVersion":"1.0.0.3","updataContent":"c","updataEnContent":"e","down_address":"fw/m.bin"},)"
    R"({"type":"2","sensorVersion":"1.0.0.1"},{"type":"2","sensorVersion":"1.0.0.2"}]})";

TEST_F(MeshCatalogueTest, TheCatalogueReplacesTheModulesEntriesOnePerKind) {
    // User type 1 is the one that getWirelessCarUseType translates, so the request must carry
    // group 5 rather than 1.
    userType = 1;
    check(kModules);
    const auto sent = server_.requestsOf("RacingCycleSensor", "check_all_update");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("user_group"), "5");
    EXPECT_EQ(sent[0].field("is_update"), "1");
    EXPECT_EQ(sent[0].body.back(), '&');
    ASSERT_EQ(mesh()->getFirmwareCount(), 2u);
    WirelessCarFirmwareData* motor = mesh()->getWirelessCarFirmwareDataByType(1);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->getFileName(), "m.bin");
    EXPECT_EQ(motor->getTypeEnName(), "Motor");
    EXPECT_EQ(motor->getSensorVersion(), "1.0.0.3");
    // The catalogue gives "fw/m.bin" without host or leading slash; the stored address is the full
    // one on the server.
    EXPECT_EQ(motor->getDownAdderss(), server_.url("/fw/m.bin"));
    EXPECT_EQ(mesh()->getWirelessCarFirmwareDataByType(2)->getSensorVersion(), "1.0.0.2");

    check(R"({"error":3,"info":[]})");  // refused: unchanged
    EXPECT_EQ(mesh()->getFirmwareCount(), 2u);
    check(R"([1,2])");  // not an object: unchanged
    EXPECT_EQ(mesh()->getFirmwareCount(), 2u);
    check(R"({"info":[]})");  // no error member, an empty list: empty
    EXPECT_EQ(mesh()->getFirmwareCount(), 0u);
}

// The version names the module's downloaded file: an entry whose version is not digits and
// dots is not taken, and does not displace an earlier entry of its kind.
TEST_F(MeshCatalogueTest, AnEntryWhoseVersionWouldNameAFolderIsRefused) {
    std::vector<std::string> lines;
    // The sink gathers lines across both checks below, since check clears the recent log before
    // each send.
    engine::Log::setSink([&lines](const engine::LogLine& line) { lines.push_back(line.text); });
    check(R"({"error":0,"info":[{"type":"1","sensorVersion":"../x","down_address":"fw/m.bin"},)"
          R"({"type":"2","sensorVersion":"1/2","down_address":"fw/s.bin"}]})");
    EXPECT_EQ(mesh()->getFirmwareCount(), 0u);
    EXPECT_EQ(mesh()->getWirelessCarFirmwareDataByType(1), nullptr);
    EXPECT_EQ(mesh()->getWirelessCarFirmwareDataByType(2), nullptr);
    check(R"({"error":0,"info":[{"type":"1","sensorVersion":"1.0.0.3","down_address":"fw/m.bin"},)"
          R"({"type":"1","sensorVersion":"9.0.0.1/../x","down_address":"fw/m.bin"},)"
          R"({"type":"2","sensorVersion":"1.0.0.2\\x","down_address":"fw/s.bin"}]})");
    // The sink refers to the local lines, so it is removed before the first ASSERT that could
    // leave the test early.
    engine::Log::setSink(nullptr);
    ASSERT_NE(mesh()->getWirelessCarFirmwareDataByType(1), nullptr);
    EXPECT_EQ(mesh()->getWirelessCarFirmwareDataByType(1)->getSensorVersion(), "1.0.0.3");
    EXPECT_EQ(mesh()->getWirelessCarFirmwareDataByType(2), nullptr);
    int refused = 0;
    for (const std::string& line : lines) refused += line.find("firmware entry of type") != std::string::npos;
    EXPECT_EQ(refused, 4);
}

// ---- Build manuals ----

std::string manualEntry(const std::string& type, const std::string& version) {
    std::string entry = R"({"name":"Car )" + type + R"(","enName":"Car","type":")" + type +
                        R"(","down_address":"http://h/m.zip","thumbnail_address":"./thumbs/m)" + type +
                        R"(.png")";
    if (!version.empty()) entry += R"(,"version":")" + version + "\"";
    return entry + "}";
}

// Wraps the entries in a full reply. The total is given separately, so it can disagree with the
// number of entries; a null pointer leaves it out.
std::string manualList(const char* total, const std::vector<std::string>& entries) {
    std::string result;
    for (std::size_t i = 0; i < entries.size(); ++i) result += (i ? "," : "") + entries[i];
    std::string info = "\"result\":[" + result + "]";
    if (total) info = std::string("\"total\":\"") + total + "\"," + info;
    return "{\"error\":0,\"info\":{" + info + "}}";
}

TEST_F(CataloguesTest, TheOfficialListTakesNoMoreThanItsEntries) {
    server_.serveFile("/thumbs/m5.png", testsupport::pngNamed("5"));
    server_.answer("Buildmanual", "check_manual", 200,
                   manualList("3", {manualEntry("5", "1.3.0"), manualEntry("6", "")}));
    sendAndWait([&] { net()->masterManualRequest(1); }, "");
    // The reply claims three manuals but holds two. The list stops at two, while the announced 3
    // stays in the manual count and in each entry's count that is checked below.
    ASSERT_TRUE(waitFor([&] { return model()->getBuildManualSize() == 2; }));
    EXPECT_EQ(model()->getmanualCount(), 3u);
    const manual first = model()->getbuildManElement(0);
    EXPECT_EQ(first.type, "5");
    EXPECT_EQ(first.count, 3u);
    EXPECT_EQ(first.serverVersion, "1.3.0");
    // Nothing has been installed, so the local version is the default 1.2.0. The second entry came
    // without a version and gets the same default as its server version.
    EXPECT_EQ(first.localVersion, "1.2.0");
    EXPECT_EQ(first.thumbnailAddress, server_.url("/thumbs/m5.png"));
    EXPECT_EQ(model()->getbuildManElement(1).serverVersion, "1.2.0");
    EXPECT_EQ(net()->getSerVionForType("5"), "1.3.0");
    EXPECT_EQ(net()->getSerVionForType("99"), "");
    // The thumbnail is fetched by a separate request after the list, so its file needs a wait of
    // its own.
    ASSERT_TRUE(
        waitFor([&] { return read("BuildManual_Pelfin/manual_5.png") == testsupport::pngNamed("5"); }));
    const auto sent = server_.requestsOf("Buildmanual", "check_manual");
    EXPECT_EQ(sent[0].field("device_type"), "1");
    EXPECT_EQ(sent[0].field("classify"), "1");
}

TEST_F(CataloguesTest, TheOfficialListFallsBackToItsCopyWithoutStatus200) {
    // The mark that shows a download as running is set by hand. Loading the list must reset it to
    // 0.
    engine::UserDefault::getInstance()->setIntegerForKey("manual_5_netWork", 1);
    server_.answer("Buildmanual", "check_manual", 200, manualList("1", {manualEntry("5", "")}));
    sendAndWait([&] { net()->masterManualRequest(1); }, "");
    ASSERT_TRUE(waitFor([&] { return model()->getBuildManualSize() == 1; }));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_5_netWork"), 0);

    // The list in memory is emptied so that an entry seen afterwards must come from the stored
    // copy. The 500 reply holds a well-formed list with type 8; finding type 5 shows that its body
    // was ignored.
    model()->clearManualVector();
    server_.answer("Buildmanual", "check_manual", 500, manualList("1", {manualEntry("8", "")}));
    sendAndWait([&] { net()->masterManualRequest(1); }, "connect failed getResponseCode");
    ASSERT_EQ(model()->getBuildManualSize(), 1u);
    EXPECT_EQ(model()->getbuildManElement(0).type, "5");
}

TEST_F(CataloguesTest, AManualListReplyOfTheWrongShapeKeepsTheListAndItsCopy) {
    const std::string good = manualList("1", {manualEntry("5", "")});
    server_.answer("Buildmanual", "check_manual", 200, good);
    sendAndWait([&] { net()->masterManualRequest(1); }, "");
    ASSERT_TRUE(waitFor([&] { return model()->getBuildManualSize() == 1; }));
    for (const char* reply : {"{\"error\":0,\"info\":\"none\"}", "{\"error\":0,\"info\":[1,2]}",
                              "{\"error\":0,\"info\":{\"total\":\"2\",\"result\":{}}}", "[]"}) {
        SCOPED_TRACE(reply);
        server_.answer("Buildmanual", "check_manual", 200, reply);
        sendAndWait([&] { net()->masterManualRequest(1); }, "manual list not usable");
        // Both halves count: the list in memory and the stored file, which must still equal the
        // good reply byte for byte. A bad reply written to disk would do its damage at the next
        // fallback.
        EXPECT_EQ(model()->getBuildManualSize(), 1u);
        EXPECT_EQ(read("BuildManual_Pelfin/buildManual.json"), good);
        server_.answer("Buildmanual", "check_manual", 200, reply);
        sendAndWait([&] { net()->masterManualRequest(2); }, "expert manual list not usable");
    }
}

TEST_F(CataloguesTest, TheExpertListCountsItsEntriesAndShiftsItsTypes) {
    server_.answer("Buildmanual", "check_manual", 200,
                   manualList(nullptr, {manualEntry("3", ""), manualEntry("4", "")}));
    sendAndWait([&] { net()->masterManualRequest(2); }, "menual2");
    ASSERT_EQ(model()->getBuildMasterManualData().size(), 2u);
    // Expert types are shifted by 10000, so 3 becomes 10003. Official and expert manuals share one
    // folder, and the shift keeps manual_3.png and manual_10003.png apart.
    EXPECT_EQ(model()->getBuildMasterManualData()[0].type, "10003");
    EXPECT_EQ(model()->getBuildMasterManualData()[0].thumbnailPath,
              writable() + "BuildManual_Pelfin/manual_10003.png");
    EXPECT_FALSE(read("BuildManual_Pelfin/buildMasterManual.json").empty());

    // Unreachable: the copy stands in.
    model()->getBuildMasterManualData().clear();
    server_.answer("Buildmanual", "check_manual", 500, "down");
    sendAndWait([&] { net()->masterManualRequest(2); }, "menual2");
    EXPECT_EQ(model()->getBuildMasterManualData().size(), 2u);

    // A given total limits the list: 0 with one entry yields none. The first reply had no total,
    // and there the entries themselves were counted, giving two.
    server_.answer("Buildmanual", "check_manual", 200, manualList("0", {manualEntry("3", "")}));
    sendAndWait([&] { net()->masterManualRequest(2); }, "menual2");
    EXPECT_TRUE(model()->getBuildMasterManualData().empty());
}

TEST_F(CataloguesTest, AManualTypeThatWouldLeaveItsFolderIsNotListed) {
    // The type becomes part of file names such as manual_7.png, so "../../evil" would lead out of
    // the folder. That entry is dropped and the one after it is still listed.
    server_.answer("Buildmanual", "check_manual", 200,
                   manualList("2", {manualEntry("../../evil", ""), manualEntry("7", "")}));
    sendAndWait([&] { net()->masterManualRequest(1); }, "");
    ASSERT_TRUE(waitFor([&] { return model()->getBuildManualSize() == 1; }));
    EXPECT_EQ(model()->getbuildManElement(0).type, "7");
}

// ---- Manual packages ----

class RecordingTile : public engine::Node, public ManualTileView {
public:
    // The tile is autoreleased, so it must be added to a parent before the pool is drained. The
    // tag is the manual's type as a number, by which the reports find their tile.
    static RecordingTile* create(int tag) {
        auto* tile = new RecordingTile();
        tile->init();
        tile->setTag(tag);
        tile->autorelease();
        return tile;
    }
    void onTaskProgress(float percent) override { progress.push_back(percent); }
    // Claims success without unpacking anything, so a manual folder that appears while this tile
    // is in use could only have been made by the service.
    bool onFileTaskSuccess() override {
        ++successes;
        return true;
    }
    void onTaskError(std::string description) override { errors.push_back(description); }
    std::vector<float> progress;
    int successes = 0;
    std::vector<std::string> errors;
};

class RecordingManualScreen : public ManualListView {
public:
    // The getters return plain pointers, so the screen itself keeps both nodes alive through its
    // RefPtr members.
    RecordingManualScreen() : official(engine::Node::create()), expert(engine::Node::create()) {}
    engine::Node* getSlvwMaster() override { return expert.get(); }
    engine::Node* getCurScrollView() override { return official.get(); }
    engine::RefPtr<engine::Node> official;
    engine::RefPtr<engine::Node> expert;
};

class ManualPackageTest : public CataloguesTest {
protected:
    void SetUp() override {
        CataloguesTest::SetUp();
        java_ = &javapart::installStandIns();
    }
    void TearDown() override {
        net()->setSetupManualLayer(nullptr);
        downloader_.reset();
        CataloguesTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    javapart::StandIns* java_ = nullptr;
    std::unique_ptr<engine::Downloader> downloader_ = std::make_unique<engine::Downloader>();
};

TEST_F(ManualPackageTest, WithoutTheListScreenTheServiceUnpacksAndRecordsTheVersion) {
    server_.answer("Buildmanual", "check_manual", 200, manualList("1", {manualEntry("5", "1.4.0")}));
    // The list has to be loaded before the download, because the version recorded later, 1.4.0,
    // comes from the list and not from the package.
    sendAndWait([&] { net()->masterManualRequest(1); }, "");
    ASSERT_TRUE(waitFor([&] { return model()->getBuildManualSize() == 1; }));
    server_.serveFile("/m/5.zip", testsupport::archiveBytes({{"thumbnail.png", "T"}, {"page1.png", "P"}}));
    net()->downManual(server_.url("/m/5.zip"), "5", writable() + "manual_5.zip", downloader_.get(), 0, 1);
    ASSERT_TRUE(waitFor(
        [&] { return engine::UserDefault::getInstance()->getStringForKey("manual_version_5") == "1.4.0"; }));
    EXPECT_EQ(read("BuildManual_Pelfin/manual_5/page1.png"), "P");

    // A hostile package is not installed and records no version.
    server_.serveFile("/m/6.zip", testsupport::archiveBytes({{"../../steal.png", "X"}}));
    net()->downManual(server_.url("/m/6.zip"), "6", writable() + "manual_6.zip", downloader_.get(), 0, 2);
    // No version is written for a refused package, so the toast is the sign that the attempt has
    // ended.
    ASSERT_TRUE(waitFor([&] { return !java_->updateHelper().toasts().empty(); }));
    // Two levels up from BuildManual_Pelfin/manual_6/ is the writable folder itself, which is
    // where the entry would have landed.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "steal.png"));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("manual_version_6", "none"), "none");
}

// The list screen's downloader outlives the service at the app's end: what arrives then
// touches nothing of the service and leaves the manual offered again, not shown running.
TEST_F(ManualPackageTest, ADownloadThatEndsAfterTheServiceWentOnlyClearsItsRunningMark) {
    struct Case {
        const char* path;
        const char* identifier;
    };
    // One download succeeds and one fails, since both ways of ending must clear the mark.
    const Case cases[] = {{"/m/5.zip", "5"}, {"/m/missing.zip", "7"}};
    server_.serveFile("/m/5.zip", testsupport::archiveBytes({{"page1.png", "P"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string mark = std::string("manual_") + c.identifier + "_netWork";
        engine::UserDefault::getInstance()->setIntegerForKey(mark, 1);
        net()->downManual(server_.url(c.path), c.identifier, writable() + "manual_" + c.identifier + ".zip",
                          downloader_.get(), 0, 1);
        // The service goes right after the start, before the test steps again, so the download's
        // end finds no instance.
        NetRequest::destroyInstance();
        // The default of 1 keeps a missing key from passing for a cleared one: the mark must
        // really have been written as 0.
        ASSERT_TRUE(
            waitFor([&] { return engine::UserDefault::getInstance()->getIntegerForKey(mark, 1) == 0; }));
        // The late completion must not bring the service back to life by asking for its instance.
        EXPECT_FALSE(NetRequest::hasInstance());
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(
                      std::string("manual_version_") + c.identifier, "none"),
                  "none");
    }
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->isDirectoryExist(writable() + "BuildManual_Pelfin/manual_5/"));
}

TEST_F(ManualPackageTest, TheTileOfTheKindGetsTheReports) {
    RecordingManualScreen screen;
    // Tag 5 sits in the official view and 10005 in the expert view. One download succeeds and the
    // other fails, so a report sent to the wrong tile shows up as a missing success or a missing
    // error.
    RecordingTile* official = RecordingTile::create(5);
    RecordingTile* expert = RecordingTile::create(10005);
    screen.official->addChild(official);
    screen.expert->addChild(expert);
    net()->setSetupManualLayer(&screen);
    server_.serveFile("/m/5.zip", testsupport::archiveBytes({{"thumbnail.png", "T"}}));
    net()->downManual(server_.url("/m/5.zip"), "5", writable() + "manual_5.zip", downloader_.get(), 0, 1);
    // Each tile brings its own downloader.
    engine::Downloader second;
    net()->downManual(server_.url("/m/missing.zip"), "10005", writable() + "manual_10005.zip", &second, 0, 2);
    ASSERT_TRUE(waitFor([&] { return official->successes == 1 && expert->errors.size() == 1; }));
    EXPECT_EQ(expert->successes, 0);
    for (float percent : official->progress) {
        EXPECT_GE(percent, 0.0f);
        EXPECT_LE(percent, 100.0f);
    }
    // The tile unpacks; the service only records the version (none for this type).
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->isDirectoryExist(writable() + "BuildManual_Pelfin/manual_5/"));
    // The empty result differs from the default "none", so the key was written. No list was loaded
    // in this test, hence there was no version to record for type 5.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("manual_version_5", "none"), "");
}

}  // namespace
