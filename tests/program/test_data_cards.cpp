// What the card editor reads from the store (its choice texts, the start
// card's program model) and the one-time tips after a download.
#include "RegistryTestKit.h"
#include "app/PopMenu.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "config/ConfigDataManager.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "program/ProgrammingData.h"

#include <gtest/gtest.h>

#include "engine/Director.h"

#include <string>
#include <vector>

namespace {

using engine::ui::Button;
using Texts = std::vector<std::string>;

// Gives each test a new store and new settings on top of the registry fixture. The base is set up
// first and torn down last. The start element is cleared before the rest, because ElementOperation
// is a shared instance and would otherwise carry a card from this test into the next.
class CardDataTest : public registrytest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ProgrammingData::deleteProgrammingData();
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        ElementOperation::getInstance()->setStartElement(nullptr);
        ProgrammingData::deleteProgrammingData();
        engine::UserDefault::destroyInstance();
        ConfigDataManager::destroyInstance();
        RegistryTest::TearDown();
    }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }

    void loadCardTexts() {
        // The numbered keys have gaps on purpose: the first and last of each list are present and
        // those between are missing, so tests can check both ends and the empty texts in the
        // middle. valueMusic22 lies one past the end of the music list and must not appear in it.
        loadTexts({
            {"variable", "Var"},
            {"The motor", "Motor "},
            {"getitimer", "Timer"},
            {"balance engine", "Balance"},
            {"free algorithm", "Free"},
            {"valueMusic1", "Song 1"},
            {"valueMusic21", "Song 21"},
            {"valueMusic22", "Song 22"},
            {"valueMusicType1", "Cat 1"},
            {"valueMusicType4", "Cat 4"},
            {"valueMotorType1", "Kind 1"},
            {"valueMotorType3", "Kind 3"},
            {"ColorSensorType1", "Mode 1"},
            {"ColorSensorType3", "Mode 3"},
            {"valueColorSensor0", "Black"},
            {"valueColorSensor12", "White"},
        });
    }

    // A start card whose chooser shows the title.
    ElementUnit* startCard(const std::string& title, const char* chooserName = "FileNode_1",
                           const char* buttonName = "Button_1") {
        // Builds the path card, layout, chooser, button, and makes the card the start element in
        // place of any earlier one. The two name parameters let a test break a single link of that
        // path while the title stays right.
        ElementUnit* card = ElementUnit::create();
        engine::Node* layout = engine::Node::create();
        engine::Node* chooser = engine::Node::create();
        chooser->setName(chooserName);
        Button* button = Button::create();
        button->setName(buttonName);
        button->setTitleText(title);
        chooser->addChild(button);
        layout->addChild(chooser);
        card->addChild(layout);
        scene()->addChild(card);
        ElementOperation::getInstance()->setStartElement(card);
        return card;
    }

    // Looks only at the direct children of the scene, so a dialog placed deeper in the tree would
    // not be counted.
    std::vector<PopMenu*> dialogs() {
        std::vector<PopMenu*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    // Searches the dump of the whole dialog tree for a part of the text, so "Tip" matches both
    // "Tip zero" and "Tip one".
    static bool shows(engine::Node* dialog, const std::string& text) {
        return dialog->dumpTree().find(text) != std::string::npos;
    }
    // Searches depth first and checks each child before its own children. The root itself is not
    // tested, and the result is null when no button has the title.
    static Button* buttonTitled(engine::Node* root, const std::string& title) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* button = dynamic_cast<Button*>(child); button && button->getTitleText() == title) {
                return button;
            }
            if (Button* inner = buttonTitled(child, title)) {
                return inner;
            }
        }
        return nullptr;
    }
    // Exactly one dialog must be open, which also guards the index below. A failed ASSERT leaves
    // only this helper, not the calling test, so callers check the outcome themselves. The steps
    // run before the caller counts the dialogs again.
    void confirm() {
        ASSERT_EQ(dialogs().size(), 1u);
        ASSERT_TRUE(tap(buttonTitled(dialogs()[0], "Okay")));
        step(2);
    }
};

// ---- Choice texts ----

TEST_F(CardDataTest, TheNineListsAreEmptyUntilBuiltAndHoldTheirCounts) {
    EXPECT_TRUE(pd()->getVecVariableText().empty());
    EXPECT_TRUE(pd()->getVecModelText().empty());
    loadCardTexts();
    // The second round shows that a rebuild replaces the lists: appending would give 28 variable
    // texts instead of 14.
    for (int call = 0; call < 2; ++call) {
        pd()->refreshTextData();
        EXPECT_EQ(pd()->getVecVariableText().size(), 14u);
        EXPECT_EQ(pd()->getVecMusicText().size(), 21u);
        EXPECT_EQ(pd()->getVecMusicTypeText().size(), 4u);
        EXPECT_EQ(pd()->getVecMotorText().size(), 2u);
        EXPECT_EQ(pd()->getVecMotorTypeText().size(), 3u);
        EXPECT_EQ(pd()->getVecModelText().size(), 2u);
        EXPECT_EQ(pd()->getVecTimerText().size(), 2u);
        EXPECT_EQ(pd()->getVecColorSensorTypeText().size(), 3u);
        EXPECT_EQ(pd()->getVecColorText().size(), 13u);
    }
}

TEST_F(CardDataTest, TextsComeFromTheTextTableWithTheirFormats) {
    loadCardTexts();
    pd()->refreshTextData();
    // A variable text is the table's word, a space and a letter, so "Var" becomes "Var A" up to
    // "Var N" for the 14 entries.
    EXPECT_EQ(pd()->getVecVariableText(),
              (Texts{"Var A", "Var B", "Var C", "Var D", "Var E", "Var F", "Var G", "Var H", "Var I", "Var J",
                     "Var K", "Var L", "Var M", "Var N"}));
    // Music keys count from 1 and the list from 0, so music[1] belongs to valueMusic2, which has
    // no text and stays empty. The last entry is valueMusic21 although a text for 22 exists.
    const Texts& music = pd()->getVecMusicText();
    EXPECT_EQ(music.front(), "Song 1");
    EXPECT_EQ(music.back(), "Song 21");
    EXPECT_EQ(music[1], "");
    EXPECT_EQ(pd()->getVecMusicTypeText(), (Texts{"Cat 1", "", "", "Cat 4"}));
    EXPECT_EQ(pd()->getVecMotorTypeText(), (Texts{"Kind 1", "", "Kind 3"}));
    // Motors and timers get no space added: the one in "Motor A" comes from the table's "Motor ",
    // while "Timer" gives "Timer1".
    EXPECT_EQ(pd()->getVecMotorText(), (Texts{"Motor A", "Motor B"}));
    EXPECT_EQ(pd()->getVecTimerText(), (Texts{"Timer1", "Timer2"}));
    EXPECT_EQ(pd()->getVecColorSensorTypeText(), (Texts{"Mode 1", "", "Mode 3"}));
    EXPECT_EQ(pd()->getVecModelText(), (Texts{"Balance", "Free"}));
    // Colour keys count from 0, so here the position equals the number in the key, 0 to 12.
    const Texts& colours = pd()->getVecColorText();
    EXPECT_EQ(colours.front(), "Black");
    EXPECT_EQ(colours.back(), "White");
}

TEST_F(CardDataTest, MissingKeysLeaveTheFormattedRest) {
    // The table holds none of the keys used. A missing text counts as empty, but the added space,
    // letter or number remains: " A" for a variable, "A" for a motor, "1" for a timer.
    loadTexts({{"unrelated", "x"}});
    pd()->refreshTextData();
    EXPECT_EQ(pd()->getVecVariableText().front(), " A");
    EXPECT_EQ(pd()->getVecVariableText().back(), " N");
    EXPECT_EQ(pd()->getVecMotorText(), (Texts{"A", "B"}));
    EXPECT_EQ(pd()->getVecTimerText(), (Texts{"1", "2"}));
    EXPECT_EQ(pd()->getVecModelText(), (Texts{"", ""}));
}

TEST_F(CardDataTest, ALanguageChangeShowsInTheNextBuild) {
    loadCardTexts();
    pd()->refreshTextData();
    // The new table has no "balance engine", so the first model text must turn empty. "Balance"
    // staying would mean that texts of the earlier language survive.
    loadTexts({{"variable", "变量"}, {"free algorithm", "自由"}});
    pd()->refreshTextData();
    EXPECT_EQ(pd()->getVecVariableText()[2], "变量 C");
    EXPECT_EQ(pd()->getVecModelText(), (Texts{"", "自由"}));
}

TEST_F(CardDataTest, TheFirstBuildMarksTheExampleAsInitialised) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The default passed is false throughout, so a true result can only come from a stored value.
    EXPECT_FALSE(settings->getBoolForKey("isInitExample", false));
    pd()->refreshTextData();
    EXPECT_TRUE(settings->getBoolForKey("isInitExample", false));
    pd()->refreshTextData();
    EXPECT_TRUE(settings->getBoolForKey("isInitExample", false));
    // Kept on disk for the next start.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isInitExample", false));
}

// ---- Program model of the start card ----

TEST_F(CardDataTest, TheModelIsTheSecondWhenTheStartCardShowsItsText) {
    loadCardTexts();
    pd()->refreshTextData();
    // "Free" is the second of the two model texts, and true stands for the second model. The title
    // has to match exactly, so a trailing space or a small first letter gives false.
    startCard("Free");
    EXPECT_TRUE(pd()->getCruModel());
    startCard("Balance");
    EXPECT_FALSE(pd()->getCruModel());
    // Byte for byte.
    startCard("Free ");
    EXPECT_FALSE(pd()->getCruModel());
    startCard("free");
    EXPECT_FALSE(pd()->getCruModel());
}

TEST_F(CardDataTest, WithoutStartCardChooserButtonOrTextsTheModelIsTheFirst) {
    // No start card has been set at this point, and the answer is the first model.
    EXPECT_FALSE(pd()->getCruModel());
    loadCardTexts();
    startCard("Free");
    // The texts are not built yet.
    EXPECT_FALSE(pd()->getCruModel());
    // The card stays the same, so building the texts is the only thing that turns the answer from
    // false to true.
    pd()->refreshTextData();
    EXPECT_TRUE(pd()->getCruModel());
    // From here the title and the texts are right and one node name at a time is wrong, which
    // shows that both the chooser and the button are found by name.
    startCard("Free", "FileNode_2");
    EXPECT_FALSE(pd()->getCruModel());
    startCard("Free", "FileNode_1", "Button_2");
    EXPECT_FALSE(pd()->getCruModel());
}

// ---- One-time tips ----

TEST_F(CardDataTest, WithoutTipsTheCallbackRunsAtOnce) {
    int runs = 0;
    // No step is run before the check, so the callback must have been called inside showProNote
    // itself. The last call shows that a null callback is accepted.
    pd()->showProNote(scene(), [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs().empty());
    pd()->showProNote(scene(), nullptr);
}

TEST_F(CardDataTest, TipsShowInAscendingKindAndTheCallbackRunsAfterTheLast) {
    loadTexts(
        {{"prompt", "Note"}, {"OK", "Okay"}, {"IOSLightShow", "Tip zero"}, {"NoRecordShow", "Tip one"}});
    // The kinds go in out of order and one of them twice. Two dialogs must follow, "Tip zero"
    // first, since kinds are kept once and shown by ascending value.
    pd()->insertProShowType(NoRecordShow);
    pd()->insertProShowType(IOSLightShow);
    pd()->insertProShowType(NoRecordShow);
    int runs = 0;
    pd()->showProNote(scene(), [&runs] { ++runs; });
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getLocalZOrder(), 100);
    EXPECT_EQ(dialogs()[0]->getKind(), 1);
    EXPECT_TRUE(shows(dialogs()[0], "Note"));
    EXPECT_TRUE(shows(dialogs()[0], "Tip zero"));
    // The callback has to wait for the last tip, so it has not run while the first dialog, or
    // after it the second, is open.
    EXPECT_EQ(runs, 0);

    confirm();
    // Confirming the first tip closes it and opens the next, so the count is one again, with other
    // content.
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(shows(dialogs()[0], "Tip one"));
    EXPECT_EQ(runs, 0);

    confirm();
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(runs, 1);
}

TEST_F(CardDataTest, ATipOfAnotherKindHasEmptyContentAndANullNodeMeansTheRunningScene) {
    loadTexts(
        {{"prompt", "Note"}, {"OK", "Okay"}, {"IOSLightShow", "Tip zero"}, {"NoRecordShow", "Tip one"}});
    // The value 7 is neither of the two kinds used in the other tests. It still opens a dialog
    // that can be confirmed, only without a tip text.
    pd()->insertProShowType(static_cast<ProgrammingShowType>(7));
    int runs = 0;
    pd()->showProNote(nullptr, [&runs] { ++runs; });
    ASSERT_EQ(dialogs().size(), 1u);
    // Both loaded tip texts contain "Tip", so this one search rules out either of them.
    EXPECT_FALSE(shows(dialogs()[0], "Tip"));
    confirm();
    EXPECT_EQ(runs, 1);
}

TEST_F(CardDataTest, WithNowhereToShowTheTipsTheCallbackStillRuns) {
    pd()->insertProShowType(IOSLightShow);
    pd()->insertProShowType(NoRecordShow);
    // After the restart there is no running scene, and with a null node no place is left for a
    // dialog. The callback must then run at once, or whatever waits for it would never go on.
    engine::Director::getInstance()->restart();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    int runs = 0;
    pd()->showProNote(nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The tips went with it: the next download starts with none.
    pd()->showProNote(nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
}

TEST_F(CardDataTest, EmptiedTipsShowNothing) {
    pd()->insertProShowType(IOSLightShow);
    // Dropping the noted kinds leaves the store as if none had been inserted, so the callback runs
    // without a dialog.
    pd()->swapMapProShowType();
    int runs = 0;
    pd()->showProNote(scene(), [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs().empty());
}

}  // namespace
