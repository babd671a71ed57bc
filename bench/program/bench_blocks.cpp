// The block model at program scale: a program of 1,000 blocks (eight groups of
// loops nested ten deep around a run of waits) built, numbered and compiled,
// then saved to and read from its JSON. Target: at most 3 ms each.
// The same at 10,000 blocks (longer runs of waits) takes at most eleven times
// as long: no step may grow faster than the program. Each benchmark measured at
// both sizes is shown at the end as its growth, the one time over the other. Writing the whole program
// into a document first, which only the tests do, is measured beside them: at
// 10,000 blocks the C heap gives the document's few megabytes back to the system
// after each run, and takes them anew, page by page, in the next.
// The floor: parsing the saved text alone and writing the same instructions
// alone, with no blocks. Opening and compiling the program (read, build,
// number, compile) reports its time as a multiple of that floor, timed in the
// same iterations ("floors"): target at most 5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "../support/BenchMain.h"

#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "program/InstructionFormat.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr int kGroups = 8;
constexpr int kDepth = 10;

const char* kModes[] = {"LoopInfinite_", "LoopCount_3", "LoopTime_1.5"};

// Start block plus `blocks` blocks, appended at the end of each chain as a user would,
// in one batch: each body is sized once, at the end.
// Per group of 125 (1,000 blocks): 10 loops + 10 ends + 105 waits.
ElementBase* buildProgram(int blocks) {
    const ElementBase::BatchedSizes batch;
    const int waits = blocks / kGroups - 2 * kDepth;
    ElementBase* begin = ElementBase::createWithType("BeginE");
    ElementBase* last = begin;
    for (int g = 0; g < kGroups; ++g) {
        ElementBase* container = nullptr;
        ElementBase* outer = nullptr;
        for (int d = 0; d < kDepth; ++d) {
            ElementBase* loop = ElementBase::createWithType("LoopE");
            loop->parameterData("looptype")->value = kModes[(g + d) % 3];
            loop->freshShow("looptype");
            if (container)
                container->insertBodyHead(1, loop);
            else
                last->insertAfter(loop);
            if (!outer) outer = loop;
            container = loop;
        }
        ElementBase* tail = nullptr;
        for (int w = 0; w < waits; ++w) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            if (tail)
                tail->insertAfter(wait);
            else
                container->insertBodyHead(1, wait);
            tail = wait;
        }
        last = outer->getNextElement();
    }
    return begin;
}

struct World {
    World() {
        testsupport::setUpEngine();
        engine::Log::setEcho(false);
        // The text table the app loads at launch: blocks look their captions up in it.
        CultrureService::getInstance()->init(
            engine::FileUtils::getInstance()->fullPathForFilename("skin001/en/data.xml"));
        ProgrammingData::getInstance();
    }
    testsupport::TempDir dir;
};

World& world() {
    static World w;
    return w;
}

int blocksOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_BuildNumberCompileBlocks(benchmark::State& state) {
    world();
    for (auto _ : state) {
        ElementBase* begin = buildProgram(blocksOf(state));
        begin->retain();
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        benchmark::DoNotOptimize(result.statementCount);
        state.PauseTiming();
        if (!result.ok || result.statementCount != blocksOf(state) + 1) {
            state.SkipWithError(
                ("compile failed: " + result.error + " " + std::to_string(result.statementCount)).c_str());
            break;
        }
        begin->release();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildNumberCompileBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// Numbering, linking and emitting alone, on a program already built.
void BM_NumberCompileBlocks(benchmark::State& state) {
    world();
    ElementBase* begin = buildProgram(blocksOf(state));
    begin->retain();
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        benchmark::DoNotOptimize(result.statementCount);
    }
    begin->release();
}
BENCHMARK(BM_NumberCompileBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

std::string writeText(ElementBase* begin) {
    rapidjson::Document doc;
    rapidjson::Value list = BlockGroupJson::writeElements(begin, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    list.Accept(writer);
    return buffer.GetString();
}

void BM_WriteJsonBlocks(benchmark::State& state) {
    world();
    ElementBase* begin = buildProgram(blocksOf(state));
    begin->retain();
    engine::AutoreleasePool::getInstance().clear();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = writeText(begin);
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
    begin->release();
}
BENCHMARK(BM_WriteJsonBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// The text of a numbered list written as the editor saves: block by block into the
// writer, no document.
std::string saveList(const std::vector<ElementBase*>& list) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    BlockGroupJson::eachObject(list,
                               [&writer](const rapidjson::Value& object) { return object.Accept(writer); });
    writer.EndArray(static_cast<rapidjson::SizeType>(list.size()));
    // Taken by its length, as the editor takes it: no search for the end of a long text.
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The save as the editor makes it: the blocks numbered, then written. With `numbered`,
// the writing alone, of blocks numbered once before: the two growths tell the
// numbering's share of the save's growth from the writing's.
void saveBlocks(benchmark::State& state, bool numbered) {
    world();
    ElementBase* begin = buildProgram(blocksOf(state));
    begin->retain();
    engine::AutoreleasePool::getInstance().clear();
    const std::string expected = writeText(begin);
    std::vector<ElementBase*> numberedList;
    ProgramCompiler::setElementCurIndex(begin, numberedList, true);
    for (auto _ : state) {
        std::vector<ElementBase*> list;
        if (!numbered) ProgramCompiler::setElementCurIndex(begin, list, true);
        const std::string text = saveList(numbered ? numberedList : list);
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        if (text != expected) {
            state.SkipWithError("the saved text differs from the document's");
            break;
        }
        state.ResumeTiming();
    }
    begin->release();
}

void BM_SaveJsonBlocks(benchmark::State& state) { saveBlocks(state, false); }
BENCHMARK(BM_SaveJsonBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

void BM_WriteNumberedJsonBlocks(benchmark::State& state) { saveBlocks(state, true); }
BENCHMARK(BM_WriteNumberedJsonBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

void BM_ReadJsonBlocks(benchmark::State& state) {
    world();
    ElementBase* source = buildProgram(blocksOf(state));
    source->retain();
    const std::string text = writeText(source);
    source->release();
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        rapidjson::Document doc;
        jsonread::readJson(doc, text);
        ElementBase* first = BlockGroupJson::readElements(doc, 2);
        benchmark::DoNotOptimize(first);
        state.PauseTiming();
        if (!first) {
            state.SkipWithError("read failed");
            break;
        }
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadJsonBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// ----- the floor

// One instruction as the writer is asked for it: the opcode pair, the count or
// tenths in bytes 2-3, bytes 4-5, and the two targets.
struct Line {
    unsigned char op = 0;
    unsigned char sub = 0;
    int amount = 0;
    unsigned char byte4 = 0;
    unsigned char byte5 = 0;
    int next = 0;
    int second = 0;
};

int u16At(const unsigned char* bytes) { return (bytes[0] << 8) | bytes[1]; }

// The saved text of the program, its compiled instructions, and the writer's
// calls that give those instructions.
struct FloorProgram {
    std::string text;
    std::vector<unsigned char> bytes;
    std::vector<Line> lines;
    int statements = 0;
    std::string error;
};

std::vector<unsigned char> emittedBytes() {
    std::vector<unsigned char> bytes;
    for (const unsigned char* instruction : ProgrammingStatement::getInstance()->getVecBYTE())
        bytes.insert(bytes.end(), instruction, instruction + InstructionFormat::kLength);
    return bytes;
}

FloorProgram floorProgram(int blocks) {
    world();
    FloorProgram program;
    ElementBase* begin = buildProgram(blocks);
    begin->retain();
    program.text = writeText(begin);
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    begin->release();
    engine::AutoreleasePool::getInstance().clear();
    if (!result.ok) {
        program.error = "compile failed: " + result.error;
        return program;
    }
    // Blocks that ask for texts the table lacks take a path the app never takes.
    const std::vector<CultrureService::MissingText> missing = CultrureService::takeMissingTexts();
    if (!missing.empty()) {
        program.error = "no text for " + missing.front().key;
        return program;
    }
    program.statements = result.statementCount;
    program.bytes = emittedBytes();
    for (std::size_t at = 0; at < program.bytes.size(); at += InstructionFormat::kLength) {
        const unsigned char* b = program.bytes.data() + at;
        Line line;
        line.op = b[0];
        line.sub = b[1];
        line.amount = u16At(b + 2);
        line.byte4 = b[4];
        line.byte5 = b[5];
        line.second = u16At(b + InstructionFormat::kSecondTargetOffset);
        line.next = u16At(b + InstructionFormat::kNextOffset);
        program.lines.push_back(line);
    }
    ProgrammingStatement::deleteProgrammingStatement();
    return program;
}

// Loop heads carry their mode in their id's range; ends carry the end bit.
bool loopOfMode(unsigned char id, int first) {
    return id >= first && id < first + ProgramCompiler::kLoopsPerMode;
}

// Writes the lines as the blocks' emitters would, through the same writer calls;
// false on a line of another kind.
bool emitLines(const std::vector<Line>& lines) {
    ProgrammingStatement::deleteProgrammingStatement();
    ProgrammingStatement* out = ProgrammingStatement::getInstance();
    out->reserve(lines.size());
    for (const Line& l : lines) {
        switch (l.op) {
            case InstructionFormat::kStart:
                out->begin(static_cast<char>(l.sub), l.next, l.second);
                break;
            case InstructionFormat::kEnd:
                out->end(l.next, l.second);
                break;
            case InstructionFormat::kWait:
                out->delay_100ms(l.amount, l.byte4, l.next, l.second);
                break;
            case InstructionFormat::kLoop:
                if (l.sub & InstructionFormat::kLoopEndBit)
                    out->loop_for_time_end(l.sub, l.next, l.second);
                else if (loopOfMode(l.sub, ProgramCompiler::kFirstInfiniteLoop))
                    out->loop_forever_begin(l.sub, l.next, l.second);
                else if (loopOfMode(l.sub, ProgramCompiler::kFirstCountLoop))
                    out->loop_for_limited_begin(l.amount, l.byte4, l.sub, l.next, l.second);
                else if (loopOfMode(l.sub, ProgramCompiler::kFirstTimeLoop))
                    out->loop_for_time_begin(l.amount, l.byte4, l.sub, l.byte5, l.next, l.second);
                else
                    return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

// The floor's two steps: a parse of the saved text and the instructions written.
// The number of blocks parsed, or -1 when a step failed.
int runFloor(const FloorProgram& program) {
    rapidjson::Document doc;
    doc.Parse(program.text.data(), program.text.size());
    if (doc.HasParseError() || !doc.IsArray()) return -1;
    if (!emitLines(program.lines)) return -1;
    return static_cast<int>(doc.Size());
}

// What a floor run must have given: every block parsed, and the compiled bytes.
std::string floorError(const FloorProgram& program, int parsed, int blocks) {
    if (parsed != blocks + 1) return "parsed " + std::to_string(parsed) + " blocks";
    if (emittedBytes() != program.bytes) return "the instructions differ from the compiled ones";
    return {};
}

void BM_FloorParseEmit(benchmark::State& state) {
    const FloorProgram program = floorProgram(blocksOf(state));
    if (!program.error.empty()) {
        state.SkipWithError(program.error.c_str());
        return;
    }
    for (auto _ : state) {
        const int parsed = runFloor(program);
        benchmark::DoNotOptimize(parsed);
        state.PauseTiming();
        const std::string error = floorError(program, parsed, blocksOf(state));
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(program.text.size());
    state.counters["instructions"] = static_cast<double>(program.lines.size());
    ProgrammingStatement::deleteProgrammingStatement();
}
BENCHMARK(BM_FloorParseEmit)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// The bounded parse that opening uses beside the floor's plain parse of the same text,
// in turns within each iteration ("plains": its time as a multiple of the plain parse's);
// each document must hold every block.
void BM_BoundedParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const FloorProgram program = floorProgram(blocksOf(state));
    if (!program.error.empty()) {
        state.SkipWithError(program.error.c_str());
        return;
    }
    const auto wrong = [&](const rapidjson::Document& doc) {
        return doc.HasParseError() || !doc.IsArray() || static_cast<int>(doc.Size()) != blocksOf(state) + 1;
    };
    // Each parse timed alone, its document freed after; the two take turns going first.
    const auto timed = [&](bool isBounded) {
        rapidjson::Document doc;
        const Clock::time_point start = Clock::now();
        if (isBounded)
            jsonread::readJson(doc, program.text);
        else
            doc.Parse(program.text.data(), program.text.size());
        const Clock::duration took = Clock::now() - start;
        return wrong(doc) ? Clock::duration::min() : took;
    };
    Clock::duration bounded{};
    Clock::duration plain{};
    bool boundedFirst = true;
    for (auto _ : state) {
        const Clock::duration first = timed(boundedFirst);
        const Clock::duration second = timed(!boundedFirst);
        if (first == Clock::duration::min() || second == Clock::duration::min()) {
            state.SkipWithError("a parse lost blocks");
            break;
        }
        bounded += boundedFirst ? first : second;
        plain += boundedFirst ? second : first;
        boundedFirst = !boundedFirst;
    }
    if (plain.count() > 0)
        state.counters["plains"] =
            std::chrono::duration<double>(bounded) / std::chrono::duration<double>(plain);
    state.counters["bytes"] = static_cast<double>(program.text.size());
}
BENCHMARK(BM_BoundedParse)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

// Read from the saved text, build, number and compile, as opening and running a
// program does; each iteration also runs the floor, so the ratio is taken in the
// same minutes whatever the machine's load. The floor runs before the blocks are
// freed: right after freeing them it takes a third longer than measured alone.
void BM_OpenCompileBlocks(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const FloorProgram program = floorProgram(blocksOf(state));
    if (!program.error.empty()) {
        state.SkipWithError(program.error.c_str());
        return;
    }
    Clock::duration opening{};
    Clock::duration floor{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ProgramCompiler::Result result;
        {
            // The read document goes before the clock stops, as the floor's does: left
            // alive, it would also weigh on the floor measured after it.
            rapidjson::Document doc;
            jsonread::readJson(doc, program.text);
            ElementBase* first = BlockGroupJson::readElements(doc, 2);
            result = ProgramCompiler::compile(first);
        }
        const Clock::time_point opened = Clock::now();
        benchmark::DoNotOptimize(result.statementCount);
        state.PauseTiming();
        opening += opened - start;
        if (!result.ok || result.statementCount != program.statements || emittedBytes() != program.bytes) {
            state.SkipWithError(
                ("open+compile failed: " + result.error + " " + std::to_string(result.statementCount))
                    .c_str());
            break;
        }
        const Clock::time_point floorStart = Clock::now();
        const int parsed = runFloor(program);
        floor += Clock::now() - floorStart;
        const std::string error = floorError(program, parsed, blocksOf(state));
        if (!error.empty()) {
            state.SkipWithError(("floor: " + error).c_str());
            break;
        }
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    ProgrammingStatement::deleteProgrammingStatement();
    if (floor.count() > 0) {
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        state.counters["floors"] = ms(opening) / ms(floor);
        state.counters["floor_ms"] = benchmark::Counter(ms(floor), benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_OpenCompileBlocks)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

}  // namespace

namespace {

// Each benchmark measured at 1,000 and 10,000 blocks is shown as its growth, the
// one time over the other, once all have run.
const bool kGrowthShown = (benchsupport::showGrowth(1000, 10000), true);

// Numbering alone, as compiling numbers (every block its first instruction's number,
// every loop its counter) or as saving numbers (every block its place in the list);
// either way the program's blocks and its end block are counted.
void numberAlone(benchmark::State& state, bool forSave) {
    world();
    ElementBase* begin = buildProgram(blocksOf(state));
    begin->retain();
    engine::AutoreleasePool::getInstance().clear();
    const std::size_t expected = static_cast<std::size_t>(blocksOf(state)) + 1;
    std::vector<ElementBase*> list;
    list.reserve(expected);
    for (auto _ : state) {
        list.clear();
        const int total = ProgramCompiler::setElementCurIndex(begin, list, forSave);
        benchmark::DoNotOptimize(total);
        if (static_cast<std::size_t>(total) != expected || list.size() != expected) {
            state.SkipWithError(("numbered " + std::to_string(total) + " of " + std::to_string(list.size()) +
                                 " blocks listed")
                                    .c_str());
            break;
        }
    }
    begin->release();
}

void BM_NumberBlocks(benchmark::State& state) { numberAlone(state, false); }
BENCHMARK(BM_NumberBlocks)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000);

void BM_NumberBlocksForSave(benchmark::State& state) { numberAlone(state, true); }
BENCHMARK(BM_NumberBlocksForSave)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000);

}  // namespace
namespace {

// Compiling a program of sensor blocks while no sensor is listed: none of them
// emits, and each takes the number of the end block, which runs after them.
void BM_NumberCompileSilentBlocks(benchmark::State& state) {
    world();
    ElementBase* begin = nullptr;
    ElementBase* last = nullptr;
    {
        const ElementBase::BatchedSizes batch;
        begin = ElementBase::createWithType("BeginE");
        begin->retain();
        last = begin;
        for (int i = 0; i < blocksOf(state); ++i) {
            ElementBase* reading = ElementBase::createWithType("LaserSensorE");
            last->insertAfter(reading);
            last = reading;
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        benchmark::DoNotOptimize(result.statementCount);
        if (!result.ok || result.statementCount != 1 || last->getCurIndex() != 1) {
            state.SkipWithError(("compiled " + std::to_string(result.statementCount) +
                                 " statements, the last block at " + std::to_string(last->getCurIndex()))
                                    .c_str());
            break;
        }
    }
    begin->release();
}
BENCHMARK(BM_NumberCompileSilentBlocks)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000);

}  // namespace
namespace {

// Compiling ifs nested `blocks` deep, each the only block of the one before:
// every one of them jumps past the outermost when false.
void BM_NumberCompileNestedIfs(benchmark::State& state) {
    world();
    ElementBase* begin = nullptr;
    ElementBase* innermost = nullptr;
    {
        const ElementBase::BatchedSizes batch;
        begin = ElementBase::createWithType("BeginE");
        begin->retain();
        for (int i = 0; i < blocksOf(state); ++i) {
            ElementBase* ifBlock = ElementBase::createWithType("ConditionE2");
            if (innermost)
                innermost->insertBodyHead(1, ifBlock);
            else
                begin->insertAfter(ifBlock);
            innermost = ifBlock;
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        benchmark::DoNotOptimize(result.statementCount);
        if (!result.ok || result.statementCount != blocksOf(state) + 1 ||
            innermost->getProIndex() != blocksOf(state) + 1) {
            state.SkipWithError(("compiled " + std::to_string(result.statementCount) +
                                 " statements, the innermost if jumping to " +
                                 std::to_string(innermost->getProIndex()))
                                    .c_str());
            break;
        }
    }
    begin->release();
}
BENCHMARK(BM_NumberCompileNestedIfs)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000);

}  // namespace
