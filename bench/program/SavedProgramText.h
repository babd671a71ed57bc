#pragma once
// Saved block programs for the editor benchmarks, written as the editor writes them.
#include <string>

namespace benchprograms {

// The text of a saved program of `loops` counted loops in a row, each holding
// `waits` waits (pre-order numbering), saved at the canvas scale `scale`.
inline std::string loopsOfWaits(int loops, int waits, const char* scale) {
    std::string e = "{\"typeName\":\"BeginE\",\"nextE\":1,\"selfMap\":{\"mode\":\"0\"}}";
    const auto number = [](int n) { return std::to_string(n); };
    int pro = 0;  // the block before the next loop
    int at = 1;
    for (int l = 0; l < loops; ++l) {
        const int loop = at;
        const int end = loop + waits + 1;
        e += ",{\"typeName\":\"LoopE\",\"nextE\":" + number(end) + ",\"proE\":" + number(pro) +
             ",\"selfMap\":{\"looptype\":\"LoopCount_3\"}" +
             (waits ? ",\"centerE1\":" + number(loop + 1) : "") + "}";
        for (int w = 1; w <= waits; ++w) {
            const int self = loop + w;
            e += ",{\"typeName\":\"DeltaTimeE\"";
            if (w < waits) e += ",\"nextE\":" + number(self + 1);
            if (w > 1) e += ",\"proE\":" + number(self - 1);
            e += ",\"proCE1\":" + number(loop) + ",\"defaultMap\":{\"time\":\"1.0\"}}";
        }
        e += ",{\"typeName\":\"LoopEndE\"";
        if (l + 1 < loops) e += ",\"nextE\":" + number(end + 1);
        e += ",\"proE\":" + number(loop) + "}";
        pro = end;
        at = end + 1;
    }
    return "{\"ver\":\"1\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":" + std::string(scale) +
           ",\"y\":" + std::string(scale) +
           "},"
           "\"elementGroup\":[{\"pos\":{\"x\":0.0,\"y\":0.0},\"element\":[" +
           e + "]}]}";
}

}  // namespace benchprograms
