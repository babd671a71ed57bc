// The connected-robot model: a fresh robot object on every connection, none
// after a disconnection.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "link/BlueService.h"
#include "link/QVDataModelService.h"
#include "link/QVRobot.h"
#include "support/EngineFixture.h"

namespace {

class RobotModel : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        QVDataModelService::destroyInstance();
        EngineFixture::TearDown();
    }
    void raise(LinkEvent event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            BlueService::eventName(event));
        step();  // the autorelease pool drains
    }
};

TEST_F(RobotModel, EachConnectionReplacesTheRobotAndKeepsExactlyOne) {
    QVDataModelService* model = QVDataModelService::getInstance();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(QVDataModelService::getInstance(), model);
    ASSERT_NE(model->getConnectedRobot(), nullptr) << "one from the start";
    raise(LinkEvent::DeviceConnected);
    QVRobot* first = model->getConnectedRobot();
    first->retain();
    raise(LinkEvent::DeviceConnected);
    QVRobot* robot = model->getConnectedRobot();
    ASSERT_NE(robot, nullptr);
    EXPECT_NE(robot, first);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the earlier robot was given up";
    first->release();
    EXPECT_EQ(robot->getReferenceCount(), 1u);
    EXPECT_EQ(robot->getFirstText(), "tempRobot");
    EXPECT_EQ(robot->getSecondText(), "tempTest");
    EXPECT_EQ(robot->getElectricity(), 0);
    robot->setElectricity(73);
    EXPECT_EQ(robot->getElectricity(), 73);
}

TEST_F(RobotModel, DisconnectionsLeaveNoRobotAndRepeatHarmlessly) {
    QVDataModelService* model = QVDataModelService::getInstance();
    raise(LinkEvent::DeviceDisconnected);
    EXPECT_EQ(model->getConnectedRobot(), nullptr);
    raise(LinkEvent::DeviceDisconnected);
    EXPECT_EQ(model->getConnectedRobot(), nullptr);
    raise(LinkEvent::DeviceConnected);
    EXPECT_NE(model->getConnectedRobot(), nullptr);
    // Gone with its listeners: later events reach nothing.
    QVDataModelService::destroyInstance();
    raise(LinkEvent::DeviceConnected);
    raise(LinkEvent::DeviceDisconnected);
}

}  // namespace
