#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

class ElementUnit;

namespace engine {
class Event;
class MenuItemToggle;
class Sprite;
class Touch;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace engine

// Length factor of a note by its length: whole, half, quarter, eighth, sixteenth.
extern const float musicLogTime[5];
// Note number (semitones above the lowest key) of the white keys 0-20.
extern const int whiteBtnTag[21];
// Note number of the black keys 0-14 (keys 21-35).
extern const int blackBtnTag[15];
// The white key after which each black key sits, which is also its staff position.
extern const int blackBtnPosIndex[15];

// One note or rest on the staff, in playing order.
struct MusicShowingLog {
    engine::Vec2 position;
    float duration = 0;  // seconds at the tempo of the moment it was added
    int noteNumber = 0;  // 0-35, -1 for a rest
    int key = 0;         // 0-20 white, 21-35 black, -1 rest
    int length = 0;      // 0 whole .. 4 sixteenth
    int toolIndex = 0;
    engine::Sprite* normalImage = nullptr;  // owned by the staff
    engine::Sprite* highlightImage = nullptr;
};

// The melody editor of the melody card: a staff of at most 20 notes over a keyboard of
// three octaves, with length toggles, rest, delete, tempo, instrument, preview, confirm
// and cancel. It reads the card's melody when it opens and writes it back on confirm as
// one record "key,length,tempo,instrument,note,seconds;" per note.
class ProgrammingMusicLayer : public engine::Layer {
public:
    // Null when the layer cannot be built; the caller adds it to the scene.
    static ProgrammingMusicLayer* create(ElementUnit* card);
    bool init(ElementUnit* card);

    static constexpr int kRestTag = 635;
    static constexpr int kFirstWhiteTag = 636;
    static constexpr int kFirstBlackTag = 657;
    static constexpr int kFirstLengthTag = 700;
    static constexpr int kOpeningMaskTag = 777;
    static constexpr int kMaxNotes = 20;
    static constexpr float kShortestNote = 0.1f;

    // Handlers of the widgets.
    void musicNumSelectCalled(engine::Ref* sender);
    void musicLogSelectCalled(engine::Ref* sender);
    void previewCalled(engine::Ref* sender);
    void deleteCalled(engine::Ref* sender);
    void rhythmSelectCalled(engine::Ref* sender);
    void toolsSelectCalled(engine::Ref* sender);
    void sureCalled(engine::Ref* sender);
    void cancelCalled(engine::Ref* sender);
    void previewUpdate(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void initLayerUI();
    void initLayerParameter();
    void initFiveLineData(ElementUnit* card);
    engine::ui::Button* createWhiteBtnByName(const std::string& templateName, const std::string& textName,
                                             int index);
    engine::ui::Button* createBlackBtnByName(const std::string& templateName, const std::string& textName,
                                             int index);
    void addMusicLogToTopCalled();
    void initSingleMusicLog(int key, int length, int noteNumber, float seconds, int instrument);
    void refreshAllMusicLog();
    void adjustBlinkLinePos(int index);
    // `enabled` false locks the keyboard, tempo, instrument, rest, delete and lengths.
    void setBtnTouchDisabled(bool enabled);
    static std::string getToolsNameByIndex(int index);

    // The duration of a length at a tempo: 60 / tempo * 4 * length factor.
    static float durationOf(int tempo, int length);
    // The melody text of notes at a tempo and instrument.
    static std::string melodyText(const std::vector<MusicShowingLog>& notes, int tempo, int instrument);
    // One note of a melody text, its fields as written.
    struct MelodyRecord {
        int key = 0;
        int length = 0;
        int tempo = 0;
        int instrument = 0;
        int noteNumber = 0;
        float seconds = 0.0f;
    };
    // The notes of a melody text, in order; a record of fewer than six fields is no note.
    static std::vector<MelodyRecord> readMelody(const std::string& melody);

    const std::vector<MusicShowingLog>& getNotes() const { return m_notes; }
    int getCursor() const { return m_cursor; }
    int getTempo() const;
    bool getIsPlaying() const { return m_isPlaying; }
    int getSelectedKey() const { return m_selectedKey; }
    engine::Node* getLayout() const { return m_layout; }
    engine::Vec2 getBlinkHome() const { return m_blinkHome; }
    engine::MenuItemToggle* getLengthToggle(int length) const;

private:
    engine::Node* find(const std::string& name) const;
    engine::ui::Button* button(const std::string& name) const;
    engine::Node* placeholderOf(int key, int length) const;
    void addNoteImages(int key, int length, MusicShowingLog& note);
    void scrollStaffTo(float x, float seconds);
    void refuse(const char* key);
    void stopPreview();

    ElementUnit* m_card = nullptr;
    engine::Node* m_layout = nullptr;
    engine::ui::ScrollView* m_staff = nullptr;
    engine::ui::ScrollView* m_keyboard = nullptr;
    engine::Node* m_blinkLine = nullptr;
    engine::Vec2 m_blinkHome;
    std::vector<engine::MenuItemToggle*> m_lengthToggles;
    std::vector<MusicShowingLog> m_notes;
    int m_tempo = 60;
    int m_toolIndex = 0;
    int m_selectedKey = 0;
    int m_selectedLength = 0;
    bool m_isKeyChosen = false;
    bool m_isLengthChosen = false;
    int m_noteCount = 0;
    int m_cursor = -1;
    int m_playIndex = 0;
    bool m_isPlaying = false;
};
