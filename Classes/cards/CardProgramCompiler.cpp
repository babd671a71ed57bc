/*
 * Turns a tree of cards into program text by walking it with an explicit stack of frames, so that
 * nested slots do not deepen the call stack. Each card first emits its opening statement, then its
 * slots are walked, its block is closed and the card below follows. Statements are collected as
 * records with two jump numbers, because a condition's targets are known only once its block has
 * ended. closeBlock fills those in, and render writes the text at the end. m_sentenceNum is the
 * number the next numbered statement will take.
 */
#include "cards/CardProgramCompiler.h"

#include "cards/CardFamilyRow.h"
#include "cards/CardTexts.h"
#include "cards/ElementImage.h"
#include "cards/ElementUnit.h"

namespace {

// A condition that never holds, for a condition card with an empty centre slot.
const char kNeverHolds[] = "algorithm_relation_equal(7,1,0)";

}  // namespace

std::string CardProgramCompiler::compile(ElementUnit* start, bool teaching) {
    // All state is reset before the null test, so a compiler can be reused and a null start leaves
    // nothing from the previous program.
    m_loopForeverStack = {};
    m_loopLimitedStack = {};
    m_loopTimeStack = {};
    m_statements.clear();
    m_sentenceNum = 0;
    m_sentenceLast = 0;
    m_teachingMode = teaching;
    m_usedSensors.clear();
    if (start == nullptr) {
        return std::string();
    }

    std::vector<Frame> frames;
    frames.push_back(Frame{start});
    // Only the root may emit the start card, and its frame stays at the bottom of the stack until
    // the end statement is written.
    frames.back().root = true;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.stage == 0) {
            emitCard(frame);
            frame.stage = 1;
            continue;
        }
        if (frame.stage == 1) {
            // The slots of a bracket card, one chain at a time.
            const std::vector<ElementImage*>& images = frame.card->getElementImages();
            if (!frame.card->getIsGroup() || frame.image >= images.size()) {
                frame.stage = 2;
                continue;
            }
            // The image counter moves on before any test, so a skipped image is not visited again.
            ElementImage* image = images[frame.image++];
            if (!image->getIsGroupImage()) {
                continue;
            }
            const bool elseSlot = frame.card->getIndex() == 5 && image->isElseMouth();
            if (elseSlot) {
                // The else branch is marked twice because plain text adds a record without using a
                // number: elseStart is a jump target, elseRecords an index into m_statements.
                frame.elseStart = m_sentenceNum;
                frame.elseRecords = m_statements.size();
                frame.inElse = true;
            }
            if (ElementUnit* chain = image->getChildrenElement()) {
                frame.slotRecords = m_statements.size();
                frame.slotNumber = m_sentenceNum;
                // Set before the push, since push_back may move the frames and leave the reference
                // dangling.
                frame.stage = 10;  // back at stage 1 once the chain is done
                frames.push_back(Frame{chain});
            }
            continue;
        }
        if (frame.stage == 10) {
            // A chain of this card's slot has been emitted. A chain that emitted nothing
            // counts as an empty slot.
            const bool emitted = m_sentenceNum != frame.slotNumber;
            if (frame.inElse) {
                frame.elseContent = frame.elseContent || emitted;
            } else if (emitted) {
                frame.thenContent = true;
                frame.thenRecords = frame.slotRecords;
            }
            frame.stage = 1;
            continue;
        }
        if (frame.stage == 2) {
            closeBlock(frame);
            frame.stage = 3;
            continue;
        }
        if (frame.stage == 3) {
            ElementUnit* below = frame.card->getChildrenBottom();
            if (frame.root) {
                // The root does not reuse its frame as other cards do, because it must come back
                // at stage 4 to write the end.
                frame.stage = 4;
                if (below != nullptr) {
                    frames.push_back(Frame{below});
                }
                continue;
            }
            if (below != nullptr) {
                // The chain goes on in the same frame: its depth costs no stack.
                frame = Frame{below};
                continue;
            }
            frames.pop_back();
            continue;
        }
        // stage 4: the root's chain is done.
        m_statements.push_back(Statement{"end()", 0, m_sentenceNum, true});
        m_sentenceNum = 0;
        m_sentenceLast = 0;
        frames.pop_back();
    }
    return render();
}

// Emits a single card without its slots, the card below or a closing statement. A start card is
// marked as root because emitCard would otherwise drop it.
void CardProgramCompiler::handleElement(ElementUnit* card) {
    if (card == nullptr) return;
    Frame frame{card};
    frame.root = card->getIndex() == 1;
    emitCard(frame);
}

void CardProgramCompiler::emitCard(Frame& frame) {
    ElementUnit& card = *frame.card;
    const int index = card.getIndex();
    // The start card opens the program only at the root; a start card anywhere else
    // would renumber the program.
    if (index == 1 && !frame.root) {
        return;
    }
    // Condition cards need the frame to remember which record to complete later, which a row's
    // emit function does not receive.
    if (index == 4 || index == 5) {
        conditionJudge(frame);
        return;
    }
    const CardFamilyRow* row = cardFamilyRow(index);
    if (row != nullptr && row->emit != nullptr) {
        row->emit(*this, card);
    }
}

// Writes the condition with both numbers at 0 for closeBlock to fill in. The record is remembered
// by index, not by address, because m_statements keeps growing while the slots are walked.
void CardProgramCompiler::conditionJudge(Frame& frame) {
    std::string condition;
    ElementUnit* centre = frame.card->getChildrenCentr();
    if (centre == nullptr) {
        condition = kNeverHolds;
    } else if (const CardFamilyRow* row = cardFamilyRow(centre->getIndex());
               row != nullptr && row->condition) {
        condition = row->condition(*this, *centre);
    }
    if (condition.empty()) {
        // A centre card without a condition (9, 10) writes none and takes no entry.
        return;
    }
    frame.thenTarget = m_sentenceNum + 1;
    frame.condition = static_cast<int>(m_statements.size());
    m_statements.push_back(Statement{condition, 0, 0, true});
    ++m_sentenceNum;
    ++m_sentenceLast;
}

// Runs after all slots of the card, when m_sentenceNum is the number of the first statement behind
// the block, apart from any loop end added here.
void CardProgramCompiler::closeBlock(Frame& frame) {
    const int index = frame.card->getIndex();
    switch (index) {
        case 4:
            if (frame.condition >= 0) {
                Statement& condition = m_statements[frame.condition];
                // The first number is the target when the condition fails, the second when it
                // holds. With the condition at 1 and one statement at 2, they become 3 and 2; with
                // an empty slot both are 2.
                condition.first = m_sentenceNum;
                condition.second = frame.thenContent ? frame.thenTarget : m_sentenceNum;
            }
            break;
        case 5: {
            const int elseStart = frame.elseStart >= 0 ? frame.elseStart : m_sentenceNum;
            if (frame.condition >= 0) {
                Statement& condition = m_statements[frame.condition];
                condition.first = elseStart;
                condition.second = frame.thenContent ? frame.thenTarget : m_sentenceNum;
            }
            // With the condition at 1, one then statement at 2 and one else statement at 3, the
            // then statement's jump changes from 3 to 4. If the else branch is empty, its start is
            // already the end of the block and nothing needs changing.
            if (frame.thenContent && frame.elseContent) {
                // The then-branch ends by jumping over the else branch: every jump in it
                // that would land on the first else statement (its last statement, an
                // inner condition's failure, a loop's exit) goes after the block. A
                // forever loop's back-jump is kept.
                const std::size_t end = frame.elseStart >= 0 ? frame.elseRecords : m_statements.size();
                for (std::size_t i = frame.thenRecords; i < end; ++i) {
                    Statement& statement = m_statements[i];
                    if (!statement.numbered) continue;
                    if (statement.first == elseStart) statement.first = m_sentenceNum;
                    if (statement.second == elseStart) statement.second = m_sentenceNum;
                }
            }
            break;
        }
        case 6:
            if (!m_loopForeverStack.empty()) {
                // The second number leads back to the opening statement, so a loop opened at 1
                // ends with "loop_forever_end()|0|1;".
                push("loop_forever_end()", 0, m_loopForeverStack.top());
                m_loopForeverStack.pop();
            }
            break;
        case 7:
            if (!m_loopLimitedStack.empty()) {
                // The first number is the loop's opening, the second the statement after the loop.
                // Opened at 1 and closed at 3, it gives "loop_for_limited_end()|1|4;".
                push("loop_for_limited_end()", m_loopLimitedStack.top(), m_sentenceNum + 1);
                m_loopLimitedStack.pop();
            }
            break;
        case 11:
            if (!m_loopTimeStack.empty()) {
                push("loop_for_time_end()", m_loopTimeStack.top(), m_sentenceNum + 1);
                m_loopTimeStack.pop();
            }
            break;
        default:
            break;
    }
}

void CardProgramCompiler::push(const std::string& head, int first, int second) {
    m_statements.push_back(Statement{head, first, second, true});
    ++m_sentenceNum;
    ++m_sentenceLast;
}

// The begin statement is number 0, so the count is set to 1 rather than increased.
void CardProgramCompiler::begin(const std::string& model) {
    m_statements.push_back(Statement{"begin(" + model + ")", 0, 1, true});
    m_sentenceNum = 1;
}

void CardProgramCompiler::ordinary(const std::string& statement) { push(statement, 0, m_sentenceNum + 1); }

// Unlike ordinary, the first number is the statement's own: at 5 it is written with 5 and 6.
void CardProgramCompiler::delay(const std::string& statement) {
    push(statement, m_sentenceNum, m_sentenceNum + 1);
}

// Takes no number, so jump targets around it do not shift, and render writes it without bars or a
// semicolon.
void CardProgramCompiler::plain(const std::string& text) {
    m_statements.push_back(Statement{text, 0, 0, false});
}

void CardProgramCompiler::openLoop(int index, const std::string& statement) {
    std::stack<int>& stack = index == 6   ? m_loopForeverStack
                             : index == 7 ? m_loopLimitedStack
                                          : m_loopTimeStack;
    // The number must be saved before ordinary raises it, so that closeBlock gets the opening
    // statement itself. Stacks let nested loops of one kind close innermost first.
    stack.push(m_sentenceNum);
    ordinary(statement);
}

// A title that names no variable goes into the statement as it stands.
std::string CardProgramCompiler::variable(const ElementUnit& card, const std::string& picker) {
    const std::string title = card.getPickerTitle(picker);
    const int position = cardtext::firstIndex(CardTexts::current().varNames, title);
    return position >= 0 ? std::to_string(position) : title;
}

std::string CardProgramCompiler::render() const {
    std::string text;
    text.reserve(m_statements.size() * 32);
    for (const Statement& statement : m_statements) {
        text += statement.head;
        // A numbered record with 3 and 2 is written as its head followed by "|3|2;".
        if (statement.numbered) {
            text += '|';
            text += std::to_string(statement.first);
            text += '|';
            text += std::to_string(statement.second);
            text += ';';
        }
    }
    return text;
}
