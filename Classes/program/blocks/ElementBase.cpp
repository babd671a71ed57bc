#include "program/blocks/ElementBase.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/base/ExactCast.h"
#include "app/base/JsonRead.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/LayoutPrototype.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"

namespace {

ElementBase::PopupFactory& popupFactory() {
    static ElementBase::PopupFactory factory;
    return factory;
}

// The type names of a row's comma-separated list, split once per list: every
// parameter of every block passes here. Null for an empty list.
const std::set<std::string>* acceptSet(const char* accepts) {
    if (!accepts || !*accepts) return nullptr;
    // Rows name their lists by literals: the same text as last time is the same set,
    // without the lock and the search.
    thread_local const char* lastText = nullptr;
    thread_local const std::set<std::string>* lastSet = nullptr;
    if (accepts == lastText) return lastSet;
    // Never destroyed: blocks may die after the statics at exit.
    static auto* sets = new std::map<std::string, std::set<std::string>, std::less<>>();
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = sets->find(std::string_view(accepts));
    if (it == sets->end()) {
        std::set<std::string> names;
        for (const char* p = accepts; *p;) {
            const char* end = std::strchr(p, ',');
            if (!end) end = p + std::strlen(p);
            if (end != p) names.emplace(p, end);
            p = *end ? end + 1 : end;
        }
        it = sets->emplace(accepts, std::move(names)).first;
    }
    lastText = accepts;
    lastSet = it->second.empty() ? nullptr : &it->second;
    return lastSet;
}

}  // namespace

// ---- Factory ----

ElementBase* ElementBase::createWithType(const std::string& typeName) {
    return createWithType(typeName, findBlockRow(typeName));
}

ElementBase* ElementBase::createWithType(const std::string& typeName, const BlockRow* row) {
    if (row) return row->create ? row->create(*row, typeName) : nullptr;
    if (typeName == elementTypes().RecordSensorE) return nullptr;
    const std::map<std::string, int>& boards = ProgrammingData::getInstance()->getMapBoardS();
    if (boards.count(typeName) == 0) return nullptr;
    const BlockRow* boardRow = findBoardRow();
    return boardRow && boardRow->create ? boardRow->create(*boardRow, typeName) : nullptr;
}

unsigned long ElementBase::nextWalk() {
    static std::atomic<unsigned long> walks{0};
    return ++walks;
}

void ElementBase::setPopupFactory(PopupFactory factory) { popupFactory() = std::move(factory); }

ElementBase::EditorProvider& ElementBase::editorProvider() {
    static EditorProvider provider;
    return provider;
}

void ElementBase::setEditorProvider(EditorProvider provider) { editorProvider() = std::move(provider); }

const ElementBase::EditorProvider& ElementBase::getEditorProvider() { return editorProvider(); }

const ElementBase::PopupFactory& ElementBase::getPopupFactory() { return popupFactory(); }

namespace {

ElementBase::CanvasProvider& canvasProvider() {
    static ElementBase::CanvasProvider provider;
    return provider;
}

}  // namespace

void ElementBase::setCanvasProvider(CanvasProvider provider) { canvasProvider() = std::move(provider); }

engine::Node* ElementBase::getProgrammingCanvas() {
    engine::Node* canvas = canvasProvider() ? canvasProvider()() : nullptr;
    return canvas ? canvas : engine::Director::getInstance()->getRunningScene();
}

void ElementBase::attachRow(const BlockRow& row, const std::string& typeName) {
    m_row = &row;
    m_elementType = typeName;
    m_elementPosType = row.posType;
    m_sentenceCount = row.sentenceCount;
}

// ---- Life cycle ----

std::size_t ElementBase::s_liveBlocks = 0;
int ElementBase::s_checkedLinks = 0;
int ElementBase::s_batchedSizes = 0;
thread_local bool ElementBase::s_valuesFollow = false;

ElementBase::~ElementBase() {
    --s_liveBlocks;
    dropDragIndex();
    for (ElementNode* node : m_vecElementNode) node->release();
    m_vecElementNode.clear();
    if (m_selfCopyElement) m_selfCopyElement->release();
}

bool ElementBase::init() {
    m_showDeferred = s_valuesFollow;
    s_valuesFollow = false;
    // A block is as large as its frame, not the window: the layer's set-up, which
    // only sizes it to the window, is left out.
    setContentSize(engine::Size(0.0f, 0.0f));
    initDerived();
    m_layoutFace = nullptr;
    initTouchListener();
    m_faceAsBuilt = true;
    return true;
}

void ElementBase::onEnter() { engine::Node::onEnter(); }

void ElementBase::initData(const std::map<std::string, std::string>&) {}

void ElementBase::initDerived() {
    if (!m_row) return;
    initUI();
    resetDefaultData();
}

namespace {

// Block faces are fixed resources, read once per skin and copied for each
// block: a program of hundreds of blocks must not read, parse and build a
// file per block. Null when the layout cannot be loaded.
engine::LayoutPrototype* faceOf(const std::string& path) {
    // Never destroyed: no node may die after the engine at exit.
    static auto* layouts = new std::unordered_map<std::string, std::unique_ptr<engine::LayoutPrototype>>();
    // Faces already found for the current skin, by the path asked for: a
    // program mixes a few kinds of block, and spelling out the skin's path
    // for each block cost an allocation every time.
    struct FoundFaces {
        int skin = -1;
        std::unordered_map<std::string, engine::LayoutPrototype*> byPath;
    };
    thread_local FoundFaces found;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (found.skin != config->getSkinIndex()) {
        found.byPath.clear();
        found.skin = config->getSkinIndex();
    }
    auto known = found.byPath.find(path);
    if (known != found.byPath.end()) return known->second;
    const std::string file = config->fullPathForSkin(path);
    auto cached = layouts->find(file);
    if (cached == layouts->end()) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string full = files->fullPathForFilename(engine::LayoutLoader::layoutFileName(file));
        std::string text;
        auto document = std::make_unique<rapidjson::Document>();
        if (full.empty() || !files->getContents(full, &text) || !jsonread::readJson(*document, text))
            return nullptr;
        cached = layouts->emplace(file, std::make_unique<engine::LayoutPrototype>(std::move(document), file))
                     .first;
    }
    found.byPath.emplace(path, cached->second.get());
    return cached->second.get();
}

// The face of a row's layout text. Rows are tables that live as long as the
// program: a text met before at the same address is looked at only to be sure
// it is still the same, without spelling out or hashing the skin's path.
engine::LayoutPrototype* rowFaceOf(const char* layout) {
    struct Known {
        const char* at;
        std::string text;
        engine::LayoutPrototype* face;
    };
    struct RowFaces {
        int skin = -1;
        std::vector<Known> faces;
    };
    constexpr std::size_t kKept = 64;
    thread_local RowFaces found;
    const int skin = ConfigDataManager::getInstance()->getSkinIndex();
    if (found.skin != skin) {
        found.faces.clear();
        found.skin = skin;
    }
    Known* slot = nullptr;
    for (Known& known : found.faces) {
        if (known.at != layout) continue;
        // One pass over both, instead of measuring the row's text first.
        if (std::strcmp(known.text.c_str(), layout) == 0) return known.face;
        slot = &known;
        break;
    }
    std::string path(layout);
    engine::LayoutPrototype* face = faceOf(path);
    if (!face) return nullptr;
    if (slot) {
        slot->text = std::move(path);
        slot->face = face;
    } else if (found.faces.size() < kKept) {
        found.faces.push_back(Known{layout, std::move(path), face});
    }
    return face;
}

}  // namespace

engine::Node* ElementBase::addFace(engine::LayoutPrototype* face, const char* path, int tag,
                                   engine::LayoutPrototype** faceOut) {
    engine::Node* root = face ? face->create() : nullptr;
    if (!root) {
        engine::log("ElementBase: layout %s could not be loaded", path);
        return nullptr;
    }
    m_faceHasTextKeys = face->mayCarryCustomProperties();
    if (faceOut) *faceOut = face;
    if (tag >= 0) root->setTag(tag);
    addChild(root);
    return root;
}

engine::Node* ElementBase::loadLayout(const std::string& path, int tag, engine::LayoutPrototype** faceOut) {
    return addFace(faceOf(path), path.c_str(), tag, faceOut);
}

engine::Node* ElementBase::faceNode(const char* name) const {
    return name ? faceNode(std::string_view(name)) : nullptr;
}

engine::Node* ElementBase::faceNode(std::string_view name) const {
    if (!m_layoutRoot) return nullptr;
    // Every block looks its row's nodes up: a copy of a face finds them where
    // the prototype has them instead of searching the tree.
    if (m_layoutFace) return m_layoutFace->findNamed(m_layoutRoot, name);
    return m_layoutRoot->findChildByName(std::string(name));
}

void ElementBase::localiseFace() {
    // Most faces hold no text key: walking every node of each for one costs
    // more than the rest of reading the block.
    if (m_faceHasTextKeys && m_layoutRoot) GlobalFunction::StudioChangeLanguage(m_layoutRoot);
}

namespace {

constexpr std::size_t kPlacedNodes = 1 + 16 + 16;

// Where the nodes a row names sit in the row's face: the frame, each parameter's
// button, then each row slot. Every block of a row looks them up in a fresh tree
// of the same prototype, where they sit at the same places, the frame with the
// same box: they are found once per row and prototype.
struct RowPlaces {
    const BlockRow* row = nullptr;
    const engine::LayoutPrototype* face = nullptr;
    std::uint32_t generation = 0;
    engine::Rect frameBox;
    std::size_t count = 0;
    // Not valid where no node was looked for.
    engine::LayoutPrototype::Place places[kPlacedNodes];
};

constexpr std::size_t kKeptRowPlaces = 64;

std::vector<RowPlaces>& rowPlaces() {
    thread_local std::vector<RowPlaces> kept;
    return kept;
}

// The places of a row, when `root` is the fresh tree of the prototype they were found in.
const RowPlaces* placesFor(const BlockRow& row, const engine::LayoutPrototype* face,
                           const engine::Node* root) {
    if (!face || !face->isFresh(root)) return nullptr;
    for (const RowPlaces& kept : rowPlaces()) {
        if (kept.row == &row)
            return kept.face == face && kept.generation == face->generation() ? &kept : nullptr;
    }
    return nullptr;
}

// Keeps where the nodes looked for by name in a block's new face sit, for the
// next blocks of the row; nothing when one of them is not where the prototype has it.
void keepPlaces(const BlockRow& row, engine::LayoutPrototype* face, engine::Node* root,
                const engine::Rect& frameBox, const char* const* looked) {
    const std::size_t count = 1 + row.params.size() + row.row.size();
    if (!face || !face->isFresh(root) || count > kPlacedNodes) return;
    RowPlaces places;
    places.row = &row;
    places.face = face;
    places.generation = face->generation();
    places.frameBox = frameBox;
    places.count = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (!looked[i]) continue;
        places.places[i] = face->placeOf(root, looked[i]);
        if (!places.places[i].valid()) return;
    }
    std::vector<RowPlaces>& kept = rowPlaces();
    for (RowPlaces& old : kept) {
        if (old.row == &row) {
            old = places;
            return;
        }
    }
    if (kept.size() < kKeptRowPlaces) kept.push_back(places);
}

}  // namespace

bool ElementBase::initUI() {
    if (!m_row || !m_row->layout || !*m_row->layout) return true;
    m_layoutRoot = addFace(rowFaceOf(m_row->layout), m_row->layout, m_row->layoutTag, &m_layoutFace);
    if (!m_layoutRoot) return false;
    const std::vector<ParamRow>& params = m_row->params;
    const std::size_t slotsAt = 1 + params.size();
    const RowPlaces* known = placesFor(*m_row, m_layoutFace, m_layoutRoot);
    engine::Node* found[kPlacedNodes];
    // The names looked for in a face not placed yet, where the next blocks find them.
    const char* looked[kPlacedNodes];
    const bool placed = known && known->count == slotsAt + m_row->row.size() &&
                        m_layoutFace->nodesAt(m_layoutRoot, known->places, known->count, found);
    if (!placed) std::fill_n(looked, std::min(kPlacedNodes, slotsAt + m_row->row.size()), nullptr);
    if (placed) {
        m_imgProgramFrame = found[0];
        if (m_imgProgramFrame) m_touchRect = known->frameBox;
    } else {
        if (m_row->frame && *m_row->frame) {
            m_imgProgramFrame = faceNode(m_row->frame);
            looked[0] = m_row->frame;
        }
        if (m_imgProgramFrame) m_touchRect = m_imgProgramFrame->getBoundingBox();
    }
    std::size_t selfCount = 0;
    for (const ParamRow& param : params) selfCount += param.map == ParamMap::Self ? 1 : 0;
    m_mapSelfNode.reserve(selfCount);
    m_mapDefaulNode.reserve(params.size() - selfCount);
    // The buttons found for the parameters, for the row slots that name the same
    // nodes: a face is searched once per name.
    constexpr std::size_t kKeptButtons = 16;
    engine::Node* buttons[kKeptButtons];  // the first params.size() are set below
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamRow& param = params[i];
        engine::Node* button = placed ? found[1 + i] : param.button ? faceNode(param.buttonText) : nullptr;
        if (i < kKeptButtons) buttons[i] = button;
        if (!placed && param.button && 1 + i < kPlacedNodes) looked[1 + i] = param.button;
        if (!button) {
            engine::log("ElementBase: %s has no node %s", m_elementType.c_str(), param.button);
            continue;
        }
        (param.map == ParamMap::Self ? m_mapSelfNode : m_mapDefaulNode)[param.keyText] = button;
    }
    m_vecElementNode.reserve(m_row->row.size());
    for (std::size_t s = 0; s < m_row->row.size(); ++s) {
        const RowSlot& slot = m_row->row[s];
        // The slot stands for the last parameter whose button it names.
        const ParamRow* named = nullptr;
        std::size_t namedAt = 0;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const char* button = params[i].button;
            if (button == slot.node || (button[0] == slot.node[0] && std::strcmp(button, slot.node) == 0)) {
                named = &params[i];
                namedAt = i;
            }
        }
        engine::Node* node = named && namedAt < kKeptButtons ? buttons[namedAt]
                             : placed                        ? found[slotsAt + s]
                                                             : faceNode(slot.node);
        if (!placed && !(named && namedAt < kKeptButtons) && slotsAt + s < kPlacedNodes)
            looked[slotsAt + s] = slot.node;
        if (!node) {
            engine::log("ElementBase: %s has no row node %s", m_elementType.c_str(), slot.node);
            continue;
        }
        m_vecElementNode.push_back(new ElementNode(named ? named->keyText : std::string_view(), node,
                                                   slot.leftMargin, slot.rightMargin));
    }
    if (!placed) keepPlaces(*m_row, m_layoutFace, m_layoutRoot, m_touchRect, looked);
    return true;
}

void ElementBase::resetDefaultData() {
    if (!m_row) return;
    m_vecElementData.reserve(m_vecElementData.size() + m_row->params.size());
    for (const ParamRow& param : m_row->params) {
        // The record takes its key from the button's entry, already spelled out.
        const NodeMap::value_type* entry = parameterEntry(param.keyText);
        if (!entry) continue;
        engine::Node* button = entry->second;
        if (!button) continue;
        ElementData* data = param.makeDefault
                                ? ElementData::create(entry->first, param.makeDefault(), param.dataTypeText)
                                : ElementData::create(entry->first, param.defaultText, param.dataTypeText);
        if (!data) continue;
        data->owner = this;
        data->acceptTypes = acceptSet(param.accepts);
        button->setUserObject(data);
        button->addChild(data);
        m_vecElementData.push_back(data);
        // A data block carries its one parameter as its own user object too.
        if (m_elementPosType == eElementPosData && !getUserObject()) setUserObject(data);
        if (auto* widget = typeCachedCast<engine::ui::Widget>(button)) {
            widget->setSwallowTouches(false);
            widget->addTouchEventListener(
                [this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                    onParameterTouched(button, static_cast<int>(type));
                });
        }
    }
    // A block built for a read shows the values read instead: showing the
    // defaults first would lay out its face twice.
    if (!m_showDeferred) refreshData();
}

void ElementBase::refreshData() {
    if (m_row) {
        for (const ParamRow& param : m_row->params) refreshParameter(param);
    }
    changedData();
}

void ElementBase::freshShow(const std::string& key) {
    if (const ParamRow* param = paramRow(key)) {
        refreshParameter(*param);
        changedData();
    }
}

void ElementBase::refreshParameter(const ParamRow& param) {
    engine::Node* button = parameterNode(param.keyText);
    ElementData* data = elementDataOf(button);
    if (!data) return;
    const std::string text = param.show ? param.show(*this, *data) : data->value;
    engine::Node* label = labelOf(button);
    if (!label) return;
    setLabelText(label, text);
    refreshNodeSize(button, label);
}

void ElementBase::changedData() { refreshImgFrameSize(); }

ElementBase* ElementBase::clone() {
    setEventListenerSwallow(true);
    return createWithType(m_elementType);
}

unsigned char* ElementBase::getStatement() {
    if (!m_row || !m_row->emit) return nullptr;
    return m_row->emit(*this, *ProgrammingStatement::getInstance());
}

void ElementBase::setSelfCopyElement(ElementBase* copy) {
    if (copy == m_selfCopyElement) return;
    if (copy) copy->retain();
    if (m_selfCopyElement) m_selfCopyElement->release();
    m_selfCopyElement = copy;
}

// ---- Parameters ----

const ParamRow* ElementBase::paramRow(std::string_view key) const {
    if (!m_row) return nullptr;
    for (const ParamRow& param : m_row->params) {
        if (param.keyText == key) return &param;
    }
    return nullptr;
}

const NodeMap::value_type* ElementBase::parameterEntry(std::string_view key) const {
    auto it = m_mapDefaulNode.find(key);
    if (it != m_mapDefaulNode.end()) return it;
    it = m_mapSelfNode.find(key);
    return it != m_mapSelfNode.end() ? it : nullptr;
}

engine::Node* ElementBase::parameterNode(std::string_view key) const {
    const NodeMap::value_type* entry = parameterEntry(key);
    return entry ? entry->second : nullptr;
}

ElementData* ElementBase::parameterData(const std::string& key) const {
    // The block's own records first: compiling and saving read every parameter of
    // every block, and the way through the maps, the button and its user object
    // touches several lines of memory a block more than the records do.
    for (auto it = m_vecElementData.rbegin(); it != m_vecElementData.rend(); ++it) {
        if ((*it)->key == key) return *it;
    }
    return elementDataOf(parameterNode(key));
}

std::string ElementBase::value(const std::string& key) const {
    const ElementData* data = parameterData(key);
    return data ? data->value : std::string();
}

bool ElementBase::setValue(const std::string& key, const std::string& text) {
    ElementData* data = parameterData(key);
    if (!data) return false;
    data->value = text;
    m_faceAsBuilt = false;
    freshShow(key);
    return true;
}

ElementBase* ElementBase::pluggedBlock(const std::string& key) const {
    const auto it = m_mapChangeElement.find(key);
    return it == m_mapChangeElement.end() ? nullptr : it->second;
}

void ElementBase::onParameterTouched(engine::Node* button, int eventType) {
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    // A condition block is often set while it lies loose, alone or in the slot of an if block
    // not yet in the program: its fields open there too. Other blocks wait to join the program.
    const bool looseCondition = m_curState == eElementStateLoose && m_elementPosType == eElementPosCondition;
    if (m_curState != eElementStateProgram && !looseCondition) return;
    const ElementData* data = elementDataOf(button);
    const ParamRow* param = data ? paramRow(data->key) : nullptr;
    if (!param || param->popupKind == kNoPopup) return;
    openParameterPopup(param->popupKind, button);
}

engine::Node* ElementBase::openParameterPopup(int kind, engine::Node* button) {
    const PopupFactory& factory = popupFactory();
    if (!factory) return nullptr;
    engine::Node* popup = factory(kind, button);
    if (!popup) return nullptr;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(popup, 10);
    return popup;
}

engine::Node* ElementBase::labelOf(engine::Node* button) {
    if (!button) return nullptr;
    for (engine::Node* child : button->getChildren()) {
        // A child of exactly a label's class is no record: no cast asked then.
        const std::type_info* type = &typeid(*child);
        if (type == &typeid(engine::ui::Text) || type == &typeid(engine::Label)) return child;
        if (!asElementData(child)) return child;
    }
    return nullptr;
}

void ElementBase::setLabelText(engine::Node* label, const std::string& text) {
    // Most labels are of exactly one of the two classes: no search of the hierarchy then
    // (the type's address alone, as asElementData asks).
    if (label && &typeid(*label) == &typeid(engine::Label)) {
        static_cast<engine::Label*>(label)->setString(text);
    } else if (auto* t = exactFirstCast<engine::ui::Text>(label)) {
        t->setString(text);
    } else if (auto* l = dynamic_cast<engine::Label*>(label)) {
        l->setString(text);
    } else if (auto* b = dynamic_cast<engine::ui::Button*>(label)) {
        b->setTitleText(text);
    }
}
