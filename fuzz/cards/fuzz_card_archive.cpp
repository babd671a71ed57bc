// Feeds arbitrary bytes as the document of a saved card program's row, the wrapper of its
// cards and custom variables ({"array": [...], "CustomVarDataArray": [{"name": ...}]}),
// opened from the saved-program table by its id as the program list opens it. Opening
// never fails hard. A document that is not an object within the card programs' depth bound
// changes nothing; one that is leaves exactly the row's variable names in the variable
// file, and is handed on once: a block program at once, a card program only when the
// prompt's confirm is pressed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../FuzzSchedule.h"
#include "../stored/FuzzFolder.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "cards/CardArchives.h"
#include "cards/CardDocument.h"
#include "cards/CardVariables.h"
#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "program/ProgrammingData.h"

namespace {

constexpr int kRowId = 1;
const char kBefore[] = "zz-before";

struct Handed {
    int blocks = 0;
    int cards = 0;
    bool rootIsProgram = false;
    bool jsonIsRow = false;
    bool idIsRow = false;
};
Handed handed;
std::string rowText;

// The screen the prompt opens on, and the openers the block editor would be, recording.
void setUpOnce() {
    static const bool ready = [] {
        fuzzfolder::writable("fuzz-card-archive");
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
        ProgrammingData::getInstance()->refreshTextData();
        cardarchives::Openers openers;
        openers.blockProgram = [](const rapidjson::Value& root, const std::string& json, int id,
                                  const std::string&) {
            ++handed.blocks;
            handed.rootIsProgram = root.IsObject() && !carddocument::isCardProgram(root);
            handed.jsonIsRow = json == rowText;
            handed.idIsRow = id == kRowId;
        };
        openers.cardProgram = [](const rapidjson::Value& root, int id, const std::string&) {
            ++handed.cards;
            handed.rootIsProgram = carddocument::isCardProgram(root);
            handed.idIsRow = id == kRowId;
        };
        cardarchives::setOpeners(std::move(openers));
        return true;
    }();
    (void)ready;
}

std::vector<PopMenu*> prompts() {
    std::vector<PopMenu*> out;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
    return out;
}

// The names the row gives its variables, in order: the entries with a name that is text
// someone could have typed (not empty, no NUL).
std::vector<std::string> rowNames(const rapidjson::Document& document) {
    std::vector<std::string> names;
    const auto list = document.FindMember("CustomVarDataArray");
    if (list == document.MemberEnd() || !list->value.IsArray()) return names;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto name = entry.FindMember("name");
        if (name == entry.MemberEnd() || !name->value.IsString()) continue;
        const std::string text(name->value.GetString(), name->value.GetStringLength());
        if (!text.empty() && text.find('\0') == std::string::npos) names.push_back(text);
    }
    return names;
}

std::vector<std::string> fileNames() {
    std::vector<std::string> names;
    cardvariables::readNames(cardvariables::filePath(), "CustomVaribaleArray", names);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A card program nests two levels per chained card: a deep one needs long inputs.
    fuzzschedule::defaultFlags(argc, argv, {"-max_len=262144"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpOnce();
    rowText.assign(reinterpret_cast<const char*>(data), size);
    handed = Handed{};
    cardvariables::deleteVarJsonFile();
    cardvariables::saveCusVariData("0", kBefore);

    DataBaseManage* store = DataBaseManage::getInstance();
    store->getArchiveData().clear();
    ArchiveDataBase row;
    row.ArchiveID = kRowId;
    row.ArchiveName = "fuzz";
    row.ArchiveJSON = rowText;
    row.UniqueID = "fuzz-row";
    store->getArchiveData().push_back(row);

    cardarchives::archiveLoading(kRowId);

    rapidjson::Document document;
    const bool opened = carddocument::read(document, rowText) && document.IsObject();
    const std::vector<PopMenu*> asked = prompts();
    if (!opened) {
        if (handed.blocks + handed.cards != 0 || !asked.empty()) std::abort();
        if (fileNames() != std::vector<std::string>{kBefore}) std::abort();
    } else {
        if (fileNames() != rowNames(document)) std::abort();
        if (carddocument::isCardProgram(document)) {
            // Nothing before the confirm; its press hands the program on once.
            if (handed.blocks + handed.cards != 0 || asked.size() != 1) std::abort();
            auto* background = asked[0]->getChildByTag(PopMenu::kBackgroundTag);
            auto* confirm =
                background
                    ? dynamic_cast<engine::ui::Button*>(background->getChildByTag(PopMenu::kConfirmButtonTag))
                    : nullptr;
            engine::Vec2 finger;
            std::string why;
            if (!confirm || !engine::TouchTarget::fingerPoint(confirm, &finger, &why)) std::abort();
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            events->dispatchTouches(engine::EventTouch::EventCode::BEGAN, {0}, {finger});
            events->dispatchTouches(engine::EventTouch::EventCode::ENDED, {0}, {finger});
            engine::Director::getInstance()->step(1.0f / 60.0f);
            if (handed.cards != 1 || handed.blocks != 0 || !handed.rootIsProgram || !handed.idIsRow)
                std::abort();
        } else if (handed.blocks != 1 || handed.cards != 0 || !asked.empty() || !handed.rootIsProgram ||
                   !handed.jsonIsRow || !handed.idIsRow) {
            std::abort();
        }
    }

    for (PopMenu* dialog : prompts()) dialog->removeFromParentAndCleanup(true);
    store->getArchiveData().clear();
    cardvariables::deleteVarJsonFile();
    fuzzfolder::removeKeptAside(cardvariables::filePath());
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
