// The editor's buttons are drawn: each shows a picture of its size, so a user can find
// leaving, the menu of saving and opening, running and the canvas tools.
#include "EditorTestKit.h"

#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"

namespace {

class EditorLooks : public editortest::EditorTest {};

TEST_F(EditorLooks, EveryButtonOfTheScreenShowsAPicture) {
    ASSERT_NE(openEditor(), nullptr);
    for (const char* name : {"btn_return", "btn_more", "btn_start", "btn_add", "btn_minus", "btn_resetPos",
                             "btn_clear"}) {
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
    const std::vector<std::string> expected = {"\u52a8\u4f5c\u7c7b", "\u5916\u8bbe\u7c7b", "\u6761\u4ef6\u7c7b",
                                               "\u5faa\u73af\u7c7b", "\u53d8\u91cf\u63a7\u5236"};
    std::vector<std::string> shown;
    for (engine::ui::Widget* tab : editor()->getLvMenu()->getItems()) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(tab->getChildByName("Text_0")))
            shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace
