// The note, chord, stored-sound and percussion blocks.
#include "program/blocks/MusicBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/ImageView.h"
#include "program/MusicType.h"
#include "program/MusicTypeType.h"
#include "program/PercussionType.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"

// Turns the value texts of the sound blocks into what their buttons show and into program
// statements. musicBlockRows ties each block's parameter keys and defaults to show functions and
// to one emit function. The show functions give the text for a value and may first write a
// corrected value back, which the emit function later reads. For chords and stored sounds they
// also set the block's sentence count, which has to equal the number of statements the emit
// function writes. Indexes are checked again when emitting, so a bad value shows and plays the
// same fallback entry of the tables here.
const std::array<MidiInstrument, 9> kMidiInstruments = {{{"PIANO", 0},
                                                         {"Music box", 10},
                                                         {"BAYSE", 32},
                                                         {"GUITAR", 24},
                                                         {"SAX", 64},
                                                         {"FLUTE", 72},
                                                         {"XYLOPHONE", 13},
                                                         {"VIOLIN", 40},
                                                         {"HARP", 46}}};

// The white keys of three octaves, seven per row of C to B: index 0 is 48, index 7 is 60 (middle
// C), index 20 is 83. Saved programs hold the index, not the note, and notePicture numbers its
// pictures by it, so the order must stay.
const std::array<int, 21> kMidiNotes = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65,
                                        67, 69, 71, 72, 74, 76, 77, 79, 81, 83};

// The count is twice the number of non-zero notes, as emitChord writes a note and a pause for
// each: the second chord plays four strings and counts 8, the last plays five and counts 10. The
// sixth string must not be 0, because only its pause links on to the next block.
const std::array<MidiChord, 7> kMidiChords = {{{{55, 60, 64, 67, 72, 76}, 12},
                                               {{0, 0, 62, 69, 74, 77}, 8},
                                               {{64, 71, 76, 79, 83, 88}, 12},
                                               {{65, 72, 77, 81, 84, 89}, 12},
                                               {{67, 71, 74, 79, 83, 91}, 12},
                                               {{67, 71, 74, 79, 83, 89}, 12},
                                               {{0, 69, 76, 81, 84, 88}, 10}}};

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
constexpr const char* kNotePicture = "Texture/ProgrammingUI/Midi/num/ui_progress_num_%03d.png";
// The same program number as the GUITAR entry of kMidiInstruments.
constexpr int kChordProgram = 24;
// Keys 35 to 81, the General MIDI percussion range: 35 + 47 - 1 = 81.
constexpr int kPercussionKeys = 47;
constexpr int kFirstPercussionKey = 35;
constexpr int kSoundGroups = 4;
constexpr int kPlayStoredSound = 1;
constexpr int kStoredSoundVolume = 15;

// A table index from a value text; an index outside the table (possible only
// in an edited or downloaded program) is the first entry.
int tableIndex(const std::string& text, std::size_t size) {
    // Text that doesn't start with a number gives 0 from atoi, so it ends at the first entry too,
    // just as "21" does for the 21 notes.
    const int index = std::atoi(text.c_str());
    return index >= 0 && static_cast<std::size_t>(index) < size ? index : 0;
}

// Pictures count from 1 and indexes from 0: index 0 is ui_progress_num_001.png, index 20 is
// ui_progress_num_021.png.
std::string notePicture(int index) {
    char path[96];
    std::snprintf(path, sizeof path, kNotePicture, index + 1);
    return path;
}

// ---- Note ----

std::string showInstrument(ElementBase&, ElementData& data) {
    return MidiElement::getToolsNameByIndex(std::atoi(data.value.c_str()));
}

// Swaps the picture on the note button instead of writing a new text. The child is found by the
// name MidiElement::initUI gives it; while it doesn't exist, the cast yields null and the picture
// is skipped.
std::string showNote(ElementBase&, ElementData& data) {
    engine::Node* button = DeviceElement::buttonOf(data);
    if (auto* image =
            dynamic_cast<engine::ui::ImageView*>(button ? button->getChildByName("numImage") : nullptr)) {
        image->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(
            notePicture(tableIndex(data.value, kMidiNotes.size()))));
    }
    return DeviceElement::shownText(button);
}

// Instrument and note pass through tableIndex, so an instrument of "12" plays program 0, the same
// PIANO that getToolsNameByIndex shows.
unsigned char* emitNote(ElementBase& block, ProgrammingStatement& out) {
    const MidiInstrument& instrument =
        kMidiInstruments[tableIndex(block.value("midiTypeType"), kMidiInstruments.size())];
    const int note = kMidiNotes[tableIndex(block.value("midiType"), kMidiNotes.size())];
    // MidiTime holds the channel, whatever its key says; kMidiFace labels it so. atoi drops a
    // fraction: "2.9" is channel 2.
    const int channel = std::atoi(block.value("MidiTime").c_str());
    return out.equip_midi_control(static_cast<char>(instrument.program), static_cast<char>(note),
                                  static_cast<char>(channel), 0, block.getNextIndex(), block.getProIndex());
}

// ---- Chord ----

std::string showTones(ElementBase&, ElementData& data) {
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}

std::string showChord(ElementBase& block, ElementData& data) {
    const int chord = tableIndex(data.value, kMidiChords.size());
    // The number of statements depends on the chord, so it is set again with each shown value.
    // Value "1" sets 8 and shows the text CChord2; emitChord picks its chord with the same
    // tableIndex call, so both agree.
    block.setSentenceCount(kMidiChords[chord].sentenceCount);
    return DeviceElement::text("CChord" + std::to_string(chord + 1));
}

// Writes the cleaned number back, so the emitted pause is the one shown: no sign and one decimal.
// "-0.52" becomes "0.5" and is shown as "0.5s".
std::string showRhythm(ElementBase&, ElementData& data) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", std::fabs(fixedtext::parse(data.value)));
    data.value = text;
    return data.value + "s";
}

// One note per played string, each on its own channel, and a pause after it.
unsigned char* emitChord(ElementBase& block, ProgrammingStatement& out) {
    const MidiChord& chord = kMidiChords[tableIndex(block.value("MidiChordChord"), kMidiChords.size())];
    // The pause counts tenths of a second: "2.5" gives 25. The cast cuts off what is left below a
    // tenth.
    const int pause =
        static_cast<int>(static_cast<float>(fixedtext::parse(block.value("MidiChordTime"))) * 10.0f);
    const int cur = block.getCurIndex();
    const int pro = block.getProIndex();
    // k is the offset of the current string's pause from the block's own index, and the note
    // before it sits at k - 1. With cur = 10, the first note leads to 11, its pause to 12, the
    // second note to 13. Skipped strings don't advance k, so the numbering has no gaps.
    int k = 1;
    unsigned char* last = nullptr;
    for (int string = 0; string < static_cast<int>(chord.notes.size()); ++string) {
        if (chord.notes[string] == 0) continue;
        out.equip_midi_control(kChordProgram, static_cast<char>(chord.notes[string]),
                               static_cast<char>(string), 0, cur + k, pro);
        // The pause of the sixth string leaves the block through getNextIndex; each earlier pause
        // leads to the next note.
        const bool lastString = string == static_cast<int>(chord.notes.size()) - 1;
        last = out.delay_100ms(pause & 0xFFFF, 0, lastString ? block.getNextIndex() : cur + k + 1, cur + k);
        k += 2;
    }
    return last;
}

// ---- Stored sound ----

MusicTypeType* soundGroup(int group) {
    std::vector<MusicTypeType*>& groups = ProgrammingData::getInstance()->getVecMusicTypeType();
    return group >= 0 && static_cast<std::size_t>(group) < groups.size() ? groups[group] : nullptr;
}

// The limit is the fixed number of groups, not the loaded list: "4" becomes 0, but "3" can still
// find no entry if fewer groups are loaded.
int normalisedGroup(const std::string& text) { return tableIndex(text, kSoundGroups); }

// The sound stays while it belongs to the group, else becomes the group's first.
std::string showSoundGroup(ElementBase& block, ElementData& data) {
    const int group = normalisedGroup(data.value);
    data.value = std::to_string(group);
    MusicTypeType* entry = soundGroup(group);
    if (ElementData* sound = block.parameterData("musicType")) {
        sound->extraValue = data.value;
        if (entry) {
            auto& sounds = entry->getVecMusicType();
            const int current = std::atoi(sound->value.c_str());
            if (!sounds.empty() && std::find(sounds.begin(), sounds.end(), current) == sounds.end()) {
                sound->value = std::to_string(sounds.front());
            }
        }
    }
    return entry ? DeviceElement::text(entry->getKeyName()) : std::string();
}

// createWithIndex hands over an object that is freed here after its key is read; a null result
// shows an empty text.
std::string showSound(ElementBase&, ElementData& data) {
    std::unique_ptr<MusicType> sound(MusicType::createWithIndex(std::atoi(data.value.c_str())));
    return sound ? DeviceElement::text(sound->getKeyName()) : std::string();
}

// Waiting adds a pause as long as the sound. Any switch but off waits, as its picture
// shows, and is kept as on, so the count and the emit agree.
std::string showSoundWait(ElementBase& block, ElementData& data) {
    if (data.value != "0") data.value = "1";
    block.setSentenceCount(data.value == "0" ? 1 : 2);
    return DeviceElement::showWaitSwitch(block, data);
}

// An unknown sound plays index 0 with length 0, but the number of statements stays the same, so it
// still fits the count set by showSoundWait.
unsigned char* emitStoredSound(ElementBase& block, ProgrammingStatement& out) {
    std::unique_ptr<MusicType> sound(MusicType::createWithIndex(std::atoi(block.value("musicType").c_str())));
    const float length = sound ? sound->getTime() : 0.0f;
    const int index = sound ? sound->getIndex() : 0;
    const int seconds = static_cast<int>(length);
    if (block.value("isDelayed") != "1") {
        return out.equip_voice_control(kPlayStoredSound, kStoredSoundVolume, static_cast<char>(index),
                                       static_cast<char>(seconds), block.getNextIndex(), block.getProIndex());
    }
    const int own = block.getCurIndex();
    out.equip_voice_control(kPlayStoredSound, kStoredSoundVolume, static_cast<char>(index),
                            static_cast<char>(seconds), own + 1, block.getProIndex());
    // Rounded to the nearest tenth, not cut, so a product a hair under 37 still pauses for 37
    // tenths.
    const int pause = static_cast<int>(
        std::lround(fixedtext::parse(GlobalFunction::getMaxIntAndOneFloatToTime(length)) * 10.0));
    return out.delay_100ms(pause, 0, block.getNextIndex(), own + 1);
}

// ---- Percussion ----

std::string showPercussion(ElementBase&, ElementData& data) {
    const int p = std::atoi(data.value.c_str());
    std::vector<PercussionType*>& list = ProgrammingData::getInstance()->getVecPercussionType();
    if (p >= 0 && static_cast<std::size_t>(p) < list.size())
        return DeviceElement::text(list[p]->getKeyName());
    // An index without a list entry leaves the choice of text to shownText for the button.
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}

unsigned char* emitPercussion(ElementBase& block, ProgrammingStatement& out) {
    const int p = std::atoi(block.value("PercussionType").c_str());
    // Index 3 gives key 38; an index below 0 or above 46 gives key 35.
    const int key = p >= 0 && p < kPercussionKeys ? kFirstPercussionKey + p : kFirstPercussionKey;
    return out.equip_precussion_control(static_cast<char>(key), block.getNextIndex(), block.getProIndex());
}

// musicBlockRows passes the addresses of these faces as template arguments, so they must remain
// objects with static storage.
const DeviceFace kMidiFace{{{"txt_time_0", "Channel"}}};
const DeviceFace kChordFace{{{"txt_time_0", "Rhythm"}}};
const DeviceFace kMusicFace{{}, {}, {}, {}, "", true};
const DeviceFace kPercussionFace{{{"txt_", "Percussion"}}, {}, {}, {}, "", true};

}  // namespace

std::string MidiElement::getToolsNameByIndex(int index) {
    const int i = index >= 0 && index < static_cast<int>(kMidiInstruments.size()) ? index : 0;
    return DeviceElement::text(kMidiInstruments[i].key);
}

bool MidiElement::initUI() {
    // The base must build the block first, since the note button is looked up next. A missing
    // button or picture only leaves out the note picture; the block itself still succeeds.
    if (!DeviceElement::initUI()) return false;
    engine::Node* button = parameterNode("midiType");
    if (!button) return true;
    auto* image =
        engine::ui::ImageView::create(ConfigDataManager::getInstance()->fullPathForSkin(notePicture(0)));
    if (!image) return true;
    image->setName("numImage");
    image->setPosition(
        engine::Vec2(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
    image->setScale(0.6f);
    button->addChild(image, 10);
    return true;
}

// Unlike showSoundGroup, which keeps a sound that belongs to the group, this puts the sound back
// to the group's first each time the group key is refreshed. Other keys go to the base class.
void MusicElement::freshShow(const std::string& key) {
    if (key == "musicTypeType") {
        ElementData* group = parameterData("musicTypeType");
        ElementData* sound = parameterData("musicType");
        MusicTypeType* entry = group ? soundGroup(normalisedGroup(group->value)) : nullptr;
        if (entry && sound) {
            auto& sounds = entry->getVecMusicType();
            if (!sounds.empty()) sound->value = std::to_string(sounds.front());
        }
        // The group goes before the sound because showSoundGroup can still change the sound's
        // value. changedData comes last, when both values are settled.
        if (const ParamRow* row = paramRow("musicTypeType")) refreshParameter(*row);
        if (const ParamRow* row = paramRow("musicType")) refreshParameter(*row);
        changedData();
        return;
    }
    DeviceElement::freshShow(key);
}

const BlockRows& musicBlockRows() {
    // The rows keep only the c_str() pointers of these paths, so the strings must be static and
    // live as long as the rows.
    static const std::string midi = std::string(kFaces) + "MidiElementNode";
    static const std::string chord = std::string(kFaces) + "MidiChordElementNode";
    static const std::string music = std::string(kFaces) + "MusicElementNode";
    static const std::string percussion = std::string(kFaces) + "PercussionElementNode";
    using S = ParamMap;
    // A parameter's key must match the text its show and emit functions look up, such as
    // "MidiChordTime" in emitChord. The chord row starts with the count of kMidiChords[0] because
    // its default chord is "0"; change the two together.
    static const BlockRows rows = {
        {elementTypes().MidiE.c_str(),
         &createDevice<MidiElement, &kMidiFace>,
         midi.c_str(),
         {{"midiTypeType", "0", "", "btn_input1", ImputShowMidiTypeType, S::Self, "", &showInstrument},
          {"midiType", "0", "", "btn_input2", ImputShowMidiType, S::Self, "", &showNote},
          {"MidiTime", "0", kNumberSocket, "btn_inputTimeBg", ImputShowNumber, S::Socket, kVariableSocket}},
         &emitNote,
         {{"img_timeIcon"}, {"btn_input1"}, {"btn_input2"}, {"txt_time_0"}, {"btn_inputTimeBg"}}},
        {elementTypes().MidiChordE.c_str(),
         &createDevice<MidiChordElement, &kChordFace>,
         chord.c_str(),
         {{"MidiChordChord", "0", "", "btn_input2", ImputShowMidiChord, S::Self, "", &showChord},
          {"MidiChordTones", "0", "", "btn_input1", ImputShowMidiTones, S::Self, "", &showTones},
          {"MidiChordTime", "1", kNumberSocket, "btn_inputTimeBg", ImputShowNumber, S::Socket,
           kVariableSocket, &showRhythm}},
         &emitChord,
         {{"img_timeIcon"}, {"btn_input1"}, {"btn_input2"}, {"txt_time_0"}, {"btn_inputTimeBg"}},
         "img_programFrame",
         -1,
         0,
         kMidiChords[0].sentenceCount},
        {elementTypes().MusicE.c_str(),
         &createDevice<MusicElement, &kMusicFace>,
         music.c_str(),
         {{"musicTypeType", "0", "", "btn_input1", ImputShowMusicTypeType, S::Self, "", &showSoundGroup},
          {"musicType", "0", "", "btn_input2", ImputShowMusicType, S::Self, "", &showSound},
          {"isDelayed", "1", "", "btn_switch", kPopupToggle, S::Self, "", &showSoundWait}},
         &emitStoredSound,
         {{"img_timeIcon"}, {"btn_input1"}, {"btn_input2"}, {"btn_switch"}}},
        {elementTypes().PercussionE.c_str(),
         &createDevice<PercussionElement, &kPercussionFace>,
         percussion.c_str(),
         {{"PercussionType", "0", "", "btn_input", ImputShowPercussion, S::Self, "", &showPercussion}},
         &emitPercussion,
         {{"img_timeIcon"}, {"txt_"}, {"btn_input"}}},
    };
    return rows;
}
