#pragma once
// Every JSON document read from outside (files, replies, packages) goes through here: the text is
// refused past a nesting depth, and parsed without recursion when that depth is large, so a
// hostile document can neither overflow the stack while it is parsed nor later, when code walks
// or writes it.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace jsonread {

// Objects and arrays nested deeper than this make the document unparsable.
constexpr std::size_t kMaxDepth = 64;

// False when the text is malformed or nested too deeply; `document` is then an error document
// (HasParseError() is true) and must not be used. The document's strings lie in a copy of the
// text held in its pool: the caller's text may go once read. CopyFrom and the copying
// constructors keep pointing at that copy, so what must outlive the document is taken out as
// std::string (or set again with SetString and an allocator).
bool readJson(rapidjson::Document& document, const char* data, std::size_t size,
              std::size_t maxDepth = kMaxDepth);
bool readJson(rapidjson::Document& document, const std::string& text, std::size_t maxDepth = kMaxDepth);

// The deepest nesting of objects and arrays in `text`, counting outside strings only; stops
// counting once past `limit`.
std::size_t nestingDepth(const char* data, std::size_t size, std::size_t limit);

}  // namespace jsonread
