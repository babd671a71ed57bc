/*
 * Turns a panel name and a sensor into a ready pop-up node. The name selects a maker from a fixed
 * table, the maker runs the panel's two-phase creation, and the result gets its tag, its name and
 * its first data before the caller adds it to a scene.
 */
#include "sensors/SensorPanels.h"

#include <functional>
#include <map>

#include "sensors/BoardSensorLayer.h"
#include "sensors/CampassSensorLayer.h"
#include "sensors/ColorSensorLayer.h"
#include "sensors/CommonSensorLayer.h"
#include "sensors/FireSensorLayer.h"
#include "sensors/PKSensorLayer.h"
#include "sensors/SteeringSensorLayer.h"

namespace sensorpanels {

namespace {

// Widens the concrete panel pointer to the base type, so that the makers of different panels fit
// one map.
template <typename Panel>
ShowDataPhySensorLayer* make() {
    return ShowDataPhySensorLayer::createPanel<Panel>();
}

}  // namespace

engine::Node* create(const std::string& panelName, Sensor& sensor) {
    static const std::map<std::string, std::function<ShowDataPhySensorLayer*()>> makers = {
        {"ColorSensorLayer", make<ColorSensorLayer>},       {"FireSensorLayer", make<FireSensorLayer>},
        {"CampassSensorLayer", make<CampassSensorLayer>},   {"PKSensorLayer", make<PKSensorLayer>},
        {"SteeringSensorLayer", make<SteeringSensorLayer>}, {"BoardSensorLayer", make<BoardSensorLayer>},
        {"CommonSensorLayer", make<CommonSensorLayer>},
    };
    auto it = makers.find(panelName);
    if (it == makers.end()) return nullptr;
    // Null here means the panel's init failed and createPanel has already deleted it.
    ShowDataPhySensorLayer* panel = it->second();
    if (!panel) return nullptr;
    // The registry closes the open sensor view by this tag and name when the list is cleared.
    panel->setTag(888);
    panel->setName("SensorShowLayer_" + sensor.registerId);
    panel->initData(sensor);
    return panel;
}

}  // namespace sensorpanels
