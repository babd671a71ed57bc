#pragma once
// The air between the phone's mesh stack and the simulated modules, with the stack's side of
// it: scanning, one GATT link (to a module to join it, or to a node as the proxy), the
// provisioning and configuration steps, the direct link's requests and answers, mesh messages
// to unicast, group and all-nodes addresses, subscriptions and the over-the-air update.
//
// Time moves only through advance(), which answers the stack's reports that fell due, in the
// order they happened. Calls may come from any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modules/MeshReport.h"
#include "modules/SimulatedModule.h"

namespace sim {

struct MeshTiming {
    double scanDelay = 0.1;   // from scan start to the first reports
    double scanRepeat = 1.0;  // between rounds of reports while scanning
    double connectDelay = 0.05;
    double stepDelay = 0.02;  // between the stack's provisioning and configuration steps
    double updateStep = 0.1;  // between two parts of an over-the-air update
    int updateParts = 10;
};

class MeshNetwork {
public:
    explicit MeshNetwork(MeshTiming timing = {});
    // The air of a wireless car kit (see addCarModules).
    static std::shared_ptr<MeshNetwork> withCarModules();
    // Puts a kit on the air: a first-generation motor and servo fresh from the factory, which
    // only the first generation's screens join, and a new second-generation car, a motor and a
    // servo that come as nodes of a mesh that is not this phone's, which the car screen's
    // automatic configuration finds and configures.
    void addCarModules();

    // ----- the modules
    SimulatedModule& addModule(const ModuleConfig& config);
    // Runs fn on the module with the address, under the network's lock; false when none.
    bool withModule(const std::string& address, const std::function<void(SimulatedModule&)>& fn);
    std::vector<ModuleAction> actionsOf(const std::string& address);
    // The module leaves the air (a link to it drops) or comes back.
    void setVanished(const std::string& address, bool vanished);
    void setBluetoothOn(bool on);
    void setPermission(bool granted);
    void setConfigurationClientAnswer(int answer);

    // ----- what the stack is asked
    bool initBle();
    bool checkPermission();
    void startScan(const std::string& filter, bool flag);
    void stopScan();
    void connect(const std::string& address);
    void disconnect();
    void meshDestroy();
    int addConfigurationClient();
    void inviteStartProvision(const std::string& address, const std::vector<std::uint8_t>& uuid, int unicast);
    int getCompositionData(const std::string& address, int unicast);
    int addDevKey(const std::vector<std::uint8_t>& key, int unicast);
    int deleteDevKey(int unicast);
    int addAppKey(const std::string& address, int unicast);
    void bindModel(const std::string& address, int unicast);
    int bindOrloModel();
    void provData(int type, int destination, const std::vector<std::uint8_t>& bytes);
    void sendData(int destination, const std::vector<std::uint8_t>& bytes);
    void addSubscription(int unicast, int element, int group);
    void deleteSubscription(int unicast, int element, int group);
    void deleteAllSubscription(int unicast, int element);
    void getVendorModelSubscription(int unicast);
    void readStatus();
    void setBinFilePath(const std::string& path);
    void setOtaBinFileRaw(const std::vector<std::uint8_t>& bytes);
    void StartOTAUpdate();
    void doApply();
    void vibrate(int milliseconds);
    // The stack reports that it has started.
    void reportInitDone();

    // ----- time and what happened
    std::vector<MeshReport> advance(double seconds);
    double now() const;
    // Every call of the stack, oldest first: its name, then its arguments after blanks.
    std::vector<std::string> calls() const;
    std::map<int, std::vector<std::uint8_t>> deviceKeys() const;
    bool linkUp() const;
    std::string linkedAddress() const;
    bool scanning() const;

private:
    using Task = std::function<void(std::vector<MeshReport>&)>;
    struct Pending {
        double due;
        long sequence;
        Task task;
    };

    void later(double delay, Task task);
    void report(double delay, MeshReport report);
    void record(std::string call);
    SimulatedModule* find(const std::string& address);
    SimulatedModule* findUnicast(int unicast);
    SimulatedModule* linked();
    void dropLink(double delay);
    void scanRound(long epoch);
    void updatePart(long epoch, int part);

    mutable std::mutex mutex_;
    MeshTiming timing_;
    double now_ = 0;
    long sequence_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<SimulatedModule>> modules_;
    std::vector<std::string> calls_;
    std::map<int, std::vector<std::uint8_t>> deviceKeys_;
    bool bluetoothOn_ = true;
    bool permission_ = true;
    bool started_ = false;
    int configurationClient_ = 1;
    bool scanning_ = false;
    long scanEpoch_ = 0;
    bool linkUp_ = false;
    std::string linkedAddress_;
    long linkEpoch_ = 0;
    int nextUnicast_ = 1;
    std::vector<std::uint8_t> image_;
    bool updating_ = false;
    long updateEpoch_ = 0;
};

}  // namespace sim
