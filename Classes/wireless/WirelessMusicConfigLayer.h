#pragma once
// The sound panel of the car's settings (row 4): the app's sound effects (the configuration's
// app-effect flag, saved to config.json when the panel is left) and the phone's vibration while
// driving ("isZhengDong", stored at once).
#include "engine/Layer.h"
#include "wireless/WirelessBallSwitch.h"

namespace engine {
class Ref;
}

class WirelessMusicConfigLayer : public engine::Layer {
public:
    static constexpr const char* kVibrationKey = "isZhengDong";

    ENGINE_CREATE_FUNC(WirelessMusicConfigLayer)
    bool init() override;
    void onExit() override;
    // The hidden switches' value-changed handlers: sound effects, vibration.
    void switchChange(engine::Ref* sender, bool on);
    void switchChange1(engine::Ref* sender, bool on);

    const WirelessBallSwitch& getSoundSwitch() const { return m_sound; }
    const WirelessBallSwitch& getVibrationSwitch() const { return m_vibration; }

private:
    WirelessBallSwitch m_sound;
    WirelessBallSwitch m_vibration;
};
