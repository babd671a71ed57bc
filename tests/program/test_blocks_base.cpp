// The block base: the type table, the factory, fresh-block defaults, links and
// the successor search.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "KitPaths.h"
#include "engine/FileUtils.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "program/blocks/GlobalFunctionBlocks.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;

// The table is checked in both directions, position to name and name to position, so a swapped
// pair or a duplicate fails with its position shown.
TEST(ElementTypeTable, HoldsTheNamesInTheirOrder) {
    const char* const expected[] = {
        "BeginE",
        "CopyE",
        "DeltaTimeE",
        "MusicE",
        "MidiE",
        "MidiChordE",
        "PercussionE",
        "EMTimeE",
        "EMKDTimeE",
        "EMPTimeE",
        "EMAngleE",
        "EMPAngleE",
        "EMCircleE",
        "EMTAE",
        "VarShowE",
        "DisconnectE",
        "VariableE",
        "NumberE",
        "WLColorSensorE",
        "ColorSensorE",
        "ColorSensorRGBE",
        "ColorSensorVTRGBE",
        "ColorSensorNTRGBE",
        "LaserSensorE",
        "FireSensorE",
        "CompassSensorE",
        "SixAxisSensorE",
        "SteeringSensorE",
        "CaSteeringSensorE",
        "PKSensorE",
        "TimerSensorE",
        "EMSensorE",
        "EMResetASensorE",
        "SlaveSensorE",
        "VirtualSensorE",
        "MasterSensorE",
        "VTimeSensorE",
        "VirBtnSensorE",
        "VarKeyValueE",
        "HIDKeyboardSensorE",
        "HIDMouseSensorE",
        "HIDMediaSensorE",
        "MICSensorE",
        "RockerBtnSensorE",
        "RockerBtnSensor2E",
        "SliderBtnSensorE",
        "RecordSensorE",
        "ConditionTrueE",
        "ConContainE",
        "ConContainCE",
        "ConditionE1",
        "ConditionE2",
        "LoopE",
        "LoopEndE",
        "BreakE",
        "VarAssignmentE",
        "VarSelfAssignmentE",
        "AssignmentE",
        "RanAssignmentE",
        "TrigE",
        "Trig2E",
        "GeneralFunE",
        "HumitureSE",
        "HallSE",
        "PhotosensitiveSE",
        "KeySE",
        "TiltSwitchSE",
        "VibrationSE",
        "NaturalGasSE",
        "PhotocouplerSE",
        "TouchSE",
        "BuzzerSE",
        "LEDSE",
        "RGBSE",
        "NixieTubeSE",
        "WifiSE",
        "RelaySE",
        "AdapterPlateSE",
        "ArdunioSE",
        "MicroBitSE",
        "InfraredPSE",
        "SmokeSE",
        "DryReedPipeSE",
        "LaserETSE",
        "LaserRTSE",
        "AtmosphericPSE",
        "ProgrammingEndE",
    };
    // Ties the list above to the table's size at compile time: a name added to just one of them
    // stops the build, and the loop below can't run past the array.
    static_assert(sizeof expected / sizeof expected[0] == sElementTpye::kCount);
    for (int i = 0; i < sElementTpye::kCount; ++i) {
        EXPECT_EQ(sElementTpye::at(i), expected[i]) << "position " << i;
        EXPECT_EQ(sElementTpye::indexOf(expected[i]), i) << expected[i];
    }
    // A position outside the table gives an empty name. The last name, ProgrammingEndE, is at 86,
    // so 87 is the first position past the end.
    EXPECT_EQ(sElementTpye::at(-1), "");
    EXPECT_EQ(sElementTpye::at(87), "");
    EXPECT_EQ(sElementTpye::indexOf("LoopEndE"), 53);
    // The lookup is case-sensitive, and an unknown name gives -1, which can't be mistaken for
    // position 0, BeginE.
    EXPECT_EQ(sElementTpye::indexOf("loopE"), -1);
}

TEST_F(BlockTest, FactoryBuildsFlowBlocksByExactName) {
    const char* names[] = {"BeginE", "ProgrammingEndE", "LoopE",      "LoopEndE",
                           "BreakE", "DeltaTimeE",      "DisconnectE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ElementBase* block = make(name);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getElementType(), name);
    }
}

// Being in the type table is not enough to be built: NumberE, RecordSensorE and RelaySE have
// positions there, yet the factory returns null for them. The others miss by case, by a trailing
// space or by being empty or unknown, so callers must check for null.
TEST_F(BlockTest, FactoryBuildsNothingForNamesWithoutABlock) {
    const char* names[] = {"loopE",          "LoopE ",  "",          "NumberE",    "RecordSensorE",
                           "PhotocouplerSE", "RelaySE", "ArdunioSE", "MicroBitSE", "NoSuchE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ElementBase::createWithType(name), nullptr);
    }
}

TEST_F(BlockTest, FreshBlockHasTheBaseDefaults) {
    ElementBase* wait = make("DeltaTimeE");
    ASSERT_NE(wait, nullptr);
    // -1 means not numbered yet; 0 would not do, because it is the number of a program's first
    // instruction.
    EXPECT_EQ(wait->getCurIndex(), -1);
    EXPECT_EQ(wait->getProIndex(), 0);
    EXPECT_EQ(wait->getNextIndex(), 0);
    EXPECT_EQ(wait->getSentenceCount(), 1);
    EXPECT_EQ(wait->getCurState(), 0);
    EXPECT_EQ(wait->getElementPosType(), 0);
    // The start block begins in state 2, the state in which a block's parameters can be opened,
    // while the wait block begins in state 0, that of a palette sample.
    EXPECT_EQ(make("BeginE")->getCurState(), 2);
}

TEST_F(BlockTest, AnUnaddedBlockDiesWithTheFrame) {
    ElementBase* block = ElementBase::createWithType("BreakE");
    ASSERT_NE(block, nullptr);
    // The single reference belongs to the frame and not to the caller. Traced: 1 after creation, 2
    // after retain, 1 again after step. Without the retain, step would destroy the block and the
    // next check would read freed memory; the final release gives back the test's own reference.
    EXPECT_EQ(block->getReferenceCount(), 1u);
    block->retain();
    step();
    EXPECT_EQ(block->getReferenceCount(), 1u);
    block->release();
}

// A statement block with nothing but the base rules.
class PlainBlock : public ElementBase {};

// Gives link tests blocks that have no parameters or second part of their own, so what is seen
// comes from the base class alone.
class LinkTest : public BlockTest {
protected:
    ElementBase* plain(int index = -1) {
        // Static because a block refers to its row for as long as it lives; a local row would be
        // gone when this helper returns.
        static const BlockRow row{"PlainE", &createBlock<PlainBlock>, "", {}};
        ElementBase* b = createBlock<PlainBlock>(row, "PlainE");
        // The scene now holds a reference, which keeps the block alive past the frame it was made
        // in.
        engine::Director::getInstance()->getRunningScene()->addChild(b);
        b->setCurIndex(index);
        return b;
    }
};

// Either end may set a link, and the other end is updated with it. The chain grows to a, b, c by
// one call from the front and one from the back, then is cut once from each side.
TEST_F(LinkTest, SettersKeepBothEndsOfALink) {
    ElementBase* a = plain();
    ElementBase* b = plain();
    ElementBase* c = plain();
    a->setNextElement(b);
    EXPECT_EQ(b->getProElement(), a);
    c->setProElement(b);
    EXPECT_EQ(b->getNextElement(), c);
    a->setNextElement(nullptr);
    EXPECT_EQ(a->getNextElement(), nullptr);
    // Cutting from a must also clear b's way back; otherwise b would still name a block that no
    // longer leads to it.
    EXPECT_EQ(b->getProElement(), nullptr);
    c->setProElement(nullptr);
    EXPECT_EQ(b->getNextElement(), nullptr);
    // Cutting a link that is not there changes nothing.
    a->setNextElementWithPro(nullptr);
    EXPECT_EQ(a->getNextElement(), nullptr);
    b->setNextElementWithPro(c);
    b->setNextElementWithPro(nullptr);
    EXPECT_EQ(c->getProElement(), nullptr);

    ElementBase* holder = plain();
    ElementBase* condition = plain();
    holder->setConditionElement(condition);
    EXPECT_EQ(condition->getProConditionElement(), holder);
    holder->setConditionElement(nullptr);
    EXPECT_EQ(condition->getProConditionElement(), nullptr);
    // The default condition uses the same back link as a plugged one, so a condition finds its
    // holder in one way whichever slot it fills.
    holder->setDefaultConElement(condition);
    EXPECT_EQ(condition->getProConditionElement(), holder);
}

// A body's container is stored in each block of the chain, not just in its head, so any of them
// can find its way out. Setting or clearing the head therefore has to walk the followers too.
TEST_F(LinkTest, BodyHeadMarksTheWholeChain) {
    ElementBase* container = make("LoopE");
    ElementBase* a = plain();
    ElementBase* b = plain();
    ElementBase* c = plain();
    a->setNextElement(b);
    b->setNextElement(c);
    container->setCenterElement1(a);
    for (ElementBase* x : {a, b, c}) EXPECT_EQ(x->getProCenterElement1(), container);
    container->setCenterElement1(nullptr);
    for (ElementBase* x : {a, b, c}) EXPECT_EQ(x->getProCenterElement1(), nullptr);
    // The marking runs forward from the given head: with b as head, b and c are marked, while a,
    // which comes before b, is left alone.
    container->setCenterElement2(b);
    EXPECT_EQ(b->getProCenterElement2(), container);
    EXPECT_EQ(c->getProCenterElement2(), container);
    EXPECT_EQ(a->getProCenterElement2(), nullptr);
    // Clearing the backward links of b also takes the body mark off c behind it. The forward links
    // stay, which is why a still finds c as its last block below.
    b->setAllProElementNullptr();
    EXPECT_EQ(c->getProCenterElement2(), nullptr);
    EXPECT_EQ(a->getLastElement(), c);
    EXPECT_EQ(c->getLastElement(), c);
}

// The number an instruction continues with comes from the block's own next block if there is one,
// and otherwise from the nearest enclosing container that has one.
TEST_F(LinkTest, SuccessorClimbsOutOfContainers) {
    // A lone top-level block keeps its nextIndex.
    ElementBase* lone = plain(3);
    lone->setNextIndex(7);
    lone->setProIndex(9);
    lone->resetProNextIndex();
    // With no next block and no container there is nothing to take a number from, so the 7 set
    // before is kept, while the previous index of 9 falls back to 0.
    EXPECT_EQ(lone->getNextIndex(), 7);
    EXPECT_EQ(lone->getProIndex(), 0);

    // Last block of a body whose container is followed by block 12.
    ElementBase* container = plain(4);
    ElementBase* follower = plain(12);
    ElementBase* last = plain(5);
    container->setNextElement(follower);
    last->setProCenterElement1(container);
    // Block 5 has no next block, so the search moves to its container, block 4, and takes the
    // number of the block after that, 12.
    last->resetProNextIndex();
    EXPECT_EQ(last->getNextIndex(), 12);
    EXPECT_EQ(last->getCenterNextElement(), follower);

    // Two containers deep, only the outer one has a next block.
    ElementBase* outer = plain(1);
    ElementBase* inner = plain(2);
    ElementBase* deep = plain(3);
    ElementBase* after = plain(20);
    outer->setNextElement(after);
    inner->setProCenterElement2(outer);
    deep->setProCenterElement1(inner);
    // The climb goes from block 3 to inner, block 2, which has nothing after it, then to outer,
    // block 1, whose next block is 20. It passes through a first body and a second body alike.
    deep->resetProNextIndex();
    EXPECT_EQ(deep->getNextIndex(), 20);

    // Its own next block comes first.
    ElementBase* next = plain(6);
    deep->setNextElement(next);
    // Now that block 6 follows directly, the search ends there and never reaches block 20 behind
    // the outer container.
    EXPECT_EQ(deep->getCenterNextElement(), next);
}

// Here a lies in b and b lies in a, and neither has a next block, so an unbounded climb would go
// round for ever. The search stops at a limit, logs it and returns null, and the next index keeps
// its old value of 5.
TEST_F(LinkTest, SuccessorSearchGivesUpOnACycleOfContainers) {
    ElementBase* a = plain(1);
    ElementBase* b = plain(2);
    ElementBase* block = plain(3);
    a->setProCenterElement1(b);
    b->setProCenterElement1(a);
    block->setProCenterElement1(a);
    block->setNextIndex(5);
    // Emptied first so that the message found below can only come from the searches made here.
    engine::Log::clearRecent();
    block->resetProNextIndex();
    EXPECT_EQ(block->getNextIndex(), 5);
    EXPECT_EQ(block->getCenterNextElement(), nullptr);
    EXPECT_TRUE(engine::Log::recentContains("loop ElementBase::getCenterNextElement max break"));
}

TEST_F(LinkTest, ProgramWalkIsBreadthFirst) {
    // start -> loop { w1 -> w2 } -> end -> w3
    ElementBase* begin = make("BeginE");
    ElementBase* loop = ElementBase::createWithType("LoopE");
    begin->insertAfter(loop);
    ElementBase* w1 = ElementBase::createWithType("DeltaTimeE");
    ElementBase* w2 = ElementBase::createWithType("DeltaTimeE");
    loop->insertBodyHead(1, w1);
    w1->insertAfter(w2);
    ElementBase* w3 = ElementBase::createWithType("BreakE");
    // The loop's next block is the end block it made itself, so what comes after the loop in the
    // program has to be inserted behind that end.
    loop->getNextElement()->insertAfter(w3);
    std::vector<ElementBase*> seen;
    GlobalFunction::ergodicNormalElement(begin, [&seen](ElementBase* b) {
        seen.push_back(b);
        return false;
    });
    // At each block the walk queues the next block before the body head. The loop queues its end
    // and then w1, the end queues w3 and w1 queues w2, so w3 is seen before w2 although w2 lies
    // inside the loop.
    EXPECT_EQ(seen, (std::vector<ElementBase*>{begin, loop, loop->getNextElement(), w1, w3, w2}));
    seen.clear();
    GlobalFunction::ergodicNormalElement(begin, [&seen](ElementBase* b) {
        seen.push_back(b);
        // A visitor that returns true ends the walk at once: the start block and the loop are
        // seen, and nothing after them.
        return b->getElementType() == "LoopE";
    });
    EXPECT_EQ(seen.size(), 2u);
    // The visitor is called without a check for an empty function, so passing null throws instead
    // of walking silently.
    EXPECT_THROW(GlobalFunction::ergodicNormalElement(begin, nullptr), std::bad_function_call);
}

TEST_F(LinkTest, TakingBlocksOutOfChains) {
    engine::Node* canvas = engine::Node::create();
    // The offset makes canvas and screen coordinates differ, so a removed block that kept its old
    // local position would show up in the position checks below.
    canvas->setPosition(engine::Vec2(100.0f, 300.0f));
    engine::Director::getInstance()->getRunningScene()->addChild(canvas);
    // Blocks taken out of a chain are given to this canvas as their new parent, so it must be set
    // before the first removal.
    ElementBase::setCanvasProvider([canvas] { return canvas; });

    // a -> b -> c: b alone leaves, c closes the gap.
    ElementBase* a = ElementBase::createWithType("DeltaTimeE");
    canvas->addChild(a);
    ElementBase* b = ElementBase::createWithType("DeltaTimeE");
    ElementBase* c = ElementBase::createWithType("DeltaTimeE");
    a->insertAfter(b);
    b->insertAfter(c);
    // Read before the removal, because b then changes its parent and its local position with it;
    // on the screen it must not jump.
    const engine::Vec2 bOnScreen = b->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    GlobalFunction::removeSelfFromParentElement(b, false);
    EXPECT_EQ(a->getNextElement(), c);
    EXPECT_EQ(c->getProElement(), a);
    EXPECT_EQ(c->getParent(), a);
    // A following block is a child node of the one before it, so this position is measured from a,
    // its new parent, and c has to be placed anew when b leaves.
    EXPECT_FLOAT_EQ(c->getPositionY(), -60.0f);
    EXPECT_EQ(b->getParent(), canvas);
    EXPECT_EQ(b->getNextElement(), nullptr);
    const engine::Vec2 bNow = b->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bNow.x, bOnScreen.x);
    EXPECT_FLOAT_EQ(bNow.y, bOnScreen.y);

    // A loop leaves with its end; the block after the end joins the previous block.
    ElementBase* loop = ElementBase::createWithType("LoopE");
    a->insertAfter(loop);
    ElementBase* end = loop->getNextElement();
    // The loop went in between a and c, so c now hangs behind the end block and not behind the
    // loop.
    EXPECT_EQ(end->getNextElement(), c);
    GlobalFunction::removeSelfFromParentElement(loop, false);
    EXPECT_EQ(a->getNextElement(), c);
    // The link from the loop to its end must survive the removal, while the end's link to c must
    // not; otherwise c would belong to two chains.
    EXPECT_EQ(loop->getNextElement(), end);
    EXPECT_EQ(end->getNextElement(), nullptr);

    // The head of a body: the second block becomes the head, at the body position.
    ElementBase* w1 = ElementBase::createWithType("DeltaTimeE");
    ElementBase* w2 = ElementBase::createWithType("DeltaTimeE");
    loop->insertBodyHead(1, w1);
    w1->insertAfter(w2);
    GlobalFunction::removeSelfFromParentElement(w1, false);
    EXPECT_EQ(loop->getCenterElement1(), w2);
    // As head of the body w2 has no previous block. It is held by the loop through the body link
    // and the parent node, so its old link to w1 has to go.
    EXPECT_EQ(w2->getProElement(), nullptr);
    EXPECT_EQ(w2->getParent(), loop);
    EXPECT_FLOAT_EQ(w2->getPositionX(), 14.0f);
    EXPECT_EQ(w1->getProCenterElement1(), nullptr);
    // The loop's frame follows the height of its body: 60 with the one wait block left, and 14
    // once the body is empty, as checked further down.
    EXPECT_FLOAT_EQ(static_cast<LoopElement*>(loop)->getImgConditionFrame4()->getContentSize().height, 60.0f);

    // With its followers: the chain stays together and lands on the canvas.
    GlobalFunction::removeFromParentElement(c, false);
    EXPECT_EQ(a->getNextElement(), nullptr);
    EXPECT_EQ(c->getParent(), canvas);
    GlobalFunction::removeFromParentElement(w2, false);
    EXPECT_EQ(loop->getCenterElement1(), nullptr);
    EXPECT_EQ(w2->getProCenterElement1(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<LoopElement*>(loop)->getImgConditionFrame4()->getContentSize().height, 14.0f);
    // The provider is shared by all blocks and points at this test's canvas, so it must not
    // outlive the test.
    ElementBase::setCanvasProvider(nullptr);
}

TEST_F(LinkTest, ParameterButtonOpensThePopupOfItsKindInAProgram) {
    std::vector<std::pair<int, engine::Node*>> opened;
    // Stands in for the real popup: it notes the kind and the button it was asked for and returns
    // a bare node, so the test sees the request without any popup drawing.
    ElementBase::setPopupFactory([&opened](int kind, engine::Node* button) {
        opened.emplace_back(kind, button);
        return engine::Node::create();
    });
    const int ended = static_cast<int>(engine::ui::Widget::TouchEventType::ENDED);
    const int moved = static_cast<int>(engine::ui::Widget::TouchEventType::MOVED);
    ElementBase* wait = make("DeltaTimeE");
    engine::Node* button = wait->parameterNode("time");
    wait->onParameterTouched(button, ended);
    EXPECT_TRUE(opened.empty()) << "a palette sample opens nothing";
    // From here the block counts as part of a program. The moved touch still opens nothing, so a
    // drag that starts on a button is not taken for a tap; the popup waits for the touch to end.
    wait->setCurState(2);
    wait->onParameterTouched(button, moved);
    EXPECT_TRUE(opened.empty());
    wait->onParameterTouched(button, ended);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, ImputShowNumber);
    EXPECT_EQ(opened[0].second, button);
    ElementBase* loop = make("LoopE");
    loop->setCurState(2);
    loop->onParameterTouched(loop->parameterNode("looptype"), ended);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, ImputShowLoop);
    // The switch and the start block open none.
    ElementBase* sw = make("DisconnectE");
    sw->setCurState(2);
    sw->onParameterTouched(sw->parameterNode("isDelayed"), ended);
    // The count stays at the two popups opened for the wait and the loop.
    EXPECT_EQ(opened.size(), 2u);
}

// Walks the block tables themselves, so a row added to a family is checked here without a change
// to the test.
TEST_F(BlockTest, EveryRowBuildsItsFace) {
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            SCOPED_TRACE(row.typeName);
            // The row that serves every board name is made through one of them.
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            ElementBase* block = make(name);
            ASSERT_NE(block, nullptr);
            // Compares addresses: the block must point at the table's own row and not at a copy of
            // it. This also shows that a board name led to the shared board row.
            EXPECT_EQ(block->getBlockRow(), &row);
            // A new block is followed only by the second part it made, which its row marks so
            // that the two leave a chain together.
            EXPECT_EQ(block->getNextElement() != nullptr, row.twoParts);
            for (const ParamRow& param : row.params) {
                ElementData* data = block->parameterData(param.key);
                ASSERT_NE(data, nullptr) << param.key;
                EXPECT_EQ(block->parameterNode(param.key)->getName(), param.button);
                // The record a block finds by key is the one its button carries.
                EXPECT_EQ(data, elementDataOf(block->parameterNode(param.key))) << param.key;
                EXPECT_EQ(data->getParent(), block->parameterNode(param.key)) << param.key;
            }
            // Every button of either map carries the record of its own key.
            for (const auto* nodes : {&block->getMapDefaulNode(), &block->getMapSelfNode()}) {
                for (const auto& [key, node] : *nodes) {
                    EXPECT_EQ(elementDataOf(node), block->parameterData(key)) << key;
                }
            }
            // A row with an empty layout text draws nothing, so there is no face to search.
            if (*row.layout) {
                ASSERT_NE(block->getLayoutRoot(), nullptr);
                // Every node of the width row is in the face.
                for (const RowSlot& slot : row.row) {
                    EXPECT_NE(block->getLayoutRoot()->findChildByName(slot.node), nullptr) << slot.node;
                }
                // Together with the search above, this rules out extra nodes as well as missing
                // ones.
                EXPECT_EQ(block->getVecElementNode().size(), row.row.size());
            }
        }
    }
}

TEST_F(BlockTest, EveryBlockFindsNoButtonForAKeyItLacks) {
    // Keys next to a block's own in the maps' order: one shorter, one longer, one
    // letter further on, and the empty key. None names a button unless it is a key.
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            SCOPED_TRACE(row.typeName);
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            ElementBase* block = make(name);
            ASSERT_NE(block, nullptr);
            std::set<std::string> keys;
            for (const ParamRow& param : row.params) keys.insert(param.key);
            std::vector<std::string> near{""};
            for (const std::string& key : keys) {
                // The empty key is already in the list, and taking the last letter of an empty
                // text is undefined.
                if (key.empty()) continue;
                std::string further = key;
                further.back() = static_cast<char>(further.back() + 1);
                // For the key time this adds tim, time_, timf and 0time. A lookup that took the
                // nearest key in order without comparing it would return a neighbour's button for
                // one of these.
                near.insert(near.end(), {key.substr(0, key.size() - 1), key + "_", further, "0" + key});
            }
            for (const std::string& key : near) {
                // A made-up key can turn out to be real: in ConContainCE, variable1 with its last
                // letter moved on is variable2. Such keys are left out, since they rightly have a
                // button.
                if (keys.count(key) == 0) EXPECT_EQ(block->parameterNode(key), nullptr) << key;
            }
        }
    }
}

TEST_F(BlockTest, EveryRowNamesItsSocketsByTheOneConstantOfEach) {
    // Compared as text, since this checks that the socket constants spell the same names as the
    // type table; the check below is about addresses.
    EXPECT_EQ(std::string(kNumberSocket), elementTypes().NumberE);
    EXPECT_EQ(std::string(kVariableSocket), elementTypes().VariableE);
    // A socket text typed again in a row is a copy that can drift: the constants themselves.
    auto isCopy = [](const char* text) {
        // The same text at another address means it was typed again. Null comes first because a
        // parameter may have no such text, and strcmp must not be given null.
        return text && ((std::strcmp(text, kNumberSocket) == 0 && text != kNumberSocket) ||
                        (std::strcmp(text, kVariableSocket) == 0 && text != kVariableSocket));
    };
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            for (const ParamRow& param : row.params) {
                EXPECT_FALSE(isCopy(param.dataType)) << row.typeName << " " << param.key;
                EXPECT_FALSE(isCopy(param.accepts)) << row.typeName << " " << param.key;
            }
        }
    }
}

// The editor's golden picture is made by desktop/block-families.txt: its blocks are named
// by row, and one of every family is among them.
TEST_F(BlockTest, TheEditorPictureScriptAddsAStatementBlockOfEveryFamily) {
    std::ifstream script(std::string(KIT_SOURCE_DIR) + "/desktop/block-families.txt");
    ASSERT_TRUE(script) << "no desktop/block-families.txt";
    std::vector<std::string> added;
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string verb, type;
        // Takes the first two words of a line and ignores the rest, so a line with fewer words or
        // another verb adds nothing.
        if (words >> verb >> type && verb == "add") added.push_back(type);
    }
    const std::vector<const BlockRows*>& families = blockFamilies();
    // Marks by position which families the script has covered; the positions match those in the
    // family list.
    std::vector<bool> shown(families.size(), false);
    for (const std::string& type : added) {
        SCOPED_TRACE(type);
        bool isRow = false;
        for (std::size_t f = 0; f < families.size(); ++f) {
            for (const BlockRow& row : *families[f]) {
                // The row that serves every board is named by a board.
                const bool named = row.anyBoard
                                       ? ProgrammingData::getInstance()->getMapBoardS().count(type) > 0
                                       : type == row.typeName;
                if (!named) continue;
                isRow = true;
                shown[f] = true;
            }
        }
        // Catches a misspelt or renamed block in the script, which would otherwise just be missing
        // from the picture.
        EXPECT_TRUE(isRow) << "names no row";
        ElementBase* block = make(type);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getElementPosType(), eElementPosStatement);
    }
    for (std::size_t f = 0; f < families.size(); ++f)
        EXPECT_TRUE(shown[f]) << "no block of the family of " << families[f]->front().typeName;
}

TEST_F(BlockTest, EveryBlockIsAShapeInItsFamilysColour) {
    // Picture of each block's frame, by family (in the factory's family order).
    std::vector<std::set<std::string>> frames;
    for (const BlockRows* family : blockFamilies()) {
        // Added before any row can be skipped, so that a family's position here stays the same as
        // in the factory's list even if none of its rows has a frame.
        frames.emplace_back();
        for (const BlockRow& row : *family) {
            // The layout is tested for empty text, while the frame may be null as well, so its
            // pointer is checked before it is read.
            if (!*row.layout || !row.frame || !*row.frame) continue;
            SCOPED_TRACE(row.typeName);
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            ElementBase* block = make(name);
            ASSERT_NE(block, nullptr);
            engine::Node* frame = block->getImgProgramFrame();
            ASSERT_NE(frame, nullptr);
            std::string picture;
            if (auto* image = dynamic_cast<engine::ui::ImageView*>(frame)) {
                picture = image->getRenderFile();
            } else if (auto* button = dynamic_cast<engine::ui::Button*>(frame)) {
                engine::Scale9Sprite* face = button->getRendererNormal();
                ASSERT_TRUE(face && face->getSprite() && face->getSprite()->getTexture());
                // A button frame is checked for a texture and not by file name, so it gets this
                // common mark. The comparison below leaves the mark out, or any two families with
                // button frames would seem to share a picture.
                picture = "button";
            }
            // A frame that is neither an image nor a button leaves the name empty and fails here
            // too.
            EXPECT_FALSE(picture.empty()) << "a frame without a picture cannot be seen";
            EXPECT_TRUE(picture == "button" || engine::FileUtils::getInstance()->isFileExist(picture))
                << picture;
            frames.back().insert(picture);
        }
    }
    // Flow, logic and motor blocks are told apart by their frames.
    ASSERT_GE(frames.size(), 3u);
    // Compares the pairs 0 and 1, 0 and 2, and 1 and 2. The size check just before keeps these
    // positions inside the list.
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t b = a + 1; b < 3; ++b) {
            for (const std::string& picture : frames[a]) {
                if (picture != "button") {
                    EXPECT_EQ(frames[b].count(picture), 0u) << picture;
                }
            }
        }
    }
}

TEST_F(BlockTest, SwitchShowsItsValueAsItsPicture) {
    ElementBase* sw = make("DisconnectE");
    auto* button = dynamic_cast<engine::ui::Button*>(sw->parameterNode("isDelayed"));
    ASSERT_NE(button, nullptr);
    // The button's pressed and disabled pictures serve as the two faces of the switch, and the
    // normal picture is set to one of them. A new switch shows the pressed one.
    EXPECT_EQ(button->getNormalFile(), button->getPressedFile());
    sw->parameterData("isDelayed")->value = "0";
    // Writing to the record alone redraws nothing, so the redraw is asked for here. The key does
    // not matter to this block: even an unknown one brings the picture up to date.
    sw->freshShow("anything");
    EXPECT_EQ(button->getNormalFile(), button->getDisabledFile());
    // Without this, the two comparisons above could both hold with a single picture and the switch
    // would look the same in both positions.
    EXPECT_NE(button->getPressedFile(), button->getDisabledFile());
    EXPECT_FALSE(button->isTouchEnabled());
}

}  // namespace
