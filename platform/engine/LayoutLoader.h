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
//   children     array of nodes (a list view's children are its items)
// Keys not listed are ignored; a listed key whose value has the wrong kind
// makes the file malformed. Every loaded node carries a ComExtensionData
// component (named "ComExtensionData") with its custom text, empty when the
// node has none.
#include <string>

#include <rapidjson/document.h>

#include "engine/Node.h"

namespace engine {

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
};

}  // namespace engine
