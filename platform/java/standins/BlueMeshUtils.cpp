/*
 * Joins the library's mesh calls to a simulated network and carries the network's reports back. A
 * call goes from its registered method straight into the network. Reports take the other way:
 * advance() moves simulated time on and hands what the network returns to deliver(), which turns
 * each report into a callback of one native. Within this class time moves only in advance(),
 * called by the owner or by the runner thread that a real-time object starts. The registered
 * methods hold a reference to the network, so it must exist before they are set up.
 */
#include "java/standins/BlueMeshUtils.h"

#include <chrono>
#include <stdexcept>

namespace javapart {

namespace {

constexpr const char* kNatives = "BlueMeshManager";
// Simulated seconds for one turn of run(). It has to match the 10 ms wait there, or simulated time
// would run faster or slower than the clock.
constexpr double kRunnerStep = 0.01;

// Keeps the low 16 bits as a signed Java short: 49152 (0xC000) becomes -16384 and 70000 becomes
// 4464, while -32768 to 32767 come through unchanged.
short shortOf(int value) { return static_cast<short>(static_cast<std::uint16_t>(value)); }

}  // namespace

BlueMeshUtils::BlueMeshUtils(std::shared_ptr<sim::MeshNetwork> network, bool realTime)
    : StandInClass("BlueMeshUtils", std::make_shared<JavaThread>("BlueMeshManager")),
      network_(std::move(network)) {
    // Must come before registerMethods(), which dereferences the pointer.
    if (!network_) throw std::invalid_argument("BlueMeshUtils needs a network");
    registerMethods();
    if (realTime) {
        // Set before the thread starts, because run() returns as soon as it reads false. The
        // thread is started last so that it finds the methods registered and the members ready.
        running_ = true;
        runner_ = std::thread([this] { run(); });
    }
}

// The runner is stopped first, so it can post no further reports while the rest is taken down; the
// join waits for the turn in progress. Without real time there is no thread to join. Waiting for
// the Java thread comes last, while the members still exist.
BlueMeshUtils::~BlueMeshUtils() {
    running_ = false;
    if (runner_.joinable()) runner_.join();
    unregister();
    waitIdle();
}

void BlueMeshUtils::run() {
    auto next = std::chrono::steady_clock::now();
    while (running_) {
        // The deadline grows from the previous deadline, not from the time of waking, so the time
        // spent in advance() adds no drift. If one turn takes 25 ms, the next two deadlines have
        // already passed and those turns follow without sleeping until the clock is caught up.
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        advance(kRunnerStep);
    }
}

void BlueMeshUtils::advance(double seconds) { deliver(network_->advance(seconds)); }

// Posts the callbacks in the order of the list. The arguments have to fit the native's Java
// signature, which is why some values are narrowed with shortOf() and others stay int. A kind
// without a case here would pass without any callback.
void BlueMeshUtils::deliver(const std::vector<sim::MeshReport>& reports) {
    using Kind = sim::MeshReport::Kind;
    for (const sim::MeshReport& r : reports) {
        switch (r.kind) {
            case Kind::LeScan:
                callBack(kNatives, "mOnLeScan", r.name, r.address, r.rssi, r.bytes, r.value, r.extra);
                break;
            case Kind::NormalScan:
                callBack(kNatives, "mOnNormalScan", r.name, r.address, r.rssi);
                break;
            case Kind::GattConnected:
                callBack(kNatives, "mOnGattConnected");
                break;
            case Kind::GattDisconnected:
                callBack(kNatives, "mOnGattDisconnected");
                break;
            case Kind::ProvisionServiceFound:
                callBack(kNatives, "mOnMeshProvisionServiceFound");
                break;
            case Kind::ProxyServiceFound:
                callBack(kNatives, "mOnMeshProxyServiceFound");
                break;
            case Kind::ProvisionCapabilities:
                // These eight numbers are fixed; nothing from the report goes into them.
                callBack(kNatives, "mOnMeshProvCapReceived", 1, 1, 0, 0, 0, 0, 0, 0);
                break;
            case Kind::ProvisionState:
                callBack(kNatives, "mOnMeshProvStateChanged", r.ok, r.bytes, shortOf(r.value));
                break;
            case Kind::CompositionReceived:
                callBack(kNatives, "mOnMeshConfigCompositionReceived");
                break;
            case Kind::AppKeyStatus:
                callBack(kNatives, "mOnMeshConfigAppKeyStatusReceived");
                break;
            case Kind::BindModelFinish:
                callBack(kNatives, "mBindModelFinish");
                break;
            case Kind::InitDone:
                callBack(kNatives, "mOnMeshInitDone");
                break;
            case Kind::ReadData:
                callBack(kNatives, "mOnReadData", r.address, r.bytes);
                break;
            case Kind::SubscriptionStatus:
                // Only the second and third numbers are shorts; the first one stays an int.
                callBack(kNatives, "onMeshConfigSubscriptionStatusReceivedAndroid", r.value,
                         shortOf(r.value2), shortOf(r.value3));
                break;
            case Kind::SubscriptionList:
                callBack(kNatives, "onMeshConfigModelSubscriptionListReceived", r.value, shortOf(r.value2),
                         r.text);
                break;
            case Kind::Progress:
                callBack(kNatives, "mProgress", r.progress);
                break;
            case Kind::FinalResult:
                callBack(kNatives, "mFinalResult", r.value);
                break;
            case Kind::BlueState:
                callBack(kNatives, "setBlueState", r.value);
                break;
        }
    }
}

// Each entry pairs a Java name and signature with a lambda. In a signature the argument types
// stand in parentheses and the result follows: "(IS[B)V" takes an int, a short and a byte array
// and returns nothing. The lambdas read shorts with intArg() too.
void BlueMeshUtils::registerMethods() {
    // The lambdas capture this reference, which stays valid because network_ keeps the object
    // alive. The helper below is a local, so they take it by copy.
    sim::MeshNetwork& net = *network_;
    auto none = [] { return JavaValue(); };
    // Answers 0 without touching the network.
    method("init", "()I", [](const MethodCall&) { return JavaValue(std::int32_t{0}); });
    method("initBle", "()Z", [&net](const MethodCall&) { return JavaValue(net.initBle()); });
    method("checkPermission", "()Z", [&net](const MethodCall&) { return JavaValue(net.checkPermission()); });
    method("startScan", "(Ljava/lang/String;Z)V", [&net, none](const MethodCall& c) {
        net.startScan(textArg(c, 0), c.boolArg(1));
        return none();
    });
    method("stopScan", "()V", [&net, none](const MethodCall&) {
        net.stopScan();
        return none();
    });
    method("connect", "(Ljava/lang/String;)V", [&net, none](const MethodCall& c) {
        net.connect(textArg(c, 0));
        return none();
    });
    method("disconnect", "()V", [&net, none](const MethodCall&) {
        net.disconnect();
        return none();
    });
    method("meshDestroy", "()V", [&net, none](const MethodCall&) {
        net.meshDestroy();
        return none();
    });
    // The braces around the result make the compiler refuse a type that could lose value in a Java
    // int.
    method("addConfigurationClient", "()I",
           [&net](const MethodCall&) { return JavaValue(std::int32_t{net.addConfigurationClient()}); });
    // A null byte array reaches the network as an empty one.
    method("inviteStartProvision", "(Ljava/lang/String;[BS)V", [&net, none](const MethodCall& c) {
        net.inviteStartProvision(
            textArg(c, 0), c.arg(1).isNull() ? std::vector<std::uint8_t>{} : c.bytesArg(1), c.intArg(2));
        return none();
    });
    method("getCompositionData", "(Ljava/lang/String;S)I", [&net](const MethodCall& c) {
        return JavaValue(std::int32_t{net.getCompositionData(textArg(c, 0), c.intArg(1))});
    });
    method("addDevKey", "([BS)I", [&net](const MethodCall& c) {
        return JavaValue(std::int32_t{net.addDevKey(c.bytesArg(0), c.intArg(1))});
    });
    method("deleteDevKey", "(S)I",
           [&net](const MethodCall& c) { return JavaValue(std::int32_t{net.deleteDevKey(c.intArg(0))}); });
    method("addAppKey", "(Ljava/lang/String;S)I", [&net](const MethodCall& c) {
        return JavaValue(std::int32_t{net.addAppKey(textArg(c, 0), c.intArg(1))});
    });
    method("bindModel", "(Ljava/lang/String;S)V", [&net, none](const MethodCall& c) {
        net.bindModel(textArg(c, 0), c.intArg(1));
        return none();
    });
    method("bindOrloModel", "()I",
           [&net](const MethodCall&) { return JavaValue(std::int32_t{net.bindOrloModel()}); });
    method("provData", "(IS[B)V", [&net, none](const MethodCall& c) {
        net.provData(c.intArg(0), c.intArg(1), c.bytesArg(2));
        return none();
    });
    method("sendData", "(S[B)V", [&net, none](const MethodCall& c) {
        net.sendData(c.intArg(0), c.bytesArg(1));
        return none();
    });
    method("addSubscription", "(SSS)V", [&net, none](const MethodCall& c) {
        net.addSubscription(c.intArg(0), c.intArg(1), c.intArg(2));
        return none();
    });
    method("deleteSubscription", "(SSS)V", [&net, none](const MethodCall& c) {
        net.deleteSubscription(c.intArg(0), c.intArg(1), c.intArg(2));
        return none();
    });
    method("deleteAllSubscription", "(SS)V", [&net, none](const MethodCall& c) {
        net.deleteAllSubscription(c.intArg(0), c.intArg(1));
        return none();
    });
    method("getVendorModelSubscription", "(S)V", [&net, none](const MethodCall& c) {
        net.getVendorModelSubscription(c.intArg(0));
        return none();
    });
    method("readStatus", "()V", [&net, none](const MethodCall&) {
        net.readStatus();
        return none();
    });
    method("setBinFilePath", "(Ljava/lang/String;)V", [&net, none](const MethodCall& c) {
        net.setBinFilePath(textArg(c, 0));
        return none();
    });
    method("setOtaBinFileRaw", "([B)V", [&net, none](const MethodCall& c) {
        net.setOtaBinFileRaw(c.bytesArg(0));
        return none();
    });
    method("StartOTAUpdate", "()V", [&net, none](const MethodCall&) {
        net.StartOTAUpdate();
        return none();
    });
    method("doApply", "()V", [&net, none](const MethodCall&) {
        net.doApply();
        return none();
    });
    method("vibrate", "(I)V", [&net, none](const MethodCall& c) {
        net.vibrate(c.intArg(0));
        return none();
    });
}

}  // namespace javapart
