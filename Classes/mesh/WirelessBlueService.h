#pragma once

#include <map>

#include <rapidjson/document.h>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "mesh/WirelessCarFirmwareData.h"

class ConnectDeviceInfo;
class WirelessBlueToothPlugin;

// The link to the wireless motor and servo modules of the wireless car, a node that
// never enters a scene. This build holds its life (created on first use, released by
// finalize) and what the application delegate's teardown calls: disconnect and the
// mesh stack's teardown. Engine thread only.
class WirelessBlueService : public engine::Node {
public:
    // Created on the first call; the same object until finalize.
    static WirelessBlueService* getInstance();
    // The service when it exists, else null.
    static WirelessBlueService* existingInstance();
    // Gives up the reference getInstance keeps; the next getInstance makes a new one.
    static void finalize();

    bool init() override;

    // Drops the link to the current module; with `forget` the module is no longer
    // current. No event here: the link-lost callback reports the drop.
    void disconnect(bool forget);
    void meshDestroy();

    ConnectDeviceInfo* getCurConnectDevice() const { return mCurConnectDevice; }

    // Replaces the module firmware catalogue by the entries of the array, one per module
    // kind; a later entry of a kind replaces an earlier one.
    void updateFirmwareMap(const rapidjson::Value& array);
    // The catalogue entry of a module kind; null when none.
    WirelessCarFirmwareData* getWirelessCarFirmwareDataByType(int kind) const;
    std::size_t getFirmwareCount() const { return mFirmwareMap.size(); }

private:
    WirelessBlueService();
    ~WirelessBlueService() override;

    WirelessBlueToothPlugin* mPlugin = nullptr;  // owned
    ConnectDeviceInfo* mCurConnectDevice = nullptr;
    std::map<int, engine::RefPtr<WirelessCarFirmwareData>> mFirmwareMap;
};
