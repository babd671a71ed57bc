#pragma once
// The sound blocks: a MIDI note, a guitar chord note by note, a sound stored
// on the controller, a percussion sound. Rows in MusicBlocks.cpp; the note and
// stored-sound blocks have small classes of their own.
#include <array>
#include <string>

#include "program/blocks/DeviceElement.h"

// General MIDI programs of the instruments, their text keys, the MIDI notes of
// the note indexes and the chord table of the chord block.
struct MidiInstrument {
    const char* key;
    int program;
};
extern const std::array<MidiInstrument, 9> kMidiInstruments;
extern const std::array<int, 21> kMidiNotes;
struct MidiChord {
    std::array<int, 6> notes;  // lowest string first; 0: not played
    int sentenceCount;
};
extern const std::array<MidiChord, 7> kMidiChords;

class MidiElement : public DeviceElement {
public:
    // The instrument's name (index outside the table: the first instrument).
    static std::string getToolsNameByIndex(int index);
    virtual const std::string& getDataString() const { return m_dataString; }
    virtual void setDataString(const std::string& text) { m_dataString = text; }

protected:
    bool initUI() override;

private:
    std::string m_dataString;
};

class MidiChordElement : public DeviceElement {
public:
    virtual const std::string& getDataString() const { return m_dataString; }
    virtual void setDataString(const std::string& text) { m_dataString = text; }

private:
    std::string m_dataString;
};

class MusicElement : public DeviceElement {
public:
    // A new sound group starts at its first sound.
    void freshShow(const std::string& key) override;
};

class PercussionElement : public DeviceElement {};
