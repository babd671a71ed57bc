// MD5 digests of buffers and files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/base/Md5.h"

namespace {

// A message is a C string and ends at its first zero byte; data with zeros inside is covered by
// the large-file test instead.
struct Vector {
    const char* message;
    const char* digest;
};

// The test suite of RFC 1321.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The 33 characters are 32 digits and the terminator. The length comes from the string's size, so
// zero bytes in the data are digested too.
std::string digestOf(const std::string& s) {
    char out[33];
    lutil_md5_data(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned int>(s.size()),
                   out);
    return out;
}

class Md5Rfc : public ::testing::TestWithParam<Vector> {};

TEST_P(Md5Rfc, DataDigestMatchesInLowerCase) { EXPECT_EQ(digestOf(GetParam().message), GetParam().digest); }

INSTANTIATE_TEST_SUITE_P(Suite, Md5Rfc, ::testing::ValuesIn(kRfc1321));

// The buffer is larger than needed: a zero at index 32 and an untouched 'X' at 33 show that
// exactly 33 bytes are the limit of what is written. The function answers the pointer it was
// given.
TEST(Md5Data, WritesThirtyTwoDigitsAndAZeroIntoTheGivenBuffer) {
    char out[40];
    std::memset(out, 'X', sizeof out);
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(lutil_md5_data(abc, 3, out), out);
    EXPECT_EQ(out[32], '\0');
    EXPECT_EQ(out[33], 'X');
    EXPECT_STREQ(out, "900150983cd24fb0d6963f7d28e17f72");
}

// With no buffer given, the result belongs to the caller and must be released with free, not
// delete.
TEST(Md5Data, NullOutputAllocatesABufferTheCallerFrees) {
    const unsigned char a[] = {'a'};
    char* out = lutil_md5_data(a, 1, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "0cc175b9c0f1b6a831c399e269772661");
    std::free(out);
}

class Md5File : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kit_md5_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is handed to the digest. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string dir_;
};

TEST_F(Md5File, FileDigestMatchesTheRfcVectors) {
    for (const auto& v : kRfc1321) {
        char out[33];
        const std::string path = write("v.bin", v.message);
        ASSERT_EQ(lutil_md5_file(path.c_str(), out), out);
        EXPECT_STREQ(out, v.digest) << v.message;
    }
}

TEST_F(Md5File, LargeFileReadInBlocksMatchesTheBufferDigest) {
    // Sizes around the 1024-byte read blocks and the 64-byte digest blocks.
    for (size_t size : {1023u, 1024u, 1025u, 3000u, 1u << 20}) {
        std::string data(size, '\0');
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
        const std::string path = write("big.bin", data);
        char* fromFile = lutil_md5_file(path.c_str(), nullptr);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(std::string(fromFile), digestOf(data)) << size;
        std::free(fromFile);
    }
}

// A caller must look at the returned pointer: on failure the buffer keeps its old content, which
// could be an earlier digest. A null path is answered the same way as a missing file.
TEST_F(Md5File, MissingFileGivesNullAndLeavesTheOutput) {
    char out[33];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(lutil_md5_file((dir_ + "/missing").c_str(), out), nullptr);
    for (char c : out) EXPECT_EQ(c, 'X');
    EXPECT_EQ(lutil_md5_file(nullptr, out), nullptr);
}

TEST_F(Md5File, FailedReadGivesNullAndKeepsItsError) {
    // A folder opens read-only but cannot be read.
    char out[33];
    std::memset(out, 'X', sizeof out);
    // errno is cleared first, so EISDIR can only come from this call. It must still be there on
    // return, whatever clean-up follows the failed read.
    errno = 0;
    EXPECT_EQ(lutil_md5_file(dir_.c_str(), out), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(out[0], 'X');
}

// MD5 works on little-endian words, so on such a machine there is nothing to swap. The expectation
// is tied to that byte order and would not suit a big-endian host.
TEST(ByteReverse, LeavesTheBufferAsIsOnLittleEndian) {
    unsigned char buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(byteReverse(buf, 2), buf);
    const unsigned char expected[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(buf, expected, 8), 0);
}

}  // namespace
