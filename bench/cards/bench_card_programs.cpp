// Card programs at program scale: a program of 1,000 cards (variables, arithmetic,
// delays, sounds, conditions and counted loops with bodies) compiled to instructions
// (statement text and the statement compiler), and its document converted into blocks.
// Targets: at most 5 ms to compile, at most 10 ms to convert.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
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
#include "program/blocks/ElementBase.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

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
// loop holding a delay and an arithmetic card, a sound and a count.
ElementUnit* buildProgram() {
    ElementOperation::getInstance()->removeAllElementUnits();
    ElementNormal* start = card(1);
    ElementOperation::getInstance()->setStartElement(start);
    ElementUnit* last = start;
    int made = 1;
    auto append = [&](ElementUnit* next) {
        last->setChildrenBottom(next);
        last = next;
    };
    while (made < kCards) {
        ElementNormal* test = card(4);
        ElementNormal* compare = card(19);
        compare->setFieldText("10");
        test->setChildrenCentr(compare);
        ElementNormal* set = card(17);
        set->setFieldText("3");
        test->getElementImages()[0]->setChildrenElement(set);
        append(test);
        ElementNormal* loop = card(7);
        loop->setFieldText("4");
        ElementNormal* wait = card(12);
        ElementNormal* sum = card(13);
        wait->setChildrenBottom(sum);
        loop->getElementImages()[0]->setChildrenElement(wait);
        append(loop);
        append(card(21));
        append(card(15));
        made += 8;
    }
    return start;
}

struct World {
    World() {
        testsupport::setUpEngine();
        engine::Log::setEcho(false);
        // The text table the app loads at start: block faces show their texts from it.
        CultrureService::getInstance()->init(
            engine::FileUtils::getInstance()->fullPathForFilename("skin001/en/data.xml"));
        ProgrammingData::getInstance()->refreshTextData();
        start = buildProgram();
        document = carddocument::write(start);
    }
    testsupport::TempDir dir;
    ElementUnit* start = nullptr;
    std::string document;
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

void BM_Convert1000Cards(benchmark::State& state) {
    World& w = world();
    rapidjson::Document document;
    carddocument::read(document, w.document);
    for (auto _ : state) {
        ChangeNewElement conversion;
        ElementBase* first = conversion.getFirstElement(document);
        benchmark::DoNotOptimize(first);
        state.PauseTiming();
        if (first == nullptr || !conversion.getNotConverted().empty()) {
            state.SkipWithError("conversion failed");
            break;
        }
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Convert1000Cards)->Unit(benchmark::kMillisecond);

}  // namespace
