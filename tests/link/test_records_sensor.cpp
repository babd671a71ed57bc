// The sensor record and the live-reading record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "link/records/Sensor.h"
#include "link/records/SensorStatus.h"

namespace {

// A sensor-add report: 55, group/command, register 0x8C, type 0x72, serial 0A..0E,
// channel 03, version bytes 0x13 and 0x05, work state 01, kind 00, checksum, AA.
Sensor::ReportBytes sampleReport() {
    return {0x55, 0x05, 0x00, 0x00, 0x8C, 0x72, 0x0A, 0x0B, 0x0C, 0x0D,
            0x0E, 0x03, 0x00, 0x00, 0x13, 0x05, 0x01, 0x00, 0x5A, 0xAA};
}

TEST(SensorFromReport, FillsTheReportFields) {
    const auto frame = sampleReport();
    std::vector<std::pair<std::string, std::string>> asked;
    const Sensor s = Sensor::fromReport(frame.data(), [&](const std::string& t, const std::string& r) {
        asked.emplace_back(t, r);
        return std::string("servo");
    });
    EXPECT_EQ(s.registerId, "8c");
    EXPECT_EQ(s.typeText, "0x72");
    EXPECT_EQ(s.serialText, "0a0b0c0d0e");
    EXPECT_EQ(s.channelId, "03");
    EXPECT_EQ(s.versionId, "v2.3.1");
    EXPECT_EQ(s.workStates, "01");
    EXPECT_EQ(s.kind, "00");
    EXPECT_EQ(s.nameNum, "0x720a0b0c0d0e");
    EXPECT_EQ(s.stateText, "0");
    EXPECT_EQ(s.name, "servo");
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"0x72", "8c"}}));
    EXPECT_EQ(s.number, 0);
    ASSERT_TRUE(s.reportBytes.has_value());
    EXPECT_EQ(*s.reportBytes, frame);
}

TEST(SensorFromReport, OtherTextsStartEmpty) {
    const auto frame = sampleReport();
    const Sensor s = Sensor::fromReport(frame.data());
    for (const std::string* t : {&s.name, &s.name1, &s.states, &s.uiWorkStates, &s.batteryText, &s.valueText,
                                 &s.valueText2, &s.value1Text, &s.value2Text, &s.value3Text, &s.channelText})
        EXPECT_TRUE(t->empty());
    EXPECT_TRUE(s.statusList.empty());
}

TEST(SensorFromReport, RegisterHasNoLeadingZeroAndKindsKeepTwoDigits) {
    auto frame = sampleReport();
    frame[4] = 0x05;
    frame[5] = 0x08;
    frame[17] = 0x03;
    const Sensor s = Sensor::fromReport(frame.data());
    EXPECT_EQ(s.registerId, "5");
    EXPECT_EQ(s.typeText, "0x08");
    EXPECT_EQ(s.kind, "03");
    EXPECT_FALSE(Sensor::fromReport(nullptr).reportBytes.has_value());
}

TEST(SensorVersion, MajorMinorPatchFromTheTwoBytes) {
    const struct {
        unsigned char low, high;
        const char* text;
    } cases[] = {
        {0x13, 0x05, "v2.3.1"}, {0x00, 0x00, "v0.0.0"}, {0xFF, 0xFF, "v127.15.1"}, {0x0A, 0x02, "v1.10.0"}};
    for (const auto& c : cases) EXPECT_EQ(Sensor::versionText(c.low, c.high), c.text);
}

std::string configText(const Sensor& s) {
    rapidjson::Document doc(rapidjson::kObjectType);
    s.writeConfigMembers(doc, doc.GetAllocator());
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    doc.Accept(w);
    return sb.GetString();
}

TEST(SensorConfig, ThirteenMembersInFileOrderWithTheRegisterTwice) {
    const auto frame = sampleReport();
    Sensor s = Sensor::fromReport(
        frame.data(), [](const std::string&, const std::string&) { return std::string("servo"); });
    s.name1 = "left arm";
    s.states = "1";
    s.uiWorkStates = "01";
    EXPECT_EQ(configText(s),
              R"({"ID":"8c","Name1":"left arm","States":"1","RegisterId":"8c","ChannelId":"03",)"
              R"("VersionId":"v2.3.1","Name":"servo","IsVirSensor":"00","NameNum":"0x720a0b0c0d0e",)"
              R"("WorkStates":"01","UIworkStates":"01","type":"0x72","commandsMess":""})");
}

void expectSameRecord(const Sensor& a, const Sensor& b) {
    EXPECT_EQ(configText(a), configText(b));
    EXPECT_EQ(a.serialText, b.serialText);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.batteryText, b.batteryText);
    EXPECT_EQ(a.stateText, b.stateText);
    EXPECT_EQ(a.valueText, b.valueText);
    EXPECT_EQ(a.valueText2, b.valueText2);
    EXPECT_EQ(a.value1Text, b.value1Text);
    EXPECT_EQ(a.value2Text, b.value2Text);
    EXPECT_EQ(a.value3Text, b.value3Text);
    EXPECT_EQ(a.channelText, b.channelText);
    EXPECT_EQ(a.reportBytes, b.reportBytes);
    EXPECT_EQ(a.statusList, b.statusList);
}

Sensor fullRecord() {
    const auto frame = sampleReport();
    Sensor s = Sensor::fromReport(frame.data());
    s.number = 42;
    s.batteryText = "87.000000";
    s.valueText = "12.5";
    s.valueText2 = "3";
    s.value1Text = "1";
    s.value2Text = "2";
    s.value3Text = "3";
    s.channelText = "04";
    SensorStatus st;
    st.channel = 4;
    st.valueHigh = 200;
    s.statusList = {st, SensorStatus{}};
    return s;
}

TEST(SensorCopy, CopiesCarryEveryFieldAndStayIndependent) {
    Sensor original = fullRecord();
    Sensor copy = original;
    expectSameRecord(copy, original);
    copy.name = "other";
    (*copy.reportBytes)[4] = 0x01;
    copy.statusList[0].channel = 9;
    EXPECT_EQ(original.name, "");
    EXPECT_EQ((*original.reportBytes)[4], 0x8C);
    EXPECT_EQ(original.statusList[0].channel, 4);

    Sensor assigned;
    assigned = original;
    expectSameRecord(assigned, original);
}

TEST(SensorCopy, SelfAssignmentLeavesTheRecordUnchanged) {
    Sensor s = fullRecord();
    const Sensor before = s;
    Sensor& alias = s;
    s = alias;
    expectSameRecord(s, before);
}

TEST(SensorCopy, RecordWithoutReportBytesCopiesWithout) {
    Sensor s;
    s.registerId = "3";
    const Sensor copy = s;
    EXPECT_FALSE(copy.reportBytes.has_value());
    EXPECT_EQ(copy.registerId, "3");
}

TEST(SensorCopy, ErasingTheFirstEntryMovesTheRestIntact) {
    std::vector<Sensor> list;
    for (unsigned char reg : {0x01, 0x02, 0x03}) {
        auto frame = sampleReport();
        frame[4] = reg;
        list.push_back(Sensor::fromReport(frame.data()));
    }
    list.erase(list.begin());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].registerId, "2");
    EXPECT_EQ((*list[0].reportBytes)[4], 0x02);
    EXPECT_EQ(list[1].registerId, "3");
    EXPECT_EQ((*list[1].reportBytes)[4], 0x03);
}

TEST(SensorStatusFromFrame, EachFieldFromItsByteAsUnsigned) {
    unsigned char frame[20];
    for (int i = 0; i < 20; ++i) frame[i] = static_cast<unsigned char>(0xE0 + i);
    const SensorStatus s = SensorStatus::fromFrame(frame);
    EXPECT_EQ(s.channel, 0xE0 + 11);
    EXPECT_EQ(s.valueHigh, 0xE0 + 5);
    EXPECT_EQ(s.valueLow, 0xE0 + 6);
    EXPECT_EQ(s.valueHundredths, 0xE0 + 7);
    EXPECT_EQ(s.workState, 0xE0 + 10);
    EXPECT_EQ(s.voltageHigh, 0xE0 + 8);
    EXPECT_EQ(s.voltageLow, 0xE0 + 9);
    EXPECT_EQ(s.stateByte, 0xE0 + 17);
    EXPECT_EQ(SensorStatus::fromFrame(nullptr), SensorStatus{});
}

}  // namespace
