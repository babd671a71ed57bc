// The logic blocks as the user sees them: kinds, labels, normalised numbers,
// which touches open which popup, toggles, sockets, header sizes and the
// default condition.
#include <gtest/gtest.h>

#include "LogicTestKit.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "program/blocks/ConditionElementBase.h"

namespace {

using logictest::LogicTest;

// The touch handler takes the phase as a plain int, so the enum values are converted once here.
// ENDED is the phase that must act; BEGAN is sent to prove that a press alone does nothing.
constexpr int kEnded = static_cast<int>(engine::ui::Widget::TouchEventType::ENDED);
constexpr int kBegan = static_cast<int>(engine::ui::Widget::TouchEventType::BEGAN);

// Finds the caption as the first Text among the button's direct children. A missing button or
// caption comes back as a readable string instead of a crash, so the failed comparison itself
// tells which of the two was absent.
std::string labelOf(ElementBase* b, const std::string& key) {
    engine::Node* button = b->parameterNode(key);
    if (!button) return "(no button)";
    for (engine::Node* child : button->getChildren()) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(child)) return text->getString();
    }
    return "(no label)";
}

// Swaps the pop-up factory for a recorder, so tests can check which pop-up a touch asks for
// without building one. The factory is set on ElementBase as a whole and so serves every block a
// test makes.
class LogicFaceTest : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        // Installed after the base SetUp. It hands back an empty node rather than null, so the
        // code that asked for a pop-up gets a node to work with.
        ElementBase::setPopupFactory([this](int kind, engine::Node* button) -> engine::Node* {
            opened.emplace_back(kind, button);
            return engine::Node::create();
        });
    }
    // Kind and button of each requested pop-up, in order. It grows through a whole test, so a test
    // that checks several touches must clear it between them, while one that never clears it can
    // check at the end that nothing opened at all.
    std::vector<std::pair<int, engine::Node*>> opened;
};

TEST_F(LogicFaceTest, FactoryMakesEveryLogicBlockWithItsKind) {
    // The number is the position type: 0 for the statements and both if blocks, 1 for the variable
    // block that goes into a socket, 2 for the conditions.
    const std::pair<const char*, int> kinds[] = {
        {"ConditionE1", 0},    {"ConditionE2", 0},  {"ConditionTrueE", 2},
        {"VariableE", 1},      {"ConContainE", 2},  {"ConContainCE", 2},
        {"VarAssignmentE", 0}, {"VarKeyValueE", 0}, {"VarSelfAssignmentE", 0},
        {"VarShowE", 0},       {"AssignmentE", 0},  {"RanAssignmentE", 0},
        {"TrigE", 0},          {"Trig2E", 0},       {"GeneralFunE", 0},
    };
    for (const auto& [type, posType] : kinds) {
        SCOPED_TRACE(type);
        ElementBase* b = make(type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getElementType(), type);
        EXPECT_EQ(b->getElementPosType(), posType);
        EXPECT_EQ(b->getSentenceCount(), 1);
        // No layout call is made here, so a block must already have a usable touch area when it
        // leaves the factory.
        EXPECT_GT(b->getTouchRect().size.width, 0.0f);
        ElementBase* copy = b->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getElementType(), type);
    }
    // Type names are matched with their case: a small first letter gives null, not the nearest
    // block.
    EXPECT_EQ(ElementBase::createWithType("conditionE1"), nullptr);
}

// Labels are not the stored values. A fresh comparison stores A and shows "Var A", the colour one
// stores 0 and shows "Black", and the truth block stores 1 and shows "True". A change to a default
// or to a caption list therefore shows up here, while the stored side is pinned by the JSON tests.
TEST_F(LogicFaceTest, FreshBlocksShowTheirDefaults) {
    ElementBase* compare = make("ConContainE");
    EXPECT_EQ(labelOf(compare, "variable1"), "Var A");
    EXPECT_EQ(labelOf(compare, "equal"), "==");
    EXPECT_EQ(labelOf(compare, "variable2"), "1");
    EXPECT_EQ(labelOf(make("ConContainCE"), "variable2"), "Black");
    EXPECT_EQ(labelOf(make("ConditionTrueE"), "con"), "True");
    EXPECT_EQ(labelOf(make("VarSelfAssignmentE"), "VarSelfAssValue"), "++");
    ElementBase* show = make("VarShowE");
    EXPECT_EQ(labelOf(show, "Screen"), "Screen 1");
    EXPECT_EQ(labelOf(show, "ShowVar"), "Var A");
    ElementBase* sum = make("AssignmentE");
    EXPECT_EQ(labelOf(sum, "AssVar3"), "Var A");
    EXPECT_EQ(labelOf(sum, "AssS"), "+");
    EXPECT_EQ(labelOf(make("GeneralFunE"), "GeneralFunGeneralFun"), "abs");
    EXPECT_EQ(labelOf(make("Trig2E"), "Trig2Trig2"), "atan2");
    EXPECT_EQ(labelOf(make("VarKeyValueE"), "KeyValue"), "null");
    ElementBase* random = make("RanAssignmentE");
    EXPECT_EQ(random->getLayoutRoot()->findChildByName<engine::ui::Text*>("txt_1")->getString(), "from");
    EXPECT_EQ(random->getLayoutRoot()->findChildByName<engine::ui::Text*>("txt_2")->getString(), "to");
    ElementBase* ifElse = make("ConditionE1");
    EXPECT_EQ(ifElse->getLayoutRoot()->findChildByName<engine::ui::Text*>("txt_if")->getString(), "If");
    EXPECT_EQ(ifElse->getLayoutRoot()->findChildByName<engine::ui::Text*>("txt_else")->getString(), "Else");
    ElementBase* variable = make("VariableE");
    EXPECT_EQ(labelOf(variable, "Variable"), "Var A");
    // A variable block's own data is the very entry behind its label, so there is one place to
    // change its name.
    EXPECT_EQ(elementDataOf(variable), variable->parameterData("Variable"));
}

// setValue normalises before storing, so value and label must agree. Trailing zeros go, text
// without a leading number becomes 0, and "12abc" keeps its 12. Only the whole part is clamped to
// 16 bits and the fraction is put back after it: 40000.5 becomes 32767.5 and -40000.5 becomes
// -32768.5, slightly beyond the integer limits.
TEST_F(LogicFaceTest, NumberSocketsKeepTwoDecimalsWithinSixteenBits) {
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7"},       {"2.50", "2.5"},    {"1.25", "1.25"},       {"3.10", "3.1"},          {"7.00", "7"},
        {"0.05", "0.05"}, {"40000", "32767"}, {"40000.5", "32767.5"}, {"-40000.5", "-32768.5"}, {"abc", "0"},
        {"12abc", "12"},
    };
    ElementBase* sum = make("AssignmentE");
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        sum->setValue("AssVar1", typed);
        EXPECT_EQ(sum->value("AssVar1"), shown);
        EXPECT_EQ(labelOf(sum, "AssVar1"), shown);
    }
}

// Unknown choices are handled in two ways. The function block keeps the text 7 and only its label
// falls back to "abs", whereas the colour and screen blocks replace the stored value itself: 13
// becomes 0 and 7 becomes 1. Code that reads a function value must therefore cope with numbers
// outside the list.
TEST_F(LogicFaceTest, ChoicesOutsideTheirListsAreShownAsTheFallback) {
    ElementBase* fun = make("GeneralFunE");
    fun->setValue("GeneralFunGeneralFun", "1");
    EXPECT_EQ(labelOf(fun, "GeneralFunGeneralFun"), "sqrt");
    fun->setValue("GeneralFunGeneralFun", "7");
    EXPECT_EQ(labelOf(fun, "GeneralFunGeneralFun"), "abs");
    EXPECT_EQ(fun->value("GeneralFunGeneralFun"), "7") << "the text itself is kept";

    ElementBase* colour = make("ConContainCE");
    colour->setValue("variable2", "5");
    EXPECT_EQ(labelOf(colour, "variable2"), "Green");
    colour->setValue("variable2", "13");
    EXPECT_EQ(colour->value("variable2"), "0");
    EXPECT_EQ(labelOf(colour, "variable2"), "Black");

    ElementBase* show = make("VarShowE");
    show->setValue("Screen", "3");
    EXPECT_EQ(labelOf(show, "Screen"), "Screen 3");
    show->setValue("Screen", "7");
    EXPECT_EQ(show->value("Screen"), "1");
    // Zero is stored as it is, unlike 7, so the accepted screen numbers do not start at 1.
    show->setValue("Screen", "0");
    EXPECT_EQ(show->value("Screen"), "0");

    ElementBase* key = make("VarKeyValueE");
    key->setValue("KeyValue", "4");
    EXPECT_EQ(labelOf(key, "KeyValue"), "A\na");
    // The caption is set to that of code 4 first, so that an unknown code leaving it alone can be
    // told apart from one that resets it to the fresh "null".
    key->setValue("KeyValue", "300");
    EXPECT_EQ(labelOf(key, "KeyValue"), "A\na") << "a code without a key keeps the caption";
    auto* label = dynamic_cast<engine::ui::Text*>(key->parameterNode("KeyValue")->getChildren().front());
    ASSERT_NE(label, nullptr);
    // The layout's size of the block's texts.
    EXPECT_FLOAT_EQ(label->getFontSize(), 20.0f);

    ElementBase* truth = make("ConditionTrueE");
    truth->setValue("con", "0");
    EXPECT_EQ(labelOf(truth, "con"), "False");
    // The label already reads "False" here. Were 2 taken as true, or the label reset to its
    // default, it would turn to "True".
    truth->setValue("con", "2");
    EXPECT_EQ(labelOf(truth, "con"), "False") << "other texts leave the label";
}

// A parameter opens its pop-up when its block is in the program; a condition block's also
// while it lies loose, where it is set before it goes into an if block.
TEST_F(LogicFaceTest, ParameterTouchesOpenTheirPopupInAProgramAndConditionsAlsoLoose) {
    // The kind is the number handed to the pop-up factory. Variable names share kind 2 and number
    // sockets share kind 0, while each fixed list has a kind of its own. Entries that leave out
    // the last member get false, meaning the pop-up stays shut while the block lies loose.
    const struct {
        const char* type;
        const char* key;
        int kind;
        bool looseToo = false;
    } cases[] = {
        {"VariableE", "Variable", 2},
        {"ConContainE", "variable1", 2, true},
        {"ConContainE", "equal", 11, true},
        {"ConContainE", "variable2", 0, true},
        {"ConContainCE", "variable1", 2, true},
        {"ConContainCE", "variable2", 8, true},
        {"VarAssignmentE", "VarAssVar", 2},
        {"VarAssignmentE", "VarAssValue", 0},
        {"VarKeyValueE", "VarAssVar", 2},
        {"VarKeyValueE", "KeyValue", 35},
        {"VarSelfAssignmentE", "VarSelfAssVar", 2},
        {"VarShowE", "Screen", 5},
        {"VarShowE", "ShowVar", 2},
        {"AssignmentE", "AssVar3", 2},
        {"AssignmentE", "AssVar1", 0},
        {"AssignmentE", "AssS", 7},
        {"AssignmentE", "AssVar2", 0},
        {"RanAssignmentE", "AssignmentVar3", 2},
        {"RanAssignmentE", "AssignmentVar1", 0},
        {"RanAssignmentE", "AssignmentVar2", 0},
        {"TrigE", "TrigVar", 2},
        {"TrigE", "TrigTrig", 9},
        {"TrigE", "TrigNumber", 0},
        {"GeneralFunE", "GeneralFunVar", 2},
        {"GeneralFunE", "GeneralFunGeneralFun", 10},
        {"GeneralFunE", "GeneralFunNumber", 0},
        {"Trig2E", "Trig2Var", 2},
        {"Trig2E", "Trig2Number", 0},
        {"Trig2E", "Trig2Number2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        ElementBase* b = make(c.type);
        engine::Node* button = b->parameterNode(c.key);
        ASSERT_NE(button, nullptr);
        // States 0 and 1 must open nothing. They have no check of their own: whatever they open
        // stays recorded and is counted together with the touch in state 3 below, which is the
        // loose block.
        for (int state : {0, 1}) {
            b->setCurState(state);
            b->onParameterTouched(button, kEnded);
        }
        b->setCurState(3);
        b->onParameterTouched(button, kEnded);
        if (c.looseToo) {
            ASSERT_EQ(opened.size(), 1u) << "loose";
            EXPECT_EQ(opened[0].first, c.kind);
            // Cleared so that the emptiness check below holds for both sorts of case and the
            // touches in state 2 are counted from zero.
            opened.clear();
        }
        EXPECT_TRUE(opened.empty());
        // State 2 is a block in a program. The press is sent first and must leave the record
        // empty, so the single entry found afterwards can only come from the release.
        b->setCurState(2);
        b->onParameterTouched(button, kBegan);
        EXPECT_TRUE(opened.empty());
        b->onParameterTouched(button, kEnded);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, c.kind);
        EXPECT_EQ(opened[0].second, button);
        opened.clear();
    }
}

// Toggles change their value in place and open no pop-up. They obey a stricter rule than the
// condition pop-ups: a touch on a loose block, state 3, is ignored even for the default condition.
TEST_F(LogicFaceTest, SignsAndTheDefaultConditionToggleOnlyInAProgram) {
    ElementBase* step = make("VarSelfAssignmentE");
    engine::Node* sign = step->parameterNode("VarSelfAssValue");
    step->setCurState(3);
    step->onParameterTouched(sign, kEnded);
    EXPECT_EQ(step->value("VarSelfAssValue"), "++");
    step->setCurState(2);
    step->onParameterTouched(sign, kEnded);
    EXPECT_EQ(labelOf(step, "VarSelfAssValue"), "--");
    step->onParameterTouched(sign, kEnded);
    EXPECT_EQ(step->value("VarSelfAssValue"), "++");

    ElementBase* ifBlock = make("ConditionE2");
    ElementBase* truth = ifBlock->getDefaultConElement();
    ASSERT_NE(truth, nullptr);
    engine::Node* button = truth->parameterNode("con");
    // The state is set on the if block only. That the default condition's touches follow it shows
    // that setAllCurState reaches the condition held in the header.
    ifBlock->setAllCurState(3);
    truth->onParameterTouched(button, kEnded);
    EXPECT_EQ(truth->value("con"), "1");
    ifBlock->setAllCurState(2);
    truth->onParameterTouched(button, kEnded);
    EXPECT_EQ(labelOf(truth, "con"), "False");
    truth->onParameterTouched(button, kEnded);
    EXPECT_EQ(labelOf(truth, "con"), "True");
    // A stored 2 is neither truth value, and a touch turns it into 0 just as it does a 1. The next
    // touch then starts from a proper value again.
    truth->setValue("con", "2");
    truth->onParameterTouched(button, kEnded);
    EXPECT_EQ(truth->value("con"), "0");
    EXPECT_TRUE(opened.empty());

    ElementBase* atan2 = make("Trig2E");
    // The function of this block is fixed, so its button is disabled and faded. Setting a number
    // lays the block out again, which must not enable the button.
    auto* function = dynamic_cast<engine::ui::Widget*>(atan2->parameterNode("Trig2Trig2"));
    ASSERT_NE(function, nullptr);
    EXPECT_FALSE(function->isEnabled());
    EXPECT_EQ(function->getOpacity(), 50);
    atan2->setValue("Trig2Number", "2");
    EXPECT_FALSE(function->isEnabled()) << "a new layout keeps the function fixed";
    atan2->setCurState(2);
    // The handler is called directly, so the widget's disabled flag does not stop the touch. The
    // block itself has to ignore this key.
    atan2->onParameterTouched(function, kEnded);
    EXPECT_TRUE(opened.empty());
}

// Being a socket and taking a variable are separate properties. The operator AssS is a socket,
// saved under "defaultMap", yet refuses variables, while the parameters of VarKeyValueE are no
// sockets at all and are saved under "selfMap". Moving a parameter from one group to the other
// changes the saved format.
TEST_F(LogicFaceTest, OnlyNumberSocketsTakeVariables) {
    const struct {
        const char* type;
        const char* key;
        bool accepts;
        bool socket;  // in mapDefaulNode, saved under "defaultMap"
    } cases[] = {
        {"ConContainE", "variable1", false, true},
        {"ConContainE", "variable2", true, true},
        {"ConContainCE", "variable2", false, true},
        {"VarAssignmentE", "VarAssVar", false, true},
        {"VarAssignmentE", "VarAssValue", true, true},
        {"VarKeyValueE", "VarAssVar", false, false},
        {"VarKeyValueE", "KeyValue", false, false},
        {"VarSelfAssignmentE", "VarSelfAssVar", false, false},
        {"VarShowE", "ShowVar", false, false},
        {"VarShowE", "Screen", false, false},
        {"AssignmentE", "AssVar1", true, true},
        {"AssignmentE", "AssVar2", true, true},
        {"AssignmentE", "AssS", false, true},
        {"RanAssignmentE", "AssignmentVar2", true, true},
        {"TrigE", "TrigNumber", true, true},
        {"TrigE", "TrigTrig", false, true},
        {"GeneralFunE", "GeneralFunNumber", true, true},
        {"Trig2E", "Trig2Number2", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        ElementBase* b = make(c.type);
        ElementData* data = b->parameterData(c.key);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->accepts("VariableE"), c.accepts);
        // Only accepting parameters are really tested here, for the data type "NumberE". For the
        // others the type is compared with itself, so the line holds whatever it is.
        EXPECT_EQ(data->dataType, c.accepts ? "NumberE" : data->dataType);
        EXPECT_EQ(b->getMapDefaulNode().count(c.key), c.socket ? 1u : 0u);
    }
}

// Plugging hides the socket's button, links the variable to its host and renames the key in the
// variable's data to that of the socket, AssVar1. The variable is still addressed by its own
// parameter name, "Variable", as the later setValue shows.
TEST_F(LogicFaceTest, APluggedVariableWidensTheRowAndRenamingItReLaysTheHost) {
    ElementBase* sum = make("AssignmentE");
    const float plain = sum->getImgProgramFrame()->getContentSize().width;
    ElementBase* variable = plug(sum, "AssVar1", "A");
    ASSERT_NE(variable, nullptr);
    EXPECT_FALSE(sum->parameterNode("AssVar1")->isVisible());
    EXPECT_EQ(variable->getDataTypePosParentE(), sum);
    EXPECT_EQ(variable->parameterData("Variable")->key, "AssVar1");
    const float plugged = sum->getImgProgramFrame()->getContentSize().width;
    EXPECT_GT(plugged, plain);
    variable->setValue("Variable", "speedy");
    // Only the variable was edited, so the wider row proves that the change travels up from the
    // plugged block to its host.
    EXPECT_GT(sum->getImgProgramFrame()->getContentSize().width, plugged);
}

// An empty if block has a header at least 200 wide and body bars 14 high. From there the sizes
// follow the contents: the condition sets the width, the chains in the bodies set the bar heights,
// and everything below a body moves down with it.
TEST_F(LogicFaceTest, HeaderAndBodiesOfTheIfBlocks) {
    auto* ifElse = dynamic_cast<ConditionElementBase*>(make("ConditionE1"));
    ASSERT_NE(ifElse, nullptr);
    EXPECT_GE(ifElse->getImgConditionFrame1()->getContentSize().width, 200.0f);
    EXPECT_FLOAT_EQ(ifElse->getImgConditionFrame4()->getContentSize().height, 14.0f);
    EXPECT_FLOAT_EQ(ifElse->getImgConditionFrame5()->getContentSize().height, 14.0f);
    ElementBase* truth = ifElse->getDefaultConElement();
    ASSERT_NE(truth, nullptr);
    EXPECT_EQ(truth->getProConditionElement(), ifElse);
    EXPECT_EQ(truth->getEventListenerTouchMove(), nullptr) << "the default condition cannot be dragged";
    EXPECT_EQ(truth->getParent(), ifElse->getImgConditionFrame1());

    // A wider condition widens the header; the default hides behind it.
    ElementBase* compare = make("ConContainE");
    compare->setValue("variable2", "-12345.67");
    // The default condition is hidden, not removed, and stays available through
    // getDefaultConElement. The bottom cap must take the new width too, or the block's outline
    // would no longer line up.
    plugCondition(ifElse, compare);
    EXPECT_FALSE(truth->isVisible());
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->getProConditionElement(), ifElse);
    const float wide = ifElse->getImgConditionFrame1()->getContentSize().width;
    EXPECT_GE(wide, compare->getTouchRect().size.width);
    EXPECT_FLOAT_EQ(ifElse->getImgConditionFrame3()->getContentSize().width, wide);
    // Its edits re-size the holder's header.
    compare->setValue("variable2", "1");
    EXPECT_LT(ifElse->getImgConditionFrame1()->getContentSize().width, wide);

    // Bodies: the bars follow the chains, body 2 and the next block move down.
    ElementBase* after = make("VarShowE");
    // The following block is attached while both bodies are empty, so its position can be noted
    // before they grow. Moving down means a smaller y.
    ifElse->insertAfter(after);
    const float bottom = after->getPositionY();
    ElementBase* first = make("VarAssignmentE");
    ifElse->insertBodyHead(1, first);
    first->insertAfter(make("VarAssignmentE"));
    EXPECT_FLOAT_EQ(ifElse->getImgConditionFrame4()->getContentSize().height, first->getAllHeight());
    EXPECT_LT(after->getPositionY(), bottom);
    ElementBase* second = make("VarSelfAssignmentE");
    ifElse->insertBodyHead(2, second);
    EXPECT_FLOAT_EQ(second->getPositionY(), ifElse->getCenterElementPos2().y);
    // Body 2 has to start at least the whole height of body 1 below it; the 1.0f leaves one unit
    // of slack for the layout.
    EXPECT_LT(ifElse->getCenterElementPos2().y,
              ifElse->getCenterElementPos1().y - first->getAllHeight() + 1.0f);
    EXPECT_EQ(ifElse->getNextElementPos().x, ifElse->getTouchRect().origin.x);
}

// The world rectangle of a small square at the middle of a node.
std::pair<engine::Vec2, engine::Vec2> middleOf(engine::Node* node) {
    // The bounding box is in the parent's coordinates, so the parent does the conversion and the
    // node must have one. A box at (10, 20) sized 100 by 40 has its middle at (60, 40); under an
    // unscaled parent at the world origin the corners returned are (59, 39) and (61, 41).
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 mid = node->getParent()->convertToWorldSpace(
        engine::Vec2(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f));
    return {engine::Vec2(mid.x - 1.0f, mid.y - 1.0f), engine::Vec2(mid.x + 1.0f, mid.y + 1.0f)};
}

// isContainAndAdd finds the zone under the square and puts its number to the callback. An answer
// of true means the caller has dealt with it and nothing is inserted; false lets the block insert
// the dragged chain itself. Both answers return true to the caller, and false is left for a square
// that hits no zone.
TEST_F(LogicFaceTest, DropZonesOfTheIfBlocks) {
    auto* ifElse = dynamic_cast<ConditionElementBase*>(make("ConditionE1"));
    ASSERT_NE(ifElse, nullptr);
    std::vector<int> asked;
    const auto placeholder = [&asked](ElementBase*&, int position) {
        asked.push_back(position);
        return true;
    };
    ElementBase* dragged = make("VarShowE");
    for (engine::Node* zone : {ifElse->getImgConditionFrame1(), ifElse->getImgConditionFrame2(),
                               ifElse->getImgConditionFrame3()}) {
        const auto [min, max] = middleOf(zone);
        EXPECT_TRUE(ifElse->isContainAndAdd(min, max, dragged, placeholder));
    }
    // Header, middle bar and bottom cap ask for positions 1, 2 and 0: the head of body 1, the head
    // of body 2, and the place after the whole block.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(
        ifElse->isContainAndAdd(engine::Vec2(-900, -900), engine::Vec2(-899, -899), dragged, placeholder));
    EXPECT_EQ(ifElse->getCenterElement1(), nullptr) << "a placeholder answer inserts nothing";

    // A chain of two dropped on the header of an if whose body holds one block.
    auto* ifBlock = dynamic_cast<ConditionElementBase*>(make("ConditionE2"));
    // Set before the drop, so that the blocks dropped later can be seen to take over the state of
    // the block they land in.
    ifBlock->setAllCurState(2);
    ElementBase* existing = make("VarShowE");
    ifBlock->insertBodyHead(1, existing);
    ElementBase* first = ElementBase::createWithType("VarAssignmentE");
    ElementBase* second = ElementBase::createWithType("VarSelfAssignmentE");
    first->insertAfter(second);
    const auto [min, max] = middleOf(ifBlock->getImgConditionFrame1());
    // The dropped chain goes in front of the old head: its last block is linked to the old head,
    // giving first, second, existing. Linking only the first block would lose the rest of the
    // chain or the old body.
    EXPECT_TRUE(ifBlock->isContainAndAdd(min, max, first, [](ElementBase*&, int) { return false; }));
    EXPECT_EQ(ifBlock->getCenterElement1(), first);
    EXPECT_EQ(first->getNextElement(), second);
    EXPECT_EQ(second->getNextElement(), existing);
    for (ElementBase* b : {first, second, existing}) {
        // Every block of the body points to its holder, not just the head, so an insertion has to
        // update the whole dropped chain.
        EXPECT_EQ(b->getProCenterElement1(), ifBlock);
        EXPECT_EQ(b->getCurState(), 2);
    }
    EXPECT_FLOAT_EQ(ifBlock->getImgConditionFrame4()->getContentSize().height, first->getAllHeight());
    // On the bottom cap: after the if block.
    ElementBase* after = ElementBase::createWithType("VarShowE");
    const auto [low, high] = middleOf(ifBlock->getImgConditionFrame3());
    EXPECT_TRUE(ifBlock->isContainAndAdd(low, high, after, [](ElementBase*&, int) { return false; }));
    EXPECT_EQ(ifBlock->getNextElement(), after);
    // A block dropped on the bottom cap follows the if block but is not part of its body, so it
    // must have no body holder.
    EXPECT_EQ(after->getProCenterElement1(), nullptr);
}

}  // namespace
