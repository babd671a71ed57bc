// Display texts of sensor values for the sensor screens' rows and pop-ups.
#include "link/sensors/SensorTool.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// printf into a text of whatever length the value needs ("%.2f" of 1e300 too).
std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, again);
        out.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

// As the C library reads a decimal: leading blanks, the longest number, else 0.
double decimal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// "0x36" and "36" both give 0x36; a text that does not read gives 0.
unsigned typeCode(const std::string& typeText) {
    return static_cast<unsigned>(std::strtoul(typeText.c_str(), nullptr, 16));
}

const char kDegree[] = "%.2f\u00b0";

}  // namespace

std::string SensorTool::getSensorValueByData(Sensor& sensor) {
    const std::string value = sensor.valueText;
    switch (typeCode(sensor.typeText)) {
        case 0x32:
        case 0x39:
            return format(kDegree, decimal(value));
        case 0x33:
        case 0x34:
        case 0x35:
            return format("%.2f cm/s2", decimal(value));
        case 0x36:
        case 0x37:
        case 0x38:
            return format("%.2f dps", decimal(value));
        case 0x3D:
            return format("%.2f", decimal(value));
        case 0x8C:
            return format(kDegree, decimal(gpslongitude()));
        case 0x8D:
            return format(kDegree, decimal(gpslatitude()));
        case 0x8E:
            return getTime();
        case 0x92:
            return lightText();
        case 0x93:
            return format("%.2fdB", decimal(soundSend("")));
        default:
            return value;
    }
}

std::string SensorTool::getSensorValue(int type) {
    switch (type) {
        case 0x8C:
            return format(" %.2f\u00b0", decimal(gpslongitude()));
        case 0x8D:
            return format(" %.2f\u00b0", decimal(gpslatitude()));
        case 0x8E:
            return getTime();
        case 0x92:
            return lightText();
        case 0x93:
            return format("%.2fdB", decimal(soundSend("")));
        case 0x32:
            return std::string();
        default:
            return "不可用";
    }
}

std::string SensorTool::lightText() {
    // A whole number is shown as the phone gave it.
    const std::string light = lightSend("");
    return light.find('.') == std::string::npos ? light : format("%.2f", decimal(light));
}
