// Scanning, connecting, the handshake and disconnection.
#include "link/BlueService.h"

#include <algorithm>

#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "app/base/CultrureService.h"
#include "bridge/plugin/BluePlugin.h"
#include "engine/EventCustom.h"
#include "engine/Log.h"
#include "link/commands/QVConnectCommand.h"

namespace {

// Above every screen and its overlays.
constexpr int kNotConnectedZOrder = 10000;

// Second "&" field of a found-device text; false when the text has none.
bool addressOf(const std::string& device, std::string* address) {
    const std::size_t first = device.find('&');
    if (first == std::string::npos) return false;
    const std::size_t second = device.find('&', first + 1);
    *address = device.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return true;
}

}  // namespace

void BlueService::scan() { plugin_->scan(); }

void BlueService::stopScan() { plugin_->stopScan(); }

void BlueService::connect(std::string address) {
    engine::log("fir->mac %s", address.c_str());
    plugin_->connect(std::move(address));
}

void BlueService::resumeConnect(std::string address) { plugin_->resumeConnect(std::move(address)); }

void BlueService::disconnect() {
    if (!m_IsConnected) return;
    plugin_->disconnect();
    m_CurStatusOfBluetooth = BluetoothStatusDisconnectAsked;
}

void BlueService::bluetoothClose() {
    plugin_->bluetoothClose();
    m_IsConnected = false;
    m_IsShakeHands = false;
}

bool BlueService::isBluetoothEnable() { return plugin_->isBluetoothEnable(); }

void BlueService::enableBluetooth() { plugin_->enableBluetooth(); }

void BlueService::sendBytes(const unsigned char* frame) {
    if (!frame) return;
    Frame copy;
    std::copy(frame, frame + kFrameSize, copy.begin());
    plugin_->sendBytes(copy.data());
}

void BlueService::delayTimesendBytes(float /*seconds*/, const unsigned char* /*frame*/) {}

void BlueService::writeFrame(const Frame& frame) {
    Frame copy = frame;
    plugin_->sendBytes(copy.data());
}

bool BlueService::isBlueConnectAndNotice() {
    if (m_IsShakeHands) return true;
    AudioCache::getInstance()->playEffect("warn.wav", false);
    if (hooks().showPrompt) {
        auto* texts = CultrureService::getInstance();
        LinkPrompt prompt;
        prompt.content = texts->getString("Bluetooth not connected");
        prompt.confirmText = texts->getString("Connect");
        prompt.cancelText = texts->getString("Cancel");
        prompt.buttons = LinkPrompt::CancelAndConfirm;
        prompt.zOrder = kNotConnectedZOrder;
        prompt.onConfirm = [] {
            GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer, 0);
        };
        hooks().showPrompt(std::move(prompt));
    }
    return false;
}

void BlueService::foundedDeviceChanged(std::string device) {
    std::string address;
    if (!addressOf(device, &address)) return;
    // The radar screen takes every report at once, as the text the lists get; the
    // text lives only while the event is dispatched.
    raise(LinkEvent::BlueNameEvent, const_cast<char*>(device.c_str()));
    if (engine::EventCustom* found = events_[static_cast<std::size_t>(LinkEvent::BlueNameEvent)]) {
        found->setUserData(nullptr);
    }
    for (std::string& waiting : foundDevices_) {
        std::string waitingAddress;
        if (addressOf(waiting, &waitingAddress) && waitingAddress == address) {
            waiting = std::move(device);
            return;
        }
    }
    foundDevices_.push_back(std::move(device));
}

void BlueService::deviceConnected(std::string /*first*/, std::string /*second*/) {
    m_IsConnected = true;
    raise(LinkEvent::DeviceConnected);
}

void BlueService::shakeHandsCallfun(int /*value*/) { writeFrame(QVConnectCommand().toFrame()); }

void BlueService::deviceConnectedFailed() { raise(LinkEvent::DeviceConnectedFailed); }

void BlueService::deviceDisconnected() {
    resetVariable();
    if (m_DisconnectState == DisconnectAnnounced) {
        raise(LinkEvent::DeviceDisconnected);
    } else if (m_DisconnectState == DisconnectSilent) {
        m_DisconnectState = DisconnectAnnounced;
    }
    raise(LinkEvent::DeviceAllDisconnected);
    // The overlay has told the user; a sensor update cut off here is over.
    endSensorUpdate();
}

void BlueService::deviceVoltageChanged(double value) { raise(LinkEvent::DeviceVoltage, &value); }

void BlueService::deviceBluetoothState(int /*state*/) {}

void BlueService::deviceChargingMode(voltageDisplayType /*kind*/) { raise(LinkEvent::ChargingModeEvent); }

void BlueService::deviceShakeHandle() { raise(LinkEvent::DeviceShakeHandle); }
