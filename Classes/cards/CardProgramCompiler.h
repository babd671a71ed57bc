#pragma once

#include <stack>
#include <string>
#include <vector>

class ElementUnit;

// Turns the card tree that hangs from a start card into statement text: one statement
// per controller instruction, "keyword(arguments)|first|second;", numbered by position
// from 0. The second number is the next statement (for a condition: when it holds),
// the first the other target. The walk keeps no recursion, so a long program needs no
// deep stack.
class CardProgramCompiler {
public:
    // Compiles the tree of `start` (a start card); lesson mode changes what the pair-drive
    // cards read. Each call starts from an empty state.
    std::string compile(ElementUnit* start, bool teaching);

    // Appends the statements of one card itself (its blocks' contents aside) to the
    // current text; the text so far, rendered.
    void handleElement(ElementUnit* card);
    std::string sentenceText() const { return render(); }

    // ---- For the card families ----
    bool teachingMode() const { return m_teachingMode; }
    // Ordinary numbering: first 0, second the own number + 1.
    void ordinary(const std::string& statement);
    // Delay numbering: first the own number, second the own number + 1.
    void delay(const std::string& statement);
    // Text that is not a statement: it takes no number.
    void plain(const std::string& text);
    // Opens a loop block: the begin statement with ordinary numbering; its number is
    // remembered for the end.
    void openLoop(int index, const std::string& statement);
    // The number the next statement takes.
    int sentenceNum() const { return m_sentenceNum; }
    // A variable picker's operand: the first equal position in the variable names, or
    // the title itself.
    static std::string variable(const ElementUnit& card, const std::string& picker);
    // Register ids the sensor cards read, in emission order, repeats kept.
    std::vector<int>& usedSensors() { return m_usedSensors; }
    // Starts the text with the start statement, which takes number 0.
    void begin(const std::string& model);

private:
    struct Statement {
        std::string head;  // keyword and arguments, or the whole text when not a statement
        int first = 0;
        int second = 0;
        bool numbered = true;
    };
    struct Frame {
        ElementUnit* card;
        int stage = 0;
        std::size_t image = 0;
        bool root = false;
        bool thenContent = false;
        bool elseContent = false;
        int condition = -1;           // record of this card's condition statement, -1 for none
        int thenTarget = 0;           // first statement of the then-branch
        int elseStart = -1;           // first statement of the else branch
        std::size_t thenRecords = 0;  // records of the then-branch: [thenRecords, elseRecords)
        std::size_t elseRecords = 0;
        std::size_t slotRecords = 0;  // record count when the slot being walked began
        int slotNumber = 0;           // statement number when the slot being walked began
        bool inElse = false;
    };

    void emitCard(Frame& frame);
    void conditionJudge(Frame& frame);
    void closeBlock(Frame& frame);
    void push(const std::string& head, int first, int second);
    std::string render() const;

    std::vector<Statement> m_statements;
    std::stack<int> m_loopForeverStack;
    std::stack<int> m_loopLimitedStack;
    std::stack<int> m_loopTimeStack;
    int m_sentenceNum = 0;
    int m_sentenceLast = 0;
    bool m_teachingMode = false;
    std::vector<int> m_usedSensors;
};
