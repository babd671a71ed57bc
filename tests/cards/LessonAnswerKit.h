/*
 * Builds ready-made card trees for levels 1 to 8 and returns each as a list of top-level cards in
 * the order they run. The small helpers make a card, set its dials, fields or choosers, and hang
 * bodies into bracket cards; answer() combines them. Bodies inside loops and branches are already
 * linked, but the top-level cards are not: the caller links them below a start card. Chooser
 * titles come from the loaded card texts of ProgrammingData, so those must be in place first.
 */
#pragma once
// The answers of the eight lessons, built card by card as a child builds them (dials,
// fields and choosers set), on the current card screen's canvas.
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "engine/ui/ControlPotentiometer.h"
#include "program/ProgrammingData.h"

#include <utility>
#include <vector>

namespace lessonanswers {

inline ElementNormal* card(int index) {
    ElementNormal* made = ProgrammingData::getInstance()->createElement();
    made->initElementByIndex(index);
    return made;
}
// Needs at least one card, because front() of an empty list is undefined.
inline ElementUnit* chain(std::vector<ElementUnit*> cards) {
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) cards[i]->addChildrenElement(cards[i + 1]);
    return cards.front();
}
// Three links are set, from the mouth to the card and from the card to the mouth and the bracket
// card. Just the first card gets them; the rest of a body is reached through the chain.
inline void slot(ElementUnit* owner, std::size_t image, ElementUnit* first) {
    ElementImage* mouth = owner->getElementImages().at(image);
    mouth->setChildrenElement(first);
    first->setAnnexImage(mouth);
    first->setElementParent(owner);
}
// Goes by position in the name list, counted from 0, so it works whatever the variables are
// called.
inline void var(ElementUnit* c, const char* picker, int position) {
    c->setPickerTitle(picker, ProgrammingData::getInstance()->getCardTexts().varNames.at(position));
}
// A drive, turn or steer card with its dials (an angle below 0 leaves that dial) and field.
inline ElementNormal* motor(int index, float speedDial, float angleDial, const char* field) {
    ElementNormal* c = card(index);
    c->getDial("FileNodeSpeed")->setValue(speedDial);
    // 0 is a real dial position, so a negative value stands for "leave alone".
    if (angleDial >= 0) c->getDial("FileNodeAngle")->setValue(angleDial);
    if (field != nullptr) c->setFieldText(field);
    return c;
}
inline ElementNormal* sound(int position, bool wait) {
    ElementNormal* c = card(21);
    c->setPickerTitle("FileNode_1", ProgrammingData::getInstance()->getCardTexts().musicNames.at(position));
    c->setSwitchState(wait);
    return c;
}
inline ElementNormal* delay(const char* seconds) {
    ElementNormal* c = card(12);
    c->setFieldText(seconds);
    return c;
}
// A null count suits the loop card without a count field. The body must not be empty, as chain()
// needs a first card.
inline ElementNormal* loop(int index, const char* count, std::vector<ElementUnit*> body) {
    ElementNormal* c = card(index);
    if (count != nullptr) c->setFieldText(count);
    slot(c, 0, chain(std::move(body)));
    return c;
}
inline ElementNormal* ifElse(ElementNormal* condition, std::vector<ElementUnit*> then,
                             std::vector<ElementUnit*> other) {
    ElementNormal* c = card(5);
    c->setChildrenCentr(condition);
    slot(c, 0, chain(std::move(then)));
    slot(c, 1, chain(std::move(other)));
    return c;
}

// The cards below the start card that solve a level. Dial positions: 1.0 full ahead
// (3100), 0.0 full back (1100), 0.7725 ahead 40 %, 0.112 back 70 %, 0.6965 ahead 20 %;
// angle dials turn 360 degrees (drive and turn cards) or 90 (steer card) at 1.0.
inline std::vector<ElementUnit*> answer(int level) {
    switch (level) {
        case 1:
            return {motor(2, 1.0f, -1, "2"), delay("2"), sound(2, true)};
        case 2:
            return {motor(30, 0.7725f, 0.25f, nullptr), motor(30, 0.112f, 0.3334f, nullptr),
                    motor(2, 0.7725f, -1, "2")};
        case 3:
            return {loop(6, nullptr, {motor(2, 1.0f, -1, "5"), motor(31, 0.6965f, 1.0f, "4")})};
        case 4: {
            std::vector<ElementUnit*> tune;
            for (int position : {13, 13, 17, 17, 18, 18, 17}) {
                tune.push_back(sound(position, false));
                // The size is read after the sound was added and before the pause is, so it runs
                // 1, 3, 5 up to 13. Only the seventh and last pause is "2"; the others are "0.5".
                tune.push_back(delay(tune.size() == 13 ? "2" : "0.5"));
            }
            return {loop(7, "4", tune)};
        }
        case 5:
            return {loop(6, nullptr, {sound(2, false), motor(30, 1.0f, 1.0f, nullptr)})};
        case 6: {
            ElementNormal* a = card(17);
            a->setFieldText("10");
            ElementNormal* b = card(17);
            var(b, "FileNode_1", 1);
            b->setFieldText("8");
            ElementNormal* compare = card(18);
            // FileNode_2 is the left side and FileNode_1 the right, so this asks whether the first
            // variable is greater than the second.
            var(compare, "FileNode_2", 0);
            var(compare, "FileNode_1", 1);
            compare->setPickerTitle("FileNode_3", ">");
            return {a, b, ifElse(compare, {sound(2, true)}, {sound(12, true)})};
        }
        case 7:
            return {loop(6, nullptr,
                         {motor(31, 0.0f, 1.0f / 6, "5"), motor(30, 0.0f, 0.5f, nullptr),
                          motor(31, 0.0f, 1.0f / 3, "5")})};
        case 8: {
            ElementNormal* draw = card(35);
            draw->setFieldText("0", "Node_2");
            draw->setFieldText("20", "Node_1");
            ElementNormal* compare = card(19);
            compare->setPickerTitle("FileNode_2", ">");
            compare->setFieldText("10");
            return {loop(6, nullptr,
                         {draw, ifElse(compare, {sound(3, false), motor(2, 1.0f, -1, "2")},
                                       {sound(12, false), motor(2, 0.0f, -1, "2")})})};
        }
        default:
            // An unknown level gives an empty list.
            return {};
    }
}

}  // namespace lessonanswers
