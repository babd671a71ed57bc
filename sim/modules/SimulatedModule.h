#pragma once
// One wireless motor or servo module as it behaves on the air: it advertises (as unprovisioned,
// or as a node of a mesh), keeps its unicast address, device key, own group and subscriptions,
// answers the queries of the direct link and executes the motor, servo and light items of the
// mesh messages it receives, keeping what it did and when.
//
// Messages are items of [parameter count][opcode][parameters], values high byte first. The
// check value that guards a firmware update is the XOR of the seven serial-number bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

enum class ModuleKind { Motor, Servo };

struct ModuleConfig {
    ModuleKind kind = ModuleKind::Motor;
    std::string name = "ORLO_XL";
    std::string address = "5C:00:00:00:00:01";
    int rssi = -60;
    std::array<std::uint8_t, 16> uuid{};
    int oobInfo = 0;
    std::string uriHash;
    bool provisioned = false;
    int unicast = 0;
    std::array<std::uint8_t, 16> deviceKey{};
    std::array<std::uint8_t, 4> version{1, 0, 0, 2};
    std::array<std::uint8_t, 7> serial{0x53, 0x4E, 0x30, 0x30, 0x30, 0x31, 0x07};
    // The byte of the mesh-state reply; by default 1 in a mesh and 0 out of one.
    std::optional<std::uint8_t> meshState;
    // Restarts (drops the link) once it has answered a change of its unicast address, as the
    // second-generation modules do.
    bool restartAfterAddressChange = false;
};

// What a module did with one item it received over the mesh.
struct ModuleAction {
    double time = 0;          // network seconds
    int destination = 0;      // the mesh address the message was sent to
    std::uint8_t opcode = 0;  // 0x01 speed, 0x02 numbered motor, 0x3D servo, 0x23 light
    std::vector<int> values;  // the speed byte; the servo value as 16 bits; motor number and speed byte
};

// Faults a test can give a module.
struct ModuleFaults {
    bool vanished = false;          // neither advertises nor links; a link that was up drops
    bool refuseJoin = false;        // provisioning fails
    bool silent = false;            // answers no query
    bool ignoresLeave = false;      // does not act on the request to leave its mesh
    double replyDelay = 0.02;       // seconds from a query to its answer
    bool malformedReplies = false;  // answers cut short after two bytes of parameters
    int repliesShortBy = 0;         // answers lacking this many of their last bytes
    bool failUpdate = false;        // breaks off an over-the-air update halfway
    int subscriptionStatus = 0;     // status of its subscription reports
    std::string advertisedName;     // advertises under this name when not empty
    int uuidLength = 16;            // bytes of the uuid it advertises
};

class SimulatedModule {
public:
    explicit SimulatedModule(ModuleConfig config);

    ModuleConfig& config() { return config_; }
    const ModuleConfig& config() const { return config_; }
    ModuleFaults& faults() { return faults_; }
    const ModuleFaults& faults() const { return faults_; }

    std::string advertisedName() const;
    bool reachable() const { return !faults_.vanished; }
    std::uint8_t meshStateByte() const;
    int ownGroup() const { return ownGroup_; }
    const std::set<int>& subscriptions() const { return subscriptions_; }
    bool subscribed(int address) const { return subscriptions_.count(address) != 0; }
    void subscribe(int group) { subscriptions_.insert(group); }
    void unsubscribe(int group) { subscriptions_.erase(group); }
    void unsubscribeAll() { subscriptions_.clear(); }
    // True when a message to `destination` reaches this node.
    bool listensTo(int destination) const;

    // The answer to a request of the direct link; none when it has no answer. `leaves` tells a
    // request after which the module drops the link.
    std::optional<std::vector<std::uint8_t>> answer(const std::vector<std::uint8_t>& request, bool& leaves);
    // Executes the items of a mesh message; a malformed message is ignored whole.
    void execute(const std::vector<std::uint8_t>& message, int destination, double time);

    const std::vector<ModuleAction>& actions() const { return actions_; }
    void clearActions() { actions_.clear(); }
    // Requests of the direct link, oldest first.
    const std::vector<std::vector<std::uint8_t>>& requests() const { return requests_; }

    // Joins a mesh with the address and key the provisioner gives it.
    void provision(int unicast, const std::array<std::uint8_t, 16>& key);
    // The firmware image taken by an update; applied, its first four bytes are the version.
    void takeImage(const std::vector<std::uint8_t>& image) { image_ = image; }
    const std::vector<std::uint8_t>& image() const { return image_; }
    bool applyImage();

    static int checkValueOf(const std::array<std::uint8_t, 7>& serial);

private:
    ModuleConfig config_;
    ModuleFaults faults_;
    int ownGroup_ = 0;
    std::set<int> subscriptions_;
    std::vector<ModuleAction> actions_;
    std::vector<std::vector<std::uint8_t>> requests_;
    std::vector<std::uint8_t> image_;
};

}  // namespace sim
