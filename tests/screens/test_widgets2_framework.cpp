// The remaining framework widgets: prompt box, chat bubble, level button, touch-forwarding
// layout, move-out transition and the connection progress overlay.
#include "SettingsTestKit.h"

#include "app/BlueConnectTipLayer.h"
#include "app/ChatBoxLayer.h"
#include "app/LevelButton.h"
#include "app/PrompBoxLayer.h"
#include "app/TouchLayout.h"
#include "app/TransitionMoveOutR.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "support/ScreenAudit.h"

namespace {

using settingstest::SettingsTest;
using Type = engine::ui::Widget::TouchEventType;
using WidgetTest = SettingsTest;

// ---- Prompt box ----

TEST_F(WidgetTest, PromptBoxHidesAButtonAndStretchesTheOther) {
    PrompBoxLayer* box = show(PrompBoxLayer::create());
    ASSERT_NE(box->getBtn1(), nullptr);
    ASSERT_NE(box->getBtn2(), nullptr);
    ASSERT_NE(box->getImgBg(), nullptr);
    ASSERT_NE(box->getTxtContent(), nullptr);
    const engine::Vec2 before1 = box->getBtn1()->getPosition();
    // Neither 0 nor 3 names a button, so both calls must change nothing; the position saved above
    // shows that button 1 was not moved by them.
    box->hideBtn(0);
    box->hideBtn(3);
    EXPECT_TRUE(box->getBtn1()->isVisible());
    EXPECT_TRUE(box->getBtn2()->isVisible());
    EXPECT_EQ(box->getBtn1()->getPosition(), before1);
    // The height is read before button 2 is hidden, because button 1 takes this height together
    // with the full width of the background.
    const float height = box->getBtn2()->getContentSize().height;
    box->hideBtn(2);
    EXPECT_FALSE(box->getBtn2()->isVisible());
    EXPECT_EQ(box->getBtn1()->getContentSize(),
              engine::Size(box->getImgBg()->getContentSize().width, height));
    // A button as wide as the background has to share its horizontal position, or it would stick
    // out on one side.
    EXPECT_FLOAT_EQ(box->getBtn1()->getPositionX(), box->getImgBg()->getPositionX());
}

TEST_F(WidgetTest, PromptBoxSecondContentReplacesTheList) {
    PrompBoxLayer* box = show(PrompBoxLayer::create());
    box->showSetTxtContent2("Short");
    // The two content views exclude each other: the list is hidden as soon as the second text is
    // shown.
    EXPECT_FALSE(box->getLvContent()->isVisible());
    EXPECT_TRUE(box->getTxtContent2()->isVisible());
    EXPECT_EQ(box->getTxtContent2()->getString(), "Short");
    box->hideTitle();
    EXPECT_FALSE(box->getTxtTitle()->isVisible());
    EXPECT_EQ(box->getLvContent()->getPosition(), box->getImgBg()->getPosition());
}

TEST_F(WidgetTest, PromptBoxButtonsCloseItByDefaultOrRunTheirHandler) {
    PrompBoxLayer* box = show(PrompBoxLayer::create());
    std::vector<Type> seen;
    // The handler keeps a reference to the local vector, so it must not be called after the test
    // body has ended.
    box->setCallback2([&seen](engine::Ref*, Type event) { seen.push_back(event); });
    ASSERT_TRUE(tap(box->getBtn2()));
    // One tap reaches the handler twice, as BEGAN and then ENDED. A handler that ignores the event
    // type would therefore act twice per tap.
    EXPECT_EQ(seen, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    // With its own handler set, button 2 no longer closes the box; the handler has to do that
    // itself.
    EXPECT_NE(box->getParent(), nullptr);
    // Clearing the handler does not bring the closing back: the next tap on button 2 leaves the
    // box attached.
    box->setCallback2(nullptr);
    ASSERT_TRUE(tap(box->getBtn2()));  // an empty handler is not called
    EXPECT_NE(box->getParent(), nullptr);
    ASSERT_TRUE(tap(box->getBtn1()));
    step(1);
    // The box is looked up in the running scene instead of through the old pointer, which may
    // dangle once the box has been removed.
    EXPECT_EQ(runningLayer<PrompBoxLayer>(), nullptr);
}

// ---- Chat bubble ----

TEST_F(WidgetTest, ChatBubbleIsTheTextPlusItsPadding) {
    ChatBoxLayer* bubble = ChatBoxLayer::create("Hello", true);
    ASSERT_NE(bubble, nullptr);
    const engine::Size text = bubble->getText()->getContentSize();
    // The padding is fixed at 68 across and 36 down, whatever the text measures.
    EXPECT_EQ(bubble->getContentSize(), engine::Size(text.width + 68.0f, text.height + 36.0f));
    EXPECT_EQ(bubble->getText()->getTextColor(), engine::Color4B(208, 85, 78, 255));
    // The qualified call skips ChatBoxLayer's own getContentSize and reads the size kept in the
    // node, which stays zero. The bubble's size is thus available only through its own method.
    EXPECT_EQ(bubble->engine::Node::getContentSize(), engine::Size::ZERO);
    ChatBoxLayer* answer = ChatBoxLayer::create(std::string(40, 'w'), false);
    // The text box is 360 wide and at least 55 high, so the padding gives 360 + 68 = 428 and 55 +
    // 36 = 91.
    EXPECT_EQ(answer->getContentSize(), engine::Size(428.0f, 91.0f));  // two lines in the least box
    EXPECT_EQ(answer->getText()->getTextColor(), engine::Color4B(178, 178, 178, 255));
}

TEST_F(WidgetTest, ALongChatTextWrapsInABubbleAsTallAsItsLines) {
    engine::Node* holder = show(engine::Node::create());
    ChatBoxLayer* bubble = ChatBoxLayer::create(std::string(200, 'w'), true);
    bubble->setPosition(engine::Vec2(480.0f, 270.0f));
    holder->addChild(bubble);
    const engine::Size text = bubble->getText()->getContentSize();
    EXPECT_FLOAT_EQ(text.width, 360.0f);
    // Above 55 the text has outgrown the least box, so the bubble height below must follow the
    // real text height while the width stays at 428.
    EXPECT_GT(text.height, 55.0f);
    EXPECT_EQ(bubble->getContentSize(), engine::Size(428.0f, text.height + 36.0f));
    // The audit starts at the holder and so covers the bubble as its child. Comparing with an
    // empty list makes a failure print the entries found.
    EXPECT_EQ(screenaudit::auditTexts(holder), std::vector<std::string>{});
}

// ---- Level button ----

TEST_F(WidgetTest, LevelButtonMakesHouseStyleButtonsAndPlaysItsEffectOnce) {
    LevelButton* factory = LevelButton::create();
    engine::ui::Button* button = factory->createBUtton("a.png", "b.png", "Go", engine::Vec2(10.0f, 20.0f));
    // The factory remembers the button it made last as well as returning it.
    EXPECT_EQ(factory->getButton(), button);
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor(), engine::Color3B(253, 247, 92));
    EXPECT_EQ(button->getPosition(), engine::Vec2(10.0f, 20.0f));
    factory->addSpriteF(button);
    engine::Sprite* effect = factory->getEffectSprite();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), button);
    // The high order draws the effect above the button's other children.
    EXPECT_EQ(effect->getLocalZOrder(), 100);
    engine::ui::Button* other = factory->createBUtton("a.png", "b.png", "Two", engine::Vec2::ZERO);
    factory->addSpriteF(other);
    // Both buttons are built alike, so one child fewer on the second shows that the second
    // addSpriteF call added no sprite to it.
    EXPECT_EQ(other->getChildrenCount(), button->getChildrenCount() - 1);
}

// ---- Touch-forwarding layout ----

TEST_F(WidgetTest, TouchLayoutClicksOnlyForShortTravelAndShrinksItsParent) {
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(200.0f, 200.0f));
    panel->setPosition(engine::Vec2(100.0f, 100.0f));
    TouchLayout* layout = TouchLayout::create();
    layout->setContentSize(engine::Size(200.0f, 200.0f));
    panel->addChild(layout);
    show(panel);
    auto* target = engine::ui::Button::create();
    // The target is never put on screen; the layout takes the touches and only passes the target
    // on as the sender.
    layout->setTouchWidget(target);
    std::vector<std::pair<engine::Ref*, Type>> clicks;
    layout->setTouchEndedCallback([&clicks](engine::Ref* sender, Type event) {
        clicks.push_back({sender, event});
    });

    testsupport::touchBegan({150.0f, 150.0f});
    // The press shrinks the parent panel, not just the layout that was touched.
    EXPECT_FLOAT_EQ(panel->getScale(), 0.95f);
    // A travel of 4.9 still counts as a click, while the 5.0 of the second gesture does not.
    testsupport::touchEnded({154.9f, 150.0f});
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, target);
    EXPECT_EQ(clicks[0].second, Type::ENDED);

    testsupport::touchBegan({150.0f, 150.0f});
    testsupport::touchMoved({155.0f, 150.0f});
    testsupport::touchEnded({155.0f, 150.0f});
    EXPECT_EQ(clicks.size(), 1u);
    // The scale has to come back even when the click is refused, or the panel would stay shrunk
    // after a drag.
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
}

// ---- Move-out transition ----

TEST_F(WidgetTest, MoveOutSlidesTheOldSceneRightOverTheNewOne) {
    // The old scene is fetched before replaceScene, since the transition itself takes over as the
    // running scene.
    engine::Scene* old = engine::Director::getInstance()->getRunningScene();
    engine::Scene* next = engine::Scene::create();
    TransitionMoveOutR* transition = TransitionMoveOutR::create(0.3f, next);
    ASSERT_NE(transition, nullptr);
    engine::Director::getInstance()->replaceScene(transition);
    step(1);
    // The new scene lies below, so it is uncovered as the old one slides away.
    EXPECT_FALSE(transition->isInSceneOnTop());
    advance(0.15f);
    // The full slide is 959.5, which puts the half-way mark at 479.75.
    EXPECT_GT(old->getPositionX(), 959.5f / 2.0f);  // decelerating: past half-way at half-time
    // Only the old scene travels; the new one rests at the origin throughout the slide.
    EXPECT_EQ(next->getPosition(), engine::Vec2::ZERO);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
}

// ---- Connection progress overlay ----

TEST_F(WidgetTest, ConnectionOverlaySwitchesItsEffects) {
    BlueConnectTipLayer* tip = show(BlueConnectTipLayer::create());
    ASSERT_NE(tip->getBar(), nullptr);
    EXPECT_TRUE(tip->getIcon()->isVisible());
    EXPECT_TRUE(tip->getSpinner()->isVisible());
    EXPECT_FALSE(tip->getBar()->isVisible());
    EXPECT_EQ(tip->getPanel()->getBackgroundColorOpacity(), 191);

    tip->addWaitEffect();
    EXPECT_FALSE(tip->getIcon()->isVisible());
    // The spinner may already have turned, so the check uses the difference: 90 degrees in half a
    // second is 180 per second. The tolerance of 3.5 is a little more than the 3 degrees of one
    // frame at 60 per second.
    const float turned = tip->getSpinner()->getRotation();
    advance(0.5f);
    EXPECT_NEAR(tip->getSpinner()->getRotation() - turned, 90.0f, 3.5f);

    tip->addConfigEffect();
    tip->setPercentage(40.0f);
    EXPECT_FLOAT_EQ(tip->getPercentage(), 40.0f);
    EXPECT_TRUE(tip->getBar()->isVisible());
    EXPECT_TRUE(tip->getConfigSprite()->isVisible());
    // The panel goes from partly see-through (191) to fully opaque while the configuration effect
    // is shown.
    EXPECT_EQ(tip->getPanel()->getBackgroundColorOpacity(), 255);
    tip->addNormalEffect();
    EXPECT_FALSE(tip->getBar()->isVisible());
    EXPECT_FALSE(tip->getConfigSprite()->isVisible());
    // Hiding the sprite is not enough; its action must be stopped too, or it would run on unseen.
    EXPECT_EQ(tip->getConfigSprite()->getNumberOfRunningActions(), 0u);
    tip->addConfigEffect();
    // The 40 set earlier must not survive the round trip through the normal effect.
    EXPECT_FLOAT_EQ(tip->getPercentage(), 0.0f);
    // Exactly one action shows that switching back and forth does not stack animations.
    EXPECT_EQ(tip->getConfigSprite()->getNumberOfRunningActions(), 1u);
}

}  // namespace
