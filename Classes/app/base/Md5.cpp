/*
 * Computes MD5 digests of a memory buffer or a file and returns them as hexadecimal text. Both
 * entry points create a fresh state, feed it through md5Update, close it with md5Finish and hand
 * the text over through deliver. md5Update cuts input of any length into 64-byte blocks for
 * md5Block and keeps the remainder in the state, so the digest does not depend on how the input
 * was split. A state is finished once and not used again, because finishing feeds the padding into
 * it.
 */
#include "app/base/Md5.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The starting values of a to d are the ones RFC 1321 prescribes. Only the first pendingSize bytes
// of pending are meaningful, which is why the array needs no initial value, and between calls of
// md5Update pendingSize stays below 64.
struct Md5State {
    uint32_t a = 0x67452301u, b = 0xefcdab89u, c = 0x98badcfeu, d = 0x10325476u;
    uint64_t length = 0;  // bytes fed so far
    unsigned char pending[64];
    unsigned int pendingSize = 0;
};

// The shift s must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the
// steps below use 4 to 23.
inline uint32_t rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// Assembling the word by shifts gives the same value on any processor and needs no alignment:
// bytes 01 02 03 04 become 0x04030201.
inline uint32_t loadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// F takes the bit of y where x is 1 and that of z where x is 0. G chooses in the same way between
// x and y, with z as the selector.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Assigns only w, but reads some arguments more than once, so pass plain variables and constants
// without side effects.
#define MD5_STEP(f, w, x, y, z, m, k, s) (w) = (x) + rotl((w) + f((x), (y), (z)) + (m) + (k), (s))

// Mixes exactly 64 bytes into the state; the caller guarantees that many are readable at block.
void md5Block(Md5State& st, const unsigned char* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = loadLe32(block + 4 * i);
    uint32_t a = st.a, b = st.b, c = st.c, d = st.d;

    // The four variables swap roles from line to line instead of being moved around. Every step
    // uses the result of the one before, so the lines cannot be reordered.
    MD5_STEP(MD5_F, a, b, c, d, m[0], 0xd76aa478u, 7);
    MD5_STEP(MD5_F, d, a, b, c, m[1], 0xe8c7b756u, 12);
    MD5_STEP(MD5_F, c, d, a, b, m[2], 0x242070dbu, 17);
    MD5_STEP(MD5_F, b, c, d, a, m[3], 0xc1bdceeeu, 22);
    MD5_STEP(MD5_F, a, b, c, d, m[4], 0xf57c0fafu, 7);
    MD5_STEP(MD5_F, d, a, b, c, m[5], 0x4787c62au, 12);
    MD5_STEP(MD5_F, c, d, a, b, m[6], 0xa8304613u, 17);
    MD5_STEP(MD5_F, b, c, d, a, m[7], 0xfd469501u, 22);
    MD5_STEP(MD5_F, a, b, c, d, m[8], 0x698098d8u, 7);
    MD5_STEP(MD5_F, d, a, b, c, m[9], 0x8b44f7afu, 12);
    MD5_STEP(MD5_F, c, d, a, b, m[10], 0xffff5bb1u, 17);
    MD5_STEP(MD5_F, b, c, d, a, m[11], 0x895cd7beu, 22);
    MD5_STEP(MD5_F, a, b, c, d, m[12], 0x6b901122u, 7);
    MD5_STEP(MD5_F, d, a, b, c, m[13], 0xfd987193u, 12);
    MD5_STEP(MD5_F, c, d, a, b, m[14], 0xa679438eu, 17);
    MD5_STEP(MD5_F, b, c, d, a, m[15], 0x49b40821u, 22);

    // The second round takes the words in steps of five starting at 1, modulo 16: 1, 6, 11, 0 and
    // so on.
    MD5_STEP(MD5_G, a, b, c, d, m[1], 0xf61e2562u, 5);
    MD5_STEP(MD5_G, d, a, b, c, m[6], 0xc040b340u, 9);
    MD5_STEP(MD5_G, c, d, a, b, m[11], 0x265e5a51u, 14);
    MD5_STEP(MD5_G, b, c, d, a, m[0], 0xe9b6c7aau, 20);
    MD5_STEP(MD5_G, a, b, c, d, m[5], 0xd62f105du, 5);
    MD5_STEP(MD5_G, d, a, b, c, m[10], 0x02441453u, 9);
    MD5_STEP(MD5_G, c, d, a, b, m[15], 0xd8a1e681u, 14);
    MD5_STEP(MD5_G, b, c, d, a, m[4], 0xe7d3fbc8u, 20);
    MD5_STEP(MD5_G, a, b, c, d, m[9], 0x21e1cde6u, 5);
    MD5_STEP(MD5_G, d, a, b, c, m[14], 0xc33707d6u, 9);
    MD5_STEP(MD5_G, c, d, a, b, m[3], 0xf4d50d87u, 14);
    MD5_STEP(MD5_G, b, c, d, a, m[8], 0x455a14edu, 20);
    MD5_STEP(MD5_G, a, b, c, d, m[13], 0xa9e3e905u, 5);
    MD5_STEP(MD5_G, d, a, b, c, m[2], 0xfcefa3f8u, 9);
    MD5_STEP(MD5_G, c, d, a, b, m[7], 0x676f02d9u, 14);
    MD5_STEP(MD5_G, b, c, d, a, m[12], 0x8d2a4c8au, 20);

    // Here the words advance by three starting at 5: 5, 8, 11, 14, 1.
    MD5_STEP(MD5_H, a, b, c, d, m[5], 0xfffa3942u, 4);
    MD5_STEP(MD5_H, d, a, b, c, m[8], 0x8771f681u, 11);
    MD5_STEP(MD5_H, c, d, a, b, m[11], 0x6d9d6122u, 16);
    MD5_STEP(MD5_H, b, c, d, a, m[14], 0xfde5380cu, 23);
    MD5_STEP(MD5_H, a, b, c, d, m[1], 0xa4beea44u, 4);
    MD5_STEP(MD5_H, d, a, b, c, m[4], 0x4bdecfa9u, 11);
    MD5_STEP(MD5_H, c, d, a, b, m[7], 0xf6bb4b60u, 16);
    MD5_STEP(MD5_H, b, c, d, a, m[10], 0xbebfbc70u, 23);
    MD5_STEP(MD5_H, a, b, c, d, m[13], 0x289b7ec6u, 4);
    MD5_STEP(MD5_H, d, a, b, c, m[0], 0xeaa127fau, 11);
    MD5_STEP(MD5_H, c, d, a, b, m[3], 0xd4ef3085u, 16);
    MD5_STEP(MD5_H, b, c, d, a, m[6], 0x04881d05u, 23);
    MD5_STEP(MD5_H, a, b, c, d, m[9], 0xd9d4d039u, 4);
    MD5_STEP(MD5_H, d, a, b, c, m[12], 0xe6db99e5u, 11);
    MD5_STEP(MD5_H, c, d, a, b, m[15], 0x1fa27cf8u, 16);
    MD5_STEP(MD5_H, b, c, d, a, m[2], 0xc4ac5665u, 23);

    // Here they advance by seven starting at 0: 0, 7, 14, 5.
    MD5_STEP(MD5_I, a, b, c, d, m[0], 0xf4292244u, 6);
    MD5_STEP(MD5_I, d, a, b, c, m[7], 0x432aff97u, 10);
    MD5_STEP(MD5_I, c, d, a, b, m[14], 0xab9423a7u, 15);
    MD5_STEP(MD5_I, b, c, d, a, m[5], 0xfc93a039u, 21);
    MD5_STEP(MD5_I, a, b, c, d, m[12], 0x655b59c3u, 6);
    MD5_STEP(MD5_I, d, a, b, c, m[3], 0x8f0ccc92u, 10);
    MD5_STEP(MD5_I, c, d, a, b, m[10], 0xffeff47du, 15);
    MD5_STEP(MD5_I, b, c, d, a, m[1], 0x85845dd1u, 21);
    MD5_STEP(MD5_I, a, b, c, d, m[8], 0x6fa87e4fu, 6);
    MD5_STEP(MD5_I, d, a, b, c, m[15], 0xfe2ce6e0u, 10);
    MD5_STEP(MD5_I, c, d, a, b, m[6], 0xa3014314u, 15);
    MD5_STEP(MD5_I, b, c, d, a, m[13], 0x4e0811a1u, 21);
    MD5_STEP(MD5_I, a, b, c, d, m[4], 0xf7537e82u, 6);
    MD5_STEP(MD5_I, d, a, b, c, m[11], 0xbd3af235u, 10);
    MD5_STEP(MD5_I, c, d, a, b, m[2], 0x2ad7d2bbu, 15);
    MD5_STEP(MD5_I, b, c, d, a, m[9], 0xeb86d391u, 21);

    // Adding to the old values, modulo 2^32, instead of replacing them chains each block to all
    // blocks before it.
    st.a += a;
    st.b += b;
    st.c += c;
    st.d += d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I
#undef MD5_STEP

// Example: 100 bytes fed to a new state run one block and leave 36 pending. Another 40 bytes first
// give 28 to fill that block, and the last 12 become the new remainder.
void md5Update(Md5State& st, const unsigned char* data, size_t size) {
    st.length += size;
    if (st.pendingSize > 0) {
        const size_t take = std::min<size_t>(64 - st.pendingSize, size);
        std::memcpy(st.pending + st.pendingSize, data, take);
        st.pendingSize += static_cast<unsigned int>(take);
        data += take;
        size -= take;
        // Still not a full block, so the whole input has been stored and nothing is left to do.
        if (st.pendingSize < 64) return;
        md5Block(st, st.pending);
        st.pendingSize = 0;
    }
    // Whole blocks are read straight from the caller's memory, without passing through pending.
    for (; size >= 64; data += 64, size -= 64) md5Block(st, data);
    if (size > 0) {
        std::memcpy(st.pending, data, size);
        st.pendingSize = static_cast<unsigned int>(size);
    }
}

// Pads, finishes and writes the 32 hex digits and the terminating zero.
void md5Finish(Md5State& st, char* text) {
    // Taken before the padding is fed, because md5Update adds the padding to length as well.
    const uint64_t bits = st.length * 8;
    unsigned char pad[72] = {0x80};
    // Fills up to 56 bytes modulo 64, leaving room for the 8-byte length. With 3 bytes pending the
    // padding is 53 bytes and one block results; with 60 pending it is also 60 and two blocks
    // result. It ranges from 1 to 64, so pad never needs more than 72 bytes.
    const unsigned int padSize = st.pendingSize < 56 ? 56 - st.pendingSize : 120 - st.pendingSize;
    // The bit count goes in with its lowest byte first.
    for (int i = 0; i < 8; ++i) pad[padSize + i] = static_cast<unsigned char>(bits >> (8 * i));
    md5Update(st, pad, padSize + 8);

    static const char kHex[] = "0123456789abcdef";
    const uint32_t words[4] = {st.a, st.b, st.c, st.d};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) {
            // Each word is written lowest byte first, so 0x67452301 would appear as "01234567".
            const unsigned byte = (words[w] >> (8 * i)) & 0xFFu;
            text[8 * w + 2 * i] = kHex[byte >> 4];
            text[8 * w + 2 * i + 1] = kHex[byte & 0xF];
        }
    text[32] = '\0';
}

// Copies all 33 bytes, the terminating zero included, into the caller's buffer or a new one that
// the caller must free.
char* deliver(const char (&digest)[33], char* output) {
    if (output == nullptr) {
        output = static_cast<char*>(std::malloc(33));
        if (output == nullptr) return nullptr;
    }
    std::memcpy(output, digest, 33);
    return output;
}

}  // namespace

// Null data is digested as empty input, whatever length says.
char* lutil_md5_data(const unsigned char* data, unsigned int length, char* output) {
    Md5State st;
    if (data != nullptr) md5Update(st, data, length);
    char digest[33];
    md5Finish(st, digest);
    return deliver(digest, output);
}

char* lutil_md5_file(const char* path, char* output) {
    if (path == nullptr) return nullptr;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    Md5State st;
    unsigned char block[1024];
    for (;;) {
        // A read may return fewer bytes than asked for; md5Update accepts any amount, so only 0
        // marks the end of the file.
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            // close may overwrite errno, so the error of the read is kept across it.
            const int readError = errno;
            ::close(fd);
            errno = readError;
            return nullptr;
        }
        md5Update(st, block, static_cast<size_t>(n));
    }
    ::close(fd);
    char digest[33];
    md5Finish(st, digest);
    return deliver(digest, output);
}

// Swapping the outer and the inner pair reverses a word: 01 02 03 04 becomes 04 03 02 01. The
// buffer must hold 4 * words bytes.
unsigned char* byteReverse(unsigned char* buffer, unsigned int words) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (unsigned int i = 0; i < words; ++i) {
        unsigned char* w = buffer + 4 * i;
        std::swap(w[0], w[3]);
        std::swap(w[1], w[2]);
    }
#else
    (void)words;
#endif
    return buffer;
}
