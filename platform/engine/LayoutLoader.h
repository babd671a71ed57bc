#pragma once
// Builds a node tree from one of the app's layout files.
//
// A path names a layout without an ending ("Scene/PublicUI/inputBoxLayer")
// or with the editor's ".csb" ending; both mean the JSON file path + ".json"
// (a path ending in ".json" is used as it is), found through FileUtils'
// search paths. A missing or malformed file gives null and one log line;
// pictures a layout names that are missing only leave those nodes empty.
//
// The file holds the root node; every node is one JSON object:
//   type         "Node" (default), "Layer", "Sprite", "ImageView", "Button",
//                "Text", "TextAtlas", "Layout" or "Panel", "ScrollView",
//                "ListView", "PageView", "Slider", "CheckBox", "LoadingBar",
//                "TextField", "EditBox"; other types load as a plain Node
//                (logged)
//   name         string                   tag        integer
//   position     [x, y]                   anchor     [x, y]
//   size         [w, h]: the content size; a widget keeps it as its fixed
//                size (a Text wraps inside it); without it a widget takes
//                the size of its picture or text
//   visible      bool                     zOrder     integer
//   scale        number or [sx, sy]       rotation   degrees, clockwise
//   opacity      0..255                   color      [r, g, b]
//   text         Text, TextAtlas and TextField text, Button title, EditBox text
//   font         font file or system font of Text, Button title, TextField, EditBox
//   fontSize     number
//   textColor    [r, g, b] or [r, g, b, a]: Text, Button title, TextField, EditBox
//   image        the picture of a Sprite, ImageView or LoadingBar; a Button's
//                normal, a Slider's bar, a CheckBox's background, a Layout's
//                background, a TextAtlas's character map
//   pressedImage, disabledImage   Button      ballImage, progressImage   Slider
//   crossImage   CheckBox
//   scale9       bool, capInsets [x, y, w, h]: Button, ImageView, LoadingBar,
//                Slider, Layout background
//   enabled, touchEnabled   bool: widgets
//   percent      number: Slider, LoadingBar        selected   bool: CheckBox
//   placeholder  string, maxLength integer: TextField, EditBox
//   direction    "vertical", "horizontal", "both" or "none": ScrollView, ListView
//   innerSize    [w, h], bounce bool: ScrollView, ListView, PageView
//   itemsMargin  number: ListView
//   clipping     bool, backgroundColor [r, g, b], backgroundOpacity 0..255:
//                Layout and the scroll views
//   hAlign       "left", "center" or "right"; vAlign "top", "center" or "bottom": Text
//   itemSize     [w, h], startChar string: TextAtlas
//   custom       the node's custom property text (the screens keep a text key there)
//   scrollBarColor [r, g, b], scrollBarOpacity 0..255: the scroll views
//   customClassName  the node is made by the reader registered as this name +
//                "Reader", which also applies the common properties (name, tag,
//                position, anchor, size, scale, rotation, visible, opacity,
//                color, zOrder); the rest of the keys are left to the reader.
//                A reader that makes no node leaves the node and its children
//                out (logged); a class without a reader loads as its type (logged)
//   callbackType "Click" or "Touch", callbackName string: a widget's handler,
//                asked by name of the nearest custom node, the widget itself
//                included, that is a ui::WidgetCallBackHandlerProtocol; an
//                empty answer leaves the widget unbound (logged)
//   children     array of nodes (a list view's children are its items)
// Keys not listed are ignored; a listed key whose value has the wrong kind
// makes the file malformed. Every loaded node carries a ComExtensionData
// component (named "ComExtensionData") with its custom text, empty when the
// node has none.
#include <string>

#include <rapidjson/document.h>

#include "engine/Node.h"

namespace engine {

// Makes the nodes of one custom class of the layouts. Registered with the loader
// under a name; a reader that is deleted is unregistered from every name.
class NodeReader {
public:
    virtual ~NodeReader();

    // The node of one layout node object (its keys already checked), autoreleased;
    // null when it cannot be made.
    virtual Node* createNodeWithOptions(const rapidjson::Value& options) = 0;

protected:
    // Applies the common node properties of `options` to `node`.
    static void setPropsWithOptions(Node* node, const rapidjson::Value& options);
};

class LayoutLoader {
public:
    // Nodes deeper than this make a file malformed.
    static constexpr int kMaxDepth = 64;

    // The root of the layout, autoreleased; null when the file is missing or malformed.
    static Node* createNode(const std::string& path);
    // Same from JSON text; `source` names it in the log line.
    static Node* createNodeFromText(const std::string& json, const std::string& source = "layout");
    // Same from a parsed root object, for a layout read once and built many times.
    static Node* createNodeFromDocument(const rapidjson::Value& root, const std::string& source = "layout");
    // "a/b" and "a/b.csb" -> "a/b.json".
    static std::string layoutFileName(const std::string& path);

    // Readers of custom classes, by name (not owned; engine thread only). Registering
    // a name again replaces its reader.
    static void registerReader(const std::string& name, NodeReader* reader);
    static void unregisterReader(const std::string& name);
    // The reader registered under `name`, or null.
    static NodeReader* readerNamed(const std::string& name);
};

}  // namespace engine
