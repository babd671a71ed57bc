// Feeds arbitrary deliveries to the link's reception, dispatch and pumps
// included. The input is a little program: each step either delivers raw
// bytes, delivers a well-sealed frame built from the input (so every frame
// kind reaches the dispatch), or changes the state the dispatch depends on.
// Nothing may read outside a delivery, and the receive buffer never holds a
// whole frame between deliveries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "../stored/FuzzFolder.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "link/BlueService.h"
#include "link/commands/QVCommand.h"

namespace {

BlueService* service() {
    static BlueService* link = [] {
        fuzzfolder::writable("fuzz-reception");
        return BlueService::getInstance();
    }();
    return link;
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Up to n bytes, as a separate allocation so reads past it are caught.
    std::vector<unsigned char> take(std::size_t n) {
        const std::size_t count = n < size_ - at_ ? n : size_ - at_;
        std::vector<unsigned char> out(data_ + at_, data_ + at_ + count);
        at_ += count;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void deliver(BlueService* link, const std::vector<unsigned char>& bytes) {
    // An exact-size heap copy: the sanitizer sees any read beyond it.
    auto* copy = new unsigned char[bytes.size() ? bytes.size() : 1];
    for (std::size_t i = 0; i < bytes.size(); ++i) copy[i] = bytes[i];
    link->bytesReceived(copy, static_cast<int>(bytes.size()));
    delete[] copy;
    if (link->getReceiveBuffer().size() >= static_cast<std::size_t>(BlueService::kFrameSize)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BlueService* link = service();
    Reader in(data, size);
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op % 5) {
            case 0:
                deliver(link, in.take(op / 5));
                break;
            case 1: {
                std::array<unsigned char, 20> frame{};
                frame[0] = QVCommand::kStartByte;
                const auto body = in.take(17);
                for (std::size_t i = 0; i < body.size(); ++i) frame[i + 1] = body[i];
                frame[18] = QVCommand::checksumOf(frame.data());
                frame[19] = QVCommand::kEndByte;
                deliver(link, std::vector<unsigned char>(frame.begin(), frame.end()));
                break;
            }
            case 2:
                link->setSendType(static_cast<messageSendType>(in.byte() % 12));
                link->setVolueFirmware(in.byte() % 3);
                break;
            case 3:
                link->setUpdateAllStateType(static_cast<updateFirmStateType>(in.byte() & 1));
                link->seteUpdateFirmSendType(static_cast<UpdateFirmSendType>(in.byte() & 1));
                link->setVirSumFunc(in.byte() % 5);
                break;
            default: {
                const std::uint8_t what = in.byte();
                if (what & 1) link->SwitchState(in.byte());
                if (what & 2) link->move(in.byte(), in.byte(), false, false);
                if (what & 4) link->MovedSteeringControl(1, in.byte(), static_cast<float>(in.byte()) / 3.0f);
                if (what & 8) link->moveSuv(in.byte(), in.byte());
                if (what & 16) link->appendFileFrame(in.take((what & 32) ? 200 : 20));
                if (what & 64) link->deviceDisconnected();
                break;
            }
        }
    }
    // Runs posted work and timers, and releases what dialogs left for the pool.
    engine::Director::getInstance()->step(0.05f);
    return 0;
}
