/*
 * Plays the phone's mesh stack against the simulated modules on a virtual clock. A stack call
 * takes mutex_, records itself, changes the state at once and queues its reports or later steps in
 * pending_. advance() runs what is queued by due time, still under that lock, so the private
 * helpers and queued steps take no lock themselves. Steps of a scan, a link or an update carry the
 * epoch they were queued under and do nothing once that epoch has moved on. Every end of a link
 * that the app should hear about goes through dropLink().
 */
#include "modules/MeshNetwork.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sim {

namespace {

// Two uppercase digits a byte with nothing between them: the bytes 1 and 10 give "010A". Tests or
// tools that compare recorded calls depend on this form.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        out += pair;
    }
    return out;
}

// A device key of the stack's own making, different for every module.
std::array<std::uint8_t, 16> keyFor(const std::string& address, int unicast) {
    std::array<std::uint8_t, 16> key{};
    // h runs on from byte to byte, so every key byte depends on the unicast, the whole address and
    // the positions before it. Nothing random goes in: the same address and unicast give the same
    // key in every run.
    std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(unicast);
    for (std::size_t i = 0; i < key.size(); ++i) {
        for (char c : address) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        h = (h ^ static_cast<std::uint32_t>(i)) * 16777619u;
        key[i] = static_cast<std::uint8_t>(h >> 24);
    }
    return key;
}

MeshReport reportOf(MeshReport::Kind kind) {
    MeshReport r;
    r.kind = kind;
    return r;
}

}  // namespace

MeshNetwork::MeshNetwork(MeshTiming timing) : timing_(timing) {}

std::shared_ptr<MeshNetwork> MeshNetwork::withCarModules() {
    auto network = std::make_shared<MeshNetwork>();
    network->addCarModules();
    return network;
}

void MeshNetwork::addCarModules() {
    struct Kit {
        ModuleKind kind;
        const char* name;
        const char* address;
        bool provisioned;
        int unicast;
        int rssi;
    };
    const Kit kit[] = {{ModuleKind::Motor, "ORLO_XL", "5C:0A:00:00:00:01", false, 0, -55},
                       {ModuleKind::Servo, "ORLO_St", "5C:0A:00:00:00:02", false, 0, -62},
                       {ModuleKind::Motor, "Pelfin_XL_M", "5C:0A:00:00:00:03", true, 0x31, -70},
                       {ModuleKind::Servo, "Pelfin_St_M", "5C:0A:00:00:00:04", true, 0x32, -75}};
    // The counter runs on from one module to the next instead of starting again, so the kit's
    // modules differ in these bytes while each run builds the same kit.
    std::uint8_t seed = 1;
    for (const Kit& k : kit) {
        ModuleConfig c;
        c.kind = k.kind;
        c.name = k.name;
        c.address = k.address;
        c.provisioned = k.provisioned;
        c.unicast = k.unicast;
        c.rssi = k.rssi;
        for (auto& b : c.uuid) b = seed++;
        for (auto& b : c.deviceKey) b = seed++;
        c.serial[6] = seed++;
        // addModule() takes mutex_ itself, and the mutex is not recursive, so this method must not
        // hold it here.
        addModule(c);
    }
}

// The module lives behind a unique_ptr, so the returned reference stays valid when modules_ grows.
// The lock ends with this call, however; work on a module that shares time with other threads
// belongs in withModule().
SimulatedModule& MeshNetwork::addModule(const ModuleConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    modules_.push_back(std::make_unique<SimulatedModule>(config));
    // Keeps the next free unicast above those of modules that come as nodes. The kit's 0x31 and
    // 0x32 leave 0x33 for the first module that joins.
    if (config.provisioned) nextUnicast_ = std::max(nextUnicast_, config.unicast + 1);
    return *modules_.back();
}

bool MeshNetwork::withModule(const std::string& address, const std::function<void(SimulatedModule&)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    SimulatedModule* module = find(address);
    if (!module) return false;
    // fn runs with mutex_ held, so it must not call the network's public methods, which would lock
    // the same mutex again.
    fn(*module);
    return true;
}

std::vector<ModuleAction> MeshNetwork::actionsOf(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    SimulatedModule* module = find(address);
    return module ? module->actions() : std::vector<ModuleAction>{};
}

void MeshNetwork::setVanished(const std::string& address, bool vanished) {
    std::lock_guard<std::mutex> lock(mutex_);
    SimulatedModule* module = find(address);
    if (!module) return;
    module->faults().vanished = vanished;
    // Only the module on the link brings the link down. Any other one just stops appearing in scan
    // rounds, and a module that comes back has to be connected to again.
    if (vanished && linkUp_ && linkedAddress_ == address) dropLink(0.0);
}

void MeshNetwork::setBluetoothOn(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the state it already has makes no report.
    if (on == bluetoothOn_) return;
    bluetoothOn_ = on;
    MeshReport state = reportOf(MeshReport::Kind::BlueState);
    state.value = on ? 1 : 0;
    // Queued ahead of the reports of dropLink(). All of them are due now, and equal times keep the
    // queueing order, so the app hears of Bluetooth going off before it hears of the lost link.
    report(0.0, state);
    if (!on) {
        scanning_ = false;
        ++scanEpoch_;
        if (linkUp_) dropLink(0.0);
    }
}

void MeshNetwork::setPermission(bool granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    permission_ = granted;
}

void MeshNetwork::setConfigurationClientAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    configurationClient_ = answer;
}

bool MeshNetwork::initBle() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("initBle");
    // started_ stays set from here on, so a repeated call queues no second InitDone;
    // reportInitDone() can still make one.
    if (bluetoothOn_ && !started_) {
        started_ = true;
        report(timing_.stepDelay, reportOf(MeshReport::Kind::InitDone));
    }
    return bluetoothOn_;
}

bool MeshNetwork::checkPermission() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("checkPermission");
    return bluetoothOn_ && permission_;
}

void MeshNetwork::startScan(const std::string& filter, bool flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("startScan " + filter + (flag ? " true" : " false"));
    if (!bluetoothOn_) return;
    scanning_ = true;
    // Each start opens a new epoch, so the rounds still queued by an earlier start die out and two
    // starts do not double the reports.
    const long epoch = ++scanEpoch_;
    later(timing_.scanDelay, [this, epoch](std::vector<MeshReport>&) { scanRound(epoch); });
}

// Runs as a queued step. The modules are looked at afresh in every round, so one that joined,
// vanished or was added since the last round shows up accordingly in this one.
void MeshNetwork::scanRound(long epoch) {
    if (!scanning_ || epoch != scanEpoch_) return;
    for (const auto& module : modules_) {
        if (!module->reachable()) continue;
        const ModuleConfig& c = module->config();
        MeshReport r;
        r.name = module->advertisedName();
        r.address = c.address;
        r.rssi = c.rssi;
        if (c.provisioned) {
            r.kind = MeshReport::Kind::NormalScan;
        } else {
            r.kind = MeshReport::Kind::LeScan;
            // The clamp keeps the copy within 16 bytes whatever length a fault asks for; 0 reports
            // an empty uuid.
            const int length = std::clamp(module->faults().uuidLength, 0, 16);
            r.bytes.assign(c.uuid.begin(), c.uuid.begin() + length);
            r.value = c.oobInfo;
            r.extra.assign(c.uriHash.begin(), c.uriHash.end());
        }
        // A zero delay still goes through the queue, and advance() picks the report up in the same
        // call.
        report(0.0, r);
    }
    // The round queues its own successor. With the default timing rounds fall at 0.1, 1.1 and 2.1
    // seconds after the start. A repeat of zero means a single round: requeueing without delay
    // would keep advance() from ever ending.
    if (timing_.scanRepeat > 0)
        later(timing_.scanRepeat, [this, epoch](std::vector<MeshReport>&) { scanRound(epoch); });
}

void MeshNetwork::stopScan() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("stopScan");
    scanning_ = false;
    ++scanEpoch_;
}

void MeshNetwork::connect(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("connect " + address);
    // There is one link at a time. The old one must go first, because dropLink() raises linkEpoch_
    // too, and the epoch taken below has to be the latest.
    if (linkUp_) dropLink(0.0);
    const long epoch = ++linkEpoch_;
    later(timing_.connectDelay, [this, epoch, address](std::vector<MeshReport>&) {
        SimulatedModule* module = find(address);
        // Everything is checked when the step falls due, since the module may have vanished or
        // another connect() or disconnect() may have come in between. A failed attempt makes no
        // report at all, so the caller has to notice it by waiting.
        if (epoch != linkEpoch_ || !bluetoothOn_ || !module || !module->reachable()) return;
        linkUp_ = true;
        linkedAddress_ = address;
        report(0.0, reportOf(MeshReport::Kind::GattConnected));
        // A module that is a node already serves as the proxy: it is not provisioned again and
        // keeps its unicast and key.
        if (module->config().provisioned) {
            report(timing_.stepDelay, reportOf(MeshReport::Kind::ProxyServiceFound));
            return;
        }
        // With the default timing a connect at 0 gives GattConnected at 0.05, this report at 0.07,
        // the capabilities at 0.09 and the provisioning result at 0.11.
        report(timing_.stepDelay, reportOf(MeshReport::Kind::ProvisionServiceFound));
        report(2 * timing_.stepDelay, reportOf(MeshReport::Kind::ProvisionCapabilities));
        // The stack provisions a module on its own once the link to it is up.
        later(3 * timing_.stepDelay, [this, epoch, address](std::vector<MeshReport>&) {
            SimulatedModule* target = find(address);
            // The link may have dropped or been replaced during the three steps. dropLink() raises
            // the epoch, so a join begun on an old link cannot finish on a new one.
            if (epoch != linkEpoch_ || !linkUp_ || !target || !target->reachable()) return;
            MeshReport state = reportOf(MeshReport::Kind::ProvisionState);
            // A refused join uses up no unicast, leaves the module unprovisioned and keeps the
            // link up.
            if (target->faults().refuseJoin) {
                state.ok = false;
                state.bytes.assign(16, 0);
                report(0.0, state);
                return;
            }
            // The unicast comes from the network's own counter; the one passed to
            // inviteStartProvision() is only recorded.
            const int unicast = nextUnicast_++;
            const auto key = keyFor(address, unicast);
            // The module stores the same key and unicast that the report carries, so its answer to
            // a later 0x61 request matches what the app was told. From now on scan rounds list it
            // as NormalScan.
            target->provision(unicast, key);
            state.bytes.assign(key.begin(), key.end());
            state.value = unicast;
            report(0.0, state);
        });
    });
}

void MeshNetwork::disconnect() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("disconnect");
    // Raised even when no link is up, so that a connect() still waiting for its delay is called
    // off.
    ++linkEpoch_;
    // linkUp() is false at once; only the report of it waits for the step delay.
    if (linkUp_) dropLink(timing_.stepDelay);
}

void MeshNetwork::meshDestroy() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("meshDestroy");
    ++linkEpoch_;
    // The link is cleared here without dropLink(), so no GattDisconnected follows. An update still
    // running ends at its next part, which finds no linked module and reports FinalResult 0.
    linkUp_ = false;
    linkedAddress_.clear();
    scanning_ = false;
    ++scanEpoch_;
}

int MeshNetwork::addConfigurationClient() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("addConfigurationClient");
    return configurationClient_;
}

void MeshNetwork::inviteStartProvision(const std::string& address, const std::vector<std::uint8_t>&,
                                       int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only recorded: the join itself is driven by the steps that connect() queues.
    record("inviteStartProvision " + address + " " + std::to_string(unicast));
}

int MeshNetwork::getCompositionData(const std::string& address, int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("getCompositionData " + address + " " + std::to_string(unicast));
    // The return value is 0 either way. Without a link to exactly this address no report follows,
    // and the caller can tell only by its absence.
    if (linkUp_ && linkedAddress_ == address)
        report(timing_.stepDelay, reportOf(MeshReport::Kind::CompositionReceived));
    return 0;
}

int MeshNetwork::addDevKey(const std::vector<std::uint8_t>& key, int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("addDevKey " + std::to_string(unicast));
    // A second key for the same unicast replaces the first. This is the stack's own table; the key
    // inside the module stays as it is.
    deviceKeys_[unicast] = key;
    return 0;
}

int MeshNetwork::deleteDevKey(int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("deleteDevKey " + std::to_string(unicast));
    deviceKeys_.erase(unicast);
    return 0;
}

int MeshNetwork::addAppKey(const std::string& address, int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("addAppKey " + address + " " + std::to_string(unicast));
    if (linkUp_ && linkedAddress_ == address)
        report(timing_.stepDelay, reportOf(MeshReport::Kind::AppKeyStatus));
    return 0;
}

void MeshNetwork::bindModel(const std::string& address, int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("bindModel " + address + " " + std::to_string(unicast));
    if (linkUp_ && linkedAddress_ == address)
        report(timing_.stepDelay, reportOf(MeshReport::Kind::BindModelFinish));
}

int MeshNetwork::bindOrloModel() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("bindOrloModel");
    return 0;
}

void MeshNetwork::provData(int type, int destination, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("provData " + std::to_string(type) + " " + std::to_string(destination) + " " + hex(bytes));
    SimulatedModule* module = linked();
    // Only type 3 reaches a module, and it goes to the one on the link; the destination is
    // recorded but does not choose the receiver. The call is recorded even when nothing is sent.
    if (type != 3 || !module) return;
    bool leaves = false;
    auto reply = module->answer(bytes, leaves);
    if (reply) {
        MeshReport r = reportOf(MeshReport::Kind::ReadData);
        r.address = module->config().address;
        r.bytes = *reply;
        report(module->faults().replyDelay, r);
    }
    // Comes after the reply is queued, so with equal delays the reply arrives first. A longer
    // replyDelay puts it after GattDisconnected. A module can also leave without any reply, as for
    // opcode 0x5C.
    if (leaves) dropLink(timing_.stepDelay);
}

void MeshNetwork::sendData(int destination, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("sendData " + std::to_string(destination) + " " + hex(bytes));
    if (!linked()) return;  // the mesh is reached through the proxy on the link
    // One message may act on several modules, for instance all that subscribe to a group. Actions
    // are stamped with the virtual time, and no report goes back to the app.
    for (const auto& module : modules_)
        if (module->reachable() && module->listensTo(destination)) module->execute(bytes, destination, now_);
}

void MeshNetwork::addSubscription(int unicast, int element, int group) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("addSubscription " + std::to_string(unicast) + " " + std::to_string(element) + " " +
           std::to_string(group & 0xFFFF));
    SimulatedModule* module = findUnicast(unicast);
    if (!module || !linked()) return;
    const int status = module->faults().subscriptionStatus;
    // A non-zero status plays a refusal: it is reported, but the module's subscriptions stay
    // unchanged. The mask turns a group passed as a negative 16-bit number into its address, so
    // -16384 becomes 49152 (0xC000).
    if (status == 0) module->subscribe(group & 0xFFFF);
    MeshReport r = reportOf(MeshReport::Kind::SubscriptionStatus);
    r.value = status;
    r.value2 = unicast;
    r.value3 = group & 0xFFFF;
    report(timing_.stepDelay, r);
}

void MeshNetwork::deleteSubscription(int unicast, int element, int group) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("deleteSubscription " + std::to_string(unicast) + " " + std::to_string(element) + " " +
           std::to_string(group & 0xFFFF));
    // Unlike adding, this needs no link and makes no report; an unknown unicast is ignored.
    if (SimulatedModule* module = findUnicast(unicast)) module->unsubscribe(group & 0xFFFF);
}

void MeshNetwork::deleteAllSubscription(int unicast, int element) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("deleteAllSubscription " + std::to_string(unicast) + " " + std::to_string(element));
    if (SimulatedModule* module = findUnicast(unicast)) module->unsubscribeAll();
}

void MeshNetwork::getVendorModelSubscription(int unicast) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("getVendorModelSubscription " + std::to_string(unicast));
    SimulatedModule* module = findUnicast(unicast);
    if (!module || !linked()) return;
    std::string list;
    // Decimal addresses joined by semicolons, such as "49152;49153". No subscriptions give an
    // empty text, and the report is still made.
    for (int group : module->subscriptions()) list += (list.empty() ? "" : ";") + std::to_string(group);
    MeshReport r = reportOf(MeshReport::Kind::SubscriptionList);
    r.value = module->faults().subscriptionStatus;
    r.value2 = unicast;
    r.text = list;
    report(timing_.stepDelay, r);
}

void MeshNetwork::readStatus() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("readStatus");
}

void MeshNetwork::setBinFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("setBinFilePath " + path);
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened leaves the image empty, which StartOTAUpdate() then answers with
    // FinalResult 0. The stream buffer iterators take every byte, including those that count as
    // blanks.
    image_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void MeshNetwork::setOtaBinFileRaw(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("setOtaBinFileRaw " + std::to_string(bytes.size()));
    image_ = bytes;
}

void MeshNetwork::StartOTAUpdate() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("StartOTAUpdate");
    // A new start outdates the steps still queued by an earlier one, so two updates never advance
    // side by side.
    const long epoch = ++updateEpoch_;
    if (!linked() || image_.empty()) {
        MeshReport r = reportOf(MeshReport::Kind::FinalResult);
        r.value = 0;
        report(timing_.stepDelay, r);
        return;
    }
    updating_ = true;
    later(timing_.updateStep, [this, epoch](std::vector<MeshReport>&) { updatePart(epoch, 1); });
}

void MeshNetwork::updatePart(long epoch, int part) {
    if (epoch != updateEpoch_ || !updating_) return;
    SimulatedModule* module = linked();
    // The fault strikes in the second half: of 10 parts, 1 to 5 are reported and part 6 breaks
    // off.
    const bool broken = !module || (module->faults().failUpdate && part > timing_.updateParts / 2);
    if (broken) {
        // Must be cleared before dropLink(), which would otherwise report a FinalResult of its own
        // besides the one below.
        updating_ = false;
        if (module && linkUp_) dropLink(0.0);
        MeshReport r = reportOf(MeshReport::Kind::FinalResult);
        r.value = 0;
        report(0.0, r);
        return;
    }
    MeshReport progress = reportOf(MeshReport::Kind::Progress);
    // The stack reports the share of the image sent, 0 to 1.
    progress.progress = static_cast<float>(part) / static_cast<float>(timing_.updateParts);
    report(0.0, progress);
    if (part < timing_.updateParts) {
        later(timing_.updateStep,
              [this, epoch, part](std::vector<MeshReport>&) { updatePart(epoch, part + 1); });
        return;
    }
    updating_ = false;
    // The module gets the image only after the last part, so an update that broke off hands over
    // nothing. Its version changes later, in doApply().
    module->takeImage(image_);
    MeshReport done = reportOf(MeshReport::Kind::FinalResult);
    done.value = 1;
    report(0.0, done);
}

void MeshNetwork::doApply() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("doApply");
    // Without a link, or when applyImage() refuses because the module holds fewer than four image
    // bytes, the link stays and no report is made.
    SimulatedModule* module = linked();
    // The module restarts on its new firmware, which drops the link.
    if (module && module->applyImage()) dropLink(timing_.stepDelay);
}

void MeshNetwork::vibrate(int milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("vibrate " + std::to_string(milliseconds));
}

void MeshNetwork::reportInitDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    report(0.0, reportOf(MeshReport::Kind::InitDone));
}

// Runs everything due within the given time, including steps that those steps queue on the way,
// and returns the reports they made. Long and short advances give the same order of events.
std::vector<MeshReport> MeshNetwork::advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    const double end = now_ + seconds;
    std::vector<MeshReport> out;
    for (;;) {
        auto next =
            std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
                // The sequence number settles equal times, so things due together happen in the
                // order they were queued.
                return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
            });
        // The small margin absorbs rounding: ten advances of 0.1 add up to slightly less than 1.0,
        // and a step due at 1.0 should still run in the tenth.
        if (next == pending_.end() || next->due > end + 1e-9) break;
        // The entry is taken out before it runs, because its task may add to pending_, which can
        // move the vector's storage and leave the iterator dangling.
        Pending item = std::move(*next);
        pending_.erase(next);
        // The clock stands at the step's own time while it runs, so delays it asks for count from
        // there and not from the end of the advance. That is how one advance of 3 seconds holds
        // several scan rounds.
        now_ = std::max(now_, item.due);
        item.task(out);
    }
    now_ = end;
    return out;
}

double MeshNetwork::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

std::vector<std::string> MeshNetwork::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::map<int, std::vector<std::uint8_t>> MeshNetwork::deviceKeys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return deviceKeys_;
}

bool MeshNetwork::linkUp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return linkUp_;
}

std::string MeshNetwork::linkedAddress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return linkUp_ ? linkedAddress_ : std::string();
}

bool MeshNetwork::scanning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanning_;
}

void MeshNetwork::later(double delay, Task task) {
    // Needs mutex_ held, as it touches the clock and the queue. A negative delay counts as none,
    // so nothing is queued into the past.
    pending_.push_back(Pending{now_ + std::max(0.0, delay), sequence_++, std::move(task)});
}

void MeshNetwork::report(double delay, MeshReport r) {
    // The report is fixed when it is queued. Later changes of state neither alter nor withdraw it,
    // so reports already queued still arrive after a link has dropped.
    later(delay, [r = std::move(r)](std::vector<MeshReport>& out) { out.push_back(r); });
}

void MeshNetwork::record(std::string call) { calls_.push_back(std::move(call)); }

SimulatedModule* MeshNetwork::find(const std::string& address) {
    // The first module wins if two share an address. The raw pointer stays good because modules_
    // only grows.
    for (const auto& module : modules_)
        if (module->config().address == address) return module.get();
    return nullptr;
}

SimulatedModule* MeshNetwork::findUnicast(int unicast) {
    // Only nodes count, since an unprovisioned module has no address on the mesh. Both sides are
    // cut to 16 bits, as in SimulatedModule::listensTo().
    for (const auto& module : modules_)
        if (module->config().provisioned && (module->config().unicast & 0xFFFF) == (unicast & 0xFFFF))
            return module.get();
    return nullptr;
}

SimulatedModule* MeshNetwork::linked() {
    if (!linkUp_) return nullptr;
    SimulatedModule* module = find(linkedAddress_);
    // A module that went out of reach counts as not linked even while linkUp_ is still set.
    return module && module->reachable() ? module : nullptr;
}

// Callers make sure that a link is up, because GattDisconnected is queued unconditionally. The
// state changes at once, and the delay applies to the reports alone.
void MeshNetwork::dropLink(double delay) {
    linkUp_ = false;
    linkedAddress_.clear();
    // Calls off the provisioning step still queued for this link.
    ++linkEpoch_;
    // A running update fails with its link, and its result is queued before the disconnect.
    // Clearing updating_ stops the queued next part from reporting a second result.
    if (updating_) {
        updating_ = false;
        MeshReport r = reportOf(MeshReport::Kind::FinalResult);
        r.value = 0;
        report(delay, r);
    }
    report(delay, reportOf(MeshReport::Kind::GattDisconnected));
}

}  // namespace sim
