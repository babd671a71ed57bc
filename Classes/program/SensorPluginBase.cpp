/*
 * Gives the base class its destructor, which adds no cleanup.
 */
#include "program/SensorPluginBase.h"

SensorPluginBase::~SensorPluginBase() = default;
