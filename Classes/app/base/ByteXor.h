#pragma once
// The controller's checksum: every byte xor-ed together. Header only, so the frame
// classes of the link and the shared helpers both use this one without linking each other.
#include <cstddef>

namespace bytexor {

// 0 for no bytes or a null pointer.
inline unsigned char of(const unsigned char* bytes, std::size_t count) {
    unsigned char sum = 0;
    if (!bytes) return sum;
    for (std::size_t i = 0; i < count; ++i) sum ^= bytes[i];
    return sum;
}

}  // namespace bytexor
