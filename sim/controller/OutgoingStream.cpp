/*
 * Gathers frames and injected garbage as separate segments, then hands them out either as they are
 * or joined and cut anew. Faults are applied in push(), so they must be armed before the frame
 * they should hit.
 */
#include "controller/OutgoingStream.h"

#include <algorithm>

namespace sim {

void OutgoingStream::setPolicy(const ChunkPolicy& policy) {
    policy_ = policy;
    // ChunkPolicy is a plain struct that can be filled without its factories, so the limits are
    // enforced again here.
    if (policy_.kind == ChunkPolicy::Kind::Fixed && policy_.size == 0) policy_.size = 1;
    if (policy_.minSize == 0) policy_.minSize = 1;
    if (policy_.maxSize < policy_.minSize) policy_.maxSize = policy_.minSize;
    // Reseeding restarts the sequence of random sizes, even when the same policy is set again.
    rng_.seed(policy_.seed);
}

void OutgoingStream::injectGarbage(const std::vector<std::uint8_t>& bytes) {
    garbage_.insert(garbage_.end(), bytes.begin(), bytes.end());
}

void OutgoingStream::push(const WireFrame& frame) {
    if (!garbage_.empty()) {
        segments_.push_back(std::move(garbage_));
        garbage_.clear();
    }
    Chunk bytes = frame.toVector();
    if (corruptLeft_ > 0) {
        --corruptLeft_;
        // The complement differs from the right checksum in every bit, so it can never match by
        // chance.
        bytes[18] = std::uint8_t(~WireFrame::checksumOf(bytes.data()));
    }
    segments_.push_back(std::move(bytes));
}

std::size_t OutgoingStream::nextRandomSize() {
    // Plain modulo over the engine's fixed output keeps runs reproducible on
    // every standard library (distributions are not).
    const std::size_t span = policy_.maxSize - policy_.minSize + 1;
    // With sizes 1 to 40 the span is 40, and an engine output of 85 gives 1 + 5 = 6.
    return policy_.minSize + std::size_t(rng_() % span);
}

std::vector<OutgoingStream::Chunk> OutgoingStream::takeChunks() {
    std::vector<Chunk> out;
    if (segments_.empty()) return out;
    if (policy_.kind == ChunkPolicy::Kind::WholeFrames) {
        out.swap(segments_);
        return out;
    }
    Chunk stream;
    for (const Chunk& s : segments_) stream.insert(stream.end(), s.begin(), s.end());
    segments_.clear();
    std::size_t pos = 0;
    while (pos < stream.size()) {
        const std::size_t want = policy_.kind == ChunkPolicy::Kind::Fixed ? policy_.size : nextRandomSize();
        // The last piece may be shorter: 45 bytes at a fixed size of 20 leave as 20, 20 and 5.
        const std::size_t n = std::min(want, stream.size() - pos);
        out.emplace_back(stream.begin() + std::ptrdiff_t(pos), stream.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    }
    return out;
}

}  // namespace sim
