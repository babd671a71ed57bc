/*
 * Shows gesture guides one after another over a dimmed viewer and takes itself away after the
 * last. init builds the dim, the hint and the skip button, then calls setStep, which loads the
 * next guide and hands it to changeAction for its text and animation. A finished touch calls
 * setStep again, so m_step carries the progress: it is the number of the guide on screen and also
 * the index of the next one in kGuides. The viewer's top bar is reached through the parent and
 * moves only for the third guide and at the close.
 */
#include "screens/manuals/ManualPromptLayer.h"

#include <algorithm>

#include "app/BackKey.h"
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
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/manuals/ManualPageLayer.h"

namespace {

struct Guide {
    const char* layout;
    const char* textKey;
};
// Counted from 0 while STEPS counts guides from 1, so guide n is entry n - 1. Another guide would
// need its own STEPS value ahead of STEP_DONE and wider bounds in setStep and changeAction.
constexpr Guide kGuides[] = {
    {"instruction_manual1", "About sliding can switch the page"},
    {"instruction_manual2", "Slide your finger or double click on the screen, zoom page"},
    {"instruction_manual3", "Click on the screen wake function keys"},
};
constexpr float kGuideTwoWrap = 361.0f;
// Where the skip button sits: its centre this far from the right edge.
constexpr float kSkipFromRight = 60.0f;
constexpr int kBarOverTutorial = 1025;

// The opacity goes to 0 first because the action starts from the present value, so an opaque node
// would show no fade. Null is skipped, which lets callers pass a child the layout may not have.
void fadeIn(engine::Node* node) {
    if (!node) return;
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(ManualPromptLayer::kFadeSeconds));
}

}  // namespace

bool ManualPromptLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height);
    addChild(m_dim);

    // Claiming each touch and swallowing it keeps the gestures away from listeners behind the
    // tutorial. The step advances on release, not on press.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { setStep(m_step); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    CultrureService* texts = CultrureService::getInstance();
    engine::Label* hint = engine::Label::createWithTTF(texts->getString("go to the next page"),
                                                       "fonts/LanTing_Regular.ttf", 18.0f);
    hint->setColor(engine::Color3B::WHITE);
    hint->setOpacity(153);
    hint->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + 40.0f));
    addChild(hint);

    m_skip =
        engine::ui::Button::create(ConfigDataManager::getInstance()->fullPathForSkin("btn_transparent.png"));
    // Without this the button would keep its picture's own size and the larger touch area set
    // below would not hold.
    m_skip->ignoreContentAdaptWithSize(false);
    // Twice the picture, but no wider than its place 60 points from the right edge
    // allows: a wide picture must not push the touch area off the screen.
    engine::Size skipSize = m_skip->getContentSize() * 2.0f;
    skipSize.width = std::min(skipSize.width, 2.0f * kSkipFromRight);
    m_skip->setContentSize(skipSize);
    m_skip->setZoomScale(0.0f);
    m_skip->setTitleText(texts->getString("skip"));
    m_skip->setTitleFontName("fonts/LanTing_Regular.ttf");
    m_skip->setTitleFontSize(36.0f);
    if (engine::Node* title = m_skip->getTitleRenderer()) title->setOpacity(153);
    m_skip->setPosition(engine::Vec2(origin.x + visible.width - kSkipFromRight, origin.y + 40.0f));
    // Shared by the button and the back key. m_leaving lets only the first call start the delayed
    // removal, since one press on the button reports several touch events.
    const auto skipSoon = [this] {
        if (m_leaving) return;
        m_leaving = true;
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kSkipSeconds), engine::RemoveSelf::create()));
    };
    m_skip->addTouchEventListener(
        [skipSoon](engine::Ref*, engine::ui::Widget::TouchEventType) { skipSoon(); });
    addChild(m_skip, 1);
    // The back key skips the tutorial as its skip button does, and the viewer stays.
    backkey::closeWith(this, skipSoon);

    m_step = STEP_NONE;
    // Puts up the first guide at once. The layer has no parent yet, so viewerTopBar would give
    // null here; the first guide does not use it.
    setStep(m_step);
    return true;
}

// The flag is stored as soon as the tutorial appears, so skipping it counts as having seen it.
void ManualPromptLayer::onEnter() {
    engine::Layer::onEnter();
    engine::UserDefault::getInstance()->setBoolForKey(ManualPageLayer::kIntroducedKey, true);
}

// Looked up at each use rather than stored. It gives null when the layer has no parent or the
// parent is not the page viewer, so callers must check.
engine::Node* ManualPromptLayer::viewerTopBar() const {
    auto* viewer = dynamic_cast<ManualPageLayer*>(getParent());
    return viewer ? viewer->getHideNode() : nullptr;
}

// The argument is not read; m_step decides. A touch at STEP_ONE removes the first guide, loads
// kGuides[1] and leaves m_step at STEP_TWO. At STEP_THREE the top bar slides out and the layer
// goes; at STEP_DONE a further touch changes nothing.
void ManualPromptLayer::setStep(STEPS) {
    if (m_guide) {
        m_guide->removeFromParent();
        m_guide = nullptr;
    }
    if (m_step >= STEP_THREE) {
        if (m_step == STEP_THREE) {
            if (engine::Node* bar = viewerTopBar()) {
                bar->runAction(
                    engine::MoveTo::create(kBarSeconds, engine::Vec2(0.0f, ManualPageLayer::kBarHidden)));
            }
            m_step = STEP_DONE;
            // Removed after the touch that ended it has been handled.
            runAction(engine::RemoveSelf::create());
        }
        return;
    }
    const Guide& guide = kGuides[m_step];
    // Raised before the layout loads, so a guide that fails to load still counts and the next
    // touch moves on to the one after it.
    m_step = static_cast<STEPS>(m_step + 1);
    m_guide = engine::LayoutLoader::createNode(guide.layout);
    if (!m_guide) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    m_guide->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    addChild(m_guide);
    changeAction(m_step);
}

// Expects the step already raised by setStep. The range check keeps step - 1 within kGuides, and
// children missing from the layout are passed over.
void ManualPromptLayer::changeAction(STEPS step) {
    if (!m_guide || step < STEP_ONE || step > STEP_THREE) return;
    auto* text = dynamic_cast<engine::ui::Text*>(m_guide->getChildByName("Text_1"));
    engine::Node* image1 = m_guide->getChildByName("Image_1");
    engine::Node* image2 = m_guide->getChildByName("Image_2");
    if (text) {
        text->ignoreContentAdaptWithSize(true);
        text->setString(CultrureService::getInstance()->getString(kGuides[step - 1].textKey));
        // A height of 0 leaves the height open: the text wraps at the fixed width and grows
        // downwards as far as the language needs.
        if (step == STEP_TWO) text->setTextAreaSize(engine::Size(kGuideTwoWrap, 0.0f));
        fadeIn(text);
    }
    switch (step) {
        case STEP_ONE:
            if (image2) {
                fadeIn(image2);
                // The endless swipe belongs to this guide's own picture and ends with it.
                auto* swipe = engine::Sequence::create(
                    engine::EaseSineIn::create(engine::MoveTo::create(0.8f, engine::Vec2(-112.0f, -92.0f))),
                    engine::EaseSineInOut::create(
                        engine::MoveTo::create(0.8f, engine::Vec2(248.0f, -92.0f))));
                // No node runs the swipe until the fade is over, so this reference is what keeps
                // it alive for those 0.6 seconds.
                engine::RefPtr<engine::Sequence> keep(
                    swipe);  // released with the call when the guide goes first
                image2->runAction(engine::Sequence::create(
                    engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([image2, keep]() {
                        image2->runAction(engine::RepeatForever::create(keep.get()));
                    })));
            }
            break;
        case STEP_TWO:
            fadeIn(image1);
            break;
        case STEP_THREE:
            // Stays hidden until the second picture has finished its move, then appears together
            // with the top bar.
            if (image1) image1->setVisible(false);
            if (image2) {
                fadeIn(image2);
                image2->runAction(engine::Sequence::create(
                    engine::EaseSineInOut::create(
                        engine::MoveTo::create(kFadeSeconds, engine::Vec2(29.0f, -90.0f))),
                    engine::CallFunc::create([this, image1]() {
                        if (image1) image1->setVisible(true);
                        if (engine::Node* bar = viewerTopBar()) {
                            bar->runAction(engine::MoveTo::create(kBarSeconds, engine::Vec2::ZERO));
                            bar->setLocalZOrder(kBarOverTutorial);
                        }
                        // Slides the dim down by the bar's 104 points in the same time, so the
                        // strip under the arriving bar is no longer darkened.
                        if (m_dim)
                            m_dim->runAction(
                                engine::MoveTo::create(kBarSeconds, engine::Vec2(0.0f, -104.0f)));
                    })));
            }
            break;
        default:
            break;
    }
}
