#pragma once
// A block of a block program: a layer node with its face, its links to the
// blocks around it, its parameters, its JSON form and its compilation.
//
// Every block is made by createWithType from its family's BlockRow
// (BlockRow.h). The base builds what the row says: the face from the row's
// layout, one ElementData per parameter (button touch -> openParameterPopup),
// the row of nodes for the width layout, and getStatement() through the row's
// emit function. A block class overrides only what its row cannot say.
//
// The source is split by concern: ElementBase.cpp (life cycle, factory, face,
// parameters), ElementBaseLinks.cpp (links, successor), ElementBaseLayout.cpp
// (row layout, sizes, ElementTree), ElementBaseJson.cpp (block JSON) and
// ElementBaseTouch.cpp (touch listener).
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "program/blocks/BlockRow.h"
#include "program/blocks/ElementData.h"
#include "program/blocks/ElementNode.h"
#include "program/blocks/ElementTypes.h"
#include "program/blocks/InlineList.h"
#include "program/blocks/NodeMap.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayoutPrototype;
class Event;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

class ElementBase : public engine::Layer {
public:
    using Allocator = rapidjson::Document::AllocatorType;
    // Creates a parameter popup of a kind for a parameter button; the base adds
    // it to the running scene at z-order 10. Set by the popup's owner.
    using PopupFactory = std::function<engine::Node*(int kind, engine::Node* button)>;

    // A ready block of the type, autoreleased; null for a name with no block.
    static ElementBase* createWithType(const std::string& typeName);
    // The same, with `row` the name's row (findBlockRow) already looked up.
    static ElementBase* createWithType(const std::string& typeName, const BlockRow* row);

    static void setPopupFactory(PopupFactory factory);
    static const PopupFactory& getPopupFactory();
    // What a block being dragged asks of the block editor it is dragged on.
    class Editor {
    public:
        virtual ~Editor() = default;
        virtual engine::Node* getNodeProgrammingBg() const = 0;
        virtual engine::Node* getNodeDeleteElement() const = 0;
        virtual ElementBase* getNodeBeginElement() const = 0;
        // The palette list: a block let go over it is deleted, as on the delete area.
        virtual engine::Node* getPaletteArea() const = 0;
        virtual void setLvMenuBgVisible(bool visible) = 0;
        virtual void startDeleteAction() = 0;
        virtual void stopDeleteAction() = 0;
    };
    // The block editor showing, or null; the composition root sets it when the library loads.
    using EditorProvider = std::function<Editor*()>;
    static void setEditorProvider(EditorProvider provider);
    static const EditorProvider& getEditorProvider();

    // The editor's canvas, where blocks taken out of a chain land. Set by the
    // editor screen; without one they land on the running scene.
    using CanvasProvider = std::function<engine::Node*()>;
    static void setCanvasProvider(CanvasProvider provider);
    static engine::Node* getProgrammingCanvas();

    ~ElementBase() override;

    // ---- Virtual operations, in their fixed order ----
    virtual void initData(const std::map<std::string, std::string>& data);
    virtual engine::Vec2 getNextElementPos();
    virtual bool isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                                 const std::function<bool(ElementBase*&, int)>& callable);
    virtual void freshProElementSize(ElementBase* block);
    virtual void freshProElementSize(int body);
    virtual void freshSelfElementSize(int body);
    virtual void freshShow(const std::string& key);
    // Emits the block's instruction(s); returns the (last) instruction, or null.
    virtual unsigned char* getStatement();
    virtual rapidjson::Value& getRapidjson(rapidjson::Value& value, Allocator& allocator);
    virtual bool initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks);
    // While one lives, the next block built (only that one, not the blocks it
    // builds for itself) leaves its face showing the layout's texts: its values
    // are set next (read from JSON, or taken from a card), and whoever sets them
    // shows them once (initRapidjson, or showValues()).
    class ValuesFollow {
    public:
        ValuesFollow() { s_valuesFollow = true; }
        ~ValuesFollow() { s_valuesFollow = false; }
        ValuesFollow(const ValuesFollow&) = delete;
        ValuesFollow& operator=(const ValuesFollow&) = delete;
    };
    // Redraws every parameter (refreshData()), for a block built under ValuesFollow
    // once its values are set.
    void showValues() {
        m_showDeferred = false;
        refreshData();
    }
    // True while such a block's values are still being set: whoever sets them lays
    // out its face once, at the end.
    bool valuesPending() const { return m_showDeferred; }
    // While one lives, initRapidjson trusts that no link of its list makes a block its own
    // ancestor (the group reader has checked the whole list), and skips the climb that
    // proves it: reading a long chain stays linear.
    class CheckedLinks {
    public:
        CheckedLinks() { ++s_checkedLinks; }
        ~CheckedLinks() { --s_checkedLinks; }
        CheckedLinks(const CheckedLinks&) = delete;
        CheckedLinks& operator=(const CheckedLinks&) = delete;
    };
    // While one lives, inserting a block leaves the bodies it changes unsized; the
    // last one to end sizes each changed body once, innermost first, as sizing
    // after every insert would have left it. A program built block by block in
    // one go then costs its length, not its length squared.
    class BatchedSizes {
    public:
        BatchedSizes() { ++s_batchedSizes; }
        ~BatchedSizes();
        BatchedSizes(const BatchedSizes&) = delete;
        BatchedSizes& operator=(const BatchedSizes&) = delete;
    };
    // Sets the jump targets from the numbers of others; `successor` is the block
    // that runs after this one (getCenterNextElement()), which a pass over a
    // whole program knows without climbing the containers for every block.
    virtual void setTargets(ElementBase* successor);
    void resetProNextIndex() { setTargets(getCenterNextElement()); }
    virtual engine::Vec2 getCenterElementPos1();
    virtual engine::Vec2 getCenterElementPos2();

    virtual const std::string& getElementType() const { return m_elementType; }
    virtual void setElementType(const std::string& type) { m_elementType = type; }
    virtual int getElementPosType() const { return m_elementPosType; }
    virtual void setElementPosType(int type) { m_elementPosType = type; }
    virtual int getCurState() const { return m_curState; }
    virtual void setCurState(int state) { m_curState = state; }
    int getCurIndex() const { return m_curIndex; }
    void setCurIndex(int index) { m_curIndex = index; }
    // Walks over the blocks mark what they have met: true the first time this
    // block is met in the walk numbered `walk` (from nextWalk()).
    bool firstVisit(unsigned long walk) {
        if (m_lastWalk == walk) return false;
        m_lastWalk = walk;
        return true;
    }
    // True when this block was last met in the walk numbered `walk`.
    bool metIn(unsigned long walk) const { return m_lastWalk == walk; }
    static unsigned long nextWalk();
    // Asks the memory for the lines a pass over a program reads of this block
    // (its virtual table pointer and its numbers, links and records) some blocks
    // ahead of its turn: a long program is far larger than the cache.
    void prefetchForPass() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_curIndex);
        __builtin_prefetch(&m_mapChangeElement);
    }
    virtual int getProIndex() const { return m_proIndex; }
    virtual void setProIndex(int index) { m_proIndex = index; }
    virtual int getNextIndex() const { return m_nextIndex; }
    virtual void setNextIndex(int index) { m_nextIndex = index; }
    virtual engine::Size getVecContentSize() const { return m_vecContentSize; }
    virtual void setVecContentSize(const engine::Size& size) { m_vecContentSize = size; }
    virtual engine::Rect getTouchRect() const { return m_touchRect; }
    virtual void setTouchRect(const engine::Rect& rect) {
        m_touchRect = rect;
        noteGeometryChange();
    }
    virtual int getSentenceCount() const { return m_sentenceCount; }
    virtual void setSentenceCount(int count) { m_sentenceCount = count; }
    virtual ElementBase* getSelfCopyElement() const { return m_selfCopyElement; }
    // Holds one reference on the placeholder.
    virtual void setSelfCopyElement(ElementBase* copy);
    virtual ElementBase* getDataTypePosParentE() const { return m_dataTypePosParentE; }
    virtual void setDataTypePosParentE(ElementBase* parent) { m_dataTypePosParentE = parent; }
    virtual ElementBase* getProConditionElement() const { return m_proConditionElement; }
    virtual void setProConditionElement(ElementBase* holder) { m_proConditionElement = holder; }
    virtual ElementBase* getProCenterElement1() const { return m_proCenterElement1; }
    virtual void setProCenterElement1(ElementBase* container) { m_proCenterElement1 = container; }
    virtual ElementBase* getProCenterElement2() const { return m_proCenterElement2; }
    virtual void setProCenterElement2(ElementBase* container) { m_proCenterElement2 = container; }
    virtual engine::EventListenerTouchOneByOne* getEventListenerTouchMove() const {
        return m_eventListenerTouchMove;
    }
    virtual void setEventListenerTouchMove(engine::EventListenerTouchOneByOne* listener) {
        m_eventListenerTouchMove = listener;
    }
    virtual engine::Node* getImgProgramFrame() const { return m_imgProgramFrame; }
    virtual void setImgProgramFrame(engine::Node* frame) { m_imgProgramFrame = frame; }

    virtual void changedData();
    virtual void refreshImgFrameSize();
    // Base: redraws every parameter of the row (ParamRow::show), then changedData().
    virtual void refreshData();
    // Base: builds the face of the row (initUI) and calls resetDefaultData().
    virtual void initDerived();
    // Base: one ElementData per parameter row, attached to its button; then refreshData().
    virtual void resetDefaultData();
    virtual ElementBase* clone();

    bool init() override;
    void onEnter() override;

    // ---- Links (ElementBaseLinks.cpp) ----
    ElementBase* getProElement() const { return m_proElement; }
    ElementBase* getNextElement() const { return m_nextElement; }
    ElementBase* getConditionElement() const { return m_conditionElement; }
    ElementBase* getDefaultConElement() const { return m_defaultConElement; }
    ElementBase* getCenterElement1() const { return m_centerElement1; }
    ElementBase* getCenterElement2() const { return m_centerElement2; }
    void setProElement(ElementBase* pro);
    void setNextElement(ElementBase* next);
    void setNextElementWithPro(ElementBase* next);
    void setConditionElement(ElementBase* condition);
    void setDefaultConElement(ElementBase* condition);
    void setCenterElement1(ElementBase* head);
    void setCenterElement2(ElementBase* head);
    void setAllProElement1(ElementBase* container);
    void setAllProElement2(ElementBase* container);
    void setAllProElementNullptr();
    ElementBase* getLastElement();
    // The block that runs after this one: its next block, or the next block of
    // the nearest enclosing container that has one; null when there is none.
    ElementBase* getCenterNextElement();
    // Inserts the chain headed by `head` after this block: the chain takes this
    // block's state and container, this block's old next block hangs after the
    // chain's last block, and the container re-lays-out its body.
    void insertAfter(ElementBase* head);
    // Makes `head`'s chain the head of body 1 or 2 of this container; the old
    // body follows the chain's last block.
    void insertBodyHead(int body, ElementBase* head);
    // Blocks that exist now. A walk along links that has taken more steps
    // than this has met a cycle; no real program is longer.
    static std::size_t liveBlockCount() { return s_liveBlocks; }
    // Step limit of every walk over links: a guard against cycles that cannot
    // cut a real program short.
    static std::size_t walkStepLimit() { return s_liveBlocks + 1; }

    // ---- Layout (ElementBaseLayout.cpp) ----
    void refreshNodeSize(engine::Node* background, engine::Node* label);
    float getAllHeight();
    // A point of `from`'s space in `to`'s space (through world space when `to`
    // is not an ancestor of `from`).
    static engine::Vec2 convertPoint(const engine::Node* from, engine::Vec2 point, const engine::Node* to);
    // convertPoint for two points at once (one climb, the same results).
    static void convertPoints(const engine::Node* from, engine::Vec2& a, engine::Vec2& b,
                              const engine::Node* to);
    // A node's bounding box, taken from its parent's space into `space`'s.
    static engine::Rect boxIn(const engine::Node* node, const engine::Node* space);
    // The rectangle of a container block from its bottom bar's corner to the top of its header
    // bar, in the block's space: its touch area.
    engine::Rect spanOfFrames(const engine::Node* top, const engine::Node* bottom) const;
    // Where the first block of a body under the header bar `top` goes, `indent` to its right.
    engine::Vec2 bodyHeadUnder(const engine::Node* top, float indent) const;
    // Moves this block to another parent without destroying it.
    void addToParent(engine::Node* parent, int zOrder);

    // ---- Touch (ElementBaseTouch.cpp) ----
    void initTouchListener();
    void setEventListenerSwallow(bool swallow);
    virtual bool onTouchBeganElement(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMovedElement(engine::Touch* touch, engine::Event* event);
    void onTouchEndedOrC(engine::Touch* touch, engine::Event* event);
    void setAllCurState(int state);
    // True when `rect` (in `node`'s space) meets the world rectangle min..max;
    // touching edges count.
    static bool isContainPos(engine::Node* node, const engine::Rect& rect, engine::Vec2 min,
                             engine::Vec2 max);

    // ---- Drag and drop (ElementBaseDrag.cpp, CopyElement.cpp) ----
    using ShowCopyCallable = std::function<bool(ElementBase*&, int)>;
    // The bounding box of `node` (through its parent to world space) meets min..max.
    static bool isDelete(engine::Node* node, engine::Vec2 min, engine::Vec2 max);
    // Data-block and condition-block drop tests of this (dragged) block on `target`.
    bool isdataTypePosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max);
    bool isConTypePosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max);
    // Makes the drop placeholder of this block and keeps it in selfCopyElement.
    ElementBase* initSelfCopyElement();
    // The placeholder tests shown while this block is dragged.
    bool isDataTypeCopyPosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max);
    bool isConTypeCopyPosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max);
    // The show-placeholder callable handed to `target`'s isContainAndAdd during a drag.
    ShowCopyCallable showCopyCallable(ElementBase* target);
    // World corners of the touch rectangle.
    void touchRectWorld(engine::Vec2& min, engine::Vec2& max) const;
    // A point of `node`'s space in world space. While a drag searches the
    // program (a chain is as deep as it is long), node transforms are kept for
    // the search instead of being walked up to the scene for every test.
    static engine::Vec2 worldPoint(const engine::Node* node, engine::Vec2 point);
    class DragSearch {
    public:
        DragSearch();
        ~DragSearch();
        DragSearch(const DragSearch&) = delete;
        DragSearch& operator=(const DragSearch&) = delete;
    };
    // The places a dragged block is tested against, kept from move to move while the
    // program stands still (ElementBaseDrag.cpp).
    class DragIndex;

    // ---- Parameters ----
    // Parameter buttons by key, found by any text of a key without a copy of it.
    using NodeMap = ::NodeMap;
    NodeMap& getMapDefaulNode() { return m_mapDefaulNode; }
    NodeMap& getMapSelfNode() { return m_mapSelfNode; }
    std::map<std::string, ElementBase*>& getMapChangeElement() { return m_mapChangeElement; }
    // A block has a few of each: they are kept inside the block.
    using ElementNodeList = InlineList<ElementNode*, 4>;
    using ElementDataList = InlineList<ElementData*, 2>;
    ElementNodeList& getVecElementNode() { return m_vecElementNode; }
    ElementDataList& getVecElementData() { return m_vecElementData; }
    // The button of a parameter key (either map), or null.
    engine::Node* parameterNode(std::string_view key) const;
    // The key and button of a parameter key (either map, as parameterNode), or null.
    const NodeMap::value_type* parameterEntry(std::string_view key) const;
    // The ElementData of a parameter key, or null.
    ElementData* parameterData(const std::string& key) const;
    // parameterData of a key written in the code: its length known there, the
    // records are compared without a call (compiling reads every block's).
    template <std::size_t N>
    ElementData* parameterData(const char (&key)[N]) const {
        for (auto it = m_vecElementData.rbegin(); it != m_vecElementData.rend(); ++it) {
            const std::string& own = (*it)->key;
            if (own.size() == N - 1 && std::memcmp(own.data(), key, N - 1) == 0) return *it;
        }
        return elementDataOf(parameterNode(std::string_view(key, N - 1)));
    }
    // The value text of a parameter key; "" for an unknown key.
    std::string value(const std::string& key) const;
    // Sets the value text and redraws the parameter (freshShow); false for an unknown key.
    bool setValue(const std::string& key, const std::string& text);
    // The data block plugged under a key, or null.
    ElementBase* pluggedBlock(const std::string& key) const;
    // A parameter button was touched: on touch end while the block is part of
    // the program (state 2), or is a condition block lying loose (state 3), opens
    // the popup of the parameter's kind.
    virtual void onParameterTouched(engine::Node* button, int eventType);
    // Creates the popup through the popup factory and adds it to the running
    // scene at z-order 10. Returns it, or null when none was made.
    virtual engine::Node* openParameterPopup(int kind, engine::Node* button);

    // The label of a parameter button: its first child that is not its record.
    static engine::Node* labelOf(engine::Node* button);
    // Sets the text of a Text, Label or Button node.
    static void setLabelText(engine::Node* label, const std::string& text);
    // Shows a caption in a parameter button's label at the label's own font size, shrunk
    // only as far as a caption of several lines needs to stand inside the button's height.
    static void fitCaption(engine::Node* button, const std::string& caption);
    // Redraws one parameter of the row: show function, label, button width
    // (no re-layout of the row).
    void refreshParameter(const ParamRow& param);
    // The parameter row of a key, or null.
    const ParamRow* paramRow(std::string_view key) const;

    // The row this block was made from (null for a block made without one).
    const BlockRow* getBlockRow() const { return m_row; }
    // What the block is to the loops, as its row says.
    LoopPart getLoopPart() const { return m_row ? m_row->loopPart : LoopPart::None; }
    // Whether the block's next block is its own second part, as its row says.
    bool hasTwoParts() const { return m_row && m_row->twoParts; }
    // Used by createBlock before init().
    void attachRow(const BlockRow& row, const std::string& typeName);
    // The root of the loaded layout, or null.
    engine::Node* getLayoutRoot() const { return m_layoutRoot; }

protected:
    ElementBase() { ++s_liveBlocks; }

    // Loads the row's layout, finds the frame, parameter buttons and row nodes.
    // False when the layout cannot be loaded (the block stays without a face).
    virtual bool initUI();
    // Loads a layout under the skin folder and adds it as a child; null on failure.
    // `face`, when given, receives the layout's prototype.
    engine::Node* loadLayout(const std::string& path, int tag, engine::LayoutPrototype** face = nullptr);
    // Adds a copy of `face` as a child (tagged when `tag` >= 0); null, logged with
    // `path`, when there is no face or it gives no node.
    engine::Node* addFace(engine::LayoutPrototype* face, const char* path, int tag,
                          engine::LayoutPrototype** faceOut);
    // The first node of the face named `name`, found as the face's root finds it;
    // for the set-up of the face, before anything else is added to it.
    engine::Node* faceNode(const char* name) const;
    // The same for a measured name (a row's text); null for a name the face lacks.
    engine::Node* faceNode(std::string_view name) const;
    // Puts the texts of the current language on the face's nodes that name a text key.
    void localiseFace();

    // JSON helpers for containers: "centerE1"/"centerE2" and "defaultC"/"changeC".
    void writeCenterLinks(rapidjson::Value& value, Allocator& allocator);
    bool readCenterLinks(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks);
    void writeConditions(rapidjson::Value& value, Allocator& allocator);
    bool readConditions(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks);
    // A list entry by JSON index, or null for a missing, non-integer or out-of-range member.
    static ElementBase* blockAt(const rapidjson::Value& value, const char* member,
                                const std::vector<ElementBase*>& blocks);
    // The list entry a link member's value names, or null.
    static ElementBase* blockAt(const rapidjson::Value& link, const std::vector<ElementBase*>& blocks);
    // Makes a nested block (data or condition) from its object; null when unusable.
    ElementBase* createNested(const rapidjson::Value& object, const std::vector<ElementBase*>& blocks);

    // Every member here and in every block class has its initialiser: blocks are made
    // default-initialised (createBlock), over memory other objects held before.
    //
    // What numbering, compiling and saving read of every block lies side by side,
    // in the order of the passes: numbering (walk mark to row), targets (next
    // block to targets), emitting (number to plugged blocks), saving (plugged
    // blocks to the parameter maps). A program of thousands of blocks is far
    // larger than the cache: each further line these were spread over cost
    // every block a miss on every pass.
    unsigned long m_lastWalk = 0;
    ElementBase* m_centerElement1 = nullptr;
    ElementBase* m_centerElement2 = nullptr;
    ElementBase* m_nextElement = nullptr;
    int m_sentenceCount = 1;
    int m_curIndex = -1;
    int m_proIndex = 0;
    int m_nextIndex = 0;
    const BlockRow* m_row = nullptr;
    ElementDataList m_vecElementData;
    std::map<std::string, ElementBase*> m_mapChangeElement;
    ElementBase* m_proCenterElement1 = nullptr;
    ElementBase* m_proCenterElement2 = nullptr;
    ElementBase* m_proElement = nullptr;
    std::string m_elementType;
    NodeMap m_mapDefaulNode;
    NodeMap m_mapSelfNode;

    int m_elementPosType = 0;
    int m_curState = 0;
    engine::Size m_vecContentSize;
    engine::Rect m_touchRect;
    ElementBase* m_selfCopyElement = nullptr;
    ElementBase* m_dataTypePosParentE = nullptr;
    ElementBase* m_proConditionElement = nullptr;
    ElementBase* m_conditionElement = nullptr;
    ElementBase* m_defaultConElement = nullptr;
    engine::EventListenerTouchOneByOne* m_eventListenerTouchMove = nullptr;
    engine::Node* m_imgProgramFrame = nullptr;
    ElementNodeList m_vecElementNode;
    float m_dragDistance = 0.0f;
    short m_dragMoveCount = 0;
    bool m_isTouchHold = false;

    engine::Node* m_layoutRoot = nullptr;
    // Nesting depth while reading nested JSON objects.
    int m_jsonDepth = 0;
    // Set when a block has just been built, its face showing its built values;
    // the first read from JSON then redraws the face only for what it changes.
    bool m_faceAsBuilt = false;
    // Set while a block built under ValuesFollow has not yet shown its values.
    bool m_showDeferred = false;
    // False when the face is known to hold no node that names a text key.
    bool m_faceHasTextKeys = true;
    // The prototype m_layoutRoot was copied from, while the face is set up.
    engine::LayoutPrototype* m_layoutFace = nullptr;

    static bool linksChecked() { return s_checkedLinks > 0; }

private:
    static EditorProvider& editorProvider();
    static std::size_t s_liveBlocks;
    static int s_checkedLinks;
    static int s_batchedSizes;
    static thread_local bool s_valuesFollow;
    // Sizes the container's body now, or when the batch ends.
    static void resizeBodyOf(ElementBase* container, int body);
    // Runs `visit` over the blocks of the walk from `start` in the walk's order, as
    // ergodicNormalElement does, but only over those with a place that meets min..max
    // (and any that ends the walk without one): the others would answer false unchanged.
    void visitNear(ElementBase* start, engine::Vec2 min, engine::Vec2 max,
                   const std::function<bool(ElementBase*)>& visit);
    // Forgets this block's index (ElementBaseDrag.cpp keeps one per dragged block).
    void dropDragIndex();
};

// Sizes the containers of a chain from the inside out.
class ElementTree {
public:
    explicit ElementTree(ElementBase* element = nullptr) : m_curElement(element) {}
    virtual ~ElementTree();
    ElementTree(const ElementTree&) = delete;
    ElementTree& operator=(const ElementTree&) = delete;

    virtual bool getIsFinishSize1() const { return m_isFinishSize1; }
    virtual void setIsFinishSize1(bool done) { m_isFinishSize1 = done; }
    virtual bool getIsFinishSize2() const { return m_isFinishSize2; }
    virtual void setIsFinishSize2(bool done) { m_isFinishSize2 = done; }
    virtual ElementBase* getCurElement() const { return m_curElement; }
    virtual void setCurElement(ElementBase* element) { m_curElement = element; }
    virtual ElementTree* getProCElementTree1() const { return m_proCElementTree1; }
    virtual void setProCElementTree1(ElementTree* tree) { m_proCElementTree1 = tree; }
    virtual ElementTree* getProCElementTree2() const { return m_proCElementTree2; }
    virtual void setProCElementTree2(ElementTree* tree) { m_proCElementTree2 = tree; }

    void addCElementTree1(ElementBase* head);
    void addCElementTree2(ElementBase* head);
    void pushbackVecCElementTree1(ElementTree* tree) { m_vecCElementTree1.push_back(tree); }
    void pushbackVecCElementTree2(ElementTree* tree) { m_vecCElementTree2.push_back(tree); }
    const std::vector<ElementTree*>& getVecCElementTree1() const { return m_vecCElementTree1; }
    const std::vector<ElementTree*>& getVecCElementTree2() const { return m_vecCElementTree2; }
    void refreshSize(ElementBase* head);
    void refreshSelfSize();

private:
    void addChildren(ElementBase* head, int body);

    ElementBase* m_curElement;
    ElementTree* m_proCElementTree1 = nullptr;
    ElementTree* m_proCElementTree2 = nullptr;
    std::vector<ElementTree*> m_vecCElementTree1;
    std::vector<ElementTree*> m_vecCElementTree2;
    bool m_isFinishSize1 = false;
    bool m_isFinishSize2 = false;
};

template <class T>
ElementBase* createBlock(const BlockRow& row, const std::string& typeName) {
    // Default-initialised: every member of every block class has its initialiser, and
    // `T()` would first zero the whole block, hundreds of bytes, for each block made.
    T* block = new (std::nothrow) T;
    if (!block) return nullptr;
    block->attachRow(row, typeName);
    if (!block->init()) {
        block->release();
        return nullptr;
    }
    block->autorelease();
    return block;
}
