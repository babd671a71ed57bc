// The frame writes to the controller and the traces of the outgoing calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/BluetoothJNI.h"
#include "bridge/UpdateJNI.h"
#include "bridge/VoiceJNI.h"
#include "engine/Log.h"
#include "support/JavaRecorder.h"

using javapart::JavaValue;

namespace {

std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    return bytes;
}

// Trace texts under a tag, oldest first.
std::vector<std::string> traces(const std::string& tag) {
    std::vector<std::string> texts;
    for (const auto& line : engine::Log::recent()) {
        if (line.tag == tag) texts.push_back(line.text);
    }
    return texts;
}

class FrameWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clearRecent();
    }
    void TearDown() override { engine::Log::setEcho(true); }

    testsupport::JavaRecorder java_;
};

TEST_F(FrameWriteTest, ExactlyTheFirstTwentyBytesOfALongerBufferReachJava) {
    java_.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    java_.defineAnswer("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JavaValue(true));
    std::vector<std::uint8_t> buffer = counting(32);
    std::vector<std::uint8_t> before = buffer;

    BluetoothJNI_writeDataToDevice(buffer.data());
    EXPECT_TRUE(BluetoothJNI_writeDataToDeviceForResult(buffer.data()));

    std::vector<std::uint8_t> first20(buffer.begin(), buffer.begin() + 20);
    auto plain = java_.callsTo("BluetoothUtils", "writeDataToDevice");
    auto checked = java_.callsTo("BluetoothUtils", "writeDataToDeviceForResult");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(plain[0].bytesArg(0), first20);
    EXPECT_EQ(checked[0].bytesArg(0), first20);
    EXPECT_EQ(buffer, before) << "the caller's buffer must stay unchanged";
}

TEST_F(FrameWriteTest, ReadCopiesTheFirstHundredBytesAndWritesNothingBack) {
    java_.define("BluetoothUtils", "readDataFromDevice", "([B)V",
                 [](const javapart::MethodCall&) { return JavaValue(); });
    std::vector<std::uint8_t> buffer = counting(120);
    std::vector<std::uint8_t> before = buffer;

    BluetoothJNI_readDataFromDevice(buffer.data());

    auto calls = java_.callsTo("BluetoothUtils", "readDataFromDevice");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].bytesArg(0), std::vector<std::uint8_t>(before.begin(), before.begin() + 100));
    EXPECT_EQ(buffer, before);
}

TEST_F(FrameWriteTest, ALongRunOfWritesLeavesNoLocalReference) {
    java_.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    java_.env();
    std::size_t before = java_.localRefs();
    std::vector<std::uint8_t> frame = counting(20);
    for (int i = 0; i < 5000; ++i) BluetoothJNI_writeDataToDevice(frame.data());
    EXPECT_EQ(java_.localRefs(), before);
    EXPECT_EQ(java_.pinnedBuffers(), 0u);
    EXPECT_EQ(java_.callsTo("BluetoothUtils", "writeDataToDevice").size(), 5000u);
}

TEST_F(FrameWriteTest, NoFrameMeansNoWrite) {
    java_.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    java_.defineAnswer("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JavaValue(true));
    java_.defineAnswer("BluetoothUtils", "readDataFromDevice", "([B)V");
    BluetoothJNI_writeDataToDevice(nullptr);
    EXPECT_FALSE(BluetoothJNI_writeDataToDeviceForResult(nullptr));
    BluetoothJNI_readDataFromDevice(nullptr);
    EXPECT_EQ(java_.callCount(), 0u);
}

TEST_F(FrameWriteTest, WithoutTheBluetoothClassAWriteReportsFailure) {
    std::vector<std::uint8_t> frame = counting(20);
    EXPECT_FALSE(BluetoothJNI_writeDataToDeviceForResult(frame.data()));
    BluetoothJNI_writeDataToDevice(frame.data());
    EXPECT_EQ(java_.callCount(), 0u);
}

TEST_F(FrameWriteTest, TheCheckedWriteIsTracedOnlyWhenJavaAnswersTrue) {
    std::vector<std::uint8_t> frame = counting(20);
    java_.defineAnswer("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JavaValue(false));
    EXPECT_FALSE(BluetoothJNI_writeDataToDeviceForResult(frame.data()));
    EXPECT_TRUE(traces("BluetoothJNI").empty());

    java_.defineAnswer("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JavaValue(true));
    EXPECT_TRUE(BluetoothJNI_writeDataToDeviceForResult(frame.data()));
    EXPECT_EQ(traces("BluetoothJNI"), std::vector<std::string>{"BluetoothJNI_writeDataToDeviceForResult"});
}

struct TraceCase {
    const char* name;
    bool registered;
    void (*call)();
    std::vector<std::string> expected;
};

// Test names show the case, not its bytes.
void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.name; }

class BridgeTraceTest : public FrameWriteTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(BridgeTraceTest, WritesTheTracesOfItsRow) {
    const TraceCase& c = GetParam();
    if (c.registered) {
        java_.defineAnswer("BluetoothUtils", "scanLeDevice", "(Z)V");
        java_.defineAnswer("VoiceUitty", "language", "(I)V");
        java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{2}));
        java_.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", JavaValue(std::int32_t{1}));
        java_.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
        java_.defineAnswer("UpdateHelper", "showToast", "(Ljava/lang/String;)V");
        java_.defineAnswer("BluetoothUtils", "isBluetoothEnable", "()Z", JavaValue(false));
    }
    c.call();
    EXPECT_EQ(traces("BluetoothJNI"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Traces, BridgeTraceTest,
    ::testing::Values(
        TraceCase{"startScan",
                  true,
                  [] { BluetoothJNI_startScan(); },
                  {"BluetoothJNI_scanLeDevice", "BluetoothJNI_startScan()"}},
        TraceCase{"startScanWithoutJava",
                  false,
                  [] { BluetoothJNI_startScan(); },
                  {"BluetoothJNI_scanLeDevice", "BluetoothJNI_startScan()"}},
        TraceCase{"languageKeepsItsChineseText",
                  true,
                  [] { BluetoothJNI_Language(0); },
                  {"BluetoothJNI_Language语言测试---------------------------"}},
        TraceCase{"netWorkType",
                  true,
                  [] { UpdateJNI_getNetWorkType(); },
                  {"UpdateJNI_getNetWorkType--2-", "UpdateJNI_getNetWorkType-end"}},
        TraceCase{"netWorkTypeWithoutJava",
                  false,
                  [] { UpdateJNI_getNetWorkType(); },
                  {"UpdateJNI_getNetWorkType-end"}},
        TraceCase{
            "updateChannel", true, [] { UpdateJNI_getUpdateChannel(); }, {"UpdateJNI_getUpdateChannel---1"}},
        TraceCase{"updateChannelWithoutJava", false, [] { UpdateJNI_getUpdateChannel(); }, {}},
        TraceCase{"checkUpdate",
                  true,
                  [] { UpdateJNI_checkDornilUpdateVersion(1, 0); },
                  {"UpdateJNI_CheckDornilUpdateVersion-num-1-isTip-0-end"}},
        TraceCase{"toast", true, [] { UpdateJNI_showToast("done"); }, {"UpdateJNI_showToast--done-"}},
        TraceCase{"bluetoothOff",
                  true,
                  [] { BluetoothJNI_isBluetoothEnable(); },
                  {"BluetoothJNI_isBluetoothEnable"}},
        TraceCase{"bluetoothQueryWithoutJava", false, [] { BluetoothJNI_isBluetoothEnable(); }, {}}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

}  // namespace
