#pragma once
// The blocks that read a registered sensor, set a colour sensor's light, work
// a controller timer, read the phone's clock, the phone's and the
// controller's own sensors, and exchange a value with the host or a slave.
// Everything they do is their rows (SensorBlocks.cpp, PhoneBlocks.cpp).
#include "program/blocks/DeviceElement.h"

class LaserSensorElement : public DeviceElement {};
class ColorSensorElement : public DeviceElement {};
class WLColorSensorElement : public DeviceElement {};
class SixAxisSensorElement : public DeviceElement {};
class FireSensorElement : public DeviceElement {};
class CompassSensorElement : public DeviceElement {};
class PKSensorElement : public DeviceElement {};

class ColorSensorRGBElement : public DeviceElement {};
class ColorSensorVTRGBElement : public DeviceElement {};
class ColorSensorNTRGBElement : public DeviceElement {};

class TimerSensorElement : public DeviceElement {};
class SlaveSensorElement : public DeviceElement {};

// A block whose sensor is fixed (the phone clock, the sound sensor): its
// sensor button stays greyed and never enabled, whatever the layout does.
class FixedSensorElement : public DeviceElement {
public:
    void changedData() override;
};

class VTimeSensorElement : public FixedSensorElement {};
// The phone-sensor and built-in-sensor blocks change their icon with the
// sensor they read.
class IconSensorElement : public DeviceElement {
public:
    virtual engine::Node* getImgIcon() const { return m_imgIcon; }
    virtual void setImgIcon(engine::Node* icon) { m_imgIcon = icon; }

protected:
    bool initUI() override;

private:
    engine::Node* m_imgIcon = nullptr;
};

class VirtualSensorElement : public IconSensorElement {};
class MasterSensorElement : public IconSensorElement {};
class MICSensorElement : public FixedSensorElement {};

class VirBtnSensorElement : public DeviceElement {};
class SliderBtnSensorElement : public DeviceElement {};
