// A card program of 10,000 statements must compile in at most 20 ms, echo
// included (sent to a stream that discards it).
#include "program/ProgramParser.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace {

// Accepts and drops every character, flushes included.
class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Statements of the kinds the card generator writes, numbered in sequence.
std::string cardProgram(int count) {
    static const char* const heads[] = {
        "assignment_value(3,-2.5)",
        "algorithm_relation_greater_equal(04,0,1)",
        "equip_motor_control(0,128,300,40000,1,1)",
        "equip_voice_mid_control(1,2,60,100,500,20)",
        "delay_100ms(64)",
        "algorithm_arithmetic_add(05,2,1.5,9)",
        "equip_motor_alone_control(1,128,0,255)",
        "equip_sensor_get(39,2,14,15,16)",
        "10 10 10",
    };
    std::string text = "begin(0)|0|1;";
    for (int i = 1; i < count - 1; ++i) {
        text += heads[i % 9];
        text += "|" + std::to_string(i % 7) + "|" + std::to_string(i + 1) + ";";
    }
    text += "end()|0|" + std::to_string(count - 1) + ";";
    return text;
}

void BM_CompileStatementText(benchmark::State& state) {
    const std::string text = cardProgram(static_cast<int>(state.range(0)));
    DiscardBuffer discard;
    std::ostream echo(&discard);
    for (auto _ : state) {
        ProgramParser parser(&echo);
        std::vector<unsigned char*> program = parser.parseResults(text);
        benchmark::DoNotOptimize(program.data());
        for (unsigned char* instruction : program) {
            delete[] instruction;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CompileStatementText)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
