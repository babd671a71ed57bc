// Feeds arbitrary bytes to the card-program document reader. Loading builds what it
// can and never fails hard; the cards it built compile, and saving them gives a
// document that loads back to the same document; converting it into blocks never
// fails hard either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../FuzzSchedule.h"
#include "../stored/FuzzFolder.h"
#include "app/base/CultrureService.h"
#include "cards/CardDocument.h"
#include "cards/ChangeNewElement.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"
#include "program/blocks/ElementBase.h"

namespace {

void setUpOnce() {
    static const bool ready = [] {
        fuzzfolder::writable("fuzz-cards");
        CultrureService::getInstance();
        ProgrammingData::getInstance()->refreshTextData();
        return true;
    }();
    (void)ready;
}

ElementUnit* placed() { return ProgrammingData::getInstance()->createElement(); }

// The document of the cards built from `text`; "" when it holds no card program.
std::string loadAndSave(const std::string& text) {
    ElementOperation::getInstance()->removeAllElementUnits();
    rapidjson::Document document;
    if (!carddocument::read(document, text)) return std::string();
    ElementNormal* start = ProgrammingData::getInstance()->createElement();
    carddocument::LoadReport report;
    if (!carddocument::load(document, start, placed, &report)) return std::string();
    ElementOperation::getInstance()->setStartElement(start);
    const std::string statements = ProgrammingData::getInstance()->logicReturn();
    ProgramParser parser(nullptr);
    for (unsigned char* instruction : parser.parseResults(statements)) delete[] instruction;
    return carddocument::write(start);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzschedule::defaultFlags(argc, argv, {"-entropic=0"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = loadAndSave(text);
    if (!once.empty() && loadAndSave(once) != once) std::abort();

    rapidjson::Document document;
    if (carddocument::read(document, text)) {
        ChangeNewElement conversion;
        ElementBase* first = conversion.getFirstElement(document);
        if (first != nullptr) {
            first->retain();
            first->release();
        }
    }
    ElementOperation::getInstance()->removeAllElementUnits();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
