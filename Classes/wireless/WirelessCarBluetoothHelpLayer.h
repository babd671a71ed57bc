#pragma once
// The Bluetooth help pop-up of the manual connection screen: a title, how to connect, and OK.
#include "engine/Layer.h"

class WirelessCarBluetoothHelpLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarBlueToothIntro";
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(WirelessCarBluetoothHelpLayer)
    bool init() override;
    void adaptUI();

private:
    engine::Node* m_root = nullptr;
};
