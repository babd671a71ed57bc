#pragma once
// Texts cross to and from Java as UTF-16 (NewString, GetStringRegion), never
// through the JVM's modified UTF-8, which splits a character outside the Basic
// Multilingual Plane into two three-byte halves one way and garbles a
// four-byte sequence the other. So every valid UTF-8 text arrives in Java as
// the same characters and comes back byte for byte.
#include <jni.h>

#include <cstddef>
#include <string>

namespace javatext {

// UTF-8 -> UTF-16. The text ends at its first NUL byte, as a C text handed to
// Java always did; bytes that are no valid UTF-8 become U+FFFD, one for each
// longest start of a valid sequence or lone byte, as Java's own decoder does.
std::u16string toUtf16(const std::string& utf8);
// UTF-16 -> UTF-8; a surrogate without its partner becomes U+FFFD.
std::string toUtf8(const char16_t* units, std::size_t length);

// A new local reference the caller deletes; null without an env or when Java
// cannot make the string (nothing left pending).
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// The UTF-8 text of a Java string; "" for null.
std::string javaStringText(JNIEnv* env, jstring text);

}  // namespace javatext
