// A card program built by touches in the card editor: cards dragged out of the first
// palette under the start card, run on the simulated controller, and saved on leaving.
#include "../program/EditorTestKit.h"
#include "MenuBoxKit.h"
#include "PaletteDragKit.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/GameSceneManager.h"
#include "app/base/CultrureService.h"
#include "cards/ElementDropList.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "engine/MenuItemToggle.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "program/ProgramParser.h"
#include "link/sensors/SensorTool.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "program/editor/ProgrammingScene.h"

namespace {

class CardEditorTouches : public editortest::EditorTest {
protected:
    void TearDown() override {
        SensorTool::getInstance()->getSensorList().clear();
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
    }
    ProgrammingGameScene* open() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingGameScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* scene = dynamic_cast<ProgrammingGameScene*>(child)) return scene;
        }
        return nullptr;
    }
    static ElementMenu* paletteCard(ProgrammingGameScene* scene, int index) {
        return palettedrag::paletteCard(scene, index);
    }
    static engine::Vec2 worldOf(const engine::Node* node) { return palettedrag::worldOf(node); }
    void dragBelow(ElementMenu* sample, ElementUnit* target) {
        palettedrag::dragBelow(sample, target);
        step();
    }
    void dragTo(ElementMenu* sample, engine::Vec2 wanted) {
        palettedrag::dragTo(sample, wanted);
        step();
    }
    // The world point just under one of a card's pictures, a little in from its left.
    static engine::Vec2 under(ElementUnit* card, std::size_t picture) {
        engine::ui::ImageView* view = card->getElementImages().at(picture)->getImage();
        const engine::Rect box = view->getBoundingBox();
        return view->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY())) +
               engine::Vec2(10, 10);
    }
    void openTab(ProgrammingGameScene* scene, int tab) {
        for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
            engine::Node* button = item->getChildByName("Button_1_1");
            if (button != nullptr && button->getTag() == tab) {
                scene->onClickRadioButton(button);
                step();
                return;
            }
        }
        ADD_FAILURE() << "no tab " << tab;
    }
    std::vector<std::string> sentBytes() {
        std::vector<std::string> sent;
        for (const auto& payload : kept().instructions) sent.push_back(testhex::text(payload.data(), 14));
        return sent;
    }
    static std::vector<std::string> parsed(const std::string& statements) {
        std::vector<std::string> out;
        ProgramParser parser;
        for (unsigned char* bytes : parser.parseResults(statements)) {
            out.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
        return out;
    }
    template <class T>
    static T* childOf(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* deeper = childOf<T>(child)) return deeper;
        }
        return nullptr;
    }
    // A card of a kind hung under the start card, linked as the editor links a dropped card.
    ElementUnit* hangUnderStart(int index) {
        ElementUnit* start = ElementOperation::getInstance()->getStartElement();
        if (start == nullptr) return nullptr;
        ElementNormal* card = ElementNormal::create();
        ElementOperation::getInstance()->getCardCanvas()->addChild(card);
        card->initElementByIndex(index);
        ElementOperation::getInstance()->addElementUnitSingle(card);
        start->addChildrenElement(card);
        start->orderChildren();
        step();
        return card;
    }
    // The screen's language, switched as the language setting switches it.
    static void speak(eLanguageType type) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setLanguageType(type);
        CultrureService::getInstance()->init(
            config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
        ASSERT_TRUE(CultrureService::getInstance()->getLanguareParseResult());
    }
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // The words of `card` that leave the span of its shown pictures.
    static std::vector<std::string> offTheCard(ElementUnit* card) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (ElementImage* image : card->getElementImages()) {
            if (image->getImage() == nullptr || !image->getImage()->isVisible()) continue;
            const engine::Rect r = worldBox(image->getImage());
            minX = std::min(minX, r.getMinX());
            maxX = std::max(maxX, r.getMaxX());
            minY = std::min(minY, r.getMinY());
            maxY = std::max(maxY, r.getMaxY());
        }
        std::vector<std::string> off;
        std::vector<engine::Node*> pending{card->getElementNode()};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (!node->isVisible()) continue;
            auto* words = dynamic_cast<engine::ui::Text*>(node);
            if (words != nullptr && !words->getString().empty()) {
                const engine::Rect r = worldBox(words);
                if (r.getMinX() < minX - 1 || r.getMaxX() > maxX + 1 || r.getMinY() < minY - 1 ||
                    r.getMaxY() > maxY + 1) {
                    off.push_back("card " + std::to_string(card->getIndex()) + " \"" + words->getString() +
                                  "\"");
                }
            }
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        return off;
    }
    static engine::Node* buttonByTag(engine::Node* root, int tag) {
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<engine::ui::Button*>(child) != nullptr) return child;
            if (engine::Node* found = buttonByTag(child, tag)) return found;
        }
        return nullptr;
    }
};

TEST_F(CardEditorTouches, AProgramBuiltByTouchesRunsOnTheControllerAndIsSaved) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);
    dragBelow(paletteCard(scene, 12), start);
    ElementUnit* wait = start->getChildrenBottom();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getIndex(), 12);
    dragBelow(paletteCard(scene, 21), wait);
    ElementUnit* sound = wait->getChildrenBottom();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getIndex(), 21);
    EXPECT_EQ(ElementOperation::getInstance()->getElementUnits().size(), 3u);
    EXPECT_FALSE(sound->getIsGrey());

    const std::string statements = ProgrammingData::getInstance()->logicReturn();
    // Wait 1 s, then the fourth sound, waiting its 0.8 s.
    EXPECT_EQ(
        statements,
        "begin(0)|0|1;delay_100ms(10)|1|2;equip_voice_control(1,15,21)|0|3;delay_100ms(8)|3|4;end()|0|4;");
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    run(3.0);
    std::vector<std::string> sent;
    for (const auto& payload : kept().instructions) sent.push_back(testhex::text(payload.data(), 14));
    std::vector<std::string> expected;
    {
        ProgramParser parser;
        for (unsigned char* bytes : parser.parseResults(statements)) {
            expected.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
    }
    EXPECT_EQ(sent, expected);

    // The overlay covers the editor until its second signal, here the end of the lock.
    advance(ProgrammingGameScene::kRunLockSeconds);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    ASSERT_TRUE(tap(scene->getRootLayout()->getChildByName("Button_1")));  // back
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    testsupport::settleScenes();
    run(0.5);
    DataBaseManage::getInstance()->queryArchive();
    ASSERT_FALSE(DataBaseManage::getInstance()->getArchiveData().empty());
    DataBaseManage* store = DataBaseManage::getInstance();
    EXPECT_NE(store->archiveJSON(store->getArchiveData().back()).find("\"array\""), std::string::npos);
}

TEST_F(CardEditorTouches, EightCardsBuiltByTouchesRunSaveReopenFromTheListAndRunAgain) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);

    // Start, a wait and a sound; an if card holding a wait and a sound; a wait and a
    // sound after it.
    dragBelow(paletteCard(scene, 12), start);
    ElementUnit* wait = start->getChildrenBottom();
    ASSERT_NE(wait, nullptr);
    dragBelow(paletteCard(scene, 21), wait);
    ElementUnit* sound = wait->getChildrenBottom();
    ASSERT_NE(sound, nullptr);
    openTab(scene, 2);
    dragBelow(paletteCard(scene, 4), sound);
    ElementUnit* test = sound->getChildrenBottom();
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->getIndex(), 4);
    openTab(scene, 0);
    dragTo(paletteCard(scene, 12), under(test, 0));
    ElementUnit* innerWait = test->getElementImages()[0]->getChildrenElement();
    ASSERT_NE(innerWait, nullptr);
    ASSERT_EQ(innerWait->getIndex(), 12);
    dragBelow(paletteCard(scene, 21), innerWait);
    ElementUnit* innerSound = innerWait->getChildrenBottom();
    ASSERT_NE(innerSound, nullptr);
    ASSERT_EQ(innerSound->getIndex(), 21);
    // Under the if card's foot, its lowest picture.
    std::size_t foot = 0;
    for (std::size_t i = 1; i < test->getElementImages().size(); ++i) {
        if (under(test, i).y < under(test, foot).y) foot = i;
    }
    dragTo(paletteCard(scene, 12), under(test, foot));
    ElementUnit* after = test->getChildrenBottom();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->getIndex(), 12);
    dragBelow(paletteCard(scene, 21), after);
    ASSERT_NE(after->getChildrenBottom(), nullptr);
    EXPECT_EQ(after->getChildrenBottom()->getIndex(), 21);
    EXPECT_EQ(innerSound->getChildrenBottom(), nullptr);

    // Statements numbered 1 on: a wait carries the number before it, the if card's
    // condition (its built-in true card) the number of the last statement inside it.
    const std::string statements =
        "begin(0)|0|1;"
        "delay_100ms(10)|1|2;equip_voice_control(1,15,21)|0|3;delay_100ms(8)|3|4;"
        "algorithm_relation_equal(7,1,1)|8|5;"
        "delay_100ms(10)|5|6;equip_voice_control(1,15,21)|0|7;delay_100ms(8)|7|8;"
        "delay_100ms(10)|8|9;equip_voice_control(1,15,21)|0|10;delay_100ms(8)|10|11;"
        "end()|0|11;";
    EXPECT_EQ(ProgrammingData::getInstance()->logicReturn(), statements);
    const std::vector<std::string> expected = parsed(statements);
    ASSERT_EQ(expected.size(), 12u);

    ASSERT_TRUE(tap(scene->getPlayToggle()));
    run(3.0);
    EXPECT_EQ(sentBytes(), expected);
    advance(ProgrammingGameScene::kRunLockSeconds);

    // Saved under a name, then opened again from the saved-program list.
    scene->showAddArchiveLayer(false);
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    run(0.5);
    DataBaseManage::getInstance()->queryArchive();
    ASSERT_EQ(DataBaseManage::getInstance()->getArchiveData().size(), 1u);

    scene->showArchiveLayer();
    step();
    auto* list = childOf<ProgrammingArchiveScene>(scene);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), 1u);
    engine::Node* read = buttonByTag(list->getListView()->getItems()[0], ProgrammingArchiveScene::kReadTag);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(tap(read));
    step();
    // A card program opens in the block editor once the user agrees to convert it.
    PopMenu* prompt = childOf<PopMenu>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(tap(buttonByTag(prompt, PopMenu::kConfirmButtonTag)));
    testsupport::settleScenes();
    step(2);
    ProgrammingScene* blocks = GameSceneManager::getInstance()->getCurProgrammingScene();
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(dialogText(), "");
    ASSERT_TRUE(tap(blocks->getRunButton()));
    run(4.0);
    // The same instructions, but that a sound block waits its sound's length rounded
    // up to a tenth (0.9 s) where the sound card waits its own 0.8 s.
    std::vector<std::string> converted = expected;
    for (std::size_t i : {3u, 7u, 10u}) {
        ASSERT_EQ(converted[i].substr(0, 12), "A4 01 00 08 ");
        converted[i].replace(9, 2, "09");
    }
    EXPECT_EQ(sentBytes(), converted);
}

TEST_F(CardEditorTouches, SavedCardProgramsOpenFromTheReadEntryAsBlocks) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<const char*> chain;                                 // block types from the start block on
        std::vector<std::tuple<int, const char*, const char*>> values;  // block of the chain, key, value
        const char* alert;                                              // the shown alert, "" for none
    };
    const Case cases[] = {
        // Card 55 has no block: the chain stops before it and the user is told.
        {"card 55",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":12,\"Text\":\"2\","
         "\"BottomArray\":[{\"Index\":55,\"FileNodeSensor\":\"26\",\"FileNode_2\":\"0\",\"FileNode_3\":\"1\","
         "\"FileNode_4\":\"2\",\"BottomArray\":[{\"Index\":12,\"Text\":\"1\"}]}]}]}]}",
         {"BeginE", "DeltaTimeE"},
         {{1, "time", "2.0"}},
         "Some parts of this program could not be opened:\ncard \u201cBoard readings\u201d and the card that "
         "hangs "
         "from it"},
        // The cards keep a register in decimal, the blocks in lower-case hexadecimal.
        {"registers",
         "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":37,\"FileNodeSensor\":"
         "\"26\","
         "\"FileNode_3\":\"1\",\"FileNode_2\":\"0\",\"BottomArray\":[{\"Index\":49,\"FileNodeSensor\":\"27\","
         "\"FileNode_1\":\"1\",\"BottomArray\":[{\"Index\":52,\"FileNodeSensor\":\"26\",\"FileNode_2\":\"0\","
         "\"FileNode_3\":\"1\",\"FileNode_4\":\"2\"}]}]}]}]}",
         {"BeginE", "WLColorSensorE", "SlaveSensorE", "ColorSensorRGBE"},
         {{1, "ColorS", "1a"}, {2, "SlaveSensorSlave", "1b"}, {3, "ColorSRGB", "1a"}},
         ""},
    };
    // What the controller reported: colour sensors on registers 0x26 and 26, slaves on 0x27
    // and 27; the ones whose hexadecimal text is the card's decimal text come first, so
    // that neither the decimal text nor a fallback to the first sensor can pass.
    for (const auto& [type, id] : {std::pair<const char*, const char*>{"0x52", "26"},
                                   {"0x52", "1a"},
                                   {"0x72", "27"},
                                   {"0x72", "1b"}}) {
        Sensor sensor;
        sensor.typeText = type;
        sensor.registerId = id;
        sensor.kind = "00";
        sensor.workStates = "00";
        SensorTool::getInstance()->getSensorList().push_back(sensor);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ArchiveDataBase& row : DataBaseManage::getInstance()->getArchiveData()) {
            DataBaseManage::getInstance()->delArchiveById(row.ArchiveID);
        }
        DataBaseManage::getInstance()->insertArchiveUn(c.what, c.program);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        scene->showArchiveLayer();
        step();
        auto* list = childOf<ProgrammingArchiveScene>(scene);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getListView()->getItems().size(), 1u);
        ASSERT_TRUE(tap(buttonByTag(list->getListView()->getItems()[0], ProgrammingArchiveScene::kReadTag)));
        step();
        PopMenu* prompt = childOf<PopMenu>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(tap(buttonByTag(prompt, PopMenu::kConfirmButtonTag)));
        testsupport::settleScenes();
        step(2);
        ProgrammingScene* blocks = GameSceneManager::getInstance()->getCurProgrammingScene();
        ASSERT_NE(blocks, nullptr);
        std::vector<ElementBase*> chain;
        for (ElementBase* b = blocks->getNodeBeginElement(); b != nullptr; b = b->getNextElement())
            chain.push_back(b);
        ASSERT_EQ(chain.size(), c.chain.size());
        for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i]->getElementType(), c.chain[i]) << i;
        for (const auto& [at, key, value] : c.values) EXPECT_EQ(chain.at(at)->value(key), value) << key;
        EXPECT_EQ(dialogText(), c.alert);
    }
}

// The light card names its modes in the screen's language, while a program keeps and runs
// a mode by its title: the one chosen as "Fade" in English is saved and compiled as the one
// chosen as "过渡" in Chinese, and each program opens in the other language with its mode.
TEST_F(CardEditorTouches, TheLightCardShowsItsModesInTheScreensLanguageAndKeepsThemAlike) {
    struct Language {
        eLanguageType type;
        std::vector<std::string> modes;  // the list's rows, top to bottom
    };
    const Language languages[] = {
        {LanguageEnglish, {"On", "Blink", "Fade", "Off"}},
        {LanguageChinese, {"点亮", "闪烁", "过渡", "关闭"}},
    };
    auto lightCard = []() -> ElementUnit* {
        ElementUnit* start = ElementOperation::getInstance()->getStartElement();
        return start != nullptr ? start->getChildrenBottom() : nullptr;
    };
    auto modeChooser = [](ElementUnit* card) {
        return dynamic_cast<ElementDropList*>(card->getElementNode()->getChildByName("FileNode_1"));
    };
    // Set by hand, as no finger can: the card's module chooser has no list in its layout, and
    // the stored file carries no module for this card.
    auto giveModule = [](ElementUnit* card) { card->setPickerTag("FileNodeSensor", 0x21); };
    std::vector<std::string> saved;
    std::vector<std::string> compiled;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.modes[0]);
        speak(language.type);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        // No palette offers the light card; programs bring it.
        ElementUnit* light = hangUnderStart(22);
        ASSERT_NE(light, nullptr);

        giveModule(light);

        ElementDropList* modes = modeChooser(light);
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->getButton()->getTitleText(), language.modes[0]);
        ASSERT_TRUE(tap(modes->getButton()));
        step();
        ASSERT_TRUE(modes->getList()->isVisible());
        std::vector<std::string> rows;
        for (engine::ui::Widget* row : modes->getList()->getItems())
            rows.push_back(dynamic_cast<engine::ui::Button*>(row)->getTitleText());
        EXPECT_EQ(rows, language.modes);
        ASSERT_TRUE(tap(modes->getList()->getItems().at(2)));
        step();
        EXPECT_EQ(modes->getButton()->getTitleText(), language.modes[2]);
        EXPECT_TRUE(light->isShown("FileNode_3"));
        EXPECT_FLOAT_EQ(light->getImageSize().width, 310);

        compiled.push_back(ProgrammingData::getInstance()->logicReturn());
        EXPECT_EQ(compiled.back(), "begin(0)|0|1;equip_led_control(33,255,255,255,255)|0|2;end()|0|2;");
        menubox::tapEntry(scene, menubox::kSave);
        engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(tap(save->getChildByName("Button_1")));
        run(0.5);
        DataBaseManage* store = DataBaseManage::getInstance();
        store->queryArchive();
        ASSERT_FALSE(store->getArchiveData().empty());
        saved.push_back(store->archiveJSON(store->getArchiveData().back()));
        EXPECT_NE(saved.back().find("{\"Index\":22,\"StateStr\":\"过渡\","), std::string::npos)
            << saved.back();
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0], compiled[1]);

    // Each program opened in the other language, as a guide opens its program.
    for (std::size_t i = 0; i < 2; ++i) {
        const Language& other = languages[1 - i];
        SCOPED_TRACE(other.modes[0]);
        speak(other.type);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(dir().write("opened.json", saved[i]));
        ElementOperation::getInstance()->removeAllElementUnits();
        ProgrammingData::getInstance()->jsonLoading(dir().file("opened.json"));
        step();
        ElementUnit* light = lightCard();
        ASSERT_NE(light, nullptr);
        ASSERT_EQ(light->getIndex(), 22);
        EXPECT_EQ(modeChooser(light)->getButton()->getTitleText(), other.modes[2]);
        EXPECT_TRUE(light->isShown("FileNode_3"));
        giveModule(light);
        EXPECT_EQ(ProgrammingData::getInstance()->logicReturn(), compiled[i]);
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
}

// The colour sensor card's hint for its second kind reads in the screen's language, when the
// kind is chosen and when a program brings it, and every kind's hint stays on the card.
TEST_F(CardEditorTouches, TheColourSensorsRangeHintReadsInTheScreensLanguage) {
    const std::pair<eLanguageType, const char*> languages[] = {{LanguageEnglish, "(0~128)"},
                                                               {LanguageChinese, "（0~128）"}};
    auto hint = [](ElementUnit* card) {
        auto* label = card->getElementNode()->getChildByName<engine::ui::Text*>("Text_2");
        return label != nullptr ? label->getString() : std::string("<no hint>");
    };
    for (const auto& [language, range] : languages) {
        SCOPED_TRACE(range);
        speak(language);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        ElementUnit* colour = hangUnderStart(37);
        ASSERT_NE(colour, nullptr);
        auto* kinds = dynamic_cast<ElementDropList*>(colour->getElementNode()->getChildByName("FileNode_3"));
        ASSERT_NE(kinds, nullptr);
        // The wide card's kind chooser lies past the right edge: the canvas is panned to it.
        auto* canvas =
            dynamic_cast<engine::ui::ScrollView*>(scene->getRootLayout()->getChildByName("ScrollView_1"));
        ASSERT_NE(canvas, nullptr);
        const float past = worldOf(kinds).x - 600.0f;
        if (past > 0) {
            engine::Node* inner = canvas->getInnerContainer();
            inner->setPositionX(inner->getPositionX() - past);
            step();
        }
        // Each kind's hint stays on the card, however long it reads.
        for (int kind : {2, 1}) {
            ASSERT_TRUE(tap(kinds->getButton()));
            step();
            ASSERT_TRUE(kinds->getList()->isVisible());
            ASSERT_TRUE(tap(kinds->getList()->getItems().at(kind)));
            step();
            EXPECT_EQ(offTheCard(colour), std::vector<std::string>{}) << "kind " << kind;
        }
        EXPECT_EQ(hint(colour), range);

        ASSERT_TRUE(
            dir().write("opened.json",
                        "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":37,"
                        "\"FileNode_3\":\"1\",\"FileNode_2\":\"0\",\"FileNodeSensor\":\"-1\"}]}]}"));
        ElementOperation::getInstance()->removeAllElementUnits();
        ProgrammingData::getInstance()->jsonLoading(dir().file("opened.json"));
        step();
        ElementUnit* start = ElementOperation::getInstance()->getStartElement();
        ASSERT_NE(start, nullptr);
        ASSERT_NE(start->getChildrenBottom(), nullptr);
        EXPECT_EQ(hint(start->getChildrenBottom()), range);
        EXPECT_EQ(offTheCard(start->getChildrenBottom()), std::vector<std::string>{});
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
}

// Every word a card writes stays on the card's pictures, in both languages, on every palette
// card and on the canvas: the colour sensor card's last caption too.
TEST_F(CardEditorTouches, EveryWordOfACardStaysOnTheCardInBothLanguages) {
    for (eLanguageType language : {LanguageEnglish, LanguageChinese}) {
        SCOPED_TRACE(language == LanguageEnglish ? "English" : "Chinese");
        speak(language);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        int colourTab = -1;
        for (int tab = 0; tab < 6; ++tab) {
            openTab(scene, tab);
            for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
                if (item->getName() != "tempwidget") continue;
                for (engine::Node* child : item->getChildren()) {
                    auto* card = dynamic_cast<ElementMenu*>(child);
                    if (card == nullptr) continue;
                    if (card->getIndex() == 37) colourTab = tab;
                    EXPECT_EQ(offTheCard(card), std::vector<std::string>{}) << "palette " << tab;
                }
            }
        }
        ASSERT_NE(colourTab, -1) << "no palette holds the colour sensor card";
        ElementUnit* colour = hangUnderStart(37);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(offTheCard(colour), std::vector<std::string>{});
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
}

}  // namespace
