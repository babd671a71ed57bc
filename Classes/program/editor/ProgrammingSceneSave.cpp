// Saved block programs: the program JSON, save and save as with their name
// rules, the check for unsaved changes on leaving, and opening.
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "app/InputBoxLayer.h"
#include "app/base/JsonRead.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "bridge/UpdateJNI.h"
#include "cards/CardDocument.h"
#include "cards/ChangeNewElement.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "program/blocks/BeginElement.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "program/editor/ProgrammingScene.h"

namespace {

constexpr int kArchiveOverlayZ = 105;
constexpr int kTitleBarOverZ = 106;
constexpr int kConversionPromptZ = 1000;
constexpr const char* kClick = "wirelwss_btn_click.wav";

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }
bool ended(engine::ui::Widget::TouchEventType event) {
    return event == engine::ui::Widget::TouchEventType::ENDED;
}

// A coordinate that is not a number is not given. A number past a float's range counts
// as not given either: as a float it would be endless, and the program's writer has no
// text for an endless number, so the next save would store a document that no longer opens.
void readCoordinate(const rapidjson::Value& value, float* out) {
    if (!value.IsNumber()) return;
    const double number = value.GetDouble();
    if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max())
        *out = static_cast<float>(number);
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The first members of an object by the given names, found in one pass (null
// where there is none): a large program has a place and a block list for each
// of its many groups.
template <std::size_t N>
std::array<const rapidjson::Value*, N> members(const rapidjson::Value& object,
                                               const std::array<std::string_view, N>& names) {
    std::array<const rapidjson::Value*, N> found{};
    if (!object.IsObject()) return found;
    for (const auto& m : object.GetObject()) {
        const std::string_view name(m.name.GetString(), m.name.GetStringLength());
        for (std::size_t k = 0; k < N; ++k) {
            if (!found[k] && name == names[k]) {
                found[k] = &m.value;
                break;
            }
        }
    }
    return found;
}

// A member's x and y; a missing or non-numeric coordinate reads as 0.
engine::Vec2 readPoint(const rapidjson::Value& object) {
    engine::Vec2 p;
    const auto [x, y] = members<2>(object, {"x", "y"});
    if (x) readCoordinate(*x, &p.x);
    if (y) readCoordinate(*y, &p.y);
    return p;
}

// The program's writer: a number is written in the shortest form that reads
// back as the same double and, of those, the one nearest to it (a float's 0.3
// is 0.30000001192092896). Whole numbers keep their ".0"; the rare exponent
// forms stay the library's.
class ProgramWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    explicit ProgramWriter(rapidjson::StringBuffer& buffer) : Writer(buffer) {}
    bool Double(double d) {
        char text[40];
        const auto [end, error] = std::to_chars(text, text + sizeof text - 2, d);
        const std::string_view digits(text, static_cast<std::size_t>(end - text));
        if (error != std::errc() || digits.find_first_of("eE") != std::string_view::npos ||
            digits.find_first_of("ni") != std::string_view::npos) {
            return Writer::Double(d);
        }
        std::string number(digits);
        if (number.find('.') == std::string::npos) number += ".0";
        return RawValue(number.c_str(), number.size(), rapidjson::kNumberType);
    }
};

// {"x":..,"y":..} as the saved document holds a point.
void writePoint(ProgramWriter& writer, float x, float y) {
    writer.StartObject();
    writer.Key("x");
    writer.Double(static_cast<double>(x));
    writer.Key("y");
    writer.Double(static_cast<double>(y));
    writer.EndObject(2);
}

// One group: where its first block lies on the canvas (`at`) and its list of blocks,
// numbered by list position; nothing for an empty list. The list is emptied.
bool writeGroup(ProgramWriter& writer, std::vector<ElementBase*>& list, engine::Vec2 at) {
    if (list.empty()) return false;
    writer.StartObject();
    writer.Key("pos");
    writePoint(writer, at.x, at.y);
    writer.Key("element");
    writer.StartArray();
    BlockGroupJson::eachObject(list,
                               [&writer](const rapidjson::Value& object) { return object.Accept(writer); });
    writer.EndArray(static_cast<rapidjson::SizeType>(list.size()));
    writer.EndObject(2);
    list.clear();
    return true;
}

// While a block is dragged over a chain, its drop placeholder is linked into the
// chain. For the time of a save the placeholders are taken out of the links (the
// block before, or the container, links to what follows the placeholder) and put
// back afterwards; nodes are not moved. A second finger can take a placeholder onto
// the canvas as it takes any block, with the blocks below it when taken by its left
// half: those blocks are the user's, and are written as the loose group they head.
class PlaceholdersOut {
public:
    explicit PlaceholdersOut(engine::Node* canvas) {
        if (!canvas) return;
        const std::string& copyType = elementTypes().CopyE;
        for (engine::Node* node : canvas->getChildren()) {
            auto* first = dynamic_cast<ElementBase*>(node);
            if (!first) continue;
            if (first->getElementType() == copyType) {
                ElementBase* next = first->getNextElement();
                if (!next) continue;
                first->setNextElementWithPro(nullptr);
                m_followers.push_back({first, next});
                first = next;
            }
            std::vector<ElementBase*> list;
            ProgramCompiler::setElementCurIndex(first, list, true);
            for (ElementBase* block : list) {
                if (block->getElementType() == copyType) take(block);
            }
        }
    }
    // The block heading what followed a placeholder standing on the canvas, or null.
    ElementBase* followerOf(const ElementBase* copy) const {
        for (const auto& [head, next] : m_followers) {
            if (head == copy) return next;
        }
        return nullptr;
    }
    ~PlaceholdersOut() {
        for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
            if (it->pro) it->pro->setNextElementWithPro(it->copy);
            if (it->container) {
                if (it->body == 1)
                    it->container->setCenterElement1(it->copy);
                else
                    it->container->setCenterElement2(it->copy);
            }
            if (it->next) it->copy->setNextElementWithPro(it->next);
        }
        for (auto it = m_followers.rbegin(); it != m_followers.rend(); ++it)
            it->first->setNextElementWithPro(it->second);
    }
    PlaceholdersOut(const PlaceholdersOut&) = delete;
    PlaceholdersOut& operator=(const PlaceholdersOut&) = delete;

private:
    struct Taken {
        ElementBase* copy;
        ElementBase* pro;
        ElementBase* container;
        int body;
        ElementBase* next;
    };
    void take(ElementBase* copy) {
        Taken t{copy, copy->getProElement(), nullptr, 0, copy->getNextElement()};
        if (!t.pro) {
            if (ElementBase* c = copy->getProCenterElement1(); c && c->getCenterElement1() == copy) {
                t.container = c;
                t.body = 1;
            } else if (ElementBase* c2 = copy->getProCenterElement2();
                       c2 && c2->getCenterElement2() == copy) {
                t.container = c2;
                t.body = 2;
            }
        }
        if (!t.pro && !t.container) return;  // heads its own group: not written
        if (t.next) copy->setNextElementWithPro(nullptr);
        if (t.pro) {
            t.pro->setNextElementWithPro(t.next);
        } else if (t.body == 1) {
            t.container->setCenterElement1(t.next);
        } else {
            t.container->setCenterElement2(t.next);
        }
        m_taken.push_back(t);
    }
    std::vector<Taken> m_taken;
    std::vector<std::pair<ElementBase*, ElementBase*>> m_followers;
};

engine::ActionInstant* action(std::function<void()> fn) {
    engine::CallFunc* call = engine::CallFunc::create(std::move(fn));
    return call;
}

}  // namespace

int ProgrammingScene::characterCount(const std::string& name) {
    int count = 0;
    for (unsigned char c : name) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

void ProgrammingScene::getSaveData(std::string& out, const std::string&) {
    // Written straight into the text, block by block: a document of the whole
    // program would hold every block's object at once.
    rapidjson::StringBuffer buffer;
    ProgramWriter writer(buffer);
    const std::string version = UpdateJNI_getLocalVersionNumber();
    writer.StartObject();
    writer.Key("ver");
    writer.String(version.c_str());
    writer.Key("pos");
    writePoint(writer, m_nodeProgrammingBg->getPositionX(), m_nodeProgrammingBg->getPositionY());
    writer.Key("scale");
    writePoint(writer, m_nodeProgrammingBg->getScaleX(), m_nodeProgrammingBg->getScaleY());
    writer.Key("elementGroup");
    writer.StartArray();
    rapidjson::SizeType groups = 0;
    const PlaceholdersOut placeholders(m_nodeProgrammingBg);
    m_blockList.clear();
    // A group lies where its first block lies on the canvas.
    auto write = [&](std::vector<ElementBase*>& list, const engine::Node* space) {
        if (list.empty()) return;
        const engine::Vec2 at =
            space == m_nodeProgrammingBg
                ? list.front()->getPosition()
                : ElementBase::convertPoint(space, list.front()->getPosition(), m_nodeProgrammingBg);
        if (writeGroup(writer, list, at)) ++groups;
    };
    if (m_nodeBeginElement) {
        setElementCurIndex(m_nodeBeginElement, m_blockList, true);
        write(m_blockList, m_nodeProgrammingBg);
    }
    for (engine::Node* node : m_nodeProgrammingBg->getChildren()) {
        auto* first = dynamic_cast<ElementBase*>(node);
        if (!first || first == m_nodeBeginElement) continue;
        const engine::Node* space = m_nodeProgrammingBg;
        // The drop placeholder is never part of a program; what it took along is.
        if (first->getElementType() == elementTypes().CopyE) {
            first = placeholders.followerOf(first);
            if (!first) continue;
            if (first->getParent()) space = first->getParent();
        }
        std::vector<ElementBase*> list;
        setElementCurIndex(first, list, true);
        write(list, space);
    }
    writer.EndArray(groups);
    writer.EndObject(4);
    out.assign(buffer.GetString(), buffer.GetSize());
}

void ProgrammingScene::tellUser(const std::string& key) {
    GlobalFunction::addAlertLayer(text(key), this, kDialogZ);
}

void ProgrammingScene::saveProgrammingFile(const std::string& name, bool isNew) {
    std::string data;
    getSaveData(data, name);
    DataBaseManage* store = DataBaseManage::getInstance();
    bool stored = false;
    if (isNew) {
        const std::string id = store->insertArchiveUn(name, data);
        if (!id.empty()) {
            ArchiveDataBase row;
            std::string key = id;
            store->queryArchiveByUniqueID(key, row);
            stored = row.UniqueID == id && row.ArchiveJSON == data;
            if (stored) m_archiveUniqueId = id;
        }
    } else {
        store->updateArchiveByJSON(m_archiveUniqueId, data);
        ArchiveDataBase row;
        std::string key = m_archiveUniqueId;
        store->queryArchiveByUniqueID(key, row);
        stored = row.UniqueID == m_archiveUniqueId && row.ArchiveJSON == data;
    }
    if (!stored) {
        // The store keeps its previous copy; the baseline stays, so leaving asks again.
        engine::log("ProgrammingScene: the program could not be stored");
        tellUser("SaveFailed");
        m_lastSaveFailed = true;
        return;
    }
    m_lastSaveFailed = false;
    m_fileSaveData = data;
    m_fileName = name;
    m_fileOpenPath = m_fileSavePath;
    showSaveSuccess();
}

void ProgrammingScene::showSaveSuccess() {
    if (PopMenu* dialog =
            PopMenu::create(text("prompt"), text("Save success"), text("OK"), "", 1, nullptr, nullptr)) {
        addChild(dialog, kDialogZ);
    }
}

void ProgrammingScene::nameChecked(const std::string& name, bool leaving, engine::Node* box) {
    if (name.empty()) {
        tellUser("NameEmpty");
        return;
    }
    if (characterCount(name) > kMaxNameLength) {
        tellUser("NameBeyondLength2");
        return;
    }
    DataBaseManage* store = DataBaseManage::getInstance();
    store->queryArchive();
    for (const ArchiveDataBase& row : store->getArchiveData()) {
        if (row.ArchiveName == name) {
            tellUser("NameDuplicate");
            return;
        }
    }
    saveProgrammingFile(name, true);
    if (m_lastSaveFailed) return;
    box->removeFromParentAndCleanup(true);
    if (leaving) returnScene();
}

void ProgrammingScene::saveAsFile(bool isNew, bool leaving) {
    if (!isNew && !m_archiveUniqueId.empty()) {
        // The saved-program list can delete the program open here: a save over a row that
        // is gone would fail every time. The program is saved as a new one instead.
        ArchiveDataBase row;
        std::string key = m_archiveUniqueId;
        DataBaseManage::getInstance()->queryArchiveByUniqueID(key, row);
        if (row.UniqueID != m_archiveUniqueId) {
            m_archiveUniqueId.clear();
            isNew = true;
        }
    }
    if (isNew) {
        InputBoxLayer* box = InputBoxLayer::create();
        if (!box) return;
        addChild(box, kDialogZ);
        // Says what the field is for; the dialog has no other words.
        box->setTitleString(text("enter file name"));
        box->setInputString(m_fileName.empty() ? text("My archive") : m_fileName);
        if (leaving) {
            box->setCancelCallback([this, box](engine::Ref*, TouchEventType event) {
                if (!ended(event)) return;
                box->removeFromParentAndCleanup(true);
                returnScene();
            });
        }
        box->setOKCallback([this, box, leaving](engine::Ref*, TouchEventType event) {
            if (!ended(event)) return;
            nameChecked(box->getInputString(), leaving, box);
        });
        return;
    }
    if (leaving) {
        PopMenu* dialog = PopMenu::create(text("prompt"), text("textSaveTip"), text("OK"), text("Cancel"), 2,
                                          action([this]() {
                                              saveProgrammingFile(std::string(), false);
                                              if (!m_lastSaveFailed) returnScene();
                                          }),
                                          action([this]() { returnScene(); }));
        if (dialog) addChild(dialog, kDialogZ);
        return;
    }
    saveProgrammingFile(std::string(), false);
}

void ProgrammingScene::readyToSavaFile(bool leaving) {
    if (leaving && !m_fileSaveData.empty()) {
        std::string now;
        getSaveData(now, std::string());
        if (now == m_fileSaveData) {
            returnScene();
            return;
        }
    }
    saveAsFile(m_archiveUniqueId.empty(), leaving);
}

void ProgrammingScene::returnScene() {
    if (m_readSaveLayer) {
        m_readSaveLayer = false;
        if (ProgrammingArchiveScene* overlay = ProgrammingArchiveScene::create(true))
            addChild(overlay, kArchiveOverlayZ);
        // The more panel stays under the list, which covers the whole screen: its shade,
        // out of sight, must not dim the title bar above the list.
        if (engine::Node* more = getChildByName(kMoreMaskName)) more->setVisible(false);
        if (auto* bar = dynamic_cast<QVBaseLayer*>(getChildByName(kTitleBarName))) {
            bar->initTitle(text("Save Game"));
            bar->setLocalZOrder(kTitleBarOverZ);
        }
        return;
    }
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (!config->getOffline() && config->getItemToggle() == 1) BlueService::getInstance()->stopProgram();
    AudioCache::getInstance()->playEffect("backbtn.wav", false, false);
    GameSceneManager::getInstance()->changeCurScene(
        m_readSave ? StateProgrammingArchiveScene : StateStartProgrammingScene,
        GameSceneManager::kTransitionSlideIn);
}

void ProgrammingScene::onTouchReturn(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    readyToSavaFile(true);
}

void ProgrammingScene::onTouchSaveFile(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    AudioCache::getInstance()->playEffect(kClick, false, false);
    saveAsFile(m_archiveUniqueId.empty(), false);
    if (engine::Node* mask = getChildByName(kMoreMaskName)) mask->removeFromParentAndCleanup(true);
}

void ProgrammingScene::onTouchSaveAsFile(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    AudioCache::getInstance()->playEffect(kClick, false, false);
    saveAsFile(true, false);
    if (engine::Node* mask = getChildByName(kMoreMaskName)) mask->removeFromParentAndCleanup(true);
}

void ProgrammingScene::onTouchReadFile(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    m_readSaveLayer = true;
    AudioCache::getInstance()->playEffect(kClick, false, false);
    readyToSavaFile(true);
}

void ProgrammingScene::readProgrammingFile(const rapidjson::Value& program, const std::string& json, int) {
    m_readSave = true;
    m_openProblems.clear();
    if (const rapidjson::Value* pos = member(program, "pos"); pos && pos->IsObject()) {
        m_nodeProgrammingBg->setPosition(readPoint(*pos));
    }
    if (const rapidjson::Value* scale = member(program, "scale"); scale && scale->IsObject()) {
        const engine::Vec2 s = readPoint(*scale);
        m_nodeProgrammingBg->setScaleX(s.x);
        m_nodeProgrammingBg->setScaleY(s.y);
    }
    const rapidjson::Value* groups = member(program, "elementGroup");
    if (groups && groups->IsArray()) {
        m_nodeProgrammingBg->removeAllChildrenWithCleanup(true);
        m_nodeBeginElement = nullptr;
        // Loose groups of one kind of block share their grey pictures.
        const GlobalFunction::SharedColours sharedColours;
        int index = 0;
        for (const rapidjson::Value& group : groups->GetArray()) {
            const int number = index++;
            const auto [elements, pos] = members<2>(group, {"element", "pos"});
            if (!elements || !elements->IsArray() || elements->Empty()) {
                m_openProblems.push_back({BlockLoadProblem::Kind::NoElementList, number, -1, {}});
                continue;
            }
            const rapidjson::Value* type = member((*elements)[0], "typeName");
            const bool isProgram =
                type && type->IsString() && std::string_view(type->GetString()) == elementTypes().BeginE;
            // One start block per program: a second start group is dropped.
            if (isProgram && m_nodeBeginElement) {
                m_openProblems.push_back({BlockLoadProblem::Kind::SecondStartBlock, number, -1, {}});
                continue;
            }
            const std::size_t before = m_openProblems.size();
            ElementBase* first = BlockGroupJson::readElements(
                *elements, isProgram ? eElementStateProgram : eElementStateLoose, &m_openProblems);
            for (std::size_t p = before; p < m_openProblems.size(); ++p) m_openProblems[p].group = number;
            if (!first) continue;
            first->setPosition(pos && pos->IsObject() ? readPoint(*pos) : engine::Vec2());
            m_nodeProgrammingBg->addChild(first);
            if (isProgram && first->getElementType() == elementTypes().BeginE) {
                m_nodeBeginElement = first;
                if (auto* begin = dynamic_cast<BeginElement*>(first))
                    changeProgarmModel(begin->getModeIndex());
            } else {
                GlobalFunction::setNodeGLProgramColor(first, MyGLProgram::ColorAvgBlackWhite, true);
            }
        }
        if (!m_nodeBeginElement) {
            // The screen always keeps a start block.
            m_openProblems.push_back({BlockLoadProblem::Kind::NoStartBlock, -1, -1, {}});
            m_nodeBeginElement = ElementBase::createWithType(elementTypes().BeginE);
            if (m_nodeBeginElement) {
                m_nodeProgrammingBg->addChild(m_nodeBeginElement);
                m_nodeBeginElement->setCurState(eElementStateProgram);
            }
        }
    }
    m_fileSaveData = json;
    if (!m_openProblems.empty()) {
        std::string lines = text("ProgramOpenedPartly");
        for (const BlockLoadProblem& problem : m_openProblems) lines += "\n" + problem.text();
        GlobalFunction::addAlertLayer(lines, this, kDialogZ);
    }
}

void ProgrammingScene::readProgrammingFile(const rapidjson::Value& program, const std::string& json,
                                           const std::string& uniqueId) {
    m_archiveUniqueId = uniqueId;
    readProgrammingFile(program, json, -1);
}

void ProgrammingScene::readOldProgrammingFile(const rapidjson::Value& program, int) {
    // The card program becomes the block program on the canvas; the saved card program
    // itself stays as it is until the user saves.
    ChangeNewElement conversion;
    ElementBase* first = conversion.getFirstElement(program);
    if (first == nullptr) {
        tellUser("ProgramCannotOpen");
        return;
    }
    m_readSave = true;
    // The converted start block takes the place of the editor's own.
    const engine::Vec2 at =
        m_nodeBeginElement != nullptr ? m_nodeBeginElement->getPosition() : engine::Vec2();
    if (m_nodeBeginElement != nullptr) {
        m_nodeBeginElement->removeFromParentAndCleanup(true);
    }
    m_nodeProgrammingBg->addChild(first);
    first->setPosition(at);
    m_nodeBeginElement = first;
    if (auto* begin = dynamic_cast<BeginElement*>(first)) changeProgarmModel(begin->getModeIndex());
    m_fileSaveData.clear();
    if (!conversion.getNotConverted().empty()) {
        std::string lines = text("ProgramOpenedPartly");
        for (const std::string& line : conversion.getNotConverted()) lines += "\n" + line;
        GlobalFunction::addAlertLayer(lines, this, kDialogZ);
    }
}

void ProgrammingScene::readOldProgrammingFile(const rapidjson::Value& program, const std::string& uniqueId) {
    // Not bound to the card program's row: saving asks for a name, so the card program
    // is never replaced by its conversion.
    (void)uniqueId;
    readOldProgrammingFile(program, -1);
}

bool ProgrammingScene::openArchive(const std::string& uniqueId) {
    engine::Node* here = engine::Director::getInstance()->getRunningScene();
    ArchiveDataBase row;
    std::string key = uniqueId;
    DataBaseManage::getInstance()->queryArchiveByUniqueID(key, row);
    auto document = std::make_shared<rapidjson::Document>();
    // Card programs nest two levels per card, so they have a depth bound of their own.
    const bool parsed =
        row.UniqueID == uniqueId &&
        (jsonread::readJson(*document, row.ArchiveJSON) ||
         (carddocument::read(*document, row.ArchiveJSON) && carddocument::isCardProgram(*document)));
    if (!parsed || !document->IsObject()) {
        GlobalFunction::addAlertLayer(text("ProgramCannotOpen"), here, kDialogZ);
        return false;
    }
    if (carddocument::isCardProgram(*document)) {
        // A card program is offered for conversion; declining leaves everything as it was.
        engine::CallFunc* confirm = engine::CallFunc::create([document, uniqueId] {
            GameSceneManager* manager = GameSceneManager::getInstance();
            if (!manager->changeCurScene(StateProgrammingScene, 0)) return;
            if (ProgrammingScene* scene = manager->getCurProgrammingScene()) {
                scene->readOldProgrammingFile(*document, uniqueId);
            }
        });
        PopMenu* dialog = PopMenu::create(text("prompt"), text("NewVersionTip"), text("SureBtnTitle"),
                                          text("CancelBtnTitle"), 2, confirm, nullptr);
        if (dialog != nullptr && here != nullptr) here->addChild(dialog, kConversionPromptZ);
        return true;
    }
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (!manager->changeCurScene(StateProgrammingScene, GameSceneManager::kTransitionSlideIn)) return false;
    ProgrammingScene* scene = manager->getCurProgrammingScene();
    if (!scene) return false;
    scene->readProgrammingFile(*document, row.ArchiveJSON, uniqueId);
    return true;
}
