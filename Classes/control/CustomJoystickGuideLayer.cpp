/*
 * Shows a paged guide to the custom joystick as a layer that keeps touches from what lies below
 * it. The buttons change the page number, and updateUI derives the text, the picture and the
 * visible buttons from it. Reaching the last page is recorded in the user settings, and until then
 * the close button stays hidden, so a first reader has to page through.
 */
#include "control/CustomJoystickGuideLayer.h"

#include <algorithm>
#include <string>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/ComponentSettingsPopup.h"
#include "control/CustomJoystickLayer.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kDesignWidth = 960.0f;

void click() { AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false); }

}  // namespace

CustomJoystickGuideLayer* CustomJoystickGuideLayer::create() {
    return engine::createAndInit<CustomJoystickGuideLayer>();
}

// Fails when the layout or one of its three buttons is missing, which lets later methods use the
// buttons without checks; the other nodes are optional.
bool CustomJoystickGuideLayer::init() {
    if (!engine::Layer::init()) return false;
    popuphelp::swallowTouchesBelow(this);
    mRoot = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!mRoot) return false;
    addChild(mRoot);
    mFront = mRoot->getChildByName<engine::ui::Button*>("Button_front");
    mNext = mRoot->getChildByName<engine::ui::Button*>("Button_next");
    mClose = mRoot->getChildByName<engine::ui::Button*>("Button_close");
    if (!mFront || !mNext || !mClose) return false;
    auto onEnded = [](const std::function<void()>& action) {
        return [action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            // The sound comes before the action, since the close action removes this layer.
            click();
            action();
        };
    };
    mFront->addTouchEventListener(onEnded([this] { frontPage(); }));
    mNext->addTouchEventListener(onEnded([this] { nextPage(); }));
    mClose->addTouchEventListener(onEnded([this] { removeFromParent(); }));
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Shrinks the layout on screens narrower than the design width and never enlarges it. At a
    // width of 800 the scale is 0.833, and the panel below is set to 800 / 0.833 = 960, so that it
    // covers the 800 again once scaled.
    const float scale = visible.width < kDesignWidth ? visible.width / kDesignWidth : 1.0f;
    mRoot->setScale(scale);
    if (engine::Node* panel = mRoot->getChildByName("Panel_1"))
        panel->setContentSize(engine::Size(visible.width / scale, visible.height / scale));
    const engine::Rect box = mRoot->getBoundingBox();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Moves the root by the gap between its present box and the centred one, which works for any
    // anchor.
    mRoot->setPosition(mRoot->getPosition() +
                       engine::Vec2(origin.x + (visible.width - box.size.width) / 2.0f - box.getMinX(),
                                    origin.y + (visible.height - box.size.height) / 2.0f - box.getMinY()));
    // Runs before the title is aligned below, because its measured height can depend on the page's
    // text.
    updateUI();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    mClose->setPosition(adapt->getToRTInByDis(mClose, 55.0f, 55.0f, AnchorPointCenter));
    if (engine::Node* name = mRoot->getChildByName("Text_name")) {
        const float closeHalf = mClose->getBoundingBox().size.height / 2.0f;
        const float ownHalf = name->getBoundingBox().size.height / 2.0f;
        // Lines up the top edges of title and close button when both are anchored at mid-height: a
        // button at 500 and 60 high with a title 40 high puts the title at 510, both tops at 530.
        name->setPositionY(mClose->getPositionY() + closeHalf - ownHalf);
    }
    if (engine::Node* background = mRoot->getChildByName("Image_bg")) adapt->setFillScreen(background);
    return true;
}

void CustomJoystickGuideLayer::nextPage() {
    mPage = std::min(mPage + 1, kPages);
    updateUI();
}

void CustomJoystickGuideLayer::frontPage() {
    mPage = std::max(mPage - 1, 1);
    updateUI();
}

void CustomJoystickGuideLayer::updateUI() {
    mFront->setVisible(mPage != 1);
    mNext->setVisible(mPage != kPages);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    bool seen = settings->getBoolForKey(CustomJoystickLayer::kGuideKey, false);
    // Set on arrival at the last page, not on closing. From then on the close button shows on all
    // pages, also when the guide is opened again.
    if (!seen && mPage == kPages) {
        settings->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
        seen = true;
    }
    mClose->setVisible(seen);
    const std::string page = std::to_string(mPage);
    if (auto* name = mRoot->getChildByName<engine::ui::Text*>("Text_name"))
        name->setString(CultrureService::getInstance()->getString("CustomJoystickGuide_" + page));
    if (auto* image = mRoot->getChildByName<engine::ui::ImageView*>("Image_guide"))
        image->loadTexture("skin001/Texture/CustomPonentScene/guide_" + page + ".png");
}
