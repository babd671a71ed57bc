#pragma once

// Base-64 text in the digit order of the build (kBase64Alphabet). Buffers these routines
// allocate come from malloc; the caller frees them.

// The 64 digit characters and a terminating zero.
extern const char (&orl_alphabet)[65];

// Allocates n + 1 bytes (n = length * 4 / 3, + 4 when length is not a multiple of 3), stores
// the address in *output (null when the allocation fails), encodes into it and returns n:
// the reserved size, not the text's length.
int orl_base64Encode(const char* bytes, unsigned int length, char** output);

// Allocates length * 3 / 4 + 1 bytes, stores the address in *output and decodes into it;
// returns the number of bytes written. On a decoding error or a failed allocation *output
// is null and the result 0.
int orl_base64Decode(const char* text, unsigned int length, unsigned char** output);

// Encoder proper; `output` holds 4 * ceil(length / 3) + 1 characters.
void _base64Encode_orl(const char* bytes, unsigned int length, char* output);

// Decoder proper; 0 on success, 1 when "=" follows a single digit of a group. Characters
// that are not digits are skipped.
int _base64Decode_orl(const char* text, unsigned int length, unsigned char* output,
                      unsigned int* outputLength);
