/*
 * Plays one module: it answers requests from the direct link and carries out messages from the
 * mesh. Both are built of items, each a parameter count, an opcode and the parameters. Answers can
 * change the module's address, group and membership, which listensTo() then uses to decide whether
 * a mesh message concerns it, while execute() only logs what the module would do. No lock is taken
 * here; MeshNetwork makes its calls under its own.
 */
#include "modules/SimulatedModule.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kAllNodes = 0xFFFF;

// The count leaves out itself and the opcode: opcode 0x50 with 00 33 gives 02 50 00 33.
std::vector<std::uint8_t> item(std::uint8_t opcode, const std::vector<std::uint8_t>& params) {
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(params.size()), opcode};
    out.insert(out.end(), params.begin(), params.end());
    return out;
}

}  // namespace

SimulatedModule::SimulatedModule(ModuleConfig config) : config_(std::move(config)) {}

std::string SimulatedModule::advertisedName() const {
    return faults_.advertisedName.empty() ? config_.name : faults_.advertisedName;
}

std::uint8_t SimulatedModule::meshStateByte() const {
    // A state set in the configuration overrides the one that follows from membership.
    if (config_.meshState) return *config_.meshState;
    return config_.provisioned ? 1 : 0;
}

bool SimulatedModule::listensTo(int destination) const {
    // Outside a mesh the module hears nothing, not even the all-nodes address.
    if (!config_.provisioned) return false;
    destination &= 0xFFFF;
    return destination == kAllNodes || destination == (config_.unicast & 0xFFFF) ||
           (ownGroup_ != 0 && destination == ownGroup_) || subscribed(destination);
}

int SimulatedModule::checkValueOf(const std::array<std::uint8_t, 7>& serial) {
    int check = 0;
    // XOR of all seven bytes: 1, 2, 4 and four zeros give 7.
    for (std::uint8_t b : serial) check ^= b;
    return check;
}

void SimulatedModule::provision(int unicast, const std::array<std::uint8_t, 16>& key) {
    config_.provisioned = true;
    config_.unicast = unicast;
    config_.deviceKey = key;
}

bool SimulatedModule::applyImage() {
    // The first four bytes of the image become the version. A shorter image is refused and left in
    // place; an applied one is cleared, so a second call returns false.
    if (image_.size() < 4) return false;
    for (int i = 0; i < 4; ++i) config_.version[i] = image_[i];
    image_.clear();
    return true;
}

std::optional<std::vector<std::uint8_t>> SimulatedModule::answer(const std::vector<std::uint8_t>& request,
                                                                 bool& leaves) {
    leaves = false;
    // Logged before any check, so malformed requests show up too.
    requests_.push_back(request);
    // The count must match the size exactly: 02 40 00 33 has 2 parameters and 4 bytes. This also
    // makes p safe to read up to request[0] bytes, which the cases below check for themselves.
    if (request.size() < 2 || request.size() != static_cast<std::size_t>(request[0]) + 2) return std::nullopt;
    const std::uint8_t opcode = request[1];
    const std::uint8_t* p = request.data() + 2;
    std::optional<std::vector<std::uint8_t>> reply;
    switch (opcode) {
        case 0x5B:
            reply = item(0x58, {meshStateByte()});
            break;
        case 0x61: {
            std::vector<std::uint8_t> params(config_.deviceKey.begin(), config_.deviceKey.end());
            // High byte first, as in the requests: 0x0133 is sent as 01 33.
            params.push_back(static_cast<std::uint8_t>((config_.unicast >> 8) & 0xFF));
            params.push_back(static_cast<std::uint8_t>(config_.unicast & 0xFF));
            reply = item(0x62, params);
            break;
        }
        case 0x54:
            reply = item(0x4C, {config_.version.begin(), config_.version.end()});
            break;
        case 0x56:
            reply = item(0x4E, {config_.serial.begin(), config_.serial.end()});
            break;
        case 0x49:
            if (request[0] != 1) return std::nullopt;
            reply = item(0x4A, {static_cast<std::uint8_t>(p[0] == checkValueOf(config_.serial) ? 1 : 0)});
            break;
        case 0x40:
            if (request[0] != 2) return std::nullopt;
            // Takes effect at once, so mesh messages to the old unicast no longer match, even
            // before the link drop is reported.
            config_.unicast = (p[0] << 8) | p[1];
            reply = item(0x50, {p[0], p[1]});
            // It restarts on its new address, which drops the link.
            leaves = true;
            break;
        case 0x63:
            if (request[0] != 2) return std::nullopt;
            // One group apart from the subscriptions; a new one replaces it, and 0 means none.
            ownGroup_ = (p[0] << 8) | p[1];
            reply = item(0x64, {1});
            break;
        case 0x5C:
            if (request[0] != 2) return std::nullopt;
            // Checked before anything changes, so the module remains a full member and the link
            // stays up.
            if (faults_.ignoresLeave) return std::nullopt;
            config_.provisioned = false;
            config_.unicast = 0;
            ownGroup_ = 0;
            subscriptions_.clear();
            leaves = true;
            // Leaving has no reply; the caller learns of it through leaves alone.
            return std::nullopt;
        default:
            return std::nullopt;
    }
    // The reply faults come after the switch, so a silent module has still done what was asked and
    // leaves keeps its value.
    if (faults_.silent) return std::nullopt;
    // The count byte is not adjusted: the 20-byte reply to 0x61 shrinks to 4 bytes but still
    // announces 18 parameters.
    if (faults_.malformedReplies && reply->size() > 4) reply->resize(4);
    // Applies on top of the cut above. The minimum stops the size from wrapping below zero; a cut
    // larger than the reply leaves an empty one, which is still sent.
    if (faults_.repliesShortBy > 0)
        reply->resize(reply->size() - std::min<std::size_t>(reply->size(), faults_.repliesShortBy));
    return reply;
}

// Walks through the items of one message and logs those meant for this kind of module. To a motor
// and a servo in one group, 01 01 50 02 3D 00 5A means 80 for the motor and 90 for the servo.
void SimulatedModule::execute(const std::vector<std::uint8_t>& message, int destination, double time) {
    std::vector<ModuleAction> done;
    std::size_t at = 0;
    while (at < message.size()) {
        if (at + 2 > message.size()) return;
        const std::size_t count = message[at];
        // A bad item voids the whole message: actions wait in done and reach actions_ only once
        // every item has been read.
        if (count > 2 || at + 2 + count > message.size()) return;
        ModuleAction action;
        action.time = time;
        action.destination = destination & 0xFFFF;
        action.opcode = message[at + 1];
        const std::uint8_t* p = message.data() + at + 2;
        bool mine = false;
        switch (action.opcode) {
            case 0x01:
                mine = count == 1 && config_.kind == ModuleKind::Motor;
                if (mine) action.values = {p[0]};
                break;
            case 0x02:
                mine = count == 2 && config_.kind == ModuleKind::Motor;
                if (mine) action.values = {p[0], p[1]};
                break;
            case 0x3D:
                mine = count == 2 && config_.kind == ModuleKind::Servo;
                if (mine) action.values = {(p[0] << 8) | p[1]};
                break;
            case 0x23:
                // Unlike the opcodes above, this one is taken by both kinds.
                mine = count == 1;
                if (mine) action.values = {p[0]};
                break;
            default:
                break;
        }
        if (mine) done.push_back(action);
        // Items for another kind or with an unknown opcode are skipped by their length, so those
        // after them still count.
        at += 2 + count;
    }
    actions_.insert(actions_.end(), done.begin(), done.end());
}

}  // namespace sim
