#pragma once
// One voice command of the phrase file: the phrases that select it (in the Java part's
// pinyin form) and the numbers the self-balancing robot is sent; a plain value.
#include <cstdint>
#include <string>
#include <vector>

struct voiceMatching {
    std::vector<std::string> subSpeech;
    std::vector<std::int32_t> subCommand;
};
