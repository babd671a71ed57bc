// Feeds arbitrary bodies as the server's answer to a sensor's firmware query, read as the
// sensor setup reads it into the update record. A file name the record keeps as safe never
// leaves the sensor folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "../stored/FuzzFolder.h"
#include "app/JsonRead.h"
#include "config/ConfigDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writable("fuzz-sensor-reply");
    ConfigDataManager* config = ConfigDataManager::getInstance();
    rapidjson::Document reply;
    if (!jsonread::readJson(reply, reinterpret_cast<const char*>(data), size) || !reply.IsObject()) return 0;
    sensorUpdateStruct& record = config->getSensorUpdateData();
    record.fileName.clear();
    record.downAddress.clear();
    config->serverInitSensorLocal(reply);
    const std::string& name = config->getSensorUpdateData().fileName;
    if (ConfigDataManager::isSafeFileName(name) &&
        (name.find('/') != std::string::npos || name == ".." || name == "."))
        std::abort();
    return 0;
}
