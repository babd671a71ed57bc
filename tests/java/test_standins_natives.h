#pragma once
// What the stand-in classes call back: every native of the library they
// reach is defined in test_standins_natives.cpp and records its call here.
// And the calls the library's bridge makes, through real JNI.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "java/standins/ScriptedBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "support/TempDir.h"

namespace standins_test {

struct NativeEvent {
    std::string method;  // "BluetoothUtils.bytesReceived"
    std::vector<std::string> texts;
    std::vector<int> numbers;
    std::vector<std::uint8_t> bytes;
    std::thread::id thread;
};

std::vector<NativeEvent> nativeEvents();
std::vector<NativeEvent> nativeEventsOf(const std::string& method);
// "Class.method" of every event, in order.
std::vector<std::string> nativeNames();
void clearNativeEvents();
// What the library's "getRecivedState" answers.
void setReceivedState(int state);

// Arguments of one static call; the references made here are released with it.
class JArgs {
public:
    JArgs();
    ~JArgs();
    JArgs(const JArgs&) = delete;
    JArgs& operator=(const JArgs&) = delete;

    JArgs& text(const std::string& value);
    JArgs& bytes(const std::vector<std::uint8_t>& value);
    JArgs& number(int value);
    JArgs& flag(bool value);
    JArgs& null();

    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> refs_;
};

// Looks the method up as the bridge does (FindClass, GetStaticMethodID) and
// calls it. A missing class or method throws std::runtime_error; a Java
// exception is cleared and its class kept for takeException().
void callVoid(const std::string& cls, const std::string& method, const std::string& sig,
              const JArgs& args = JArgs());
bool callBool(const std::string& cls, const std::string& method, const std::string& sig,
              const JArgs& args = JArgs());
int callInt(const std::string& cls, const std::string& method, const std::string& sig,
            const JArgs& args = JArgs());
std::string callText(const std::string& cls, const std::string& method, const std::string& sig,
                     const JArgs& args = JArgs());
// The class of the exception the last call threw, "" when none.
std::string takeException();

// True when JNI finds the class and the static method.
bool jniFinds(const std::string& cls, const std::string& method, const std::string& sig);

// Stand-ins installed on a scripted radio, in a fresh writable folder, with
// an empty record of natives.
class StandInTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        clearNativeEvents();
        radio_ = std::make_shared<javapart::ScriptedBluetoothTransport>();
        javapart::StandInOptions options;
        options.transport = radio_;
        java_ = &javapart::installStandIns(std::move(options));
    }
    void TearDown() override { javapart::uninstallStandIns(); }

    javapart::StandIns& java() { return *java_; }
    // Every callback due so far has been made.
    void settle() { ASSERT_TRUE(java_->settle()); }

    std::shared_ptr<javapart::ScriptedBluetoothTransport> radio_;
    javapart::StandIns* java_ = nullptr;
};

}  // namespace standins_test
