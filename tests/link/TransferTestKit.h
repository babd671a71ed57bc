#pragma once
// Shared set-up of the file-transfer tests: the link with hands shaken, the
// Bluetooth write and the write-with-result recorded (the latter can be made
// to fail), files in the writable folder and time moved in exact steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceTestKit.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "link/records/firmWare.h"

namespace transfertest {

using linktest::Bytes;
using linktest::Frame;
using linktest::make;

inline firmWare entry(const std::string& id, const std::string& file, const std::string& version) {
    firmWare f;
    f.id = id;
    f.filename = file;
    f.firmVersion = version;
    return f;
}

// 1, 2, 3, ... (low bytes) so that every file byte differs from its neighbours.
inline Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i + 1) & 0xFF);
    return bytes;
}

class TransferTest : public linktest::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        java().define("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z",
                      [this](const javapart::MethodCall& call) {
                          if (failPieces_ > 0) {
                              --failPieces_;
                              ++failedPieces_;
                              return javapart::JavaValue(false);
                          }
                          pieces_.push_back(call.bytesArg(0));
                          return javapart::JavaValue(true);
                      });
        shakeHands();
    }

    void writeFile(const std::string& path, const Bytes& bytes) {
        auto* files = engine::FileUtils::getInstance();
        const std::string full = files->getWritablePath() + path;
        files->createDirectory(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(files->writeDataToFile(bytes, full));
    }
    // Exact steps of the engine, so that 0.02 s pieces and the 3.0 s wait land where due.
    void pass(float seconds, float dt = 0.01f) {
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) engine::Director::getInstance()->step(dt);
    }
    void queryReply(int result) { deliver(make(1, 3, 5, {{4, result}})); }
    void modeReply(int mode, int longFrames) { deliver(make(1, 5, 1, {{4, mode}, {5, longFrames}})); }
    void endResult(int code, int device = 0xC8, int file = 0) {
        deliver(make(1, 4, 0, {{4, code}, {5, device}, {6, file}}));
    }
    std::vector<Bytes> takePieces() {
        auto out = std::move(pieces_);
        pieces_.clear();
        return out;
    }

    int failPieces_ = 0;
    int failedPieces_ = 0;

private:
    std::vector<Bytes> pieces_;
};

}  // namespace transfertest
