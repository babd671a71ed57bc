// Card-program documents: what saving writes, that loading gives the same cards back,
// and what loading makes of broken documents.
#include "CardTestKit.h"

#include "cards/CardDocument.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlSwitch.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using cardtest::CardTest;

// Builds card programs, saves them as text, opens them again and compares the text, the card tree
// and the compiled statements, then does the same with damaged input. placed() is passed to
// carddocument::load to supply new elements, while the caller makes the start card itself.
// DocumentTest::load() stores that card in ElementOperation, where save() finds it. Tests that
// open a program in a fresh editor first keep what they need as strings, then reset the
// singletons, refresh the text data and load, in that order. The last fixture takes the same kind
// of document through a file on disk.
ElementUnit* placed() { return ProgrammingData::getInstance()->createElement(); }

class DocumentTest : public CardTest {
protected:
    // Loads a document into a new start card, which becomes the editor's start card.
    ElementNormal* load(const std::string& text, carddocument::LoadReport* report = nullptr) {
        rapidjson::Document document;
        // Text that read() refuses gives nullptr before any card is created.
        if (!carddocument::read(document, text)) return nullptr;
        // The start card begins blank, with index 0, and gets its index from the document during
        // the load.
        ElementNormal* begin = pd()->createElement();
        if (!carddocument::load(document, begin, placed, report)) return nullptr;
        // Reached after a successful load alone, so a refused document leaves the previous start
        // card in place. save() writes from the card stored here.
        ElementOperation::getInstance()->setStartElement(begin);
        return begin;
    }
    // Needs a start card to be set already, by building a program on start() or by load().
    std::string save() { return carddocument::write(ElementOperation::getInstance()->getStartElement()); }

    // A program using every kind of member and link.
    void buildRichProgram() {
        // The settings below mostly differ from what a fresh card shows, so a value lost in saving
        // or loading changes the text instead of hiding behind a default.
        ElementNormal* set = card(17);
        var(set, "FileNode_1", 3);
        set->setFieldText("2.5");
        ElementNormal* choice = card(5);
        ElementNormal* compare = card(19);
        compare->setPickerTitle("FileNode_2", "<=");
        compare->setFieldText("7");
        // The comparison goes into the card's centre slot as its condition, separate from the
        // numbered slots filled below.
        choice->setChildrenCentr(compare);
        ElementNormal* drive = card(20);
        drive->setPickerTitle("FileNode_1", "Motor B");
        drive->getDial("FileNodeSpeed")->setValue(0.9f);
        // A quarter of the dial is 0.25 of 360 degrees, the angle of 90 that
        // LoadedCardsSitInTheirOwnSlots reads after loading.
        drive->getDial("FileNodeAngle")->setValue(0.25f);
        drive->setSwitchState(false);
        ElementNormal* light = card(22);
        // This mode uses a second colour, so both pickers carry values of their own.
        light->setPickerTitle("FileNode_1", "过渡");
        light->getColourPicker("FileNode_2")->setColor(engine::Color3B(255, 128, 0));
        light->getColourPicker("FileNode_3")->setColor(engine::Color3B(1, 2, 3));
        slot(choice, 0, chain({drive, light}));
        ElementNormal* loop = card(7);
        loop->setFieldText("3");
        ElementNormal* timer = card(36);
        timer->setPickerTitle("FileNode_1", "Timer2");
        // A fresh timer card is switched on, so off is the state that shows whether the member was
        // restored.
        timer->getOnOffSwitch()->setOn(false);
        ElementNormal* melody = card(47);
        melody->getActor()->setVectorStringData("0,2,120,0,12,0.500000;");
        ElementNormal* both = card(29);
        both->setPickerTitle("FileNode_1", "Unit3");
        // One speed dial of a card with two speeds is turned and the other left alone, so mixing
        // up the two sets of members would show.
        both->getDial("FileNodeSpeed_0")->setValue(0.1f);
        both->setFieldText("2", "Node_1");
        ElementNormal* sound = card(21);
        sound->setPickerTitle("FileNode_1", "Song5");
        sound->setPickerTitle("FileNode_2", "Cat2");
        ElementNormal* random = card(35);
        // Card 35 has two fields; changing Node_2 alone makes 4 and the default 1 tell them apart.
        random->setFieldText("4", "Node_2");
        slot(loop, 0, chain({timer, melody, both, sound, random}));
        // The loop already holds its own chain, so the program nests twice: slot 1 of the choice
        // holds the loop, whose slot 0 holds five linked cards.
        slot(choice, 1, loop);
        ElementNormal* steer = card(31);
        steer->getDial("FileNodeAngle")->setValue(0.5f);
        ElementNormal* count = card(15);
        count->setSwitchState(false);
        // The choice card is third in the main chain, two steps down from the start card.
        chain({start(), set, choice, steer, count});
    }
};

TEST_F(DocumentTest, SavingWritesMembersInOrderAndNestsChains) {
    ElementNormal* set = card(17);
    set->setFieldText("10");
    ElementNormal* test = card(4);
    ElementNormal* always = card(8);
    test->setChildrenCentr(always);
    chain({start(), set, test});
    // Each follower sits in its predecessor's BottomArray, and the last card has no such member.
    // The condition goes into CentrArray, and the three empty slots of card 4 are written as empty
    // objects, which keeps the slot positions.
    EXPECT_EQ(
        save(),
        "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":17,\"FileNode_1\":\"0\","
        "\"TextField_1\":\"10\",\"BottomArray\":[{\"Index\":4,\"CentrArray\":[{\"Index\":8,\"isVisible\":"
        "true}],"
        "\"GroupArray\":[{},{},{}]}]}]}]}");
}

TEST_F(DocumentTest, SaveLoadSaveGivesTheSameDocumentAndProgram) {
    registerSensor(2, 0x52);
    buildRichProgram();
    // The document and the compiled program are both kept as strings, since the editor's state is
    // reset before they are compared.
    const std::string document = save();
    const std::string text = compile();

    testsupport::resetAppSingletons();
    pd()->refreshTextData();
    // The sensor is registered again before loading, because a saved sensor comes back only if it
    // is registered by then.
    registerSensor(2, 0x52);
    carddocument::LoadReport report;
    ASSERT_NE(load(document, &report), nullptr);
    // An empty report means that no part of the document was dropped on the way in.
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(save(), document);
    // The compiled text is compared as well as the document, so the loaded cards must also behave
    // like the ones that were saved.
    EXPECT_EQ(compile(), text);
}

TEST_F(DocumentTest, LoadedCardsSitInTheirOwnSlots) {
    buildRichProgram();
    const std::string document = save();
    testsupport::resetAppSingletons();
    pd()->refreshTextData();
    ElementNormal* begin = load(document);
    ASSERT_NE(begin, nullptr);
    // Two steps down the main chain: the start card is followed by card 17, then by the choice
    // card.
    ElementUnit* choice = begin->getChildrenBottom()->getChildrenBottom();
    ASSERT_EQ(choice->getIndex(), 5);
    ASSERT_NE(choice->getChildrenCentr(), nullptr);
    EXPECT_EQ(choice->getChildrenCentr()->getIndex(), 19);
    // Links run both ways, so the condition must also name the choice card as its parent.
    EXPECT_EQ(choice->getChildrenCentr()->getElementParent(), choice);
    ElementUnit* then = choice->getElementImages()[0]->getChildrenElement();
    ElementUnit* otherwise = choice->getElementImages()[1]->getChildrenElement();
    ASSERT_NE(then, nullptr);
    ASSERT_NE(otherwise, nullptr);
    EXPECT_EQ(then->getIndex(), 20);
    // A card in a slot points back to the image it hangs from, not just to the card that owns the
    // slot.
    EXPECT_EQ(then->getAnnexImage(), choice->getElementImages()[0]);
    EXPECT_EQ(then->getChildrenBottom()->getIndex(), 22);
    EXPECT_EQ(otherwise->getIndex(), 7);
    // The program fills slots 0 and 1, so images 2 to 4 must have stayed empty.
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(choice->getElementImages()[i]->getChildrenElement(), nullptr);
    // Widget values came back: the light card is widened for its fade.
    EXPECT_EQ(then->getChildrenBottom()->getImageSize().width, 310);
    // The second colour picker is shown, as the saved fade carried a second colour.
    EXPECT_EQ(then->getChildrenBottom()->getElementNode()->getChildByName("FileNode_3")->isVisible(), true);
    EXPECT_EQ(then->getActor()->getAngle(), 90);
}

TEST_F(DocumentTest, UnknownVariablesAndPositionsOutsideTheLists) {
    ElementNormal* set = card(17);
    // No variable has this title, so there is no position to save and the card falls back to "0".
    set->setPickerTitle("FileNode_1", "gone");
    chain({start(), set});
    // The start card also writes "FileNode_1":"0", but BottomArray follows it there. Including
    // TextField_1 in the search ties the match to card 17.
    EXPECT_NE(save().find("\"FileNode_1\":\"0\",\"TextField_1\""), std::string::npos);

    testsupport::resetAppSingletons();
    pd()->refreshTextData();
    // Position 7 is past the start card's list and 99 past the variables. TextField_1 is absent,
    // so the field keeps its initial "1".
    ElementNormal* begin = load(
        "{\"array\":[{\"Index\":1,\"FileNode_1\":\"7\",\"BottomArray\":[{\"Index\":17,\"FileNode_1\":\"99\"}]"
        "}]}");
    ASSERT_NE(begin, nullptr);
    // Positions past the lists leave the pickers as they were built.
    EXPECT_EQ(begin->getPickerTitle("FileNode_1"), "Balance");
    EXPECT_EQ(begin->getChildrenBottom()->getPickerTitle("FileNode_1"), "Var A");
    EXPECT_EQ(begin->getChildrenBottom()->getFieldText(), "1");
}

TEST_F(DocumentTest, ASavedSensorComesBackOnlyWhenItIsRegisteredWithItsKind) {
    // Two sensors of different kinds, registered before the load so that the cards can find them.
    registerSensor(3, 0x33);
    registerSensor(4, 0x36);
    ElementNormal* begin = load(
        "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":40,\"FileNodeSensor\":\"4\","
        "\"BottomArray\":[{\"Index\":41,\"FileNodeSensor\":\"4\"}]}]}]}");
    ASSERT_NE(begin, nullptr);
    // Both cards ask for sensor 4. Card 41 gets it, while card 40 ends up on 3, the sensor of the
    // other kind, because the saved number alone is not enough.
    EXPECT_EQ(begin->getChildrenBottom()->getPickerTag("FileNodeSensor"), 3);
    EXPECT_EQ(begin->getChildrenBottom()->getChildrenBottom()->getPickerTag("FileNodeSensor"), 4);
}

TEST_F(DocumentTest, BrokenDocumentsLoadWhatCanBeLoaded) {
    struct Case {
        const char* name;
        const char* document;
        const char* text;  // of the loaded program
        // The number of entries expected in the load report, not the number of cards lost.
        std::size_t dropped;
    };
    // The statement text shows which value was used: the delay card multiplies its field by ten,
    // so "2" compiles to 20, and a "Text" of the wrong type leaves the default "1" and gives 10.
    // Children of the wrong type are skipped without a report entry. In the last case two entries
    // are dropped: the start card has no slots, and card 6 has slots 0 to 2, so its fourth entry
    // has nowhere to go.
    const Case cases[] = {
        {"children of the wrong type are ignored",
         "{\"array\":[{\"Index\":1,\"BottomArray\":5,\"CentrArray\":\"x\",\"GroupArray\":{}}]}",
         "begin(0)|0|1;end()|0|1;", 0},
        {"an unknown card emits nothing and what hangs from it is read",
         "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":99,\"BottomArray\":[{\"Index\":12,\"Text\":"
         "\"2\"}]}]}]}",
         "begin(0)|0|1;delay_100ms(20)|1|2;end()|0|2;", 0},
        {"an object without an index still links its subtree",
         "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}]}]}",
         "begin(0)|0|1;delay_100ms(30)|1|2;end()|0|2;", 0},
        {"a second start card is left out",
         "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":1}]},{\"Index\":1}]}",
         "begin(0)|0|1;end()|0|1;", 2},
        {"members of the wrong type keep the widgets' values",
         "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":12,\"Text\":5,\"BottomArray\":[{\"Index\":20,"
         "\"Speed\":\"x\",\"isVisible\":1}]}]}]}",
         "begin(0)|0|1;delay_100ms(10)|1|2;equip_motor_alone_control(1,128,180,1,0)|0|3;end()|0|3;", 0},
        {"a slot the card does not have",
         "{\"array\":[{\"Index\":1,\"GroupArray\":[[{\"Index\":12}]],\"BottomArray\":[{\"Index\":6,"
         "\"GroupArray\":[{},{},{},[{\"Index\":12}]]}]}]}",
         "begin(0)|0|1;loop_forever_begin()|0|2;loop_forever_end()|0|1;end()|0|3;", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a reset editor, so cards and the start card of the case before
        // cannot affect the compiled text.
        testsupport::resetAppSingletons();
        pd()->refreshTextData();
        carddocument::LoadReport report;
        // The document must still open despite its damage; a null start card ends the test here,
        // as nothing could be compiled.
        ASSERT_NE(load(c.document, &report), nullptr);
        EXPECT_EQ(compile(), c.text);
        EXPECT_EQ(report.dropped.size(), c.dropped);
    }
}

// Opened and saved again, a document keeps every card it held, "Index" first: a kind this
// app does not know keeps its index, and a card that could not be built (no index, or one
// that is no integer) is written with 0 and keeps what hangs from it.
TEST_F(DocumentTest, OpenedAndSavedAgainEveryCardStays) {
    struct Case {
        const char* name;
        const char* document;
        const char* saved;
        // Report entries expected from the first load. A missing index adds none, while an index
        // of the wrong type adds one, although both are saved as 0.
        std::size_t reported;
    };
    // The start cards already hold "FileNode_1":"0" because saving writes that member; without it
    // the saved text would differ from the input for a reason these cases are not about. Unknown
    // integers such as 999 and -3 survive unchanged, while "12" as a text and 12.5 both become 0.
    const Case cases[] = {
        {"a kind past the last card",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":56,\"BottomArray\":[{"
         "\"Index\":12,\"Text\":\"3\"}]}]}]}",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":56,\"BottomArray\":[{"
         "\"Index\":12,\"Text\":\"3\"}]}]}]}",
         0},
        {"a kind far past the last card, then a negative one",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":999,\"BottomArray\":[{"
         "\"Index\":-3,\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}]}]}]}",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":999,\"BottomArray\":[{"
         "\"Index\":-3,\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}]}]}]}",
         0},
        {"no index",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"BottomArray\":[{\"Index\":12,"
         "\"Text\":\"3\"}]}]}]}",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":0,\"BottomArray\":[{"
         "\"Index\":12,\"Text\":\"3\"}]}]}]}",
         0},
        {"an index that is a text",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":\"12\",\"BottomArray\":[{"
         "\"Index\":12,\"Text\":\"4\"}]}]}]}",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":0,\"BottomArray\":[{"
         "\"Index\":12,\"Text\":\"4\"}]}]}]}",
         1},
        {"an index that is a fraction, inside a loop's mouth",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":6,\"GroupArray\":[[{"
         "\"Index\":12.5,\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}],{},{}]}]}]}",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":6,\"GroupArray\":[[{"
         "\"Index\":0,\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}],{},{}]}]}]}",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetAppSingletons();
        pd()->refreshTextData();
        carddocument::LoadReport report;
        ASSERT_NE(load(c.document, &report), nullptr);
        EXPECT_EQ(report.dropped.size(), c.reported);
        EXPECT_EQ(save(), c.saved);
        // And once more: what was saved opens to the same document.
        testsupport::resetAppSingletons();
        pd()->refreshTextData();
        // This load starts from the saved text, so the index 0 written for a card that could not
        // be built must itself open and be saved as 0 again.
        ASSERT_NE(load(c.saved), nullptr);
        EXPECT_EQ(save(), c.saved);
    }
}

TEST_F(DocumentTest, DocumentsWithoutAStartCardOpenNothing) {
    for (const char* text : {"{}", "{\"array\":[]}", "{\"array\":[{\"Index\":12}]}", "{\"array\":{}}", "[1]",
                             "{\"array\":[5]}", "not json"}) {
        SCOPED_TRACE(text);
        // The editor is not reset between these texts, so the count is taken anew for each one.
        const std::size_t before = ElementOperation::getInstance()->getElementUnits().size();
        rapidjson::Document document;
        const bool parsed = carddocument::read(document, text);
        // Text that is no JSON may be refused by read(), and the rest by load(). Either is
        // accepted, as long as nothing opens.
        if (parsed) {
            ElementNormal* begin = pd()->createElement();
            EXPECT_FALSE(carddocument::load(document, begin, placed, nullptr));
            // A failed load must leave the given card blank, with its index still 0.
            EXPECT_EQ(begin->getIndex(), 0);
        }
        // The one extra element allowed is the start card created above; the loader may leave no
        // others behind.
        EXPECT_LE(ElementOperation::getInstance()->getElementUnits().size(), before + 1);
    }
}

TEST_F(DocumentTest, LongProgramsOpenAndTooDeepOnesAreRefused) {
    // A follower is nested inside the card before it, so the length of a program is also its depth
    // in the document: 1000 cards mean 999 nested BottomArrays.
    for (int cards : {101, 1000}) {
        SCOPED_TRACE(cards);
        testsupport::resetAppSingletons();
        pd()->refreshTextData();
        std::vector<ElementUnit*> program{start()};
        // Counting starts at 1 because start() is already in the list, so the total equals cards.
        for (int i = 1; i < cards; ++i) program.push_back(card(12));
        chain(program);
        const std::string document = save();
        const std::string text = compile();
        testsupport::resetAppSingletons();
        pd()->refreshTextData();
        ASSERT_NE(load(document), nullptr);
        EXPECT_EQ(compile(), text);
        EXPECT_EQ(save(), document);
    }
    std::string deep = "{\"array\":[{\"Index\":1";
    // Each turn opens an array and an object, so 2100 turns give 4200 further levels. The next
    // loop closes them in pairs, and the final "}]}" closes the start card, the outer array and
    // the root.
    for (int i = 0; i < 2100; ++i) deep += ",\"BottomArray\":[{\"Index\":3";
    for (int i = 0; i < 2100; ++i) deep += "}]";
    deep += "}]}";
    rapidjson::Document document;
    // The refusal comes from read(), before any card is built for the document.
    EXPECT_FALSE(carddocument::read(document, deep));
}

TEST_F(DocumentTest, AStartCardLinkedIntoItselfIsWrittenOnce) {
    ElementNormal* begin = start();
    ElementNormal* loop = card(6);
    chain({begin, loop});
    // This makes a cycle: the start card leads to the loop, whose first slot leads back to the
    // start card. Saving must stop there, and the expected text shows that slot as an empty
    // object.
    slot(loop, 0, begin);
    EXPECT_EQ(save(),
              "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":6,"
              "\"GroupArray\":[{},{},{}]}]}]}");
}

}  // namespace

namespace {

using cardtest::CardTest;

class GuideProgramTest : public CardTest {};

TEST_F(GuideProgramTest, AGuideFileBecomesTheStartCardOnlyWhenItHoldsACardProgram) {
    ASSERT_TRUE(dir().write("guide1.json",
                            "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":12,\"Text\":\"3\"}]}]}"));
    ASSERT_TRUE(dir().write("guide2.json", "{\"array\":{}}"));
    ASSERT_TRUE(dir().write("guide3.json", "{broken"));
    // The bad files come first, while no start card exists, so the null check proves that they set
    // none. guide4.json is never written and covers a missing file.
    for (const char* name : {"guide2.json", "guide3.json", "guide4.json"}) {
        pd()->jsonLoading(dir().file(name));
        EXPECT_EQ(ElementOperation::getInstance()->getStartElement(), nullptr) << name;
        // Stricter than the check on carddocument::load above: here not even a blank start card
        // may remain.
        EXPECT_TRUE(ElementOperation::getInstance()->getElementUnits().empty()) << name;
    }
    pd()->jsonLoading(dir().file("guide1.json"));
    ElementUnit* begin = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->getPositionX(), 950);
    // The field "3" compiles to a delay of 30, so the file's own values reached the cards.
    EXPECT_EQ(compile(), "begin(0)|0|1;delay_100ms(30)|1|2;end()|0|2;");
    // The card below is laid out under the start card.
    EXPECT_LT(begin->getChildrenBottom()->getPositionY(), begin->getPositionY());
    EXPECT_FALSE(pd()->logicLoading());
}

}  // namespace
