/*
 * Gives the plug-in base its destructor, which does nothing extra.
 */
#include "link/sensors/SensorPluginBase.h"

SensorPluginBase::~SensorPluginBase() = default;
