// Each lesson's answer built as a child builds it, card by card with the dials, fields
// and choosers set: its lesson-mode statement text is the level's expected text byte for
// byte, and one changed value no longer solves it.
#include "CardTestKit.h"
#include "cards/editor/ProgrammingTeachingScene.h"

#include <functional>

namespace {

using cardtest::CardTest;

class LessonAnswers : public CardTest {
public:
    using CardTest::card;
    std::string song(int position) { return pd()->getCardTexts().musicNames.at(position); }
    // A drive or turn card with its dials and field.
    ElementNormal* motor(int index, float speedDial, float angleDial, const char* field) {
        ElementNormal* c = card(index);
        c->getDial("FileNodeSpeed")->setValue(speedDial);
        if (angleDial >= 0) c->getDial("FileNodeAngle")->setValue(angleDial);
        if (field != nullptr) c->setFieldText(field);
        return c;
    }
    ElementNormal* sound(int position, bool wait) {
        ElementNormal* c = card(21);
        c->setPickerTitle("FileNode_1", song(position));
        c->setSwitchState(wait);
        return c;
    }
    ElementNormal* delay(const char* seconds) {
        ElementNormal* c = card(12);
        c->setFieldText(seconds);
        return c;
    }
    ElementNormal* loop(int index, const char* count, std::vector<ElementUnit*> body) {
        ElementNormal* c = card(index);
        if (count != nullptr) c->setFieldText(count);
        slot(c, 0, chain(std::move(body)));
        return c;
    }
    ElementNormal* ifElse(ElementNormal* condition, std::vector<ElementUnit*> then,
                          std::vector<ElementUnit*> other) {
        ElementNormal* c = card(5);
        c->setChildrenCentr(condition);
        slot(c, 0, chain(std::move(then)));
        slot(c, 1, chain(std::move(other)));
        return c;
    }
    std::string lessonText(std::vector<ElementUnit*> cards) {
        cards.insert(cards.begin(), start());
        chain(std::move(cards));
        return pd()->logicReturnTeaching();
    }
};

struct Answer {
    int level;
    std::function<std::vector<ElementUnit*>(LessonAnswers&)> cards;
};

TEST_F(LessonAnswers, EachLevelsAnswerGivesItsExpectedTextByteForByte) {
    // Dial positions: 1.0 full ahead (3100), 0.0 full back (1100), 0.7725 ahead 40 %, 0.112
    // back 70 %, 0.6965 ahead 20 %; angle dials turn 360 (drive and turn cards) or 90
    // degrees (steer card) at 1.0.
    const std::vector<Answer> answers = {
        {1,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             return {t.motor(2, 1.0f, -1, "2"), t.delay("2"), t.sound(2, true)};
         }},
        {2,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             return {t.motor(30, 0.7725f, 0.25f, nullptr), t.motor(30, 0.112f, 0.3334f, nullptr),
                     t.motor(2, 0.7725f, -1, "2")};
         }},
        {3,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             return {t.loop(6, nullptr, {t.motor(2, 1.0f, -1, "5"), t.motor(31, 0.6965f, 1.0f, "4")})};
         }},
        {4,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             std::vector<ElementUnit*> tune;
             for (int position : {13, 13, 17, 17, 18, 18, 17}) {
                 tune.push_back(t.sound(position, false));
                 tune.push_back(t.delay(tune.size() == 13 ? "2" : "0.5"));
             }
             return {t.loop(7, "4", tune)};
         }},
        {5,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             return {t.loop(6, nullptr, {t.sound(2, false), t.motor(30, 1.0f, 1.0f, nullptr)})};
         }},
        {6,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             ElementNormal* a = t.card(17);
             a->setFieldText("10");
             ElementNormal* b = t.card(17);
             t.var(b, "FileNode_1", 1);
             b->setFieldText("8");
             ElementNormal* compare = t.card(18);
             t.var(compare, "FileNode_2", 0);
             t.var(compare, "FileNode_1", 1);
             compare->setPickerTitle("FileNode_3", ">");
             return {a, b, t.ifElse(compare, {t.sound(2, true)}, {t.sound(12, true)})};
         }},
        {7,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             return {t.loop(6, nullptr,
                            {t.motor(31, 0.0f, 1.0f / 6, "5"), t.motor(30, 0.0f, 0.5f, nullptr),
                             t.motor(31, 0.0f, 1.0f / 3, "5")})};
         }},
        {8,
         [](LessonAnswers& t) -> std::vector<ElementUnit*> {
             ElementNormal* draw = t.card(35);
             draw->setFieldText("0", "Node_2");
             draw->setFieldText("20", "Node_1");
             ElementNormal* compare = t.card(19);
             compare->setPickerTitle("FileNode_2", ">");
             compare->setFieldText("10");
             return {t.loop(6, nullptr,
                            {draw, t.ifElse(compare, {t.sound(3, false), t.motor(2, 1.0f, -1, "2")},
                                            {t.sound(12, false), t.motor(2, 0.0f, -1, "2")})})};
         }},
    };
    for (const Answer& answer : answers) {
        ElementOperation::getInstance()->resetData();
        const std::string text = lessonText(answer.cards(*this));
        EXPECT_EQ(text, valueSentence[answer.level - 1]) << "level " << answer.level;
        EXPECT_TRUE(ProgrammingTeachingScene::solves(answer.level, text)) << "level " << answer.level;
        // No other level takes it.
        for (int other = 1; other <= 8; ++other) {
            if (other != answer.level) EXPECT_FALSE(ProgrammingTeachingScene::solves(other, text));
        }
    }
}

TEST_F(LessonAnswers, OneValueOffOrNothingBelowTheStartCardSolvesNoLevel) {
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
