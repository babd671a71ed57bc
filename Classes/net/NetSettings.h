#pragma once

// Values of the maker's server that are fixed per build; whoever ships a build sets
// them. The defaults match the desktop build's simulated server.

// The signing word of every server request (seven upper-case letters), shared with the
// server.
constexpr const char kServerSigningWord[] = "KITSIGN";
