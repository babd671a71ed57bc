// The editor's buttons are drawn: each shows a picture of its size, so a user can find
// leaving, the menu of saving and opening, running and the canvas tools.
#include "EditorTestKit.h"

#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TouchTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"

namespace {

class EditorLooks : public editortest::EditorTest {};

TEST_F(EditorLooks, EveryButtonOfTheScreenShowsAPicture) {
    ASSERT_NE(openEditor(), nullptr);
    for (const char* name :
         {"btn_return", "btn_more", "btn_start", "btn_add", "btn_minus", "btn_resetPos", "btn_clear"}) {
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<engine::ui::Button*>(testsupport::findNode(name));
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->getContentSize().width, 20.0f);
        EXPECT_GT(button->getContentSize().height, 20.0f);
        engine::Scale9Sprite* face = button->getRendererNormal();
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->getSprite(), nullptr);
        engine::Texture2D* picture = face->getSprite()->getTexture();
        ASSERT_NE(picture, nullptr) << "no picture: the button is invisible";
        EXPECT_GT(picture->getContentSize().width, 0.0f);
    }
}

// The palette's tab names come from the text table, so Chinese shows Chinese names.
TEST_F(EditorLooks, PaletteTabNamesAreInTheLanguageInUse) {
    CultrureService::getInstance()->init(
        engine::FileUtils::getInstance()->fullPathForFilename("skin001/ch/data.xml"));
    ASSERT_NE(openEditor(), nullptr);
    const std::vector<std::string> expected = {"\u52a8\u4f5c\u7c7b", "\u5916\u8bbe\u7c7b",
                                               "\u6761\u4ef6\u7c7b", "\u5faa\u73af\u7c7b",
                                               "\u53d8\u91cf\u63a7\u5236"};
    std::vector<std::string> shown;
    for (engine::ui::Widget* tab : editor()->getLvMenu()->getItems()) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(tab->getChildByName("Text_0")))
            shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace

namespace {

using editortest::blockWorldRect;

class EditorKeyCaptions : public editortest::EditorTest {};

// A key's name stands inside its field at the size of the block's other texts, as a person
// reads any other value: "null" (no key yet) is not twice as tall as the rest, and a name of
// two lines ("A" over "a") stands whole in the field.
TEST_F(EditorKeyCaptions, AKeyNameStandsInsideItsFieldAtTheSizeOfTheBlocksOtherTexts) {
    struct Case {
        int tab;
        const char* type;
        const char* key;
        const char* other;  // a parameter showing a text of the block's ordinary size
    };
    const Case cases[] = {
        {4, "VarKeyValueE", "KeyValue", "VarAssVar"},
        {1, "HIDKeyboardSensorE", "HIDKeyBdKey2", "HIDKeyBdSType"},
    };
    for (const Case& c : cases) {
        for (const char* code : {"0", "4"}) {
            SCOPED_TRACE(std::string(c.type) + " key " + code);
            ProgrammingScene* scene = openEditor();
            ASSERT_NE(scene, nullptr);
            ElementBase* start = scene->getNodeBeginElement();
            ASSERT_NE(openTab(c.tab), nullptr);
            // The finger scrolls the palette until the sample shows whole.
            const engine::Rect list = engine::TouchTarget::worldRect(scene->getLvMenu());
            for (int i = 0;
                 i < 10 && sample(c.type) && blockWorldRect(sample(c.type)).getMinY() < list.getMinY(); ++i) {
                const engine::Vec2 from(list.getMinX() + 10.0f, list.getMinY() + 40.0f);
                testsupport::touchBegan(from);
                slide(from, from + engine::Vec2(0.0f, 120.0f), 6);
                testsupport::touchEnded(from + engine::Vec2(0.0f, 120.0f));
                advance(1.0f);
            }
            dragFromPalette(c.type, under(start));
            ElementBase* block = start->getNextElement();
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(block->getElementType(), c.type);
            openTab(c.tab);
            // What the key pop-up's OK writes.
            if (std::string(code) != "0") ASSERT_TRUE(block->setValue(c.key, code));
            // Zoomed out until the whole block is on the screen.
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(tapButton("btn_minus"));
            engine::Node* field = block->parameterNode(c.key);
            ASSERT_NE(field, nullptr);
            auto* caption = dynamic_cast<engine::ui::Text*>(ElementBase::labelOf(field));
            auto* ordinary =
                dynamic_cast<engine::ui::Text*>(ElementBase::labelOf(block->parameterNode(c.other)));
            ASSERT_NE(caption, nullptr);
            ASSERT_NE(ordinary, nullptr);
            EXPECT_EQ(caption->getString(), std::string(code) == "0" ? "null" : "A\na");
            EXPECT_FLOAT_EQ(caption->getFontSize(), ordinary->getFontSize());

            // As drawn: the light ink of the caption lies inside the field with room above and below.
            const float k = 2.0f;
            const engine::render::Image shown = engine::render::SceneRenderer(k).renderRunningScene();
            ASSERT_FALSE(shown.empty());
            const engine::Rect box = engine::TouchTarget::worldRect(field);
            const float height = engine::Director::getInstance()->getVisibleSize().height;
            ASSERT_LT(box.getMaxX(), engine::Director::getInstance()->getVisibleSize().width);
            // Inside the field's outline, clear of its rounded corners.
            const float inset = 0.1f * box.size.height;
            const float corner = 0.3f * box.size.height;
            const int left = static_cast<int>((box.getMinX() + corner) * k);
            const int right = static_cast<int>((box.getMaxX() - corner) * k);
            const int top = static_cast<int>((height - box.getMaxY() + inset) * k);
            const int bottom = static_cast<int>((height - box.getMinY() - inset) * k);
            int first = -1, last = -1;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    const engine::render::Pixel p = shown.pixel(x, y);
                    if (p.r > 180 && p.g > 180 && p.b > 180) {
                        if (first < 0) first = y;
                        last = y;
                        break;
                    }
                }
            }
            ASSERT_GE(first, 0) << "no caption drawn in the field";
            EXPECT_GT(first, top) << "the caption runs over the field's top";
            EXPECT_LT(last, bottom) << "the caption runs over the field's bottom";
        }
    }
}

}  // namespace
