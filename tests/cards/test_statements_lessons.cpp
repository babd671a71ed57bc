// Each lesson's answer built as a child builds it: its lesson-mode statement text is the
// level's expected text byte for byte, and one changed value no longer solves it; the task
// picture of each level shows the cards of that answer.
#include "CardTestKit.h"
#include "KitPaths.h"
#include "LessonAnswerKit.h"
#include "PictureTable.h"
#include "cards/editor/ProgrammingTeachingScene.h"

#include <cstdio>

namespace {

using cardtest::CardTest;

class LessonAnswers : public CardTest {
protected:
    std::string lessonText(std::vector<ElementUnit*> cards) {
        cards.insert(cards.begin(), start());
        lessonanswers::chain(std::move(cards));
        return pd()->logicReturnTeaching();
    }
};

TEST_F(LessonAnswers, EachLevelsAnswerGivesItsExpectedTextByteForByte) {
    for (int level = 1; level <= 8; ++level) {
        ElementOperation::getInstance()->resetData();
        const std::string text = lessonText(lessonanswers::answer(level));
        EXPECT_EQ(text, valueSentence[level - 1]) << "level " << level;
        EXPECT_TRUE(ProgrammingTeachingScene::solves(level, text)) << "level " << level;
        // No other level takes it.
        for (int other = 1; other <= 8; ++other) {
            if (other != level) {
                EXPECT_FALSE(ProgrammingTeachingScene::solves(other, text));
            }
        }
    }
}

// A card tree in the picture table's chain notation: indices from the top down, a condition
// slot in parentheses, each bracket mouth in square brackets.
std::string notation(const ElementUnit* card) {
    std::string out;
    for (; card != nullptr; card = card->getChildrenBottom()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(card->getIndex());
        if (const ElementUnit* condition = card->getChildrenCentr()) out += "(" + notation(condition) + ")";
        for (const ElementImage* image : card->getElementImages()) {
            if (image->getIsGroupImage()) out += "[" + notation(image->getChildrenElement()) + "]";
        }
    }
    return out;
}

// The task tip shows the level's picture in either language: both draw the cards of the
// answer the level checks, from the start card down.
TEST_F(LessonAnswers, EachLevelsPictureShowsTheCardsOfItsAnswer) {
    skin::PictureTable table;
    table.readFile(std::string(KIT_SOURCE_DIR) + "/resources/picture-table/lessons.tsv");
    ASSERT_TRUE(table.errors().empty());
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ElementOperation::getInstance()->resetData();
        std::vector<ElementUnit*> cards = lessonanswers::answer(level);
        cards.insert(cards.begin(), start());
        const std::string answer = notation(lessonanswers::chain(std::move(cards)));
        for (const char* language : {"en", "ch"}) {
            char path[96];
            std::snprintf(path, sizeof path, "skin001/%s/Scene/ProgrammingTeaching/ui_sample_%03d.png",
                          language, level);
            const auto row = std::find_if(table.rows().begin(), table.rows().end(),
                                          [&path](const skin::PictureRow& r) { return r.path == path; });
            ASSERT_NE(row, table.rows().end()) << path;
            EXPECT_EQ(row->shape, "cards") << path;
            EXPECT_EQ(row->label, answer) << path;
        }
    }
}

TEST_F(LessonAnswers, OneValueOffOrNothingBelowTheStartCardSolvesNoLevel) {
    using namespace lessonanswers;
    const std::string off = lessonText({motor(2, 1.0f, -1, "2"), delay("2.1"), sound(2, true)});
    EXPECT_NE(off.find("delay_100ms(21)"), std::string::npos);
    EXPECT_FALSE(ProgrammingTeachingScene::solves(1, off));
    ElementOperation::getInstance()->resetData();
    const std::string bare = lessonText({});
    for (int level = 1; level <= 8; ++level) EXPECT_FALSE(ProgrammingTeachingScene::solves(level, bare));
    // Outside the eight levels nothing is ever solved.
    EXPECT_FALSE(ProgrammingTeachingScene::solves(0, valueSentence[0]));
    EXPECT_FALSE(ProgrammingTeachingScene::solves(ProgrammingTeachingScene::kGuideLevel, valueSentence[0]));
}

}  // namespace
