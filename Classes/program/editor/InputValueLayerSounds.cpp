// Parameter popup: the screen, sound, MIDI and percussion pickers of the music layout.
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/MusicType.h"
#include "program/MusicTypeType.h"
#include "program/PercussionType.h"
#include "program/ProgrammingData.h"
#include "program/blocks/ElementData.h"
#include "program/blocks/MusicBlocks.h"
#include "program/editor/InputValueLayer.h"

namespace {

// These two pictures serve the percussion grid, which builds its own buttons. The other lists get
// theirs from addListRow, except the tones row, which uses the picture below.
constexpr const char* kNormal = "Texture/CustomPonentScene/new_ui_image_null.png";
constexpr const char* kSelected = "Texture/CustomPonentScene/new_ui_image_select.png";
constexpr const char* kTonesPicture = "Texture/ProgrammingUI/inputBg.png";
constexpr const char* kNotePicture = "Texture/ProgrammingUI/Midi/num/ui_progress_num_%03d.png";
constexpr const char* kNoteName = "numImage";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kFontSize = 30.0f;
constexpr float kLabelMargin = 20.0f;
// Ratios of the list, as addListRow expects. The button height works out at 0.2 of the list, which
// is 0.8 of its row: a list 400 high has rows of 100 with buttons of 80.
constexpr float kRowRatio = 0.25f;
constexpr float kButtonWidth = 0.6f;
constexpr float kButtonHeight = 0.8f * kRowRatio;
// Notes are numbered 0 to 20, so notePicture needs the pictures 001 to 021.
constexpr int kNoteCount = 21;
constexpr int kChordCount = 7;
// Follows the instrument table, so an instrument added there gets its row without a change here.
constexpr int kInstrumentCount = static_cast<int>(kMidiInstruments.size());
// The button width and column positions in buildPercussion are written for three columns; changing
// this number alone would misplace the buttons.
constexpr int kPercussionColumns = 3;
constexpr int kPictureZ = 10;
const engine::Color3B kGrey3(148, 148, 148);
const engine::Color4B kGrey(148, 148, 148, 255);

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// Notes count from 0 and the picture files from 1, padded to three digits: note 0 gives 001 and
// note 20 gives 021. A three-digit path has 54 characters and fits the buffer; snprintf would cut
// a longer one instead of writing past the end.
std::string notePicture(int note) {
    char name[96];
    std::snprintf(name, sizeof name, kNotePicture, note + 1);
    return skin(name);
}

// Builds a numbered text key and returns its text: "CChord%d" with 3 looks up "CChord3". The
// format must hold exactly one int conversion, as number is the only argument supplied.
std::string keyed(const char* format, int number) {
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    return CultrureService::getInstance()->getString(key);
}

// The sound object is created just to read its key name and is deleted here. The name is copied
// into a string before the delete. An index for which no object is created gives an empty string.
std::string soundName(int index) {
    MusicType* sound = MusicType::createWithIndex(index);
    if (!sound) return std::string();
    const std::string name = CultrureService::getInstance()->getString(sound->getKeyName());
    delete sound;
    return name;
}

// The entry at index, or null when there is none.
template <typename T>
T* entryAt(const std::vector<T*>& list, int index) {
    // A null pointer stored in the list and an index out of range look the same to the caller, so
    // a single null test covers both.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

// A grey caption centred on the button, scaled to fit its width.
void addCaption(engine::ui::Button* button, const std::string& shown) {
    // For buttons built by hand, since addListRow makes its own caption. The button must already
    // have its final size, because the centre is computed from it.
    auto* caption = engine::ui::Text::create("", skin(kFont), kFontSize);
    caption->setTextColor(kGrey);
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setPosition(
        engine::Vec2(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
    button->addChild(caption);
    GlobalFunction::setTextScaleByBgWidth(caption, shown, kLabelMargin);
}

}  // namespace

engine::ui::ListView* InputValueLayer::musicList() const {
    return dynamic_cast<engine::ui::ListView*>(panelChild("lv_musicType"));
}

// Opens each builder of this layout. shown is a reference to the member for that kind, so the
// touch handlers later write to the field found here. The current label is set right away, which
// is why these builders pass null as the text to markChosen.
void InputValueLayer::beginMusicKind(engine::ui::Text*& shown, const std::string& first) {
    shown = panelText("Image_2", "txt_input");
    if (shown) shown->setString(first);
}

// Closes a builder once its rows are in place: it centres the background and refreshes the text
// field. Both pointers may be null.
void InputValueLayer::endMusicKind(engine::ui::Text* shown) {
    if (m_imgBg) AdaptUIManager::getInstance()->setToScreenCentor(m_imgBg);
    if (shown) refreshInputNameSize(shown);
}

// ---- Builders ----

void InputValueLayer::buildScreen() {
    // The header uses the value text unchanged, while the row match uses its number. Tags are the
    // screen numbers themselves, not positions, so onTouchScreen can rebuild the label from the
    // tag alone.
    const std::string value = holderValue();
    const int v = leadingInt(value);
    beginMusicKind(m_txtScreen, text("Screen") + value);
    for (int screen : ProgrammingData::getInstance()->getVecScreen()) {
        const std::string label = text("Screen") + std::to_string(screen);
        engine::ui::Button* button = addListRow(musicList(), screen, label, &InputValueLayer::onTouchScreen,
                                                kRowRatio, kButtonWidth, kButtonHeight, kFontSize);
        markChosen(button, screen == v, m_selectScreenBtn, nullptr, label);
    }
    endMusicKind(m_txtScreen);
}

// The value is an index into the category vector, and so is each tag. entryAt leaves the header
// empty when the value points to no category.
void InputValueLayer::buildMusicTypeType() {
    const int v = leadingInt(holderValue());
    const std::vector<MusicTypeType*>& categories = ProgrammingData::getInstance()->getVecMusicTypeType();
    const MusicTypeType* current = entryAt(categories, v);
    beginMusicKind(m_txtMusic, current ? text(current->getKeyName()) : std::string());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // The tag still comes from i, so a skipped null entry doesn't shift the later tags, which
        // onTouchMusicTypeType uses as indexes into the same vector.
        if (!categories[i]) continue;
        const int tag = static_cast<int>(i);
        engine::ui::Button* button = addListRow(musicList(), tag, text(categories[i]->getKeyName()),
                                                &InputValueLayer::onTouchMusicTypeType, kRowRatio,
                                                kButtonWidth, kButtonHeight, kFontSize);
        markChosen(button, tag == v, m_selectMusicBtn, nullptr, "");
    }
    endMusicKind(m_txtMusic);
}

// Two fields work together: extraValue gives the category whose sounds are listed and value gives
// the sound. With "2" and "15", the rows come from categories[2] and the one for sound 15 is
// marked. Tags are sound numbers, not positions.
void InputValueLayer::buildMusicType() {
    ElementData* data = holder();
    const int v = leadingInt(holderValue());
    const int category = leadingInt(data ? data->extraValue : std::string());
    beginMusicKind(m_txtMusic, soundName(v));
    const std::vector<MusicTypeType*>& categories = ProgrammingData::getInstance()->getVecMusicTypeType();
    // An unknown category adds no rows, but the header has already been filled from the sound's
    // own number.
    if (MusicTypeType* sounds = entryAt(categories, category)) {
        for (int sound : sounds->getVecMusicType()) {
            engine::ui::Button* button =
                addListRow(musicList(), sound, soundName(sound), &InputValueLayer::onTouchMusicType,
                           kRowRatio, kButtonWidth, kButtonHeight, kFontSize);
            markChosen(button, sound == v, m_selectMusicBtn, nullptr, "");
        }
    }
    endMusicKind(m_txtMusic);
}

// The value is an instrument index, used both for the header and for finding the row to mark.
// Marking through m_selectMusicBtn lets onTouchMidiTypeType ignore a touch on the instrument that
// is already current.
void InputValueLayer::buildMidiTypeType() {
    const int v = leadingInt(holderValue());
    beginMusicKind(m_txtMidi, MidiElement::getToolsNameByIndex(v));
    for (int i = 0; i < kInstrumentCount; ++i) {
        engine::ui::Button* button = addListRow(musicList(), i, MidiElement::getToolsNameByIndex(i),
                                                &InputValueLayer::onTouchMidiTypeType, kRowRatio,
                                                kButtonWidth, kButtonHeight, kFontSize);
        // The confirmation reads m_selectMidiBtn, which only a touch sets.
        markChosen(button, i == v, m_selectMusicBtn, nullptr, "");
    }
    endMusicKind(m_txtMidi);
}

// Notes appear as pictures instead of words: the header text is emptied and a picture takes its
// place, and each row gets one over its empty caption. For that reason this builder does its own
// closing steps rather than calling endMusicKind.
void InputValueLayer::buildMidiType() {
    const int v = leadingInt(holderValue());
    beginMusicKind(m_txtMidi, "");
    // Done before the picture is placed, so that the picture takes the position the text has after
    // the refresh.
    refreshInputNameSize(m_txtMidi);
    if (engine::Node* box = panelChild("Image_2")) {
        // Kept in a member because onTouchMidiType changes the texture of this same picture when
        // another note is picked.
        m_imgMidiNum = engine::ui::ImageView::create(notePicture(v));
        m_imgMidiNum->setName(kNoteName);
        if (m_txtMidi) m_imgMidiNum->setPosition(m_txtMidi->getPosition());
        m_imgMidiNum->setColor(kGrey3);
        box->addChild(m_imgMidiNum, kPictureZ);
    }
    for (int i = 0; i < kNoteCount; ++i) {
        engine::ui::Button* button = addListRow(musicList(), i, "", &InputValueLayer::onTouchMidiType,
                                                kRowRatio, kButtonWidth, kButtonHeight, kFontSize);
        // The picture is positioned from the button's size, so a missing list has to be caught
        // here.
        if (!button) continue;
        auto* picture = engine::ui::ImageView::create(notePicture(i));
        picture->setName(kNoteName);
        picture->setColor(kGrey3);
        picture->setPosition(
            engine::Vec2(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
        button->addChild(picture, kPictureZ);
        // Unlike the instrument list, this one marks m_selectMidiBtn directly, so the current note
        // is in that member before any touch.
        markChosen(button, i == v, m_selectMidiBtn, nullptr, "");
    }
    if (m_imgBg) AdaptUIManager::getInstance()->setToScreenCentor(m_imgBg);
}

// Offers a single item and doesn't read the holder's value. The row is laid out by hand with the
// proportions of addListRow, because its button is created from one picture instead of three.
void InputValueLayer::buildMidiTones() {
    beginMusicKind(m_txtMidi, text("CTones"));
    if (engine::ui::ListView* list = musicList()) {
        const engine::Size size = list->getContentSize();
        auto* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(size.width, size.height * kRowRatio));
        list->pushBackCustomItem(row);
        auto* button = engine::ui::Button::create(skin(kTonesPicture));
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size(size.width * kButtonWidth, size.height * kButtonHeight));
        // The only item, so its tag is 0.
        button->setTag(0);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(
            engine::Vec2(row->getContentSize().width / 2.0f, row->getContentSize().height / 2.0f));
        row->addChild(button);
        addCaption(button, text("CTones"));
        wire(button, &InputValueLayer::onTouchMidiTonesType);
    }
    endMusicKind(m_txtMidi);
}

// The header and the rows use different text keys, but both count from 1: the value 0 shows
// "CChord1", and tags 0 to 6 show "ji1" to "ji7". No row is marked; the current chord is seen only
// in the header.
void InputValueLayer::buildMidiChord() {
    const int v = leadingInt(holderValue());
    beginMusicKind(m_txtMidi, keyed("CChord%d", v + 1));
    for (int i = 0; i < kChordCount; ++i) {
        addListRow(musicList(), i, keyed("ji%d", i + 1), &InputValueLayer::onTouchMidiChordType, kRowRatio,
                   kButtonWidth, kButtonHeight, kFontSize);
    }
    endMusicKind(m_txtMidi);
}

// Lays the instruments out as a grid, three to a row, with the vector index as the tag. Instrument
// 7 lands in the third row, middle column.
void InputValueLayer::buildPercussion() {
    const std::vector<PercussionType*>& instruments = ProgrammingData::getInstance()->getVecPercussionType();
    int c = leadingInt(holderValue());
    // A value outside the vector falls back to the first instrument, so both the header and the
    // marked button show that one.
    if (c < 0 || c >= static_cast<int>(instruments.size())) c = 0;
    // With an empty vector c is still 0, so emptiness has to be tested before indexing.
    const bool any = !instruments.empty() && instruments[c];
    beginMusicKind(m_txtPercussion, any ? text(instruments[c]->getKeyName()) : std::string());
    engine::ui::ListView* list = musicList();
    engine::ui::Layout* row = nullptr;
    // The list is tested in the loop condition, so without it no buttons are made but the header
    // set above stays.
    for (std::size_t i = 0; list && i < instruments.size(); ++i) {
        const int column = static_cast<int>(i) % kPercussionColumns;
        const engine::Size size = list->getContentSize();
        // A new row starts at indexes 0, 3, 6 and so on. As the loop begins at index 0, row is set
        // before its first use.
        if (column == 0) {
            row = engine::ui::Layout::create();
            row->setContentSize(engine::Size(size.width, size.height * kRowRatio));
            list->pushBackCustomItem(row);
        }
        const engine::Size rowSize = row->getContentSize();
        auto* button = engine::ui::Button::create(skin(kNormal), skin(kSelected), skin(kSelected));
        button->setScale9Enabled(true);
        // Here the ratios refer to the row. In a row 600 wide the buttons are 192 wide, with
        // centres at 100, 300 and 500, which leaves gaps of 8 between them.
        button->setContentSize(engine::Size(rowSize.width * 0.32f, rowSize.height * 0.8f));
        button->setTag(static_cast<int>(i));
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(
            engine::Vec2(rowSize.width / 6.0f + column * rowSize.width / 3.0f, rowSize.height / 2.0f));
        row->addChild(button);
        // A null instrument still gets a button, with an empty caption, so the grid has no hole
        // and tags stay equal to indexes.
        addCaption(button, instruments[i] ? text(instruments[i]->getKeyName()) : "");
        wire(button, &InputValueLayer::onTouchPercussionType);
        markChosen(button, static_cast<int>(i) == c, m_selectPercussionBtn, nullptr, "");
    }
    endMusicKind(m_txtPercussion);
}

// ---- Item touches ----

namespace {

// The chosen-button pattern with the shown text; a touch on the chosen button does nothing.
bool takeTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type, engine::ui::Button* chosen,
               engine::ui::Button** touched) {
    *touched = dynamic_cast<engine::ui::Button*>(sender);
    // The cast result is stored in touched even when the answer is false. After true the pointer
    // is non-null, which is why the handlers use it without a further check.
    return type == engine::ui::Widget::TouchEventType::ENDED && *touched && *touched != chosen;
}

}  // namespace

// Like the other handlers below, it changes the selection and the display but doesn't write the
// element's value. The tag is the screen number, so the label needs no lookup.
void InputValueLayer::onTouchScreen(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectScreenBtn, &button)) return;
    choose(m_selectScreenBtn, button);
    if (m_txtScreen) m_txtScreen->setString(text("Screen") + std::to_string(button->getTag()));
    refreshInputNameSize(m_txtScreen);
}

void InputValueLayer::onTouchMusicTypeType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMusicBtn, &button)) return;
    choose(m_selectMusicBtn, button);
    const std::vector<MusicTypeType*>& categories = ProgrammingData::getInstance()->getVecMusicTypeType();
    const MusicTypeType* category = entryAt(categories, button->getTag());
    // Without a category for the tag, the text shown before stays.
    if (m_txtMusic && category) m_txtMusic->setString(text(category->getKeyName()));
    refreshInputNameSize(m_txtMusic);
}

void InputValueLayer::onTouchMusicType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMusicBtn, &button)) return;
    choose(m_selectMusicBtn, button);
    // The tag is the sound number, so soundName can be asked directly, without going through the
    // category.
    if (m_txtMusic) m_txtMusic->setString(soundName(button->getTag()));
    refreshInputNameSize(m_txtMusic);
}

void InputValueLayer::onTouchMidiTypeType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMusicBtn, &button)) return;
    choose(m_selectMusicBtn, button);
    if (m_txtMidi) m_txtMidi->setString(MidiElement::getToolsNameByIndex(button->getTag()));
    // Two members are set for one touch: m_selectMusicBtn is what takeTouch compares with next
    // time, and m_selectMidiBtn is the one the confirmation reads.
    m_selectMidiBtn = button;
    refreshInputNameSize(m_txtMidi);
}

// The header text is kept empty and the header picture changes to the touched note, using the same
// tag-to-picture rule as the rows.
void InputValueLayer::onTouchMidiType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMidiBtn, &button)) return;
    choose(m_selectMidiBtn, button);
    if (m_txtMidi) m_txtMidi->setString("");
    if (m_imgMidiNum) m_imgMidiNum->loadTexture(notePicture(button->getTag()));
}

void InputValueLayer::onTouchMidiTonesType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMusicBtn, &button)) return;
    if (m_txtMidi) m_txtMidi->setString(text("CTones"));
    // The button is recorded directly, without choose(), so that the confirmation finds it.
    m_selectMidiBtn = button;
    refreshInputNameSize(m_txtMidi);
}

void InputValueLayer::onTouchMidiChordType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectMusicBtn, &button)) return;
    // Tags count from 0 and the text keys from 1: the row with tag 4 shows "CChord5".
    if (m_txtMidi) m_txtMidi->setString(keyed("CChord%d", button->getTag() + 1));
    m_selectMidiBtn = button;
    refreshInputNameSize(m_txtMidi);
}

void InputValueLayer::onTouchPercussionType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    engine::ui::Button* button = nullptr;
    if (!takeTouch(sender, type, m_selectPercussionBtn, &button)) return;
    choose(m_selectPercussionBtn, button);
    const std::vector<PercussionType*>& instruments = ProgrammingData::getInstance()->getVecPercussionType();
    // The tag indexes the same vector the grid was built from. For a null entry the selection
    // still moves, but the text stays as it was.
    const PercussionType* instrument = entryAt(instruments, button->getTag());
    if (m_txtPercussion && instrument) m_txtPercussion->setString(text(instrument->getKeyName()));
    refreshInputNameSize(m_txtPercussion);
}
