/*
 * Turns a JSON layout into a tree of nodes. The text is parsed into a document, and Builder walks
 * it depth first: build() checks a node's keys into Props, makes the node through a registered
 * reader or the type table, and finish() applies the keys, binds the callback and recurses into
 * the children. A value of the wrong kind anywhere in the tree makes the whole load return null,
 * while unknown keys, types and custom classes are tolerated. The reader registry is shared by all
 * loads, and readers must be registered before a layout that names them is loaded.
 */
#include "engine/LayoutLoader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ComExtensionData.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetCallBackHandlerProtocol.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// ----- what each key must hold

enum class Kind { NUMBER, INTEGER, BOOL, STRING, PAIR, RECT, COLOR, COLOR_ALPHA, SCALE, BYTE, NODES };

// The keys a node may have, in the order of kRules.
enum Key {
    TYPE,
    NAME,
    TAG,
    POSITION,
    ANCHOR,
    SIZE,
    VISIBLE,
    Z_ORDER,
    SCALE,
    ROTATION,
    OPACITY,
    COLOR,
    TEXT,
    FONT,
    FONT_SIZE,
    TEXT_COLOR,
    IMAGE,
    PRESSED_IMAGE,
    DISABLED_IMAGE,
    BALL_IMAGE,
    PROGRESS_IMAGE,
    CROSS_IMAGE,
    SCALE9,
    CAP_INSETS,
    ENABLED,
    TOUCH_ENABLED,
    PERCENT,
    SELECTED,
    PLACEHOLDER,
    MAX_LENGTH,
    DIRECTION,
    INNER_SIZE,
    BOUNCE,
    ITEMS_MARGIN,
    CLIPPING,
    BACKGROUND_COLOR,
    BACKGROUND_OPACITY,
    H_ALIGN,
    V_ALIGN,
    ITEM_SIZE,
    START_CHAR,
    CUSTOM,
    SCROLL_BAR_COLOR,
    SCROLL_BAR_OPACITY,
    CUSTOM_CLASS_NAME,
    CALLBACK_TYPE,
    CALLBACK_NAME,
    CHILDREN,
    // Not a key but their number: it sizes kRules and Props::slots, so it must stay last.
    KEY_COUNT
};

// One row per Key: the spelling in the file and the kind of value it must hold.
struct KeyRule {
    const char* key;
    Kind kind;
};

// Row and enumerator are tied by position alone: POSITION is 3, so row 3 must be "position". A new
// key needs an enumerator and a row at the same place, or later keys are checked and stored as
// their neighbours.
const KeyRule kRules[KEY_COUNT] = {
    {"type", Kind::STRING},
    {"name", Kind::STRING},
    {"tag", Kind::INTEGER},
    {"position", Kind::PAIR},
    {"anchor", Kind::PAIR},
    {"size", Kind::PAIR},
    {"visible", Kind::BOOL},
    {"zOrder", Kind::INTEGER},
    {"scale", Kind::SCALE},
    {"rotation", Kind::NUMBER},
    {"opacity", Kind::BYTE},
    {"color", Kind::COLOR},
    {"text", Kind::STRING},
    {"font", Kind::STRING},
    {"fontSize", Kind::NUMBER},
    {"textColor", Kind::COLOR_ALPHA},
    {"image", Kind::STRING},
    {"pressedImage", Kind::STRING},
    {"disabledImage", Kind::STRING},
    {"ballImage", Kind::STRING},
    {"progressImage", Kind::STRING},
    {"crossImage", Kind::STRING},
    {"scale9", Kind::BOOL},
    {"capInsets", Kind::RECT},
    {"enabled", Kind::BOOL},
    {"touchEnabled", Kind::BOOL},
    {"percent", Kind::NUMBER},
    {"selected", Kind::BOOL},
    {"placeholder", Kind::STRING},
    {"maxLength", Kind::INTEGER},
    {"direction", Kind::STRING},
    {"innerSize", Kind::PAIR},
    {"bounce", Kind::BOOL},
    {"itemsMargin", Kind::NUMBER},
    {"clipping", Kind::BOOL},
    {"backgroundColor", Kind::COLOR},
    {"backgroundOpacity", Kind::BYTE},
    {"hAlign", Kind::STRING},
    {"vAlign", Kind::STRING},
    {"itemSize", Kind::PAIR},
    {"startChar", Kind::STRING},
    {"custom", Kind::STRING},
    {"scrollBarColor", Kind::COLOR},
    {"scrollBarOpacity", Kind::BYTE},
    {"customClassName", Kind::STRING},
    {"callbackType", Kind::STRING},
    {"callbackName", Kind::STRING},
    {"children", Kind::NODES},
};

// Gives the Key of a name, or -1 for a name the loader does not know. The comparison is exact,
// case included.
int keyIndex(std::string_view name) {
    // Keys grouped by length: every key of every node of every block face
    // passes here, and a few byte compares beat hashing each name.
    using ByLength = std::array<std::vector<int>, 24>;
    // Built once, on first use. A key goes into the list of its length, "tag" into list 3 and
    // "backgroundOpacity" into list 17, so a key of 24 bytes or more would need a larger array.
    static const ByLength byLength = [] {
        ByLength table;
        for (int i = 0; i < KEY_COUNT; ++i) table[std::strlen(kRules[i].key)].push_back(i);
        return table;
    }();
    // Longer names have no list. An empty name passes this test but finds list 0 empty, so name[0]
    // below is not read for it.
    if (name.size() >= byLength.size()) return -1;
    for (int i : byLength[name.size()]) {
        // The first byte rejects most candidates cheaply. memcmp needs no length check, as both
        // sides have name.size() bytes, and the name need not end in a zero byte.
        if (kRules[i].key[0] == name[0] && std::memcmp(kRules[i].key, name.data(), name.size()) == 0)
            return i;
    }
    return -1;
}

bool isNumberArray(const Json& v, rapidjson::SizeType count) {
    if (!v.IsArray() || v.Size() != count) return false;
    for (const Json& item : v.GetArray()) {
        if (!item.IsNumber()) return false;
    }
    return true;
}

// IsInt() must come first, because GetInt() may only be called on an integer. 255 passes; 256, -1
// and 12.0 do not, since rapidjson reads 12.0 as a double.
bool isByte(const Json& v) { return v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 255; }

// Three components are accepted in either case, a fourth only with `alphaAllowed`: [255, 0, 0,
// 128] suits a text colour but not a background colour.
bool isColor(const Json& v, bool alphaAllowed) {
    if (!v.IsArray() || (v.Size() != 3 && !(alphaAllowed && v.Size() == 4))) return false;
    for (const Json& item : v.GetArray()) {
        if (!isByte(item)) return false;
    }
    return true;
}

// Decides whether a value may be stored in Props. The conversions further down read values without
// checking them again, so loosening a case here means changing the code that reads that key as
// well.
bool matches(const Json& v, Kind kind) {
    switch (kind) {
        case Kind::NUMBER:
            return v.IsNumber();
        case Kind::INTEGER:
            return v.IsInt();
        case Kind::BOOL:
            return v.IsBool();
        case Kind::STRING:
            return v.IsString();
        case Kind::PAIR:
            return isNumberArray(v, 2);
        case Kind::RECT:
            return isNumberArray(v, 4);
        case Kind::COLOR:
            return isColor(v, false);
        case Kind::COLOR_ALPHA:
            return isColor(v, true);
        case Kind::SCALE:
            return v.IsNumber() || isNumberArray(v, 2);
        case Kind::BYTE:
            return isByte(v);
        case Kind::NODES:
            // Only the array itself is checked; its elements are checked one at a time when
            // build() reaches them.
            return v.IsArray();
    }
    return false;
}

// The words for a log line after "expected"; keep them in step with matches().
const char* describe(Kind kind) {
    switch (kind) {
        case Kind::NUMBER:
            return "a number";
        case Kind::INTEGER:
            return "an integer";
        case Kind::BOOL:
            return "true or false";
        case Kind::STRING:
            return "a string";
        case Kind::PAIR:
            return "[a, b]";
        case Kind::RECT:
            return "[x, y, w, h]";
        case Kind::COLOR:
            return "[r, g, b] of 0..255";
        case Kind::COLOR_ALPHA:
            return "[r, g, b] or [r, g, b, a] of 0..255";
        case Kind::SCALE:
            return "a number or [sx, sy]";
        case Kind::BYTE:
            return "an integer 0..255";
        case Kind::NODES:
            return "an array of nodes";
    }
    return "?";
}

// ----- reading checked values

// The checked keys of one node object.
struct Props {
    // Pointers into the node's JSON, null for an absent key. They copy nothing, so the JSON must
    // stay alive and unchanged as long as the Props is used.
    std::array<const Json*, KEY_COUNT> slots{};

    const Json* operator[](Key key) const { return slots[key]; }
    // An absent key and an empty string both give "". Callers that must tell them apart test
    // p[KEY] first. Only keys of Kind::STRING may be asked for.
    std::string text(Key key) const {
        const Json* v = slots[key];
        return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
    }
};

// GetDouble() also accepts integers, so 5 and 5.0 read the same.
float toFloat(const Json& v) { return static_cast<float>(v.GetDouble()); }

Vec2 pair(const Json& v) { return Vec2(toFloat(v[0]), toFloat(v[1])); }

Size sizeOf(const Json& v) { return Size(toFloat(v[0]), toFloat(v[1])); }

Color3B color3(const Json& v) {
    return Color3B(static_cast<std::uint8_t>(v[0].GetInt()), static_cast<std::uint8_t>(v[1].GetInt()),
                   static_cast<std::uint8_t>(v[2].GetInt()));
}

Color4B color4(const Json& v) {
    // Without a fourth component the colour is opaque: [10, 20, 30] gives alpha 255.
    std::uint8_t alpha = v.Size() == 4 ? static_cast<std::uint8_t>(v[3].GetInt()) : 255;
    return Color4B(color3(v), alpha);
}

// Fills `p` from a node object; the key whose value has the wrong kind, or null.
const KeyRule* collect(const Json& object, Props& p) {
    for (const auto& entry : object.GetObject()) {
        int index = keyIndex(std::string_view(entry.name.GetString(), entry.name.GetStringLength()));
        // Unknown keys are skipped without a log line, so a file may carry extra data, for
        // instance for its custom readers.
        if (index < 0) continue;
        const KeyRule& rule = kRules[index];
        if (!matches(entry.value, rule.kind)) return &rule;
        // When a key is repeated the last value wins, though each one must have the right kind. On
        // a mismatch the function has already returned, leaving `p` partly filled.
        p.slots[static_cast<std::size_t>(index)] = &entry.value;
    }
    return nullptr;
}

// Never destroyed: a reader may be deleted during exit.
std::map<std::string, NodeReader*, std::less<>>& readers() {
    static auto* registry = new std::map<std::string, NodeReader*, std::less<>>();
    return *registry;
}

// ----- the node kinds

using Factory = std::function<Node*(const Props&)>;

// A type name as written in the file and the function that makes its node. The function reads only
// the keys needed at creation; finish() applies the others.
struct TypeEntry {
    const char* name;
    Factory create;
};

// The picture is given at creation because applyContent() has no branch for sprites. With no
// image, or one that yields no sprite, an empty sprite takes its place and the layout still loads.
Node* makeSprite(const Props& p) {
    std::string image = p.text(IMAGE);
    Sprite* sprite = image.empty() ? nullptr : Sprite::create(image);
    return sprite ? sprite : Sprite::create();
}

Node* makeTextAtlas(const Props& p) {
    Size cell;
    // The cell size may be fractional in the file; it is cut to whole pixels below, so [16.8, 20]
    // becomes 16 by 20.
    if (const Json* v = p[ITEM_SIZE]) cell = sizeOf(*v);
    return ui::TextAtlas::create(p.text(TEXT), p.text(IMAGE), static_cast<int>(cell.width),
                                 static_cast<int>(cell.height), p.text(START_CHAR));
}

// An edit box takes its size and background when it is made. applySize() applies the same size
// again afterwards, as for other nodes.
Node* makeEditBox(const Props& p) {
    Size size;
    if (const Json* v = p[SIZE]) size = sizeOf(*v);
    std::string image = p.text(IMAGE);
    if (image.empty()) return ui::EditBox::create(size, Scale9Sprite::create());
    return ui::EditBox::create(size, image);
}

const TypeEntry kTypes[] = {
    {"Node", [](const Props&) -> Node* { return Node::create(); }},
    {"Layer", [](const Props&) -> Node* { return Layer::create(); }},
    {"Sprite", makeSprite},
    {"ImageView", [](const Props&) -> Node* { return ui::ImageView::create(); }},
    {"Button", [](const Props&) -> Node* { return ui::Button::create(); }},
    {"Text", [](const Props&) -> Node* { return ui::Text::create(); }},
    {"TextAtlas", makeTextAtlas},
    {"Layout", [](const Props&) -> Node* { return ui::Layout::create(); }},
    {"Panel", [](const Props&) -> Node* { return ui::Layout::create(); }},
    {"ScrollView", [](const Props&) -> Node* { return ui::ScrollView::create(); }},
    {"ListView", [](const Props&) -> Node* { return ui::ListView::create(); }},
    {"PageView", [](const Props&) -> Node* { return ui::PageView::create(); }},
    {"Slider", [](const Props&) -> Node* { return ui::Slider::create(); }},
    {"CheckBox", [](const Props&) -> Node* { return ui::CheckBox::create(); }},
    {"LoadingBar", [](const Props&) -> Node* { return ui::LoadingBar::create(); }},
    {"TextField", [](const Props&) -> Node* { return ui::TextField::create(); }},
    {"EditBox", makeEditBox},
};

// What a node is, for the setters below. A failed dynamic_cast walks the
// class tree and each node would ask a dozen of them, so which casts succeed
// is found once per class (keyed by its type_info; a duplicate type_info only
// costs one more entry); later nodes of that class are plain downcasts.
struct Kinds {
    // Several pointers can be set for one node, such as `button` together with `widget`. A null
    // pointer means the node is not of that class, and the setters then skip its keys.
    ui::Button* button = nullptr;
    ui::ImageView* imageView = nullptr;
    ui::Text* text = nullptr;
    ui::Slider* slider = nullptr;
    ui::CheckBox* checkBox = nullptr;
    ui::LoadingBar* loadingBar = nullptr;
    ui::TextField* textField = nullptr;
    ui::EditBox* editBox = nullptr;
    ui::Layout* layout = nullptr;
    ui::Widget* widget = nullptr;
    ui::ScrollView* scrollView = nullptr;
    ui::ListView* listView = nullptr;
};

// One bit for each field of Kinds, so that a class's casts fit in one cached number. A new class
// needs a field, a bit, a castIf() line and a term in the mask in kindsOf().
enum KindBit : unsigned {
    K_BUTTON = 1u << 0,
    K_IMAGE_VIEW = 1u << 1,
    K_TEXT = 1u << 2,
    K_SLIDER = 1u << 3,
    K_CHECK_BOX = 1u << 4,
    K_LOADING_BAR = 1u << 5,
    K_TEXT_FIELD = 1u << 6,
    K_EDIT_BOX = 1u << 7,
    K_LAYOUT = 1u << 8,
    K_WIDGET = 1u << 9,
    K_SCROLL_VIEW = 1u << 10,
    K_LIST_VIEW = 1u << 11
};

// Once the class is known to be a T, the cast is a plain downcast.
template <class T>
T* castIf(Node* node, unsigned bits, unsigned bit) {
    // All bits set means the class has not been seen yet, so the cast is really tried. A cached
    // mask uses only the low twelve bits and cannot be mistaken for it.
    if (bits == ~0u) return dynamic_cast<T*>(node);
    return (bits & bit) ? static_cast<T*>(node) : nullptr;
}

// Fills Kinds from the node's dynamic class, so `node` must not be null. The first node of a class
// pays for twelve dynamic casts; later ones pay for a short search and the bit tests.
Kinds kindsOf(Node* node) {
    // Each thread keeps its own list and needs no lock, at the price of learning each class once
    // per thread.
    thread_local std::vector<std::pair<const std::type_info*, unsigned>> known;
    const std::type_info* type = &typeid(*node);
    unsigned bits = ~0u;
    for (const auto& entry : known) {
        if (entry.first == type) {
            bits = entry.second;
            break;
        }
    }
    Kinds k;
    k.button = castIf<ui::Button>(node, bits, K_BUTTON);
    k.imageView = castIf<ui::ImageView>(node, bits, K_IMAGE_VIEW);
    k.text = castIf<ui::Text>(node, bits, K_TEXT);
    k.slider = castIf<ui::Slider>(node, bits, K_SLIDER);
    k.checkBox = castIf<ui::CheckBox>(node, bits, K_CHECK_BOX);
    k.loadingBar = castIf<ui::LoadingBar>(node, bits, K_LOADING_BAR);
    k.textField = castIf<ui::TextField>(node, bits, K_TEXT_FIELD);
    k.editBox = castIf<ui::EditBox>(node, bits, K_EDIT_BOX);
    k.layout = castIf<ui::Layout>(node, bits, K_LAYOUT);
    k.widget = castIf<ui::Widget>(node, bits, K_WIDGET);
    k.scrollView = castIf<ui::ScrollView>(node, bits, K_SCROLL_VIEW);
    k.listView = castIf<ui::ListView>(node, bits, K_LIST_VIEW);
    if (bits == ~0u) {
        // Recorded for the next node of this class. One that casts to Button and Widget and
        // nothing else is stored as 1 + 512 = 513.
        bits = (k.button ? K_BUTTON : 0u) | (k.imageView ? K_IMAGE_VIEW : 0u) | (k.text ? K_TEXT : 0u) |
               (k.slider ? K_SLIDER : 0u) | (k.checkBox ? K_CHECK_BOX : 0u) |
               (k.loadingBar ? K_LOADING_BAR : 0u) | (k.textField ? K_TEXT_FIELD : 0u) |
               (k.editBox ? K_EDIT_BOX : 0u) | (k.layout ? K_LAYOUT : 0u) | (k.widget ? K_WIDGET : 0u) |
               (k.scrollView ? K_SCROLL_VIEW : 0u) | (k.listView ? K_LIST_VIEW : 0u);
        known.emplace_back(type, bits);
    }
    return k;
}

// ----- building

class Builder {
public:
    explicit Builder(std::string source) : source_(std::move(source)) {}

    // Where a node sits, spelt out only for log lines.
    struct Place {
        // Places form a chain up to the root through the stack frames of the running build()
        // calls, so a Place must not be kept after the call it was passed to.
        const Place* parent;
        rapidjson::SizeType index;
        std::string text() const {
            // The root has no parent and yields an empty text. Its third child is "children[2]",
            // and that node's first child "children[2].children[0]".
            if (!parent) return std::string();
            std::string before = parent->text();
            return (before.empty() ? "" : before + ".") + "children[" + std::to_string(index) + "]";
        }
    };

    // Makes the node for `object` with everything below it. A null means one of two things, told
    // apart by takeLeftOut(): a malformed file, which ends the load, or a node its reader
    // declined, which the parent skips.
    Node* build(const Json& object, const Place& place, int depth) {
        if (!object.IsObject()) return fail(place.text(), "a node must be an object");
        // The root has depth 0, and a node at exactly kMaxDepth is still built. The parser does
        // not recurse but build() and finish() do, so this limit is what bounds their stack.
        if (depth > LayoutLoader::kMaxDepth) return fail(place.text(), "nodes nested too deeply");
        Props p;
        if (const KeyRule* wrong = collect(object, p)) {
            std::string where = place.text();
            // A node "children[1]" with "size": 5 is reported as "children[1].size: expected [a,
            // b]"; at the root the place is just "size".
            return fail(where.empty() ? wrong->key : where + "." + wrong->key,
                        std::string("expected ") + describe(wrong->kind));
        }
        Node* custom = nullptr;
        if (p[CUSTOM_CLASS_NAME]) {
            const std::string className = p.text(CUSTOM_CLASS_NAME);
            // The registry is searched with the suffix added: class "Hero" needs a reader
            // registered as "HeroReader".
            if (NodeReader* reader = LayoutLoader::readerNamed(className + "Reader")) {
                // The reader receives the node's raw JSON, children included, though finish()
                // still builds the children. In createNodeFromText() that JSON is gone once the
                // load returns, so a reader must not hold on to it.
                custom = reader->createNodeWithOptions(object);
                if (!custom) {
                    log("LayoutLoader: %s: %s: the reader of \"%s\" made no node; left out", source_.c_str(),
                        where(place).c_str(), className.c_str());
                    // Set just before the null so that the parent drops this node with its subtree
                    // and goes on with the siblings. At the root there is no parent, and the load
                    // itself returns null.
                    leftOut_ = true;
                    return nullptr;
                }
            } else {
                log("LayoutLoader: %s: %s: no reader for custom class \"%s\", loaded as its type",
                    source_.c_str(), where(place).c_str(), className.c_str());
            }
        }
        // A custom node does not consult "type"; that key matters only when no reader was found.
        if (custom) return finish(custom, p, place, depth, true);
        // A missing "type" means a plain Node. The view points into the JSON and is copied to a
        // std::string for the log line, which needs a terminated string.
        const std::string_view type = p[TYPE]
                                          ? std::string_view(p[TYPE]->GetString(), p[TYPE]->GetStringLength())
                                          : std::string_view("Node");
        Node* node = nullptr;
        for (const TypeEntry& entry : kTypes) {
            if (type == entry.name) {
                node = entry.create(p);
                break;
            }
        }
        if (!node) {
            log("LayoutLoader: %s: %s: unknown type \"%s\", loaded as Node", source_.c_str(),
                where(place).c_str(), std::string(type).c_str());
            node = Node::create();
        }
        return finish(node, p, place, depth, false);
    }

    // Whether the last null of build() left out a node its reader did not make,
    // rather than a malformed file.
    bool takeLeftOut() { return std::exchange(leftOut_, false); }

    // The common properties of a node a reader makes.
    static void applyReaderProps(Node* node, const Props& p) {
        const Kinds kinds = kindsOf(node);
        applySize(node, p, kinds);
        applyCommon(node, p, kinds);
    }

private:
    static std::string where(const Place& place) { return place.parent ? place.text() : "root"; }

    // What every node gets after it is made: its own keys (a reader applied them
    // for a custom node), its callback, its custom text and its children.
    Node* finish(Node* node, const Props& p, const Place& place, int depth, bool custom) {
        // Holds a reference while components and children are added, so the node lives at least
        // until this function returns, on the early exit too.
        RefPtr<Node> keep(node);
        const Kinds kinds = kindsOf(node);
        if (!custom) {
            // Content sets the natural size, an explicit "size" then overrides it, and the keys of
            // one kind of widget come last.
            applyContent(p, kinds);
            applySize(node, p, kinds);
            applyCommon(node, p, kinds);
            applyKind(p, kinds);
        }
        // Added even without a "custom" key, with an empty text, and for nodes made by readers as
        // well.
        node->addComponent(ComExtensionData::create(p.text(CUSTOM)));

        auto* handler = custom ? dynamic_cast<ui::WidgetCallBackHandlerProtocol*>(node) : nullptr;
        // Pushed before bindCallback(), so a custom node's own callback is looked up on the node
        // itself. Its descendants use it too, unless a custom node in between is a handler. Each
        // way out below must pop it again.
        if (handler) handlers_.push_back(handler);
        if (p[CALLBACK_NAME]) bindCallback(kinds.widget, p, place);
        if (const Json* children = p[CHILDREN]) {
            rapidjson::SizeType index = 0;
            for (const Json& childObject : children->GetArray()) {
                Node* child = build(childObject, Place{&place, index}, depth + 1);
                // Counted before the null test, so a child left out still uses up its number:
                // after children[0] is dropped, the next one is still reported as children[1], its
                // index in the file.
                ++index;
                if (!child) {
                    if (takeLeftOut()) continue;
                    if (handler) handlers_.pop_back();
                    // The child was malformed and has already logged why. Each level returns null
                    // in turn, so the whole layout fails without further log lines.
                    return nullptr;
                }
                // The child's z order was set while it was built; passing it back keeps addChild()
                // from being given another one.
                node->addChild(child, child->getLocalZOrder());
            }
        }
        if (handler) handlers_.pop_back();
        return node;
    }

    void bindCallback(ui::Widget* widget, const Props& p, const Place& place) {
        const std::string name = p.text(CALLBACK_NAME);
        const std::string type = p.text(CALLBACK_TYPE);
        // A callback on a node that is no widget, or with an empty name, is ignored without a log
        // line.
        if (!widget || name.empty()) return;
        // Only the nearest enclosing handler is asked; if it does not know the name, the ones
        // further out are not tried.
        ui::WidgetCallBackHandlerProtocol* handler = handlers_.empty() ? nullptr : handlers_.back();
        bool bound = false;
        if (handler && type == "Click") {
            if (ui::Widget::ClickCallback click = handler->onLocateClickCallback(name)) {
                widget->addClickEventListener(click);
                bound = true;
            }
        } else if (handler && type == "Touch") {
            if (ui::Widget::TouchCallback touch = handler->onLocateTouchCallback(name)) {
                widget->addTouchEventListener(touch);
                bound = true;
            }
        }
        // Reached by a missing handler, a name the handler does not know, and a type other than
        // "Click" or "Touch". The widget stays in the layout without a listener.
        if (!bound) {
            log("LayoutLoader: %s: %s: no %s handler \"%s\"", source_.c_str(), where(place).c_str(),
                type.empty() ? "typeless" : type.c_str(), name.c_str());
        }
    }

    // Logs and returns null, so callers can return its result directly. It leaves leftOut_ alone,
    // which is how parents recognise a malformed file.
    Node* fail(const std::string& where, const std::string& what) {
        log("LayoutLoader: %s is malformed: %s%s%s", source_.c_str(), where.empty() ? "" : where.c_str(),
            where.empty() ? "" : ": ", what.c_str());
        return nullptr;
    }

    // Pictures and texts first: they decide the natural sizes.
    static void applyContent(const Props& p, const Kinds& k) {
        std::string image = p.text(IMAGE);
        const Json* scale9 = p[SCALE9];
        const Json* insets = p[CAP_INSETS];
        Rect capInsets = insets ? Rect(toFloat((*insets)[0]), toFloat((*insets)[1]), toFloat((*insets)[2]),
                                       toFloat((*insets)[3]))
                                : Rect::ZERO;
        // The branches exclude each other: the first class that matches takes the content keys,
        // and a node of none of these classes ignores them.
        if (auto* button = k.button) {
            // Called even when no picture is named; absent keys arrive as empty strings. Most
            // other branches load a picture only if one is given.
            button->loadTextures(image, p.text(PRESSED_IMAGE), p.text(DISABLED_IMAGE));
            if (scale9) button->setScale9Enabled(scale9->GetBool());
            if (insets) button->setCapInsets(capInsets);
            if (p[FONT]) button->setTitleFontName(p.text(FONT));
            if (const Json* v = p[FONT_SIZE]) button->setTitleFontSize(toFloat(*v));
            if (p[TEXT]) button->setTitleText(p.text(TEXT));
            if (const Json* v = p[TEXT_COLOR]) {
                Color4B c = color4(*v);
                button->setTitleColor(Color3B(c));
                // The title colour is passed without alpha, so the alpha goes to the title's
                // renderer as its opacity.
                button->getTitleRenderer()->setOpacity(c.a);
            }
        } else if (auto* imageView = k.imageView) {
            if (!image.empty()) imageView->loadTexture(image);
            if (scale9) imageView->setScale9Enabled(scale9->GetBool());
            if (insets) imageView->setCapInsets(capInsets);
        } else if (auto* label = k.text) {
            if (p[FONT]) label->setFontName(p.text(FONT));
            if (const Json* v = p[FONT_SIZE]) label->setFontSize(toFloat(*v));
            if (p[TEXT]) label->setString(p.text(TEXT));
            if (const Json* v = p[TEXT_COLOR]) label->setTextColor(color4(*v));
        } else if (auto* slider = k.slider) {
            if (!image.empty()) slider->loadBarTexture(image);
            if (p[PROGRESS_IMAGE]) slider->loadProgressBarTexture(p.text(PROGRESS_IMAGE));
            if (p[BALL_IMAGE]) slider->loadBallTextures(p.text(BALL_IMAGE));
            if (scale9) slider->setScale9Enabled(scale9->GetBool());
            if (insets) slider->setCapInsets(capInsets);
        } else if (auto* box = k.checkBox) {
            // Only the box and the cross come from the file; the other three pictures are passed
            // empty.
            box->loadTextures(image, "", p.text(CROSS_IMAGE), "", "");
        } else if (auto* bar = k.loadingBar) {
            if (!image.empty()) bar->loadTexture(image);
            if (scale9) bar->setScale9Enabled(scale9->GetBool());
            if (insets) bar->setCapInsets(capInsets);
        } else if (auto* field = k.textField) {
            if (p[FONT]) field->setFontName(p.text(FONT));
            if (const Json* v = p[FONT_SIZE]) field->setFontSize(static_cast<int>(toFloat(*v)));
            if (const Json* v = p[MAX_LENGTH]) {
                // A limit takes effect only through this switch, so it is turned on just for
                // fields that have "maxLength".
                field->setMaxLengthEnabled(true);
                field->setMaxLength(v->GetInt());
            }
            if (p[PLACEHOLDER]) field->setPlaceholder(p.text(PLACEHOLDER));
            if (p[TEXT]) field->setString(p.text(TEXT));
            if (const Json* v = p[TEXT_COLOR]) field->setTextColor(color4(*v));
        } else if (auto* editBox = k.editBox) {
            if (p[FONT]) editBox->setFontName(p.text(FONT));
            if (const Json* v = p[FONT_SIZE]) editBox->setFontSize(static_cast<int>(toFloat(*v)));
            if (const Json* v = p[MAX_LENGTH]) editBox->setMaxLength(v->GetInt());
            if (p[PLACEHOLDER]) editBox->setPlaceholder(p.text(PLACEHOLDER));
            if (p[TEXT]) editBox->setText(p.text(TEXT));
            if (const Json* v = p[TEXT_COLOR]) editBox->setFontColor(color4(*v));
        } else if (auto* layout = k.layout) {
            if (!image.empty()) layout->setBackgroundImage(image);
            if (scale9) layout->setBackgroundImageScale9Enabled(scale9->GetBool());
            if (insets) layout->setBackgroundImageCapInsets(capInsets);
        }
    }

    static void applySize(Node* node, const Props& p, const Kinds& k) {
        const Json* v = p[SIZE];
        if (!v) return;
        // The widget is told to stop sizing itself by its content before it receives the size from
        // the file. Without a "size" key this function returns above, and that behaviour is left
        // as it was.
        if (auto* widget = k.widget) widget->ignoreContentAdaptWithSize(false);
        node->setContentSize(sizeOf(*v));
    }

    // Sets only the keys present, so the others keep the values the node was made with. Readers
    // reach it through setPropsWithOptions(), so a change here affects custom nodes too.
    static void applyCommon(Node* node, const Props& p, const Kinds& k) {
        if (p[NAME]) node->setName(p.text(NAME));
        if (const Json* v = p[TAG]) node->setTag(v->GetInt());
        if (const Json* v = p[ANCHOR]) node->setAnchorPoint(pair(*v));
        if (const Json* v = p[POSITION]) node->setPosition(pair(*v));
        if (const Json* v = p[SCALE]) {
            // "scale": 2 scales both axes alike, while [2, 1] scales them separately.
            if (v->IsNumber()) {
                node->setScale(toFloat(*v));
            } else {
                node->setScale(toFloat((*v)[0]), toFloat((*v)[1]));
            }
        }
        if (const Json* v = p[ROTATION]) node->setRotation(toFloat(*v));
        if (const Json* v = p[VISIBLE]) node->setVisible(v->GetBool());
        if (const Json* v = p[OPACITY]) node->setOpacity(static_cast<std::uint8_t>(v->GetInt()));
        if (const Json* v = p[COLOR]) node->setColor(color3(*v));
        if (const Json* v = p[Z_ORDER]) node->setLocalZOrder(v->GetInt());
        if (auto* widget = k.widget) {
            if (const Json* e = p[ENABLED]) widget->setEnabled(e->GetBool());
            if (const Json* t = p[TOUCH_ENABLED]) widget->setTouchEnabled(t->GetBool());
        }
    }

    static void applyKind(const Props& p, const Kinds& k) {
        if (auto* slider = k.slider) {
            // A slider takes whole percents and the fraction is cut off, so 47.9 becomes 47; the
            // loading bar below keeps it.
            if (const Json* v = p[PERCENT]) slider->setPercent(static_cast<int>(toFloat(*v)));
        }
        if (auto* bar = k.loadingBar) {
            if (const Json* v = p[PERCENT]) bar->setPercent(toFloat(*v));
        }
        if (auto* box = k.checkBox) {
            if (const Json* v = p[SELECTED]) box->setSelected(v->GetBool());
        }
        if (auto* label = k.text) {
            std::string h = p.text(H_ALIGN);
            // Only values that change the alignment are looked for. "left", an absent key or an
            // unknown word leaves it as the node was made, and the same goes for the vertical one.
            if (h == "center") label->setTextHorizontalAlignment(TextHAlignment::CENTER);
            if (h == "right") label->setTextHorizontalAlignment(TextHAlignment::RIGHT);
            std::string v = p.text(V_ALIGN);
            if (v == "center") label->setTextVerticalAlignment(TextVAlignment::CENTER);
            if (v == "bottom") label->setTextVerticalAlignment(TextVAlignment::BOTTOM);
        }
        if (auto* layout = k.layout) {
            if (const Json* v = p[CLIPPING]) layout->setClippingEnabled(v->GetBool());
            if (const Json* v = p[BACKGROUND_COLOR]) layout->setBackgroundColor(color3(*v));
            if (const Json* v = p[BACKGROUND_OPACITY]) {
                layout->setBackgroundColorOpacity(static_cast<std::uint8_t>(v->GetInt()));
            }
        }
        if (auto* scroll = k.scrollView) {
            // An unknown or absent direction matches none of the tests and leaves the view's own
            // direction in force.
            std::string d = p.text(DIRECTION);
            if (d == "vertical") scroll->setDirection(ui::ScrollView::Direction::VERTICAL);
            if (d == "horizontal") scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
            if (d == "both") scroll->setDirection(ui::ScrollView::Direction::BOTH);
            if (d == "none") scroll->setDirection(ui::ScrollView::Direction::NONE);
            if (const Json* v = p[INNER_SIZE]) scroll->setInnerContainerSize(sizeOf(*v));
            if (const Json* v = p[BOUNCE]) scroll->setBounceEnabled(v->GetBool());
        }
        if (auto* scroll = k.scrollView) {
            if (const Json* v = p[SCROLL_BAR_COLOR]) scroll->setScrollBarColor(color3(*v));
            if (const Json* v = p[SCROLL_BAR_OPACITY])
                scroll->setScrollBarOpacity(static_cast<std::uint8_t>(v->GetInt()));
        }
        if (auto* list = k.listView) {
            if (const Json* v = p[ITEMS_MARGIN]) list->setItemsMargin(toFloat(*v));
        }
    }

    std::string source_;
    // The custom nodes that hand out handlers, from the root down to the node being built.
    std::vector<ui::WidgetCallBackHandlerProtocol*> handlers_;
    bool leftOut_ = false;
};

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction is unsigned: for "a" and ".json", 1 - 5
    // would wrap to a huge position.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// "ui/Main", "ui/Main.csb" and "ui/Main.json" all give "ui/Main.json". Another ending is kept and
// extended: "a.txt" becomes "a.txt.json".
std::string LayoutLoader::layoutFileName(const std::string& path) {
    if (endsWith(path, ".json")) return path;
    if (endsWith(path, ".csb")) return path.substr(0, path.size() - 4) + ".json";
    return path + ".json";
}

// Returns null, after a log line, when the file cannot be found or read. Log lines about its
// content use the short file name, not the full path.
Node* LayoutLoader::createNode(const std::string& path) {
    std::string fileName = layoutFileName(path);
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fileName);
    std::string json;
    if (fullPath.empty() || !files->getContents(fullPath, &json)) {
        log("LayoutLoader: layout file not found: %s", fileName.c_str());
        return nullptr;
    }
    return createNodeFromText(json, fileName);
}

Node* LayoutLoader::createNodeFromText(const std::string& json, const std::string& source) {
    // Lives until this function returns. Building finishes before that, so the pointers Props
    // holds into it stay valid.
    rapidjson::Document document;
    // Iterative parsing: deeply nested input cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        log("LayoutLoader: %s is malformed: %s at byte %zu", source.c_str(),
            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return nullptr;
    }
    return createNodeFromDocument(document, source);
}

// Each load has its own Builder, so handlers and the left-out flag do not carry over from one
// layout to the next. The root starts with no parent and depth 0.
Node* LayoutLoader::createNodeFromDocument(const rapidjson::Value& root, const std::string& source) {
    Builder builder(source);
    return builder.build(root, {nullptr, 0}, 0);
}

// Registering a name again replaces its reader, and a null reader removes the name. The map stores
// a bare pointer and does not own the reader.
void LayoutLoader::registerReader(const std::string& name, NodeReader* reader) {
    if (reader) {
        readers()[name] = reader;
    } else {
        readers().erase(name);
    }
}

void LayoutLoader::unregisterReader(const std::string& name) { readers().erase(name); }

NodeReader* LayoutLoader::readerNamed(const std::string& name) {
    auto found = readers().find(name);
    return found == readers().end() ? nullptr : found->second;
}

NodeReader::~NodeReader() {
    // A registry entry must never outlive its reader.
    auto& registry = readers();
    // One reader may be registered under several names, so the whole map is walked. erase()
    // returns the entry after the removed one, as the erased iterator can no longer be advanced.
    for (auto it = registry.begin(); it != registry.end();) {
        it = it->second == this ? registry.erase(it) : std::next(it);
    }
}

// Gives a reader the size and the common keys, which finish() does not apply to a custom node.
// Content and widget-specific keys stay with the reader. A null node or options that are no object
// do nothing.
void NodeReader::setPropsWithOptions(Node* node, const rapidjson::Value& options) {
    if (!node || !options.IsObject()) return;
    Props p;
    // Keys of the wrong kind are left out, as the loader refuses such files before
    // any reader sees them.
    for (const auto& entry : options.GetObject()) {
        int index = keyIndex(std::string_view(entry.name.GetString(), entry.name.GetStringLength()));
        if (index >= 0 && matches(entry.value, kRules[index].kind))
            p.slots[static_cast<std::size_t>(index)] = &entry.value;
    }
    Builder::applyReaderProps(node, p);
}

}  // namespace engine
