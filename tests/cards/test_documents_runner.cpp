// Every card index in one runner: placed, edited through its own widgets, saved,
// loaded into a fresh card and compiled, the loaded card giving what the edited one gave.
#include "CardTestKit.h"

#include "cards/CardDocument.h"
#include "cards/ElementDropList.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ListView.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>

namespace {

using cardtest::CardTest;

class CardIndexRunner : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // One registered device of every kind a card asks for.
        const unsigned char kinds[] = {0x72, 0x33, 0x36, 0x39, 0x92, 0x93, 0x8c, 0x8e, 0x52, 0x8a};
        unsigned char id = 0x20;
        for (unsigned char kind : kinds) registerSensor(id++, kind);
    }

    static std::string object(ElementUnit* c) {
        rapidjson::Document document(rapidjson::kObjectType);
        carddocument::saveElement(c, document, document.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        return buffer.GetString();
    }

    static bool conditionCard(int index) {
        return index == 8 || index == 9 || index == 10 || index == 18 || index == 19 || index == 38;
    }

    // The statement text of a program holding only `c` (in an if card's slot for a
    // condition card).
    std::string program(ElementNormal* c) {
        if (conditionCard(c->getIndex())) {
            ElementNormal* holder = card(4);
            holder->addChildrenElement(c);
            chain({start(), holder});
        } else {
            chain({start(), c});
        }
        return compile();
    }

    static engine::ui::Button* lastEntry(ElementDropList* chooser) {
        engine::ui::ListView* list = chooser->getList();
        if (list == nullptr || list->getItems().empty()) return nullptr;
        engine::ui::Widget* item = list->getItems().back();
        if (auto* entry = dynamic_cast<engine::ui::Button*>(item)) return entry;
        return item->getChildren().empty() ? nullptr
                                           : dynamic_cast<engine::ui::Button*>(item->getChildren().front());
    }

    // Changes every setting the card shows, as a user would: the last entry of each
    // list, each dial turned, each field typed, each pair of buttons and switch flipped.
    static void edit(ElementNormal* c) {
        const int index = c->getIndex();
        engine::Node* root = c->getElementNode();
        for (engine::Node* child : engine::NodeList(root->getChildren())) {
            auto* chooser = dynamic_cast<ElementDropList*>(child);
            if (chooser == nullptr) continue;
            const std::string name = chooser->getName();
            if (auto* dial =
                    chooser->getChildByName<engine::ui::ControlPotentiometer*>("ControlPotentiometer")) {
                dial->setValue(name == "FileNodeAngle" ? 0.75f : 0.85f);
                continue;
            }
            if (auto* picker =
                    chooser->getChildByName<engine::ui::ControlColourPicker*>("ControlColourPicker")) {
                picker->setColor(engine::Color3B(10, 200, 30));
                picker->sendEvents(engine::ui::Control::EventType::VALUE_CHANGED);
                continue;
            }
            const bool sensor =
                name == "FileNodeSensor" || (name == "FileNode_1" && (index >= 52 || index == 37));
            // The documents keep no sensor of cards 16 and 22: a loaded one shows its first choice.
            if (sensor && (index == 16 || index == 22)) continue;
            if (sensor) chooser->onClickSensor(chooser->getButton());
            engine::ui::Button* entry = lastEntry(chooser);
            if (entry == nullptr) continue;
            if (index == 22 && name == "FileNode_1") {
                chooser->onClickItemLED(entry);
            } else if (index == 21 && name == "FileNode_2") {
                chooser->onClickItemMusicType(entry);
            } else if (index == 37 && name == "FileNode_3") {
                chooser->onClickItemColorType(entry);
            } else if (index == 1) {
                chooser->onClickSwitchModleItem(entry);
            } else {
                chooser->onClickItem(entry);
            }
        }
        for (const char* holder : {"", "Node_1", "Node_2", "Node_3"}) {
            if (c->getField(holder) != nullptr) c->setFieldText("7", holder);
        }
        if (index == 8) {
            c->setShown("Button_1", false);
            c->setShown("Button_2", true);
        } else if (c->getElementNode()->getChildByName("Button_3") != nullptr &&
                   c->getElementNode()->getChildByName("Button_2") != nullptr) {
            c->setSwitchState(!c->getSwitchState());
        }
        if (engine::ui::ControlSwitch* onOff = c->getOnOffSwitch()) onOff->setOn(false);
    }
};

TEST_F(CardIndexRunner, EveryCardIndexSurvivesEditingSavingLoadingAndCompiling) {
    // Cards whose statements do not change with what they show: cards without
    // statements or settings (3, 6, 9, 10, 23 to 26, 39), a condition that is another
    // card (4, 5), a melody that comes from its editor (47), a light card without a
    // chosen module (22).
    const std::set<int> fixed = {3, 4, 5, 6, 9, 10, 22, 23, 24, 25, 26, 39, 47};
    std::vector<int> indices;
    for (int index = 1; index <= 55; ++index) indices.push_back(index);
    indices.push_back(1000);
    indices.push_back(1001);
    for (int index : indices) {
        SCOPED_TRACE(index);
        ElementNormal* fresh = card(index);
        ASSERT_EQ(fresh->getIndex(), index);
        const std::string freshText = index == 1 ? compile() : program(fresh);

        ElementNormal* edited = card(index);
        edit(edited);
        const std::string editedText =
            index == 1 ? (ElementOperation::getInstance()->setStartElement(edited), compile())
                       : program(edited);
        if (fixed.count(index) == 0 && index < 1000) {
            EXPECT_NE(editedText, freshText) << "the edit changed nothing";
        }

        const std::string saved = object(edited);
        rapidjson::Document document;
        document.Parse(saved.c_str());
        ASSERT_FALSE(document.HasParseError());
        ElementNormal* loaded = card(index);
        carddocument::loadingElement(loaded, document);
        EXPECT_EQ(object(loaded), saved);
        const std::string loadedText =
            index == 1 ? (ElementOperation::getInstance()->setStartElement(loaded), compile())
                       : program(loaded);
        EXPECT_EQ(loadedText, editedText);
        // The text compiles into whole instructions.
        if (index < 1000) {
            EXPECT_FALSE(instructions(loadedText).empty());
        }
    }
}

}  // namespace
