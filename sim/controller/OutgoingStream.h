#pragma once

#include "controller/ControllerTypes.h"
#include "controller/WireFrame.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace sim {

// The controller's transmit side: collects the frames of one burst, applies
// the injected faults (bad checksums, garbage) and cuts the bytes into
// deliveries by the chunk policy.
class OutgoingStream {
public:
    using Chunk = std::vector<std::uint8_t>;

    void setPolicy(const ChunkPolicy& policy);
    const ChunkPolicy& policy() const { return policy_; }

    // The next `count` frames leave with a wrong checksum.
    void corruptNext(std::size_t count) { corruptLeft_ += count; }
    std::size_t corruptionsLeft() const { return corruptLeft_; }

    // Bytes that go out just before the next frame.
    void injectGarbage(const std::vector<std::uint8_t>& bytes);
    bool hasPendingGarbage() const { return !garbage_.empty(); }

    void push(const WireFrame& frame);
    bool empty() const { return segments_.empty(); }

    // Cuts the collected burst into deliveries and empties it.
    std::vector<Chunk> takeChunks();

    // Forgets the unsent burst (the link is gone); faults stay armed.
    void discardBurst() { segments_.clear(); }

private:
    std::size_t nextRandomSize();

    ChunkPolicy policy_;
    std::mt19937 rng_{1};
    std::size_t corruptLeft_ = 0;
    std::vector<std::uint8_t> garbage_;
    // Each segment is one frame or one run of garbage; whole-frame delivery
    // keeps them apart.
    std::vector<Chunk> segments_;
};

}  // namespace sim
