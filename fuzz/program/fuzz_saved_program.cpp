// Feeds arbitrary text to the block editor as a saved program opened from the
// saved-program table: parsed as the table's reader parses it and rebuilt on
// the canvas. Opening never crashes, always leaves a start block on the canvas,
// and what it opened compiles to a program whose every jump lands inside it
// (or is refused) and saves as a text that parses again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../FuzzSchedule.h"
#include "../stored/FuzzFolder.h"
#include "app/base/CultrureService.h"
#include "app/base/JsonRead.h"
#include "app/PopMenu.h"
#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "program/InstructionFormat.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "program/editor/ProgrammingScene.h"

#include <unistd.h>

namespace {

ProgrammingScene* editor() {
    static ProgrammingScene* scene = [] {
        fuzzfolder::writable("fuzz-saved-program");
        engine::Director* director = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("fuzz");
        director->setOpenGLView(view);
        view->setFrameSize(1920.0f, 1080.0f);
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setContentScaleFactor(2.0f);
        director->startAnimation();
        director->runWithScene(engine::Scene::create());
        director->step(1.0f / 60.0f);
        CultrureService::getInstance();
        ProgrammingScene* made = ProgrammingScene::create();
        if (!made) std::abort();
        made->retain();
        director->replaceScene(made);
        director->step(1.0f / 60.0f);
        return made;
    }();
    return scene;
}

unsigned read16(const unsigned char* at) { return (static_cast<unsigned>(at[0]) << 8) | at[1]; }

// Back to a fresh screen: the start block alone on the canvas. The far end of
// every chain goes first: a deep chain is not freed by one deep release.
void clearCanvas(ProgrammingScene* scene) {
    ElementBase* start = scene->getNodeBeginElement();
    std::vector<ElementBase*> blocks;
    for (engine::Node* node : scene->getNodeProgrammingBg()->getChildren()) {
        std::vector<ElementBase*> pending;
        if (auto* first = dynamic_cast<ElementBase*>(node)) pending.push_back(first);
        while (!pending.empty()) {
            ElementBase* b = pending.back();
            pending.pop_back();
            blocks.push_back(b);
            for (ElementBase* inner : {b->getNextElement(), b->getCenterElement1(), b->getCenterElement2()})
                if (inner && inner->getParent() != nullptr) pending.push_back(inner);
        }
    }
    start->setNextElementWithPro(nullptr);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (*it != start) (*it)->removeFromParentAndCleanup(true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzschedule::defaultFlags(argc, argv, {"-entropic=0"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProgrammingScene* scene = editor();
    const std::string text(reinterpret_cast<const char*>(data), size);
    rapidjson::Document document;
    // What the table's reader refuses never reaches the editor.
    if (!jsonread::readJson(document, text) || !document.IsObject() || document.HasMember("array")) return 0;

    scene->readProgrammingFile(document, text, -1);
    ElementBase* start = scene->getNodeBeginElement();
    if (!start || start->getParent() != scene->getNodeProgrammingBg()) std::abort();

    const ProgramCompiler::Result result = ProgramCompiler::compile(start);
    if (result.ok) {
        const std::vector<unsigned char*>& list = ProgrammingStatement::getInstance()->getVecBYTE();
        if (list.empty() || list.size() > static_cast<std::size_t>(InstructionFormat::kMaxStatementCount))
            std::abort();
        for (const unsigned char* instruction : list) {
            if (read16(instruction + InstructionFormat::kNextOffset) >= list.size()) std::abort();
            if (read16(instruction + InstructionFormat::kSecondTargetOffset) >= list.size()) std::abort();
        }
    }
    if (start->getLastElement()->getElementType() == elementTypes().ProgrammingEndE) std::abort();

    std::string saved;
    scene->getSaveData(saved, "");
    rapidjson::Document again;
    if (!jsonread::readJson(again, saved) || !again.IsObject()) std::abort();

    // One frame draws what was opened.
    engine::Director::getInstance()->step(1.0f / 60.0f);

    std::vector<engine::Node*> dialogs;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<PopMenu*>(child)) dialogs.push_back(child);
    }
    for (engine::Node* dialog : dialogs) dialog->removeFromParentAndCleanup(true);
    clearCanvas(scene);
    ProgrammingStatement::deleteProgrammingStatement();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
