#pragma once
// The link to the wireless motor and servo modules of the wireless car, through the phone's
// mesh stack: scanning, connecting and joining, the module store with its groups and addresses,
// three outgoing queues paced by a 0.15 s pump, the modules' replies, and module firmware.
// A node that never enters a scene, so it can own timers. Engine thread only: the Java stack's
// callbacks are posted to the engine thread before they reach the handlers.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/MeshCommandsBase.h"
#include "mesh/WirelessCarFirmwareData.h"

class WirelessBlueToothPlugin;

// Events the service raises; the user data, where there is any, is valid during the dispatch.
namespace meshevent {
constexpr const char* kFindDianJi = "findDianJi";
constexpr const char* kFindDuoJi = "findDuoJi";
constexpr const char* kFindNormalDevice = "CUSTOM_EVENT_FIND_NORMAL_DEVICE";
constexpr const char* kFindNewDevice = "custom_event_find_new_device";
constexpr const char* kFindInMeshDianJi = "CUSTOM_EVENT_FIND_INMESH_DIANJI";
constexpr const char* kFindInMeshDuoJi = "CUSTOM_EVENT_FIND_INMESH_DUOJI";
constexpr const char* kNormalConnectSuccess = "normal_connect_device_success";
constexpr const char* kInviteMeshSuccess = "invite_mesh_success";
constexpr const char* kDeviceDisconnect = "device_disconnect";
constexpr const char* kBlueToothOff = "blue_tooth_off";
constexpr const char* kSendIsMesh = "custom_event_send_is_mesh";
constexpr const char* kSendMeshState = "custom_event_send_mesh_state";
constexpr const char* kGetDeviceVersion = "get_device_version";
constexpr const char* kCheckSnResult = "CUSTOM_EVENT_CHECK_SN_RESULT";
constexpr const char* kModifyAddressSuccess = "CUSTOM_MODIFY_ADDRESS_SCUUCESS";
constexpr const char* kAddSubStateSelf = "CUSTOM_EVENT_ADDSUB_STATE_SELF";
constexpr const char* kAddSubState = "CUSTOM_EVENT_ADDSUB_STATE";
constexpr const char* kCheckGroup = "CUSTOM_EVENT_CHECK_GROUP";
constexpr const char* kUpdateProgress = "updateProgress";
constexpr const char* kSendUpdateState = "send_update_state";
}  // namespace meshevent

class WirelessBlueService : public engine::Node {
public:
    using DeviceList = std::vector<engine::RefPtr<ConnectDeviceInfo>>;

    static constexpr float kPumpInterval = 0.15f;
    static constexpr int kNoAddress = 9999;
    static constexpr int kCarGroupFirst = 0xC008;
    static constexpr int kCarGroupLast = 0xFEFD;
    static constexpr const char* kStoreFile = "inMeshDevice_new.json";
    static constexpr const char* kPriorityFile = "devicePriorty.json";
    // Each stored module holds a unicast address of its own, and a mesh has no more of them
    // than 0x0001..0x7FFF; a store file listing more cannot be a real one.
    static constexpr int kMaxStoredModules = 0x7FFF;

    // Created on the first call; the same object until finalize.
    static WirelessBlueService* getInstance();
    // The service when it exists, else null.
    static WirelessBlueService* existingInstance();
    // Gives up the reference getInstance keeps; the next getInstance makes a new one.
    static void finalize();

    bool init() override;

    // ----- plug-in pass-throughs and the phone
    bool initMesh();
    bool initBle();
    bool isBleEnable();
    void meshDestroy();
    bool isBlueOn();
    void playVibrate(int milliseconds);

    // ----- drive operations: each replaces the one-shot queue
    void WirelessCarMove(int speed, int angle);
    void WirelessDianjiMove(int address, int speed);
    void WirelessDuoJiMove(int address, int angle);
    void WirelessDuoJiMoveAndStopDevice(int ignored, int angle);
    void stopAllDevice();
    // Drops what waits to drive and sends the stop to every module at once, ahead of a
    // disconnect or the end of the screen that drove them.
    void stopAllDeviceNow();
    // The service takes the messages over and empties the caller's vector; a null is an empty slot.
    // While no module is linked the messages are dropped: no drive waits for the next link.
    void UpdateCommandsVec(std::vector<MeshCommandsBase*>& commands);
    void clearCommandsVec();

    // ----- scanning, connection and joining
    void startScan(const std::string& filter, bool clear);
    void stopScan();
    std::vector<ConnectDeviceInfo*> getDeviceDianJiVec() const { return raw(mDeviceDianJiVec); }
    std::vector<ConnectDeviceInfo*> getDeviceDuoJiVec() const { return raw(mDeviceDuoJiVec); }
    std::vector<ConnectDeviceInfo*> getInMeshDeviceDianJiVec() const { return raw(mInMeshDeviceDianJiVec); }
    std::vector<ConnectDeviceInfo*> getInMeshDeviceDuoJiVec() const { return raw(mInMeshDeviceDuoJiVec); }
    void connect(ConnectDeviceInfo* record);
    void connectNormal(ConnectDeviceInfo* record);
    // With `forget` the module is no longer current. No event here: the link-lost callback
    // reports the drop. Whatever waits to be sent is dropped with the link.
    void disconnect(bool forget);
    void resetInviteData();
    void setIsAutoFalse() {}
    void startAutoConnect() {}
    void startInviteMesh() {}
    void setIsMesh(bool flag);
    void inviteDevice();
    ConnectDeviceInfo* getScanConnectData(ConnectDeviceInfo* record);
    bool isHaveThisDevice(ConnectDeviceInfo* record, const DeviceList& list) const;

    // Handlers of the mesh stack's callbacks.
    void onLeScan(const std::string& name, const std::string& address, int rssi, const unsigned char* uuid,
                  int length, std::int16_t oobInfo, const std::string& uriHash);
    void onNormalScan(const std::string& name, const std::string& address, int rssi);
    void onUpdateRssi(const std::string&, int) {}
    void onUpdateRssi(const std::string&, const std::string&, int) {}
    void onMeshProvisionServiceFound();
    void onMeshProxyServiceFound();
    void onMeshProvCapReceived(int, int, int, int, int, int, int, int) {}
    void onMeshAliProvisioningResponse(const unsigned char*, const unsigned char*) {}
    void onMeshAliProvisioningConfirmationDevice(const unsigned char*, const unsigned char*,
                                                 const unsigned char*) {}
    void onMeshProvStateChanged(bool ok, const unsigned char* deviceKey, int address);
    void onMeshConfigCompositionReceived();
    void onMeshConfigAppKeyStatusReceived();
    void bindModelFinish();
    void onMeshInitDone();
    void onGattConnected();
    void onGattDisconnected();

    // ----- the module store, groups and addresses
    void loadInMeshDeviceFromJson();
    void saveInMeshDeviceToJson();
    void addNewInMeshDevice(ConnectDeviceInfo* record);
    void updateNativeInMeshDevice(ConnectDeviceInfo* record);
    void updateNativeMeshDeviceGroupIndex(ConnectDeviceInfo* record);
    void updateGroupMap();
    int checkGroupIndex(ConnectDeviceInfo* record) const;
    void getNotAddDevice(std::vector<ConnectDeviceInfo*>& out);
    static int getSubAddress(int index);
    int getAvaliableAddress(int first) const;
    void addDevKey(const unsigned char* key, int address);
    void addSubscription(int node, int element, int group);
    void deleteSubscription(int node, int element, int group);
    void deleteAllSubscription(int node, int element);
    void getVendorModelSubscription(int node);
    void onMeshConfigSubscriptionStatusReceived(int status, int first, int second);
    void onEventModelSububscriptionListAndroid(int status, int address, const std::string& text);
    void saveDevicePriority(const std::vector<std::string>& addresses);
    void loadDevicePriority();
    // A car group address other than `avoid`, drawn as the constructor draws one.
    static int getRandomGroupIndex(int avoid);

    // ----- queries, configuration and replies
    void checkMeshState();
    void commandsgGetMeshInfo();
    void checkVersion();
    void checkDeviceSN();
    void modifyaAddress(int address);
    void setGroup(int group);
    void commandDeviceOutMesh(bool flag);
    void commandLedControl(int value);
    void writeMac();
    void commandCheckInMeshDevices();
    void onReadData(const std::string& text, const unsigned char* data, int length);
    void updateDeviceMeshInfo(ConnectDeviceInfo* record);
    void scheCheckVersion();
    void dianjiTest(int address);
    void duojiTest(int address);

    // ----- module firmware
    void updateFirmwareMap(const rapidjson::Value& array);
    WirelessCarFirmwareData* getWirelessCarFirmwareDataByType(int kind) const;
    std::size_t getFirmwareCount() const { return mFirmwareMap.size(); }
    bool checkIsWirelessNeedUpdate(ConnectDeviceInfo* record) const;
    void checkUpdatefirmware();
    void readStatus();
    void setBinFilePath(const std::string& path);
    void setOtaBinFileRaw(const unsigned char* bytes, int length);
    bool StartOTAUpdate();
    void doApply();
    void updateProgress(float progress);
    void updateResult(int result);

    // The Bluetooth-state handler the bridge calls; installed by init.
    void onBlueState(int state);
    const std::function<void(int)>& getBlueStateCallback() const { return mBlueStateCallback; }

    // ----- state read by the screens
    ConnectDeviceInfo* getCurConnectDevice() const { return mCurConnectDevice; }
    // A module is current and its link is not being dropped: messages reach it.
    bool isLinked() const { return mCurConnectDevice && !mDropping; }
    ConnectDeviceInfo* getCurInviteMeshDevice() const { return mCurInviteMeshDevice; }
    ConnectDeviceInfo* getPendingDevice() const { return mPendingDevice; }
    int getBlueState() const { return mBlueState; }
    int getMotorAddress() const { return mMotorAddress; }
    int getSteerAddress() const { return mSteerAddress; }
    int getMotorGroupAddress() const { return mMotorGroupAddress; }
    int getSteerGroupAddress() const { return mSteerGroupAddress; }
    int getMeshServiceIndex() const { return mMeshServiceIndex; }
    int getInviteTimes() const { return mInviteTimes; }
    bool getIsInviteing() const { return mIsInviteing; }
    void setIsInviteing(bool flag) { mIsInviteing = flag; }
    std::vector<ConnectDeviceInfo*> getInMeshDeviceVec() const { return raw(mInMeshDeviceVec); }
    std::vector<ConnectDeviceInfo*> getNativeDianJiVec() const { return raw(mNativeDianJiVec); }
    std::vector<ConnectDeviceInfo*> getNativeDuoJiVec() const { return raw(mNativeDuoJiVec); }
    std::vector<ConnectDeviceInfo*> getNormalDeviceVec() const { return raw(mNormalDeviceVec); }
    std::vector<ConnectDeviceInfo*> getInMeshAndOnineDianJiVec() const {
        return raw(mInMeshAndOnineDianJiVec);
    }
    std::vector<ConnectDeviceInfo*> getInMeshAndOnineDuoJiVec() const { return raw(mInMeshAndOnineDuoJiVec); }
    std::vector<ConnectDeviceInfo*> getScanDevicePool() const { return raw(mScanDevicePool); }
    const std::map<int, int>& getGroupMap() const { return mGroupMap; }
    const std::vector<std::string>& getDevicePriority() const { return mDevicePriority; }
    std::size_t getDirectQueueSize() const { return mDirectQueue.size(); }
    std::size_t getOneShotQueueSize() const { return mOneShotQueue.size(); }
    std::size_t getCommandsSlotCount() const { return mCommandsVec.size(); }
    int getCommandsIndex() const { return mCommandsIndex; }
    void setCommandsIndex(int index) { mCommandsIndex = index; }

    // The pump; the scheduler runs it every 0.15 s.
    void sendBaowen(float dt);

private:
    WirelessBlueService();
    ~WirelessBlueService() override;

    static std::vector<ConnectDeviceInfo*> raw(const DeviceList& list);
    static void dropQueue(std::vector<MeshCommandsBase*>& queue);
    void raise(const char* event, void* data = nullptr);
    // Replaces the direct queue (or the one-shot queue) by one message built by `build`.
    void queueDirect(const std::function<void(MeshCommandsBase&)>& build);
    void queueOneShot(const std::function<void(MeshCommandsBase&)>& build);
    // A link drops (asked for, or lost): nothing queued for it is ever sent, and a test run
    // of a module ends.
    void forgetQueued();
    // Asks the stack to drop the link; until the drop is reported nothing more is sent.
    void dropLink();
    void setUpCarGroupAddress();
    void giveDisplayNumber(ConnectDeviceInfo* record);
    void connectPending();
    void inviteWatchdog(float dt);
    void testTick(float dt, bool motor, int address);
    void endTestRun();
    std::string storePath(const char* name) const;

    WirelessBlueToothPlugin* mPlugin = nullptr;  // owned
    std::function<void(int)> mBlueStateCallback;
    engine::RefPtr<ConnectDeviceInfo> mCurConnectDevice;
    engine::RefPtr<ConnectDeviceInfo> mCurInviteMeshDevice;
    engine::RefPtr<ConnectDeviceInfo> mPendingDevice;
    bool mProvisionServiceFound = false;
    bool mProxyServiceFound = false;
    int mBlueState = 0;
    int mMotorAddress = kNoAddress;
    int mSteerAddress = kNoAddress;
    int mMeshServiceIndex = 1;
    int mMotorId = 1;
    int mSteerId = 1;
    int mMotorGroupAddress = 0;
    int mSteerGroupAddress = 0;
    int mInviteTimes = -1;
    float mInviteTime = 0.0f;
    bool mIsInviteing = false;
    // The link was asked to drop and its module stays current until the stack reports it.
    bool mDropping = false;
    float mTestTime = 0.0f;
    int mTestCount = 0;

    DeviceList mDeviceDianJiVec;
    DeviceList mDeviceDuoJiVec;
    DeviceList mInMeshDeviceDianJiVec;
    DeviceList mInMeshDeviceDuoJiVec;
    DeviceList mNativeDianJiVec;
    DeviceList mNativeDuoJiVec;
    DeviceList mNormalDeviceVec;
    DeviceList mInMeshAndOnineDianJiVec;
    DeviceList mInMeshAndOnineDuoJiVec;
    DeviceList mInMeshDeviceVec;
    DeviceList mScanDevicePool;

    std::vector<MeshCommandsBase*> mDirectQueue;   // each owned
    std::vector<MeshCommandsBase*> mOneShotQueue;  // each owned
    std::vector<MeshCommandsBase*> mCommandsVec;   // slots; each message owned, null when empty
    int mCommandsIndex = 0;

    std::map<int, int> mGroupMap;
    std::vector<std::string> mDevicePriority;
    std::map<int, engine::RefPtr<WirelessCarFirmwareData>> mFirmwareMap;
    // A store file that did not parse is kept aside once, before the first rewrite.
    bool mStoreUnreadable = false;
};
