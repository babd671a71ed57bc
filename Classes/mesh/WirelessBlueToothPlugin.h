#pragma once
// The wireless-module link's road to the Java mesh stack: each operation is one bridge call,
// or answers at once. It keeps no state between calls; the Java stack keeps its own.
#include "mesh/WirelessBluePluginBase.h"

class WirelessBlueToothPlugin : public WirelessBluePluginBase {
public:
    ENGINE_CREATE_FUNC(WirelessBlueToothPlugin)

    bool initMesh() override { return true; }
    void stopScan() override;
    bool initBle() override;
    bool isBleEnable() override { return true; }
    void startScan(const std::string& filter, bool flag) override;
    void connect(const std::string& address) override;
    void disconnect() override;
    int addConfigurationClient() override;
    void inviteStartProvision(const std::string& address, const unsigned char* uuid, int unicast) override;
    int getCompositionData(const std::string& address, int unicast) override;
    int addDevKey(const unsigned char* key, int unicast) override;
    int deleteDevKey(int unicast) override;
    int addAppKey(const std::string& address, int unicast) override;
    void bindModel(const std::string& address, int unicast) override;
    void provData(int type, int destination, const unsigned char* bytes, int length) override;
    void sendData(int destination, const unsigned char* bytes, int length) override;
    int bindOrloModel() override;
    // The stack tells a mesh join from a plain link itself.
    void setIsMesh(bool) override {}

    void meshDestroy();
    // Over the direct link: the stack's kind-3 send to 0xFFFF. The flag only goes to the log.
    void sendBleCommands(const unsigned char* bytes, int length, int flag);
    void addSubscription(int unicast, int element, int group);
    void deleteSubscription(int unicast, int element, int group);
    void deleteAllSubscription(int unicast, int element);
    void readStatus();
    void setBinFilePath(const std::string& path);
    void setOtaBinFileRaw(const unsigned char* bytes, int length);
    bool StartOTAUpdate();
    bool checkIsOTAing() { return false; }
    void doApply();
    bool checkPermission();
    void playVibrate(int milliseconds);
    void getVendorModelSubscription(int unicast);
    void clearCache() {}
};
