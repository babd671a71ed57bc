// The parameter popup's kind table, its opening and closing under driven time, the mask,
// the confirmations and their guards, the input-box sizing and the joystick number path.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/base/CultrureService.h"
#include "PopupTestKit.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Layout.h"
#include "program/blocks/ProgramCompiler.h"
#include "support/ScreenAudit.h"

namespace {

using engine::Vec2;
using popuptest::PopupTest;

// A node's position is in its parent's space, so the conversion goes through the parent, which
// must exist. The result is the world place of the anchor point; it is the centre only for nodes
// anchored at (0.5, 0.5), as the popup's panel is.
engine::Vec2 worldCentre(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

class PopupLifeTest : public PopupTest {};

// Checks the table against the layout files without opening a popup: a row is usable only if its
// layout loads and the named panel is a direct child of the root, since getChildByName is asked of
// the root alone.
TEST_F(PopupLifeTest, EveryRowIsOneKindWhoseLayoutHoldsItsPanel) {
    std::set<int> kinds;
    for (const InputValueLayer::KindRow& row : InputValueLayer::kindRows()) {
        SCOPED_TRACE(row.kind);
        EXPECT_TRUE(kinds.insert(row.kind).second) << "one row per kind";
        // The addresses are compared, not the contents, so the lookup must return a pointer into
        // the same table that kindRows() hands out. Returning a copy of the row would fail here.
        EXPECT_EQ(InputValueLayer::findKindRow(row.kind), &row);
        engine::Node* root = engine::LayoutLoader::createNode(std::string("skin001/") + row.layout);
        ASSERT_NE(root, nullptr) << row.layout;
        EXPECT_NE(root->getChildByName(row.panel), nullptr) << row.panel;
    }
    // Both ends and the two gaps of the range are tried: 19 and 32 lie inside 0 to 36 but have no
    // row, and -1, 37 and 40 lie outside it.
    for (int kind : {-1, 19, 32, 37, 40}) EXPECT_EQ(InputValueLayer::findKindRow(kind), nullptr) << kind;
}

TEST_F(PopupLifeTest, UnassignedKindsBuildNothingAndRemoveThemselves) {
    // This touchable square sits at z-order 1, under the popup at 10, and the tap at (20, 20)
    // lands in it. A mask left behind would swallow that tap and the count would stay behind.
    auto* below = engine::ui::Layout::create();
    below->setContentSize(engine::Size(100.0f, 100.0f));
    below->setTouchEnabled(true);
    int touches = 0;
    below->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) ++touches;
    });
    running()->addChild(below, 1);
    // The touch counter is not reset between kinds, so the expected count rises by one with each
    // of them: 1 after the first kind, 5 after the last.
    int expected = 0;
    for (int kind : {-1, 19, 32, 37, 99}) {
        SCOPED_TRACE(kind);
        engine::ui::Button* target = parameter("key", "1");
        engine::Node* made = InputValueLayer::openForParameter(kind, target);
        auto* layer = dynamic_cast<InputValueLayer*>(made);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getMainUI(), nullptr);
        EXPECT_EQ(layer->getActionNode(), nullptr);
        ASSERT_NE(layer->getLayerMask(), nullptr) << "the mask is made whatever the kind";
        running()->addChild(layer, 10);
        // Nothing to confirm: the mask goes on entering, the popup with the next frame.
        EXPECT_EQ(layer->getLayerMask(), nullptr);
        testsupport::tapAt(Vec2(20.0f, 20.0f));
        EXPECT_EQ(touches, ++expected);
        step();
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(dataOf(target)->value, "1");
    }
}

TEST_F(PopupLifeTest, AKindWhoseLayoutIsMissingRemovesItself) {
    engine::ui::Button* target = parameter("equal", "<");
    // A skin folder that holds no layouts.
    ConfigDataManager::getInstance()->setSkinIndex(9);
    // The kind has a row, so it is the layout load that fails, and it fails during creation. The
    // popup object is still returned, with no panel to animate, and removes itself once it is in
    // the scene.
    auto* layer =
        dynamic_cast<InputValueLayer*>(InputValueLayer::openForParameter(ImputShowJudgementSy, target));
    // The skin index lives in a shared singleton. It is put back before the first ASSERT, because
    // a failing ASSERT leaves the test at once and would let later tests run with folder 9.
    ConfigDataManager::getInstance()->setSkinIndex(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getActionNode(), nullptr);
    running()->addChild(layer, 10);
    EXPECT_EQ(layer->getLayerMask(), nullptr) << "nothing to confirm: the mask goes at once";
    step();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(dataOf(target)->value, "<");
}

TEST_F(PopupLifeTest, ClosingStopsThePopupsTouches) {
    engine::ui::Button* target = parameter("equal", "<");
    ASSERT_NE(open(ImputShowJudgementSy, target), nullptr);
    InputValueLayer* layer = popup();
    // Both buttons are looked up while the popup is fully open, so that the same nodes can be
    // tapped again during the shrink.
    engine::ui::Button* okButton = button("btn_ok");
    engine::ui::Button* other = button("btn_>=");
    ASSERT_NE(other, nullptr);
    tap(okButton);
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(owner_->refreshed.size(), 1u);
    // During the shrink neither a symbol nor a second OK does anything.
    advance(0.05f);
    tap(other);
    tap(okButton);
    // The selection still being the original symbol shows that the late tap on >= was dropped, and
    // the refresh count of 1 below shows the same for the second OK.
    EXPECT_EQ(layer->getSelectSymbolBtn(), button("btn_<"));
    EXPECT_EQ(dataOf(target)->value, "<");
    EXPECT_EQ(owner_->refreshed.size(), 1u);
    // Together with the 0.05 seconds above this makes 0.25, past the 0.2 seconds the shrink takes.
    advance(0.2f);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PopupLifeTest, TextAndTitleSizing) {
    ASSERT_NE(open(ImputShowJudgementSy, parameter("equal", "<")), nullptr);
    InputValueLayer* layer = popup();
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(300.0f, 40.0f));
    // Starting from an odd scale separates the two outcomes: a node that is too big gets a new
    // scale, one that fits keeps 1.3. For 300 x 40 in 200 x 50 the width gives 200 / 300 and the
    // height 50 / 40, and the smaller ratio is used on both axes so the content is not distorted.
    node->setScale(1.3f);
    layer->setTextSizeCenterPos(node, engine::Size(200.0f, 50.0f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 200.0f / 300.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 200.0f / 300.0f);
    // Content that fits keeps the scale it has.
    node->setContentSize(engine::Size(100.0f, 40.0f));
    node->setScale(1.3f);
    // The fit is judged on the unscaled content size: 100 x 40 fits in 200 x 50, although at scale
    // 1.3 the node would be 52 high.
    layer->setTextSizeCenterPos(node, engine::Size(200.0f, 50.0f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.3f);

    // The title rule looks at the width alone and differs from the one above when the content
    // fits: 100 in 50 gives 0.5, but 100 in 150 puts the scale back to 1 instead of leaving it at
    // 0.5.
    layer->refreshTitleSize(node, 50.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    layer->refreshTitleSize(node, 150.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    // A null node is accepted by both sizing methods; reaching the end of the test without a crash
    // is the check.
    layer->setTextSizeCenterPos(nullptr, engine::Size(1.0f, 1.0f));
    layer->refreshTitleSize(nullptr, 1.0f);
}

TEST_F(PopupLifeTest, GrowsFromTheTargetToTheCentreAndShrinksBackIn02Seconds) {
    engine::ui::Button* target = parameter("equal", "<", "", "", Vec2(40.0f, 30.0f));
    // The popup is created and added by hand here, because its starting position and scale have to
    // be read before any time is driven.
    InputValueLayer* layer = InputValueLayer::createWithShowType(ImputShowJudgementSy, target);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildren().front(), layer->getLayerMask()) << "the mask is the first child";
    running()->addChild(layer, 10);
    engine::Node* panel = layer->getActionNode();
    ASSERT_EQ(panel, layer->getImgBg());
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The target's anchor point, taken in its own space and converted to world space, is where the
    // panel must start, whatever size or anchor the button has.
    const Vec2 start = target->convertToWorldSpace(target->getAnchorPointInPoints());
    EXPECT_NEAR(worldCentre(panel).x, start.x, 0.01f);
    EXPECT_NEAR(worldCentre(panel).y, start.y, 0.01f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.1f);

    advance(0.1f);
    EXPECT_GT(panel->getScaleX(), 0.1f);
    EXPECT_LT(panel->getScaleX(), 1.0f) << "still growing halfway";
    // 0.1 + 0.12 seconds is just past the 0.2 seconds of the growth, so the panel must have
    // arrived and, as checked below, have no action left running.
    advance(0.12f);
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_NEAR(worldCentre(panel).x, visible.width / 2.0f, 0.5f);
    EXPECT_NEAR(worldCentre(panel).y, visible.height / 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f) << "the 960 x 540 screen's fit factor";
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);

    tap(button("btn_ok"));
    // The mask and the popup end at different times: the mask leaves with the OK, while the popup
    // stays in the scene until its panel has shrunk. Code that holds the layer during that time
    // must expect getLayerMask() to be null.
    EXPECT_EQ(layer->getLayerMask(), nullptr) << "the mask goes at once";
    advance(0.1f);
    ASSERT_EQ(popup(), layer);
    EXPECT_LT(panel->getScaleX(), 1.0f);
    advance(0.12f);
    EXPECT_EQ(popup(), nullptr) << "removed after the shrink";
}

TEST_F(PopupLifeTest, TouchesBelowWaitForTheClosingToStart) {
    auto* below = engine::ui::Layout::create();
    below->setContentSize(engine::Size(100.0f, 100.0f));
    below->setTouchEnabled(true);
    int touches = 0;
    below->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) ++touches;
    });
    running()->addChild(below, 1);
    ASSERT_NE(open(ImputShowJudgementSy, parameter("equal", "==")), nullptr);
    // The same point is tapped before and after the OK. The first tap is stopped by the mask; the
    // second reaches the square with no time driven in between for the shrink, so input below does
    // not wait for the animation to end.
    testsupport::tapAt(Vec2(20.0f, 20.0f));
    EXPECT_EQ(touches, 0);
    tap(button("btn_ok"));
    testsupport::tapAt(Vec2(20.0f, 20.0f));
    EXPECT_EQ(touches, 1) << "the mask left with the OK";
}

TEST_F(PopupLifeTest, OkWritesTheValueAndRefreshesTheOwnersParameter) {
    engine::ui::Button* target = parameter("equal", "<");
    ASSERT_NE(open(ImputShowJudgementSy, target), nullptr);
    EXPECT_EQ(popup()->getSelectSymbolBtn(), button("btn_<"));
    // A tap on a symbol changes only the popup's selection. The parameter's data is written by OK,
    // which is what lets the back key discard a choice.
    tap(button("btn_>="));
    EXPECT_EQ(dataOf(target)->value, "<") << "nothing reaches the parameter before OK";
    ok();
    EXPECT_EQ(dataOf(target)->value, ">=");
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"equal"});
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PopupLifeTest, TheCurrentValueReadsOnItsField) {
    for (int kind : {ImputShowJudgementSy, ImputShowNumber}) {
        SCOPED_TRACE(kind);
        engine::ui::Button* target = parameter("equal", kind == ImputShowNumber ? "12" : "<");
        ASSERT_NE(open(kind, target), nullptr);
        advance(0.5f);
        // The findings are gathered into one string, so a failure prints all of them and not just
        // the first.
        std::string all;
        for (const std::string& line : screenaudit::auditContrast(popup())) all += line + "\n";
        EXPECT_TRUE(all.empty()) << all;
        ok();
        advance(0.5f);
    }
}

TEST_F(PopupLifeTest, TheBackKeyClosesThePopupWithoutWritingTheValue) {
    engine::ui::Button* target = parameter("equal", "<");
    ASSERT_NE(open(ImputShowJudgementSy, target), nullptr);
    // Another symbol is chosen first, so that finding "<" afterwards shows the choice was thrown
    // away and not merely that nothing had been picked.
    tap(button("btn_>="));
    testsupport::sendBackKey();
    advance(0.5f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(dataOf(target)->value, "<");
}

// The opening value selects nothing in these kinds, so OK has no choice to write. As the value
// would read the same after a write-back, the empty refresh list is what shows the guard held.
TEST_F(PopupLifeTest, FailedGuardWritesNothingButStillCloses) {
    // A comparison value that matches no symbol; a port that matches no port button.
    const struct {
        int kind;
        const char* value;
    } cases[] = {{ImputShowJudgementSy, "=~"},
                 {ImputShowMotor, "Z"},
                 {ImputShowKeyValue, "300"},
                 {ImputShowMidiTones, "0"},
                 {ImputShowMidiChord, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        owner_ = nullptr;
        engine::ui::Button* target = parameter("key", c.value);
        ASSERT_NE(open(c.kind, target), nullptr);
        ok();
        EXPECT_EQ(dataOf(target)->value, c.value);
        EXPECT_TRUE(owner_->refreshed.empty());
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(PopupLifeTest, InputBoxIsSizedAroundItsTextBetween100And200) {
    ASSERT_NE(open(ImputShowNumber, parameter("time", "1")), nullptr);
    engine::ui::Text* shown = popup()->getTxtNumber();
    engine::Node* box = shown->getParent();
    const struct {
        float width;
        float box;
        float scale;
    } cases[] = {{50.0f, 100.0f, 1.0f}, {120.0f, 140.0f, 1.0f}, {300.0f, 200.0f, 180.0f / 300.0f}};
    // The cases show a box 20 wider than its text, kept between 100 and 200. A width of 50 would
    // give 70 and is raised to 100, 120 gives 140, and 300 would give 320 and is cut to 200, so
    // the text is scaled to the 180 left inside: 180 / 300 = 0.6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // With size adaption off, the label keeps the width set on the next line instead of taking
        // that of its rendered text, so the cases don't depend on a font.
        shown->ignoreContentAdaptWithSize(false);
        shown->setContentSize(engine::Size(c.width, 30.0f));
        popup()->refreshInputNameSize(shown);
        EXPECT_FLOAT_EQ(box->getContentSize().width, c.box);
        EXPECT_NEAR(shown->getScaleX(), c.scale, 1e-4f);
        EXPECT_FLOAT_EQ(shown->getPositionX(), c.box / 2.0f);
        EXPECT_EQ(shown->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    popup()->refreshInputNameSize(engine::ui::Text::create());  // no parent: nothing happens
}

// A joystick component settings screen as the number pad's target.
class ComponentScreen : public engine::Layer, public NumberPadOwner {
public:
    // The number travels in an ElementData set as the screen's user object. The popup reads "-30"
    // from it on opening and writes the result back into it on OK, so the data must be in place
    // before the popup is created.
    static ComponentScreen* create(bool classic) {
        auto* screen = engine::createAndInit<ComponentScreen>();
        screen->classic = classic;
        ElementData* data = ElementData::create();
        data->value = "-30";
        screen->setUserObject(data);
        return screen;
    }
    void refreshShowLayer() override { ++refreshes; }
    // The answer decides how the popup is placed: true gives a panel at half size and 20 below the
    // screen's centre, false a full-size panel at the centre.
    bool isClassicComponentSet() const override { return classic; }
    bool classic = true;
    int refreshes = 0;
};

TEST_F(PopupLifeTest, JoystickNumberGoesBackThroughTheSettingsScreen) {
    ComponentScreen* screen = ComponentScreen::create(true);
    screen->setContentSize(engine::Size(200.0f, 100.0f));
    running()->addChild(screen);
    InputValueLayer* layer = InputValueLayer::createWithShowType(ImputShowComponentNumber, screen);
    ASSERT_NE(layer, nullptr);
    // The bounds are set on the popup before it is added to the scene and before a key is pressed.
    // Without them the pad would use its wide defaults and the key below would leave -305.
    layer->setInputNumMin(-160);
    layer->setInputNumMax(160);
    running()->addChild(layer, 10);
    advance(0.25f);
    EXPECT_EQ(layer->getTxtNumber()->getString(), "-30");
    engine::Node* panel = layer->getActionNode();
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.5f) << "half of the fit factor";
    EXPECT_NEAR(worldCentre(panel).y, director()->getVisibleSize().height / 2.0f - 20.0f, 0.5f);
    // Key 5 turns "-30" into "-305", which lies below -160 and is clamped to it as soon as the key
    // is accepted, not at OK.
    tap(tagged(layer->getImgBg()->getChildByName("Panel_number"), 5));
    EXPECT_EQ(layer->getTxtNumber()->getString(), "-160") << "clamped to the screen's bounds";
    ok();
    EXPECT_EQ(dataOf(screen)->value, "-160");
    EXPECT_EQ(screen->refreshes, 1);

    // A second screen that is not classic, opened after the first popup has closed with its OK.
    ComponentScreen* car = ComponentScreen::create(false);
    running()->addChild(car);
    layer = InputValueLayer::createWithShowType(ImputShowComponentNumber, car);
    layer->setMainUIScale(0.75f);
    running()->addChild(layer, 10);
    advance(0.25f);
    // The scale given through setMainUIScale lands on the main UI node, while the growth animation
    // drives the panel inside it. The panel therefore still ends at 1 and the two factors multiply
    // on screen.
    EXPECT_FLOAT_EQ(layer->getMainUI()->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(layer->getActionNode()->getScaleX(), 1.0f);
    EXPECT_NEAR(worldCentre(layer->getActionNode()).y, director()->getVisibleSize().height / 2.0f, 0.5f);
}

// ---- Opened from real blocks ----

class PopupBlockTest : public PopupTest {
protected:
    // The begin block is the root given to the compiler. A block inserted after it is read from
    // index 1 of the emitted commands in the tests below.
    ElementBase* start() {
        ElementBase* begin = make("BeginE");
        begin->setValue("mode", "1");
        begin->setPosition(Vec2(200.0f, 400.0f));
        return begin;
    }
    // Taps a parameter button of a block of the program; the popup opens and grows in.
    InputValueLayer* tapParameter(ElementBase* block, const std::string& key) {
        block->setAllCurState(eElementStateProgram);
        tap(block->parameterNode(key));
        advance(0.25f);
        return popup();
    }
    // The tags are the key codes of the pad: 0 to 9 for the digits, 10 for the point, 11 for the
    // sign and 12 for delete. A failed ASSERT here leaves only this helper; the calling test goes
    // on and fails at its next check.
    void press(engine::Node* keys, std::initializer_list<int> tags) {
        for (int tag : tags) ASSERT_TRUE(tap(tagged(keys, tag))) << tag;
    }
};

TEST_F(PopupBlockTest, WaitTimeTypedOnTheNumberPadCompilesToItsTenths) {
    ElementBase* begin = start();
    ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
    begin->insertAfter(wait);
    InputValueLayer* layer = tapParameter(wait, "time");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getShowType(), ImputShowNumber);
    EXPECT_EQ(layer->getTxtNumber()->getString(), "1.0") << "the block keeps its time with one decimal";
    engine::Node* keys = layer->getImgBg()->getChildByName("Panel_number");
    // The display goes from "1.0" to "1.", "1", "12", "12." and "12.5". The point counts as a
    // character, so two deletes are needed to get back to the whole number.
    press(keys, {12, 12, 2, 10, 5});
    EXPECT_EQ(layer->getTxtNumber()->getString(), "12.5");
    ok();
    EXPECT_EQ(wait->value("time"), "12.5");
    ASSERT_TRUE(ProgramCompiler::compile(begin).ok);
    // Eleven characters are four hex bytes with their spaces. The last two hold the time in
    // tenths: 12.5 seconds is 125, or 00 7D.
    EXPECT_EQ(blocktest::emitted().at(1).substr(0, 11), "A4 01 00 7D") << "125 tenths";
}

TEST_F(PopupBlockTest, LoopModeAndCountChosenOnTheLoopPopup) {
    ElementBase* begin = start();
    ElementBase* loop = ElementBase::createWithType("LoopE");
    begin->insertAfter(loop);
    InputValueLayer* layer = tapParameter(loop, "looptype");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getShowType(), ImputShowLoop);
    EXPECT_TRUE(layer->getPanelInfinite()->isVisible());
    EXPECT_FALSE(layer->getPanelTimeAndCount()->isVisible());
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), text("Infinite"));
    EXPECT_EQ(layer->getSelectLoopTab(), button("btn_LoopInfinite"));
    // The chosen tab is disabled, so it can't be tapped again, and choosing another tab enables it
    // once more.
    EXPECT_FALSE(button("btn_LoopInfinite")->isEnabled());

    tap(button("btn_LoopCount"));
    EXPECT_EQ(layer->getLoopTitle()->getString(), text("LoopCount"));
    EXPECT_TRUE(layer->getPanelTimeAndCount()->isVisible());
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "0");
    press(layer->getPanelTimeAndCount(), {1, 0});
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "10");
    // The counting panel and the infinite panel have a btn_ok each, so the button is looked up
    // inside the panel that is showing rather than by name in the whole popup.
    tap(layer->getPanelTimeAndCount()->getChildByName("btn_ok"));
    advance(0.25f);
    // The stored text is the mode, an underscore and the number. The compiler takes the count from
    // it: 10 is 00 0A in the last two bytes checked below.
    EXPECT_EQ(loop->value("looptype"), "LoopCount_10");
    ASSERT_TRUE(ProgramCompiler::compile(begin).ok);
    EXPECT_EQ(blocktest::emitted().at(1).substr(0, 11), "A3 21 00 0A") << "the first counted loop, 10 times";
}

TEST_F(PopupBlockTest, LoopPopupKeepsBothNumbersAcrossTabs) {
    engine::ui::Button* target = parameter("looptype", "LoopTime_2.5");
    InputValueLayer* layer = open(ImputShowLoop, target);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLoopTitle()->getString(), text("LoopTime"));
    // The "s" belongs to the display only. A key works on the number before it, so 5 turns "2.5s"
    // into "2.55s", and the stored value has no unit.
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "2.5s");
    EXPECT_FALSE(button("btn_LoopTime")->isEnabled());
    press(layer->getPanelTimeAndCount(), {5});
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "2.55s");
    tap(button("btn_LoopCount"));
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "0");
    EXPECT_TRUE(button("btn_LoopTime")->isEnabled());
    tap(button("btn_LoopTime"));
    // The popup keeps a separate number for the time tab and the count tab, so a visit to the
    // count tab, which starts at "0", does not disturb the typed 2.55.
    EXPECT_EQ(layer->getTxtLoopInput()->getString(), "2.55s") << "the time typed before";
    tap(button("btn_LoopInfinite"));
    tap(layer->getPanelInfinite()->getChildByName("btn_ok"));
    advance(0.25f);
    // The infinite mode is stored with its underscore but with nothing after it; the 2.55 is
    // dropped.
    EXPECT_EQ(dataOf(target)->value, "LoopInfinite_") << "whatever was typed on the other tabs";
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"looptype"});
}

TEST_F(PopupBlockTest, LoopValueWithAnUnknownModeChoosesNoTabAndOkKeepsIt) {
    engine::ui::Button* target = parameter("looptype", "Sometimes");
    InputValueLayer* layer = open(ImputShowLoop, target);
    ASSERT_NE(layer, nullptr);
    CultrureService::takeMissingTexts();  // the unknown mode has no text, on purpose
    EXPECT_EQ(layer->getSelectLoopTab(), nullptr);
    // With a mode that is neither time nor count, a key leaves the loop number as it was, so this
    // press has nothing to add to the value.
    press(layer->getPanelTimeAndCount(), {4});
    tap(layer->getPanelTimeAndCount()->getChildByName("btn_ok"));
    advance(0.25f);
    EXPECT_EQ(dataOf(target)->value, "Sometimes");
    // This differs from the symbol and port kinds, where an OK without a choice refreshes nothing.
    // Here the refresh comes even though the text was left alone.
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"looptype"}) << "the owner redraws in every case";
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PopupBlockTest, NumberPadShowsTheStoredTextAsItIs) {
    engine::ui::Button* target = parameter("time", "12.5");
    InputValueLayer* layer = open(ImputShowNumber, target);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTxtNumber()->getString(), "12.5");
    // No bounds were set on this popup, so it has the defaults, in contrast to the joystick
    // number, whose limits are set from outside.
    EXPECT_EQ(layer->getInputNumMin(), -99999999);
    EXPECT_EQ(layer->getInputNumMax(), 99999999);
    auto* title = dynamic_cast<engine::ui::Text*>(layer->getImgBg()->getChildByName("txt_title"));
    EXPECT_EQ(title->getString(), text("InputTitleNumber"));
    // Three deletes take "12.5" through "12." and "12" to "1".
    press(layer->getImgBg()->getChildByName("Panel_number"), {12, 12, 12});
    ok();
    EXPECT_EQ(dataOf(target)->value, "1");
    EXPECT_EQ(owner_->refreshed, std::vector<std::string>{"time"});
}

}  // namespace
