// The card families on screen: dial readings, what each card shows when it is made,
// the choosers' lists, and the custom-variable and custom-colour cards.
#include "EditorTestKit.h"
#include "app/ColorEdit.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "cards/CardColours.h"
#include "cards/CardDials.h"
#include "cards/CardVariables.h"
#include "cards/ElementDropList.h"
#include "cards/ElementMenu.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <functional>

namespace {

using cardtest::EditorTest;

// Fixture shared by the screen tests below. It supplies the translations they expect, starts each
// test in Chinese with neither custom list file on disk, and offers helpers that find a card's
// child nodes by name or read lists and alerts. The language and the eight-colour state sit in a
// singleton and the two lists sit on disk, so they outlive a card and must be put back around each
// test.
class CardFamilyScreenTest : public EditorTest {
protected:
    // Maps text keys to the words the tests look for. Nearly all values differ from their keys, so
    // a card that shows an untranslated key fails its comparison. In the dial texts %d takes the
    // percentage and %% ends up as one percent sign: "Back %d%%" with 86 reads "Back 86%".
    std::vector<std::pair<std::string, std::string>> moreTexts() const override {
        return {{"Backward", "Back %d%%"},
                {"forward", "Ahead %d%%"},
                {"reverse", "Rev %d%%"},
                {"positive", "Fwd %d%%"},
                {"turn Right", "Right %d%%"},
                {"turn Left", "Left %d%%"},
                {"Stop running", "Stop"},
                {"random", "Rnd"},
                {"from", "From"},
                {"To", "Upto"},
                {"turn To", "Steer"},
                {"rotate", "Rotate"},
                {"The Angle", "Angle"},
                {"speed", "Speed"},
                {"ColorSensorType3", "Values"},
                {"Sends Slave", "Send"},
                {"Obtain Slave", "Obtain"},
                {"To Slave", "To"},
                {"SensorSpeedName", "Speedo"},
                {"SensorTimingName", "Clock"},
                {"NameEmpty", "empty!"},
                {"NameWrongFormat", "format!"},
                {"NameBeyondLength", "long!"},
                {"NameDuplicate", "twice!"},
                {"VarNumBeyond", "full!"},
                {"CreatNewCustomVar", "New var"},
                {"CreatNewCustomColor", "New colour"},
                {"OK", "OK"}};
    }
    void SetUp() override {
        EditorTest::SetUp();
        // Set after the base set-up, so a test body starts in Chinese whatever the base chose. The
        // light-mode test relies on this, since it finds its entries by their Chinese titles, and
        // so does the font-size check, which takes the Chinese size as its measure.
        ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
        // A list file left by an interrupted run would give the variable and colour cards extra
        // rows, and the checks for an empty list would fail. Removing the files both before and
        // after covers runs that never reached TearDown.
        engine::FileUtils::getInstance()->removeFile(cardvariables::filePath());
        engine::FileUtils::getInstance()->removeFile(cardcolours::filePath());
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->removeFile(cardvariables::filePath());
        engine::FileUtils::getInstance()->removeFile(cardcolours::filePath());
        // One test turns this on in the shared singleton. Left on, it would shorten the colour
        // condition's list from thirteen entries to eight for whichever test ran next.
        ConfigDataManager::getInstance()->setEightColorState(false);
        EditorTest::TearDown();
    }
    // Gives null both when the card has no child of that name and when the child is of another
    // class, since dynamic_cast passes null through. The name has to be the layout's node name,
    // which differs between cards: a sensor chooser is "FileNodeSensor" on card 40 but
    // "FileNode_1" on card 52.
    static ElementDropList* chooser(ElementUnit* c, const char* name) {
        return dynamic_cast<ElementDropList*>(c->getElementNode()->getChildByName(name));
    }
    static std::string label(ElementUnit* c, const char* name) {
        auto* text = c->getElementNode()->getChildByName<engine::ui::Text*>(name);
        return text != nullptr ? text->getString() : "<none>";
    }
    // Reads the entry titles in list order. Items come in two shapes: the button itself, as in the
    // sound groups, or a wrapper whose first child is the button, as in the sensor lists. An item
    // of neither shape gives "?", which keeps one result per item so that sizes and positions
    // still match the list.
    static std::vector<std::string> titles(engine::ui::ListView* list) {
        std::vector<std::string> out;
        for (engine::ui::Widget* item : list->getItems()) {
            auto* entry = dynamic_cast<engine::ui::Button*>(item);
            if (entry == nullptr && !item->getChildren().empty())
                entry = dynamic_cast<engine::ui::Button*>(item->getChildren().front());
            out.push_back(entry != nullptr ? entry->getTitleText() : "?");
        }
        return out;
    }
    // Same walk as titles(), for the tags. The filler is -99 because -1 is already a real tag
    // here: it marks a chooser with no sensor.
    static std::vector<int> tags(engine::ui::ListView* list) {
        std::vector<int> out;
        for (engine::ui::Widget* item : list->getItems()) {
            auto* entry = dynamic_cast<engine::ui::Button*>(item);
            if (entry == nullptr && !item->getChildren().empty())
                entry = dynamic_cast<engine::ui::Button*>(item->getChildren().front());
            out.push_back(entry != nullptr ? entry->getTag() : -99);
        }
        return out;
    }
    // The texts of the one-button dialogs over the scene; they are closed.
    std::vector<std::string> alerts() {
        // Reading also clears: each dialog is removed once its text is taken, so a second call
        // reports just what has opened since. Tests use this to check that nothing is there at
        // first and that one alert has come after the delay.
        std::vector<std::string> out;
        // Loops over a copy of the child list, because removeFromParent below changes the scene's
        // own list while the loop is still running.
        for (engine::Node* child : engine::NodeList(scene()->getChildren())) {
            if (dynamic_cast<PopMenu*>(child) == nullptr) continue;
            // Searches the dialog's whole subtree, since the message may sit at any depth. It is a
            // std::function and not a plain auto lambda because it calls itself, which needs a
            // name with a known type; it captures by reference so that the inner calls see that
            // name and fill the same vector.
            std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
                if (node->getTag() == PopMenu::kMessageTag) {
                    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) out.push_back(text->getString());
                }
                for (engine::Node* inner : node->getChildren()) walk(inner);
            };
            walk(child);
            child->removeFromParent();
        }
        return out;
    }
    // ASSERT_TRUE needs a function returning void and leaves just this helper. After a failed
    // write the test body carries on, with the failure already recorded.
    static void writeFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::AtomicFile::writeWhole(path, text.data(), text.size()));
    }
    static std::string readFile(const std::string& path) {
        return engine::FileUtils::getInstance()->getStringFromFile(path);
    }
};

// ---- Dials ----

TEST(CardDialTest, PositionsGiveTheSpeedsOfTheirCards) {
    // One dial position and the reading it must give. The value runs from 0 to 1; the key is the
    // text key for the direction, not the translated word.
    struct Row {
        int index;
        float value;
        int percent, speed, speedValue;
        const char* key;
    };
    // speedValue joins direction and percentage: 1000 plus the percentage below the still band,
    // 2000 inside it, 3000 plus the percentage above it. So 0.05 gives 1086 and 0.8 gives 3047.
    // The speed runs from 0 through 128 at rest to 255. Both sides measure from the nearer edge of
    // the band, 0.38 or 0.62, and are 0.38 wide, and fractions are cut, not rounded: 67.8 becomes
    // 67.
    const Row rows[] = {
        // The still band, edges included.
        {2, 0.5f, 0, 128, 2000, "Stop running"},
        {2, 0.38f, 0, 128, 2000, "Stop running"},
        {2, 0.62f, 0, 128, 2000, "Stop running"},
        {20, 0.38f, 0, 128, 2000, "Stop running"},
        {20, 0.62f, 0, 128, 2000, "Stop running"},
        // Full either way.
        {2, 0.0f, 100, 0, 1100, "Backward"},
        {2, 1.0f, 100, 255, 3100, "forward"},
        {20, 0.0f, 100, 0, 1100, "reverse"},
        {20, 1.0f, 100, 255, 3100, "positive"},
        // (0.38 - 0.05) / 0.38 = 86.8 %: card 2 drives from 86 %, (1 - 0.86) * 128 = 17.9;
        // the single-motor cards from 86.8 %, (1 - 0.868) * 128 = 16.8.
        {2, 0.05f, 86, 17, 1086, "Backward"},
        {20, 0.05f, 86, 16, 1086, "reverse"},
        {27, 0.05f, 86, 16, 1086, "reverse"},
        {28, 0.05f, 86, 16, 1086, "reverse"},
        {29, 0.05f, 86, 16, 1086, "reverse"},
        // 0.01 / 0.38 = 2.6 %: 2 * 127 / 100 + 128 = 130.5; 2.63 * 127 / 100 + 128 = 131.3.
        {2, 0.63f, 2, 130, 3002, "forward"},
        {20, 0.63f, 2, 131, 3002, "positive"},
        // Turn cards: 0.18 / 0.38 = 47.4 %: (1 - 0.47) * 128 = 67.8; 47 * 127 / 100 + 128 = 187.7.
        {30, 0.2f, 47, 67, 1047, "turn Right"},
        {30, 0.8f, 47, 187, 3047, "turn Left"},
        {31, 0.63f, 2, 130, 3002, "turn Left"},
        {31, 0.0f, 100, 0, 1100, "turn Right"},
        {30, 1.0f, 100, 255, 3100, "turn Left"},
    };
    // The trace puts card and position into each failure message; without it a failing row could
    // not be told from the others, as they share the same lines.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + " at " + std::to_string(row.value));
        const carddials::SpeedReading reading = carddials::speedOf(row.index, row.value);
        EXPECT_EQ(reading.percent, row.percent);
        EXPECT_EQ(reading.speed, row.speed);
        EXPECT_EQ(reading.speedValue, row.speedValue);
        EXPECT_STREQ(reading.key, row.key);
    }
    // The angle is the position times the card's range, which is 360 degrees for cards 20 and 30
    // but 90 for card 31. So 0.25 on card 20 is 90 degrees, and card 31 needs the full 1.0 to
    // reach the same angle.
    EXPECT_EQ(carddials::angleOf(20, 0.25f), 90);
    EXPECT_EQ(carddials::angleOf(30, 1.0f), 360);
    EXPECT_EQ(carddials::angleOf(31, 1.0f), 90);
    EXPECT_EQ(carddials::angleOf(31, 0.5f), 45);
    // The number replaces the first %d and %% shrinks to one sign. A text without a placeholder,
    // like the one for standing still, comes back as it was, so callers can pass any direction's
    // text. In the last case the second %d and the other specifiers stay as plain characters.
    EXPECT_EQ(CultrureService::fillNumber("Back %d%%", 86), "Back 86%");
    EXPECT_EQ(CultrureService::fillNumber("Stop", 0), "Stop");
    // A translated text can never make the formatting read what is not there.
    EXPECT_EQ(CultrureService::fillNumber("%s %d %d %n", 3), "%s 3 %d %n");
}

TEST_F(CardFamilyScreenTest, FreshDialCardsStandStillAtTheMiddleOfTheirDials) {
    struct Row {
        int index;
        int speed, speedValue, angle;
    };
    // The starting angles are not all midpoints. 180 is the middle of the 360-degree range of
    // cards 20 and 30, and 45 the middle of card 31's 90 degrees, but cards 27, 28 and 29 start at
    // 360, 0 and 0. The speed is 128, the rest value, on every row.
    const Row rows[] = {{2, 128, 2000, 0},  {20, 128, 2000, 180}, {27, 128, 2000, 360}, {28, 128, 2000, 0},
                        {29, 128, 2000, 0}, {30, 128, 2000, 180}, {31, 128, 2000, 45}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        ElementNormal* c = placed(row.index);
        BaseProgrammingActor* actor = c->getActor();
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->getSpeed(), row.speed);
        EXPECT_EQ(actor->getSpeedValue(), row.speedValue);
        EXPECT_EQ(actor->getAngle(), row.angle);
        EXPECT_EQ(c->getPickerTitle("FileNodeSpeed"), "Stop");
        engine::ui::ControlPotentiometer* dial = c->getDial("FileNodeSpeed");
        ASSERT_NE(dial, nullptr);
        // Shown only by its chooser.
        EXPECT_FALSE(dial->isVisible());
        EXPECT_FALSE(dial->isEnabled());
        EXPECT_NE(dial->getChildByName("potentiometerBg"), nullptr);
    }
    // Card 29 carries a second speed with a chooser of its own, so its rest value is checked apart
    // from the loop, which reads the first speed.
    EXPECT_EQ(placed(29)->getActor()->getSpeed2(), 128);
    EXPECT_EQ(placed(30)->getPickerTitle("FileNodeAngle"), "180");
}

TEST_F(CardFamilyScreenTest, TurningADialSetsItsCardAndTitlesItsOwnChooser) {
    ElementNormal* drive = placed(2);
    // Setting the value is enough to run the whole path: the dial reports its position, the card's
    // actor takes speed and speed value, and the chooser's button gets the filled-in text. No
    // event has to be sent by hand, unlike the colour pickers further down.
    drive->getDial("FileNodeSpeed")->setValue(0.05f);
    EXPECT_EQ(drive->getActor()->getSpeed(), 17);
    EXPECT_EQ(drive->getActor()->getSpeedValue(), 1086);
    EXPECT_EQ(drive->getPickerTitle("FileNodeSpeed"), "Back 86%");

    ElementNormal* motor = placed(20);
    motor->getDial("FileNodeSpeed")->setValue(0.05f);
    // Two dials on one card. The speed title is checked after the angle dial has moved too, so an
    // angle that wrote into the speed chooser would be caught.
    motor->getDial("FileNodeAngle")->setValue(0.25f);
    EXPECT_EQ(motor->getActor()->getSpeed(), 16);
    EXPECT_EQ(motor->getPickerTitle("FileNodeSpeed"), "Rev 86%");
    EXPECT_EQ(motor->getActor()->getAngle(), 90);
    EXPECT_EQ(motor->getPickerTitle("FileNodeAngle"), "90");

    ElementNormal* both = placed(29);
    // "FileNodeSpeed_0" feeds the second speed and "FileNodeSpeed" the first. After turning one
    // dial, the other's speed and title must still read as at rest; this catches handlers that mix
    // up the two choosers.
    both->getDial("FileNodeSpeed_0")->setValue(1.0f);
    EXPECT_EQ(both->getActor()->getSpeed2(), 255);
    EXPECT_EQ(both->getActor()->getSpeed(), 128);
    EXPECT_EQ(both->getPickerTitle("FileNodeSpeed_0"), "Fwd 100%");
    EXPECT_EQ(both->getPickerTitle("FileNodeSpeed"), "Stop");

    ElementNormal* turn = placed(30);
    turn->getDial("FileNodeSpeed")->setValue(0.2f);
    EXPECT_EQ(turn->getActor()->getSpeed(), 67);
    EXPECT_EQ(turn->getActor()->getSpeedValue(), 1047);
    EXPECT_EQ(turn->getPickerTitle("FileNodeSpeed"), "Right 47%");
    ElementNormal* steer = placed(31);
    steer->getDial("FileNodeAngle")->setValue(1.0f);
    EXPECT_EQ(steer->getActor()->getAngle(), 90);
}

TEST_F(CardFamilyScreenTest, ADialOpensBesideItsButtonAndTheHelpShowsOnce) {
    ElementNormal* c = placed(2, engine::Vec2(100, 100));
    ElementDropList* holder = chooser(c, "FileNodeSpeed");
    engine::ui::ControlPotentiometer* dial = c->getDial("FileNodeSpeed");
    // The first press opens the dial and brings up the help. The card stands at (100, 100) so that
    // it falls in the lower half of the screen, where the dial opens upwards: half of the 30-high
    // button plus 70 gives the 85 expected below.
    holder->onClickPotentiometer(holder->getButton());
    EXPECT_TRUE(dial->isVisible());
    EXPECT_TRUE(dial->isEnabled());
    // In the lower half of the screen the dial opens above its 30-high button.
    EXPECT_FLOAT_EQ(dial->getPositionY(), 15 + 70);
    EXPECT_FLOAT_EQ(dial->getChildByName("potentiometerBg")->getRotation(), 0);
    engine::Node* help = scene()->getChildByName("showDialHelp");
    ASSERT_NE(help, nullptr);
    // The fallback passed here is false, so a true answer means the key was really stored when the
    // help appeared. That stored flag is what lets the help show a single time.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isShowDialHelp", false));
    // Brackets the life of the help: still there after 8.7 seconds, gone once 9 have passed.
    advance(8.7f);
    EXPECT_NE(scene()->getChildByName("showDialHelp"), nullptr);
    advance(0.3f);
    EXPECT_EQ(scene()->getChildByName("showDialHelp"), nullptr);

    holder->onClickPotentiometer(holder->getButton());
    EXPECT_FALSE(dial->isVisible());
    EXPECT_FALSE(dial->isEnabled());
    EXPECT_EQ(scene()->getChildByName("showDialHelp"), nullptr);

    // While a card is dragged the dial stays shut.
    pd()->setIsMove(true);
    // The dial was shut by the press before, so this press would normally open it. That it stays
    // hidden is therefore the work of the move flag.
    holder->onClickPotentiometer(holder->getButton());
    EXPECT_FALSE(dial->isVisible());
    pd()->setIsMove(false);
}

// ---- What the cards show when they are made ----

TEST_F(CardFamilyScreenTest, CardsShowTheirTexts) {
    struct Row {
        int index;
        const char* node;
        const char* shown;
    };
    // Words such as "Upto", "Clock" and "Steer" are translations from moreTexts(), so a node still
    // holding its layout text or its key fails its row. Node names are not uniform between cards:
    // the unit is "Text_1_0" on card 20 but "Text_1_0_0" on card 30.
    const Row rows[] = {
        {2, "Text_1_0", "Speed"},    {2, "Text_2", "Unit3"},   {20, "Text_1", "Speed"},
        {20, "Text_1_0", "Unit1"},   {27, "Text_2", "Unit2"},  {28, "Text_2", "Unit3"},
        {29, "nameA", "Motor A"},    {29, "nameB", "Motor B"}, {30, "Text_1", "Rotate"},
        {30, "Text_1_0_0", "Unit1"}, {31, "Text_1", "Steer"},  {31, "Text_1_0_0", "Angle"},
        {31, "Text_2", "Unit3"},     {32, "Text_0", "Rnd"},    {32, "Text_1", "From"},
        {35, "Text_2", "Upto"},      {36, "Text_1", "Clock"},  {37, "Text_2", "Colour"},
        {40, "Text_1", "Speedo"},    {46, "Text_1", "Unit3"},  {48, "Text_1", "To"},
        {48, "Text_2", "Send"},      {49, "Text_1", "From"},   {49, "Text_2", "Obtain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.node);
        EXPECT_EQ(label(placed(row.index), row.node), row.shown);
    }
    // Outside Chinese the sensor and timer titles are smaller.
    auto* chinese = placed(40)->getElementNode()->getChildByName<engine::ui::Text*>("Text_1");
    // Taken from card 40 in Chinese and used below as the expected size for card 20 in English.
    // This works because the two titles share one layout size, so changing either layout alone
    // breaks the last check.
    const float layoutSize = chinese->getFontSize();
    // The language has to change before the next cards are placed: each placed() call makes a new
    // card, and the title's size is settled while the card is being made.
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    EXPECT_FLOAT_EQ(placed(40)->getElementNode()->getChildByName<engine::ui::Text*>("Text_1")->getFontSize(),
                    16);
    EXPECT_FLOAT_EQ(placed(20)->getElementNode()->getChildByName<engine::ui::Text*>("Text_1")->getFontSize(),
                    layoutSize);
}

TEST_F(CardFamilyScreenTest, SensorChoosersPreselectTheFirstSensorOfTheirKind) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Nothing registered: no sensor, tag -1.
    for (int index : {16, 40, 52, 53}) {
        // With no sensors registered the chooser shows "None" with tag -1. The picker's node name
        // depends on the card, hence the choice on the next line.
        ElementNormal* c = placed(index);
        const char* picker = index == 16 || index == 40 ? "FileNodeSensor" : "FileNode_1";
        EXPECT_EQ(c->getPickerTitle(picker), "None") << index;
        EXPECT_EQ(c->getPickerTag(picker), -1) << index;
    }
    registerSensor(0x21, 0x72);  // a second controller
    // Id and kind are separate bytes that can hold the same number: this sensor has id 0x33 and
    // kind 0x35, the next has id 0x34 and kind 0x33. Mixing up the two would select the wrong tag.
    // The ids also rise in the order of registration, so the first sensor is the same by either
    // measure.
    registerSensor(0x33, 0x35);
    registerSensor(0x34, 0x33);
    registerSensor(0x41, 0x52);
    registerSensor(0x51, 0x8a);
    // Asks the configuration for the name it gives such a sensor, so the rows do not repeat its
    // naming rule. The record needs the id at offset 4 and the kind at offset 5; the other bytes
    // stay zero.
    auto nameOf = [config](unsigned char id, unsigned char kind) {
        std::vector<unsigned char> record(20, 0);
        record[4] = id;
        record[5] = kind;
        return config->registerSensorName(record.data()).name;
    };
    struct Row {
        int index;
        const char* picker;
        int tag;
        std::string name;
    };
    // Cards 37 and 52 pick the sensor of kind 0x52 and cards 53 to 55 the one of kind 0x8a,
    // passing over those registered earlier. Card 41 finds none of its kind among the five and
    // falls back to "None". The main controller's tag 666666 is larger than any one-byte id, so no
    // sensor can collide with it.
    const Row rows[] = {
        {16, "FileNodeSensor", 0x21, nameOf(0x21, 0x72)},  // any kind: the first one
        {40, "FileNodeSensor", 0x33, nameOf(0x33, 0x35)},  // two of its kinds: the first
        {37, "FileNode_1", 0x41, nameOf(0x41, 0x52)},
        {52, "FileNode_1", 0x41, nameOf(0x41, 0x52)},
        {53, "FileNode_1", 0x51, nameOf(0x51, 0x8a)},
        {54, "FileNode_1", 0x51, nameOf(0x51, 0x8a)},
        {55, "FileNode_1", 0x51, nameOf(0x51, 0x8a)},
        {41, "FileNodeSensor", -1, "None"},
        // The exchange cards start on the main controller whatever is registered.
        {48, "FileNodeSensor", 666666, "Main"},
        {49, "FileNodeSensor", 666666, "Main"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        ElementNormal* c = placed(row.index);
        EXPECT_EQ(c->getPickerTag(row.picker), row.tag);
        EXPECT_EQ(c->getPickerTitle(row.picker), row.name);
    }
}

TEST_F(CardFamilyScreenTest, TheColourConditionOffersEightColoursWhenSoSet) {
    ElementNormal* all = placed(38);
    EXPECT_EQ(all->getPickerTitle("FileNode_1"), "Colour1");
    EXPECT_EQ(tags(chooser(all, "FileNode_1")->getList()),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Must come before the next placed() call, as the list is filled while the card is made.
    ConfigDataManager::getInstance()->setEightColorState(true);
    ElementNormal* eight = placed(38);
    EXPECT_EQ(eight->getPickerTitle("FileNode_1"), "Colour1");
    // The reduced list leaves out tags 0, 7, 10, 11 and 12, so tags and positions drift apart from
    // the seventh entry on. The last entry is eighth in the list yet is titled "Colour9": titles
    // follow the tag, not the place. Code that needs the colour must read the tag.
    EXPECT_EQ(tags(chooser(eight, "FileNode_1")->getList()), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9}));
    EXPECT_EQ(titles(chooser(eight, "FileNode_1")->getList()).back(), "Colour9");
    // A card made before the change keeps its list.
    EXPECT_EQ(chooser(all, "FileNode_1")->getList()->getItems().size(), 13u);
}

TEST_F(CardFamilyScreenTest, TheTimerSwitchWidensTheCardToReadAndNarrowsItToReset) {
    ElementNormal* c = placed(36);
    engine::ui::ControlSwitch* onOff = c->getOnOffSwitch();
    ASSERT_NE(onOff, nullptr);
    EXPECT_TRUE(onOff->isOn());
    EXPECT_TRUE(c->isShown("FileNode_2"));
    EXPECT_FLOAT_EQ(c->getElementNode()->getChildByName("Image_1")->getContentSize().width, 375);
    // Kept so that the checks after switching off can show that the width alone changes, from 375
    // to 300, and not the height.
    const float height = c->getImageSize().height;
    onOff->setOn(false);
    EXPECT_FALSE(c->isShown("FileNode_2"));
    EXPECT_FLOAT_EQ(c->getImageSize().width, 300);
    EXPECT_FLOAT_EQ(c->getImageSize().height, height);
    EXPECT_FLOAT_EQ(c->getElementNode()->getChildByName("Image_1")->getContentSize().width, 300);
    onOff->setOn(true);
    EXPECT_FLOAT_EQ(c->getImageSize().width, 375);

    ElementMenu* sample = ElementMenu::create();
    // A palette sample is built from the same index as a placed card. Its switch shows the same
    // starting state but is disabled, so the sample cannot be narrowed by a press.
    sample->initElementByIndex(36);
    EXPECT_TRUE(sample->getOnOffSwitch()->isOn());
    EXPECT_FALSE(sample->getOnOffSwitch()->isEnabled());
}

TEST_F(CardFamilyScreenTest, PaletteRandomCardsTakeNoTyping) {
    ElementMenu* sample = ElementMenu::create();
    sample->initElementByIndex(35);
    EXPECT_FALSE(sample->getField("Node_1")->getEnabled());
    EXPECT_FALSE(sample->getField("Node_2")->getEnabled());
    ElementNormal* c = placed(35);
    EXPECT_TRUE(c->getField("Node_1")->getEnabled());
    EXPECT_TRUE(c->getField("Node_2")->getEnabled());
    // Card 32 has no input field at all, so getField() gives null; its values come from a chooser
    // with five entries. Card 35 is the random card that takes typed numbers.
    ElementNormal* three = placed(32);
    EXPECT_EQ(three->getField(), nullptr);
    EXPECT_EQ(titles(chooser(three, "FileNode_1")->getList()).size(), 5u);
}

// ---- The choosers' lists ----

TEST_F(CardFamilyScreenTest, SensorListsOfferTheCardsKindsOnly) {
    registerSensor(0x21, 0x72);
    registerSensor(0x33, 0x33);
    ElementNormal* send = placed(48);
    ElementDropList* controllers = chooser(send, "FileNodeSensor");
    // The press fills the list from the sensors registered at that moment and then shows it.
    controllers->onClickSensor(controllers->getButton());
    EXPECT_TRUE(controllers->getList()->isVisible());
    // Card 48 lists controllers: the main one first, then the registered sensor of kind 0x72. The
    // one of kind 0x33 is left out. Card 16, below, takes both sensors and has no entry for the
    // main controller.
    EXPECT_EQ(tags(controllers->getList()), (std::vector<int>{666666, 0x21}));
    ElementNormal* read = placed(16);
    ElementDropList* sensors = chooser(read, "FileNodeSensor");
    sensors->onClickSensor(sensors->getButton());
    EXPECT_EQ(tags(sensors->getList()), (std::vector<int>{0x21, 0x33}));
    // Opening the second list closed the first.
    EXPECT_FALSE(controllers->getList()->isVisible());
    // Opening a list raises its card above the ones opened before it, 1 and then 2, so that a
    // neighbouring card does not cover the list.
    EXPECT_EQ(send->getLocalZOrder(), 1);
    EXPECT_EQ(read->getLocalZOrder(), 2);

    // Choosing an entry takes its title and tag.
    auto* second =
        dynamic_cast<engine::ui::Button*>(sensors->getList()->getItems()[1]->getChildren().front());
    // The entry passed in is the button inside the wrapper, not the list item itself, since title
    // and tag sit on the button. Choosing also shuts the list.
    sensors->onClickItem(second);
    EXPECT_EQ(read->getPickerTag("FileNodeSensor"), 0x33);
    EXPECT_FALSE(sensors->getList()->isVisible());
}

TEST_F(CardFamilyScreenTest, ALongSensorListScrollsWithinHalfTheScreenCentre) {
    for (unsigned char id = 1; id <= 11; ++id) registerSensor(id, 0x33);
    ElementNormal* c = placed(40);
    ElementDropList* sensors = chooser(c, "FileNodeSensor");
    sensors->getButton()->setContentSize(engine::Size(90, 40));
    sensors->onClickSensor(sensors->getButton());
    engine::ui::ListView* list = sensors->getList();
    ASSERT_EQ(list->getItems().size(), 11u);
    // Eleven steps of trunc(total + 48): 528 high in all.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 528);
    // The visible height is capped at half the height of the screen's centre. With an origin of 0
    // and a screen 640 high that is 320 / 2 = 160, so the 528 of entries scroll inside a window of
    // 160. On a screen of 2112 or more the whole list would fit, which is why the check takes the
    // smaller of the two.
    const float half = (engine::Director::getInstance()->getVisibleOrigin().y +
                        engine::Director::getInstance()->getVisibleSize().height / 2) /
                       2;
    EXPECT_FLOAT_EQ(list->getContentSize().height, std::min(528.0f, half));
    // A second press shuts it again.
    sensors->onClickSensor(sensors->getButton());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CardFamilyScreenTest, VariableListsAddTheCustomVariables) {
    writeFile(cardvariables::filePath(),
              R"({"Cat":"0","CustomVaribaleArray":[{"name":"Cat"},{"name":""},{"other":1},7]})");
    ElementNormal* c = placed(17);
    ElementDropList* vars = chooser(c, "FileNode_1");
    // Puts a title on the button that no list entry has, as if the chosen variable had since been
    // deleted. The file written above holds one usable entry, "Cat"; an empty name, an object
    // without a name and a bare number are each skipped without spoiling the rest.
    c->setPickerTitle("FileNode_1", "Gone");
    vars->onClickVariable(vars->getButton());
    EXPECT_TRUE(vars->getList()->isVisible());
    EXPECT_EQ(titles(vars->getList()),
              (std::vector<std::string>{"Var A", "Var B", "Var C", "Var D", "Var E", "Cat"}));
    // A variable that is no longer listed falls back to the first.
    EXPECT_EQ(c->getPickerTitle("FileNode_1"), "Var A");
    EXPECT_EQ(c->getPickerTag("FileNode_1"), 0);

    // A broken file cuts the list to the built-in five and leaves it shut.
    vars->onClickVariable(vars->getButton());
    // The press just before shut the list, so the next one is an opening press, which reads the
    // file afresh. The list still held six entries, so a count of five shows that "Cat" was taken
    // out and not merely that nothing was added.
    writeFile(cardvariables::filePath(), "{broken");
    vars->onClickVariable(vars->getButton());
    EXPECT_FALSE(vars->getList()->isVisible());
    EXPECT_EQ(vars->getList()->getItems().size(), 5u);
}

TEST_F(CardFamilyScreenTest, SoundListsFollowTheirGroupWhenOpened) {
    ElementNormal* c = placed(21);
    ElementDropList* groups = chooser(c, "FileNode_2");
    ElementDropList* sounds = chooser(c, "FileNode_1");
    // The group entries are buttons directly, without the wrapper used in the sensor lists.
    auto* fourth = dynamic_cast<engine::ui::Button*>(groups->getList()->getItems()[3]);
    groups->onClickItemMusicType(fourth);
    EXPECT_EQ(c->getPickerTitle("FileNode_2"), "Cat4");
    EXPECT_EQ(c->getPickerTag("FileNode_2"), 3);
    // Choosing a group also moves the sound button to that group's first sound, so the pair on the
    // card never names a sound from the old group. The sound list itself is checked after its own
    // press below.
    EXPECT_EQ(c->getPickerTitle("FileNode_1"), "Song14");
    sounds->onClickMusic(sounds->getButton());
    EXPECT_EQ(titles(sounds->getList()), (std::vector<std::string>{"Song14", "Song15", "Song16", "Song17",
                                                                   "Song18", "Song19", "Song20", "Song21"}));
    // The list's tag holds the group it was filled for, matching the tag of the group chooser.
    EXPECT_EQ(sounds->getList()->getTag(), 3);
    EXPECT_FLOAT_EQ(sounds->getList()->getContentSize().height, 132);
}

TEST_F(CardFamilyScreenTest, LightModesShowTheirColourChoosersAndSizeTheCard) {
    ElementNormal* c = placed(22);
    ElementDropList* modes = chooser(c, "FileNode_1");
    // Finds a mode by its title, or gives null if none matches. The cast on the last return is
    // needed because all returns of a lambda must deduce the same type, and a bare nullptr is not
    // an Engine button pointer.
    auto entry = [modes](const char* title) {
        for (engine::ui::Widget* item : modes->getList()->getItems()) {
            auto* button = dynamic_cast<engine::ui::Button*>(item);
            if (button != nullptr && button->getTitleText() == title) return button;
        }
        return static_cast<engine::ui::Button*>(nullptr);
    };
    // The card's width follows how many colours the mode needs. The transition mode takes two, so
    // both colour choosers and the text between them show at 310; off takes none and shrinks the
    // card to 180; blinking takes one and gives 220.
    modes->onClickItemLED(entry("过渡"));
    EXPECT_TRUE(c->isShown("FileNode_2"));
    EXPECT_TRUE(c->isShown("Text_3"));
    EXPECT_TRUE(c->isShown("FileNode_3"));
    EXPECT_FLOAT_EQ(c->getImageSize().width, 310);
    EXPECT_FLOAT_EQ(c->getElementNode()->getChildByName("Image_1")->getContentSize().width, 310);
    modes->onClickItemLED(entry("关闭"));
    EXPECT_FALSE(c->isShown("FileNode_2"));
    EXPECT_FALSE(c->isShown("Text_3"));
    EXPECT_FALSE(c->isShown("FileNode_3"));
    EXPECT_FLOAT_EQ(c->getImageSize().width, 180);
    // Coming from the off mode, this also shows that the first colour chooser comes back after
    // having been hidden, while the second stays away.
    modes->onClickItemLED(entry("闪烁"));
    EXPECT_TRUE(c->isShown("FileNode_2"));
    EXPECT_FALSE(c->isShown("FileNode_3"));
    EXPECT_FLOAT_EQ(c->getImageSize().width, 220);
    EXPECT_EQ(c->getPickerTitle("FileNode_1"), "闪烁");

    // The colour chooser: its picker opens over the button and titles it in hexadecimal.
    ElementDropList* colour = chooser(c, "FileNode_2");
    colour->onClickColor(colour->getButton());
    engine::ui::ControlColourPicker* picker = c->getColourPicker("FileNode_2");
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FLOAT_EQ(picker->getRotation(), 90);
    picker->setColor(engine::Color3B(255, 0, 16));
    // The title is set by the change event, so it is sent by hand after the colour. Each channel
    // becomes two upper-case hexadecimal digits with a leading zero where needed: 255, 0, 16 gives
    // FF, 00, 10.
    picker->sendEvents(engine::ui::Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(c->getPickerTitle("FileNode_2"), "#FF0010");
}

TEST_F(CardFamilyScreenTest, AColourChooserWithoutAPickerMakesOneOnItsFirstPress) {
    ElementNormal* c = placed(22);
    // Laid out like the card's own colour choosers, the reader registered by the card.
    auto* chooser = dynamic_cast<ElementDropList*>(engine::LayoutLoader::createNodeFromText(
        R"({"customClassName": "ElementDropList", "name": "FileNode_4", "children": [
              {"type": "Button", "name": "Button_1", "size": [84, 30],
               "callbackType": "Click", "callbackName": "onClickColor"}]})"));
    // Within this test the name chooser means this node and hides the fixture's helper of the same
    // name.
    ASSERT_NE(chooser, nullptr);
    c->getElementNode()->addChild(chooser);
    // The starting condition of the test: without a picker child, the press below has to create
    // one instead of showing an existing one.
    ASSERT_EQ(chooser->getChildByName("ControlColourPicker"), nullptr);
    chooser->onClickColor(chooser->getButton());
    auto* picker = chooser->getChildByName<engine::ui::ControlColourPicker*>("ControlColourPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FLOAT_EQ(picker->getRotation(), 90);
    EXPECT_EQ(picker->getColor(), engine::Color3B(255, 255, 255));
    picker->setColor(engine::Color3B(0, 171, 205));
    picker->sendEvents(engine::ui::Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(chooser->getButton()->getTitleText(), "#00ABCD");
    // The next press shows and hides the same picker.
    chooser->onClickColor(chooser->getButton());
    // Comparing pointers shows that the second press reuses the picker. A handler that made a new
    // one on each press would stack pickers over the button and lose the chosen colour.
    EXPECT_EQ(chooser->getChildByName("ControlColourPicker"), picker);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->isEnabled());
}

TEST_F(CardFamilyScreenTest, LongSensorNamesWrapOnTheTwoBoardCards) {
    for (int index : {45, 46}) {
        ElementNormal* c = placed(index);
        // A line width of 76 makes long titles wrap inside the button; 0, as on card 40, sets no
        // limit and leaves the title on one line.
        EXPECT_FLOAT_EQ(c->getPickerButton("FileNodeSensor")->getTitleRenderer()->getMaxLineWidth(), 76)
            << index;
    }
    EXPECT_FLOAT_EQ(placed(40)->getPickerButton("FileNodeSensor")->getTitleRenderer()->getMaxLineWidth(), 0);
}

TEST_F(CardFamilyScreenTest, TheColourSensorModeSetsItsHint) {
    ElementNormal* c = placed(37);
    ElementDropList* modes = chooser(c, "FileNode_3");
    const std::vector<engine::ui::Widget*> entries = modes->getList()->getItems();
    ASSERT_EQ(entries.size(), 3u);
    // The entries are chosen in the order second, third, first because a fresh card already shows
    // "Colour". Going back to the first at the end proves that it sets the hint and does not just
    // leave it alone.
    modes->onClickItemColorType(entries[1]);
    EXPECT_EQ(label(c, "Text_2"), "（0~128）");
    EXPECT_EQ(c->getPickerTitle("FileNode_3"), "Mode2");
    modes->onClickItemColorType(entries[2]);
    EXPECT_EQ(label(c, "Text_2"), "Values");
    modes->onClickItemColorType(entries[0]);
    EXPECT_EQ(label(c, "Text_2"), "Colour");
}

// ---- Custom-variable and custom-colour cards ----

TEST(CustomNameTest, NamesAreCheckedInOrder) {
    // The names already taken, against which duplicates are judged.
    const std::vector<std::string> rows = {"ab", "变量"};
    struct Row {
        std::string name;
        const char* refusal;
    };
    // A null refusal means the name is accepted. Length counts characters, not bytes: four Chinese
    // characters take twelve bytes in UTF-8 and pass, a fifth is too long. Bytes that are not
    // valid UTF-8, such as a three-byte character cut after two, count as a format error. "a b c d
    // e" breaks both rules and reports the format, which fixes the order of the checks.
    const Row cases[] = {
        {"", "NameEmpty"},
        {"ab12", nullptr},
        {"变量名字", nullptr},
        {"Zz9", nullptr},
        {"abcde", "NameBeyondLength"},
        {"变量名字啊", "NameBeyondLength"},
        {"a b", "NameWrongFormat"},
        {"a_b", "NameWrongFormat"},
        {"ab!", "NameWrongFormat"},
        {"\xff\xfe", "NameWrongFormat"},
        {"\xe5\x8f", "NameWrongFormat"},
        // Outside the Chinese range U+4E00..U+9FA5: U+9FA6 and a full-width letter.
        {"\xe9\xbe\xa6", "NameWrongFormat"},
        {"\xef\xbc\xa1", "NameWrongFormat"},
        // Format before length, length before duplicates.
        {"a b c d e", "NameWrongFormat"},
        {"ab", "NameDuplicate"},
        {"变量", "NameDuplicate"},
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        const char* refusal = ElementUnit::refusalOf(row.name, rows);
        if (row.refusal == nullptr) {
            EXPECT_EQ(refusal, nullptr);
        } else {
            ASSERT_NE(refusal, nullptr);
            EXPECT_STREQ(refusal, row.refusal);
        }
    }
}

TEST_F(CardFamilyScreenTest, TheVariableCardListsAddsAndDeletesCustomVariables) {
    // The card's own picture is as high as a plain card's; the variable card adds its list.
    const float plain = placed(2)->getImageSize().height;
    ElementNormal* empty = placed(1000);
    EXPECT_TRUE(empty->getCustomList()->getItems().empty());
    EXPECT_FLOAT_EQ(empty->getImageSize().height, plain + 350);
    EXPECT_FLOAT_EQ(placed(1001)->getImageSize().height, plain);

    writeFile(cardvariables::filePath(),
              R"({"Dog":"0","Cat":"0","CustomVaribaleArray":[{"name":"Dog"},{"name":""},{"name":"Cat"}]})");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    ElementNormal* c = placed(1000, engine::Vec2(100, screen.height - 10));
    engine::ui::ListView* list = c->getCustomList();
    // Three entries in the file give two rows, as the nameless one is skipped, and the rows keep
    // the order of the array.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[0]->getChildByName<engine::ui::Text*>("Text_1")->getString(), "Dog");
    EXPECT_EQ(list->getItems()[1]->getChildByName<engine::ui::Text*>("Text_1")->getString(), "Cat");
    auto* add = c->getElementNode()->getChildByName<engine::ui::Button*>("Button_1");
    EXPECT_EQ(add->getTitleText(), "New var");

    // The dialog: a refused name alerts 0.1 s later and the dialog stays.
    ASSERT_TRUE(tap(add));
    // The dialog hangs on the scene, not on the card, and is found by its tag.
    engine::Node* dialog = scene()->getChildByTag(ElementUnit::kNameDialogTag);
    ASSERT_NE(dialog, nullptr);
    auto* box = dynamic_cast<engine::ui::EditBox*>(dialog->getChildByName("TextField_1"));
    ASSERT_NE(box, nullptr);
    box->setText("Cat");
    ASSERT_TRUE(tap(dialog->getChildByName("Button_1")));
    // Right after the tap there is no alert yet, because it comes 0.1 seconds later; the advance
    // below steps past that delay. Reading the alerts also closes them, which leaves the name
    // dialog on its own for the next attempt.
    EXPECT_TRUE(alerts().empty());
    advance(0.15f);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"twice!"}));
    EXPECT_EQ(scene()->getChildByTag(ElementUnit::kNameDialogTag), dialog);

    box->setText("Bird");
    ASSERT_TRUE(tap(dialog->getChildByName("Button_1")));
    EXPECT_EQ(scene()->getChildByTag(ElementUnit::kNameDialogTag), nullptr);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItems()[2]->getChildByName<engine::ui::Text*>("Text_1")->getString(), "Bird");
    EXPECT_NE(readFile(cardvariables::filePath()).find(R"({"name":"Bird"})"), std::string::npos);
    // An accepted name goes to three places: a new row in the list, the file, and the variable
    // names in the shared card texts. firstIndex gives -1 for a name that is absent.
    EXPECT_NE(cardtext::firstIndex(pd()->getCardTexts().varNames, "Bird"), -1);

    // Deleting a row deletes the variable.
    ASSERT_TRUE(tap(list->getItems()[0]->getChildByName("Button_1")));
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[0]->getChildByName<engine::ui::Text*>("Text_1")->getString(), "Cat");
    // Searches for the array entry and not for the bare word, because the file written above also
    // has a top-level key "Dog", which this check says nothing about.
    EXPECT_EQ(readFile(cardvariables::filePath()).find(R"({"name":"Dog"})"), std::string::npos);

    // Cancel closes the dialog and adds nothing.
    ASSERT_TRUE(tap(add));
    // Looked up again because the earlier dialog was removed when "Bird" was accepted, so the old
    // pointer must not be used.
    dialog = scene()->getChildByTag(ElementUnit::kNameDialogTag);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(dialog->getChildByName("Button_2")));
    EXPECT_EQ(scene()->getChildByTag(ElementUnit::kNameDialogTag), nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
}

TEST_F(CardFamilyScreenTest, ThirtySixCustomRowsAreTheMost) {
    std::string file = R"({"CustomVaribaleArray":[)";
    // Writes 35 rows named v0 to v34, one short of the limit, so that the next addition is the
    // last one allowed.
    for (int i = 0; i < 35; ++i)
        file += std::string(i ? "," : "") + R"({"name":"v)" + std::to_string(i) + "\"}";
    writeFile(cardvariables::filePath(), file + "]}");
    ElementNormal* c = placed(1000);
    ASSERT_EQ(c->getCustomList()->getItems().size(), 35u);
    c->onAddVariableClick(nullptr);
    engine::Node* dialog = scene()->getChildByTag(ElementUnit::kNameDialogTag);
    ASSERT_NE(dialog, nullptr);
    c->addCustomVar("last");
    EXPECT_EQ(c->getCustomList()->getItems().size(), 36u);
    // The limit is applied when the add button is pressed. At 35 rows the press opened the dialog;
    // at 36 it opens none and raises the delayed alert instead.
    c->onAddVariableClick(nullptr);
    EXPECT_EQ(scene()->getChildByTag(ElementUnit::kNameDialogTag), nullptr);
    advance(0.15f);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"full!"}));
}

TEST_F(CardFamilyScreenTest, TheColourCardKeepsItsColoursApartFromTheVariables) {
    writeFile(cardcolours::filePath(), R"({"CustomColorArray":[{"name":"Sky"}]})");
    writeFile(cardvariables::filePath(), R"({"Sky":"0","CustomVaribaleArray":[{"name":"Sky"}]})");
    // Kept whole, so that the comparison at the end notices any change to the variables file, not
    // just the loss of "Sky". Both files hold that name on purpose: a delete that went to the
    // wrong file would find something to remove.
    const std::string variables = readFile(cardvariables::filePath());
    ElementNormal* c = placed(1001);
    ASSERT_EQ(c->getCustomList()->getItems().size(), 1u);
    EXPECT_EQ(c->getElementNode()->getChildByName<engine::ui::Button*>("Button_1")->getTitleText(),
              "New colour");
    c->onAddColorClick(nullptr);
    ASSERT_NE(scene()->getChildByTag(ElementUnit::kNameDialogTag), nullptr);
    c->addCustomVar("Sea");
    // Compares the complete text, which pins down the compact form, the array's key and that new
    // names go at the end.
    EXPECT_EQ(readFile(cardcolours::filePath()), R"({"CustomColorArray":[{"name":"Sky"},{"name":"Sea"}]})");
    // The handler works out the row from the delete button it is given, so the button of the first
    // row is passed in.
    c->onDeleteVariableClick(c->getCustomList()->getItems()[0]->getChildByName("Button_1"));
    EXPECT_EQ(readFile(cardcolours::filePath()), R"({"CustomColorArray":[{"name":"Sea"}]})");
    // The variable of the same name is untouched.
    EXPECT_EQ(readFile(cardvariables::filePath()), variables);
    // Unlike a new variable, a new colour must not appear among the variable names, or the
    // variable choosers would offer it.
    EXPECT_EQ(cardtext::firstIndex(pd()->getCardTexts().varNames, "Sea"), -1);
}

TEST_F(CardFamilyScreenTest, AnUnreadableListFileGivesAnEmptyList) {
    writeFile(cardvariables::filePath(), "[not json");
    ElementNormal* c = placed(1000);
    // Text that cannot be parsed counts as no entries, and the card keeps the same height as with
    // no file at all.
    EXPECT_TRUE(c->getCustomList()->getItems().empty());
    EXPECT_FLOAT_EQ(c->getImageSize().height, placed(2)->getImageSize().height + 350);
    // Still usable: a name can be added.
    c->onAddVariableClick(nullptr);
    c->addCustomVar("Ok1");
    EXPECT_EQ(c->getCustomList()->getItems().size(), 1u);
}

}  // namespace
