#pragma once
// How a JVM turns bytes into the UTF-16 of a String and back: standard UTF-8
// for the Java part's own texts (new String(bytes, UTF_8), getBytes(UTF_8)),
// and the modified UTF-8 of the JNI functions NewStringUTF, GetStringUTFChars
// and GetStringUTFLength, with the JVM's own handling of bytes that are not
// modified UTF-8.
#include <cstddef>
#include <string>

namespace javapart {
namespace javatext {

// Each byte that starts no valid sequence, and each sequence cut short, gives
// U+FFFD; a code point above U+FFFF gives a surrogate pair.
std::u16string fromUtf8(const std::string& bytes);
// A surrogate without its partner gives '?'.
std::string toUtf8(const std::u16string& units);

// As the JVM's NewStringUTF: the String has one unit per byte that is not a
// continuation byte (10xxxxxx); each unit is decoded from a one-, two- or
// three-byte form, and a byte that starts none of them is taken as the unit of
// its own value. A four-byte sequence therefore gives its four bytes as four
// units, and the String loses as many units at its end as the sequence has
// continuation bytes.
std::u16string fromModifiedUtf8(const char* bytes);
// U+0000 as C0 80, every other unit (each surrogate on its own) in one to
// three bytes.
std::string toModifiedUtf8(const std::u16string& units);

}  // namespace javatext
}  // namespace javapart
