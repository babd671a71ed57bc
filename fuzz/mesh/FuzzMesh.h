#pragma once
// One wireless-module service for a fuzz target, in a writable folder of its own; without a
// Java part the mesh stack's calls take their neutral path.
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "engine/Ref.h"
#include "mesh/WirelessBlueService.h"

namespace fuzzmesh {

// A fresh service over the files the target left (or removed) in its folder.
inline WirelessBlueService* freshService(const char* folder) {
    fuzzfolder::writable(folder);
    WirelessBlueService::finalize();
    engine::AutoreleasePool::getInstance().clear();  // lets the released service go
    WirelessBlueService* service = WirelessBlueService::getInstance();
    if (!service) std::abort();
    return service;
}

// The service linked plainly to a motor module, as after the add-module screen's connect.
inline ConnectDeviceInfo* linkedModule(WirelessBlueService* service) {
    auto* record = new ConnectDeviceInfo();
    record->autorelease();
    record->deviceName = "ORLO_XL";
    record->deviceBDAddr = "5C:00:00:00:01:01";
    record->devicekey = std::string(32, 'a');
    record->deviceState = 2;
    service->addNewInMeshDevice(record);
    service->connectNormal(record);
    service->onMeshProxyServiceFound();
    if (service->getCurConnectDevice() != record) std::abort();
    return record;
}

// One service for the whole run, linked to a motor module once: the targets that feed the
// linked service skip the start's file reading and writing for every input.
inline WirelessBlueService* linkedService(const char* folder) {
    static WirelessBlueService* service = [folder] {
        WirelessBlueService* made = freshService(folder);
        linkedModule(made);
        return made;
    }();
    return service;
}

}  // namespace fuzzmesh
