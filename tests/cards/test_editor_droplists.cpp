// The card layouts carry their choosers: the loader builds them through the chooser
// reader, and each button and entry runs the handler its layout names.
#include <string>
#include <typeinfo>
#include <vector>

#include "EditorTestKit.h"
#include "cards/CardVariables.h"
#include "cards/ElementDropList.h"
#include "cards/ElementDropListReader.h"
#include "cards/ElementMenu.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using cardtest::EditorTest;

// What a press on a chooser's button opens.
enum class Press { List, Variable, Sensor, Music, Colour, Dial, Nothing };
// What a press on the second entry of an opened list does beyond closing it.
enum class Entry { Item, Model, MusicType, LED, ColorType };

struct Chooser {
    const char* name;
    Press press;
    Entry entry = Entry::Item;
};

struct CardChoosers {
    int index;
    std::vector<Chooser> choosers;
};

const Chooser kVar{"FileNode_1", Press::Variable};

std::vector<Chooser> sensorAndVariable() { return {{"FileNodeSensor", Press::Sensor}, kVar}; }
std::vector<Chooser> sensorAndThreeVariables() {
    return {{"FileNode_1", Press::Sensor},
            {"FileNode_2", Press::Variable},
            {"FileNode_3", Press::Variable},
            {"FileNode_4", Press::Variable}};
}

// Every card index with choosers; the others have none.
const std::vector<CardChoosers>& cardChoosers() {
    static const std::vector<CardChoosers> rows = {
        {1, {{"FileNode_1", Press::List, Entry::Model}}},
        {2, {{"FileNodeSpeed", Press::Dial}}},
        {13,
         {kVar,
          {"FileNode_2", Press::Variable},
          {"FileNode_3", Press::List},
          {"FileNode_4", Press::Variable}}},
        {14, {kVar, {"FileNode_2", Press::List}, {"FileNode_4", Press::Variable}}},
        {15, {kVar}},
        {16, sensorAndVariable()},
        {17, {kVar}},
        {18, {kVar, {"FileNode_2", Press::Variable}, {"FileNode_3", Press::List}}},
        {19, {kVar, {"FileNode_2", Press::List}}},
        {20, {{"FileNode_1", Press::List}, {"FileNodeSpeed", Press::Dial}, {"FileNodeAngle", Press::Dial}}},
        {21, {{"FileNode_1", Press::Music}, {"FileNode_2", Press::List, Entry::MusicType}}},
        {22,
         {{"FileNodeSensor", Press::Nothing},
          {"FileNode_1", Press::List, Entry::LED},
          {"FileNode_2", Press::Colour},
          {"FileNode_3", Press::Colour}}},
        {23, {{"FileNode_1", Press::Nothing}}},
        {27, {{"FileNode_1", Press::List}, {"FileNodeSpeed", Press::Dial}}},
        {28, {{"FileNode_1", Press::List}, {"FileNodeSpeed", Press::Dial}}},
        {29, {{"FileNode_1", Press::List}, {"FileNodeSpeed", Press::Dial}, {"FileNodeSpeed_0", Press::Dial}}},
        {30, {{"FileNodeSpeed", Press::Dial}, {"FileNodeAngle", Press::Dial}}},
        {31, {{"FileNodeSpeed", Press::Dial}, {"FileNodeAngle", Press::Dial}}},
        {32, {kVar, {"FileNode_2", Press::Variable}, {"FileNode_4", Press::Variable}}},
        {33, {kVar, {"FileNode_4", Press::Variable}}},
        {34, {kVar, {"FileNode_4", Press::Variable}}},
        {35, {kVar}},
        {36, {{"FileNode_1", Press::List}, {"FileNode_2", Press::Variable}, {"FileNode_3", Press::List}}},
        {37,
         {{"FileNode_1", Press::Sensor},
          {"FileNode_2", Press::Variable},
          {"FileNode_3", Press::List, Entry::ColorType}}},
        {38, {{"FileNode_1", Press::List}, {"FileNode_2", Press::Variable}}},
        {40, sensorAndVariable()},
        {41, sensorAndVariable()},
        {42, sensorAndVariable()},
        {43, sensorAndVariable()},
        {44, sensorAndVariable()},
        {45, sensorAndVariable()},
        {46, sensorAndVariable()},
        {48, {kVar, {"FileNodeSensor", Press::Sensor}}},
        {49, {kVar, {"FileNodeSensor", Press::Sensor}}},
        {50, {kVar}},
        {51, {kVar}},
        {52, sensorAndThreeVariables()},
        {53, sensorAndThreeVariables()},
        {54, {{"FileNode_1", Press::Sensor}}},
        {55, sensorAndThreeVariables()},
    };
    return rows;
}

constexpr int kLastIndex = 55;
constexpr int kMainControllerTag = 666666;

class CardChooserTest : public EditorTest {
protected:
    std::vector<std::pair<std::string, std::string>> moreTexts() const override {
        return {{"ColorSensorType3", "Values"}};
    }
    void SetUp() override {
        EditorTest::SetUp();
        // The dial help would cover the card.
        engine::UserDefault::getInstance()->setBoolForKey(ElementDropList::kDialHelpSetting, true);
        const std::string variables = R"({"CustomVaribaleArray": [{"name": "Mine"}]})";
        ASSERT_TRUE(
            engine::AtomicFile::writeWhole(cardvariables::filePath(), variables.data(), variables.size()));
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->removeFile(cardvariables::filePath());
        EditorTest::TearDown();
    }

    static std::vector<ElementDropList*> choosersOf(ElementUnit* card) {
        std::vector<ElementDropList*> found;
        for (engine::Node* child : card->getElementNode()->getChildren()) {
            if (auto* chooser = dynamic_cast<ElementDropList*>(child)) found.push_back(chooser);
        }
        return found;
    }

    static std::vector<std::string> titlesOf(engine::ui::ListView* list) {
        std::vector<std::string> titles;
        if (list == nullptr) return titles;
        for (engine::ui::Widget* item : list->getItems()) {
            engine::ui::Button* entry = entryButton(item);
            titles.push_back(entry != nullptr ? entry->getTitleText() : "<not a button>");
        }
        return titles;
    }

    // The button of an entry: sensor entries sit centred in a holder.
    static engine::ui::Button* entryButton(engine::ui::Widget* item) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(item)) return button;
        return item->getChildren().empty() ? nullptr
                                           : dynamic_cast<engine::ui::Button*>(item->getChildren()[0]);
    }

    void pressEntry(ElementUnit* card, ElementDropList* chooser, Entry kind, std::size_t position) {
        engine::ui::ListView* list = chooser->getList();
        engine::ui::Button* entry = entryButton(list->getItems().at(position));
        ASSERT_NE(entry, nullptr);
        const std::string title = entry->getTitleText();
        const int palettes = fake.palettes;
        ASSERT_TRUE(tap(entry));
        EXPECT_FALSE(list->isVisible());
        engine::ui::Button* button = chooser->getButton();
        EXPECT_EQ(button->getTitleText(), title);
        // The light-mode and colour-sensor entries keep the button's tag.
        const bool keepsTag = kind == Entry::LED || kind == Entry::ColorType;
        EXPECT_EQ(button->getTag(), keepsTag ? -1 : entry->getTag());
        switch (kind) {
            case Entry::Item:
                EXPECT_EQ(chooser->getActorStr(), title);
                break;
            case Entry::Model:
                EXPECT_EQ(fake.palettes, palettes + 1) << "a new start mode rebuilds the palettes";
                break;
            case Entry::MusicType:
                EXPECT_EQ(card->getPickerTitle("FileNode_1"), "Song1") << "the first sound of group 1";
                break;
            case Entry::LED:
                EXPECT_FLOAT_EQ(card->getImageSize().width, 220);
                break;
            case Entry::ColorType: {
                auto* hint = card->getElementNode()->getChildByName<engine::ui::Text*>("Text_2");
                ASSERT_NE(hint, nullptr);
                EXPECT_EQ(hint->getString(), "（0~128）");
                break;
            }
        }
    }

    void press(ElementUnit* card, const Chooser& row) {
        SCOPED_TRACE(row.name);
        auto* chooser = dynamic_cast<ElementDropList*>(card->getElementNode()->getChildByName(row.name));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(typeid(*chooser), typeid(ElementDropList));
        engine::ui::Button* button = chooser->getButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isSwallowTouches());
        chooser->setVisible(true);  // the hidden second colour, as the fade mode shows it
        engine::Node* openBefore = op()->getCruShowListView();
        const std::vector<std::string> laidOut = titlesOf(chooser->getList());
        ASSERT_TRUE(tap(button));
        engine::ui::ListView* list = chooser->getList();
        switch (row.press) {
            case Press::List:
            case Press::Variable:
            case Press::Sensor:
            case Press::Music: {
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(list->isVisible());
                EXPECT_EQ(op()->getCruShowListView(), list);
                if (row.press == Press::List) {
                    EXPECT_EQ(titlesOf(list), laidOut) << "a laid-out list opens as it is";
                }
                if (row.press == Press::Variable) {
                    ASSERT_EQ(list->getItems().size(), 6u) << "five built-in variables and the custom one";
                    EXPECT_EQ(entryButton(list->getItems().back())->getTitleText(), "Mine");
                }
                if (row.press == Press::Music) {
                    EXPECT_EQ(list->getTag(), 0) << "filled for the group shown";
                }
                if (row.press == Press::Sensor) {
                    const bool main = card->getIndex() == 48 || card->getIndex() == 49;
                    ASSERT_EQ(list->getItems().size(), main ? 1u : 0u) << "no registered sensors";
                    if (!main) {
                        ASSERT_TRUE(tap(button));
                        EXPECT_FALSE(list->isVisible());
                        return;
                    }
                    pressEntry(card, chooser, Entry::Item, 0);
                    EXPECT_EQ(button->getTag(), kMainControllerTag);
                    return;
                }
                ASSERT_GE(list->getItems().size(), 2u);
                pressEntry(card, chooser, row.entry, 1);
                return;
            }
            case Press::Colour:
            case Press::Dial: {
                engine::Node* control = chooser->getChildByName(
                    row.press == Press::Colour ? "ControlColourPicker" : "ControlPotentiometer");
                ASSERT_NE(control, nullptr);
                EXPECT_TRUE(control->isVisible());
                EXPECT_EQ(op()->getCruShowListView(), control);
                ASSERT_TRUE(tap(button));
                EXPECT_FALSE(control->isVisible());
                return;
            }
            case Press::Nothing:
                EXPECT_EQ(list, nullptr);
                EXPECT_EQ(op()->getCruShowListView(), openBefore);
                return;
        }
    }
};

TEST_F(CardChooserTest, EveryCardBuildsItsChoosersThroughTheReaderAndEachPressRunsItsNamedHandler) {
    std::size_t row = 0;
    for (int index = 1; index <= kLastIndex; ++index) {
        SCOPED_TRACE(index);
        ElementNormal* card = placed(index, engine::Vec2(20, 420));
        const std::vector<Chooser> none;
        const bool listed = row < cardChoosers().size() && cardChoosers()[row].index == index;
        const std::vector<Chooser>& expected = listed ? cardChoosers()[row++].choosers : none;
        EXPECT_EQ(choosersOf(card).size(), expected.size());
        for (const Chooser& chooser : expected) press(card, chooser);
        fake.canvas->removeAllChildren();  // the condition cards inside cards 4 and 5 too
        op()->resetData();
        op()->setCruProgrammingGameScene(&fake);
    }
    EXPECT_EQ(row, cardChoosers().size()) << "rows in index order";
}

TEST_F(CardChooserTest, PaletteCardsHoldTheSameChoosersWithDisabledButtons) {
    for (int index : {1, 21, 22, 36}) {
        SCOPED_TRACE(index);
        ElementMenu* card = ElementMenu::create();
        fake.canvas->addChild(card);
        card->initElementByIndex(index);
        ASSERT_FALSE(choosersOf(card).empty());
        for (ElementDropList* chooser : choosersOf(card)) {
            ASSERT_NE(chooser->getButton(), nullptr);
            EXPECT_FALSE(chooser->getButton()->isEnabled()) << chooser->getName();
        }
        card->removeFromParent();
    }
}

TEST_F(CardChooserTest, TheReaderIsOneInstanceUntilPurgedAndCardsRegisterItAgain) {
    ElementDropListReader* reader = ElementDropListReader::getInstance();
    EXPECT_EQ(ElementDropListReader::getInstance(), reader);
    placed(13);
    EXPECT_EQ(engine::LayoutLoader::readerNamed("ElementDropListReader"), reader);

    ElementDropListReader::purge();
    EXPECT_EQ(engine::LayoutLoader::readerNamed("ElementDropListReader"), nullptr)
        << "a purged reader is not left registered";
    // Without the reader a chooser loads as a plain node.
    engine::Node* plain = engine::LayoutLoader::createNodeFromText(
        R"({"customClassName": "ElementDropList", "name": "FileNode_1"})", "test");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<ElementDropList*>(plain), nullptr);

    ElementNormal* card = placed(13);
    EXPECT_NE(engine::LayoutLoader::readerNamed("ElementDropListReader"), nullptr);
    EXPECT_EQ(choosersOf(card).size(), 4u);
}

TEST_F(CardChooserTest, AChooserAnswersTheNamesOfItsHandlersOnly) {
    ElementDropList* chooser = ElementDropList::create();
    for (const char* name :
         {"onClickSensor", "onClickMotor", "onClickOperators", "onClickRelator", "onClickLED", "onClickFace",
          "onClickVariable", "onClickMusic", "onClickColor", "onClickPotentiometer", "onClickItem",
          "onClickSwitchModleItem", "onClickItemMusicType", "onClickItemLED", "onClickItemColorType"}) {
        EXPECT_TRUE(static_cast<bool>(chooser->onLocateClickCallback(name))) << name;
    }
    for (const char* name : {"", "onclickitem", "onClickList", "onClickItem "}) {
        EXPECT_FALSE(static_cast<bool>(chooser->onLocateClickCallback(name))) << '"' << name << '"';
    }
    EXPECT_FALSE(static_cast<bool>(chooser->onLocateTouchCallback("onClickItem")));
    // A chooser without its laid-out nodes ignores presses.
    chooser->onClickItem(nullptr);
    chooser->onClickSensor(nullptr);
    chooser->onClickColor(nullptr);
    chooser->onClickPotentiometer(nullptr);
    EXPECT_EQ(chooser->getChildrenCount(), 0u);
}

}  // namespace
