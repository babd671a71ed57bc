/*
 * Defines the defaulted destructor out of line, and nothing else.
 */
#include "program/sensors/SensorPluginBase.h"

SensorPluginBase::~SensorPluginBase() = default;
