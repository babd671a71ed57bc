/*
 * Keeps the adapter, scan and link state between the library's Bluetooth calls and a transport
 * that does the radio work. Calls from the library check or change the state under mutex_ and then
 * go to the transport; events from the transport come in through the on... handlers, which compare
 * them with the state and post callbacks for the library. Callbacks are posted while the lock is
 * held, so their order matches the order of the state changes. The transport's commands are called
 * after the lock is released, since a handler needs the same lock and it is not recursive.
 */
#include "java/standins/BluetoothUtils.h"

#include <future>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/FileUtils.h"
#include "engine/ZipReader.h"
#include "java/JavaMachine.h"

namespace javapart {

namespace {

const char* const kTag = "BluetoothUtils";

// A device name is outside input: a '&' would shift the fields of the
// found-device text and a control byte would cut or garble it.
std::string cleanDeviceName(const std::string& name) {
    // For example "a&b" followed by a line feed becomes "a_b": the separator is replaced and the
    // control byte is dropped.
    std::string out;
    out.reserve(name.size());
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, pass the test below. As
    // negative chars they would be dropped.
    for (unsigned char c : name) {
        if (c == '&')
            out += '_';
        else if (c >= 0x20 && c != 0x7F)
            out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

BluetoothUtils::BluetoothUtils(std::shared_ptr<BluetoothTransport> transport, bool adapterOn)
    : StandInClass("BluetoothUtils", std::make_shared<JavaThread>("BluetoothUtils")),
      transport_(std::move(transport)),
      adapterOn_(adapterOn) {
    // Checked first because the callbacks are installed through this pointer.
    if (!transport_) throw std::invalid_argument("BluetoothUtils needs a transport");
    BluetoothTransport::Callbacks cb;
    cb.found = [this](const std::string& name, const std::string& address, int rssi) {
        onFound(name, address, rssi);
    };
    cb.connected = [this](const std::string& address, const std::string& name) {
        onConnected(address, name);
    };
    cb.connectFailed = [this](const std::string& address) { onConnectFailed(address); };
    cb.bytes = [this](const std::vector<std::uint8_t>& bytes) { onBytes(bytes); };
    cb.disconnected = [this] { onDisconnected(); };
    // From here on the transport may call the handlers from its own threads, so the state they use
    // is already initialised.
    transport_->setCallbacks(std::move(cb));
    registerMethods();
}

// Clearing the callbacks waits for handlers still running on other threads, and those may post to
// the Java thread until then. So waiting for the Java thread has to come after it. mutex_ must not
// be held here, or a handler waiting for it would never return.
BluetoothUtils::~BluetoothUtils() {
    unregister();
    transport_->setCallbacks({});
    waitIdle();
}

void BluetoothUtils::registerMethods() {
    method("scanLeDevice", "(Z)V", [this](const MethodCall& c) {
        scanLeDevice(c.boolArg(0));
        return JavaValue();
    });
    method("connect", "(Ljava/lang/String;)Z",
           [this](const MethodCall& c) { return JavaValue(connect(textArg(c, 0))); });
    // Same as "connect", but the signature has no result, so a refused attempt is not visible to
    // the caller.
    method("reConnect", "(Ljava/lang/String;)V", [this](const MethodCall& c) {
        connect(textArg(c, 0));
        return JavaValue();
    });
    method("disconnect", "()V", [this](const MethodCall&) {
        disconnect();
        return JavaValue();
    });
    method("close", "()V", [this](const MethodCall&) {
        close();
        return JavaValue();
    });
    method("writeDataToDevice", "([B)V", [this](const MethodCall& c) {
        if (c.arg(0).isNull())
            throwJavaException("java/lang/NullPointerException", "writeDataToDevice: null array");
        else
            write(c.bytesArg(0));
        return JavaValue();
    });
    method("writeDataToDeviceForResult", "([B)Z", [this](const MethodCall& c) {
        if (c.arg(0).isNull()) {
            throwJavaException("java/lang/NullPointerException", "writeDataToDeviceForResult: null array");
            // Leaves before the null array could be read.
            return JavaValue();
        }
        return JavaValue(write(c.bytesArg(0)));
    });
    // The link is a stream delivered through "bytesReceived"; there is nothing to
    // read on request, so the caller's array is left as it is.
    method("readDataFromDevice", "([B)V", [](const MethodCall&) { return JavaValue(); });
    method("getDiscoverCompleteState", "()Z",
           [this](const MethodCall&) { return JavaValue(discoverComplete()); });
    method("getDeviceInfo", "()Ljava/lang/String;",
           [this](const MethodCall&) { return JavaValue(deviceInfo()); });
    method("isBluetoothEnable", "()Z", [this](const MethodCall&) { return JavaValue(adapterEnabled()); });
    method("enableBluetooth", "()V", [this](const MethodCall&) {
        enableBluetooth();
        return JavaValue();
    });
    method("unzip", "(Ljava/lang/String;Ljava/lang/String;)V", [this](const MethodCall& c) {
        unzip(textArg(c, 0), textArg(c, 1));
        return JavaValue();
    });
}

void BluetoothUtils::setAdapterEnabled(bool on) {
    bool stopScan = false;
    bool dropLink = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting the state it already has reports nothing and leaves the scan and the link alone.
        if (on == adapterOn_) return;
        adapterOn_ = on;
        if (on) {
            callBack("BluetoothUtils", "deviceBluetoothState", kAdapterOn);
            return;
        }
        stopScan = scanning_;
        if (scanning_) scanEnded_ = true;
        scanning_ = false;
        // Asked for even when connected_ is false, as a connection attempt may still be under way.
        dropLink = true;
        // Cleared and reported here, before the transport drops the link. When its own event
        // arrives, onDisconnected() finds connected_ false, so the library hears of the drop once,
        // and before the adapter state.
        if (connected_) {
            connected_ = false;
            address_.clear();
            name_.clear();
            callBack("BluetoothUtils", "deviceDisconnected");
        }
        callBack("BluetoothUtils", "deviceBluetoothState", kAdapterOff);
    }
    if (stopScan) transport_->stopScan();
    if (dropLink) transport_->disconnect();
}

bool BluetoothUtils::adapterEnabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return adapterOn_;
}

void BluetoothUtils::setEnableRequestGranted(bool granted) {
    std::lock_guard<std::mutex> lock(mutex_);
    grantEnable_ = granted;
}

bool BluetoothUtils::scanning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanning_;
}

bool BluetoothUtils::connected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_;
}

std::string BluetoothUtils::connectedAddress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

std::vector<std::string> BluetoothUtils::failedConnects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failedConnects_;
}

std::vector<BluetoothUtils::UnzipFailure> BluetoothUtils::unzipFailures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unzipFailures_;
}

// Posts the question to the Java thread and blocks until it has been answered there. The shared
// pointer keeps the promise alive for the posted lambda and lets that lambda be copied. The state
// stays empty unless the native call fills it in.
std::optional<int> BluetoothUtils::receivedState() {
    auto answer = std::make_shared<std::promise<std::optional<int>>>();
    auto future = answer->get_future();
    javaThread().post([answer] {
        std::optional<int> state;
        runLibraryNative(kTag, "BluetoothUtils", "getRecivedState",
                         [&] { state = callNative<int>("BluetoothUtils", "getRecivedState"); });
        answer->set_value(state);
    });
    return future.get();
}

bool BluetoothUtils::settle(std::chrono::milliseconds timeout) {
    // The transport goes first because its handlers post to the Java thread; the other way round,
    // late callbacks would be missed. After a time-out the Java thread is still waited for, and
    // the result is false.
    const bool idle = transport_->waitUntilIdle(timeout);
    waitIdle();
    return idle;
}

void BluetoothUtils::scanLeDevice(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (on && !adapterOn_) {
            engine::androidLog(engine::ANDROID_LOG_WARN, kTag, "scan asked while the adapter is off");
            callBack("BluetoothUtils", "deviceBluetoothState", kAdapterOff);
            return;
        }
        if (on) {
            // Set before the transport starts, because onFound() drops devices while scanning_ is
            // false.
            scanning_ = true;
            scanEnded_ = false;
        } else {
            // Only a scan that was running counts as ended, so a stop without a start does not
            // make discoverComplete() true.
            if (scanning_) scanEnded_ = true;
            scanning_ = false;
        }
    }
    if (on)
        transport_->startScan();
    else
        transport_->stopScan();
}

// True means that the attempt was handed to the transport, not that a link is up; the outcome
// comes through onConnected() or onConnectFailed(). An empty address is refused without a report.
bool BluetoothUtils::connect(const std::string& address) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (address.empty()) return false;
        if (!adapterOn_) {
            engine::androidLog(engine::ANDROID_LOG_WARN, kTag, "connect asked while the adapter is off");
            callBack("BluetoothUtils", "deviceBluetoothState", kAdapterOff);
            return false;
        }
    }
    transport_->connect(address);
    return true;
}

// Leaves connected_ set, so the transport's event still passes onDisconnected() and is reported,
// unlike after close().
void BluetoothUtils::disconnect() { transport_->disconnect(); }

void BluetoothUtils::close() {
    {
        // Closed by the app itself: the library already knows, so the drop is not reported.
        std::lock_guard<std::mutex> lock(mutex_);
        // Has to happen before the transport is told, or onDisconnected() would still find a link
        // to report.
        connected_ = false;
        address_.clear();
        name_.clear();
    }
    transport_->disconnect();
}

bool BluetoothUtils::write(const std::vector<std::uint8_t>& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!connected_) {
            engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "write of %zu bytes without a link dropped",
                               bytes.size());
            return false;
        }
    }
    transport_->write(bytes);
    return true;
}

bool BluetoothUtils::discoverComplete() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // False before the first scan and during one, true once a running scan was stopped or the
    // adapter went off. A new scan makes it false again.
    return scanEnded_ && !scanning_;
}

std::string BluetoothUtils::deviceInfo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The name is stored as received and cleaned only when it goes out, here and in onConnected().
    return connected_ ? cleanDeviceName(name_) + "&" + address_ : std::string();
}

void BluetoothUtils::enableBluetooth() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (adapterOn_) return;
    // Stands for the user's answer: a refusal changes no state and posts no callback.
    if (!grantEnable_) {
        engine::androidLog(engine::ANDROID_LOG_INFO, kTag, "the user kept the adapter off");
        return;
    }
    adapterOn_ = true;
    callBack("BluetoothUtils", "deviceBluetoothState", kAdapterOn);
}

// As plain as the phone's unzip: every entry is written at the destination followed by its
// name, a link as the file it is stored as, and no name is checked (the library checks an
// archive before it asks). A damaged archive stops at the entry that cannot be read.
void BluetoothUtils::unzip(const std::string& archive, const std::string& destination) {
    std::string error;
    engine::ZipReader reader;
    // "/a" becomes "/a/", while an empty destination stays empty and leaves the entry names as
    // they are.
    const std::string base =
        destination.empty() || destination.back() == '/' ? destination : destination + "/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!reader.open(archive)) error = reader.lastError();
    // The error text also ends the loop: a failed open skips it altogether, and a failed write
    // stops it before the next entry.
    for (std::size_t i = 0; error.empty() && i < reader.entries().size(); ++i) {
        const engine::ZipReader::Entry& entry = reader.entries()[i];
        const std::string path = base + entry.name;
        if (entry.isDirectory) {
            files->createDirectory(path);
            continue;
        }
        // An archive may list a file without its directory, so the parent is created first:
        // "/a/b/c.txt" gives "/a/b". A slash at position 0 is the root and needs no creating.
        const std::size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) files->createDirectory(path.substr(0, slash));
        std::vector<unsigned char> bytes;
        if (!reader.read(static_cast<int>(i), &bytes)) {
            error = "cannot read " + entry.name;
            break;
        }
        if (!files->writeDataToFile(bytes.data(), bytes.size(), path)) error = "cannot write " + path;
    }
    if (error.empty()) return;
    engine::androidLog(engine::ANDROID_LOG_ERROR, kTag, "unzip of %s failed: %s", archive.c_str(),
                       error.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    // The caller gets no result, so a failure is kept here as well as logged. Entries written
    // before it stay on disk.
    unzipFailures_.push_back(UnzipFailure{archive, destination, error});
}

// A device "A&B" at "11:22" with -60 is reported as "A_B&11:22&-60".
void BluetoothUtils::onFound(const std::string& name, const std::string& address, int rssi) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!scanning_ || !adapterOn_) return;  // a late report of a scan already stopped
    callBack("BluetoothUtils", "foundedDeviceChanged",
             cleanDeviceName(name) + "&" + address + "&" + std::to_string(rssi));
}

void BluetoothUtils::onConnected(const std::string& address, const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (adapterOn_) {
            connected_ = true;
            address_ = address;
            name_ = name;
            // The order matters to the library: it learns of the device first and is asked for the
            // handshake after that.
            callBack("BluetoothUtils", "deviceConnected", cleanDeviceName(name), address);
            callBack("BluetoothUtils", "shakeHandle");
            return;
        }
    }
    // The adapter went off while the link was coming up.
    transport_->disconnect();
}

void BluetoothUtils::onConnectFailed(const std::string& address) {
    engine::androidLog(engine::ANDROID_LOG_INFO, kTag, "connection to %s failed", address.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    failedConnects_.push_back(address);
}

void BluetoothUtils::onBytes(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Bytes that arrive after close() or after the adapter went off are dropped.
    if (connected_) callBack("BluetoothUtils", "bytesReceived", bytes);
}

void BluetoothUtils::onDisconnected() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Also covers drops that close() or setAdapterEnabled() dealt with already.
    if (!connected_) return;
    connected_ = false;
    address_.clear();
    name_.clear();
    callBack("BluetoothUtils", "deviceDisconnected");
}

}  // namespace javapart
