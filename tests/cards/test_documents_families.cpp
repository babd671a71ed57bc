// What each card family writes into its card object and how loading restores it.
#include "CardTestKit.h"

#include "cards/CardDocument.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using cardtest::CardTest;

// Compares card objects as exact JSON text in one direction and reads widgets back in the other.
// object() turns a card into compact text through carddocument::saveElement, while loaded() builds
// a fresh card from the text's "Index" and applies the text to it. The first test uses the saving
// half, the second the loading half, and the last joins them with a change of language in between.
class FamilyDocumentTest : public CardTest {
protected:
    // The card object of one card, compact.
    static std::string object(ElementUnit* c) {
        // The root starts as an object because rapidjson adds members to objects alone, and a
        // default Document holds null.
        rapidjson::Document document(rapidjson::kObjectType);
        carddocument::saveElement(c, document, document.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        return buffer.GetString();
    }
    // A fresh card of the object's index with the object applied.
    ElementNormal* loaded(const std::string& json) {
        rapidjson::Document document;
        // Nothing checks the parse here, so the text passed in must be a valid object with an
        // integer "Index"; GetInt() below relies on both.
        document.Parse(json.c_str());
        ElementNormal* made = card(document["Index"].GetInt());
        carddocument::loadingElement(made, document);
        return made;
    }
};

// Whole strings are compared, so a member that moves fails the test as surely as a wrong value.
// Card 14 shows why the order is spelled out: it writes FileNode_2 before FileNode_1, while card
// 13 writes them the other way round.
TEST_F(FamilyDocumentTest, MembersAreWrittenInTheirOrder) {
    struct Case {
        int index;
        std::function<void(CardTest&, ElementNormal*)> set;
        const char* json;
    };
    // Many pickers are saved as a position counted from 0 and written as a string: "Motor B" gives
    // "1" and "Timer2" gives "1". Card 21 writes its positions as plain numbers, so "Song3" gives
    // 2 without quotes. Card 32 keeps the title "gone" as it is in FileNode_2.
    const Case cases[] = {
        {1, nullptr, "{\"Index\":1,\"FileNode_1\":\"0\"}"},
        {8, [](CardTest&, ElementNormal* c) { c->setShown("Button_1", false); },
         "{\"Index\":8,\"isVisible\":false}"},
        {13, [](CardTest& t, ElementNormal* c) { t.var(c, "FileNode_2", 2); },
         "{\"Index\":13,\"FileNode_1\":\"0\",\"FileNode_2\":\"2\",\"FileNode_3\":\"+\",\"FileNode_4\":"
         "\"0\"}"},
        {14, nullptr,
         "{\"Index\":14,\"FileNode_2\":\"+\",\"FileNode_1\":\"0\",\"TextField_1\":\"1\",\"FileNode_4\":"
         "\"0\"}"},
        {15, nullptr, "{\"Index\":15,\"isVisible\":true,\"FileNode_1\":\"0\"}"},
        {19, nullptr, "{\"Index\":19,\"FileNode_2\":\">\",\"FileNode_1\":\"0\",\"TextField_1\":\"1\"}"},
        {38, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Colour3"); },
         "{\"Index\":38,\"FileNode_1\":\"3\",\"FileNode_2\":\"0\"}"},
        {2, nullptr,
         "{\"Index\":2,\"Speed\":128,\"Angle\":0,\"ControlValue\":0.5,\"Text\":\"1\",\"isVisible\":true}"},
        {20, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Motor B"); },
         "{\"Index\":20,\"FileNode_1\":\"1\",\"Speed\":128,\"Angle\":180,\"ControlValue\":0.5,"
         "\"AngleTitleText\":\"180\","
         "\"isVisible\":true}"},
        {29, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Unit2"); },
         "{\"Index\":29,\"FileNode_1\":\"1\",\"Speed\":128,\"Angle\":0,\"ControlValue\":0.5,\"Speed2\":128,"
         "\"Angle2\":0,"
         "\"ControlValue2\":0.5,\"Text\":\"1\",\"Text2\":\"1\"}"},
        {22,
         [](CardTest&, ElementNormal* c) {
             // This card saves its mode as the title itself. FileNode_2 is left untouched and
             // gives the 255s of ColorR to ColorB; FileNode_3 gives Color1R to Color1B.
             c->setPickerTitle("FileNode_1", "过渡");
             // Three different channel values make a swapped channel visible in the text.
             c->getColourPicker("FileNode_3")->setColor(engine::Color3B(1, 2, 3));
         },
         "{\"Index\":22,\"StateStr\":\"过渡\",\"ColorR\":255,\"ColorG\":255,\"ColorB\":255,\"Color1R\":1,"
         "\"Color1G\":2,"
         "\"Color1B\":3}"},
        {21, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Song3"); },
         "{\"Index\":21,\"FileNode_1\":2,\"FileNode_2\":0,\"isVisible\":true}"},
        {47, [](CardTest&, ElementNormal* c) { c->getActor()->setVectorStringData("a;"); },
         "{\"Index\":47,\"FileNode_2\":\"a;\",\"isVisible\":true}"},
        {32, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_2", "gone"); },
         "{\"Index\":32,\"FileNode_2\":\"gone\",\"FileNode_1\":\"0\",\"FileNode_4\":\"0\"}"},
        {35, nullptr,
         "{\"Index\":35,\"FileNode_1\":\"0\",\"TextField_Node_2\":\"1\",\"TextField_Node_1\":\"1\"}"},
        {36, [](CardTest&, ElementNormal* c) { c->setPickerTitle("FileNode_1", "Timer2"); },
         "{\"Index\":36,\"isOn\":true,\"FileNode_1\":\"1\",\"FileNode_2\":\"0\",\"FileNode_3\":\"s\"}"},
        {37, nullptr, "{\"Index\":37,\"FileNode_3\":\"0\",\"FileNode_2\":\"0\",\"FileNodeSensor\":\"-1\"}"},
        {40, nullptr, "{\"Index\":40,\"FileNode_1\":\"0\",\"FileNodeSensor\":\"-1\"}"},
        {48, nullptr, "{\"Index\":48,\"FileNode_1\":\"0\",\"FileNodeSensor\":\"666666\"}"},
        {54, nullptr,
         "{\"Index\":54,\"TextField_Node_1\":\"1\",\"TextField_Node_2\":\"1\",\"TextField_Node_3\":\"1\","
         "\"FileNodeSensor\":\"-1\"}"},
        {16, nullptr, "{\"Index\":16,\"FileNode_1\":\"0\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ElementNormal* made = card(c.index);
        // Calling an empty std::function throws, so cases with nullptr skip the edit and save the
        // card as card() built it.
        if (c.set) c.set(*this, made);
        EXPECT_EQ(object(made), c.json);
    }
}

TEST_F(FamilyDocumentTest, LoadingRestoresWidgetsAndBinders) {
    // The colour members come back as a hex title: 255, 128, 0 is FF, 80, 00. In this mode the
    // picker stays hidden although its title is set.
    ElementNormal* light =
        loaded("{\"Index\":22,\"StateStr\":\"关闭\",\"ColorR\":255,\"ColorG\":128,\"ColorB\":0}");
    EXPECT_EQ(light->getPickerTitle("FileNode_2"), "#FF8000");
    EXPECT_EQ(light->getImageSize().width, 180);
    EXPECT_FALSE(light->isShown("FileNode_2"));
    // A fade without its second colour sets the mode alone.
    ElementNormal* fade = loaded("{\"Index\":22,\"StateStr\":\"过渡\"}");
    EXPECT_EQ(fade->getPickerTitle("FileNode_1"), "过渡");
    EXPECT_FALSE(fade->isShown("FileNode_3"));

    // Position 3 is the fourth variable, "Var D". The object has no "isVisible", and the buttons
    // then stand as they do for false, although a fresh card 15 saves true.
    ElementNormal* count = loaded("{\"Index\":15,\"FileNode_1\":\"3\"}");
    EXPECT_FALSE(count->isShown("Button_3"));
    EXPECT_TRUE(count->isShown("Button_2"));
    EXPECT_EQ(count->getPickerTitle("FileNode_1"), "Var D");

    // "isOn" is the number 1 here, not a boolean, and the switch ends up off. With the member
    // absent, as in the last check of this group, it is on.
    ElementNormal* timer = loaded("{\"Index\":36,\"isOn\":1,\"FileNode_1\":\"1\",\"FileNode_3\":\"ms\"}");
    EXPECT_FALSE(timer->getOnOffSwitch()->isOn());
    EXPECT_FALSE(timer->isShown("FileNode_2"));
    EXPECT_EQ(timer->getPickerTitle("FileNode_1"), "Timer2");
    EXPECT_TRUE(loaded("{\"Index\":36}")->getOnOffSwitch()->isOn());

    // The mode also decides the range text beside it, so both are checked after loading one
    // member.
    ElementNormal* colour = loaded("{\"Index\":37,\"FileNode_3\":\"1\"}");
    EXPECT_EQ(colour->getPickerTitle("FileNode_3"), "Mode2");
    EXPECT_EQ(colour->getElementNode()->getChildByName<engine::ui::Text*>("Text_2")->getString(),
              "（0~128）");

    ElementNormal* drive = loaded(
        "{\"Index\":31,\"Speed\":255,\"Angle\":30,\"ControlValue\":1.0,\"Text\":\"2\",\"isVisible\":false}");
    EXPECT_EQ(drive->getActor()->getSpeed(), 255);
    // The same speed is read on the actor's second scale, where 255 stands at 3100.
    EXPECT_EQ(drive->getActor()->getSpeedValue(), 3100);
    EXPECT_EQ(drive->getActor()->getAngle(), 30);
    EXPECT_EQ(drive->getFieldText(), "2");
    EXPECT_FALSE(drive->isShown("Button_3"));

    ElementNormal* port = loaded("{\"Index\":20,\"FileNode_1\":\"1\"}");
    EXPECT_EQ(port->getPickerTitle("FileNode_1"), "Motor B");
    // Position 5 lies outside the list of motors, so the picker shows the first entry.
    EXPECT_EQ(loaded("{\"Index\":20,\"FileNode_1\":\"5\"}")->getPickerTitle("FileNode_1"), "Motor A");

    ElementNormal* both = loaded("{\"Index\":29,\"FileNode_1\":\"2\",\"Speed2\":60.7,\"Text2\":\"4\"}");
    EXPECT_EQ(both->getPickerTitle("FileNode_1"), "Unit3");
    // The fraction is cut off, not rounded: 60.7 becomes 60.
    EXPECT_EQ(both->getActor()->getSpeed2(), 60);
    EXPECT_EQ(both->getFieldText("Node_2"), "4");

    ElementNormal* melody = loaded("{\"Index\":47,\"FileNode_2\":\"0,2,120,0,1,0.5;\",\"isVisible\":false}");
    EXPECT_EQ(melody->getActor()->getVectorStringData(), "0,2,120,0,1,0.5;");
    EXPECT_FALSE(melody->isShown("Button_3"));
}

TEST_F(FamilyDocumentTest, PositionsKeepTheirMeaningAcrossALanguageChange) {
    ElementNormal* sound = card(21);
    sound->setPickerTitle("FileNode_1", "Song5");
    ElementNormal* random = card(33);
    var(random, "FileNode_4", 2);
    // Both objects are taken as text before the language changes. They hold positions, so "Song5"
    // is saved as 4 and the third variable as 2, with no title from the old language.
    const std::string soundObject = object(sound);
    const std::string randomObject = object(random);

    loadTexts({{"variable", "变量"}, {"valueMusic5", "歌5"}});
    // The refresh follows the new texts and precedes the fresh cards that loaded() builds, whose
    // titles are then expected in the new language.
    pd()->refreshTextData();
    EXPECT_EQ(loaded(soundObject)->getPickerTitle("FileNode_1"), "歌5");
    EXPECT_EQ(loaded(randomObject)->getPickerTitle("FileNode_4"), "变量 C");
}

}  // namespace
