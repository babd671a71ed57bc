// The card widget: connectors per index, links, deleting, layout offsets and the
// stretching of bracket mouths, with the numbers worked out from the card layouts.
#include "CardTestKit.h"
#include "cards/ElementImage.h"
#include "app/ColorEdit.h"
#include "app/PopMenu.h"

#include <functional>
#include "cards/ElementSign.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Node.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using cardtest::CardTest;

namespace {

class CardWidgetTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        canvas = engine::Node::create();
        scene()->addChild(canvas);
        ElementOperation::getInstance()->setCardCanvas(canvas);
    }
    // A card of a kind at a place on the canvas.
    ElementNormal* placed(int index, engine::Vec2 at = engine::Vec2()) {
        ElementNormal* made = ElementNormal::create();
        made->setPosition(at);
        canvas->addChild(made);
        ElementOperation::getInstance()->addElementUnitSingle(made);
        made->initElementByIndex(index);
        return made;
    }
    engine::Node* canvas = nullptr;
};

TEST_F(CardWidgetTest, ConnectorsFollowTheCardIndex) {
    struct Row {
        int index;
        bool top, bottom, centre, load, group;
    };
    const Row rows[] = {
        {1, false, true, false, false, false},     {2, true, true, false, false, false},
        {4, true, true, true, false, true},        {5, true, true, true, false, true},
        {6, true, false, false, false, true},      {7, true, true, false, false, true},
        {8, false, false, false, true, false},     {11, true, true, false, false, true},
        {12, true, true, false, false, false},     {15, true, true, false, false, false},
        {19, false, false, false, true, false},    {21, true, true, false, false, false},
        {25, false, false, false, false, false},   {39, false, false, false, false, false},
        {38, false, false, false, true, false},    {55, true, true, false, false, false},
        {1000, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        ElementNormal* c = placed(row.index);
        EXPECT_EQ(c->getIsOpenTop(), row.top);
        EXPECT_EQ(c->getIsOpenBottom(), row.bottom);
        EXPECT_EQ(c->getIsOpenCentr(), row.centre);
        EXPECT_EQ(c->getIsLoadCentr(), row.load);
        EXPECT_EQ(c->getIsGroup(), row.group);
        const bool binder = !(row.index == 25 || row.index == 39 || row.index == 1000);
        EXPECT_EQ(c->getActor() != nullptr, binder);
    }
}

TEST_F(CardWidgetTest, CanvasCardsAreDrawnLargerThanPaletteCards) {
    ElementNormal* onCanvas = placed(12);
    EXPECT_FLOAT_EQ(onCanvas->getElementNode()->getScaleX(), 1.5f);
    ElementUnit* inPalette = ElementUnit::create();
    inPalette->setType(ElementTypeMenu);
    canvas->addChild(inPalette);
    inPalette->initElementByIndex(12);
    EXPECT_FLOAT_EQ(inPalette->getElementNode()->getScaleX(), 1.0f);
    // Palette cards cannot be edited.
    EXPECT_FALSE(inPalette->getField()->getEnabled());
    EXPECT_TRUE(onCanvas->getField()->getEnabled());
    // A plain body reports 1.5 times its 40-high picture.
    EXPECT_FLOAT_EQ(onCanvas->getImageSize().height, 60);
    EXPECT_FLOAT_EQ(onCanvas->getImageSize().width, 180);
}

TEST_F(CardWidgetTest, TitlesComeFromTheTextTable) {
    loadTexts({{"On start", "When started"},
               {"LoopCount", "Repeat"},
               {"If", "If"},
               {"Then", "then"},
               {"Else", "else"}});
    EXPECT_EQ(placed(1)->getTitleText(), "When started");
    EXPECT_EQ(placed(7)->getTitleText(), "Repeat");
    ElementNormal* choice = placed(5);
    EXPECT_EQ(choice->getElementNode()->getChildByName<engine::ui::Text*>("Text_2")->getString(), "then");
    auto* elseBar = choice->getElementNode()->getChildByName("Image_3");
    ASSERT_NE(elseBar, nullptr);
    EXPECT_EQ(elseBar->getChildByName<engine::ui::Text*>("Text_3")->getString(), "else");
    // A card whose layout has no title keeps an empty one.
    ElementNormal* filler = placed(10);
    filler->getElementNode()->getChildByName("Text_1")->removeFromParent();
    EXPECT_EQ(filler->getTitleText(), "");
    filler->setTitleText("x");
    EXPECT_EQ(filler->getTitleText(), "");
}

TEST_F(CardWidgetTest, ACentreCardReplacesTheConditionAndLeavesTheCardBelow) {
    ElementNormal* test = placed(4);
    ElementUnit* builtIn = test->getChildrenCentr();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->getIndex(), 8);
    ElementNormal* below = placed(12);
    test->addChildrenElement(below);
    ElementNormal* compare = placed(19);
    test->addChildrenElement(compare);
    EXPECT_EQ(test->getChildrenCentr(), compare);
    EXPECT_FALSE(builtIn->isVisible());
    EXPECT_EQ(test->getChildrenBottom(), below);
    EXPECT_EQ(compare->getElementParent(), test);
    ElementNormal* other = placed(2);
    test->addChildrenElement(other);
    EXPECT_EQ(test->getChildrenBottom(), other);
    EXPECT_EQ(test->getChildrenCentr(), compare);
}

TEST_F(CardWidgetTest, DisconnectingClosesTheGap) {
    ElementNormal* a = placed(12);
    ElementNormal* b = placed(2);
    ElementNormal* c = placed(21);
    chain({a, b, c});
    b->removeFromParentElement();
    b->disconnectLink();
    EXPECT_EQ(a->getChildrenBottom(), c);
    EXPECT_EQ(c->getElementParent(), a);
    EXPECT_EQ(b->getChildrenBottom(), nullptr);
    EXPECT_EQ(b->getElementParent(), nullptr);

    // The first card of a mouth hands the mouth to the card after it.
    ElementNormal* loop = placed(7);
    ElementNormal* first = placed(12);
    ElementNormal* second = placed(21);
    slot(loop, 0, first);
    first->addChildrenElement(second);
    first->removeFromParentElement();
    first->disconnectLink();
    EXPECT_EQ(loop->getElementImages()[0]->getChildrenElement(), second);
    EXPECT_EQ(second->getElementParent(), loop);
    EXPECT_EQ(second->getAnnexImage(), loop->getElementImages()[0]);
    EXPECT_EQ(first->getAnnexImage(), nullptr);
}

TEST_F(CardWidgetTest, DeletingTheStartCardKeepsIt) {
    ElementNormal* begin = placed(1);
    ElementNormal* loop = placed(7);
    ElementNormal* inside = placed(12);
    ElementNormal* after = placed(21);
    slot(loop, 0, inside);
    chain({begin, loop, after});
    begin->deleteSelf();
    EXPECT_EQ(begin->getParent(), canvas);
    EXPECT_EQ(begin->getChildrenBottom(), nullptr);
    const std::vector<ElementUnit*>& listed = ElementOperation::getInstance()->getElementUnits();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], begin);
    EXPECT_EQ(canvas->getChildrenCount(), 1u);
}

TEST_F(CardWidgetTest, LinkedCardsAreLaidOutWithTheLanguageOffsets) {
    ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
    ElementNormal* test = placed(4, engine::Vec2(100, 400));
    ElementNormal* below = placed(12);
    test->addChildrenElement(below);
    test->orderChildren();
    // An if card is 1.5 x (240 wide, 40 + 16 + 14 high).
    EXPECT_FLOAT_EQ(test->getImageSize().width, 360);
    EXPECT_FLOAT_EQ(test->getImageSize().height, 105);
    EXPECT_EQ(below->getPosition(), engine::Vec2(100, 295));
    EXPECT_EQ(test->getChildrenCentr()->getPosition(), engine::Vec2(188, 392));
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    test->orderChildren();
    EXPECT_EQ(test->getChildrenCentr()->getPosition(), engine::Vec2(170, 392));

    ElementUnit* inPalette = ElementUnit::create();
    inPalette->setType(ElementTypeMenu);
    inPalette->setPosition(engine::Vec2(10, 300));
    canvas->addChild(inPalette);
    inPalette->initElementByIndex(4);
    EXPECT_EQ(inPalette->getChildrenCentr()->getPosition(), engine::Vec2(55, 295));
    ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
    inPalette->orderChildren();
    EXPECT_EQ(inPalette->getChildrenCentr()->getPosition(), engine::Vec2(68, 295));
}

TEST_F(CardWidgetTest, MouthsStretchToTheCardsInside) {
    ElementNormal* loop = placed(7, engine::Vec2(100, 500));
    ElementImage* top = loop->getElementImages()[0];
    ElementImage* side = loop->getElementImages()[2];
    ElementImage* bottom = loop->getElementImages()[1];
    EXPECT_TRUE(top->getIsGroupImage());
    // Empty: the side piece is 14 high and the bottom bar stays at -54.
    EXPECT_FLOAT_EQ(side->getImage()->getContentSize().height, 14);
    EXPECT_FLOAT_EQ(bottom->getImage()->getPositionY(), -54);
    EXPECT_FLOAT_EQ(loop->getImageSize().height, 105);

    ElementNormal* first = placed(12);
    ElementNormal* second = placed(21);
    slot(loop, 0, first);
    first->addChildrenElement(second);
    loop->orderChildren();
    // Two cards 60 high: a mouth of 120 / 1.5 = 80, the bottom bar 66 lower.
    EXPECT_FLOAT_EQ(side->getImage()->getContentSize().height, 80);
    EXPECT_FLOAT_EQ(bottom->getImage()->getPositionY(), -120);
    EXPECT_FLOAT_EQ(bottom->getPointTargetBottom().y, -136);
    EXPECT_FLOAT_EQ(loop->getImageSize().height, 204);
    // The mouth's cards sit 14 layout units in from the top bar's left edge.
    EXPECT_EQ(first->getPosition(), engine::Vec2(121, 440));
    EXPECT_EQ(second->getPosition(), engine::Vec2(121, 380));

    // Emptied again, the mouth shrinks back.
    first->removeFromParentElement();
    loop->orderChildren();
    EXPECT_FLOAT_EQ(side->getImage()->getContentSize().height, 14);
    EXPECT_FLOAT_EQ(bottom->getImage()->getPositionY(), -54);
}

TEST_F(CardWidgetTest, AConditionWidensTheIfCardButTheTrueCardDoesNot) {
    ElementNormal* test = placed(4);
    ElementImage* top = test->getElementImages()[0];
    ElementImage* side = test->getElementImages()[2];
    engine::Node* then = test->getElementNode()->getChildByName("Text_2");
    EXPECT_FLOAT_EQ(top->getImageSize().width, 240);
    // Its empty title at 8, then two choosers of 84 and a field of 60, each followed by
    // a gap of 6: the card grows from its layout's 246 to 260.
    ElementNormal* compare = placed(19);
    EXPECT_FLOAT_EQ(compare->getImageSize().width, 8 + 6 + 84 + 6 + 84 + 6 + 60 + 6);
    test->addChildrenElement(compare);
    test->orderChildren();
    const float e = 0.65f * 260;
    EXPECT_FLOAT_EQ(top->getImageSize().width, 240 + e);
    EXPECT_FLOAT_EQ(top->getImage()->getContentSize().width, 240 + e);
    EXPECT_FLOAT_EQ(then->getPositionX(), 180 + e);
    EXPECT_FLOAT_EQ(side->getImageSize().width, 14);
    test->setChildrenCentr(nullptr);
    test->orderChildren();
    EXPECT_FLOAT_EQ(top->getImageSize().width, 240);
    EXPECT_FLOAT_EQ(then->getPositionX(), 180);
}

TEST_F(CardWidgetTest, PiecesAreClassifiedByTheirPictureNames) {
    struct Row {
        const char* picture;
        bool centre, top, bottom, load, group;
        float attachX, height;
    };
    const Row rows[] = {
        {"skin001/Scene/Element/icon_Element_001.png", false, false, true, false, false, 0, 60},
        {"skin001/Scene/Element/icon_Element_002.png", true, false, false, true, false, 0, 40},
        {"skin001/Scene/Element/icon_Element_003.png", false, false, true, false, true, 14, 40},
        {"skin001/Scene/Element/icon_Element_004.png", true, true, true, false, true, 14, 40},
        {"skin001/Scene/Element/icon_Element_005_02_green.png", true, true, true, false, false, 0, 60},
        {"skin001/Scene/Element/icon_Element_009.png", false, false, false, false, false, 0, 40},
        {"skin001/Scene/Element/icon_Element_006.png", false, false, false, false, false, 0, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        engine::ui::ImageView* view = engine::ui::ImageView::create(row.picture);
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(engine::Size(100, 40));
        view->setPosition(engine::Vec2(5, 7));
        ElementImage* piece = ElementImage::create();
        piece->initElementImage(view);
        EXPECT_EQ(piece->getIsOpenCentr(), row.centre);
        EXPECT_EQ(piece->getIsOpenTop(), row.top);
        EXPECT_EQ(piece->getIsOpenBottom(), row.bottom);
        EXPECT_EQ(piece->getIsLoadCentr(), row.load);
        EXPECT_EQ(piece->getIsGroupImage(), row.group);
        EXPECT_FLOAT_EQ(piece->getImageSize().height, row.height);
        EXPECT_EQ(piece->getPointTargetBottom(), engine::Vec2(5 + row.attachX, 7 - row.height));
    }
}

TEST_F(CardWidgetTest, OnlyCardsOutsideTheProgramTurnGrey) {
    ElementNormal* begin = placed(1);
    ElementOperation::getInstance()->setStartElement(begin);
    ElementNormal* inProgram = placed(12);
    chain({begin, inProgram});
    ElementNormal* loose = placed(21);
    ElementOperation::getInstance()->resetElementZoom();
    EXPECT_FALSE(begin->getIsGrey());
    EXPECT_FALSE(inProgram->getIsGrey());
    EXPECT_TRUE(loose->getIsGrey());
    EXPECT_EQ(loose->getElementImages()[0]->getImage()->getRenderer()->getState(),
              engine::Scale9Sprite::State::GRAY);
}

TEST(CardHexTest, LowerCaseHexadecimalOnly) {
    const std::pair<const char*, int> rows[] = {{"33", 51},
                                                {"ff", 255},
                                                {"FF", -1},
                                                {"0x33", -1},
                                                {"", 0},
                                                {"7fffffff", 2147483647},
                                                {"80000000", -2147483647 - 1},
                                                {"ffffffff", -1},
                                                {"fffffffe", -2}};
    for (const auto& [text, value] : rows) EXPECT_EQ(BaseProgrammingActor::StrToNum16(text), value) << text;
    EXPECT_EQ(BaseProgrammingActor::StrToNum16(nullptr), -1);
}

}  // namespace

namespace {

class NumberFieldTest : public CardWidgetTest {
protected:
    // Types the keys one by one into the card's field and closes the keypad; answers
    // the field's text and the alerts shown.
    std::pair<std::string, std::vector<std::string>> type(int index, const std::vector<std::string>& keys) {
        ElementNormal* c = placed(index);
        ColorEdit* field = c->getField();
        BaseProgrammingActor* actor = c->getActor();
        actor->colorEditEditingDidBegin(field);
        for (const std::string& text : keys) field->setText(text);
        actor->colorEditReturn(field);
        actor->ColorEditEditingDidEnd(field);
        std::vector<std::string> alerts;
        for (engine::Node* child : scene()->getChildren()) {
            if (dynamic_cast<PopMenu*>(child) == nullptr) continue;
            std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
                if (node->getTag() == PopMenu::kMessageTag) {
                    if (auto* label = dynamic_cast<engine::ui::Text*>(node))
                        alerts.push_back(label->getString());
                }
                for (engine::Node* inner : node->getChildren()) walk(inner);
            };
            walk(child);
            child->removeFromParent();
        }
        return {field->getText(), alerts};
    }
};

TEST_F(NumberFieldTest, EntriesAreCheckedPerCard) {
    loadTexts({{"Empty", "empty"}, {"EditBoxNumberFormat", "format"}, {"EditBoxBigger", "bigger"}});
    struct Row {
        int index;
        std::vector<std::string> keys;
        std::string left;
        std::vector<std::string> alerts;
    };
    const Row rows[] = {
        {7, {"2", "2.", "2.5"}, "2", {"format"}},
        {7, {"0"}, "1", {}},
        {11, {"0"}, "1", {"bigger"}},
        {11, {"-", "-3"}, "1", {"bigger"}},
        {12, {"1", "1.", "1.2", "1.26"}, "1.3", {}},
        {28, {"1", "1.", "1.2", "1.26"}, "1.26", {}},
        {12, {"3"}, "3", {}},
        {14, {"-", "-5", "-50", "-500"}, "-500", {}},
        {12, {"-", "-5", "-50", "-500"}, "0", {"bigger"}},
        {27, {"2", "20", "200"}, "20", {"bigger"}},
        {27, {"1", "18", "180"}, "180", {}},
        {12, {"4", "40", "400", "4000", "40000"}, "4000", {"bigger"}},
        {12, {""}, "1", {"empty"}},
        // Only cards 14, 17 and 19 take negative numbers.
        {17, {"-", "-1", "-12", "-12.", "-12.5"}, "-12.50", {}},
        {19, {"-", "-7"}, "-7", {}},
        {33, {"-", "-7"}, "0", {"bigger"}},
        {12, {"-", "-1", "-12", "-12.", "-12.5"}, "0", {"bigger"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.keys.back());
        const auto [left, alerts] = type(row.index, row.keys);
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(alerts, row.alerts);
    }
}

}  // namespace
