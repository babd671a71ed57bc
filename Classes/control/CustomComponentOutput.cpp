// The custom joystick's command output: held directions and the moved servo become one rocker
// frame for the main controller or one batch of group messages for the wireless car's modules.
#include <algorithm>
#include <cmath>

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "control/CustomComponentBase.h"
#include "control/RemoteLinkPrompt.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "mesh/MeshCommandsBase.h"
#include "mesh/WirelessBlueService.h"

namespace gf {

namespace {

int carMode() { return ConfigDataManager::getInstance()->getCarMode(); }

// Items are compared with ==. For a list of bindings that means the same pointers in the same
// order, not equal settings.
template <typename List, typename T>
bool contains(const List& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

MeshCommandsBase* motorMessage(int group, int speed) {
    auto* message = new MeshCommandsBase();
    message->commandsControlGroupMortor(group, speed);
    return message;
}

MeshCommandsBase* servoMessage(int group, int angle) {
    auto* message = new MeshCommandsBase();
    message->commandsControlGroupStreer(group, angle);
    return message;
}

}  // namespace

void CustomComponentBase::addTouchBtn(ComponentType dir) {
    // resendTick() calls this again for a direction still held. Resetting the speeds only on first
    // entry keeps that from restarting the speed-up each time.
    if (!contains(mTouchDirVec, dir)) {
        for (ElectricMachineData* data : electricList(dir)) data->resetData();
        mTouchDirVec.push_back(dir);
    }
    if (!isScheduled(kAddSpeedKey)) schedule([this](float) { addSpeedTick(); }, kAddSpeedKey);
}

void CustomComponentBase::removeTouchBtn(ComponentType dir) {
    mTouchDirVec.erase(std::remove(mTouchDirVec.begin(), mTouchDirVec.end(), dir), mTouchDirVec.end());
}

void CustomComponentBase::addBtnToMap(ComponentType dir, engine::ui::Button* button) {
    mTouchBtnMap[dir] = button;
    if (!isScheduled(kResendKey)) schedule([this](float) { resendTick(); }, kResendKey);
}

// The entry is set to null, not erased, and resendTick() treats null as not held. Stopping the
// resend for the whole component fits a pad that holds one button at a time; the next
// addBtnToMap() schedules it again.
void CustomComponentBase::deleteBtnToMap(ComponentType dir, engine::ui::Button*) {
    mTouchBtnMap[dir] = nullptr;
    removeTouchBtn(dir);
    allTouchElectricVecRemoveData(electricList(dir));
    unschedule(kResendKey);
}

void CustomComponentBase::addSpeedTick() {
    // Loops over a copy, so a change to the held directions cannot disturb the iteration.
    for (ComponentType dir : std::vector<ComponentType>(mTouchDirVec))
        for (ElectricMachineData* data : electricList(dir)) data->addSpeed(mAddSpeedStep);
}

// Repeats the command while a button is held, because the add call sends even if the list is
// already present. For a car pad, the list added here is not what sendWirelessCarBaoWen() reads;
// that uses the single bindings entered by press(), and this tick just triggers the send.
void CustomComponentBase::resendTick() {
    for (const auto& entry : std::map<int, engine::ui::Button*>(mTouchBtnMap)) {
        const auto dir = static_cast<ComponentType>(entry.first);
        if (entry.second && entry.second->isHighlighted()) {
            addTouchBtn(dir);
            allTouchElectricVecAddData(electricList(dir));
        } else {
            removeTouchBtn(dir);
            allTouchElectricVecRemoveData(electricList(dir));
        }
    }
}

void CustomComponentBase::allTouchElectricVecAddData(const ElectricMachineList& list) {
    if (!contains(mAllTouchElectricVec, list)) mAllTouchElectricVec.push_back(list);
    sendBaoWen();
}

// The stored copy is found by comparing pointers, so the list must hold the same bindings as when
// it was added. The send happens even if nothing was removed, which is how the stop goes out.
void CustomComponentBase::allTouchElectricVecRemoveData(const ElectricMachineList& list) {
    auto found = std::find(mAllTouchElectricVec.begin(), mAllTouchElectricVec.end(), list);
    if (found != mAllTouchElectricVec.end()) mAllTouchElectricVec.erase(found);
    sendBaoWen();
}

// A null binding is ignored but the current state is still sent.
void CustomComponentBase::allTouchElectricVecAddSingleData(ElectricMachineData* data) {
    if (data && !contains(mSingleAllTouchElectricVec, data)) mSingleAllTouchElectricVec.push_back(data);
    sendBaoWen();
}

void CustomComponentBase::allTouchElectricVecRemoveSingleData(ElectricMachineData* data) {
    auto& list = mSingleAllTouchElectricVec;
    list.erase(std::remove(list.begin(), list.end(), data), list.end());
    sendBaoWen();
}

// Keeps the pointer without taking a reference, so the binding must stay alive until another one
// or null is set. Null means no servo is being moved.
void CustomComponentBase::setCurRudderData(RudderData* data) {
    sCurRudderData = data;
    sendBaoWen();
}

// The mode is read again on each send, so a switch takes effect with the next one. In any other
// mode nothing is sent.
void CustomComponentBase::sendBaoWen() {
    const int mode = carMode();
    if (mode == CarModeKitRobot) sendSuvCarWen();
    if (mode == CarModeWirelessCar) sendWirelessCarBaoWen();
}

// Sends the whole state each time: four motor speeds plus at most one servo per frame. A servo
// being moved comes first; otherwise each auto-back entry gets its own frame with the same motor
// speeds; otherwise the frame carries motors only.
void CustomComponentBase::sendSuvCarWen() {
    ElectricMachineList buckets[4];
    for (const ElectricMachineList& list : mAllTouchElectricVec)
        for (ElectricMachineData* data : list)
            if (data->ID >= 0 && data->ID <= 3) buckets[data->ID].push_back(data);
    int m[4];
    for (int i = 0; i < 4; ++i) m[i] = getMarchineTrueSpeed(buckets[i]);
    BlueService* link = BlueService::getInstance();
    if (sCurRudderData) {
        const float a = sCurRudderData->curAngle;
        const int whole = static_cast<int>(a);
        // The angle is split into a high byte, a low byte and hundredths: 300.5 becomes 1, 44 and
        // 50, since 1 * 256 + 44 = 300.
        const int hundredths = static_cast<int>((a - static_cast<float>(whole)) * 100.0f);
        link->moveSuvStrAndMotorCustomJoy(m[0], m[1], m[2], m[3], 1, sCurRudderData->getIntRegisterNum(), 1,
                                          whole >> 8, whole & 0xFF, hundredths);
    } else if (!sAutoBackDuojiRegidterNumMap.empty()) {
        for (const auto& entry : sAutoBackDuojiRegidterNumMap)
            link->moveSuvStrAndMotorCustomJoy(m[0], m[1], m[2], m[3], 1, entry.first, 1, entry.second >> 8,
                                              entry.second & 0xFF, 0);
    } else {
        link->moveSuvStrAndMotorCustomJoy(m[0], m[1], m[2], m[3], 255, 0, 0, 0, 0, 0);
    }
}

// Merges the bindings on one motor into a single value: the strongest of each dirType is kept, and
// the two are then offset against each other. The scale depends on the mode, and a mode other than
// these two gives 0.
int CustomComponentBase::getMarchineTrueSpeed(const ElectricMachineList& list) {
    const int mode = carMode();
    if (mode == CarModeKitRobot) {
        int forward = 128;
        int reverse = 128;
        for (const ElectricMachineData* data : list) {
            if (data->dirType == 0) forward = std::min(std::max(forward, data->getSpeed()), 255);
            if (data->dirType == 1) reverse = std::min(std::min(reverse, data->getSpeed()), 128);
        }
        // 128 is standstill, higher is forward and lower is reverse. Forward 200 alone gives 200,
        // 200 against 100 gives 172, and an empty list gives 128.
        return forward + reverse - 128;
    }
    if (mode == CarModeWirelessCar) {
        int reverse = 1;
        int forward = 101;
        for (const ElectricMachineData* data : list) {
            if (data->dirType == 1) reverse = std::max(std::max(reverse, data->getSpeed()), 1);
            if (data->dirType == 0) forward = std::max(std::max(forward, data->getSpeed()), 101);
        }
        // Here reverse speeds count up from 1 and forward speeds from 101, so d is the difference
        // of the two strengths. Forward 150 alone gives d = 49 and returns 150; reverse 60 alone
        // gives -59 and returns 60; both together give -10 and return 11. An empty list gives 101.
        const int d = forward - reverse - 100;
        return d >= 0 ? d + 101 : 1 - d;
    }
    return 0;
}

// Car bindings carry their group as ID, so this collects the held ones per group. A moved servo
// takes precedence over an auto-back one, and of the auto-back entries only the lowest key is
// used. When nothing is held or returning, the queue is cleared and all devices are stopped.
void CustomComponentBase::sendWirelessCarBaoWen() {
    std::map<int, ElectricMachineList> groups;
    for (ElectricMachineData* data : mSingleAllTouchElectricVec) groups[data->ID].push_back(data);
    if (sCurRudderData) {
        // The cast drops the fraction: 72.9 is sent as 72.
        updateCommandsVec(groups, sCurRudderData->rudder_id, static_cast<int>(sCurRudderData->curAngle));
    } else if (!sAutoBackDuoJiMeshAddMap.empty()) {
        updateCommandsVec(groups, sAutoBackDuoJiMeshAddMap.begin()->first, kCentreAngle);
    } else if (!groups.empty()) {
        updateCommandsVec(groups, kNoServo, -1);
    } else {
        WirelessBlueService* link = WirelessBlueService::getInstance();
        link->clearCommandsVec();
        link->stopAllDevice();
    }
}

// Builds one batch and hands it over in a single call. An angle of -1 means there is no servo
// message, in which case servoGroup is unused.
void CustomComponentBase::updateCommandsVec(const std::map<int, ElectricMachineList>& groups, int servoGroup,
                                            int angle) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    std::vector<MeshCommandsBase*> batch;
    if (!groups.empty()) {
        for (const auto& entry : groups)
            batch.push_back(motorMessage(entry.first, getMarchineTrueSpeed(entry.second)));
        // Motor groups that nothing drives are stopped.
        const std::map<int, int>& kinds = link->getGroupMap();
        // If group 2 is driven and the link lists groups 1 and 2 as kind 1, the batch holds the
        // speed for 2 and then a 0 for 1. Groups of another kind, or not listed, get no stop.
        for (int group = 1; group <= 6; ++group) {
            auto kind = kinds.find(group);
            if (kind != kinds.end() && kind->second == 1 && !groups.count(group))
                batch.push_back(motorMessage(group, 0));
        }
        if (angle != -1) batch.push_back(servoMessage(servoGroup, angle));
    } else if (angle != -1) {
        batch.push_back(servoMessage(servoGroup, angle));
        // With a servo but no driven motor, one message to the shared motor address replaces the
        // stops per group.
        batch.push_back(motorMessage(link->getMotorGroupAddress(), 0));
    }
    link->UpdateCommandsVec(batch);
}

// The result says whether a touch may go ahead, not strictly whether a device is connected. The
// kit robot refuses it until the handshake is done; the wireless car shows a message but still
// returns true, so its pads and sliders keep reacting; other modes are not checked.
bool CustomComponentBase::checkBlueToothConnect() {
    const int mode = carMode();
    if (mode == CarModeKitRobot) {
        if (BlueService::getInstance()->getIsShakeHands()) return true;
        // The scene is looked up when the delay has run out, so the prompt appears on whichever
        // scene is running then.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(RemoteLinkPrompt::kDelay), engine::CallFunc::create([] {
                RemoteLinkPrompt::show(engine::Director::getInstance()->getRunningScene());
            }),
            nullptr));
        return false;
    }
    if (mode == CarModeWirelessCar) {
        if (WirelessBlueService::getInstance()->getCurConnectDevice()) return true;
        CultrureService* texts = CultrureService::getInstance();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        PopMenu* box = PopMenu::create("", texts->getString("tip_no_device"), texts->getString("OK"), "", 1,
                                       nullptr, nullptr);
        if (box && scene) scene->addChild(box, 9999);
        return true;
    }
    return true;
}

}  // namespace gf
