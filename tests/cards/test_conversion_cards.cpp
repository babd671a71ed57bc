// Converting card programs into blocks: each card's block and parameters, the walk
// that links them as the cards were linked, and what is left out.
#include "CardTestKit.h"

#include "app/base/CultrureService.h"
#include "cards/CardDocument.h"
#include "cards/ChangeNewElement.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/DeviceElement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ElementData.h"
#include "program/blocks/ProgramCompiler.h"

#include <algorithm>
#include <map>
#include <sstream>

#include <rapidjson/document.h>

namespace {

using cardtest::CardTest;

// Everything a person sees or the app reads of a block tree, node by node: the class,
// name, tag, place, size, scale, order, visibility, text, the parameter record and,
// for a block, its type, state and touch area. One line per node, each node's children
// below it in the order of their texts (blocks are added to their parents in the order
// they are linked, which draws nothing differently).
std::string describeTree(const engine::Node* node, int depth) {
    std::ostringstream out;
    // Nine digits are enough to tell any two different floats apart; the default six would hide
    // small shifts in place or size.
    out.precision(9);
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node->getDescription() << " \""
        << node->getName() << "\" tag=" << node->getTag() << " at=" << node->getPosition().x << ","
        << node->getPosition().y << " size=" << node->getContentSize().width << "x"
        << node->getContentSize().height << " scale=" << node->getScaleX() << "," << node->getScaleY()
        << " anchor=" << node->getAnchorPoint().x << "," << node->getAnchorPoint().y
        << " z=" << node->getLocalZOrder() << (node->isVisible() ? "" : " hidden") << " text=\""
        << node->getDebugText() << "\"";
    // Nodes without a parameter record add nothing here, so a record found in just one of two
    // trees shows as a difference.
    if (const ElementData* data = asElementData(node->getUserObject()))
        out << " data=" << data->key << ":" << data->value << ":" << data->dataType;
    // The cast gives null for plain nodes such as labels and pictures, so this part is written for
    // blocks alone.
    if (const auto* block = dynamic_cast<const ElementBase*>(node)) {
        const engine::Rect touch = block->getTouchRect();
        out << " block=" << block->getElementType() << " state=" << block->getCurState()
            << " touch=" << touch.origin.x << "," << touch.origin.y << "," << touch.size.width << "x"
            << touch.size.height;
    }
    out << "\n";
    std::vector<std::string> children;
    for (const engine::Node* child : node->getChildren()) children.push_back(describeTree(child, depth + 1));
    // Each text already holds the child's whole subtree, so sorting moves subtrees as units and
    // never mixes lines of different children.
    std::sort(children.begin(), children.end());
    for (const std::string& child : children) out << child;
    return out.str();
}

std::string describeTree(const engine::Node* root) { return describeTree(root, 0); }

// A card program with every card kind that has a block, nested as the card editor
// nests them: conditions holding conditions, variables and true/false, bodies in both
// branches, loops of each kind holding chains, and cards whose values are plugged in.
const char* const kEveryKindProgram =
    "{\"array\":[{\"Index\":1,\"FileNode_1\":\"1\",\"BottomArray\":[{\"Index\":4,\"CentrArray\":[{\"Index"
    "\":19,\"FileNode_1\":\"2\",\"FileNode_2\":\">=\",\"TextField_1\":\"4\"}],\"GroupArray\":[[{\"Index\""
    ":13,\"FileNode_1\":\"2\",\"FileNode_4\":\"0\",\"FileNode_3\":\"+\",\"FileNode_2\":\"1\",\"BottomArra"
    "y\":[{\"Index\":14,\"FileNode_4\":\"1\",\"FileNode_1\":\"3\",\"TextField_1\":\"7\"}]}],[{\"Index\":7"
    ",\"Text\":\"5\",\"GroupArray\":[[{\"Index\":12,\"Text\":\"2.5\",\"BottomArray\":[{\"Index\":21,\"Fil"
    "eNode_1\":13,\"isVisible\":false}]}],{},{}]}],{},{},{}],\"BottomArray\":[{\"Index\":5,\"CentrArray\""
    ":[{\"Index\":18,\"FileNode_1\":\"1\",\"FileNode_2\":\"0\",\"FileNode_3\":\"<\"}],\"GroupArray\":[[{\""
    "Index\":11,\"Text\":\"2.25\",\"GroupArray\":[[{\"Index\":15,\"FileNode_1\":\"3\",\"isVisible\":false"
    "}],{},{}],\"BottomArray\":[{\"Index\":17,\"FileNode_1\":\"1\",\"TextField_1\":\"98765\"}]}],{},{},{}"
    ",{}],\"BottomArray\":[{\"Index\":4,\"CentrArray\":[{\"Index\":8,\"isVisible\":false}],\"GroupArray\""
    ":[[{\"Index\":2,\"Speed\":200,\"Text\":\"1.5\",\"isVisible\":true}],[{\"Index\":20,\"FileNode_1\":\""
    "1\",\"Speed\":200,\"Angle\":90,\"isVisible\":false}],{},{},{}],\"BottomArray\":[{\"Index\":5,\"Centr"
    "Array\":[{\"Index\":38,\"FileNode_1\":\"3\",\"FileNode_2\":\"1\"}],\"GroupArray\":[[{\"Index\":6,\"G"
    "roupArray\":[[{\"Index\":27,\"Speed\":28,\"Text\":\"3\",\"isVisible\":false,\"BottomArray\":[{\"Inde"
    "x\":28,\"FileNode_1\":\"0\",\"Speed\":100,\"Text\":\"2\"}]}],{},{}]}],{},{},{},{}],\"BottomArray\":["
    "{\"Index\":30,\"Speed\":150,\"Angle\":30,\"isVisible\":true,\"BottomArray\":[{\"Index\":31,\"Speed\""
    ":138,\"Angle\":45,\"Text\":\"1\",\"BottomArray\":[{\"Index\":32,\"FileNode_1\":\"0\",\"FileNode_4\":"
    "\"1\",\"FileNode_2\":\"2\",\"BottomArray\":[{\"Index\":33,\"FileNode_1\":\"1\",\"FileNode_4\":\"2\","
    "\"TextField_1\":\"9\",\"BottomArray\":[{\"Index\":34,\"FileNode_1\":\"2\",\"TextField_1\":\"5\",\"Fi"
    "leNode_4\":\"1\",\"BottomArray\":[{\"Index\":35,\"FileNode_1\":\"3\",\"TextField_Node_2\":\"1\",\"Te"
    "xtField_Node_1\":\"8\",\"BottomArray\":[{\"Index\":36,\"FileNode_1\":\"1\",\"FileNode_2\":\"2\",\"is"
    "On\":false,\"FileNode_3\":\"ms\",\"BottomArray\":[{\"Index\":37,\"FileNodeSensor\":\"18\",\"FileNode"
    "_3\":\"2\",\"FileNode_2\":\"1\",\"BottomArray\":[{\"Index\":40,\"FileNode_1\":\"4\",\"FileNodeSensor"
    "\":\"1\",\"BottomArray\":[{\"Index\":41,\"FileNode_1\":\"0\",\"FileNodeSensor\":\"2\",\"BottomArray\""
    ":[{\"Index\":43,\"FileNode_1\":\"2\",\"BottomArray\":[{\"Index\":44,\"BottomArray\":[{\"Index\":48,\""
    "FileNodeSensor\":\"666666\",\"BottomArray\":[{\"Index\":49,\"FileNodeSensor\":\"3\",\"FileNode_1\":\""
    "1\",\"BottomArray\":[{\"Index\":52,\"FileNodeSensor\":\"2\",\"FileNode_2\":\"0\",\"FileNode_3\":\"1\""
    ",\"FileNode_4\":\"2\",\"BottomArray\":[{\"Index\":21,\"FileNode_1\":0,\"isVisible\":true}]}]}]}]}]}]"
    "}]}]}]}]}]}]}]}]}]}]}]}]}]}]}]}";

// Offers two ways into the converter. convert() calls the function of one card kind directly,
// without links or notes; program() runs the whole walk over a document, which links the blocks
// and fills the list of what was left out.
class ConversionTest : public CardTest {
protected:
    void TearDown() override {
        // The statement object goes before the base class ends the app's singletons.
        ProgrammingStatement::deleteProgrammingStatement();
        CardTest::TearDown();
    }
    // The block of one card object; kept alive by the running scene.
    ElementBase* convert(const std::string& cardJson) {
        // The reference is taken after the list has grown, because growing may move the documents
        // already in it.
        cards_.emplace_back();
        rapidjson::Document& document = cards_.back();
        document.Parse(cardJson.c_str());
        EXPECT_TRUE(document.IsObject()) << cardJson;
        const int index = document["Index"].GetInt();
        auto converter = conversion_.getMapFuction().find(index);
        // A kind without a converter gives null and does not fail here, so callers check the
        // result themselves.
        if (converter == conversion_.getMapFuction().end()) return nullptr;
        ElementBase* block = converter->second(document);
        if (block != nullptr) scene()->addChild(block);
        return block;
    }
    // Null means the document has no start card in first place. Anything dropped further down is
    // found in getNotConverted() of the same converter afterwards.
    ElementBase* program(const std::string& documentJson) {
        cards_.emplace_back();
        cards_.back().Parse(documentJson.c_str());
        ElementBase* first = conversion_.getFirstElement(cards_.back());
        if (first != nullptr) scene()->addChild(first);
        return first;
    }
    static std::string plugged(ElementBase* block, const char* key) {
        ElementBase* variable = block->pluggedBlock(key);
        return variable != nullptr ? variable->value("Variable") : "<none>";
    }

    ChangeNewElement conversion_;
    std::vector<rapidjson::Document> cards_;
};

// Several card kinds share a block type: 6, 7 and 11 all become LoopE and differ in their
// "looptype" value, which the value test below covers.
TEST_F(ConversionTest, EveryConvertibleCardHasItsBlock) {
    const std::map<int, const char*> types = {
        {1, "BeginE"},
        {2, "EMPTimeE"},
        {4, "ConditionE2"},
        {5, "ConditionE1"},
        {6, "LoopE"},
        {7, "LoopE"},
        {11, "LoopE"},
        {12, "DeltaTimeE"},
        {13, "AssignmentE"},
        {14, "AssignmentE"},
        {15, "VarSelfAssignmentE"},
        {17, "VarAssignmentE"},
        {18, "ConContainE"},
        {19, "ConContainE"},
        {20, "EMAngleE"},
        {21, "MusicE"},
        {27, "EMCircleE"},
        {28, "EMTimeE"},
        {30, "EMPAngleE"},
        {31, "EMTAE"},
        {32, "RanAssignmentE"},
        {33, "RanAssignmentE"},
        {34, "RanAssignmentE"},
        {35, "RanAssignmentE"},
        {36, "TimerSensorE"},
        {37, "WLColorSensorE"},
        {38, "ConContainCE"},
        {40, "MasterSensorE"},
        {41, "MasterSensorE"},
        {42, "MasterSensorE"},
        {43, "VirtualSensorE"},
        {44, "VirtualSensorE"},
        {48, "SlaveSensorE"},
        {49, "SlaveSensorE"},
        {52, "ColorSensorRGBE"},
    };
    // The loop below checks the kinds in the table; the size catches a converter that was added
    // without an entry here.
    EXPECT_EQ(conversion_.getMapFuction().size(), types.size());
    for (const auto& [index, type] : types) {
        // The card carries nothing but its kind, so each converter must also cope with all its
        // values absent.
        ElementBase* block = convert("{\"Index\":" + std::to_string(index) + "}");
        ASSERT_NE(block, nullptr) << index;
        EXPECT_EQ(block->getElementType(), type) << index;
    }
}

// Each case lists just the parameters it cares about; others of the same block are not checked.
TEST_F(ConversionTest, CardValuesBecomeBlockParameters) {
    struct Case {
        const char* card;
        std::vector<std::pair<const char*, const char*>> values;
    };
    // Speeds are stored around 128: 200 gives 72, 28 gives -100 and 128 gives 0. Variable
    // positions become letters, 1 to "B" and 3 to "D", and a position that is no number falls back
    // to "A". Whole seconds gain a decimal, "2" to "2.0", but a timed loop of 30 tenths is written
    // "3". A sound's number is its position plus 18, so 13 gives 31; position 21 lies past the
    // last sound and falls back to 18.
    const Case cases[] = {
        {"{\"Index\":1,\"FileNode_1\":\"1\"}", {{"mode", "1"}}},
        {"{\"Index\":7,\"Text\":\"5\"}", {{"looptype", "LoopCount_5"}}},
        // The timed-loop card counts tenths of a second, the block seconds.
        {"{\"Index\":11,\"Text\":\"5\"}", {{"looptype", "LoopTime_0.5"}}},
        {"{\"Index\":11,\"Text\":\"30\"}", {{"looptype", "LoopTime_3"}}},
        {"{\"Index\":11,\"Text\":\"125\"}", {{"looptype", "LoopTime_12.5"}}},
        {"{\"Index\":12,\"Text\":\"2.5\"}", {{"time", "2.5"}}},
        {"{\"Index\":15,\"FileNode_1\":\"3\",\"isVisible\":false}",
         {{"VarSelfAssVar", "D"}, {"VarSelfAssValue", "--"}}},
        {"{\"Index\":17,\"FileNode_1\":\"1\",\"TextField_1\":\"9\"}",
         {{"VarAssVar", "B"}, {"VarAssValue", "9"}}},
        {"{\"Index\":19,\"FileNode_1\":\"2\",\"FileNode_2\":\">=\",\"TextField_1\":\"4\"}",
         {{"variable1", "C"}, {"equal", ">="}, {"variable2", "4"}}},
        {"{\"Index\":38,\"FileNode_1\":\"3\",\"FileNode_2\":\"1\"}",
         {{"variable1", "B"}, {"variable2", "3"}}},
        {"{\"Index\":2,\"Speed\":128,\"Text\":\"1.5\",\"isVisible\":true}",
         {{"speed", "0"}, {"time", "1.5"}, {"isDelayed", "1"}}},
        {"{\"Index\":20,\"FileNode_1\":\"1\",\"Speed\":200,\"Angle\":90,\"isVisible\":false}",
         {{"EMType", "B"}, {"speed", "72"}, {"Angle", "90"}, {"isDelayed", "0"}}},
        {"{\"Index\":20,\"FileNode_1\":\"x\"}", {{"EMType", "A"}}},
        {"{\"Index\":27,\"Speed\":28,\"Text\":\"3\",\"isVisible\":false}",
         {{"speed", "-100"}, {"Circle", "3.0"}, {"isDelayed", "0"}}},
        {"{\"Index\":28,\"FileNode_1\":\"0\",\"Speed\":100,\"Text\":\"2\"}",
         {{"EMType", "A"}, {"speed", "-28"}, {"time", "2.0"}}},
        {"{\"Index\":31,\"Speed\":138,\"Angle\":45,\"Text\":\"1\"}",
         {{"speed", "10"}, {"angle", "45"}, {"time", "1.0"}}},
        {"{\"Index\":21,\"FileNode_1\":0,\"isVisible\":true}",
         {{"musicTypeType", "1"}, {"musicType", "18"}, {"isDelayed", "1"}}},
        {"{\"Index\":21,\"FileNode_1\":11}", {{"musicTypeType", "0"}, {"musicType", "29"}}},
        {"{\"Index\":21,\"FileNode_1\":13}", {{"musicTypeType", "3"}, {"musicType", "31"}}},
        {"{\"Index\":21,\"FileNode_1\":20}", {{"musicTypeType", "3"}, {"musicType", "38"}}},
        {"{\"Index\":21,\"FileNode_1\":21}", {{"musicTypeType", "1"}, {"musicType", "18"}}},
        {"{\"Index\":36,\"FileNode_1\":\"1\",\"FileNode_2\":\"2\",\"isOn\":false,\"FileNode_3\":\"ms\"}",
         {{"TimerSensorVar", "C"}, {"TimerSensorType", "1"}, {"TimerSensorTypeUnit", "1"}}},
        {"{\"Index\":12,\"Text\":\"2\"}", {{"time", "2.0"}}},
        {"{\"Index\":36,\"isOn\":true,\"FileNode_3\":\"MS\"}",
         {{"TimerSensorType", "0"}, {"TimerSensorTypeUnit", "0"}}},
        {"{\"Index\":37,\"FileNodeSensor\":\"18\",\"FileNode_3\":\"2\",\"FileNode_2\":\"1\"}",
         {{"ColorS", "12"}, {"ColorSType", "0"}, {"ColorSVar", "B"}}},
        // Without a chosen sensor the block's refresh takes the first registered one.
        {"{\"Index\":37,\"FileNodeSensor\":\"-1\",\"FileNode_3\":\"1\"}",
         {{"ColorS", "12"}, {"ColorSType", "1"}}},
        {"{\"Index\":40,\"FileNode_1\":\"4\",\"FileNodeSensor\":\"1\"}",
         {{"MasterSVar", "E"}, {"MasterS", "51"}}},
        {"{\"Index\":43}", {{"VirtualS", "146"}}},
        {"{\"Index\":44}", {{"VirtualS", "147"}}},
        {"{\"Index\":48,\"FileNodeSensor\":\"666666\"}",
         {{"SlaveSensorType", "0"}, {"SlaveSensorSlave", "hostComputer"}}},
        {"{\"Index\":49,\"FileNodeSensor\":\"3\",\"FileNode_1\":\"1\"}",
         {{"SlaveSensorType", "1"}, {"SlaveSensorSlave", "3"}, {"SlaveSensorVar", "B"}}},
        {"{\"Index\":52,\"FileNodeSensor\":\"2\",\"FileNode_2\":\"0\",\"FileNode_3\":\"1\",\"FileNode_4\":"
         "\"2\"}",
         {{"ColorSRGB", "2"}, {"ColorSRGBVarR", "A"}, {"ColorSRGBVarG", "B"}, {"ColorSRGBVarB", "C"}}},
    };
    // Sensor blocks keep only sensors the app has registered.
    registerSensor(18, 0x52);
    // Sensor 18 has to be registered before these two: the card without a chosen sensor expects
    // "12", which is 18 in hexadecimal, the first one registered.
    registerSensor(2, 0x52);
    registerSensor(3, 0x72);
    for (const Case& c : cases) {
        // Names the card in a failure message, as all cases share the same checks.
        SCOPED_TRACE(c.card);
        ElementBase* block = convert(c.card);
        ASSERT_NE(block, nullptr);
        for (const auto& [key, value] : c.values) EXPECT_EQ(block->value(key), value) << key;
    }
}

// 255 lies 127 above the middle and is cut to 100, 0 lies 128 below it and is cut to -100. 228
// reaches exactly 100 without cutting, which fixes the edge.
TEST_F(ConversionTest, SpeedsAreHeldToWhatTheBlockCanHold) {
    EXPECT_EQ(convert("{\"Index\":2,\"Speed\":255}")->value("speed"), "100");
    EXPECT_EQ(convert("{\"Index\":2,\"Speed\":0}")->value("speed"), "-100");
    EXPECT_EQ(convert("{\"Index\":30,\"Speed\":228}")->value("speed"), "100");
    // A speed stored with a fraction or as text leaves the block's own value.
    const std::string fresh = convert("{\"Index\":2}")->value("speed");
    // The comparison is with a card that has no speed at all, so the test holds whatever value a
    // new block starts with. Only a whole JSON number counts as a speed; neither 128.5 nor the
    // text "128" is rounded or parsed.
    EXPECT_EQ(convert("{\"Index\":2,\"Speed\":128.5}")->value("speed"), fresh);
    EXPECT_EQ(convert("{\"Index\":2,\"Speed\":\"128\"}")->value("speed"), fresh);
}

// A converted face is drawn once, when every value of its card is set: it shows what the
// same block shows with those values set by hand, never the layout's own texts.
TEST_F(ConversionTest, ConvertedBlocksShowTheirValuesAsBlocksSetByHand) {
    // The mix covers counts, times with decimals, choosers, a long number that widens its field, a
    // sound and switches.
    const char* const cards[] = {
        "{\"Index\":7,\"Text\":\"5\"}",
        "{\"Index\":11,\"Text\":\"2.25\"}",
        "{\"Index\":12,\"Text\":\"2.5\"}",
        "{\"Index\":15,\"FileNode_1\":\"3\",\"isVisible\":false}",
        "{\"Index\":17,\"FileNode_1\":\"1\",\"TextField_1\":\"98765\"}",
        "{\"Index\":19,\"FileNode_1\":\"2\",\"FileNode_2\":\">=\",\"TextField_1\":\"4\"}",
        "{\"Index\":21,\"FileNode_1\":13,\"isVisible\":false}",
        "{\"Index\":28,\"FileNode_1\":\"0\",\"Speed\":100,\"Text\":\"2\",\"isVisible\":false}",
    };
    for (const char* card : cards) {
        SCOPED_TRACE(card);
        ElementBase* converted = convert(card);
        ASSERT_NE(converted, nullptr);
        // The second block gets the converted block's own values through setValue, so any
        // difference comes from how the face was drawn and not from the values.
        ElementBase* byHand = ElementBase::createWithType(converted->getElementType());
        ASSERT_NE(byHand, nullptr);
        scene()->addChild(byHand);
        // All values are set before the first comparison, since a later value can still change
        // widths and shift its neighbours.
        for (ElementData* data : converted->getVecElementData()) byHand->setValue(data->key, data->value);
        for (ElementData* data : converted->getVecElementData()) {
            SCOPED_TRACE(data->key);
            engine::Node* shown = converted->parameterNode(data->key);
            engine::Node* expected = byHand->parameterNode(data->key);
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(DeviceElement::shownText(shown), DeviceElement::shownText(expected));
            // Width and place are compared as well as text, because a face drawn too early could
            // show the right text in the layout's old spacing.
            EXPECT_FLOAT_EQ(shown->getContentSize().width, expected->getContentSize().width);
            EXPECT_FLOAT_EQ(shown->getPositionX(), expected->getPositionX());
            auto* button = dynamic_cast<engine::ui::Button*>(shown);
            auto* expectedButton = dynamic_cast<engine::ui::Button*>(expected);
            // Parameters that are not buttons have no picture file to compare and skip this check.
            if (button && expectedButton) {
                EXPECT_EQ(button->getNormalFile(), expectedButton->getNormalFile());
            }
        }
        // The touch width and the sentence count belong to the block as a whole, so they are
        // compared once, outside the parameter loop.
        EXPECT_FLOAT_EQ(converted->getTouchRect().size.width, byHand->getTouchRect().size.width);
        EXPECT_EQ(converted->getSentenceCount(), byHand->getSentenceCount());
    }
}

// The choosers do not play the same part on each card. On card 13 FileNode_1 is the target and
// FileNode_4 the first operand, so this one reads C = A + B; on card 14 FileNode_1 is the first
// operand.
TEST_F(ConversionTest, VariablesArePluggedInAsVariableBlocks) {
    ElementBase* sum = convert(
        "{\"Index\":13,\"FileNode_1\":\"2\",\"FileNode_4\":\"0\",\"FileNode_3\":\"+\",\"FileNode_2\":\"1\"}");
    EXPECT_EQ(sum->value("AssVar3"), "C");
    EXPECT_EQ(sum->value("AssS"), "+");
    EXPECT_EQ(plugged(sum, "AssVar1"), "A");
    EXPECT_EQ(plugged(sum, "AssVar2"), "B");
    // The plugged block takes the place of the slot's own face, which is hidden beneath it.
    EXPECT_FALSE(sum->parameterNode("AssVar1")->isVisible());

    ElementBase* withNumber =
        convert("{\"Index\":14,\"FileNode_4\":\"1\",\"FileNode_1\":\"3\",\"TextField_1\":\"7\"}");
    // A typed number is stored as the slot's value and nothing is plugged in; only the operand
    // picked from the variable list becomes a block.
    EXPECT_EQ(withNumber->value("AssVar2"), "7");
    EXPECT_EQ(plugged(withNumber, "AssVar2"), "<none>");
    EXPECT_EQ(plugged(withNumber, "AssVar1"), "D");

    ElementBase* compare =
        convert("{\"Index\":18,\"FileNode_1\":\"1\",\"FileNode_2\":\"0\",\"FileNode_3\":\"<\"}");
    // The left side of a comparison is a plain value on the block, while the right side is a
    // plugged variable block. The card stores them the other way round: FileNode_2 is the left
    // side, FileNode_1 the right.
    EXPECT_EQ(compare->value("variable1"), "A");
    EXPECT_EQ(compare->value("equal"), "<");
    EXPECT_EQ(plugged(compare, "variable2"), "B");

    ElementBase* random =
        convert("{\"Index\":34,\"FileNode_1\":\"2\",\"TextField_1\":\"5\",\"FileNode_4\":\"1\"}");
    // The target is a plain value here too. Of the two operands the typed one is the text "5" and
    // the chosen one a plugged block.
    EXPECT_EQ(random->value("AssignmentVar3"), "C");
    EXPECT_EQ(random->value("AssignmentVar1"), "5");
    EXPECT_EQ(plugged(random, "AssignmentVar2"), "B");
}

TEST_F(ConversionTest, TheWalkLinksBlocksAsTheCardsWereLinked) {
    // The notes on what was left out are read by the user: the shipped English texts.
    CultrureService::getInstance()->init("skin001/en/data.xml");
    // The smallest program: a start card alone converts to one block with nothing after it.
    ElementBase* alone = program("{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\"}]}");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getElementType(), "BeginE");
    EXPECT_EQ(alone->getNextElement(), nullptr);

    // Below the start card stands an if/else card with a comparison, two waits in its first body
    // and an assignment in its second. A loop follows whose body begins with card 16, a kind
    // without a converter, with a wait hanging from it.
    ElementBase* first = program(
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":5,\"CentrArray\":[{\"Index\":18,\"FileNode_3\":"
        "\">\"}],"
        "\"GroupArray\":[[{\"Index\":12,\"Text\":\"1\",\"BottomArray\":[{\"Index\":12,\"Text\":\"2\"}]}],"
        "[{\"Index\":17,\"TextField_1\":\"3\"}],{},{},{}],"
        "\"BottomArray\":[{\"Index\":6,\"GroupArray\":[[{\"Index\":16,\"BottomArray\":[{\"Index\":12}]}],{},{"
        "}]}]}]}]}");
    ASSERT_NE(first, nullptr);
    ElementBase* choice = first->getNextElement();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getElementType(), "ConditionE1");
    // A following block is also a child node of the one before it, so the sequence is a node tree
    // as well as a linked list.
    EXPECT_EQ(choice->getParent(), first);
    ASSERT_NE(choice->getConditionElement(), nullptr);
    EXPECT_EQ(choice->getConditionElement()->getElementType(), "ConContainE");
    // The built-in true/false condition gives way once a real condition sits in the slot.
    EXPECT_FALSE(choice->getDefaultConElement()->isVisible());
    ElementBase* then = choice->getCenterElement1();
    ASSERT_NE(then, nullptr);
    ASSERT_NE(then->getNextElement(), nullptr);
    EXPECT_EQ(then->getNextElement()->value("time"), "2.0");
    // Every block of both bodies knows its container once the walk is done.
    EXPECT_EQ(then->getProCenterElement1(), choice);
    // The second block of the body is checked too, because setting the container on just the first
    // one would pass the line above.
    EXPECT_EQ(then->getNextElement()->getProCenterElement1(), choice);
    ASSERT_NE(choice->getCenterElement2(), nullptr);
    // The second body has its own pair of links; a block there answers through
    // getProCenterElement2, not getProCenterElement1.
    EXPECT_EQ(choice->getCenterElement2()->getProCenterElement2(), choice);
    // A loop whose body starts with a card that has no block keeps an empty body.
    ElementBase* loop = choice->getNextElement();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getElementType(), "LoopE");
    // The wait below card 16 could be converted on its own, but it is not moved up into the gap:
    // it is dropped together with the card it hangs from.
    EXPECT_EQ(loop->getCenterElement1(), nullptr);
    // One note covers the dropped card and its followers, so the list has a single entry for both.
    EXPECT_EQ(conversion_.getNotConverted(),
              (std::vector<std::string>{"card \u201cSensor reading\u201d and the card that hangs from it"}));
    // The start block, a container, a block inside a body and a block after the container must all
    // end in the same state.
    for (ElementBase* block : {first, choice, then, loop}) EXPECT_EQ(block->getCurState(), 2);
}

// The wording has three forms: the card alone, the card with one follower, and the card with a
// counted number of followers. Both languages run through the same five documents.
TEST_F(ConversionTest, WhatWasLeftOutIsToldInTheUsersLanguage) {
    struct Case {
        const char* language;
        const char* document;
        std::vector<std::string> notes;
    };
    const char* const oneBelow =
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":16,\"BottomArray\":[{\"Index\":12}]}]}]}";
    // Kind 99 has no title to quote, so its note falls back to the number. Two waits hang from it,
    // one below the other, and both are counted.
    const char* const twoBelow =
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":99,\"BottomArray\":[{\"Index\":12,"
        "\"BottomArray\":[{\"Index\":12}]}]}]}]}";
    const char* const alone = "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":16}]}]}";
    const char* const twoPrograms = "{\"array\":[{\"Index\":1},{\"Index\":1}]}";
    // A card with a title on its face, here a second start card under the first.
    const char* const titled = "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":1}]}]}";
    const Case cases[] = {
        {"en", oneBelow, {"card \u201cSensor reading\u201d and the card that hangs from it"}},
        {"en", twoBelow, {"card 99 and the 2 cards that hang from it"}},
        {"en", alone, {"card \u201cSensor reading\u201d"}},
        {"en", titled, {"card \u201cOn start\u201d"}},
        {"en", twoPrograms, {"a second program"}},
        {"ch",
         oneBelow,
         {"\u5361\u7247\u201c\u8bfb\u53d6\u4f20\u611f\u5668\u201d\u548c\u6302\u5728\u5b83\u4e0b\u9762\u7684"
          "\u5361\u7247"}},
        {"ch", twoBelow, {"\u5361\u7247 99\u548c\u6302\u5728\u5b83\u4e0b\u9762\u7684 2 \u5f20\u5361\u7247"}},
        {"ch", alone, {"\u5361\u7247\u201c\u8bfb\u53d6\u4f20\u611f\u5668\u201d"}},
        {"ch", titled, {"\u5361\u7247\u201c\u5f00\u59cb\u201d"}},
        {"ch", twoPrograms, {"\u7b2c\u4e8c\u4e2a\u7a0b\u5e8f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.document);
        // The language is loaded before converting, because the notes are put together from its
        // texts.
        CultrureService::getInstance()->init("skin001/" + std::string(c.language) + "/data.xml");
        // Dropping everything below the start card is no failure: the start block itself is still
        // returned.
        ASSERT_NE(program(c.document), nullptr);
        // One converter serves all the cases, so an exact match also shows that each conversion
        // begins with an empty list of notes.
        EXPECT_EQ(conversion_.getNotConverted(), c.notes);
    }
}

// Card 8 has no block of its own and is missing from the converter table. In a condition slot its
// switch is written into the container's default condition instead, false becoming "0", so the
// slot stays empty and no note is made.
TEST_F(ConversionTest, TheTrueFalseCardSetsTheDefaultCondition) {
    ElementBase* first = program(
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":4,\"CentrArray\":[{\"Index\":8,\"isVisible\":"
        "false}],"
        "\"GroupArray\":[{},{},{}]}]}]}");
    ASSERT_NE(first, nullptr);
    ElementBase* test = first->getNextElement();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->getConditionElement(), nullptr);
    ASSERT_NE(test->getDefaultConElement(), nullptr);
    EXPECT_EQ(test->getDefaultConElement()->value("con"), "0");
    EXPECT_TRUE(conversion_.getNotConverted().empty());
}

// A card holding a member twice (a file written by hand) converts by the first of each
// name, as reading a member by its name finds it: its kind, its values, its slots.
TEST_F(ConversionTest, ACardNamingAMemberTwiceConvertsByTheFirst) {
    // Each repeated member has a second value that would show. Taking the later ones would give a
    // wait instead of the test card, no comparison in its slot, variable C, an assignment in the
    // body, and card 15 instead of the loop below.
    ElementBase* first = program(
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":4,\"Index\":12,\"CentrArray\":[{\"Index\":19,"
        "\"FileNode_1\":\"1\",\"FileNode_1\":\"2\",\"TextField_1\":\"6\"}],\"CentrArray\":[{\"Index\":8,"
        "\"isVisible\":false}],\"GroupArray\":[[{\"Index\":12,\"Text\":\"2\",\"Text\":\"3\"}],{},{}],"
        "\"GroupArray\":[[{\"Index\":17}],{},{}],\"BottomArray\":[{\"Index\":7,\"Text\":\"5\"}],"
        "\"BottomArray\":[{\"Index\":15}]}]}]}");
    ASSERT_NE(first, nullptr);
    ElementBase* test = first->getNextElement();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->getElementType(), "ConditionE2");
    ASSERT_NE(test->getConditionElement(), nullptr);
    EXPECT_EQ(test->getConditionElement()->getElementType(), "ConContainE");
    // Position "1" is B; the repeated "2" would have been C.
    EXPECT_EQ(test->getConditionElement()->value("variable1"), "B");
    ASSERT_NE(test->getCenterElement1(), nullptr);
    EXPECT_EQ(test->getCenterElement1()->getElementType(), "DeltaTimeE");
    // The first text "2" wins over "3", which shows that the rule also holds for cards inside a
    // body.
    EXPECT_EQ(test->getCenterElement1()->value("time"), "2.0");
    ElementBase* loop = test->getNextElement();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getElementType(), "LoopE");
    EXPECT_EQ(loop->value("looptype"), "LoopCount_5");
    // The ignored duplicates are not reported as left out.
    EXPECT_TRUE(conversion_.getNotConverted().empty());
}

// A converted program is, node for node, what opening its saved text builds: the same
// faces, texts, values, places and sizes, the same plugged blocks and hidden slots.
TEST_F(ConversionTest, AConvertedProgramIsNodeForNodeWhatItsSavedTextOpensAs) {
    // The program names these sensors by id, and a sensor block keeps only registered ones, so
    // they have to exist before the conversion.
    registerSensor(18, 0x52);
    registerSensor(2, 0x52);
    registerSensor(3, 0x72);
    ElementBase* converted = program(kEveryKindProgram);
    ASSERT_NE(converted, nullptr);
    // An empty list shows that the whole program reached the comparison; a dropped card would be
    // absent from both trees and go unnoticed.
    EXPECT_TRUE(conversion_.getNotConverted().empty());

    // The written elements take their memory from this document's allocator, so the document is
    // declared first and outlives them.
    rapidjson::Document saved;
    rapidjson::Value elements = BlockGroupJson::writeElements(converted, saved.GetAllocator());
    ElementBase* opened = BlockGroupJson::readElements(elements, 2);
    ASSERT_NE(opened, nullptr);
    // Both trees hang directly from the same scene, so their surroundings cannot cause a
    // difference.
    scene()->addChild(opened);
    const std::string shown = describeTree(converted);
    // A plain text comparison covers all nodes at once; on failure the differing lines name the
    // node and the property.
    EXPECT_EQ(shown, describeTree(opened));
    // The walk saw the plugged variables and the hidden default condition.
    EXPECT_NE(shown.find("block=VariableE"), std::string::npos);
    // These two checks guard the comparison itself: if describeTree stopped short of plugged
    // blocks or hidden nodes, both texts would lack them and still be equal.
    EXPECT_NE(shown.find("hidden"), std::string::npos);
}

TEST_F(ConversionTest, DocumentsWithoutAStartCardFirstConvertToNothing) {
    CultrureService::getInstance()->init("skin001/en/data.xml");
    // In turn: no array, an empty one, an object in its place, a first card that is not a start
    // card, a kind given as text, and a document in the block format. Each must give null without
    // a crash.
    for (const char* text : {"{}", "{\"array\":[]}", "{\"array\":{}}", "{\"array\":[{\"Index\":12}]}",
                             "{\"array\":[{\"Index\":\"1\"}]}", "{\"ver\":\"1\",\"elementGroup\":[]}"}) {
        EXPECT_EQ(program(text), nullptr) << text;
    }
    // A second start card beside the first does not stop the conversion; the first program is
    // converted and the other only noted.
    ASSERT_NE(program("{\"array\":[{\"Index\":1},{\"Index\":1}]}"), nullptr);
    EXPECT_EQ(conversion_.getNotConverted(), (std::vector<std::string>{"a second program"}));
}

}  // namespace
