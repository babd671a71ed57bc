/*
 * Forwards phone sensor requests to the Java bridge and hands back its answers unchanged. The
 * object keeps no readings, so each call asks the bridge again.
 */
#include "link/sensors/SensorPlugin.h"

#include "bridge/SDKCommonUtilsJNI.h"

SensorPlugin* SensorPlugin::create() { return engine::createAndInit<SensorPlugin>(); }

SensorPlugin::~SensorPlugin() = default;

bool SensorPlugin::init() {
    if (!SensorPluginBase::init()) {
        return false;
    }
    // SensorTool keeps a raw pointer to the plug-in and its destructor releases this reference. A
    // failed base init returns before the reference is taken.
    retain();
    return true;
}

bool SensorPlugin::isAudioEnable() { return SDKCommonUtilsJNI_isAudioEnable(); }

void SensorPlugin::settingAuidoEnable() { SDKCommonUtilsJNI_settingAuidoEnable(); }

bool SensorPlugin::isLocationEnable() { return SDKCommonUtilsJNI_isLocationEnable(); }

void SensorPlugin::settingLocationEnable() { SDKCommonUtilsJNI_settingAuidoEnable(); }

std::string SensorPlugin::gpslongitude() { return SDKCommonUtilsJNI_getLongitudeValue(); }

std::string SensorPlugin::gpslatitude() { return SDKCommonUtilsJNI_getLatitudeValue(); }

std::string SensorPlugin::soundSend(std::string /*text*/) { return SDKCommonUtilsJNI_getAudioSensorValue(); }

void SensorPlugin::stopSoundSend() { SDKCommonUtilsJNI_stopAudioRecord(); }

std::string SensorPlugin::lightSend(std::string /*text*/) { return SDKCommonUtilsJNI_getLightSensorValue(); }
