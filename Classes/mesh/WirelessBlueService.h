#pragma once

#include "engine/Node.h"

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

private:
    WirelessBlueService();
    ~WirelessBlueService() override;

    WirelessBlueToothPlugin* mPlugin = nullptr;  // owned
    ConnectDeviceInfo* mCurConnectDevice = nullptr;
};
