#pragma once
// What the controller link asks of the sensor row whose firmware it sends: the row's sensor,
// so the new version lands on that sensor's registry entry, and the end of the row's update
// button. The row is a node the link keeps one reference to while the transfer runs.
#include "link/records/Sensor.h"

class SensorUpdateTarget {
public:
    virtual ~SensorUpdateTarget() = default;

    // The row's own record of its sensor (type code and register id name it in the registry).
    virtual const Sensor& getSensor() const = 0;
    // The transfer succeeded: the row's update button goes for good.
    virtual void deleteUpdateBg() = 0;
};
