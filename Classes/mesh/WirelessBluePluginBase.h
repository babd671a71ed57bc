#pragma once
// What the wireless-module link asks of the phone's mesh stack, in the outward direction.
// A node used as a plain object; it never enters a scene.
#include <string>

#include "engine/Node.h"

class WirelessBluePluginBase : public engine::Node {
public:
    virtual bool initMesh() = 0;
    virtual void stopScan() = 0;
    virtual void disConnect() {}
    virtual bool initBle() = 0;
    virtual bool isBleEnable() = 0;
    virtual void startScan(const std::string& filter, bool flag) = 0;
    virtual void connect(const std::string& address) = 0;
    virtual void disconnect() = 0;
    virtual int addConfigurationClient() = 0;
    virtual void inviteStartProvision(const std::string& address, const unsigned char* uuid, int unicast) = 0;
    virtual int getCompositionData(const std::string& address, int unicast) = 0;
    virtual int addDevKey(const unsigned char* key, int unicast) = 0;
    virtual int deleteDevKey(int unicast) = 0;
    virtual int addAppKey(const std::string& address, int unicast) = 0;
    virtual void bindModel(const std::string& address, int unicast) = 0;
    virtual void provData(int type, int destination, const unsigned char* bytes, int length) = 0;
    virtual void sendData(int destination, const unsigned char* bytes, int length) = 0;
    virtual int bindOrloModel() = 0;
    virtual void setIsMesh(bool flag) = 0;
};
