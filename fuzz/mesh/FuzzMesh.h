#pragma once
// One wireless-module service for a fuzz target, in a writable folder of its own; without a
// Java part the mesh stack's calls take their neutral path.
#include <cstdlib>
#include <string>
#include <vector>

#include "../stored/FuzzFolder.h"
#include "engine/FileUtils.h"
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

// Ends the service and lets it go, as the frame's end would; a target that starts a service
// per input ends it within the input, so each input frees what it made.
inline void endService() {
    WirelessBlueService::finalize();
    engine::AutoreleasePool::getInstance().clear();
}

// Takes every record out of the service's scan pool again. Records in the module store are
// taken out of the store as well, and the store is then written.
inline void emptyPool(WirelessBlueService* service) {
    std::vector<std::string> addresses;
    for (ConnectDeviceInfo* record : service->getScanDevicePool()) addresses.push_back(record->deviceBDAddr);
    for (const std::string& address : addresses) {
        engine::RefPtr<ConnectDeviceInfo> gone(new ConnectDeviceInfo());
        gone->release();
        gone->deviceBDAddr = address;
        service->updateNativeInMeshDevice(gone);
    }
}

// Leaves the service as its start over a folder without a store left it: the store file and
// the broken copy its save keeps aside go, the store read again is empty, and the records
// the reads put in the scan pool leave it (with an empty store, without a write).
inline void forgetStore(WirelessBlueService* service, const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeFile(path);
    fuzzfolder::removeKeptAside(path);
    service->loadInMeshDeviceFromJson();
    emptyPool(service);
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
