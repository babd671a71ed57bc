// Emitting a large program must stay well inside a compile's budget:
// 100,000 instructions in at most 10 ms.
#include "program/ProgrammingStatement.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a synthetic program through the shared ProgrammingStatement and times it in two ways:
// emission alone, and emission together with the release of the previous program. Both benchmarks
// emit into the singleton, so each must delete it between rounds or instructions would pile up.
// One begin, count - 2 mixed calls and one end make count calls, which holds from a count of 2 up.
void emitMixedProgram(ProgrammingStatement* ps, int count) {
    ps->begin(1, 1, 0);
    for (int i = 1; i < count - 1; ++i) {
        switch (i % 6) {
            case 0:
                // The mask keeps the value within 0 to 127, so it fits a signed char: i = 300
                // gives 44.
                ps->assignment_value_all(static_cast<char>(i & 0x7F), i * 0.25f, 1, i + 1, 0);
                break;
            case 1:
                ps->algorithm_arithmetic_all(1.5f, static_cast<float>(i), 14, 1, 7, i + 1, 0);
                break;
            case 2:
                ps->algorithm_relation_all(2.0f, -3.5f, 3, 7, i + 1, i + 2);
                break;
            case 3:
                ps->delay_100ms(25, 0, i + 1, i);
                break;
            case 4:
                ps->equip_motor_control(191, 128, 300, 0, 1, 0, i + 1, 0);
                break;
            default:
                ps->equip_sensor_get(14, 15, 16, 0x27, 2, 0x30, i + 1, 0);
                break;
        }
    }
    ps->end(count - 1, 0);
}

void BM_Emit100kInstructions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ProgrammingStatement* ps = ProgrammingStatement::getInstance();
        emitMixedProgram(ps, count);
        benchmark::DoNotOptimize(ps->getVecBYTE().data());
        state.PauseTiming();
        // Released while the clock is stopped, so this benchmark measures emission only.
        ProgrammingStatement::deleteProgrammingStatement();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Emit100kInstructions)->Arg(100000)->Unit(benchmark::kMillisecond);

// The editor discards the previous compilation before each new one, so the
// release of every instruction is part of a recompile.
void BM_Recompile100kInstructions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Timed on purpose. The first round has no program of this loop to release, so n rounds
        // time n - 1 such releases.
        ProgrammingStatement::deleteProgrammingStatement();
        emitMixedProgram(ProgrammingStatement::getInstance(), count);
        benchmark::ClobberMemory();
    }
    // The last round's program is still held here; dropping it falls outside the timing.
    ProgrammingStatement::deleteProgrammingStatement();
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Recompile100kInstructions)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
