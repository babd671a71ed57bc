// Text measurement of labels and text widgets: deterministic sizes, wrapping
// at a fixed width, and character-map labels.
#include <string>

#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "widgets_support.h"

namespace {

namespace ui = engine::ui;
using engine::FontMetrics;
using engine::Label;
using engine::Size;

const char* const kFont = "fonts/LanTing_Regular.ttf";
const char* const kSentence = "Connect the controller before you run the program";

class LabelTest : public widgetstest::WidgetsTest {};

TEST_F(LabelTest, SizeIsMeasuredFromTheTextTheSameWayEveryTime) {
    Label* a = Label::createWithTTF("Hello robot", kFont, 20);
    Label* b = Label::createWithSystemFont("Hello robot", kFont, 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->getContentSize().width, 0.0f);
    EXPECT_TRUE(a->getContentSize().equals(b->getContentSize()));
    EXPECT_TRUE(a->getContentSize().equals(FontMetrics::measure("Hello robot", kFont, 20)));
    EXPECT_FLOAT_EQ(a->getContentSize().height, FontMetrics::lineHeight(kFont, 20));
    EXPECT_EQ(a->getDescription(), "Label");

    float before = a->getContentSize().width;
    a->setString("Hello robot!!");
    EXPECT_GT(a->getContentSize().width, before);
    a->setFontSize(40);
    EXPECT_GT(a->getContentSize().height, FontMetrics::lineHeight(kFont, 20));
    a->setString("");
    EXPECT_TRUE(a->getContentSize().equals(Size::ZERO));
}

TEST_F(LabelTest, FixedWidthWrapsTheTextIntoLinesThatFit) {
    Label* label = Label::createWithTTF(kSentence, kFont, 18, Size(120, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120.0f);
    std::size_t lines = label->getStringNumLines();
    EXPECT_GT(lines, 2u);
    EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(lines) * label->getLineHeight());
    std::string joined;
    for (const FontMetrics::Line& line : label->getLines()) {
        EXPECT_LE(line.width, 120.0f) << line.text;
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, kSentence);

    // A fixed height is kept whatever the text needs.
    label->setDimensions(120, 30);
    EXPECT_TRUE(label->getContentSize().equals(Size(120, 30)));
    // A maximum line width wraps without fixing the width.
    label->setDimensions(0, 0);
    label->setMaxLineWidth(150);
    EXPECT_LE(label->getContentSize().width, 150.0f);
    EXPECT_GT(label->getStringNumLines(), 1u);
}

TEST_F(LabelTest, AlignmentColourAndFontAreKept) {
    Label* label = Label::createWithSystemFont("x", kFont, 22, Size::ZERO, engine::TextHAlignment::CENTER,
                                               engine::TextVAlignment::BOTTOM);
    label->setTextColor(engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(label->getFontName(), kFont);
    EXPECT_FLOAT_EQ(label->getFontSize(), 22.0f);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::SYSTEM_FONT);
    label->setTTFConfig(engine::TTFConfig(kFont, 30));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 30.0f);
}

TEST_F(LabelTest, LengthCountsCharactersNotBytes) {
    Label* label = Label::createWithTTF("积木robot", kFont, 20);
    EXPECT_EQ(label->getStringLength(), 7u);
    ui::Text* text = ui::Text::create("积木", kFont, 20);
    EXPECT_EQ(text->getStringLength(), 2u);
}

TEST_F(LabelTest, TextWidgetFollowsItsTextOrWrapsInsideItsArea) {
    ui::Text* text = ui::Text::create("A short line", kFont, 18);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getDescription(), "Label");
    EXPECT_TRUE(text->getContentSize().equals(FontMetrics::measure("A short line", kFont, 18)));
    // One line of size 18 is at most 29 high, two lines are more: the dialog's test.
    text->setTextAreaSize(Size(300, 0));
    EXPECT_FLOAT_EQ(text->getContentSize().width, 300.0f);
    EXPECT_LE(text->getContentSize().height, 29.0f);
    text->setString(std::string(kSentence) + " " + kSentence);
    EXPECT_GT(text->getContentSize().height, 29.0f);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 300.0f);

    // A size of its own: the text wraps inside it and the size stays.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(100, 200));
    EXPECT_TRUE(text->getContentSize().equals(Size(100, 200)));
    EXPECT_GT(text->getLabel()->getStringNumLines(), 3u);
    text->setString("x");
    EXPECT_TRUE(text->getContentSize().equals(Size(100, 200)));
}

TEST_F(LabelTest, CharacterMapLabelsAreOneCellPerCharacter) {
    writePicture("digits.png", 140, 29);
    engine::LabelAtlas* atlas = engine::LabelAtlas::create("120", "digits.png", 14, 29, '0');
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->getContentSize().equals(Size(42, 29)));
    atlas->setString("5");
    EXPECT_TRUE(atlas->getContentSize().equals(Size(14, 29)));
    EXPECT_EQ(engine::LabelAtlas::create("1", "none.png", 14, 29, '0'), nullptr);

    ui::TextAtlas* widget = ui::TextAtlas::create("0", "none.png", 14, 29, "0");
    ASSERT_NE(widget, nullptr);  // a missing map leaves the widget without a picture
    widget->setString("88");
    EXPECT_EQ(widget->getString(), "88");
    EXPECT_TRUE(widget->getContentSize().equals(Size(28, 29)));
}

}  // namespace
