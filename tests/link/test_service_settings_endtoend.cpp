// Configuration commands sent to the simulated controller through the Java
// part: the balance parameters come back in the PID reply, a calibration step
// is confirmed, an image arrives whole, a cube solution is paced by the
// controller's move-done reports and the volume shows in its settings report.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ServiceTestKit.h"
#include "SimulatedLinkKit.h"
#include "config/ConfigDataManager.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using linktest::EventLog;

namespace {

// Fixture with a connected simulated controller. A test calls the service, lets simulated time
// pass with sim_->run(), then reads the controller's side through sim_->controller() and the app's
// side from the singletons.
class SettingsEndToEnd : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The service is a singleton and outlives a test, so it is reset before the new link
        // connects to it.
        testsupport::resetAppSingletons();
        sim_ = std::make_unique<simlink::SimulatedLink>();
        ASSERT_TRUE(sim_->connect());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the link goes first, then the singletons are reset, and the
        // engine goes last.
        sim_.reset();
        testsupport::resetAppSingletons();
        EngineFixture::TearDown();
    }
    BlueService* link() const { return BlueService::getInstance(); }
    testsupport::TempDir dir_;  // a writable folder of this test alone
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

TEST_F(SettingsEndToEnd, BalanceParametersSetAreReportedBackByThePidRequest) {
    EventLog pid(BlueService::eventName(LinkEvent::RequestPID), 20);
    // A setter takes its value as three bytes, high one first: 0x01, 0x02, 0x03 must come back as
    // 0x010203, and 0x00, 0x04, 0x05 as 0x0405. The values differ from setter to setter, so a
    // mix-up between two parameters would show.
    link()->SetAngleAPCallfunc(0x01, 0x02, 0x03);
    link()->SetAngleADCallfunc(0x00, 0x04, 0x05);
    link()->SetSpeedSPCallfunc(0x06, 0x07, 0x08);
    link()->SetSpeedSICallfunc(0x00, 0x09, 0x0A);
    link()->SetHeartAngleCallfunc(0x00, 0x12, 0x34);
    link()->SetSpeedCallfunc(0x00, 0x00, 0x2A);
    link()->SetPIDCallfunc(1);
    link()->GetPIDCallfunc();
    // No simulated time passes between the eight calls above, so this one second has to carry all
    // their frames and both reports.
    sim_->run(1.0);
    // The controller answers the save with a report, and the request with another.
    ASSERT_EQ(pid.count(), 2u);
    auto* config = ConfigDataManager::getInstance();
    EXPECT_EQ(config->getPidAP(), 0x010203);
    EXPECT_EQ(config->getPidAD(), 0x0405);
    EXPECT_EQ(config->getPidSP(), 0x060708);
    EXPECT_EQ(config->getPidSI(), 0x090A);
    EXPECT_EQ(config->getPidAngle(), 0x1234);
    EXPECT_EQ(config->getPidSpeed(), 0x2A);
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.balance().saved; }), 1);
}

TEST_F(SettingsEndToEnd, ACalibrationStepIsConfirmed) {
    EventLog confirmed(BlueService::eventName(LinkEvent::CorrectionSix), 1);
    link()->CalibrationCallfunc(3, 1);
    sim_->run(0.5);
    ASSERT_EQ(confirmed.count(), 1u);
    // The confirmation brings back the first argument of the call, 3, and not the second.
    EXPECT_EQ(confirmed.seen[0][0], 3);
}

TEST_F(SettingsEndToEnd, AnImageArrivesRowByRow) {
    std::vector<int> values;
    // The values run from 0x40 to 0x52: two full rows, with 0x50 to 0x52 left over. The second row
    // is therefore 0x40 + 8 = 0x48 up to 0x40 + 15 = 0x4F.
    for (int i = 0; i < 19; ++i) values.push_back(0x40 + i);
    link()->ImagedisplayCallfun(values);
    sim_->run(1.0);
    const auto rows = sim_->controller([](sim::SimulatedController& c) { return c.image(); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], 0x48);
    EXPECT_EQ(rows[1][7], 0x4F);
}

TEST_F(SettingsEndToEnd, ACubeSolutionWaitsForEachMoveToBeDone) {
    link()->CubeReduction({cubestr{"R", ""}, cubestr{"U", "'"}, cubestr{"F", "2"}});
    // Long enough for the first move to arrive but too short for its done report to release the
    // second. A faster simulated move would upset this check.
    sim_->run(0.1);
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.cubeMoves(); }), 1u)
        << "the next move waits for the report";
    sim_->run(2.0);
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.cubeMoves(); }), 3u);
    EXPECT_TRUE(link()->getCubeStructVec().empty());
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.pacingOverruns(); }), 0u);
}

TEST_F(SettingsEndToEnd, TheVolumeShowsInTheNextSettingsReport) {
    link()->volumeCallfunc(12);
    link()->speechCallfunc(1);
    sim_->run(0.5);
    // The controller is told directly to send its report; the service does not ask for it here.
    // The volume then has to reach both the config manager and the service.
    sim_->controller([](sim::SimulatedController& c) { return c.sendSettings(); });
    sim_->run(0.3);
    EXPECT_DOUBLE_EQ(ConfigDataManager::getInstance()->getRobotVolume(), 12.0);
    EXPECT_EQ(link()->getRobotVolumes(), 12.0);
}

}  // namespace
