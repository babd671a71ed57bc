// The popup's pickers opened on a parameter and confirmed: what each shows and marks, how
// touches move the choice, and the exact value text each OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PopupTestKit.h"
#include "app/InputBoxLayer.h"
#include "app/PopMenu.h"
#include "engine/FileUtils.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "link/records/Sensor.h"
#include "program/DataKeyName.h"
#include "program/blocks/MusicBlocks.h"

namespace {

using engine::ui::Button;
using popuptest::PopupTest;

// The shared fixture for the picker tests: it reads captions, messages and choices out of the
// popup's node tree, and builds the sensor records a picker will list. The chosen button is the
// disabled one in most pickers, so tests check isEnabled to learn what is marked. Tests that list
// sensors add them before opening the popup.
class PickerTest : public PopupTest {
protected:
    // Takes the first direct Text child only; deeper texts are not searched, and a button without
    // one gives "". A caption can differ from the button's name: the plus in the variable grid has
    // the caption "+" and an empty name.
    static std::string label(Button* b) {
        for (engine::Node* child : b->getChildren()) {
            if (auto* t = dynamic_cast<engine::ui::Text*>(child)) return t->getString();
        }
        return "";
    }
    // Every text under the popup's messages (the alert dialogs at z-order 300).
    static std::vector<std::string> alerts() {
        std::vector<std::string> out;
        // The lambda calls itself, so it needs a named std::function captured by reference; auto
        // could not be used inside its own initialiser. It collects a parent's text before those
        // of its children.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* t = dynamic_cast<engine::ui::Text*>(node)) out.push_back(t->getString());
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        for (engine::Node* child : popup()->getChildren()) {
            // Both conditions matter: the z-order keeps other PopMenu children out of the result.
            // closeAlerts below has no such condition and removes PopMenu children at any z-order.
            if (dynamic_cast<PopMenu*>(child) && child->getLocalZOrder() == InputValueLayer::kAlertZ)
                walk(child);
        }
        return out;
    }
    // Messages swallow every touch until closed.
    static void closeAlerts() {
        // The children are collected first because removeFromParent changes the list that
        // getChildren returns, which must not happen while it is being walked.
        std::vector<engine::Node*> open;
        for (engine::Node* child : popup()->getChildren()) {
            if (dynamic_cast<PopMenu*>(child)) open.push_back(child);
        }
        for (engine::Node* child : open) child->removeFromParent();
    }
    // Compares whole strings with the localised text of the key, over all messages open at that
    // moment. A message left from an earlier step would match too, which is why addVariable closes
    // them before it presses OK.
    static bool alerted(const std::string& key) {
        for (const std::string& t : alerts()) {
            if (t == text(key)) return true;
        }
        return false;
    }
    // Fills just the five fields the pickers are tested on; the rest keep their defaults. All are
    // strings, and type is written in hex with its prefix, such as "0x51", while id has none, such
    // as "a3".
    static Sensor sensor(const char* id, const char* type, const char* kind, const char* state,
                         const char* name) {
        Sensor s;
        s.registerId = id;
        s.typeText = type;
        s.kind = kind;
        s.workStates = state;
        s.name = name;
        return s;
    }
    // Appends to the singleton's own list, so the order given here is the order the tests expect
    // in the rows. Calling it twice adds to the earlier records and does not replace them.
    void addSensors(std::initializer_list<Sensor> sensors) {
        for (const Sensor& s : sensors) SensorTool::getInstance()->getSensorList().push_back(s);
    }
};

// ---- Variables ----

class VariablePickerTest : public PickerTest {
protected:
    // Includes the plus, whose name is empty, so the size is one more than the number of
    // variables: 14 letters give 15 names.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (Button* b : items("lv_variable")) out.push_back(b->getName());
        return out;
    }
    // The items of this list are rows, not buttons: 15 buttons fill 3 items. The result is null if
    // the child is absent or of another type, and callers use it unchecked, so a variable popup
    // must be open.
    engine::ui::ListView* list() const {
        return dynamic_cast<engine::ui::ListView*>(popup()->getImgBg()->getChildByName("lv_variable"));
    }
    // Relies on the plus being the grid's last button. The grid must not be empty, since back() on
    // an empty vector is undefined.
    Button* plus() const { return items("lv_variable").back(); }
    // Opens the new-variable dialog, types a name and presses its OK.
    // The dialog stays open after a refused name; the message over it is closed first.
    void addVariable(const std::string& name) {
        closeAlerts();
        if (!dialog()) {
            tap(plus());
            // A failed ASSERT returns from this helper only; the calling test carries on with its
            // next line.
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(dialog()->getLocalZOrder(), InputValueLayer::kInputBoxZ);
            // A newly created dialog starts with "var" as its text. This is checked only on
            // opening, because a dialog kept after a refusal still holds the name typed before.
            EXPECT_EQ(dialog()->getInputString(), "var");
        }
        dialog()->setInputString(name);
        tap(dialog()->findChildByName("btn_OK"));
        step();
    }
    // Looks at the popup's direct children only and returns null when no dialog is open, which
    // addVariable uses to decide whether to press the plus.
    InputBoxLayer* dialog() const {
        for (engine::Node* child : popup()->getChildren()) {
            if (auto* d = dynamic_cast<InputBoxLayer*>(child)) return d;
        }
        return nullptr;
    }
    bool dialogOpen() const { return dialog() != nullptr; }
};

// The 14 built-in letters and the plus make 15 buttons, so at five to a row the list has exactly 3
// items. The marked button, the shown text and the value later written by OK must agree.
TEST_F(VariablePickerTest, BuiltInsInRowsOfFiveThenPlusWithTheValueChosen) {
    engine::ui::Button* target = parameter("Variable", "C");
    ASSERT_NE(open(ImputShowVariable, target), nullptr);
    const std::vector<std::string> expected = {"A", "B", "C", "D", "E", "F", "G", "H",
                                               "I", "J", "K", "L", "M", "N", ""};
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(list()->getItems().size(), 3u);
    EXPECT_EQ(label(plus()), "+");
    EXPECT_EQ(popup()->getTxtVar()->getString(), "C");
    ASSERT_NE(popup()->getSelectVarBtn(), nullptr);
    EXPECT_EQ(popup()->getSelectVarBtn()->getName(), "C");
    EXPECT_FALSE(popup()->getSelectVarBtn()->isEnabled());

    // Five to a row, the first and last touching the row's ends.
    std::vector<Button*> row = items("lv_variable");
    // getContentSize ignores scaling, so the width on screen is the size times the scale.
    // Positions are button centres: with a list 500 wide and buttons 80 wide, the first centre is
    // at 40 and the fifth at 40 + (500 - 80) = 460, which puts its right edge at 500.
    const float b = row[0]->getContentSize().width * row[0]->getScaleX();
    const float w = list()->getContentSize().width;
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), b / 2.0f);
    EXPECT_FLOAT_EQ(row[4]->getPositionX(), b / 2.0f + (w - b));
    EXPECT_FLOAT_EQ(row[5]->getPositionX(), b / 2.0f) << "a new row";

    tap(row[6]);  // "G"
    EXPECT_EQ(popup()->getTxtVar()->getString(), "G");
    // Choosing "G" must enable "C" again, or two buttons would be marked at once.
    EXPECT_TRUE(row[2]->isEnabled());
    ok();
    EXPECT_EQ(dataOf(target)->value, "G");
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"Variable"});
}

// Walks one dialog through three refusals and then an accepted name. The choice must not move to
// the new variable, and the name must reach both the grid and the file.
TEST_F(VariablePickerTest, NewNamesAreCheckedAndAddedBeforeThePlus) {
    ASSERT_NE(open(ImputShowVariable, parameter("Variable", "A")), nullptr);
    addVariable("");
    EXPECT_TRUE(alerted("NameEmpty"));
    EXPECT_TRUE(dialogOpen());
    addVariable("A");
    EXPECT_TRUE(alerted("NameDuplicate"));
    // Each of these characters takes 3 bytes, so this name has 15 bytes. Together with the 12-byte
    // name accepted below, it fixes where the limit falls for such text: four characters pass,
    // five do not.
    addVariable("\xE5\x8F\x98\xE9\x87\x8F\xE5\x90\x8D\xE5\xAD\x97\xE4\xB8\x80");  // five CJK characters
    EXPECT_TRUE(alerted("NameBeyondLength"));
    EXPECT_EQ(names().size(), 15u) << "nothing added yet";

    const std::string four = "\xE5\x8F\x98\xE9\x87\x8F\xE5\x90\x8D\xE5\xAD\x97";  // 12 bytes, 4 characters
    addVariable(four);
    EXPECT_FALSE(dialogOpen());
    const std::vector<std::string> grid = names();
    // ASSERT and not EXPECT, because the next line reads index 14 and would run past the end of a
    // shorter grid.
    ASSERT_EQ(grid.size(), 16u);
    // Index 14 held the plus before. The new name follows the 14 letters and pushes the plus to
    // index 15, the first place of a fourth row.
    EXPECT_EQ(grid[14], four);
    EXPECT_EQ(list()->getItems().size(), 4u) << "the plus starts a fourth row";
    EXPECT_EQ(popup()->getTxtVar()->getString(), "A") << "the shown choice stays";
    EXPECT_EQ(popup()->getSelectVarBtn()->getName(), "A");
    std::string file;
    engine::FileUtils::getInstance()->getContents(
        engine::FileUtils::getInstance()->getWritablePath() + "programmingVar/Variable.json", &file);
    EXPECT_NE(file.find(four), std::string::npos) << "added through the program-variable file";
}

// A name refused for another reason than a duplicate says that reason; the dialog stays.
TEST_F(VariablePickerTest, ARefusedNameSaysWhyItWasRefused) {
    // Builds a JSON array of 114 objects, [{"name":"v0"},{"name":"v1"}, ... {"name":"v113"}]. The
    // comma goes in front of every entry but the first, so none trails. With the 14 letters this
    // makes 128 names.
    std::string full = "[";
    for (int i = 0; i < 114; ++i)
        full += std::string(i ? "," : "") + "{\"name\":\"v" + std::to_string(i) + "\"}";
    full += "]";
    struct Case {
        const char* name;
        const char* file;     // at programmingVar/Variable.json, or under it
        std::string content;  // "" for none
        const char* typed;
        const char* says;
    };
    // The messages are compared as literal text, not through a key. In the last case a file is
    // written below Variable.json, which makes that path a directory, so the variable file cannot
    // be written there.
    const Case cases[] = {
        {"a built-in name", "", "", "A", "The name already exists"},
        {"every register taken (14 letters and 114 variables)", "programmingVar/Variable.json", full, "new",
         "No more variables can be added"},
        {"the variable file cannot be written", "programmingVar/Variable.json/keep", "x", "new",
         "The variable could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the old files go first, then the data object held in memory, and only
        // then is the case's file written, so that the popup opens on this case's variables and
        // not on those of the case before.
        engine::FileUtils::getInstance()->removeDirectory(dir().file("programmingVar/"));
        ProgrammingData::deleteProgrammingData();
        if (!c.content.empty()) ASSERT_TRUE(dir().write(c.file, c.content));
        ASSERT_NE(open(ImputShowVariable, parameter("Variable", "A")), nullptr);
        // The count is taken per case because the grids differ in size: the full file lists far
        // more buttons than the 15 of an empty one.
        const std::size_t shown = names().size();
        // In the full case the plus lies far below the visible rows, where a touch could not reach
        // it.
        list()->jumpToBottom();  // the plus is the grid's last button
        step();
        addVariable(c.typed);
        const std::vector<std::string> said = alerts();
        EXPECT_TRUE(std::find(said.begin(), said.end(), c.says) != said.end())
            << testing::PrintToString(said);
        EXPECT_TRUE(dialogOpen());
        EXPECT_EQ(names().size(), shown) << "nothing added";
        closeAlerts();
        // Each case opens its own popup, so this one has to go before the next round.
        popup()->removeFromParent();
    }
}

// Removing is tried first on the built-in "B", which is refused with a message, and then on the
// user's "x", which succeeds and moves the choice to "A".
TEST_F(VariablePickerTest, OnlyUserVariablesCanBeRemovedAndAIsChosenAfter) {
    ProgrammingData::getInstance()->getVecLocalVar();
    ASSERT_TRUE(ProgrammingData::getInstance()->addVariable("x"));
    engine::ui::Button* target = parameter("Variable", "B");
    ASSERT_NE(open(ImputShowVariable, target), nullptr);
    tap(popup()->getImgBg()->getChildByName("btn_ac"));
    EXPECT_TRUE(alerted("DoNotRemoveVar"));
    // 14 letters, "x" and the plus make 16; the refusal took nothing away.
    EXPECT_EQ(names().size(), 16u);
    closeAlerts();

    tap(items("lv_variable")[14]);  // "x"
    EXPECT_EQ(popup()->getTxtVar()->getString(), "x");
    // An offset different from the resting position, so that a rebuild of the list that reset the
    // scrolling would show up in the check below.
    const float scrolled = -10.0f;
    list()->setInnerContainerPosition(engine::Vec2(0.0f, scrolled));
    tap(popup()->getImgBg()->getChildByName("btn_ac"));
    step();
    EXPECT_EQ(names().size(), 15u);
    EXPECT_EQ(popup()->getTxtVar()->getString(), "A");
    EXPECT_EQ(popup()->getSelectVarBtn()->getName(), "A");
    EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, scrolled) << "the list does not jump";
    ok();
    // The parameter held "B" when the popup opened, so "A" shows that OK writes the choice made by
    // the removal and not the value it started with.
    EXPECT_EQ(dataOf(target)->value, "A");
}

// 14 letters, 10 added names and the plus make 25 buttons, exactly 5 rows. "y" is at index 23, and
// 23 / 5 = 4 puts it in the last row, out of view unless the list scrolls.
TEST_F(VariablePickerTest, ListJumpsToBringAVariableFurtherDownIntoView) {
    ProgrammingData::getInstance()->getVecLocalVar();
    for (const char* name : {"p", "q", "r", "s", "t", "u", "v", "w", "x", "y"}) {
        ASSERT_TRUE(ProgrammingData::getInstance()->addVariable(name));
        ProgrammingData::getInstance()->getVecLocalVar();
    }
    ASSERT_NE(open(ImputShowVariable, parameter("Variable", "y")), nullptr);
    ASSERT_EQ(list()->getItems().size(), 5u);
    engine::ui::Widget* row = list()->getItems()[4];
    // A row's position is relative to the inner container, so adding the container's offset gives
    // its place in the view. A row at 30 in a container moved by -30 sits at 0, the view's bottom
    // edge.
    const float bottomInView = row->getPositionY() + list()->getInnerContainerPosition().y;
    EXPECT_NEAR(bottomInView, 0.0f, 0.01f) << "the chosen row's bottom sits at the view's bottom";
}

// ---- Symbols, ports, keys ----

TEST_F(PickerTest, OperatorAndFunctionPickersMarkAndWriteTheSymbol) {
    // In a case, a null chosen means that no button matches the value, and a null touched means
    // that OK is pressed without choosing anything.
    const struct {
        int kind;
        const char* value;
        const char* chosen;
        const char* touched;
        const char* written;
        const char* title;
    } cases[] = {
        {ImputShowSymbol, "/", "btn_/", nullptr, "/", "Symbol"},
        {ImputShowSymbol, "+", "btn_+", "btn_%", "%", "Symbol"},
        {ImputShowSymbol, "?", nullptr, nullptr, "?", "Symbol"},  // no match: the shown text goes back
        {ImputShowTrig, "cos", "btn_cos", "btn_tanh", "tanh", "Trigonometric"},
        {ImputShowJudgementSy, "!=", "btn_!=", "btn_<=", "<=", "ConditionalSymbol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Cleared before each new target so that the refresh count checked at the end starts again
        // and stays at 1 in every round.
        owner_ = nullptr;
        engine::ui::Button* target = parameter("sym", c.value);
        ASSERT_NE(open(c.kind, target), nullptr);
        auto* title = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
        EXPECT_EQ(title->getString(), text(c.title));
        // The buttons are named "btn_" followed by the symbol, and the prefix is dropped when
        // writing: touching "btn_%" stores "%".
        EXPECT_EQ(popup()->getSelectSymbolBtn(), c.chosen ? button(c.chosen) : nullptr);
        if (c.chosen) {
            EXPECT_FALSE(button(c.chosen)->isEnabled());
        }
        if (c.touched) {
            tap(button(c.touched));
            EXPECT_FALSE(button(c.touched)->isEnabled());
            // Uses chosen without a null check, so a case that sets touched must set chosen as
            // well.
            EXPECT_TRUE(button(c.chosen)->isEnabled());
        }
        ok();
        EXPECT_EQ(dataOf(target)->value, c.written);
        // OK refreshes the block once even when the value matched no button or did not change.
        EXPECT_EQ(owner_->refreshed.size(), 1u);
    }
}

// Here the button's name is itself the stored port, with no prefix: "D" is found as "D" and
// written as "D". Two kinds of motor picker share this behaviour and differ in their titles.
TEST_F(PickerTest, MotorPortsAreTheLayoutsButtonNames) {
    engine::ui::Button* target = parameter("EMType", "B");
    ASSERT_NE(open(ImputShowKD4Motor, target), nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(title->getString(), text("The KD4 motor"));
    EXPECT_EQ(popup()->getTxtEM()->getString(), "B");
    EXPECT_EQ(popup()->getSelectEMBtn(), button("B"));
    tap(button("D"));
    EXPECT_EQ(popup()->getTxtEM()->getString(), "D");
    EXPECT_TRUE(button("B")->isEnabled());
    ok();
    EXPECT_EQ(dataOf(target)->value, "D");

    owner_ = nullptr;
    target = parameter("EMType", "A");
    ASSERT_NE(open(ImputShowMotor, target), nullptr);
    auto* motorTitle = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(motorTitle->getString(), text("The motor"));
    ok();
    EXPECT_EQ(dataOf(target)->value, "A") << "OK without a touch writes the current port again";
    EXPECT_EQ(owner_->refreshed.size(), 1u);
}

// Box tags run from the high bit to the low one, so tag k stands for 2^(8-k). 129 is 128 + 1 and
// selects boxes 1 and 8; ticking box 2 adds 64, and 129 + 64 = 193.
TEST_F(PickerTest, ModifierBoxesAreTheBitsOfTheValue) {
    engine::ui::Button* target = parameter("HIDKeyBdKey1", "129");
    ASSERT_NE(open(ImputShowKeyC, target), nullptr);
    engine::Node* boxes = popup()->getImgBg()->getChildByName("Panel");
    std::vector<int> selected;
    for (int k = 1; k <= 8; ++k) {
        if (dynamic_cast<engine::ui::CheckBox*>(boxes->getChildByTag(k))->isSelected()) selected.push_back(k);
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 8}));
    tap(boxes->getChildByTag(2));
    ok();
    EXPECT_EQ(dataOf(target)->value, "193");
}

TEST_F(PickerTest, KeyboardKeyIsTheChosenButtonsUsageId) {
    engine::ui::Button* target = parameter("KeyValue", "4");
    ASSERT_NE(open(ImputShowKeyValue, target), nullptr);
    engine::Node* keys = popup()->getImgBg()->getChildByName("Panel");
    EXPECT_EQ(keys->getChildrenCount(), 104u);
    // The value "4" is matched against the buttons' tags, not their position in the panel, and the
    // tag is also what OK writes.
    EXPECT_EQ(popup()->getSelectKeyBtn(), tagged(keys, 4));
    ok();
    EXPECT_EQ(dataOf(target)->value, "4") << "OK without a touch writes the key again";

    owner_ = nullptr;
    target = parameter("KeyValue", "4");
    ASSERT_NE(open(ImputShowKeyValue, target), nullptr);
    // The panel has to be looked up again: the earlier pointer belongs to the popup that has been
    // closed.
    keys = popup()->getImgBg()->getChildByName("Panel");
    tap(tagged(keys, 224));
    EXPECT_TRUE(tagged(keys, 4)->isEnabled());
    tap(tagged(keys, 224));
    EXPECT_FALSE(tagged(keys, 224)->isEnabled()) << "a second touch leaves it chosen";
    ok();
    EXPECT_EQ(dataOf(target)->value, "224");
}

// ---- Sensors and readings ----

TEST_F(PickerTest, ConnectedSensorsOfTheTypeAndClassAreListedAndWrittenAsHex) {
    // The records differ so that each filter has something to drop: "7" has another type, and "b"
    // has the right type and class but the state "05". Of the two left, "a3" has class "00" for
    // the wired list and "5" has class "03" for the line list.
    addSensors({sensor("a3", "0x51", "00", "01", "Ranging 1"), sensor("5", "0x51", "03", "00", "Ranging 2"),
                sensor("7", "0x52", "00", "00", "Colour 1"), sensor("b", "0x51", "00", "05", "Ranging 3")});
    const struct {
        int kind;
        std::vector<std::string> names;
    } cases[] = {{ImputShowSensorWired, {"Ranging 1"}},
                 {ImputShowSensorLine, {"Ranging 2"}},
                 {ImputShowSensorAny, {"Ranging 1", "Ranging 2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        owner_ = nullptr;
        engine::ui::Button* target = parameter("sensor", "a3", "0x51");
        ASSERT_NE(open(c.kind, target), nullptr);
        std::vector<std::string> shown;
        for (Button* b : items("lv_sensor")) shown.push_back(b->getName());
        EXPECT_EQ(shown, c.names);
        ok();
        // The first two lists hold "a3": it is chosen and written again; the line list does not.
        EXPECT_EQ(dataOf(target)->value, "a3");
        // The value is "a3" in all three cases, so it cannot tell a rewrite from no write at all.
        // The refresh count can: the line list does not hold "a3", nothing is chosen, and OK
        // leaves the block alone.
        EXPECT_EQ(owner_->refreshed.size(), c.kind == ImputShowSensorLine ? 0u : 1u);
    }

    owner_ = nullptr;
    engine::ui::Button* target = parameter("sensor", "a3", "0x51");
    ASSERT_NE(open(ImputShowSensorAny, target), nullptr);
    EXPECT_EQ(popup()->getTxtSensor()->getString(), "Ranging 1");
    tap(items("lv_sensor")[1]);
    EXPECT_EQ(popup()->getTxtSensor()->getString(), "Ranging 2");
    ok();
    // The register id of "Ranging 2" is stored, not its name or its row number.
    EXPECT_EQ(dataOf(target)->value, "5");
}

// With no sensor added, the list is empty and nothing can be chosen. OK must then keep the stored
// id, so that a block does not lose its sensor while that sensor is disconnected.
TEST_F(PickerTest, NoConnectedSensorShowsSensorlessAndKeepsTheValue) {
    engine::ui::Button* target = parameter("sensor", "a3", "0x51");
    ASSERT_NE(open(ImputShowSensorWired, target), nullptr);
    EXPECT_TRUE(items("lv_sensor").empty());
    EXPECT_EQ(popup()->getTxtSensor()->getString(), text("sensorless"));
    ok();
    EXPECT_EQ(dataOf(target)->value, "a3");
    EXPECT_TRUE(owner_->refreshed.empty());
}

TEST_F(PickerTest, FixedListsTagItemsByPosition) {
    const struct {
        int kind;
        const char* value;
        std::vector<std::string> labels;
        std::vector<int> chosen;
    } cases[] = {
        {ImputShowRocker, "1", {text("KeyBtnTB"), text("KeyBtnLR")}, {1}},
        {ImputShowSlider, "1", {text("KeyBtnSlider") + "1", text("KeyBtnSlider") + "2"}, {1}},
        {ImputShowColorReading, "x", {text("SensorColor"), text("GrayLeve")}, {0}},  // not a number: tag 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        owner_ = nullptr;
        engine::ui::Button* target = parameter("type", c.value);
        ASSERT_NE(open(c.kind, target), nullptr);
        std::vector<std::string> labels;
        for (Button* b : items("lv_sensor")) labels.push_back(label(b));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(disabledTags(items("lv_sensor")), c.chosen);
        EXPECT_EQ(popup()->getTxtSensor()->getString(), c.labels[c.chosen[0]]);
        // In the last case row 0 is already the chosen one, so the touch changes nothing, yet OK
        // still replaces the unusable "x" with "0".
        tap(items("lv_sensor")[0]);
        ok();
        EXPECT_EQ(dataOf(target)->value, "0");
    }
}

// Tags here are sensor types and do not follow the row order: the third row has tag 140, so "140"
// is written and not "2".
TEST_F(PickerTest, PhoneSensorsAreTaggedWithTheirTypes) {
    engine::ui::Button* target = parameter("sensor", "146");
    ASSERT_NE(open(ImputShowPhoneSensor, target), nullptr);
    std::vector<int> tags;
    for (Button* b : items("lv_sensor")) tags.push_back(b->getTag());
    EXPECT_EQ(tags, (std::vector<int>{147, 146, 140, 141}));
    EXPECT_EQ(disabledTags(items("lv_sensor")), std::vector<int>{146});
    tap(items("lv_sensor")[2]);
    EXPECT_EQ(popup()->getTxtSensor()->getString(), items("lv_sensor")[2]->getName());
    ok();
    EXPECT_EQ(dataOf(target)->value, "140");
}

TEST_F(PickerTest, BuiltInSensorsAreTaggedWithTheirTypeNumber) {
    // "Not built in" has the same class as the accepted records but another type, and "Wired" has
    // a neighbouring type but the wrong class, so both conditions are tested separately.
    addSensors({sensor("1", "0x33", "02", "00", "Buttons"), sensor("2", "0x40", "02", "00", "Not built in"),
                sensor("3", "0x35", "02", "00", "Sound"), sensor("4", "0x36", "00", "00", "Wired")});
    // The record's type is hex text while the parameter holds a decimal number: "53" selects 0x35
    // (3 * 16 + 5), and touching the 0x33 row writes "51".
    engine::ui::Button* target = parameter("sensor", "53");
    ASSERT_NE(open(ImputShowMasterSensor, target), nullptr);
    std::vector<std::string> labels;
    for (Button* b : items("lv_sensor")) labels.push_back(label(b));
    EXPECT_EQ(labels, (std::vector<std::string>{"Buttons", "Sound"}));
    EXPECT_EQ(disabledTags(items("lv_sensor")), std::vector<int>{0x35});
    tap(items("lv_sensor")[0]);
    ok();
    EXPECT_EQ(dataOf(target)->value, "51");
}

TEST_F(PickerTest, HostOrSlaveIsStoredAtTheTouch) {
    // The second record has the right type but the state "04", and the third is connected but of
    // another type, so one slave row remains. The host's row comes first and needs no record.
    addSensors({sensor("1a", "0x72", "00", "01", "Slave 1"), sensor("1b", "0x72", "00", "04", "Slave off"),
                sensor("1c", "0x51", "00", "01", "Other")});
    engine::ui::Button* target = parameter("slave", "hostComputer", "0x72");
    ASSERT_NE(open(ImputShowSlave, target), nullptr);
    std::vector<std::string> names;
    for (Button* b : items("lv_sensor")) names.push_back(b->getName());
    EXPECT_EQ(names, (std::vector<std::string>{text("main engine"), "Slave 1"}));
    EXPECT_EQ(popup()->getSelectSensorBtn(), items("lv_sensor")[0]);
    tap(items("lv_sensor")[1]);
    EXPECT_EQ(dataOf(target)->value, "1a") << "written before OK";
    // The touch changes the value but does not refresh the block; the single refresh comes with
    // OK.
    EXPECT_TRUE(owner_->refreshed.empty());
    ok();
    EXPECT_EQ(dataOf(target)->value, "1a");
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"slave"});
}

TEST_F(PickerTest, AHostOrSlaveRowTouchedWhileClosingStoresNothing) {
    addSensors({sensor("1a", "0x72", "00", "01", "Slave 1")});
    engine::ui::Button* target = parameter("slave", "hostComputer", "0x72");
    ASSERT_NE(open(ImputShowSlave, target), nullptr);
    // The row pointers are taken while the popup is fully open, because one of them is touched
    // after closing has begun.
    const std::vector<Button*> rows = items("lv_sensor");
    ASSERT_EQ(rows.size(), 2u);
    // Presses the button directly so that the test can stop partway through closing: 0.05 s on,
    // the popup still exists, and after 0.25 s in all it is gone.
    tap(button("btn_ok"));
    advance(0.05f);
    // In an open popup this touch would store "1a" at once, as the previous test shows; during
    // closing it must be ignored.
    tap(rows[1]);
    EXPECT_EQ(dataOf(target)->value, "hostComputer") << "the block shows what the program saves";
    advance(0.2f);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PickerTest, BoardReadingsFollowTheBoardType) {
    engine::ui::Button* target = parameter("type", "1", "95");
    ASSERT_NE(open(ImputShowBoardReading, target), nullptr);
    const std::map<int, DataKeyName*>& table = ProgrammingData::getInstance()->getMapBoardDataByType(95);
    const std::vector<Button*> rows = items("lv_sensor");
    // Must hold before the loop, which indexes rows by a counter that runs over the table.
    ASSERT_EQ(rows.size(), table.size());
    std::size_t i = 0;
    // std::map iterates in ascending key order, so this also checks that the rows are sorted by
    // key. Each row carries the key as its tag and shows the localised name followed by the
    // entry's own suffix.
    for (const auto& [key, entry] : table) {
        EXPECT_EQ(rows[i]->getTag(), key);
        EXPECT_EQ(label(rows[i]), text(entry->getKeyName()) + entry->getShowName());
        ++i;
    }
    ok();
    EXPECT_EQ(dataOf(target)->value, "1");
}

// ---- Screens and MIDI ----

TEST_F(PickerTest, ScreenPickerShowsAndWritesTheScreenNumber) {
    // Screen numbers start at 1 while rows start at 0, so the row at index 2 is screen 3.
    engine::ui::Button* target = parameter("Screen", "2");
    ASSERT_NE(open(ImputShowScreen, target), nullptr);
    EXPECT_EQ(popup()->getTxtScreen()->getString(), text("Screen") + "2");
    EXPECT_EQ(disabledTags(items("lv_musicType")), std::vector<int>{2});
    tap(items("lv_musicType")[2]);
    EXPECT_EQ(popup()->getTxtScreen()->getString(), text("Screen") + "3");
    ok();
    EXPECT_EQ(dataOf(target)->value, "3");
}

TEST_F(PickerTest, MusicPanelsOpenAtTheScreensCentre) {
    ASSERT_NE(open(ImputShowScreen, parameter("Screen", "1")), nullptr);
    engine::Node* panel = popup()->getImgBg();
    // The panel's position is relative to its parent, so it is converted to world coordinates
    // before being compared with the middle of the visible area.
    const engine::Vec2 centre = panel->getParent()->convertToWorldSpace(panel->getPosition());
    EXPECT_NEAR(centre.x, director()->getVisibleSize().width / 2.0f, 0.5f);
    EXPECT_NEAR(centre.y, director()->getVisibleSize().height / 2.0f, 0.5f);
}

// The instrument is marked and named on opening, but only a touch gives OK something to write. The
// note picker below differs: it writes its value again without a touch.
TEST_F(PickerTest, InstrumentOkWithoutATouchWritesNothing) {
    engine::ui::Button* target = parameter("MidiType", "8");
    ASSERT_NE(open(ImputShowMidiTypeType, target), nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(popup()->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(title->getString(), "MIDI") << "not looked up";
    EXPECT_EQ(items("lv_musicType").size(), 9u);
    EXPECT_EQ(disabledTags(items("lv_musicType")), std::vector<int>{8});
    EXPECT_EQ(popup()->getTxtMidi()->getString(), text("HARP"));
    ok();
    EXPECT_EQ(dataOf(target)->value, "8");
    EXPECT_TRUE(owner_->refreshed.empty()) << "the builder marks one member, OK reads another";

    owner_ = nullptr;
    target = parameter("MidiType", "8");
    ASSERT_NE(open(ImputShowMidiTypeType, target), nullptr);
    tap(items("lv_musicType")[2]);
    EXPECT_EQ(popup()->getTxtMidi()->getString(), text("BAYSE"));
    ok();
    EXPECT_EQ(dataOf(target)->value, "2");
}

TEST_F(PickerTest, NotePickerShowsTheNumberPictureOfTheNotePlusOne) {
    // The two values are the ends of the 21 notes, 0 to 20. The picture number is the note plus
    // one, padded to three digits: 20 gives "021".
    const struct {
        const char* value;
        int chosen;
        const char* picture;
    } cases[] = {{"0", 0, "001"}, {"20", 20, "021"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        owner_ = nullptr;
        engine::ui::Button* target = parameter("Tone", c.value);
        ASSERT_NE(open(ImputShowMidiType, target), nullptr);
        EXPECT_EQ(items("lv_musicType").size(), 21u);
        EXPECT_EQ(disabledTags(items("lv_musicType")), std::vector<int>{c.chosen});
        EXPECT_EQ(popup()->getTxtMidi()->getString(), "");
        const std::string expected =
            std::string("skin001/Texture/ProgrammingUI/Midi/num/ui_progress_num_") + c.picture + ".png";
        EXPECT_EQ(popup()->getImgMidiNum()->getRenderFile(), expected);
        EXPECT_EQ(popup()->getImgMidiNum()->getName(), "numImage");
        ok();
        EXPECT_EQ(dataOf(target)->value, c.value) << "the recorded note is written again";
    }
    engine::ui::Button* target = parameter("Tone", "0");
    ASSERT_NE(open(ImputShowMidiType, target), nullptr);
    // Row 11 lies below the visible part of the list: its touch handler directly.
    popup()->onTouchMidiType(items("lv_musicType")[11], engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(popup()->getImgMidiNum()->getRenderFile(),
              "skin001/Texture/ProgrammingUI/Midi/num/ui_progress_num_012.png");
    ok();
    EXPECT_EQ(dataOf(target)->value, "11");
}

TEST_F(PickerTest, ChordAndToneTouchesChooseWithoutDisablingButtons) {
    engine::ui::Button* target = parameter("Chord", "3");
    ASSERT_NE(open(ImputShowMidiChord, target), nullptr);
    // Stored numbers start at 0 and the captions at 1, so "3" is shown as the fourth chord.
    EXPECT_EQ(popup()->getTxtMidi()->getString(), text("CChord4"));
    std::vector<std::string> labels;
    for (Button* b : items("lv_musicType")) labels.push_back(label(b));
    EXPECT_EQ(labels, (std::vector<std::string>{text("ji1"), text("ji2"), text("ji3"), text("ji4"),
                                                text("ji5"), text("ji6"), text("ji7")}));
    // In this picker the choice shows only in the text. The buttons stay enabled, so an empty list
    // of disabled tags does not mean that nothing is chosen.
    EXPECT_TRUE(disabledTags(items("lv_musicType")).empty());
    // The sixth row lies below the list's window: scroll to it, then back up.
    scrollList("lv_musicType", true);
    tap(items("lv_musicType")[5]);
    scrollList("lv_musicType", false);
    // The last touch wins: the sixth row was chosen first, but OK writes "2" for the third.
    tap(items("lv_musicType")[2]);
    EXPECT_EQ(popup()->getTxtMidi()->getString(), text("CChord3"));
    EXPECT_TRUE(disabledTags(items("lv_musicType")).empty());
    ok();
    EXPECT_EQ(dataOf(target)->value, "2");

    owner_ = nullptr;
    // The list has a single row, so "5" matches none, yet its caption is shown all the same.
    // Touching the row replaces the value with that row's number, 0.
    target = parameter("Tones", "5");
    ASSERT_NE(open(ImputShowMidiTones, target), nullptr);
    ASSERT_EQ(items("lv_musicType").size(), 1u);
    EXPECT_EQ(popup()->getTxtMidi()->getString(), text("CTones"));
    tap(items("lv_musicType")[0]);
    EXPECT_TRUE(items("lv_musicType")[0]->isEnabled());
    ok();
    EXPECT_EQ(dataOf(target)->value, "0");
}

TEST_F(PickerTest, InstrumentNamesAreLocalised) {
    // The position in this array is the instrument's stored number, so the order matters: index 2
    // is "BAYSE" and index 8 is "HARP", the same pairs the instrument picker shows.
    const char* keys[] = {"PIANO", "Music box", "BAYSE",  "GUITAR", "SAX",
                          "FLUTE", "XYLOPHONE", "VIOLIN", "HARP"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(MidiElement::getToolsNameByIndex(i), text(keys[i])) << i;
    // One table for the popup and the block: a number outside it names the first instrument.
    EXPECT_EQ(MidiElement::getToolsNameByIndex(9), text("PIANO"));
    EXPECT_EQ(MidiElement::getToolsNameByIndex(-1), text("PIANO"));
}

}  // namespace
