#pragma once

#include <string>

// The sensor-firmware update in progress: nine texts, a plain value.
struct sensorUpdateStruct {
    std::string fileName;         // "filename" of the server's reply
    std::string registerId;       // the sensor's register id, set before the query
    std::string typeName;         // "type_name"
    std::string typeEnName;       // "type_enName"
    std::string sensorVersion;    // "sensorVersion", three numbers separated by "."
    std::string updataContent;    // "updataContent"
    std::string updataEnContent;  // "updataEnContent"
    std::string downAddress;      // "down_address", made absolute
    std::string cId;              // the sensor's channel id, set before the query
};
