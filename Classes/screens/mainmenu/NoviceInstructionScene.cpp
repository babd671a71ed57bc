/*
 * Runs the first-run tutorial as a dimmed layer that takes the touches meant for the screen below.
 * onEnter() shows step 1; after that onTouchEnded() hides the current step and builds the next,
 * through step 3 to the centre picture, and a last touch closes the layer. The animations set the
 * flags m_step1 to m_step3 and m_centreStarted as they play, and touches that come before the flag
 * are ignored. A layout that fails to load sets its flag at once, so the sequence can still reach
 * its end. However the layer leaves, onExit() records the tutorial as seen.
 */
#include "screens/mainmenu/NoviceInstructionScene.h"

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/NetRequest.h"

namespace {

// One stage's two string keys and how far each line is moved sideways from its place in the
// layout; positive values go right.
struct Stage {
    const char* text1;
    const char* text2;
    float shift1;  // English only
    float shift2;
};

// Steps 1-3, then the centre. The centre's two lines stay centred over the swipe they
// describe: moved 20 to the right, "Home page" stood off the middle of the screen.
const Stage kStages[] = {
    {"bluetooth", "establish a connection", 20.0f, 0.0f},
    {"help", "do not know", 0.0f, -85.0f},
    {"Setting", "all here", -20.0f, 0.0f},
    {"home page", "left and right slide", 0.0f, 0.0f},
};

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
bool english() { return ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish; }

// The shifts are added to the positions from the layout, so this must run once per loaded node; a
// second call would move the English lines again. In step 2 the second line ends up 85 to the
// left.
void setTexts(engine::Node* node, const Stage& stage) {
    auto* one = node->getChildByName<engine::ui::Text*>("Text_1");
    auto* two = node->getChildByName<engine::ui::Text*>("Text_2");
    if (one) one->setString(text(stage.text1));
    if (two) two->setString(text(stage.text2));
    if (!english()) return;
    if (one) one->setPositionX(one->getPositionX() + stage.shift1);
    if (two) two->setPositionX(two->getPositionX() + stage.shift2);
}

// Shows the node transparent and fades it in.
engine::FiniteTimeAction* fadeInNode(engine::Node* node, float seconds) {
    // The callback only starts the fade and returns at once, so a sequence holding it does not
    // wait for the fade. Callers add their own delays, and a missing node is passed over.
    return engine::CallFunc::create([node, seconds] {
        if (!node) return;
        node->setVisible(true);
        node->setOpacity(0);
        node->runAction(engine::FadeIn::create(seconds));
    });
}

}  // namespace

// If the layer cannot be made, the scene still comes back, but empty.
engine::Scene* NoviceInstructionScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (NoviceInstructionScene* layer = NoviceInstructionScene::create()) scene->addChild(layer);
    return scene;
}

bool NoviceInstructionScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();

    m_shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), size.width, size.height);
    m_shade->setName("shade");
    addChild(m_shade);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan(), which claims each touch it gets, this keeps the menu under the
    // shade from reacting. The listener is bound to the shade, so it takes its place in the
    // drawing order and goes when the shade does.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_shade);

    engine::Label* hint =
        engine::Label::createWithTTF(text("go to the next page"), "fonts/LanTing_Regular.ttf", 18);
    hint->setName("hint");
    hint->setColor(engine::Color3B(255, 255, 255));
    // 153 of 255 is 60 percent opacity; the skip text further down uses the same value.
    hint->setOpacity(153);
    hint->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + 40.0f));
    adapt->setScaleScreenMin(hint, true);
    addChild(hint);

    engine::ui::Button* skipButton =
        engine::ui::Button::create(ConfigDataManager::getInstance()->fullPathForSkin("btn_transparent.png"));
    if (!skipButton) skipButton = engine::ui::Button::create();
    skipButton->setTitleText(text("skip"));
    skipButton->setContentSize(skipButton->getContentSize() * 2.0f);
    skipButton->setZoomScale(0.0f);
    skipButton->setTitleFontSize(36);
    skipButton->setTitleFontName("fonts/LanTing_Regular.ttf");
    skipButton->setPosition(engine::Vec2(origin.x + size.width - 60.0f, origin.y + 40.0f));
    skipButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { SkipBtnClick(sender, type); });
    adapt->setScaleScreenMin(skipButton, true);
    skipButton->setVisible(false);
    addChild(skipButton);

    engine::ui::Text* skip = engine::ui::Text::create(text("skip"), "fonts/fzlth.TTF", 18);
    skip->setName("skip");
    skip->setTextColor(engine::Color4B(255, 255, 255, 255));
    skip->setOpacity(153);
    // The text takes its x from the button and its y from the hint, so both must be placed before
    // this line.
    skip->setPosition(engine::Vec2(skipButton->getPositionX(), hint->getPositionY()));
    skip->setTouchEnabled(true);
    skip->addClickEventListener([this](engine::Ref*) { close(); });
    // Added after the shade, the text lies in front of it and gets its touch before the shade's
    // listener can swallow it.
    addChild(skip);
    return true;
}

// Taking the layer off its parent also runs onExit(), which stores the seen flag. The layer may be
// gone afterwards, so callers do nothing more with it.
void NoviceInstructionScene::close() { removeFromParentAndCleanup(true); }

void NoviceInstructionScene::SkipBtnClick(engine::Ref*, engine::ui::Widget::TouchEventType touchEventType) {
    if (touchEventType == engine::ui::Widget::TouchEventType::ENDED) close();
}

void NoviceInstructionScene::onEnter() {
    engine::Layer::onEnter();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getBoolForKey("updateApplication", false)) {
        // The flag is cleared before the request is made, so one stored request leads to one call,
        // even if the layer is entered again.
        settings->setBoolForKey("updateApplication", false);
        NetRequest::getInstance()->updateApplication(true);
    }
    // onEnter() can run more than once for the same layer; step 1 is built only if it is neither
    // finished nor still on show.
    if (m_step1 || m_shade->getChildByTag(1)) return;
    addStep(1, "instruction_node1");
}

// Stored on any exit, not just after the last step: skipping the tutorial or leaving the scene in
// the middle also counts as seen.
void NoviceInstructionScene::onExit() {
    engine::UserDefault::getInstance()->setBoolForKey("instruction", true);
    engine::Layer::onExit();
}

// The tag is how onTouchEnded() later finds the step, to hide it or to see that it is already
// there. The node is scaled before it is placed, because step 2 uses the resulting scale for its
// distance.
void NoviceInstructionScene::addStep(int step, const char* layoutFile) {
    engine::Node* node = createNode(step, layoutFile);
    if (!node) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    node->setTag(step);
    m_shade->addChild(node);
    const engine::Vec2 scale = adapt->setScaleScreenMin(node, true);
    if (step == 1) {
        node->setPosition(adapt->getToLTInByDis(node, 55, 55, AnchorPointCenter));
        if (engine::Node* image = node->getChildByName("Image_1")) {
            // Moves the step right by the width of its picture plus 15, so that a wider picture
            // pushes it further from the left edge.
            node->setPositionX(node->getPositionX() + image->getBoundingBox().size.width + 15.0f);
        }
    } else if (step == 2) {
        // One part of the distance grows with the scale and the other is fixed: at scale 1 it is
        // 147.5 from the right, at scale 2 it is 185.
        node->setPosition(adapt->getToRTInByDis(node, scale.x * 37.5f + 110.0f, 55, AnchorPointCenter));
    } else {
        node->setPosition(adapt->getToRTInByDis(node, 55, 55, AnchorPointCenter));
    }
}

void NoviceInstructionScene::markShown(int step) {
    if (step == 1) m_step1 = true;
    if (step == 2) m_step2 = true;
    if (step == 3) m_step3 = true;
}

// Loads one step and starts its animation. The step must be 1 to 3, since it also selects the
// entry of kStages.
engine::Node* NoviceInstructionScene::createNode(int step, std::string layoutFile) {
    engine::Node* node =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(layoutFile));
    if (!node) {
        engine::log("NoviceInstructionScene: layout %s could not be loaded", layoutFile.c_str());
        // The tutorial must still go on to its end.
        markShown(step);
        return nullptr;
    }
    // The layout's bar is hidden and only lends its position to the line drawn in its place;
    // without a bar the line sits at the node's origin.
    engine::Node* bar = node->getChildByName("LoadingBar_1");
    engine::Vec2 at = engine::Vec2::ZERO;
    if (bar) {
        bar->setVisible(false);
        at = bar->getPosition();
    }
    engine::Sprite* lineSprite =
        engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin("ui_instruction_line.png"));
    if (!lineSprite) lineSprite = engine::Sprite::create();
    engine::ProgressTimer* line = engine::ProgressTimer::create(lineSprite);
    line->setName("line");
    line->setType(engine::ProgressTimer::Type::BAR);
    line->setPercentage(0);
    // The line grows along its own width only. The midpoint is the end that stays put: step 1
    // grows from left to right and step 2 from right to left. Step 3 is turned by 90 degrees, so
    // its left end points up and the line grows downwards.
    line->setBarChangeRate(engine::Vec2(1, 0));
    if (step == 1) {
        line->setMidpoint(engine::Vec2(0, 0));
    } else if (step == 2) {
        line->setMidpoint(engine::Vec2(1, 0));
    } else {
        line->setRotation(90);
        line->setMidpoint(engine::Vec2(0, 1));
    }
    line->setPosition(at);
    node->addChild(line);
    setTexts(node, kStages[step - 1]);
    engine::Node* image = node->getChildByName("Image_2");
    engine::Node* one = node->getChildByName("Text_1");
    engine::Node* two = node->getChildByName("Text_2");
    // The line takes 0.2 s, the first text starts at 0.4 s and the second at 0.6 s. The step is
    // marked as shown at 0.6 s, when the second text begins to fade in, and from then on a touch
    // moves on.
    line->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(0.2f, 100), engine::CallFunc::create([image] {
             if (image) image->setVisible(true);
         }),
         engine::DelayTime::create(0.2f), fadeInNode(one, 0.3f), engine::DelayTime::create(0.2f),
         fadeInNode(two, 0.3f), engine::CallFunc::create([this, step] { markShown(step); })}));
    return node;
}

engine::Node* NoviceInstructionScene::createCenter(std::string layoutFile) {
    engine::Node* node =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(layoutFile));
    if (!node) {
        engine::log("NoviceInstructionScene: layout %s could not be loaded", layoutFile.c_str());
        // With the flag set and m_centre left null, the next touch goes straight to close().
        m_centreStarted = true;
        return nullptr;
    }
    setTexts(node, kStages[3]);
    engine::Node* one = node->getChildByName("Text_1");
    engine::Node* two = node->getChildByName("Text_2");
    engine::Node* hand = node->getChildByName("Image_2");
    engine::Node* area = node->getChildByName("Image_1");
    engine::Node* rest = node->getChildByName("Image_3");
    if (one) {
        one->runAction(engine::Sequence::create(
            {fadeInNode(one, 0.5f), engine::DelayTime::create(0.4f), fadeInNode(two, 0.5f)}));
    }
    // Without the hand or its area there is no swipe to show, and so no action that would set the
    // flag; it is set here so that the next touch closes the tutorial.
    if (!hand || !area) {
        m_centreStarted = true;
        return node;
    }
    // Keeps the hand above the white circle, which is added to the same node later at order 0.
    hand->setLocalZOrder(1);
    const engine::Vec2 centre = area->getPosition();
    const float w = area->getContentSize().width;
    const engine::Vec2 restAt = rest ? rest->getPosition() : centre;
    const float y = centre.y;
    // One round lasts 3.8 s: the hand sweeps between the left and right edges of the area, goes to
    // its rest place and returns to the centre. With the centre at x 100 and a width of 80, it
    // moves between 60 and 140.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::CallFunc::create([this] { m_centreStarted = true; }), engine::DelayTime::create(0.2f),
         engine::CallFunc::create([this] {
             // In the first round the circle does not exist yet; it is made at the end of that
             // round.
             if (m_whiteCircle) m_whiteCircle->setVisible(false);
         }),
         engine::EaseSineIn::create(engine::MoveTo::create(0.4f, engine::Vec2(centre.x - w / 2.0f, y))),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.8f, engine::Vec2(centre.x + w / 2.0f, y))),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.8f, engine::Vec2(centre.x - w / 2.0f, y))),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.8f, engine::Vec2(centre.x + w / 2.0f, y))),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.4f, restAt)),
         engine::MoveTo::create(0.4f, centre), engine::CallFunc::create([this, node, centre] {
             // The sequence repeats for ever, so the circle is built once and afterwards only
             // shown and hidden. It stays visible for the 0.2 s delay that opens the next round.
             if (!m_circleMade) {
                 m_circleMade = true;
                 m_whiteCircle = engine::ui::Button::create(
                     ConfigDataManager::getInstance()->fullPathForSkin("ui_instruction_whiteCircle.png"));
                 if (!m_whiteCircle) m_whiteCircle = engine::ui::Button::create();
                 m_whiteCircle->setName("whiteCircle");
                 m_whiteCircle->setPosition(centre);
                 m_whiteCircle->addClickEventListener([this](engine::Ref*) { close(); });
                 node->addChild(m_whiteCircle, 0);
             }
             m_whiteCircle->setVisible(true);
         })})));
    return node;
}

// The touch has to be claimed here, or onTouchEnded() would not be called and nothing would be
// swallowed.
bool NoviceInstructionScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void NoviceInstructionScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::log("x:%f, y:%f", touch->getLocation().x, touch->getLocation().y);
    // The test for the child stops a second copy of step 2 from being built while its animation is
    // still running and m_step2 is not yet set.
    if (!m_step2 && m_step1 && !m_shade->getChildByTag(2)) {
        if (engine::Node* one = m_shade->getChildByTag(1)) one->setVisible(false);
        addStep(2, "instruction_node2");
        return;
    }
    if (!m_step3) {
        if (m_step2 && !m_shade->getChildByTag(3)) {
            if (engine::Node* two = m_shade->getChildByTag(2)) two->setVisible(false);
            addStep(3, "instruction_node3");
        }
        // Until step 3 has been shown, a touch ends here, including one that comes while an
        // earlier step is still being drawn.
        return;
    }
    // Both tests are needed: m_centre stops a second centre being built before the hand's action
    // has started, and m_centreStarted covers a layout that failed and left m_centre null.
    if (!m_centreStarted && !m_centre) {
        if (engine::Node* three = m_shade->getChildByTag(3)) three->setVisible(false);
        m_centre = createCenter("instruction_center");
        if (m_centre) {
            engine::Director* director = engine::Director::getInstance();
            const engine::Vec2 origin = director->getVisibleOrigin();
            const engine::Size size = director->getVisibleSize();
            m_centre->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f));
            m_shade->addChild(m_centre);
            AdaptUIManager::getInstance()->setScaleScreenMin(m_centre, true);
        }
        return;
    }
    if (m_centreStarted) close();
}
