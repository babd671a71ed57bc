// The melody card and its editor, worked by touches in the card editor: notes added after
// the cursor, the refusals, delete, preview, the tempo and instrument picker, and the
// melody text the card keeps.
#include "../program/EditorTestKit.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "cards/editor/ProgrammingMusicLayer.h"
#include "cards/editor/ProgrammingToolsSelectLayer.h"
#include "engine/AudioEngine.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Works the melody editor by touches and compares what it shows and plays with the text the card
// keeps. melodyCard places a card, open taps its button and waits for the keyboard, and then
// chooseLength and pressKey add notes after the cursor. A length has to be chosen before a key
// writes a note, and the card's text changes only on confirm. Each record in that text holds key,
// length, tempo, instrument, note number and seconds. byTag searches depth first, so a dialog's
// message is found however deep it lies.
engine::Node* byTag(engine::Node* root, int tag) {
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = byTag(child, tag)) return found;
    }
    return nullptr;
}

// Each test begins in the card editor and not in the melody editor, since the latter opens from
// the button of a card.
class MelodyEditor : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // the card editor.
        ASSERT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingGameScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
    }
    void TearDown() override {
        // The cards are removed before the base fixture is taken down, so no melody is carried
        // into the next test.
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
    }
    // A melody card below the start card, as a loaded program places it.
    ElementNormal* melodyCard(const std::string& melody = std::string()) {
        ElementNormal* card = ProgrammingData::getInstance()->createElement();
        card->initElementByIndex(47);
        ElementOperation::getInstance()->getStartElement()->addChildrenElement(card);
        ElementOperation::getInstance()->getStartElement()->orderChildren();
        // An empty argument leaves the card untouched, which lets a test see what a new card holds
        // by itself.
        if (!melody.empty()) card->getActor()->setVectorStringData(melody);
        return card;
    }
    // Taps the card's melody button and lets the keyboard's opening slide end.
    ProgrammingMusicLayer* open(ElementNormal* card) {
        auto* opener = dynamic_cast<engine::ui::Button*>(card->getElementNode()->getChildByName("Button_1"));
        EXPECT_NE(opener, nullptr);
        if (opener == nullptr || !tap(opener)) return nullptr;
        ProgrammingMusicLayer* editor = nullptr;
        // The editor is attached to the running scene and not to the card, so it is looked for
        // among the scene's children.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<ProgrammingMusicLayer*>(child)) editor = found;
        }
        advance(2.1f);
        return editor;
    }
    static bool editorShown() {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<ProgrammingMusicLayer*>(child) != nullptr) return true;
        }
        return false;
    }
    engine::ui::Button* widget(ProgrammingMusicLayer* editor, const std::string& name) {
        // Null both for an unknown name and for a node that is no button.
        return dynamic_cast<engine::ui::Button*>(testsupport::findNode(editor, name));
    }
    // The user scrolls the keyboard until the key shows, then presses it.
    bool pressKey(ProgrammingMusicLayer* editor, const std::string& name) {
        auto* keyboard =
            dynamic_cast<engine::ui::ScrollView*>(testsupport::findNode(editor, "bottomScrolView"));
        engine::Node* key = testsupport::findNode(editor, name);
        if (keyboard == nullptr || key == nullptr) return false;
        // Moves the keyboard so that the key comes to stand 100 from its left edge: for a key at x
        // 700 the container goes to -600, and -600 + 700 = 100. A key outside the visible part
        // could not be touched.
        keyboard->getInnerContainer()->setPositionX(-key->getPositionX() + 100);
        step();
        return tap(key);
    }
    // The number is the place in the length table: 0 is a whole note, 2 a quarter, 3 an eighth and
    // 4 a sixteenth.
    bool chooseLength(ProgrammingMusicLayer* editor, int length) {
        return tap(editor->getLengthToggle(length));
    }
    // The message of the dialog the editor shows, or "".
    static std::string dialogOf(ProgrammingMusicLayer* editor) {
        for (engine::Node* child : editor->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) {
                // The message sits somewhere below the dialog, not directly under it, hence the
                // deep search by tag.
                if (auto* message = dynamic_cast<engine::ui::Text*>(byTag(dialog, PopMenu::kMessageTag)))
                    return message->getString();
            }
        }
        return std::string();
    }
    static void closeDialogs(ProgrammingMusicLayer* editor) {
        // The loop runs over a copy of the child list, because removeFromParent() changes the
        // original while it is being walked.
        for (engine::Node* child : engine::NodeList(editor->getChildren())) {
            if (dynamic_cast<PopMenu*>(child) != nullptr) child->removeFromParent();
        }
    }
};

TEST(MelodyRecords, DurationsAndRecordTextFollowTempoAndLength) {
    // Seconds are 60 / tempo for a quarter, times 4 for a whole note, times the share of the
    // length. Tempo 120 with length 3 gives 0.5 * 4 * 0.125 = 0.25.
    struct Case {
        int tempo, length;
        float seconds;
    } cases[] = {
        {60, 2, 1.0f}, {120, 3, 0.25f}, {60, 0, 4.0f}, {140, 4, 60.0f / 140 * 4 * 0.0625f}, {200, 4, 0.075f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ProgrammingMusicLayer::durationOf(c.tempo, c.length), c.seconds);
    std::vector<MusicShowingLog> notes(2);
    notes[0].key = 0;
    notes[0].length = 2;
    notes[0].noteNumber = 0;
    notes[1].key = 21;
    notes[1].length = 2;
    notes[1].noteNumber = 1;
    // Tempo and instrument are arguments and not part of a note, so they are the same in all
    // records of a melody. The second record reads key 21, length 2, tempo 60, instrument 2, note
    // 1, one second.
    EXPECT_EQ(ProgrammingMusicLayer::melodyText(notes, 60, 2), "0,2,60,2,0,1.000000;21,2,60,2,1,1.000000;");
    EXPECT_EQ(ProgrammingMusicLayer::melodyText({}, 60, 0), "");
    // The note tables: the lowest C, its C sharp, the top B.
    EXPECT_EQ(whiteBtnTag[0], 0);
    EXPECT_EQ(blackBtnTag[0], 1);
    // White keys are numbered 0 to 20 over three octaves. Key 20 is 2 * 7 + 6, the B of the third
    // octave, and its note is 2 * 12 + 11 = 35.
    EXPECT_EQ(whiteBtnTag[20], 35);
    // The last of the 15 black keys stands by white key 19, the A just below the top B.
    EXPECT_EQ(blackBtnPosIndex[14], 19);
}

TEST_F(MelodyEditor, ANewCardKeepsNoMelodyAndConfirmingAtOnceWritesNone) {
    ElementNormal* card = melodyCard();
    EXPECT_EQ(card->getActor()->getVectorStringData(), "");
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    // Without a stored melody the editor starts at tempo 60 with the piano.
    EXPECT_EQ(widget(editor, "rhythmBtn")->getTitleText(), "60");
    EXPECT_EQ(widget(editor, "toolBtn")->getTitleText(), text("PIANO"));
    ASSERT_TRUE(tap(widget(editor, "sureBtn")));
    EXPECT_FALSE(editorShown());
    // Confirming without notes leaves the text empty, so the default tempo and instrument leave no
    // trace in the card.
    EXPECT_EQ(card->getActor()->getVectorStringData(), "");
}

TEST_F(MelodyEditor, KeysPressedAfterALengthWriteTheirRecordsWithTheChosenInstrument) {
    ElementNormal* card = melodyCard();
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    // A key before any length only lights the key.
    ASSERT_TRUE(pressKey(editor, "whiteBtn1"));
    EXPECT_TRUE(editor->getNotes().empty());
    EXPECT_EQ(widget(editor, "whiteBtn1")->getTitleColor(), engine::Color3B(239, 67, 75));
    ASSERT_TRUE(chooseLength(editor, 2));
    // Choosing a length writes nothing by itself, and the key pressed before it is not added
    // afterwards.
    EXPECT_TRUE(editor->getNotes().empty());
    ASSERT_TRUE(pressKey(editor, "whiteBtn1"));
    // The length stays chosen after a note, so a second key needs no new choice. Black keys are
    // numbered after the 21 white ones, which makes blackBtn1 key 21.
    ASSERT_TRUE(pressKey(editor, "blackBtn1"));
    ASSERT_EQ(editor->getNotes().size(), 2u);
    // Only the key pressed last is lit; the black key has taken the light from this one.
    EXPECT_EQ(widget(editor, "whiteBtn1")->getTitleColor(), engine::Color3B(255, 255, 255));
    // The instrument picker: ten entries, the piano marked; the guitar is entry 2.
    ASSERT_TRUE(tap(widget(editor, "toolBtn")));
    auto* picker = dynamic_cast<ProgrammingToolsSelectLayer*>(editor->getChildByName("toolPopupLayer"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(tap(testsupport::findNode(picker, "toolBtn2")));
    EXPECT_EQ(editor->getChildByName("toolPopupLayer"), nullptr);
    EXPECT_EQ(widget(editor, "toolBtn")->getTitleText(), text("GUITAR"));
    // The chosen instrument is kept in ProgrammingData, outside the editor, which is why its reset
    // is checked after the confirm.
    EXPECT_EQ(ProgrammingData::getInstance()->getMusicToolIndex(), 2);
    ASSERT_TRUE(tap(widget(editor, "sureBtn")));
    // The guitar was picked after both notes were in, yet both records carry it: the instrument
    // belongs to the whole melody.
    EXPECT_EQ(card->getActor()->getVectorStringData(), "0,2,60,2,0,1.000000;21,2,60,2,1,1.000000;");
    // Back to the first instrument, so the choice made for this card does not pass to the next
    // one.
    EXPECT_EQ(ProgrammingData::getInstance()->getMusicToolIndex(), 0);

    // Opened again, the editor shows the melody with its instrument; cancel keeps it.
    editor = open(card);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getNotes().size(), 2u);
    // A loaded melody puts the cursor on its last note, here note 1 of two, so new notes are added
    // at the end.
    EXPECT_EQ(editor->getCursor(), 1);
    EXPECT_EQ(widget(editor, "toolBtn")->getTitleText(), text("GUITAR"));
    ASSERT_TRUE(chooseLength(editor, 3));
    ASSERT_TRUE(pressKey(editor, "whiteBtn3"));
    ASSERT_TRUE(tap(widget(editor, "cancelBtn")));
    // The third note existed only in the editor. Cancel drops it and leaves the card's text as it
    // was.
    EXPECT_EQ(card->getActor()->getVectorStringData(), "0,2,60,2,0,1.000000;21,2,60,2,1,1.000000;");
}

TEST_F(MelodyEditor, NotesGoInAfterTheCursorAndTheStaffStartPutsThemFirst) {
    // Five quarter notes on the white keys 0-4.
    ElementNormal* card = melodyCard(
        "0,2,60,0,0,1.000000;1,2,60,0,2,1.000000;2,2,60,0,4,1.000000;"
        "3,2,60,0,5,1.000000;4,2,60,0,7,1.000000;");
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getNotes().size(), 5u);
    EXPECT_EQ(editor->getCursor(), 4);
    // A touch on note 2 puts the cursor there.
    ASSERT_TRUE(tap(editor->getNotes()[2].normalImage));
    EXPECT_EQ(editor->getCursor(), 2);
    // Copied before the insertion, because the note itself is moved to the right by it.
    const engine::Vec2 old3 = editor->getNotes()[3].normalImage->getPosition();
    ASSERT_TRUE(chooseLength(editor, 2));
    // Button names count from 1 and keys from 0, so whiteBtn11 writes key 10.
    ASSERT_TRUE(pressKey(editor, "whiteBtn11"));
    ASSERT_EQ(editor->getNotes().size(), 6u);
    // The cursor follows the new note: it goes in at 3, behind the cursor at 2, and the old note 3
    // moves on to 4. A further key would thus come after the new one.
    EXPECT_EQ(editor->getCursor(), 3);
    EXPECT_EQ(editor->getNotes()[3].key, 10);
    EXPECT_EQ(editor->getNotes()[4].key, 3);
    EXPECT_GT(editor->getNotes()[4].normalImage->getPositionX(), old3.x);
    // The staff's start: the next note comes before all others.
    ASSERT_TRUE(tap(testsupport::findNode(editor, "musicTopLog")));
    // -1 stands for the place before the first note, so inserting after the cursor means inserting
    // at index 0.
    EXPECT_EQ(editor->getCursor(), -1);
    ASSERT_TRUE(pressKey(editor, "whiteBtn21"));
    EXPECT_EQ(editor->getNotes().front().key, 20);
    EXPECT_EQ(editor->getNotes().front().noteNumber, 35);
    ASSERT_TRUE(tap(widget(editor, "sureBtn")));
    // rfind with start 0 matches only at the very beginning, so this checks that the record of the
    // new note comes first.
    EXPECT_EQ(card->getActor()->getVectorStringData().rfind("20,2,60,0,35,1.000000;", 0), 0u);
}

TEST_F(MelodyEditor, TooShortNotesAndTheTwentyFirstNoteAreRefusedWithTheirTexts) {
    // A stored melody at tempo 200 loads; a sixteenth key note would last 0.075 s.
    ElementNormal* card = melodyCard("0,2,200,0,0,0.300000;");
    ProgrammingMusicLayer* editor = open(card);
    // The stored 0.3 s agrees with the tempo: 60 / 200 for a quarter note.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(widget(editor, "rhythmBtn")->getTitleText(), "200");
    ASSERT_TRUE(chooseLength(editor, 4));
    ASSERT_TRUE(pressKey(editor, "whiteBtn5"));
    // The refused note is not added. The same length is accepted at a slower tempo, since only the
    // resulting seconds are judged.
    EXPECT_EQ(editor->getNotes().size(), 1u);
    EXPECT_EQ(dialogOf(editor), text("CANNOTPLAY"));
    // Closed so that the next dialogOf() cannot read this message again.
    closeDialogs(editor);
    // A rest always passes.
    ASSERT_TRUE(tap(widget(editor, "musicDelayBtn")));
    // The length is still 4, too short for a key at this tempo, but a rest is taken with it.
    ASSERT_EQ(editor->getNotes().size(), 2u);
    EXPECT_EQ(editor->getNotes()[1].noteNumber, -1);
    EXPECT_EQ(dialogOf(editor), "");

    // Twenty notes are the limit, rests included; a stored melody beyond it loads whole.
    std::string melody;
    // One record more than a user could enter by touches, so loading and adding are checked
    // against the limit separately.
    for (int i = 0; i < 21; ++i) melody += "-1,2,60,0,-1,1.000000;";
    ElementNormal* longer = melodyCard(melody);
    ASSERT_TRUE(tap(widget(editor, "cancelBtn")));
    editor = open(longer);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getNotes().size(), 21u);
    // The cursor is on the last note after loading, so this removes the 21st and leaves exactly
    // the limit.
    ASSERT_TRUE(tap(widget(editor, "deleteBtn")));
    ASSERT_EQ(editor->getNotes().size(), 20u);
    ASSERT_TRUE(chooseLength(editor, 2));
    ASSERT_TRUE(pressKey(editor, "whiteBtn1"));
    // At 20 notes the next one is refused, although its length is fine and the dialog names
    // another reason than before.
    EXPECT_EQ(editor->getNotes().size(), 20u);
    EXPECT_EQ(dialogOf(editor), text("BEYONDSUMLIMIT"));
}

TEST_F(MelodyEditor, ABrokenStoredMelodyLoadsWhatItCanAndConfirmsCleanRecords) {
    // A record without six fields, a key and a length outside their tables, then one good note.
    ElementNormal* card =
        melodyCard("garbage;1,2;77,2,60,0,0,1.000000;0,9,60,0,0,1.000000;4,3,80,1,7,0.375000;");
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    // Each bad record is skipped by itself: "garbage" and "1,2" lack fields, 77 is no key, 9 is no
    // length. The good one after them still loads.
    ASSERT_EQ(editor->getNotes().size(), 1u);
    EXPECT_EQ(editor->getNotes()[0].key, 4);
    // The tempo comes from the record that was accepted, not from the 60 in the skipped ones.
    EXPECT_EQ(widget(editor, "rhythmBtn")->getTitleText(), "80");
    ASSERT_TRUE(tap(widget(editor, "sureBtn")));
    // Confirming writes only what was loaded, so the broken records are gone from the card. The
    // time fits as well: 60 / 80 * 4 * 0.125 = 0.375.
    EXPECT_EQ(card->getActor()->getVectorStringData(), "4,3,80,1,7,0.375000;");
}

TEST_F(MelodyEditor, DeleteTakesTheNoteAtTheCursorAndNothingBeforeTheFirst) {
    ElementNormal* card = melodyCard("0,2,60,0,0,1.000000;");
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    engine::Node* line = testsupport::findNode(editor, "blinkLine");
    // The blinking line shows the cursor. With a note loaded it stands behind that note and not at
    // its home place.
    EXPECT_NE(line->getPosition(), editor->getBlinkHome());
    ASSERT_TRUE(tap(testsupport::findNode(editor, "musicTopLog")));
    ASSERT_TRUE(tap(widget(editor, "deleteBtn")));
    // With the cursor before the first note there is nothing to delete, so the note behind it
    // stays.
    EXPECT_EQ(editor->getNotes().size(), 1u);
    ASSERT_TRUE(tap(editor->getNotes()[0].normalImage));
    ASSERT_TRUE(tap(widget(editor, "deleteBtn")));
    EXPECT_TRUE(editor->getNotes().empty());
    // Removing the only note puts the cursor back to -1 and the line to its home place, the same
    // state as in an empty editor.
    EXPECT_EQ(editor->getCursor(), -1);
    EXPECT_EQ(line->getPosition(), editor->getBlinkHome());
    // Deleting in an empty melody has to be harmless, so it is pressed once more.
    ASSERT_TRUE(tap(widget(editor, "deleteBtn")));
    EXPECT_TRUE(editor->getNotes().empty());
}

TEST_F(MelodyEditor, PreviewLightsEachNoteAfterTheOneBeforeAndLocksEditing) {
    ElementNormal* card = melodyCard("0,2,60,0,0,1.000000;-1,2,60,0,-1,1.000000;2,2,60,0,4,1.000000;");
    ProgrammingMusicLayer* editor = open(card);
    ASSERT_NE(editor, nullptr);
    // Opening the editor may already have made sounds; clearing the list leaves only those of the
    // preview.
    engine::AudioEngine::getInstance()->clearCalls();
    auto pianos = [] {
        std::vector<std::string> played;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) {
            // Keeps the file name after the last slash. A path without a slash stays whole,
            // because npos + 1 wraps round to 0.
            if (call.operation == "playEffect" && call.path.find("piano") != std::string::npos)
                played.push_back(call.path.substr(call.path.rfind('/') + 1));
        }
        return played;
    };
    ASSERT_TRUE(tap(widget(editor, "previewBtn")));
    EXPECT_EQ(widget(editor, "previewBtn")->getTitleText(), text("StopPreviewBtnTitle"));
    EXPECT_FALSE(widget(editor, "deleteBtn")->isTouchEnabled());
    advance(0.15f);
    // The first note does not light at once: it is still dark after 0.15 s and lit at 0.25 s.
    EXPECT_FALSE(editor->getNotes()[0].highlightImage->isVisible());
    advance(0.1f);
    EXPECT_TRUE(editor->getNotes()[0].highlightImage->isVisible());
    // File numbers count from 1, so note 0 plays piano1 and note 4 plays piano5.
    EXPECT_EQ(pianos(), std::vector<std::string>{"piano1.wav"});
    // The time is now 1.25 s. Each note lasts one second, so the second one has taken over.
    advance(1.0f);
    EXPECT_TRUE(editor->getNotes()[1].highlightImage->isVisible());
    // The rest is silent.
    EXPECT_EQ(pianos(), std::vector<std::string>{"piano1.wav"});
    advance(1.0f);
    EXPECT_TRUE(editor->getNotes()[2].highlightImage->isVisible());
    EXPECT_EQ(pianos(), (std::vector<std::string>{"piano1.wav", "piano5.wav"}));
    // This makes 3.3 s in all. The first note began by 0.25 s and the three last 3 s, so the
    // preview has ended by itself.
    advance(1.05f);
    EXPECT_EQ(widget(editor, "previewBtn")->getTitleText(), text("PreviewBtnTitle"));
    EXPECT_FALSE(editor->getNotes()[0].highlightImage->isVisible());
    // The editing buttons locked at the start must be freed when the preview runs out, not only
    // when it is stopped by hand.
    EXPECT_TRUE(widget(editor, "deleteBtn")->isTouchEnabled());
    EXPECT_FALSE(editor->getIsPlaying());
    // A further press starts again at once.
    ASSERT_TRUE(tap(widget(editor, "previewBtn")));
    EXPECT_TRUE(editor->getIsPlaying());
    // The same button stops a running preview, so this press ends what the one before began.
    ASSERT_TRUE(tap(widget(editor, "previewBtn")));
    EXPECT_FALSE(editor->getIsPlaying());
}

TEST_F(MelodyEditor, TheTempoPickerMarksTheCurrentTempoAndClosesOnATouchOutside) {
    ProgrammingMusicLayer* editor = open(melodyCard());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(tap(widget(editor, "rhythmBtn")));
    auto* picker = dynamic_cast<ProgrammingToolsSelectLayer*>(editor->getChildByName("toolPopupLayer"));
    ASSERT_NE(picker, nullptr);
    std::vector<engine::ui::Button*> entries;
    // Asks for more names than the tempo picker has, so that an eighth entry would be noticed and
    // not just overlooked.
    for (int i = 0; i < 10; ++i) {
        if (auto* entry = dynamic_cast<engine::ui::Button*>(
                testsupport::findNode(picker, "toolBtn" + std::to_string(i))))
            entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), 7u);
    // Four a row, then three below.
    EXPECT_EQ(entries[3]->getPositionY(), entries[0]->getPositionY());
    // Entry 4 begins the second row: under entry 0 with the same x, and lower because y grows
    // upwards.
    EXPECT_LT(entries[4]->getPositionY(), entries[0]->getPositionY());
    EXPECT_EQ(entries[4]->getPositionX(), entries[0]->getPositionX());
    EXPECT_EQ(entries[2]->getTitleText(), "60");
    // Entry 2 is the current tempo 60, so it alone of the two entries compared has the marked
    // picture.
    EXPECT_NE(entries[2]->getNormalFile().find("musicCurrentTool.png"), std::string::npos);
    EXPECT_EQ(entries[1]->getNormalFile().find("musicCurrentTool.png"), std::string::npos);
    // Outside the panel: closed, nothing chosen.
    testsupport::tapAt(engine::Director::getInstance()->getVisibleOrigin() + engine::Vec2(5, 5));
    step();
    EXPECT_EQ(editor->getChildByName("toolPopupLayer"), nullptr);
    // Closing by a touch outside must not count as a choice, so the tempo is unchanged.
    EXPECT_EQ(widget(editor, "rhythmBtn")->getTitleText(), "60");
    ASSERT_TRUE(tap(widget(editor, "rhythmBtn")));
    picker = dynamic_cast<ProgrammingToolsSelectLayer*>(editor->getChildByName("toolPopupLayer"));
    ASSERT_NE(picker, nullptr);
    // Entry 5 is tempo 120, which follows the same steps of 20 as entry 2 with 60.
    ASSERT_TRUE(tap(testsupport::findNode(picker, "toolBtn5")));
    EXPECT_EQ(widget(editor, "rhythmBtn")->getTitleText(), "120");
    ASSERT_TRUE(chooseLength(editor, 3));
    ASSERT_TRUE(pressKey(editor, "whiteBtn1"));
    ASSERT_TRUE(tap(widget(editor, "sureBtn")));
    // The card was not kept in a variable, so it is reached as the one below the start card. Its
    // record shows the new tempo and the time worked out from it: 60 / 120 * 4 * 0.125 = 0.25.
    EXPECT_EQ(ElementOperation::getInstance()
                  ->getStartElement()
                  ->getChildrenBottom()
                  ->getActor()
                  ->getVectorStringData(),
              "0,3,120,0,0,0.250000;");
}

TEST(MelodyPickerNames, OutOfRangeEntriesFallBackToTheFirst) {
    EXPECT_EQ(ProgrammingToolsSelectLayer::getRhythmNameByIndex(0), "20");
    EXPECT_EQ(ProgrammingToolsSelectLayer::getRhythmNameByIndex(6), "140");
    // The last tempo has index 6, so 7 is the first one too many and gives entry 0, "20".
    EXPECT_EQ(ProgrammingToolsSelectLayer::getRhythmNameByIndex(7), "20");
    // A negative index falls back in the same way. It is compared with entry 0 itself, so the test
    // does not depend on how the instrument is named.
    EXPECT_EQ(ProgrammingToolsSelectLayer::getToolsNameByIndex(-1),
              ProgrammingToolsSelectLayer::getToolsNameByIndex(0));
}

}  // namespace
