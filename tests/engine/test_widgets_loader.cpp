// The layout loader: a layout file becomes the node tree the screens look up.
#include <string>
#include <vector>

#include "engine/ComExtensionData.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "widgets_support.h"

namespace {

using engine::ComExtensionData;
using engine::LayoutLoader;
using engine::Node;
namespace ui = engine::ui;

const char* const kInputBox = R"({
  "type": "Layer", "name": "root",
  "children": [
    {"type": "ImageView", "name": "img_bg", "image": "ui/bg.png", "position": [480, 270],
     "anchor": [0.5, 0.5], "children": [
      {"type": "Text", "name": "txt_title", "text": "Title", "font": "fonts/LanTing_Regular.ttf",
       "fontSize": 24, "custom": "inputTitle", "tag": 7, "position": [100, 200]},
      {"type": "TextField", "name": "tf_input", "size": [300, 40], "position": [150, 120],
       "placeholder": "name"},
      {"type": "Node", "name": "buttons", "visible": false, "children": [
        {"type": "Button", "name": "btn_cancel", "image": "ui/btn.png", "text": "Cancel",
         "custom": "Cancel", "zOrder": 3},
        {"type": "Button", "name": "btn_OK", "image": "ui/btn.png", "pressedImage": "ui/btn_on.png",
         "text": "OK", "custom": "OK"}
      ]}
    ]}
  ]
})";

class LayoutLoaderTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("ui/bg.png", 800, 600);
        writePicture("ui/btn.png", 200, 80);
        writePicture("ui/btn_on.png", 200, 80);
    }
};

std::string customOf(const Node* node) {
    auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::COMPONENT_NAME));
    return data ? data->getCustomProperty() : std::string("<no component>");
}

void collect(Node* node, std::vector<Node*>* out) {
    out->push_back(node);
    for (Node* child : node->getChildren()) collect(child, out);
}

TEST_F(LayoutLoaderTest, GoodFileBuildsTheTreeWithItsProperties) {
    writeFile("Scene/PublicUI/inputBoxLayer.json", kInputBox);
    Node* root = LayoutLoader::createNode("Scene/PublicUI/inputBoxLayer");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getDescription(), "Layer");
    EXPECT_EQ(root->getName(), "root");

    auto* background = root->getChildByName<ui::ImageView*>("img_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), engine::Vec2(480, 270));
    EXPECT_EQ(background->getRenderFile(), "ui/bg.png");
    EXPECT_TRUE(background->getContentSize().equals(engine::Size(400, 300)));  // pixels / content scale 2

    auto* title = root->findChildByName<ui::Text*>("txt_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getDescription(), "Label");
    EXPECT_EQ(title->getString(), "Title");
    EXPECT_EQ(title->getFontName(), "fonts/LanTing_Regular.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24.0f);
    EXPECT_EQ(title->getTag(), 7);
    EXPECT_EQ(customOf(title), "inputTitle");

    auto* field = root->findChildByName<ui::TextField*>("tf_input");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->getContentSize().equals(engine::Size(300, 40)));
    EXPECT_EQ(field->getPlaceholder(), "name");

    Node* buttons = root->findChildByName("buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->isVisible());
    auto* ok = root->findChildByName<ui::Button*>("btn_OK");
    auto* cancel = root->findChildByName<ui::Button*>("btn_cancel");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->getDescription(), "Button");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getPressedFile(), "ui/btn_on.png");
    EXPECT_TRUE(ok->getContentSize().equals(engine::Size(100, 40)));
    EXPECT_EQ(cancel->getLocalZOrder(), 3);
    // Children are ordered by z-order: the OK button (z 0) comes first.
    EXPECT_EQ(buttons->getChildren().front(), ok);
}

TEST_F(LayoutLoaderTest, EveryNodeCarriesTheCustomPropertyComponent) {
    writeFile("box.json", kInputBox);
    Node* root = LayoutLoader::createNode("box");
    ASSERT_NE(root, nullptr);
    std::vector<Node*> nodes;
    collect(root, &nodes);
    EXPECT_EQ(nodes.size(), 7u);
    for (Node* node : nodes) {
        EXPECT_NE(node->getComponent("ComExtensionData"), nullptr) << node->getName();
    }
    EXPECT_EQ(customOf(root), "");
    EXPECT_EQ(customOf(root->findChildByName("btn_cancel")), "Cancel");
}

TEST_F(LayoutLoaderTest, CsbEndingNamesTheJsonFile) {
    writeFile("Scene/PublicUI/inputBoxLayer.json", kInputBox);
    Node* root = LayoutLoader::createNode("Scene/PublicUI/inputBoxLayer.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->findChildByName("btn_OK"), nullptr);

    struct Case {
        const char* path;
        const char* file;
    };
    for (const Case& c :
         {Case{"Scene/PublicUI/inputBoxLayer", "Scene/PublicUI/inputBoxLayer.json"},
          Case{"Scene/PublicUI/inputBoxLayer.csb", "Scene/PublicUI/inputBoxLayer.json"},
          Case{"coloredit/ColorEdit.json", "coloredit/ColorEdit.json"}, Case{"a.csb.b", "a.csb.b.json"}}) {
        EXPECT_EQ(LayoutLoader::layoutFileName(c.path), c.file) << c.path;
    }
}

TEST_F(LayoutLoaderTest, FileIsFoundThroughTheSearchPathsInOrder) {
    engine::FileUtils::getInstance()->setSearchPaths({dir_.path() + "skin002/", dir_.path() + "skin001/"});
    writeFile("skin001/layer.json", R"({"name": "from skin001"})");
    writeFile("skin002/layer.json", R"({"name": "from skin002"})");
    Node* root = LayoutLoader::createNode("layer");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "from skin002");
}

TEST_F(LayoutLoaderTest, MissingFileGivesNullAndOneLogLine) {
    Node* root = LayoutLoader::createNode("Scene/nothing/here");
    EXPECT_EQ(root, nullptr);
    std::size_t lines = 0;
    for (const engine::LogLine& line : engine::Log::recent()) {
        if (line.text.find("Scene/nothing/here.json") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1u);
}

TEST_F(LayoutLoaderTest, MalformedFilesGiveNullAndOneLogLine) {
    std::string deep;
    for (int i = 0; i <= LayoutLoader::kMaxDepth + 1; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i <= LayoutLoader::kMaxDepth + 1; ++i) deep += "]}";
    struct Case {
        const char* what;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"broken syntax", R"({"name": "a",)"},
        {"trailing bytes", R"({"name": "a"} x)"},
        {"root not an object", R"([{"name": "a"}])"},
        {"child not an object", R"({"children": [{"name": "ok"}, 5]})"},
        {"position not a pair", R"({"position": "10,20"})"},
        {"size of three numbers", R"({"size": [1, 2, 3]})"},
        {"tag not an integer", R"({"tag": 1.5})"},
        {"colour out of range", R"({"color": [0, 300, 0]})"},
        {"nested wrong kind", R"({"children": [{"children": [{"visible": "yes"}]}]})"},
        {"children not an array", R"({"children": {"name": "a"}})"},
        {"nested too deeply", deep},
    };
    for (const Case& c : cases) {
        engine::Log::clearRecent();
        EXPECT_EQ(LayoutLoader::createNodeFromText(c.json, "case.json"), nullptr) << c.what;
        std::size_t lines = 0;
        for (const engine::LogLine& line : engine::Log::recent()) {
            if (line.text.find("case.json is malformed") != std::string::npos) ++lines;
        }
        EXPECT_EQ(lines, 1u) << c.what;
    }
    // The file on disk takes the same road.
    writeFile("bad.json", "{\"name\": ");
    EXPECT_EQ(LayoutLoader::createNode("bad.csb"), nullptr);
    EXPECT_TRUE(engine::Log::recentContains("bad.json is malformed"));
}

TEST_F(LayoutLoaderTest, MalformedLogLineNamesWhereTheFaultIs) {
    EXPECT_EQ(LayoutLoader::createNodeFromText(R"({"children": [{}, {"anchor": [1]}]})", "where.json"),
              nullptr);
    EXPECT_TRUE(engine::Log::recentContains("children[1].anchor"));
}

TEST_F(LayoutLoaderTest, UnknownTypeLoadsAsPlainNodeWithALogLine) {
    Node* root = LayoutLoader::createNodeFromText(
        R"({"children": [{"type": "ParticleMagic", "name": "sparkle", "custom": "k", "position": [3, 4]}]})");
    ASSERT_NE(root, nullptr);
    Node* sparkle = root->getChildByName("sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getDescription(), "Node");
    EXPECT_EQ(sparkle->getPosition(), engine::Vec2(3, 4));
    EXPECT_EQ(customOf(sparkle), "k");
    EXPECT_TRUE(engine::Log::recentContains("ParticleMagic"));
}

TEST_F(LayoutLoaderTest, NamesAreFoundRecursivelyInsideScrollAndListViews) {
    Node* root = LayoutLoader::createNodeFromText(R"({
      "children": [
        {"type": "ScrollView", "name": "ScrollView_1", "size": [200, 100], "innerSize": [200, 400],
         "children": [{"type": "Text", "name": "Text_update", "text": "notes"}]},
        {"type": "ListView", "name": "lv_content", "size": [200, 100], "itemsMargin": 4,
         "children": [{"type": "Layout", "name": "row1", "size": [200, 30]},
                      {"type": "Layout", "name": "row2", "size": [200, 30],
                       "children": [{"type": "Text", "name": "txt_content", "text": "deep"}]}]}
      ]})");
    ASSERT_NE(root, nullptr);
    auto* scroll = root->getChildByName<ui::ScrollView*>("ScrollView_1");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->getInnerContainerSize().equals(engine::Size(200, 400)));
    // Children of a scroll view live in its inner container.
    EXPECT_EQ(scroll->getInnerContainer()->getChildByName("Text_update"),
              root->findChildByName("Text_update"));

    auto* list = root->getChildByName<ui::ListView*>("lv_content");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");
    auto* deep = root->findChildByName<ui::Text*>("txt_content");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getString(), "deep");
}

TEST_F(LayoutLoaderTest, WidgetSpecificKeysReachTheirWidgets) {
    Node* root = LayoutLoader::createNodeFromText(R"({
      "children": [
        {"type": "Slider", "name": "s", "image": "ui/btn.png", "percent": 40},
        {"type": "LoadingBar", "name": "bar", "image": "ui/btn.png", "percent": 12.5},
        {"type": "EditBox", "name": "e", "size": [120, 30], "text": "My archive", "maxLength": 20,
         "placeholder": "type", "fontSize": 18},
        {"type": "Text", "name": "t", "text": "wrapped text that is long", "size": [60, 0], "hAlign": "center"},
        {"type": "Sprite", "name": "missing", "image": "ui/none.png", "scale": [2, 3], "rotation": 90,
         "opacity": 128, "color": [1, 2, 3]}
      ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName<ui::Slider*>("s")->getPercent(), 40);
    EXPECT_FLOAT_EQ(root->getChildByName<ui::LoadingBar*>("bar")->getPercent(), 12.5f);
    auto* edit = root->getChildByName<ui::EditBox*>("e");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getText(), "My archive");
    EXPECT_EQ(edit->getMaxLength(), 20);
    EXPECT_EQ(edit->getPlaceholder(), "type");
    EXPECT_EQ(edit->getFontSize(), 18);
    EXPECT_TRUE(edit->getContentSize().equals(engine::Size(120, 30)));
    auto* text = root->getChildByName<ui::Text*>("t");
    EXPECT_FLOAT_EQ(text->getContentSize().width, 60.0f);
    EXPECT_GT(text->getLabel()->getStringNumLines(), 1u);
    EXPECT_EQ(text->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // A missing picture leaves an empty sprite; the layout still loads.
    auto* sprite = root->getChildByName<engine::Sprite*>("missing");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.0f);
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(1, 2, 3));
}

TEST_F(LayoutLoaderTest, LoadedTreeLivesOnWhenAddedToTheScene) {
    writeFile("box.json", kInputBox);
    Node* root = LayoutLoader::createNode("box");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    step(2);  // the autorelease pool drains; the scene keeps the tree
    EXPECT_EQ(find("btn_OK")->getParent()->getName(), "buttons");
}

}  // namespace
