// The note, chord, stored-sound and percussion blocks: tables, statement
// counts and exact instructions.
#include <gtest/gtest.h>

#include "DeviceTestKit.h"
#include "app/base/JsonRead.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/MusicBlocks.h"
#include "program/blocks/ProgramCompiler.h"

namespace {

using devicetest::DeviceTest;
using Lines = std::vector<std::string>;
using Touch = engine::ui::Widget::TouchEventType;

class MusicBlocks : public DeviceTest {};

// Byte 3 is the instrument's program number, byte 4 the key and byte 6 the channel. Note positions
// climb a major scale, not semitones: position 0 is key 48 (30), 3 is 53 (35), 7 is 60 (3C, an
// octave up) and 20 is 83 (53).
TEST_F(MusicBlocks, NotesPlayTheirInstrumentsAndChannels) {
    struct Case {
        const char* instrument;
        const char* note;
        const char* channel;
        // The last two bytes hold the next statement and the two before them the pro statement,
        // high byte first.
        const char* bytes;  // next 7, pro 0
    };
    const Case cases[] = {
        {"0", "0", "0", "2B 00 00 30 7F 00 00 00 00 00 00 00 00 07"},
        {"5", "20", "9", "2B 00 48 53 7F 09 00 00 00 00 00 00 00 07"},
        {"1", "7", "1", "2B 00 0A 3C 7F 01 00 00 00 00 00 00 00 07"},
        {"8", "13", "2", "2B 00 2E 47 7F 02 00 00 00 00 00 00 00 07"},
        {"2", "3", "300", "2B 00 20 35 7F 2C 00 00 00 00 00 00 00 07"},
        // Indexes outside the tables (an edited program): the first entries.
        {"12", "-3", "0", "2B 00 00 30 7F 00 00 00 00 00 00 00 00 07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + " " + c.note + " " + c.channel);
        // A new block for each case, so no value is left over from the case before.
        ElementBase* note = make("MidiE");
        note->setValue("midiTypeType", c.instrument);
        note->setValue("midiType", c.note);
        note->setValue("MidiTime", c.channel);
        // The channel is kept and shown as typed; only the instruction narrows it to one byte. 300
        // stays "300" in the block but is sent as 300 - 256 = 44, or 2C.
        EXPECT_EQ(note->value("MidiTime"), c.channel);
        EXPECT_EQ(shown(note, "MidiTime"), c.channel);
        EXPECT_EQ(emitOne(note, 7, 0), c.bytes);
    }
    ElementBase* note = make("MidiE");
    EXPECT_EQ(shown(note, "midiTypeType"), "Piano");
    note->setValue("midiTypeType", "5");
    EXPECT_EQ(shown(note, "midiTypeType"), "Flute");
    EXPECT_EQ(MidiElement::getToolsNameByIndex(5), "Flute");
    // The note's face is a picture, not text, so the test looks for the image node under the
    // parameter's node and checks its scale.
    engine::Node* picture = note->parameterNode("midiType")->getChildByName("numImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.6f);
    EXPECT_EQ(note->getSentenceCount(), 1);
}

// A chord yields two statements for each string it sounds, a note and a pause, so its statement
// count depends on the chord chosen. C has 12 statements for six strings, Dm has 8 for four.
TEST_F(MusicBlocks, ChordsPlayEachStringWithAPauseAfterIt) {
    ElementBase* chord = make("MidiChordE");
    EXPECT_EQ(chord->getSentenceCount(), 12);
    EXPECT_EQ(shown(chord, "MidiChordChord"), "C");
    EXPECT_EQ(shown(chord, "MidiChordTime"), "1.0s");
    chord->setValue("MidiChordChord", "1");
    chord->setValue("MidiChordTime", "0.5");
    EXPECT_EQ(chord->getSentenceCount(), 8);
    EXPECT_EQ(shown(chord, "MidiChordChord"), "Dm");
    // The block's own index must be set before emitting, because the links inside the chord are
    // counted from it. From index 10, eight statements fill 10 to 17, and the last one leads to 18
    // (12 hex), the next index passed in.
    chord->setCurIndex(10);
    // Each note leads to the pause after it. A pause carries its own index as the pro link and the
    // following statement as the next: the first pause is statement 11, so it ends in 00 0B 00 0C.
    // The 05 in its fourth byte is 0.5 s in tenths. The channel byte runs from 2 to 5 here, one
    // for each string.
    EXPECT_EQ(emit(chord, 18, 0), (Lines{
                                      "2B 00 18 3E 7F 02 00 00 00 00 00 00 00 0B",
                                      "A4 01 00 05 00 00 00 00 00 00 00 0B 00 0C",
                                      "2B 00 18 45 7F 03 00 00 00 00 00 00 00 0D",
                                      "A4 01 00 05 00 00 00 00 00 00 00 0D 00 0E",
                                      "2B 00 18 4A 7F 04 00 00 00 00 00 00 00 0F",
                                      "A4 01 00 05 00 00 00 00 00 00 00 0F 00 10",
                                      "2B 00 18 4D 7F 05 00 00 00 00 00 00 00 11",
                                      "A4 01 00 05 00 00 00 00 00 00 00 11 00 12",
                                  }));
    // One entry for each chord position, twice the number of its strings. The count and the
    // emitted lines are compared separately, since numbering relies on the count while the program
    // holds the lines; if they differed, later links would point at the wrong statement.
    const int counts[] = {12, 8, 12, 12, 12, 12, 10};
    for (int i = 0; i < 7; ++i) {
        chord->setValue("MidiChordChord", std::to_string(i));
        EXPECT_EQ(chord->getSentenceCount(), counts[i]) << i;
        EXPECT_EQ(emit(chord, 30, 0).size(), static_cast<std::size_t>(counts[i])) << i;
    }
    EXPECT_EQ(shown(chord, "MidiChordChord"), "Am");
}

// A negative time loses its sign when it is set, so the stored value, the face and the instruction
// agree: -1.5 becomes 1.5, sent as 15 tenths (0F). Text that is not a number becomes 0.0.
TEST_F(MusicBlocks, RhythmIsStoredAsItsMagnitude) {
    ElementBase* chord = make("MidiChordE");
    chord->setValue("MidiChordTime", "-1.5");
    EXPECT_EQ(chord->value("MidiChordTime"), "1.5");
    EXPECT_EQ(shown(chord, "MidiChordTime"), "1.5s");
    // Element 1 is the pause after the first string; element 0 is the note itself.
    EXPECT_EQ(emit(chord, 20, 0)[1].substr(0, 14), "A4 01 00 0F 00");
    // Only the low 16 bits of the tenths travel.
    chord->setValue("MidiChordTime", "7000");
    // 7000 s is 70000 tenths, 11170 in hex, of which 1170 is left in the two bytes.
    EXPECT_EQ(emit(chord, 20, 0)[1].substr(0, 14), "A4 01 11 70 00");
    chord->setValue("MidiChordTime", "slow");
    EXPECT_EQ(chord->value("MidiChordTime"), "0.0");
}

// The wait is a second statement whose length belongs to the sound: 26 tenths (1A) for sound 29
// and 9 tenths for sound 21. With the switch off, only the sound is left.
TEST_F(MusicBlocks, StoredSoundPlaysAndWaits) {
    ElementBase* music = make("MusicE");
    EXPECT_EQ(music->value("musicType"), "29");
    // extraValue on the sound parameter holds the group the sound belongs to, here group 0.
    EXPECT_EQ(elementDataOf(music->parameterNode("musicType"))->extraValue, "0");
    EXPECT_EQ(shown(music, "musicTypeType"), "Animals");
    EXPECT_EQ(shown(music, "musicType"), "Sound 12");
    EXPECT_EQ(music->getSentenceCount(), 2);
    music->setCurIndex(4);
    EXPECT_EQ(emit(music, 6, 0), (Lines{"2A 00 01 0F 1D 02 00 00 00 00 00 00 00 05",
                                        "A4 01 00 1A 00 00 00 00 00 00 00 05 00 06"}));

    touch(music, "isDelayed", Touch::ENDED);
    EXPECT_EQ(music->getSentenceCount(), 2) << "a palette sample does not change";
    // The touch handler acts only once the block is part of a program, so the state has to change
    // before the second touch can flip the switch.
    music->setCurState(eElementStateProgram);
    touch(music, "isDelayed", Touch::ENDED);
    EXPECT_EQ(music->value("isDelayed"), "0");
    EXPECT_EQ(music->getSentenceCount(), 1);
    // Without the pause the sound at index 4 leads straight to the next index passed in, 5, so the
    // line equals the first one of the pair above.
    EXPECT_EQ(emit(music, 5, 0), (Lines{"2A 00 01 0F 1D 02 00 00 00 00 00 00 00 05"}));

    ElementBase* short21 = make("MusicE");
    short21->setValue("musicTypeType", "1");
    short21->setValue("musicType", "21");
    short21->setCurIndex(0);
    EXPECT_EQ(emit(short21, 2, 0), (Lines{"2A 00 01 0F 15 00 00 00 00 00 00 00 00 01",
                                          "A4 01 00 09 00 00 00 00 00 00 00 01 00 02"}));
}

// A saved wait switch of any text but "0" waits, as its picture shows: the block counts
// and emits the pause after the sound, and saves the switch as on.
TEST_F(MusicBlocks, AStoredSoundSavedWithAnyWaitButOffWaits) {
    rapidjson::Document doc;
    // Two linked blocks as a saved group holds them: nextE and proE are positions in the array, so
    // the start block at 0 points to the sound at 1 and back.
    ASSERT_TRUE(jsonread::readJson(doc, R"([{"typeName":"BeginE","nextE":1,"selfMap":{"mode":"1"}},)"
                                        R"({"typeName":"MusicE","proE":0,"selfMap":{"isDelayed":"2"}}])"));
    ElementBase* begin = BlockGroupJson::readElements(doc, 2);
    ASSERT_NE(begin, nullptr);
    ElementBase* music = begin->getNextElement();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->value("isDelayed"), "1");
    EXPECT_EQ(music->getSentenceCount(), 2);
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    EXPECT_TRUE(result.ok) << result.error;
    // One statement for the start block and two for the sound with its pause.
    EXPECT_EQ(result.statementCount, 3);
}

// Setting a group through setValue moves the sound to that group's first one, so a group and a
// sound from another group never stay together. The order matters to callers: set the group first,
// then the sound.
TEST_F(MusicBlocks, SoundGroupsChooseAndRestoreTheSound) {
    ElementBase* music = make("MusicE");
    music->setValue("musicTypeType", "1");
    music->setValue("musicType", "20");
    music->setValue("musicTypeType", "3");
    EXPECT_EQ(music->value("musicType"), "31") << "a new group starts at its first sound";
    EXPECT_EQ(elementDataOf(music->parameterNode("musicType"))->extraValue, "3");
    EXPECT_EQ(shown(music, "musicType"), "Sound 14");
    EXPECT_EQ(shown(music, "musicTypeType"), "Fun");

    // Restoring keeps a sound of the group and replaces any other.
    music->parameterData("musicTypeType")->value = "1";
    music->parameterData("musicType")->value = "39";
    music->refreshData();
    EXPECT_EQ(music->value("musicType"), "39");
    music->parameterData("musicTypeType")->value = "2";
    music->refreshData();
    EXPECT_EQ(music->value("musicType"), "25");
    // A group outside the list is the first group.
    music->setValue("musicTypeType", "9");
    EXPECT_EQ(music->value("musicTypeType"), "0");
    EXPECT_EQ(music->value("musicType"), "29");
}

// The key is the list position plus 35: position 0 gives 35 (23 hex) and position 46 gives 81 (51
// hex).
TEST_F(MusicBlocks, PercussionPlaysItsKeyOnChannel9) {
    struct Case {
        const char* position;
        const char* shownText;
        const char* bytes;  // next 5, pro 0
    };
    const Case cases[] = {
        {"0", "Bass drum", "2B 00 00 23 7F 09 00 00 00 00 00 00 00 05"},
        {"46", "Open triangle", "2B 00 00 51 7F 09 00 00 00 00 00 00 00 05"},
        // Outside the list: the text stays, the key is 35.
        {"47", "Open triangle", "2B 00 00 23 7F 09 00 00 00 00 00 00 00 05"},
        {"-1", "Open triangle", "2B 00 00 23 7F 09 00 00 00 00 00 00 00 05"},
    };
    // One block serves all the cases on purpose: the two positions outside the list expect the
    // text left by position 46, so reordering the cases would change what they show.
    ElementBase* drum = make("PercussionE");
    EXPECT_EQ(textOf(drum->getLayoutRoot()->findChildByName("txt_")), "Drums");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        drum->setValue("PercussionType", c.position);
        EXPECT_EQ(shown(drum, "PercussionType"), c.shownText);
        EXPECT_EQ(emitOne(drum, 5, 0), c.bytes);
    }
}

TEST_F(MusicBlocks, OnlyTheNumberParametersAreSockets) {
    for (const char* type : {"MidiE", "MidiChordE"}) {
        ElementBase* block = make(type);
        // The default map holds the parameters that are sockets and the self map the rest: the
        // note's channel and the chord's time are sockets, their two choices are not.
        EXPECT_EQ(block->getMapDefaulNode().size(), 1u) << type;
        EXPECT_EQ(block->getMapSelfNode().size(), 2u) << type;
    }
    for (const char* type : {"MusicE", "PercussionE"})
        EXPECT_TRUE(make(type)->getMapDefaulNode().empty()) << type;

    std::vector<int> opened;
    // The factory stands in for the real popups and records the kind asked for, returning an empty
    // node so that the touch can finish.
    ElementBase::setPopupFactory([&opened](int kind, engine::Node*) {
        opened.push_back(kind);
        return engine::Node::create();
    });
    const std::vector<std::pair<const char*, std::vector<const char*>>> touches = {
        {"MidiE", {"midiTypeType", "midiType", "MidiTime"}},
        {"MidiChordE", {"MidiChordTones", "MidiChordChord", "MidiChordTime"}},
        {"MusicE", {"musicTypeType", "musicType", "isDelayed"}},
        {"PercussionE", {"PercussionType"}},
    };
    for (const auto& [type, keys] : touches) {
        ElementBase* block = make(type);
        block->setCurState(eElementStateProgram);
        for (const char* key : keys) touch(block, key, Touch::ENDED);
    }
    // Kinds in the order of the touches. The two number parameters open kind 0. Nine entries for
    // ten touches: the wait switch flips in place and opens nothing.
    EXPECT_EQ(opened, (std::vector<int>{28, 29, 0, 30, 31, 0, 26, 27, 33}));
}

}  // namespace
