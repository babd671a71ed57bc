#pragma once

// MD5 digests (RFC 1321) as 32 lower-case hexadecimal characters and a terminating zero.
// With a null output a 33-byte buffer is allocated with malloc; the caller frees it.

// Digest of `length` bytes into `output` (33 bytes, or null to allocate); null when the
// allocation fails.
char* lutil_md5_data(const unsigned char* data, unsigned int length, char* output);

// Digest of a whole file; null when it cannot be opened or read, and `output` is then left
// untouched. After a failed read errno still holds that read's error.
char* lutil_md5_file(const char* path, char* output);

// Puts `words` 32-bit words into little-endian order in place; nothing to do on a
// little-endian processor.
unsigned char* byteReverse(unsigned char* buffer, unsigned int words);
