// Renaming the robot on the more-settings panel: the name rule, the name kept for the
// run, the robot-name file, and the refusals with their texts.
#include "SettingsTestKit.h"

#include "link/BlueNameData.h"
#include "screens/settings/AdvancedSetScene.h"

namespace {

using settingstest::SettingsTest;
using Outcome = AdvancedSetScene::RenameOutcome;

// The robot-name file is keyed by this id. The link and BlueNameData must be given the same one,
// or a saved name would be looked up under another robot.
constexpr char kDevice[] = "AA:BB:CC:DD:EE:01";

class RenameTest : public SettingsTest {
protected:
    // The id and the name have to be set before the panel is created, because the field takes its
    // text from them while it is built.
    AdvancedSetScene* openConnected(const std::string& name) {
        connect();
        link()->setReSaveID(kDevice);
        link()->setReSaveName(name);
        return show(AdvancedSetScene::create());
    }
    // Types the text and confirms it.
    Outcome confirmText(AdvancedSetScene* panel, const std::string& typed) {
        // Setting the text alone confirms nothing. The call to editBoxReturn() stands for the user
        // closing the keyboard, and the outcome is ready as soon as it returns.
        panel->getNameField()->setText(typed);
        panel->editBoxReturn(panel->getNameField());
        return panel->getLastOutcome();
    }
};

// The field's text with no robot, in each language; it fits the field's 16 bytes.
const std::pair<const char*, const char*> kNoRobotTexts[] = {{"skin001/en/data.xml", " Kit robot"},
                                                             {"skin001/ch/data.xml", " 积木机器人"}};

TEST_F(RenameTest, FieldShowsTheNameAfterOneBlankOrTheNoRobotText) {
    AdvancedSetScene* panel = openConnected("Robo");
    EXPECT_EQ(panel->getNameField()->getText(), " Robo");
    EXPECT_EQ(panel->getNameField()->getMaxLength(), 16);
    EXPECT_EQ(panel->getNameField()->getName(), "editBox");
    // Only the connected flag is dropped and the name stays in the link, so the field must choose
    // its text by the connection and not by whether a name is known.
    link()->setIsConnected(false);
    for (const auto& [table, shown] : kNoRobotTexts) {
        CultrureService::getInstance()->init(table);
        AdvancedSetScene* offline = show(AdvancedSetScene::create());
        EXPECT_EQ(offline->getNameField()->getText(), shown) << table;
        // size() counts bytes, not characters. The Chinese text is one blank and five characters
        // of three bytes, 1 + 5 x 3 = 16, which fills the field exactly.
        EXPECT_LE(std::string(shown).size(), 16u) << table;
    }
}

// One leading blank belongs to the display and is taken off before the name is judged. The limit
// is 15 bytes, one less than the field accepts, which leaves room for that blank. Blanks inside a
// name are allowed, while a hyphen or a dot is refused.
TEST_F(RenameTest, DecisionTable) {
    struct Case {
        const char* typed;
        Outcome outcome;
        const char* dialogKey;  // empty: no dialog
        const char* kept;       // ReSaveName afterwards
    };
    const Case cases[] = {
        {" Robo", Outcome::Unchanged, "", "Robo"},  // confirmed without edits
        {"", Outcome::Empty, "SavesFaild", "Robo"},
        {" ", Outcome::Empty, "SavesFaild", "Robo"},                             // only the display blank
        {"My Robot 2", Outcome::Saved, "SavesSuccess", "My Robot 2"},            // a blank between words
        {"ABCDEFGHIJKLMNO", Outcome::Saved, "SavesSuccess", "ABCDEFGHIJKLMNO"},  // 15 bytes
        {"ABCDEFGHIJKLMNOP", Outcome::TooLong, "beyond length", "Robo"},         // 16 bytes
        {"积木小车五", Outcome::Saved, "SavesSuccess", "积木小车五"},            // 5 x 3 bytes
        {"积木小车五六", Outcome::TooLong, "beyond length", "Robo"},             // 18 bytes
        {"Robo-1", Outcome::Refused, "SavesFaild", "Robo"},
        {"a.b", Outcome::Refused, "SavesFaild", "Robo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared before the panel opens and not after it, so the frame queued on opening remains
        // and is the only one expected at the end of the round.
        link()->clearCommandVector();
        AdvancedSetScene* panel = openConnected("Robo");
        // The file starts with the old name, so a rejected text must leave it there and a saved
        // one must replace it.
        BlueNameData::getInstance()->saveData(kDevice, "Robo");
        EXPECT_EQ(confirmText(panel, c.typed), c.outcome);
        EXPECT_EQ(link()->getReSaveName(), c.kept);
        EXPECT_EQ(BlueNameData::getInstance()->readData(kDevice), c.kept);
        const std::string field = panel->getNameField()->getText();
        // An accepted text stays in the field just as it was typed, without a blank being put in
        // front. The blank comes back only when a panel is built again or a text is rejected.
        if (c.outcome == Outcome::Saved || c.outcome == Outcome::Unchanged) {
            EXPECT_EQ(field, c.typed);
        } else {
            EXPECT_EQ(field, " Robo");  // back to the current name
        }
        advance(0.12f);
        // An empty key is recognised by its first character being the terminating zero.
        if (*c.dialogKey) {
            EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text(c.dialogKey)}));
        } else {
            EXPECT_TRUE(dialogTexts().empty());
        }
        // Nothing goes to the robot: the name lives in the app.
        EXPECT_EQ(queued(5), (std::vector<std::string>{"55 01 05 00 01"}));
    }
}

// The field shows " Robo" with its display blank. If a confirmation kept that blank, the name
// would gain one each time, " Robo" and then "  Robo", and the outcome would no longer be
// Unchanged.
TEST_F(RenameTest, RepeatedConfirmationsDoNotGrowTheName) {
    AdvancedSetScene* panel = openConnected("Robo");
    for (int i = 0; i < 3; ++i) {
        panel->editBoxReturn(panel->getNameField());
        EXPECT_EQ(panel->getLastOutcome(), Outcome::Unchanged);
    }
    EXPECT_EQ(link()->getReSaveName(), "Robo");
}

TEST_F(RenameTest, TheNewNameIsShownTheNextTimeThePanelOpens) {
    AdvancedSetScene* panel = openConnected("Robo");
    // Typed with the blank in front, as when editing the shown text. It is saved as "Rover", and
    // the next panel adds its single blank again.
    ASSERT_EQ(confirmText(panel, " Rover"), Outcome::Saved);
    EXPECT_EQ(show(AdvancedSetScene::create())->getNameField()->getText(), " Rover");
    EXPECT_EQ(BlueNameData::getInstance()->readData(kDevice), "Rover");
}

TEST_F(RenameTest, ConfirmingWhileDisconnectedOffersTheConnection) {
    AdvancedSetScene* panel = openConnected("Robo");
    // The link goes down after the panel was opened with a robot, so the refusal has to look at
    // the state at confirmation time. The field then falls back to the no-robot text, not to "
    // Robo", while the name in the link is kept.
    link()->setIsConnected(false);
    link()->setIsShakeHands(false);
    EXPECT_EQ(confirmText(panel, "Other"), Outcome::NotConnected);
    EXPECT_EQ(panel->getNameField()->getText(), " Kit robot");
    EXPECT_EQ(link()->getReSaveName(), "Robo");
    advance(0.12f);
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text("Bluetooth not connected")}));
}

// The name stands inside the panel, clear of its border, and ends before the field.
TEST_F(RenameTest, LabelStandsInsideThePanelBeforeTheField) {
    const struct {
        eLanguageType type;
        const char* table;
    } languages[] = {{LanguageChinese, "skin001/ch/data.xml"}, {LanguageEnglish, "skin001/en/data.xml"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.table);
        // The language type and the text table are separate settings, so both are changed, and
        // before create(), as the label gets its text and place there.
        config()->setLanguageType(language.type);
        CultrureService::getInstance()->init(language.table);
        AdvancedSetScene* panel = AdvancedSetScene::create();
        engine::Label* label = panel->getNameLabel();
        // The position is taken as the label's middle, so half the width lies on each side: a
        // label 80 wide at x = 60 would reach from 20 to 100.
        const float left = label->getPositionX() - label->getContentSize().width / 2.0f;
        const float right = label->getPositionX() + label->getContentSize().width / 2.0f;
        EXPECT_GE(left, 16.0f) << "the name touches the panel's border";
        engine::Node* field = panel->getNameField();
        // More than 8 units must remain between the label's right edge and the field's left edge,
        // so a longer translation cannot run into the field.
        EXPECT_LT(right + 8.0f, field->getPositionX() - field->getContentSize().width / 2.0f);
    }
}

}  // namespace
