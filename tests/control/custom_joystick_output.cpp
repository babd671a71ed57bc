// The custom joystick's bindings and what they send: speed bytes, the combination of bindings
// of one motor, and the rocker frame the controller takes on its next idle frame.
#include <gtest/gtest.h>

#include "../link/ServiceTestKit.h"
#include "control/CustomComponentBase.h"

using namespace linktest;

namespace {

// Checks the numbers a binding turns into, from a single speed byte up to the frame handed to the
// link. Bindings are built by hand, fed to the static lists of CustomComponentBase, and the frames
// that onIdle returns are compared with ones built by rocker. The car mode and those static lists
// are shared by the whole process, so the fixture sets them before a test and empties the lists
// after it. A test that expects frames calls shakeHands first.
class BindingTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        gf::CustomComponentBase::resetData();
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
    }
    // The static lists are emptied first, while the bindings they may point at are still alive;
    // then the fixture gives up its own references.
    void TearDown() override {
        gf::CustomComponentBase::resetData();
        for (ElectricMachineData* data : made_) data->release();
        for (RudderData* data : servos_) data->release();
        LinkTest::TearDown();
    }
    // Type 1 is a constant speed taken from turnSpeed, type 2 one that climbs in curSpeed. The
    // fixture owns the result until TearDown.
    ElectricMachineData* motor(int id, int dir, int type, int speed) {
        auto* data = new ElectricMachineData(id);
        data->dirType = dir;
        data->turnType = type;
        data->turnSpeed = speed;
        made_.push_back(data);
        return data;
    }
    RudderData* servo(const char* reg, float angle) {
        auto* data = new RudderData();
        data->rudder_registeNum = reg;
        data->curAngle = angle;
        servos_.push_back(data);
        return data;
    }
    // Needs exactly ten values. The first four are the bytes of motors 0 to 3, at places 4, 6, 9
    // and 10; the other six, at 11 to 16, describe the servo.
    static Frame rocker(std::vector<int> ten) {
        const int at[10] = {4, 6, 9, 10, 11, 12, 13, 14, 15, 16};
        std::map<int, int> bytes;
        for (int i = 0; i < 10; ++i) bytes[at[i]] = ten[static_cast<std::size_t>(i)];
        return make(2, 2, 0, bytes);
    }
    std::vector<ElectricMachineData*> made_;
    std::vector<RudderData*> servos_;
};

struct SpeedCase {
    int carMode, dirType, turnType, turnSpeed, curSpeed, expected;
};

// In mode 0 direction 0 adds to 128 and direction 1 subtracts: 128 + 127 = 255, 128 - 127 = 1. In
// mode 1 they count up from 101 and from 1 and stop at 199 and 99, so 40 gives 141 while 100 and
// 127 both give 199. Type 2 rows count with curSpeed instead of turnSpeed.
TEST_F(BindingTest, SpeedBytesFollowTheCarModeReadAtTheCall) {
    const SpeedCase cases[] = {
        {0, 0, 1, 127, 0, 255}, {0, 1, 1, 127, 0, 1},    {0, 0, 2, 127, 0, 128}, {0, 0, 2, 50, 90, 218},
        {0, -1, 1, 127, 0, 0},  {0, 5, 1, 127, 0, 128},  {1, 0, 1, 100, 0, 199}, {1, 1, 1, 100, 0, 99},
        {1, 0, 1, 0, 0, 101},   {1, 1, 1, 0, 0, 1},      {1, -1, 1, 100, 0, 0},  {1, 7, 1, 100, 0, 0},
        {1, 0, 1, 127, 0, 199}, {1, 0, 2, 100, 40, 141},
    };
    for (const SpeedCase& c : cases) {
        ConfigDataManager::getInstance()->setCarMode(c.carMode);
        ElectricMachineData* data = motor(0, c.dirType, c.turnType, c.turnSpeed);
        data->curSpeed = c.curSpeed;
        EXPECT_EQ(data->getSpeed(), c.expected)
            << "mode " << c.carMode << " dir " << c.dirType << " speed " << c.turnSpeed;
    }
}

TEST_F(BindingTest, AnAcceleratingBindingClimbsToTheModesFullSpeedAndAConstantOneNeverMoves) {
    ElectricMachineData* climbing = motor(0, 0, 2, 10);
    climbing->resetData();
    EXPECT_EQ(climbing->getSpeed(), 128);
    // The binding's own turnSpeed of 10 plays no part: 127 steps of 1 give 128 + 127 = 255, and a
    // further 5 changes nothing.
    for (int i = 0; i < 127; ++i) climbing->addSpeed(1);
    EXPECT_EQ(climbing->getSpeed(), 255);
    climbing->addSpeed(5);
    EXPECT_EQ(climbing->curSpeed, 127);

    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    // The limit is applied on the next addSpeed after the mode changes, so 127 + 1 drops to 100.
    climbing->addSpeed(1);
    EXPECT_EQ(climbing->curSpeed, 100);
    ElectricMachineData* constant = motor(0, 0, 1, 60);
    constant->curSpeed = 3;
    constant->resetData();
    constant->addSpeed(50);
    EXPECT_EQ(constant->curSpeed, 3);
}

// Kinds run from 0 to 9; 10 and -1 are the nearest values outside.
TEST_F(BindingTest, TheFactoryMakesNothingOutsideTheTenKinds) {
    EXPECT_EQ(gf::CustomComponentBase::createCustomComponentByType(static_cast<gf::CustomCompType>(10)),
              nullptr);
    EXPECT_EQ(gf::CustomComponentBase::createCustomComponentByType(static_cast<gf::CustomCompType>(-1)),
              nullptr);
    EXPECT_EQ(gf::findComponentKind(4)->layout, std::string("Scene/CustomPonentScene/ComponentverRudder"));
}

// Text that is empty or not hexadecimal reads as 0, while "1A" is 16 + 10 = 26.
TEST_F(BindingTest, RegisterTextsReadAsHexadecimal) {
    EXPECT_EQ(servo("1A", 0)->getIntRegisterNum(), 26);
    EXPECT_EQ(servo("", 0)->getIntRegisterNum(), 0);
    EXPECT_EQ(servo("zz", 0)->getIntRegisterNum(), 0);
}

struct CombineCase {
    int carMode;
    std::vector<std::pair<int, int>> bindings;  // (dirType, constant speed)
    int expected;
};

// Each side counts with its largest speed and the sides are subtracted. In mode 0, 100 against 50
// gives 128 + 50 = 178, and 20 with 90 on one side gives 128 + 90 = 218. In mode 1 the sign picks
// the base: 49 - 29 = 20 gives 101 + 20 = 121, and 9 - 49 = -40 gives 1 + 40 = 41.
TEST_F(BindingTest, BindingsOfOneMotorCombineBySide) {
    const CombineCase cases[] = {
        {0, {}, 128},
        {0, {{0, 100}, {1, 50}}, 178},
        {0, {{0, 127}, {1, 127}}, 128},
        {0, {{0, 20}, {0, 90}}, 218},
        {0, {{1, 10}, {1, 60}}, 68},
        {1, {}, 101},
        {1, {{0, 98}}, 199},
        {1, {{1, 98}}, 99},
        {1, {{0, 49}, {1, 29}}, 121},
        {1, {{0, 9}, {1, 49}}, 41},
    };
    for (const CombineCase& c : cases) {
        ConfigDataManager::getInstance()->setCarMode(c.carMode);
        gf::ElectricMachineList list;
        for (const auto& b : c.bindings) list.push_back(motor(0, b.first, 1, b.second));
        EXPECT_EQ(gf::CustomComponentBase::getMarchineTrueSpeed(list), c.expected) << "case " << &c - cases;
    }
    // A mode other than 0 and 1 yields 0 even with a binding held.
    ConfigDataManager::getInstance()->setCarMode(2);
    EXPECT_EQ(gf::CustomComponentBase::getMarchineTrueSpeed({motor(0, 0, 1, 5)}), 0);
}

TEST_F(BindingTest, NothingHeldSendsStopOnEveryMotorAndNoServo) {
    shakeHands();
    gf::CustomComponentBase::sendBaoWen();
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 255, 0, 0, 0, 0, 0})}));
}

TEST_F(BindingTest, HeldMotorsGoToTheirPlacesAndOnlyTheLatestStateWaits) {
    shakeHands();
    // Motor 0 gathers two bindings over the two calls, 128 + 100 - 50 = 178, and motor 2 gets 128
    // - 27 = 101. Motor 9 has no place in the frame and adds no entry.
    gf::CustomComponentBase::allTouchElectricVecAddData({motor(0, 0, 1, 100), motor(2, 1, 1, 27)});
    gf::CustomComponentBase::allTouchElectricVecAddData({motor(0, 1, 1, 50), motor(9, 0, 1, 5)});
    EXPECT_EQ(gf::CustomComponentBase::mAllTouchElectricVec.size(), 2u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({178, 128, 101, 128, 255, 0, 0, 0, 0, 0})}));
    // The waiting frame is taken once; a second idle finds nothing.
    EXPECT_TRUE(onIdle().empty());
}

// The register text is read as hexadecimal, so "12" travels as 0x12. 45.5 splits into 0x002D = 45
// and 0x32 = 50; -0.5 into 0 and 0xCE, which is -50 as a signed byte; -100 into 0xFF9C and 0.
TEST_F(BindingTest, TheServoAngleTravelsAsWholeDegreesAndSignedHundredths) {
    shakeHands();
    gf::CustomComponentBase::setCurRudderData(servo("12", 45.5f));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 1, 0x12, 1, 0x00, 0x2D, 0x32})}));
    gf::CustomComponentBase::setCurRudderData(servo("3", -0.5f));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 1, 3, 1, 0x00, 0x00, 0xCE})}));
    gf::CustomComponentBase::setCurRudderData(servo("3", -100.0f));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 1, 3, 1, 0xFF, 0x9C, 0x00})}));
}

TEST_F(BindingTest, AnAutoReturnEntryRidesOnLaterFramesUntilReplacedOrRemoved) {
    shakeHands();
    gf::CustomComponentBase::sAutoBackDuojiRegidterNumVecAddData(3, 0);
    // Takes the place of the entry for register 3, so the count stays at 1.
    gf::CustomComponentBase::sAutoBackDuojiRegidterNumVecAddData(0x12, 0);
    EXPECT_EQ(gf::CustomComponentBase::sAutoBackDuojiRegidterNumMap.size(), 1u);
    // With no servo held, the entry that remains fills the servo bytes.
    gf::CustomComponentBase::setCurRudderData(nullptr);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 1, 0x12, 1, 0, 0, 0})}));
    gf::CustomComponentBase::sAutoBackDuojiRegidterNumVecDeleteData(0x12, 0);
    gf::CustomComponentBase::sendBaoWen();
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({128, 128, 128, 128, 255, 0, 0, 0, 0, 0})}));
}

}  // namespace
