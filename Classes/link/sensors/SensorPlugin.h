#pragma once

#include <string>

#include "link/sensors/SensorPluginBase.h"

// The phone's microphone, light sensor and location, reached through the Java
// bridge. Every phone operation forwards to one bridge call and returns what
// it returns: a missing Java method gives false or an empty text, or does
// nothing. Engine thread only.
class SensorPlugin : public SensorPluginBase {
public:
    static SensorPlugin* create();

    ~SensorPlugin() override;
    // Keeps the plug-in for the rest of the run (a reference on itself).
    bool init() override;

    bool isAudioEnable();
    void settingAuidoEnable();
    bool isLocationEnable();
    // The phone offers a single permission request; the location tip uses it too.
    void settingLocationEnable();
    std::string gpslongitude();
    std::string gpslatitude();
    // The argument is not passed on.
    std::string soundSend(std::string text);
    void stopSoundSend();
    std::string lightSend(std::string text);
};
