/*
 * Lets the user compose a melody for one card: a chosen key and length become a note on a staff,
 * which can be played back, deleted and written to the card's actor as text. The notes are kept in
 * playing order with a cursor on the current one, -1 meaning before the first, and a new note goes
 * in right behind it. Stored text is turned into notes through the same insertion path as tapped
 * keys. Staff positions follow from the index of a note, so inserting and deleting both end in a
 * refresh of the whole staff. Confirming writes the melody back; cancelling leaves the actor
 * untouched.
 */
#include "cards/editor/ProgrammingMusicLayer.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "cards/ElementUnit.h"
#include "cards/editor/ProgrammingToolsSelectLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"

#include <cstdio>
#include <cstdlib>

// Shares of a whole note, indexed by length 0 to 4. A whole note is four beats, so index 2, a
// quarter, lasts exactly one beat.
const float musicLogTime[5] = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};
// Semitone number of each white key, counted from the lowest key. Every group of seven is an
// octave and adds 12: index 0 gives 0 and index 7 gives 12.
const int whiteBtnTag[21] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24, 26, 28, 29, 31, 33, 35};
// Semitone numbers of the black keys. Together with the white table they cover 0 to 35 once each,
// so no two keys give the same sound number.
const int blackBtnTag[15] = {1, 3, 6, 8, 10, 13, 15, 18, 20, 22, 25, 27, 30, 32, 34};
// Index of the white key just left of each black key, used both to place the key and to find its
// row on the staff. Black key 2 has semitone 6 and stands behind white key 3, which has semitone
// 5.
const int blackBtnPosIndex[15] = {0, 1, 3, 4, 5, 7, 8, 10, 11, 12, 14, 15, 17, 18, 19};

namespace {

const char kLayout[] = "Scene/ProgrammingMusic/ProgrammingMusicNewLayer";
const char kPictures[] = "Scene/ProgrammingMusic/";
// Each preview step is scheduled under this one name, so unscheduling it stops the chain wherever
// it is.
const char kPreviewTimer[] = "previewUpdate";
const engine::Color3B kChosen(239, 67, 75);
const engine::Color3B kWhite(255, 255, 255);
// Added to a key's tag to form the tag of its label, so the label can be found from the key alone.
constexpr int kTextTagOffset = 333;
// The 21 white and 15 black keys; a key number counts the white ones first, then the black ones.
constexpr int kKeys = 36;
constexpr float kTitleBarRoom = 40.0f;

const char* const kToolNames[10] = {"PIANO", "BAYSE",     "GUITAR",  "SAX",   "HARP",
                                    "FLUTE", "XYLOPHONE", "PANPIPE", "BANJO", "VIOLIN"};

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
std::string picture(const std::string& name) {
    return ConfigDataManager::getInstance()->fullPathForSkin(kPictures + name);
}
// A picture named by a format with one number (the length or toggle, 1-5).
std::string picture(const char* format, int n) {
    // snprintf cuts a name that is too long instead of running over the buffer. The longest name
    // built here, such as music1BlackHighShowN.png, has 24 characters.
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return picture(std::string(name));
}

// Searches level by level, so of several nodes with the same name the one nearest the root is
// found. The root's own name is not compared, and a null root gives null.
engine::Node* findIn(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    std::vector<engine::Node*> pending{root};
    while (!pending.empty()) {
        engine::Node* node = pending.front();
        pending.erase(pending.begin());
        for (engine::Node* child : node->getChildren()) {
            if (child->getName() == name) return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

// Keeps empty parts so that field positions hold: "1,,2" gives three parts, and an empty line
// gives one empty part.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = line.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(line.substr(from));
            return parts;
        }
        parts.push_back(line.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

// Gives null when allocation or init fails. A layer whose init failed is not yet in the
// autorelease pool, so it is deleted here by hand.
ProgrammingMusicLayer* ProgrammingMusicLayer::create(ElementUnit* card) {
    auto* layer = new (std::nothrow) ProgrammingMusicLayer();
    if (layer != nullptr && layer->init(card)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The order counts: the interface has to exist before the selection is reset, which touches the
// length toggles, and before stored notes are loaded, which need the staff and its placeholders.
bool ProgrammingMusicLayer::init(ElementUnit* card) {
    if (!engine::Layer::init() || card == nullptr) return false;
    m_card = card;
    m_tempo = 60;
    m_toolIndex = 0;
    m_notes.clear();
    m_noteCount = 0;
    m_cursor = -1;
    m_playIndex = 0;
    m_isPlaying = false;
    // The instrument index is shared through ProgrammingData, so it is cleared of an earlier
    // choice first; initFiveLineData then sets the one stored with the card.
    ProgrammingData::getInstance()->setMusicToolIndex(0);
    initLayerUI();
    if (m_layout == nullptr) return false;
    initLayerParameter();
    initFiveLineData(card);
    return true;
}

engine::Node* ProgrammingMusicLayer::find(const std::string& name) const { return findIn(m_layout, name); }

// Null when the node is missing or is no button, which is why callers test the result.
engine::ui::Button* ProgrammingMusicLayer::button(const std::string& name) const {
    return dynamic_cast<engine::ui::Button*>(find(name));
}

// The button's title holds the current tempo, while m_tempo is only brought up to date on loading
// and confirming. A title that is no number reads as 0, and both durationOf and previewUpdate
// cater for that.
int ProgrammingMusicLayer::getTempo() const {
    engine::ui::Button* rhythm = button("rhythmBtn");
    return rhythm != nullptr ? std::atoi(rhythm->getTitleText().c_str()) : m_tempo;
}

engine::MenuItemToggle* ProgrammingMusicLayer::getLengthToggle(int length) const {
    return length >= 0 && length < static_cast<int>(m_lengthToggles.size()) ? m_lengthToggles[length]
                                                                            : nullptr;
}

// An index out of range falls back to entry 0 instead of reading outside the table.
std::string ProgrammingMusicLayer::getToolsNameByIndex(int index) {
    return text(kToolNames[index >= 0 && index < 10 ? index : 0]);
}

// Seconds per beat, times four beats, times the share of the whole note. Tempo 60 with length 2
// gives 1 * 4 * 0.25 = 1 second; tempo 120 with length 4 gives 0.5 * 4 * 0.0625 = 0.125 seconds. A
// tempo of zero or less, or an unknown length, gives 0.
float ProgrammingMusicLayer::durationOf(int tempo, int length) {
    if (tempo <= 0 || length < 0 || length > 4) return 0;
    return 60.0f / static_cast<float>(tempo) * 4 * musicLogTime[length];
}

// Writes six fields per note and a closing semicolon, in the order readMelody expects. Key 0,
// length 2, tempo 60, instrument 0 and note number 0 become "0,2,60,0,0,1.000000;". Duration is
// worked out anew from the given tempo, so a tempo changed after the notes were entered applies to
// all of them.
std::string ProgrammingMusicLayer::melodyText(const std::vector<MusicShowingLog>& notes, int tempo,
                                              int instrument) {
    std::string melody;
    // Large enough for any record: five integers of up to 11 characters with their commas take 60,
    // and the longest duration, 240.000000 at tempo 1, adds 10 plus the semicolon and the
    // terminator.
    char record[96];
    for (const MusicShowingLog& note : notes) {
        std::snprintf(record, sizeof record, "%d,%d,%d,%d,%d,%f;", note.key, note.length, tempo, instrument,
                      note.noteNumber, static_cast<double>(durationOf(tempo, note.length)));
        melody += record;
    }
    return melody;
}

// Leaves m_layout null when the layout can't be loaded, which init takes as failure. Other nodes
// are optional: if one is missing, its part of the interface is skipped.
void ProgrammingMusicLayer::initLayerUI() {
    m_layout = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (m_layout == nullptr) return;
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    addChild(m_layout, 101);
    {
        engine::Director* director = engine::Director::getInstance();
        m_layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Below the screen's title bar, which stays over the editor.
        m_layout->setPosition(director->getVisibleOrigin() +
                              engine::Vec2(director->getVisibleSize().width / 2,
                                           director->getVisibleSize().height / 2 - kTitleBarRoom));
    }
    // Transparent cover for the time of the keyboard's opening movement; it is removed by its tag
    // when that ends.
    if (LayerMask* opening = LayerMask::create()) {
        opening->setColorBg(engine::Color4B(0, 0, 0, 0));
        m_layout->addChild(opening, 1, kOpeningMaskTag);
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(find("layerTitleText")))
        title->setString(text("MusicLayerTile"));

    m_staff = dynamic_cast<engine::ui::ScrollView*>(find("topScrollView"));
    if (m_staff != nullptr) {
        m_staff->setScrollBarEnabled(false);
        // Touches on the staff have to reach the listener below as well, because that is where a
        // tap on a note moves the cursor.
        m_staff->setSwallowTouches(false);
    }
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // onTouchBegan returns true for every touch, so together with swallowing, touches that get
    // here do not pass to what lies under the editor.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touches->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, m_layout);

    if (engine::ui::Button* cancel = button("cancelBtn")) {
        cancel->setTitleText(text("CancelBtnTitle"));
        cancel->addClickEventListener([this](engine::Ref* sender) { cancelCalled(sender); });
    }
    if (engine::ui::Button* sure = button("sureBtn")) {
        sure->setTitleText(text("SureBtnTitle"));
        sure->addClickEventListener([this](engine::Ref* sender) { sureCalled(sender); });
    }

    m_keyboard = dynamic_cast<engine::ui::ScrollView*>(find("bottomScrolView"));
    engine::Node* firstTemplate = find("musicNumTemp1Btn");
    const float keyWidth = firstTemplate != nullptr ? firstTemplate->getContentSize().width : 0;
    if (m_keyboard != nullptr) {
        const engine::Size view = m_keyboard->getContentSize();
        // Only the white keys count for the width, since the black ones lie over the joints
        // between them.
        m_keyboard->setInnerContainerSize(engine::Size(keyWidth * 21, view.height));
        m_keyboard->setScrollBarEnabled(false);
        engine::Node* content = m_keyboard->getInnerContainer();
        // Slides the keys left by a whole view width and back by 0.35 of it, which shows that
        // there is more to scroll to. A view 1000 wide ends up 650 to the left of where it began.
        content->runAction(engine::Sequence::create(
            engine::MoveBy::create(1.0f, engine::Vec2(-view.width, 0)),
            engine::MoveBy::create(1.0f, engine::Vec2(0.35f * view.width, 0)),
            engine::CallFunc::create([this]() { m_layout->removeChildByTag(kOpeningMaskTag); })));
    } else {
        // With no keyboard there is no movement to end the cover, so it has to go at once or it
        // would stay for good.
        m_layout->removeChildByTag(kOpeningMaskTag);
    }

    m_blinkLine = find("blinkLine");
    if (m_blinkLine != nullptr) {
        // Saved before anything moves the line; adjustBlinkLinePos returns to this spot when no
        // note is current.
        m_blinkHome = m_blinkLine->getPosition();
        m_blinkLine->runAction(engine::RepeatForever::create(engine::Blink::create(2.0f, 2)));
    }

    for (int i = 0; i < 21; ++i) {
        // Each octave has its own template. Key 9, for example, is in octave 2 and is cloned from
        // musicNumTemp2Btn.
        const int octave = i / 7 + 1;
        const std::string name = "musicNumTemp" + std::to_string(octave);
        createWhiteBtnByName(name + "Btn", name + "Text", i);
    }
    for (int j = 0; j < 15; ++j) createBlackBtnByName("blackTempBtn", "", j);
    if (engine::ui::Button* rest = button("musicDelayBtn")) {
        // The key number is the tag minus kFirstWhiteTag, and a rest has to come out as -1, so
        // kRestTag must stay one below the first white key.
        rest->setTag(kRestTag);
        rest->addClickEventListener([this](engine::Ref* sender) { musicNumSelectCalled(sender); });
    }

    if (engine::ui::Button* preview = button("previewBtn")) {
        preview->setTitleText(text("PreviewBtnTitle"));
        preview->addClickEventListener([this](engine::Ref* sender) { previewCalled(sender); });
    }
    if (engine::ui::Button* tool = button("toolBtn")) {
        tool->setTitleText(getToolsNameByIndex(m_toolIndex));
        tool->setTitleColor(kChosen);
        tool->addClickEventListener([this](engine::Ref* sender) { toolsSelectCalled(sender); });
    }
    if (engine::ui::Button* rhythm = button("rhythmBtn")) {
        rhythm->setTitleText(std::to_string(m_tempo));
        rhythm->setTitleColor(kChosen);
        rhythm->addClickEventListener([this](engine::Ref* sender) { rhythmSelectCalled(sender); });
    }
    if (engine::ui::Button* del = button("deleteBtn")) {
        del->addClickEventListener([this](engine::Ref* sender) { deleteCalled(sender); });
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(find("sumPerMinText")))
        label->setString(text("TapPerMinute"));
    if (auto* label = dynamic_cast<engine::ui::Text*>(find("toolsSelectText"))) {
        label->setString(text("MusicToolSelect"));
    }

    m_lengthToggles.clear();
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        auto* normal =
            engine::MenuItemImage::create(picture("music%dLogN.png", k), picture("music%dLogN.png", k));
        auto* selected =
            engine::MenuItemImage::create(picture("music%dLogS.png", k), picture("music%dLogS.png", k));
        engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) { musicLogSelectCalled(sender); }, {normal, selected});
        if (engine::Node* place = find("music" + n + "LogNode")) {
            // Turns the placeholder's place into layout coordinates by subtracting the layout's
            // corner, both as world points. A placeholder at (300, 200) with the corner at (100,
            // 50) gives (200, 150). This holds only while the layout is neither scaled nor
            // rotated.
            toggle->setPosition(place->getParent()->convertToWorldSpace(place->getPosition()) -
                                m_layout->convertToWorldSpace(engine::Vec2()));
        }
        // The first toggle gets kFirstLengthTag itself, so subtracting that tag later gives
        // lengths 0 to 4.
        toggle->setTag(kFirstLengthTag - 1 + k);
        engine::Menu* menu = engine::Menu::create({toggle});
        // With the menu at zero, the toggle's position above counts directly in layout
        // coordinates.
        menu->setPosition(engine::Vec2());
        menu->setTag(1699 + k);
        m_layout->addChild(menu);
        // Added in order of length, because getLengthToggle uses the length as the index.
        m_lengthToggles.push_back(toggle);
    }
}

// Clones the octave's template but places the key relative to the first one: with a width of 60,
// index 3 lies 180 to its right. Gives null and adds nothing when a template or the keyboard is
// missing.
engine::ui::Button* ProgrammingMusicLayer::createWhiteBtnByName(const std::string& templateName,
                                                                const std::string& textName, int index) {
    auto* model = dynamic_cast<engine::ui::Button*>(find(templateName));
    auto* first = dynamic_cast<engine::ui::Button*>(find("musicNumTemp1Btn"));
    if (model == nullptr || first == nullptr || m_keyboard == nullptr) return nullptr;
    auto* key = dynamic_cast<engine::ui::Button*>(model->clone());
    if (key == nullptr) return nullptr;
    const engine::Vec2 home = first->getPosition();
    // The titles repeat 1 to 7 in each octave, so index 9 shows 3.
    key->setTitleText(std::to_string(index % 7 + 1));
    key->setSwallowTouches(false);
    key->setVisible(true);
    key->setPosition(engine::Vec2(home.x + first->getContentSize().width * index, home.y));
    if (engine::Node* title = key->getTitleRenderer()) title->setPositionY(0.55f * home.y);
    const int tag = kFirstWhiteTag + index;
    if (engine::Node* label = key->getChildByName(textName)) {
        label->setPositionY(label->getPositionY() - 0.45f * home.y);
        label->setTag(tag + kTextTagOffset);
    }
    key->setName("whiteBtn" + std::to_string(index + 1));
    key->setTag(tag);
    key->addClickEventListener([this](engine::Ref* sender) { musicNumSelectCalled(sender); });
    m_keyboard->addChild(key);
    return key;
}

// The template already stands where the first black key belongs, so only whole white key widths
// are added. Black key 5 is shifted by 7 widths, leaving the wider gap where two white keys have
// none between them.
engine::ui::Button* ProgrammingMusicLayer::createBlackBtnByName(const std::string& templateName,
                                                                const std::string&, int index) {
    auto* model = dynamic_cast<engine::ui::Button*>(find(templateName));
    auto* first = dynamic_cast<engine::ui::Button*>(find("musicNumTemp1Btn"));
    if (model == nullptr || first == nullptr || m_keyboard == nullptr || index < 0 || index > 14)
        return nullptr;
    auto* key = dynamic_cast<engine::ui::Button*>(model->clone());
    if (key == nullptr) return nullptr;
    key->setTitleText("");
    key->setVisible(true);
    key->setPosition(
        engine::Vec2(model->getPositionX() + first->getContentSize().width * blackBtnPosIndex[index],
                     model->getPositionY()));
    key->setName("blackBtn" + std::to_string(index + 1));
    // Key numbers come from the tags, so black tags must follow straight on from the 21 white ones
    // for the first black key to be number 21.
    key->setTag(kFirstBlackTag + index);
    key->addClickEventListener([this](engine::Ref* sender) { musicNumSelectCalled(sender); });
    // Added above the white keys, which it partly covers, so that it is drawn over them.
    m_keyboard->addChild(key, 1);
    return key;
}

// Clears the chosen key and length but leaves notes, cursor and tempo alone. Until a length is
// picked again, tapping a key adds nothing.
void ProgrammingMusicLayer::initLayerParameter() {
    m_isKeyChosen = false;
    m_isLengthChosen = false;
    m_selectedKey = 0;
    m_selectedLength = 0;
    for (engine::MenuItemToggle* toggle : m_lengthToggles) toggle->setSelectedIndex(0);
}

void ProgrammingMusicLayer::musicLogSelectCalled(engine::Ref* sender) {
    auto* tapped = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (tapped == nullptr) return;
    // The toggle has already changed when this runs, so index 0 means the chosen length was tapped
    // again.
    if (tapped->getSelectedIndex() == 0) {
        // The lengths are a radio group that cannot be emptied.
        tapped->setSelectedIndex(1);
        return;
    }
    // Choosing a length only stores it for the following notes; it is the tap on a key that adds
    // one.
    m_selectedLength = tapped->getTag() - kFirstLengthTag;
    m_isLengthChosen = true;
    for (engine::MenuItemToggle* toggle : m_lengthToggles) {
        if (toggle != tapped) toggle->setSelectedIndex(0);
    }
}

// Marks the tapped key and, once a length has been chosen, adds the note. The key number becomes 0
// to 20 for white, 21 to 35 for black and -1 for the rest button.
void ProgrammingMusicLayer::musicNumSelectCalled(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::ui::Button*>(sender);
    if (pressed == nullptr) return;
    pressed->setTitleColor(kChosen);
    if (engine::Node* label = pressed->getChildByTag(pressed->getTag() + kTextTagOffset))
        label->setColor(kChosen);
    m_isKeyChosen = true;
    m_selectedKey = pressed->getTag() - kFirstWhiteTag;
    // Goes over the whole keyboard rather than remembering the last key, so exactly the tapped one
    // stays marked. The rest button is outside this tag range and is reset separately below.
    for (int key = 0; key < kKeys; ++key) {
        const int tag = kFirstWhiteTag + key;
        if (tag == pressed->getTag() || m_keyboard == nullptr) continue;
        if (auto* other = dynamic_cast<engine::ui::Button*>(m_keyboard->getChildByTag(tag))) {
            other->setTitleColor(kWhite);
            if (engine::Node* label = other->getChildByTag(tag + kTextTagOffset)) label->setColor(kWhite);
        }
    }
    if (pressed->getTag() != kRestTag) {
        if (engine::ui::Button* rest = button("musicDelayBtn")) rest->setTitleColor(kWhite);
    }
    if (m_isLengthChosen) addMusicLogToTopCalled();
}

void ProgrammingMusicLayer::refuse(const char* key) {
    PopMenu* dialog = PopMenu::create("", text(key), text("OK"), "", 1, nullptr, nullptr);
    if (dialog != nullptr) addChild(dialog, 200);
}

// Finds the layout node that gives a note its place on the staff. Rests have one per length, white
// keys one each, and a black key shares that of the white key to its left: key 23 is black key 2,
// its table entry is 3, so it uses musicNumNode4.
engine::Node* ProgrammingMusicLayer::placeholderOf(int key, int length) const {
    if (m_staff == nullptr) return nullptr;
    std::string place;
    if (key < 0) {
        place = "musicNum0Delay" + std::to_string(length + 1) + "Node";
    } else if (key <= 20) {
        place = "musicNumNode" + std::to_string(key + 1);
    } else {
        place = "musicNumNode" + std::to_string(blackBtnPosIndex[(key - 21) % 15] + 1);
    }
    return m_staff->getChildByName(place);
}

// Makes the plain and the lit picture of a note, both at the same spot with the lit one hidden
// until the preview reaches it. The caller must have moved m_cursor to the new note's index, since
// the horizontal position is taken from it.
void ProgrammingMusicLayer::addNoteImages(int key, int length, MusicShowingLog& note) {
    const int n = length + 1;
    const char* normal = "music%dShowN.png";
    const char* lit = "music%dShowS.png";
    if (key < 0) {
        normal = "musicDelay%dShowN.png";
        lit = "musicDelay%dShowS.png";
    } else if (key >= 14 && key <= 20) {
        normal = "musicWhite%dShowN.png";
        lit = "musicWhite%dShowS.png";
    } else if (key >= 31) {
        normal = "music%dBlackHighShowN.png";
        lit = "music%dBlackHighShowS.png";
    } else if (key >= 21) {
        normal = "music%dBlackShowN.png";
        lit = "music%dBlackShowS.png";
    }
    note.normalImage = engine::Sprite::create(picture(normal, n));
    note.highlightImage = engine::Sprite::create(picture(lit, n));
    engine::Node* holder = placeholderOf(key, length);
    const engine::Vec2 base = holder != nullptr ? holder->getPosition() : engine::Vec2();
    const float width = note.normalImage != nullptr ? note.normalImage->getContentSize().width : 0;
    note.position = engine::Vec2(base.x + width * static_cast<float>(m_cursor), base.y);
    for (engine::Sprite* image : {note.normalImage, note.highlightImage}) {
        if (image == nullptr) continue;
        // The anchor at the bottom middle is what adjustBlinkLinePos counts on when it works out
        // the right edge of a note.
        image->setAnchorPoint(engine::Vec2(0.5f, 0));
        image->setPosition(note.position);
    }
    if (note.highlightImage != nullptr) note.highlightImage->setVisible(false);
}

void ProgrammingMusicLayer::scrollStaffTo(float x, float seconds) {
    if (m_staff == nullptr) return;
    engine::Node* content = m_staff->getInnerContainer();
    // Stops a movement still under way, which would otherwise go on pulling the staff toward its
    // old target.
    content->stopAllActions();
    if (seconds <= 0) {
        content->setPosition(engine::Vec2(x, 0));
    } else {
        content->runAction(engine::MoveTo::create(seconds, engine::Vec2(x, 0)));
    }
}

// Inserts a note behind the cursor and makes it the current one; stored and tapped notes both come
// through here. A length or key out of range is dropped without a message, which also protects the
// table lookups made later with these values.
void ProgrammingMusicLayer::initSingleMusicLog(int key, int length, int noteNumber, float seconds,
                                               int instrument) {
    if (length < 0 || length > 4 || key < -1 || key >= kKeys) return;
    // Both counters go up before the pictures are made, because addNoteImages reads the cursor.
    // m_noteCount has to stay equal to the size of m_notes.
    ++m_noteCount;
    ++m_cursor;
    MusicShowingLog note;
    note.duration = seconds;
    note.noteNumber = noteNumber;
    note.key = key;
    note.length = length;
    note.toolIndex = instrument;
    addNoteImages(key, length, note);
    // From -1 the cursor has become 0, so the note goes to the front; from the last note it has
    // become the old size, which appends.
    m_notes.insert(m_notes.begin() + m_cursor, note);
    if (m_staff != nullptr) {
        if (note.normalImage != nullptr) m_staff->addChild(note.normalImage, 10);
        if (note.highlightImage != nullptr) m_staff->addChild(note.highlightImage, 20);
    }
    // From the tenth note on the staff grows and scrolls along. With a view of 800, notes 60 wide
    // and 10 of them, the content becomes 400 + 600 = 1000 wide and moves to -(60 * 5) = -300,
    // which leaves four notes visible before the current one.
    if (m_cursor > 8 && m_staff != nullptr && note.normalImage != nullptr) {
        const float width = note.normalImage->getContentSize().width;
        const engine::Size view = m_staff->getContentSize();
        const engine::Vec2 offset = m_staff->getInnerContainer()->getPosition();
        m_staff->setInnerContainerSize(engine::Size(view.width * 0.5f + width * m_noteCount, view.height));
        // Puts the content back where it was before the resize, so that the scroll below starts
        // from the position the user sees.
        m_staff->getInnerContainer()->setPosition(offset);
        scrollStaffTo(-(width * static_cast<float>(m_cursor - 4)), 0.5f);
    }
    adjustBlinkLinePos(m_cursor);
    // An insertion in the middle moves every later note one place to the right, so all positions
    // are computed again.
    refreshAllMusicLog();
}

// Checks a tapped note before it is added. The shortest duration applies only to notes that sound,
// so a rest may be shorter. Stored notes do not pass through here and are not held to either
// limit.
void ProgrammingMusicLayer::addMusicLogToTopCalled() {
    const float seconds = durationOf(getTempo(), m_selectedLength);
    if (seconds < kShortestNote && m_selectedKey != -1) {
        refuse("CANNOTPLAY");
        return;
    }
    if (m_noteCount >= kMaxNotes) {
        refuse("BEYONDSUMLIMIT");
        return;
    }
    // Stays -1 for a rest, which the preview takes as silence. Black key 23 reads entry 2 of its
    // table and becomes 6.
    int noteNumber = -1;
    if (m_selectedKey >= 0 && m_selectedKey <= 20) {
        noteNumber = whiteBtnTag[m_selectedKey];
    } else if (m_selectedKey >= 21 && m_selectedKey < kKeys) {
        noteNumber = blackBtnTag[m_selectedKey - 21];
    }
    initSingleMusicLog(m_selectedKey, m_selectedLength, noteNumber, seconds,
                       ProgrammingData::getInstance()->getMusicToolIndex());
}

// Brings each picture to the place that follows from its index, so it has to run whenever notes
// have moved within the list.
void ProgrammingMusicLayer::refreshAllMusicLog() {
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        MusicShowingLog& note = m_notes[i];
        if (note.normalImage == nullptr) continue;
        engine::Node* holder = placeholderOf(note.key, note.length);
        const engine::Vec2 base = holder != nullptr ? holder->getPosition() : note.position;
        note.position =
            engine::Vec2(base.x + note.normalImage->getContentSize().width * static_cast<float>(i), base.y);
        note.normalImage->setPosition(note.position);
        if (note.highlightImage != nullptr) note.highlightImage->setPosition(note.position);
    }
    adjustBlinkLinePos(m_cursor);
}

// Shows where the next note will go in: at the right edge of the note at index, halfway up its
// picture. With no such note, as for index -1, the line returns to its starting place.
void ProgrammingMusicLayer::adjustBlinkLinePos(int index) {
    if (m_blinkLine == nullptr) return;
    if (index < 0 || index >= static_cast<int>(m_notes.size()) || m_notes[index].normalImage == nullptr) {
        m_blinkLine->setPosition(m_blinkHome);
        return;
    }
    const engine::Sprite* image = m_notes[index].normalImage;
    m_blinkLine->setPosition(image->getPosition() + engine::Vec2(image->getContentSize().width / 2,
                                                                 image->getContentSize().height / 2));
}

// Moves the cursor to the touched note, or to -1 when the area at the head of the staff is
// touched, so that the next note becomes the first. A touch elsewhere leaves the cursor as it is.
bool ProgrammingMusicLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* top = find("musicTopLog");
    if (top != nullptr) {
        const engine::Vec2 local = top->convertTouchToNodeSpace(touch);
        const engine::Size size = top->getContentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
            m_cursor = -1;
            adjustBlinkLinePos(m_cursor);
            return true;
        }
    }
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        engine::Sprite* image = m_notes[i].normalImage;
        if (image == nullptr) continue;
        const engine::Vec2 local = image->convertTouchToNodeSpace(touch);
        const engine::Size size = image->getContentSize();
        // The search does not stop at a hit, so where pictures overlap the later note wins.
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) m_cursor = static_cast<int>(i);
    }
    adjustBlinkLinePos(m_cursor);
    return true;
}

// Deletes the note at the cursor and steps back to the one before it, so repeated taps delete
// toward the start. Removing the first note gives cursor -1, and a further tap does nothing until
// a note is chosen again.
void ProgrammingMusicLayer::deleteCalled(engine::Ref*) {
    if (m_notes.empty() || m_cursor < 0 || m_cursor >= static_cast<int>(m_notes.size())) return;
    MusicShowingLog& note = m_notes[m_cursor];
    // Both pictures leave the staff before the entry is erased, because the entry holds the
    // pointers to them and the reference ends with it.
    if (note.normalImage != nullptr) note.normalImage->removeFromParent();
    if (note.highlightImage != nullptr) note.highlightImage->removeFromParent();
    m_notes.erase(m_notes.begin() + m_cursor);
    --m_noteCount;
    --m_cursor;
    if (m_notes.empty()) m_cursor = -1;
    refreshAllMusicLog();
    if (m_cursor < 9) {
        scrollStaffTo(0, 0);
    } else {
        // The same target as after an insertion when notes are 60 wide: cursor 9 gives 240 - 540 =
        // -300, which is -(60 * (9 - 4)).
        scrollStaffTo(240.0f - 60.0f * static_cast<float>(m_cursor), 0.5f);
    }
}

// One button starts and stops the preview. While it plays, the controls that change notes, tempo
// or instrument are locked, but this button stays usable.
void ProgrammingMusicLayer::previewCalled(engine::Ref*) {
    if (m_isPlaying) {
        stopPreview();
        return;
    }
    m_isPlaying = true;
    if (engine::ui::Button* preview = button("previewBtn")) {
        preview->setTitleText(text("StopPreviewBtnTitle"));
        preview->setTitleColor(kChosen);
    }
    setBtnTouchDisabled(false);
    scheduleOnce([this](float dt) { previewUpdate(dt); }, 0.2f, kPreviewTimer);
}

// Plays one note and schedules itself for the next, until the index passes the end and stopPreview
// tidies up. An empty melody ends at the first call. Notes already played stay lit until then.
void ProgrammingMusicLayer::previewUpdate(float dt) {
    if (m_playIndex == 0 && m_notes.size() >= 10) scrollStaffTo(0, 0);
    if (m_playIndex >= static_cast<int>(m_notes.size())) {
        stopPreview();
        return;
    }
    const MusicShowingLog& note = m_notes[m_playIndex];
    if (note.highlightImage != nullptr) note.highlightImage->setVisible(true);
    const int lit = m_playIndex;
    ++m_playIndex;
    if (lit >= 8 && m_staff != nullptr && note.normalImage != nullptr) {
        const float width = note.normalImage->getContentSize().width;
        const engine::Size view = m_staff->getContentSize();
        const engine::Vec2 offset = m_staff->getInnerContainer()->getPosition();
        m_staff->setInnerContainerSize(engine::Size(view.width * 0.5f + width * m_noteCount, view.height));
        m_staff->getInnerContainer()->setPosition(offset);
        // The index was raised above, so lighting note 8 scrolls by 9 - 4 = 5 widths. The scroll
        // takes as long as the step that has just passed.
        scrollStaffTo(-(width * static_cast<float>(m_playIndex - 4)), dt);
    }
    AudioCache* audio = AudioCache::getInstance();
    // Cuts off the previous note, so sounds longer than their step do not run into each other.
    audio->stopAllEffects();
    const int tempo = getTempo();
    // The same sum as durationOf; the 0.2 seconds keep the preview moving when the title gives no
    // usable tempo. The length was checked on insertion, so the lookup stays within the table.
    const float interval =
        tempo > 0 ? 60.0f / static_cast<float>(tempo) * musicLogTime[note.length] * 4 : 0.2f;
    scheduleOnce([this](float elapsed) { previewUpdate(elapsed); }, interval, kPreviewTimer);
    // A rest is silence: there is no sound for it.
    if (note.noteNumber >= 0)
        audio->playEffect(("piano" + std::to_string(note.noteNumber + 1) + ".wav").c_str());
}

// Reached from the button as well as from the end of the melody. Resets the index, so the next
// preview begins at the first note again.
void ProgrammingMusicLayer::stopPreview() {
    m_playIndex = 0;
    unschedule(kPreviewTimer);
    for (const MusicShowingLog& note : m_notes) {
        if (note.highlightImage != nullptr) note.highlightImage->setVisible(false);
    }
    setBtnTouchDisabled(true);
    if (engine::ui::Button* preview = button("previewBtn")) {
        preview->setTitleText(text("PreviewBtnTitle"));
        preview->setTitleColor(kWhite);
    }
    AudioCache::getInstance()->stopAllEffects();
    m_isPlaying = false;
}

// Despite the name, true makes the controls usable and false locks them. The preview, confirm and
// cancel buttons are not among them, so the user can leave or stop at any moment.
void ProgrammingMusicLayer::setBtnTouchDisabled(bool enabled) {
    if (m_keyboard != nullptr) {
        m_keyboard->setTouchEnabled(enabled);
        for (engine::Node* child : m_keyboard->getChildren()) {
            // Buttons that are hidden on the keyboard are passed over and keep the state they had.
            if (auto* key = dynamic_cast<engine::ui::Button*>(child); key != nullptr && key->isVisible())
                key->setTouchEnabled(enabled);
        }
    }
    for (const char* name : {"rhythmBtn", "toolBtn", "musicDelayBtn", "deleteBtn"}) {
        if (engine::ui::Button* target = button(name)) target->setTouchEnabled(enabled);
    }
    for (engine::MenuItemToggle* toggle : m_lengthToggles) toggle->setEnabled(enabled);
}

void ProgrammingMusicLayer::rhythmSelectCalled(engine::Ref* sender) {
    auto* rhythm = dynamic_cast<engine::ui::Button*>(sender);
    if (rhythm == nullptr) return;
    // The picker is handed the button itself, whose title getTempo reads afterwards. The second
    // argument tells the two uses apart: 0 here for the tempo, 1 in toolsSelectCalled for the
    // instrument.
    if (ProgrammingToolsSelectLayer* picker = ProgrammingToolsSelectLayer::create(rhythm, 0)) {
        picker->setName("toolPopupLayer");
        addChild(picker, 102);
    }
}

void ProgrammingMusicLayer::toolsSelectCalled(engine::Ref* sender) {
    auto* tool = dynamic_cast<engine::ui::Button*>(sender);
    if (tool == nullptr) return;
    if (ProgrammingToolsSelectLayer* picker = ProgrammingToolsSelectLayer::create(tool, 1)) {
        picker->setName("toolPopupLayer");
        addChild(picker, 102);
    }
}

// Takes the tempo from the button and the instrument from the shared index, then writes the melody
// with those two values in every record, whatever was set when a note was entered.
void ProgrammingMusicLayer::sureCalled(engine::Ref*) {
    ProgrammingData* data = ProgrammingData::getInstance();
    m_toolIndex = data->getMusicToolIndex();
    m_tempo = getTempo();
    if (BaseProgrammingActor* actor = m_card != nullptr ? m_card->getActor() : nullptr) {
        actor->setVectorStringData(std::string());
        actor->setVectorStringData(melodyText(m_notes, m_tempo, m_toolIndex));
    }
    data->setMusicToolIndex(0);
    // Confirming is possible during a preview, so the pending step is dropped before the layer
    // goes.
    unschedule(kPreviewTimer);
    removeFromParent();
}

void ProgrammingMusicLayer::cancelCalled(engine::Ref*) {
    unschedule(kPreviewTimer);
    removeFromParent();
}

// Reverses melodyText without checking ranges; that is left to initSingleMusicLog. Empty text
// gives no notes.
std::vector<ProgrammingMusicLayer::MelodyRecord> ProgrammingMusicLayer::readMelody(
    const std::string& melody) {
    std::vector<MelodyRecord> notes;
    if (melody.empty()) return notes;
    ProgramParser parser;
    const std::vector<std::string> records = parser.parseToStrVect(melody, ";");
    // The last piece is left out: it is what follows the final semicolon and not a record. Text
    // that doesn't end in a semicolon therefore loses its last note.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const std::vector<std::string> fields = split(records[i], ',');
        // The editor always writes six fields; a shorter record is no note.
        if (fields.size() < 6) continue;
        MelodyRecord note;
        // atoi gives 0 for text that is no number, so such a field counts as 0 and the record is
        // kept.
        note.key = std::atoi(fields[0].c_str());
        note.length = std::atoi(fields[1].c_str());
        note.tempo = std::atoi(fields[2].c_str());
        note.instrument = std::atoi(fields[3].c_str());
        note.noteNumber = std::atoi(fields[4].c_str());
        note.seconds = static_cast<float>(std::atof(fields[5].c_str()));
        notes.push_back(note);
    }
    return notes;
}

// Rebuilds the staff by inserting the stored notes one by one; each lands behind the one before
// because the cursor moves along. With nothing stored, the tempo of 60 and instrument 0 from init
// remain.
void ProgrammingMusicLayer::initFiveLineData(ElementUnit* card) {
    BaseProgrammingActor* actor = card != nullptr ? card->getActor() : nullptr;
    const std::string melody = actor != nullptr ? actor->getVectorStringData() : std::string();
    for (const MelodyRecord& note : readMelody(melody)) {
        // Overwritten by each record, so the last one decides the tempo and instrument shown for
        // the whole melody.
        m_tempo = note.tempo;
        m_toolIndex = note.instrument;
        initSingleMusicLog(note.key, note.length, note.noteNumber, note.seconds, m_toolIndex);
    }
    initLayerParameter();
    refreshAllMusicLog();
    // More than display: getTempo reads this title back, so without it the stored tempo would be
    // lost on confirming.
    if (engine::ui::Button* rhythm = button("rhythmBtn")) rhythm->setTitleText(std::to_string(m_tempo));
    if (engine::ui::Button* tool = button("toolBtn")) tool->setTitleText(getToolsNameByIndex(m_toolIndex));
    // New notes and sureCalled both take the instrument from here, so the stored one has to be put
    // back.
    ProgrammingData::getInstance()->setMusicToolIndex(m_toolIndex);
}
