// Card programs at program scale: a program of 1,000 cards (variables, arithmetic,
// delays, sounds, conditions and counted loops with bodies) compiled to instructions
// (statement text and the statement compiler), and its document converted into blocks.
// Targets: at most 5 ms to compile, at most 10 ms to convert.
// Beside the conversion, the blocks it yields saved as the editor saves them and
// opened as a saved program opens (read the text, build, number, compile): the
// conversion of the cards takes at most the open of the blocks they become, the
// two measured in turns in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "cards/CardDocument.h"
#include "cards/ChangeNewElement.h"
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

constexpr int kCards = 1000;

class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

ElementNormal* card(int index) {
    ElementNormal* made = ProgrammingData::getInstance()->createElement();
    made->initElementByIndex(index);
    return made;
}

// The start card and 999 more: groups of a condition holding an assignment, a counted
// loop holding a delay and an arithmetic card, a sound and a count. A controller runs
// at most 32 loops of a kind: a program within that (to be compiled as blocks as well)
// has a counted loop in every fourth group and a timed one in the group two on; the
// other groups hold a second condition around the delay and the arithmetic instead of
// the loop and the count.
ElementUnit* buildProgram(bool loopsWithinLimit) {
    ElementOperation::getInstance()->removeAllElementUnits();
    ElementNormal* start = card(1);
    ElementOperation::getInstance()->setStartElement(start);
    ElementUnit* last = start;
    int made = 1;
    auto append = [&](ElementUnit* next) {
        last->setChildrenBottom(next);
        last = next;
    };
    for (int group = 0; made < kCards; ++group) {
        ElementNormal* test = card(4);
        ElementNormal* compare = card(19);
        compare->setFieldText("10");
        test->setChildrenCentr(compare);
        ElementNormal* set = card(17);
        set->setFieldText("3");
        test->getElementImages()[0]->setChildrenElement(set);
        append(test);
        ElementNormal* wait = card(12);
        ElementNormal* sum = card(13);
        wait->setChildrenBottom(sum);
        const bool loop = !loopsWithinLimit || group % 2 == 0;
        if (loop) {
            ElementNormal* repeat = card(loopsWithinLimit && group % 4 == 2 ? 11 : 7);
            repeat->setFieldText("4");
            repeat->getElementImages()[0]->setChildrenElement(wait);
            append(repeat);
        } else {
            ElementNormal* choice = card(5);
            ElementNormal* within = card(19);
            within->setFieldText("5");
            choice->setChildrenCentr(within);
            choice->getElementImages()[0]->setChildrenElement(wait);
            append(choice);
        }
        append(card(21));
        if (loop) append(card(15));
        made += 8;
    }
    return start;
}

// A card program read, and what its conversion yields.
struct CardProgram {
    // Read from the text the card editor saves; the conversion converted, saved as
    // the editor saves a block program.
    void take(const std::string& document) {
        carddocument::read(parsed, document);
        const std::size_t before = ElementBase::liveBlockCount();
        ChangeNewElement conversion;
        ElementBase* first = conversion.getFirstElement(parsed);
        if (first == nullptr) return;
        built = ElementBase::liveBlockCount() - before;
        first->retain();
        std::vector<ElementBase*> list;
        listed = ProgramCompiler::setElementCurIndex(first, list, true);
        statements = ProgramCompiler::compile(first).statementCount;
        rapidjson::Document doc;
        rapidjson::Value elements = BlockGroupJson::writeElements(first, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        elements.Accept(writer);
        saved.assign(buffer.GetString(), buffer.GetSize());
        first->release();
        engine::AutoreleasePool::getInstance().clear();
    }
    rapidjson::Document parsed;
    std::string saved;
    int listed = 0;         // blocks in the saved list
    std::size_t built = 0;  // blocks made, the listed ones and those plugged into them
    int statements = 0;     // the end block's number when compiled; 0 when it does not compile
};

struct World {
    World() {
        testsupport::setUpEngine();
        engine::Log::setEcho(false);
        // The text table the app loads at start: block faces show their texts from it.
        CultrureService::getInstance()->init(
            engine::FileUtils::getInstance()->fullPathForFilename("skin001/en/data.xml"));
        ProgrammingData::getInstance()->refreshTextData();
        withinLoopLimit.take(carddocument::write(buildProgram(true)));
        // The program the card compiler compiles is the one last built.
        start = buildProgram(false);
        document = carddocument::write(start);
        counted.take(document);
    }
    testsupport::TempDir dir;
    ElementUnit* start = nullptr;
    std::string document;
    // Every loop counted: more loops than a controller runs.
    CardProgram counted;
    CardProgram withinLoopLimit;
};

World& world() {
    static World w;
    return w;
}

void BM_Compile1000Cards(benchmark::State& state) {
    world();
    DiscardBuffer discard;
    std::ostream echo(&discard);
    std::size_t count = 0;
    for (auto _ : state) {
        const std::string text = ProgrammingData::getInstance()->logicReturn();
        ProgramParser parser(&echo);
        std::vector<unsigned char*> program = parser.parseResults(text);
        count = program.size();
        benchmark::DoNotOptimize(program.data());
        for (unsigned char* instruction : program) delete[] instruction;
    }
    state.counters["instructions"] = static_cast<double>(count);
}
BENCHMARK(BM_Compile1000Cards)->Unit(benchmark::kMillisecond);

// The number of blocks a program holds in its saved list; 0 without one.
int listedBlocks(ElementBase* first) {
    if (first == nullptr) return 0;
    std::vector<ElementBase*> list;
    return ProgramCompiler::setElementCurIndex(first, list, true);
}

ElementBase* convertCards(ChangeNewElement& conversion, const CardProgram& program) {
    ElementBase* first = conversion.getFirstElement(program.parsed);
    benchmark::DoNotOptimize(first);
    return first;
}

// An error unless every card became a block and the blocks are as many as the first
// conversion made and listed; `before`: the blocks alive before.
bool convertedAll(benchmark::State& state, const ChangeNewElement& conversion, ElementBase* first,
                  const CardProgram& program, std::size_t before) {
    if (first != nullptr && program.listed > 0 && conversion.getNotConverted().empty() &&
        ElementBase::liveBlockCount() - before == program.built && listedBlocks(first) == program.listed)
        return true;
    state.SkipWithError("conversion failed");
    return false;
}

// What an open made: the blocks read, and the end block's number when compiled
// (-1: it did not open or compile).
struct Opened {
    std::size_t built = 0;
    int statements = -1;
};

// Opens the saved text of the converted program as a saved program opens.
Opened openAndCompile(const std::string& text) {
    Opened opened;
    const std::size_t before = ElementBase::liveBlockCount();
    rapidjson::Document doc;
    jsonread::readJson(doc, text);
    ElementBase* first = BlockGroupJson::readElements(doc, 2);
    if (first == nullptr) return opened;
    opened.built = ElementBase::liveBlockCount() - before;
    const ProgramCompiler::Result result = ProgramCompiler::compile(first);
    if (result.ok) opened.statements = result.statementCount;
    return opened;
}

// An error unless the open made the blocks the conversion did and compiled them
// to as many statements.
bool openedAll(benchmark::State& state, const Opened& opened) {
    const CardProgram& program = world().withinLoopLimit;
    if (opened.statements > 0 && opened.statements == program.statements && opened.built == program.built)
        return true;
    state.SkipWithError("the converted program did not open and compile");
    return false;
}

void BM_Convert1000Cards(benchmark::State& state) {
    const CardProgram& program = world().counted;
    for (auto _ : state) {
        const std::size_t before = ElementBase::liveBlockCount();
        ChangeNewElement conversion;
        ElementBase* first = convertCards(conversion, program);
        state.PauseTiming();
        if (!convertedAll(state, conversion, first, program, before)) break;
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["blocks"] = program.listed;
    state.counters["built"] = static_cast<double>(program.built);
}
BENCHMARK(BM_Convert1000Cards)->Unit(benchmark::kMillisecond);

// The blocks 1,000 cards within the loop limit become, opened from their saved text
// and compiled.
void BM_OpenCompileConverted1000Cards(benchmark::State& state) {
    const CardProgram& program = world().withinLoopLimit;
    for (auto _ : state) {
        const Opened opened = openAndCompile(program.saved);
        benchmark::DoNotOptimize(opened.statements);
        state.PauseTiming();
        if (!openedAll(state, opened)) break;
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["blocks"] = program.listed;
    state.counters["built"] = static_cast<double>(program.built);
    state.counters["bytes"] = static_cast<double>(program.saved.size());
}
BENCHMARK(BM_OpenCompileConverted1000Cards)->Unit(benchmark::kMillisecond);

// The two in turns, each iteration one conversion of the cards within the loop limit
// and one open of what it yields: the time shown is the conversion's, "per_open" its
// ratio to the open (goal: at most 1).
void BM_ConvertBesideOpen1000Cards(benchmark::State& state) {
    const CardProgram& program = world().withinLoopLimit;
    using Clock = std::chrono::steady_clock;
    Clock::duration converting{};
    Clock::duration opening{};
    for (auto _ : state) {
        const std::size_t before = ElementBase::liveBlockCount();
        const Clock::time_point begun = Clock::now();
        ChangeNewElement conversion;
        ElementBase* first = convertCards(conversion, program);
        const Clock::time_point converted = Clock::now();
        if (!convertedAll(state, conversion, first, program, before)) break;
        engine::AutoreleasePool::getInstance().clear();
        const Clock::time_point openBegun = Clock::now();
        const Opened opened = openAndCompile(program.saved);
        const Clock::time_point compiled = Clock::now();
        if (!openedAll(state, opened)) break;
        engine::AutoreleasePool::getInstance().clear();
        converting += converted - begun;
        opening += compiled - openBegun;
        state.SetIterationTime(std::chrono::duration<double>(converted - begun).count());
    }
    if (opening.count() > 0)
        state.counters["per_open"] = std::chrono::duration<double>(converting).count() /
                                     std::chrono::duration<double>(opening).count();
    state.counters["blocks"] = program.listed;
    state.counters["built"] = static_cast<double>(program.built);
}
BENCHMARK(BM_ConvertBesideOpen1000Cards)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
