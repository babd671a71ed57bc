#pragma once
// The live-value panels by name, as a sensor row opens them.
#include <string>

struct Sensor;

namespace engine {
class Node;
}  // namespace engine

namespace sensorpanels {

// A new panel of that name showing the sensor, or null for an unknown name or a failed build.
engine::Node* create(const std::string& panelName, Sensor& sensor);

}  // namespace sensorpanels
