// The layout loader's custom classes: registered readers make their nodes, widgets
// get their handlers by name from the nearest custom node that hands them out.
#include <string>
#include <vector>

#include "engine/ComExtensionData.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetCallBackHandlerProtocol.h"
#include "widgets_support.h"

namespace {

using engine::LayoutLoader;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;

// A custom node that answers two click names and one touch name, recording who ran.
class Panel : public Node, public ui::WidgetCallBackHandlerProtocol {
public:
    ENGINE_CREATE_FUNC(Panel);

    ui::Widget::ClickCallback onLocateClickCallback(const std::string& name) override {
        if (name != "onOk" && name != "onCancel") return {};
        return [this, name](engine::Ref* sender) {
            calls.push_back(getName() + ":" + name + ":" + static_cast<Node*>(sender)->getName());
        };
    }
    ui::Widget::TouchCallback onLocateTouchCallback(const std::string& name) override {
        if (name != "onPress") return {};
        return [this, name](engine::Ref*, ui::Widget::TouchEventType type) {
            calls.push_back(getName() + ":" + name + ":" + std::to_string(static_cast<int>(type)));
        };
    }

    std::vector<std::string> calls;
};

// A custom button that hands out its own handler.
class SelfButton : public ui::Button, public ui::WidgetCallBackHandlerProtocol {
public:
    ENGINE_CREATE_FUNC(SelfButton);

    ui::Widget::ClickCallback onLocateClickCallback(const std::string& name) override {
        if (name != "onSelf") return {};
        return [this](engine::Ref*) { ++clicks; };
    }

    int clicks = 0;
};

// A custom node that hands out nothing.
class Plain : public Node {
public:
    ENGINE_CREATE_FUNC(Plain);
};

template <class T>
class Reader : public engine::NodeReader {
public:
    Node* createNodeWithOptions(const rapidjson::Value& options) override {
        ++asked;
        if (fails) return nullptr;
        T* node = T::create();
        setPropsWithOptions(node, options);
        return node;
    }

    int asked = 0;
    bool fails = false;
};

class LayoutReadersTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("btn.png", 200, 80);  // 100 x 40 points
        LayoutLoader::registerReader("PanelReader", &panels_);
        LayoutLoader::registerReader("PlainReader", &plains_);
        LayoutLoader::registerReader("SelfButtonReader", &selfButtons_);
    }
    void TearDown() override {
        LayoutLoader::unregisterReader("PanelReader");
        LayoutLoader::unregisterReader("PlainReader");
        LayoutLoader::unregisterReader("SelfButtonReader");
        WidgetsTest::TearDown();
    }

    // The layout, on the scene so that its buttons can be touched.
    Node* show(const char* json) {
        Node* root = LayoutLoader::createNodeFromText(json, "test");
        if (root != nullptr) scene()->addChild(root);
        return root;
    }

    Reader<Panel> panels_;
    Reader<Plain> plains_;
    Reader<SelfButton> selfButtons_;
};

TEST_F(LayoutReadersTest, ARegisteredReaderMakesTheNodeWithTheCommonPropertiesAndItsChildrenLoad) {
    Node* root = show(R"({"name": "root", "children": [
      {"type": "Sprite", "customClassName": "Panel", "name": "panel", "tag": 12,
       "position": [300, 200], "anchor": [0.25, 0.75], "size": [160, 90], "scale": [2, 3],
       "rotation": 30, "visible": false, "opacity": 128, "zOrder": 4, "custom": "panelKey",
       "children": [{"type": "Text", "name": "caption", "text": "Hi"}]}]})");
    ASSERT_NE(root, nullptr);
    auto* panel = root->getChildByName<Panel*>("panel");
    ASSERT_NE(panel, nullptr) << "the reader's class, not the layout's type";
    EXPECT_EQ(panels_.asked, 1);
    EXPECT_EQ(panel->getTag(), 12);
    EXPECT_EQ(panel->getPosition(), Vec2(300, 200));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(panel->getContentSize(), engine::Size(160, 90));
    EXPECT_FLOAT_EQ(panel->getScaleX(), 2);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 3);
    EXPECT_FLOAT_EQ(panel->getRotation(), 30);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_EQ(panel->getLocalZOrder(), 4);
    auto* data = dynamic_cast<engine::ComExtensionData*>(
        panel->getComponent(engine::ComExtensionData::COMPONENT_NAME));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getCustomProperty(), "panelKey");
    auto* caption = panel->getChildByName<ui::Text*>("caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Hi");
}

TEST_F(LayoutReadersTest, AClassWithoutAReaderLoadsAsItsTypeAndIsLogged) {
    Node* root = show(R"({"name": "root", "children": [
      {"type": "Text", "customClassName": "Unknown", "name": "odd", "text": "still here",
       "position": [10, 20]},
      {"customClassName": "Gone", "name": "plain"},
      {"type": "Text", "name": "after", "text": "after"}]})");
    ASSERT_NE(root, nullptr);
    auto* odd = root->getChildByName<ui::Text*>("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getString(), "still here");
    EXPECT_EQ(odd->getPosition(), Vec2(10, 20));
    Node* plain = root->getChildByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(Node));
    EXPECT_NE(root->getChildByName("after"), nullptr);
    EXPECT_TRUE(engine::Log::recentContains("no reader for custom class \"Unknown\""));
    EXPECT_TRUE(engine::Log::recentContains("no reader for custom class \"Gone\""));
}

TEST_F(LayoutReadersTest, AReaderThatMakesNoNodeLeavesOutThatNodeAndItsChildrenOnly) {
    panels_.fails = true;
    Node* root = show(R"({"name": "root", "children": [
      {"type": "Text", "name": "before", "text": "before"},
      {"customClassName": "Panel", "name": "panel", "children": [
        {"type": "Text", "name": "inner", "text": "inner"}]},
      {"type": "Node", "name": "after", "children": [
        {"customClassName": "Panel", "name": "deeper"},
        {"type": "Text", "name": "kept", "text": "kept"}]}]})");
    ASSERT_NE(root, nullptr) << "the rest of the layout loads";
    EXPECT_EQ(panels_.asked, 2);
    EXPECT_NE(root->getChildByName("before"), nullptr);
    EXPECT_EQ(root->findChildByName("panel"), nullptr);
    EXPECT_EQ(root->findChildByName("inner"), nullptr);
    ASSERT_NE(root->getChildByName("after"), nullptr);
    EXPECT_EQ(root->findChildByName("deeper"), nullptr);
    EXPECT_NE(root->getChildByName("after")->getChildByName("kept"), nullptr);
    EXPECT_TRUE(engine::Log::recentContains("the reader of \"Panel\" made no node"));

    // A root its reader does not make gives no layout.
    EXPECT_EQ(LayoutLoader::createNodeFromText(R"({"customClassName": "Panel"})", "test"), nullptr);
}

TEST_F(LayoutReadersTest, ButtonsRunTheHandlersOfTheirNearestCustomNode) {
    Node* root = show(R"({"name": "root", "children": [
      {"customClassName": "Panel", "name": "outer", "children": [
        {"type": "Button", "name": "okOuter", "image": "btn.png", "position": [100, 100],
         "callbackType": "Click", "callbackName": "onOk"},
        {"type": "Node", "name": "group", "children": [
          {"type": "Button", "name": "okThroughGroup", "image": "btn.png", "position": [100, 200],
           "callbackType": "Click", "callbackName": "onCancel"}]},
        {"customClassName": "Panel", "name": "inner", "children": [
          {"type": "Button", "name": "okInner", "image": "btn.png", "position": [300, 100],
           "callbackType": "Click", "callbackName": "onOk"},
          {"type": "Button", "name": "pressInner", "image": "btn.png", "position": [300, 200],
           "callbackType": "Touch", "callbackName": "onPress"}]}]},
      {"customClassName": "SelfButton", "name": "self", "size": [100, 40],
       "position": [500, 100], "callbackType": "Click", "callbackName": "onSelf"}]})");
    ASSERT_NE(root, nullptr);
    auto* outer = root->getChildByName<Panel*>("outer");
    auto* inner = outer->getChildByName<Panel*>("inner");
    ASSERT_NE(inner, nullptr);

    EXPECT_TRUE(tap(outer->getChildByName("okOuter")));
    EXPECT_TRUE(tap(outer->getChildByName("group")->getChildByName("okThroughGroup")));
    EXPECT_TRUE(tap(inner->getChildByName("okInner")));
    EXPECT_EQ(outer->calls,
              (std::vector<std::string>{"outer:onOk:okOuter", "outer:onCancel:okThroughGroup"}));
    EXPECT_EQ(inner->calls, (std::vector<std::string>{"inner:onOk:okInner"}));

    inner->calls.clear();
    EXPECT_TRUE(tap(inner->getChildByName("pressInner")));
    EXPECT_EQ(inner->calls, (std::vector<std::string>{"inner:onPress:0", "inner:onPress:2"}));
    EXPECT_EQ(outer->calls.size(), 2u) << "the outer panel is not asked again";

    // A custom widget is the nearest handler of its own callback.
    auto* self = root->getChildByName<SelfButton*>("self");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(tap(self));
    EXPECT_EQ(self->clicks, 1);
}

TEST_F(LayoutReadersTest, AnUnknownCallbackNameOrNoHandlingNodeLeavesTheWidgetUnbound) {
    Node* root = show(R"({"name": "root", "children": [
      {"customClassName": "Panel", "name": "panel", "children": [
        {"type": "Button", "name": "unknown", "image": "btn.png", "position": [100, 100],
         "callbackType": "Click", "callbackName": "onNothing"},
        {"type": "Button", "name": "wrongType", "image": "btn.png", "position": [100, 200],
         "callbackType": "Touch", "callbackName": "onOk"},
        {"customClassName": "Plain", "name": "plain", "children": [
          {"type": "Button", "name": "underPlain", "image": "btn.png", "position": [300, 100],
           "callbackType": "Click", "callbackName": "onOk"}]}]},
      {"type": "Button", "name": "alone", "image": "btn.png", "position": [300, 200],
       "callbackType": "Click", "callbackName": "onOk"}]})");
    ASSERT_NE(root, nullptr);
    auto* panel = root->getChildByName<Panel*>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(tap(panel->getChildByName("unknown")));
    EXPECT_TRUE(tap(panel->getChildByName("wrongType")));
    EXPECT_TRUE(tap(root->getChildByName("alone")));
    // A custom node that hands out nothing is not a handler: the panel above answers.
    EXPECT_TRUE(tap(panel->getChildByName("plain")->getChildByName("underPlain")));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"panel:onOk:underPlain"}));
    EXPECT_TRUE(engine::Log::recentContains("no Click handler \"onNothing\""));
    EXPECT_TRUE(engine::Log::recentContains("no Touch handler \"onOk\""));
}

TEST_F(LayoutReadersTest, ADeletedReaderLeavesTheRegistryAndAWrongKindIsMalformed) {
    {
        Reader<Panel> shortLived;
        LayoutLoader::registerReader("ShortReader", &shortLived);
        LayoutLoader::registerReader("AlsoShortReader", &shortLived);
        EXPECT_EQ(LayoutLoader::readerNamed("ShortReader"), &shortLived);
    }
    EXPECT_EQ(LayoutLoader::readerNamed("ShortReader"), nullptr);
    EXPECT_EQ(LayoutLoader::readerNamed("AlsoShortReader"), nullptr);
    EXPECT_EQ(LayoutLoader::readerNamed("PanelReader"), &panels_);
    Node* root = LayoutLoader::createNodeFromText(R"({"customClassName": "Short", "name": "n"})", "test");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root), typeid(Node));

    for (const char* json :
         {R"({"customClassName": 3})", R"({"callbackName": ["onOk"]})", R"({"callbackType": true})"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(LayoutLoader::createNodeFromText(json, "test"), nullptr);
        EXPECT_EQ(panels_.asked, 0);
    }
}

}  // namespace
