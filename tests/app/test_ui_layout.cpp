// Layout texts, node walks, colour shaders, fit-to-width helpers and the wireless group
// table.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "app/GlobalFunction.h"
#include "app/UIManager.h"
#include "engine/ComExtensionData.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ObjectCache.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

// Out of memory, as far as the allocator's nothrow form is concerned, while set.
std::atomic<bool> g_refuseNothrow{false};

// Replaces the nothrow allocation for the whole test program, so the flag must be set only around
// the call under test. Plain new does not look at the flag and goes on working meanwhile. Memory
// still comes from the ordinary operator new, so the ordinary delete fits it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_refuseNothrow.load()) return nullptr;
    // The function is noexcept, so a bad_alloc that got out would end the program; it is turned
    // into the null that nothrow callers check for.
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using engine::Node;
using engine::Size;

// Gives a node the text key a layout file would.
template <typename T>
T* keyed(T* node, const std::string& key, const std::string& name = "") {
    node->addComponent(engine::ComExtensionData::create(key));
    // Without a name argument the node keeps whatever name it had. Returning the same typed
    // pointer lets the call wrap the creation in one expression.
    if (!name.empty()) node->setName(name);
    return node;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Shares a small named tree and a recording walk among the tests. The tree is attached to the
// scene, so the tests do not release it themselves.
class LayoutHelpersTest : public uitest::UiTest {
protected:
    // root -> a, b; a -> a1, a2; b -> b1; a1 -> x
    Node* buildTree() {
        Node* root = named("root");
        Node* a = named("a");
        Node* b = named("b");
        Node* a1 = named("a1");
        root->addChild(a);
        root->addChild(b);
        a->addChild(a1);
        a->addChild(named("a2"));
        b->addChild(named("b1"));
        a1->addChild(named("x"));
        scene()->addChild(root);
        return root;
    }
    // Returns the names in the order visited. A name is stored before stopAt is asked, so the node
    // that ends the walk is the last entry of the result.
    static std::vector<std::string> walk(Node* root, const std::function<bool(Node*)>& stopAt) {
        std::vector<std::string> visited;
        GlobalFunction::ergodicNodeChildern(root, [&](Node* node) {
            visited.push_back(node->getName());
            return stopAt(node);
        });
        return visited;
    }
};

TEST_F(LayoutHelpersTest, TreeWalkIsBreadthFirstInChildOrder) {
    Node* root = buildTree();
    const auto never = [](Node*) { return false; };
    // Each level is finished before the next begins. A walk that went deep first would show a1 and
    // x before b.
    EXPECT_EQ(walk(root, never), (std::vector<std::string>{"root", "a", "b", "a1", "a2", "b1", "x"}));
    EXPECT_EQ(walk(root, [](Node*) { return true; }), std::vector<std::string>{"root"});
    EXPECT_EQ(walk(root, [](Node* n) { return n->getName() == "b"; }),
              (std::vector<std::string>{"root", "a", "b"}));
    // The stop takes effect at once, even inside a level: b1 stands beside a2 but is not visited.
    EXPECT_EQ(walk(root, [](Node* n) { return n->getName() == "a2"; }),
              (std::vector<std::string>{"root", "a", "b", "a1", "a2"}));
    // A null root is accepted, and the callback is not called at all.
    EXPECT_TRUE(walk(nullptr, never).empty());
    // The null becomes an empty std::function, and calling that is what throws. The walk does not
    // check for it, so callers must pass a real function.
    EXPECT_THROW(GlobalFunction::ergodicNodeChildern(root, nullptr), std::bad_function_call);
}

TEST_F(LayoutHelpersTest, WalkFollowsTheDrawOrderOfChildren) {
    Node* root = named("root");
    Node* late = named("late");
    // The children are added in the opposite order to their draw order, so the result shows which
    // of the two the walk follows.
    root->addChild(named("first"), 5);
    root->addChild(late, -1);
    EXPECT_EQ(walk(root, [](Node*) { return false; }), (std::vector<std::string>{"root", "late", "first"}));
}

TEST_F(LayoutHelpersTest, LayoutTextsComeFromTheTextTable) {
    auto* panel = keyed(engine::ui::Layout::create(), "prompt", "panel");
    auto* found =
        keyed(engine::ui::Text::create("layout text", "fonts/LanTing_Regular.ttf", 20), "prompt", "found");
    auto* missing = keyed(engine::ui::Text::create("kept text", "", 20), "noSuchKey", "missing");
    // An empty key means that no text is wanted: the node keeps its text and is not recorded as
    // missing, unlike the unknown keys.
    auto* noKey = keyed(engine::ui::Text::create("no key", "", 20), "", "noKey");
    auto* plain = engine::ui::Text::create("plain", "", 20);
    auto* button = keyed(engine::ui::Button::create(), "OK", "button");
    button->setTitleText("layout title");
    auto* missingButton = keyed(engine::ui::Button::create(), "absent", "missingButton");
    missingButton->setTitleText("stays");
    // The key of this field exists in the table, yet what the user typed must survive the pass.
    auto* field = keyed(engine::ui::TextField::create("placeholder", "", 20), "prompt", "field");
    field->setString("typed");
    auto* label = keyed(engine::Label::createWithSystemFont("label", "", 20), "OK", "label");
    auto* scroll = engine::ui::ScrollView::create();
    auto* deep = keyed(engine::ui::Text::create("deep", "", 20), "OK", "deep");

    panel->addChild(found);
    panel->addChild(missing);
    panel->addChild(noKey);
    panel->addChild(plain);
    panel->addChild(button);
    panel->addChild(missingButton);
    panel->addChild(field);
    panel->addChild(label);
    panel->addChild(scroll);
    // This text sits inside the scroll view and not directly under the panel, so it changes only
    // if the pass goes down through containers.
    scroll->addChild(deep);
    scene()->addChild(panel);

    GlobalFunction::StudioChangeLanguage(panel);
    EXPECT_EQ(found->getString(), "Prompt");
    EXPECT_EQ(missing->getString(), "kept text");
    EXPECT_EQ(noKey->getString(), "no key");
    EXPECT_EQ(plain->getString(), "plain");
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_EQ(missingButton->getTitleText(), "stays");
    EXPECT_EQ(field->getString(), "typed");
    EXPECT_EQ(label->getString(), "OK");
    EXPECT_EQ(deep->getString(), "OK");
    // The two keys without a text are recorded with their nodes, for the tests to fail on.
    const std::vector<CultrureService::MissingText> missed = CultrureService::takeMissingTexts();
    // Only the unknown keys count. The empty key and the node without any key leave no entry, and
    // the entries follow the order in which the nodes stand in the panel.
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_EQ(missed[0].key, "noSuchKey");
    // The space at the end of the searched path matters: without it, panel/missing would also
    // match panel/missingButton.
    EXPECT_NE(missed[0].where.find("layout node panel/missing "), std::string::npos) << missed[0].where;
    EXPECT_EQ(missed[1].key, "absent");
    EXPECT_NE(missed[1].where.find("layout node panel/missingButton "), std::string::npos) << missed[1].where;

    // A language switch followed by another pass shows the other language.
    CultrureService::getInstance()->init(uitest::languageFile("ch"));
    // The nodes kept their keys through the first pass, so the text is looked up again by key and
    // not by the words now on screen.
    GlobalFunction::StudioChangeLanguage(panel);
    EXPECT_EQ(found->getString(), "\xe6\x8f\x90\xe7\xa4\xba");
    EXPECT_EQ(button->getTitleText(), "\xe7\xa1\xae\xe5\xae\x9a");
    // A null root is accepted and does nothing that the test would notice.
    GlobalFunction::StudioChangeLanguage(nullptr);
    CultrureService::takeMissingTexts();  // the same two, on purpose
}

TEST_F(LayoutHelpersTest, LoadedLayoutTakesItsTextsFromTheTable) {
    // The custom entry of each node plays the part that keyed() plays in the test above. The group
    // has none, yet the pass must still go through it to reach the inner text.
    const char* const layout = R"({
      "type": "Layout", "name": "panel", "size": [400, 300],
      "children": [
        {"type": "Text", "name": "title", "text": "from file", "custom": "prompt"},
        {"type": "Text", "name": "hint", "text": "stays", "custom": "noSuchKey"},
        {"type": "Button", "name": "ok", "text": "button", "custom": "OK"},
        {"type": "TextField", "name": "input", "text": "typed", "custom": "prompt"},
        {"type": "Node", "name": "group", "children": [
          {"type": "Text", "name": "inner", "text": "inner", "custom": "OK"}
        ]}
      ]
    })";
    // The second argument only names the source, as the layout comes from memory and not from a
    // file.
    Node* root = engine::LayoutLoader::createNodeFromText(layout, "test layout");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    GlobalFunction::StudioChangeLanguage(root);
    EXPECT_EQ(root->findChildByName<engine::ui::Text*>("title")->getString(), "Prompt");
    EXPECT_EQ(root->findChildByName<engine::ui::Text*>("hint")->getString(), "stays");
    EXPECT_EQ(root->findChildByName<engine::ui::Button*>("ok")->getTitleText(), "OK");
    // The field has a known key, but its content is input and stays.
    EXPECT_EQ(root->findChildByName<engine::ui::TextField*>("input")->getString(), "typed");
    EXPECT_EQ(root->findChildByName<engine::ui::Text*>("inner")->getString(), "OK");
    const std::vector<CultrureService::MissingText> missed = CultrureService::takeMissingTexts();
    // The unknown key on the hint is the only entry. Taking it here also keeps this expected miss
    // from being held against the test.
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].key, "noSuchKey");
}

TEST_F(LayoutHelpersTest, ColourShaderReachesEverySpriteButtonStateAndImage) {
    auto* panel = engine::ui::Layout::create();
    // This button has a picture for each of its three states, while the next has only the normal
    // one, so both the full and the partial case are coloured.
    auto* button = engine::ui::Button::create(
        "skin001/button_pop_big.png", "skin001/button_pop_bigselect.png", "skin001/ui_popup_cancel.png");
    auto* halfButton = engine::ui::Button::create("skin001/button_pop_big.png");
    auto* image = engine::ui::ImageView::create("skin001/ui_popup_big.png");
    auto* sprite = engine::Sprite::create("skin001/ui_lang_white.png");
    auto* label = engine::ui::Text::create("text", "", 20);
    // A plain node with nothing to colour; the sprite inside it is reached only because the last
    // argument asks for the children too.
    Node* holder = Node::create();
    auto* nested = engine::Sprite::create("skin001/ui_lang_white.png");
    panel->addChild(button);
    panel->addChild(halfButton);
    panel->addChild(image);
    panel->addChild(sprite);
    panel->addChild(label);
    panel->addChild(holder);
    holder->addChild(nested);
    scene()->addChild(panel);

    GlobalFunction::setNodeGLProgramColor(panel, MyGLProgram::ColorAvgBlackWhite, true);
    const std::string grey = "ColorAvgBlackWhite";
    EXPECT_EQ(button->getRendererNormal()->getSprite()->getShaderKind(), grey);
    EXPECT_EQ(button->getRendererPressed()->getSprite()->getShaderKind(), grey);
    EXPECT_EQ(button->getRendererDisabled()->getSprite()->getShaderKind(), grey);
    EXPECT_EQ(halfButton->getRendererNormal()->getSprite()->getShaderKind(), grey);
    // States without a picture have nothing to colour, and get no renderer made for it.
    EXPECT_EQ(halfButton->findRendererPressed(), nullptr);
    EXPECT_EQ(halfButton->findRendererDisabled(), nullptr);
    EXPECT_EQ(image->getRenderer()->getSprite()->getShaderKind(), grey);
    EXPECT_EQ(sprite->getShaderKind(), grey);
    EXPECT_EQ(nested->getShaderKind(), grey);
    EXPECT_EQ(label->getShaderKind(), "");
    EXPECT_EQ(panel->getShaderKind(), "");
    EXPECT_EQ(holder->getShaderKind(), "");

    // Without children only the node itself changes; an unknown kind removes the program.
    GlobalFunction::setNodeGLProgramColor(sprite, MyGLProgram::ColorContrary, false);
    EXPECT_EQ(sprite->getShaderKind(), "ColorContrary");
    // Both sprites were made from the same image file, but the program belongs to the sprite, so
    // changing one leaves the other grey.
    EXPECT_EQ(nested->getShaderKind(), grey);
    // The kind 9 lies outside the known 0 to 2. The call starts at the holder, so the change has
    // to travel down to the nested sprite.
    GlobalFunction::setNodeGLProgramColor(holder, static_cast<MyGLProgram::ColorType>(9), true);
    EXPECT_EQ(nested->getShaderKind(), "");
    GlobalFunction::setNodeGLProgramColor(panel, MyGLProgram::ColorNormal, true);
    EXPECT_EQ(button->getRendererNormal()->getSprite()->getShaderKind(), "ColorNormal");
    // A null node is accepted even when children are asked for.
    GlobalFunction::setNodeGLProgramColor(nullptr, MyGLProgram::ColorNormal, true);
}

// A copy's renderer shares its picture with the source: colouring the copy
// makes the picture its own first, and when that copy cannot be made the
// renderer keeps the shared picture, uncoloured, rather than failing.
TEST_F(LayoutHelpersTest, ColourLeavesASharedPictureAloneWhenItCannotBeCopied) {
    auto* button = engine::ui::Button::create("skin001/button_pop_big.png");
    scene()->addChild(button);
    auto* copy = dynamic_cast<engine::ui::Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    scene()->addChild(copy);
    const engine::Sprite* shared = button->getRendererNormal()->getSprite();
    // The rest of the test means something only if source and copy really start with the same
    // sprite object, so the test stops here if they do not.
    ASSERT_EQ(copy->getRendererNormal()->getSprite(), shared);

    // The switch is shared by the whole program, so its state is kept and put back for the tests
    // that follow.
    const bool cacheWasOn = engine::ObjectCache::isEnabled();
    engine::ObjectCache::setEnabled(false);  // every new object from the allocator
    // The cache is turned off first, because an object handed out from it would not pass through
    // the refusing allocator. The refusal then covers just the one call, so later steps can
    // allocate again.
    g_refuseNothrow = true;
    GlobalFunction::setNodeGLProgramColor(copy, MyGLProgram::ColorAvgBlackWhite, true);
    g_refuseNothrow = false;
    engine::ObjectCache::setEnabled(cacheWasOn);
    // With no second sprite to be had, colouring the shared one would have changed the source
    // button as well, so the pointer stays and the sprite stays without a program.
    EXPECT_EQ(copy->getRendererNormal()->getSprite(), shared);
    EXPECT_EQ(shared->getShaderKind(), "");

    // With memory again the copy gets a picture of its own; the source's stays as it was.
    GlobalFunction::setNodeGLProgramColor(copy, MyGLProgram::ColorAvgBlackWhite, true);
    EXPECT_NE(copy->getRendererNormal()->getSprite(), shared);
    EXPECT_EQ(copy->getRendererNormal()->getSprite()->getShaderKind(), "ColorAvgBlackWhite");
    EXPECT_EQ(button->getRendererNormal()->getSprite()->getShaderKind(), "");
}

TEST_F(LayoutHelpersTest, ProgramNamesByKind) {
    // The number is the value of the colour kind. Numbers past either end, such as 3 and -1, are
    // accepted and yield no program name.
    EXPECT_EQ(MyGLProgram::programName(0), "ColorNormal");
    EXPECT_EQ(MyGLProgram::programName(1), "ColorAvgBlackWhite");
    EXPECT_EQ(MyGLProgram::programName(2), "ColorContrary");
    EXPECT_EQ(MyGLProgram::programName(3), "");
    EXPECT_EQ(MyGLProgram::programName(-1), "");
}

TEST_F(LayoutHelpersTest, ScaleByWidthShrinksOnlyWhatIsWider) {
    struct Case {
        float width;
        float maxWidth;
        float scale;
    };
    // The first case shrinks to 100 / 150, about 0.667. Narrower and equal widths stay at 1, never
    // growing to fill the room. A width of 0 gives 1, so nothing is divided by it, and a room of 0
    // shrinks the node to 0.
    const Case cases[] = {{150, 100, 100.0f / 150.0f}, {80, 100, 1}, {100, 100, 1}, {0, 100, 1}, {50, 0, 0}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        // Starting at 3 shows that the helper sets the scale outright: 80 in 100 must end at 1,
        // neither left at 3 nor multiplied by it.
        node->setScale(3.0f);
        node->setContentSize(Size(c.width, 10));
        GlobalFunction::setScaleByWidth(node, c.maxWidth);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scale) << c.width << " in " << c.maxWidth;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scale);
    }
    EXPECT_NEAR(100.0f / 150.0f, 0.667f, 1e-3f);
}

TEST_F(LayoutHelpersTest, FitToTheParentsWidth) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 50));
    Node* node = Node::create();
    node->setContentSize(Size(300, 20));
    parent->addChild(node);
    GlobalFunction::setNodeScaleByBgWidth(node, 20);
    // The room is the parent's 200 less the margin of 20, so the scale is 180 / 300 = 0.6.
    EXPECT_FLOAT_EQ(node->getScaleX(), 180.0f / 300.0f);
    // Here the room is a share of the parent: 200 times 0.5 is 100, and 100 / 300 is about 0.333.
    // The earlier 0.6 is replaced, not multiplied in.
    GlobalFunction::setNodeScaleByBgWidthRadio(node, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 100.0f / 300.0f);
    // Now the node is exactly as wide as the room of 180, which still counts as fitting, so the
    // earlier shrinking is undone.
    node->setContentSize(Size(180, 20));
    GlobalFunction::setNodeScaleByBgWidth(node, 20);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);

    // Without a parent there is no width to fit to, so both helpers return with the scale of 0.3
    // untouched.
    Node* orphan = Node::create();
    orphan->setContentSize(Size(500, 10));
    orphan->setScale(0.3f);
    GlobalFunction::setNodeScaleByBgWidth(orphan, 10);
    GlobalFunction::setNodeScaleByBgWidthRadio(orphan, 0.1f);
    EXPECT_FLOAT_EQ(orphan->getScaleX(), 0.3f);

    auto* text = engine::ui::Text::create("", "fonts/LanTing_Regular.ttf", 20);
    parent->addChild(text);
    const std::string wide(80, 'W');
    // The string is set before the width is measured, so the scale belongs to the new text. The
    // room is 200 less 10, which is 190.
    GlobalFunction::setTextScaleByBgWidth(text, wide, 10);
    EXPECT_EQ(text->getString(), wide);
    // Guards the next check: a text that fitted would get a scale of 1 and the quotient would not
    // apply.
    ASSERT_GT(text->getContentSize().width, 190.0f);
    EXPECT_FLOAT_EQ(text->getScaleX(), 190.0f / text->getContentSize().width);
    // A short text after a long one goes back to full size, so the same node can be reused for
    // texts of differing length.
    GlobalFunction::setTextScaleByBgWidth(text, "W", 10);
    EXPECT_FLOAT_EQ(text->getScaleX(), 1.0f);
}

TEST_F(LayoutHelpersTest, ButtonTitleShrinksToTheButtonLessTheMargin) {
    auto* button = engine::ui::Button::create("skin001/button_pop_big.png");  // 200 wide
    ASSERT_FLOAT_EQ(button->getContentSize().width, 200.0f);
    // The room is the button's 200 less 20, which is 180. The scale goes to the title's label and
    // the button itself stays at 1, so its picture and touch area do not shrink.
    GlobalFunction::setBtnTitleScaleByWidth(button, std::string(60, 'W'), 20);
    engine::Label* title = button->getTitleRenderer();
    EXPECT_EQ(button->getTitleText(), std::string(60, 'W'));
    ASSERT_GT(title->getContentSize().width, 180.0f);
    EXPECT_FLOAT_EQ(title->getScaleX(), 180.0f / title->getContentSize().width);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    button->setTitleText("OK");
    // This form takes no text and fits the title already set. It must therefore be called after
    // each change of title, or the old scale would remain.
    GlobalFunction::setBtnTitleScaleByWidth(button, 20);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
}

TEST_F(LayoutHelpersTest, SmallHelpers) {
    // The points differ by 3 and 4, so the distance is 5.
    EXPECT_FLOAT_EQ(GlobalFunction::getTwoPointDis(engine::Vec2(1, 2), engine::Vec2(4, 6)), 5.0f);
    EXPECT_FLOAT_EQ(GlobalFunction::getTwoPointDis(engine::Vec2(-1, -1), engine::Vec2(-1, -1)), 0.0f);

    // Earlier lines would shift the indexes checked below, so the record starts empty.
    engine::Log::clearRecent();
    const unsigned char bytes[] = {0x55, 0x01, 0xAA};
    // The length of 2 leaves out the third byte. Each byte is written as two hex digits with a
    // comma after it, the last one included, which gives 55,01, in the line.
    GlobalFunction::logByte(bytes, 2);
    GlobalFunction::logByte(bytes, 0);
    // A null pointer is accepted despite the length of 5, and still writes a line holding just the
    // prefix.
    GlobalFunction::logByte(nullptr, 5);
    const std::vector<engine::LogLine> lines = engine::Log::recent();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "byte: 55,01,");
    EXPECT_EQ(lines[0].priority, engine::ANDROID_LOG_DEBUG);
    EXPECT_EQ(lines[1].text, "byte: ");
    EXPECT_EQ(lines[2].text, "byte: ");

    GlobalFunction::showLog("nothing");
    GlobalFunction::showLog("tag", "nothing");
    GlobalFunction::IsOfflineAndShow(nullptr);
    // The count is still the three lines from logByte, so none of the calls just above wrote to
    // the log, and the null argument was accepted.
    EXPECT_EQ(engine::Log::recent().size(), 3u);
}

// Needs no fixture, since the lookups are static and use neither a scene nor any widget.
TEST(WirelessGroups, ColourPictureAndColourNameByGroup) {
    struct Case {
        int group;
        engine::Color4B color;
        const char* picture;
        const char* key;
    };
    // The numbers in the text keys do not follow the group: group 2 uses valueColorSensor7 and
    // group 6 valueColorSensor12. The key therefore has to be looked up and cannot be worked out
    // from the id. Ids outside 1 to 6 give opaque black, with alpha still at 255.
    const Case cases[] = {
        {1, {255, 8, 8, 255}, "Texture/WirelessCar/new_ui/set_red_click.png", "valueColorSensor2"},
        {2, {255, 124, 45, 255}, "Texture/WirelessCar/new_ui/set_orange_click.png", "valueColorSensor7"},
        {3, {254, 175, 10, 255}, "Texture/WirelessCar/new_ui/set_yellow_click.png", "valueColorSensor3"},
        {4, {47, 204, 121, 255}, "Texture/WirelessCar/new_ui/set_green_click.png", "valueColorSensor5"},
        {5, {35, 144, 255, 255}, "Texture/WirelessCar/new_ui/set_blue_click.png", "valueColorSensor1"},
        {6, {181, 100, 239, 255}, "Texture/WirelessCar/new_ui/set_purple_click.png", "valueColorSensor12"},
        {0, {0, 0, 0, 255}, "", ""},
        {7, {0, 0, 0, 255}, "", ""},
        {-3, {0, 0, 0, 255}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIManager::getGroupColorById(c.group), c.color) << c.group;
        EXPECT_EQ(UIManager::getGroupImageById(c.group), c.picture) << c.group;
        // The name is a C string, so its characters are compared; a plain equality check would
        // compare addresses.
        EXPECT_STREQ(UIManager::getColorName(c.group), c.key) << c.group;
    }
}

}  // namespace
