// Each lesson's answer built as a child builds it: its lesson-mode statement text is the
// level's expected text byte for byte, and one changed value no longer solves it.
#include "CardTestKit.h"
#include "LessonAnswerKit.h"
#include "cards/editor/ProgrammingTeachingScene.h"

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
