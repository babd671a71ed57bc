/*
 * Shows a closing screen with a short particle burst, a badge, a farewell text and three score
 * rows. init places everything around the centre of the visible area and calls initScoreList for
 * the rows. While the layer is up it claims touches, so what lies beneath does not react. The
 * close button leads to quitClick, which removes the layer after a short pause.
 */
#include "screens/DanceSuccess.h"

#include "app/LevelButton.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {
// The same blue as the farewell text, used for the names and scores in the rows.
const engine::Color3B kBlue(0, 191, 255);
}

engine::Scene* DanceSuccess::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (DanceSuccess* layer = DanceSuccess::create()) scene->addChild(layer);
    return scene;
}

bool DanceSuccess::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    // The effect is optional: if it cannot be loaded, the screen opens without it. Otherwise it
    // emits for half a second and then removes itself, so no other code has to keep track of it.
    if (engine::ParticleSystem* effect = engine::ParticleSystem::create("success_effect.plist")) {
        effect->setPosition(centre);
        effect->setDuration(0.5f);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect, 20);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further down. The widgets
    // on this layer still work, because scene graph priority asks the nodes drawn on top first.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    m_backdrop = engine::Sprite::create("ui_firm_hideBg.png");
    // An empty sprite stands in when the picture does not load, so the close button always has a
    // parent. The title backdrop below gets the same treatment because its width is read later.
    if (!m_backdrop) m_backdrop = engine::Sprite::create();
    m_backdrop->setAnchorPoint(engine::Vec2::ZERO);
    m_backdrop->setPosition(engine::Vec2::ZERO);
    addChild(m_backdrop);
    engine::Sprite* titleBackdrop = engine::Sprite::create("success_title_bg.png");
    if (!titleBackdrop) titleBackdrop = engine::Sprite::create();
    titleBackdrop->setPosition(centre + engine::Vec2(0, 80));
    addChild(titleBackdrop, 20);
    auto* badge = engine::ui::ImageView::create("success_A.png");
    badge->setTouchEnabled(true);
    badge->setPosition(centre + engine::Vec2(0, 100));
    addChild(badge, 20);
    auto* farewell = engine::ui::Text::create("see  you  again", "fonts/fzlth.TTF", 17);
    farewell->setTouchEnabled(true);
    farewell->setContentSize(engine::Size(titleBackdrop->getContentSize().width * 2.0f / 3.0f, 10));
    farewell->setTextColor(engine::Color4B(0, 191, 255, 255));
    farewell->setPosition(centre + engine::Vec2(-25, 50));
    addChild(farewell, 20);
    initScoreList();

    auto* close = engine::ui::Button::create("Pop02.png", "Pop02.png");
    close->setName("closeButton");
    // The button is a child of the backdrop, but the backdrop has its lower left corner at the
    // layer's origin, so layer coordinates hold here. With a visible area of 960 by 640 starting
    // at 0, the button is at (900, 600).
    close->setPosition(engine::Vec2(origin.x + visible.width - 60.0f, origin.y + visible.height - 40.0f));
    close->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        quitClick(sender, static_cast<int>(type));
    });
    // This 10 orders the button among the backdrop's children only. The backdrop itself has order
    // 0 in the layer, so the items added there with 20 are drawn above both.
    m_backdrop->addChild(close, 10);
    return true;
}

// Fills a fixed list that does not scroll. m_icons, m_names and m_scores are read in parallel, so
// each needs at least three entries and the same index must mean the same row.
void DanceSuccess::initScoreList() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    m_list = engine::ui::ListView::create();
    m_list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_list->setTouchEnabled(false);
    m_list->setBounceEnabled(false);
    m_list->setItemsMargin(0.0f);
    m_list->setAnchorPoint(engine::Vec2::ZERO);
    m_list->setContentSize(engine::Size(600, 140));
    // The anchor is the lower left corner, so the list starts 130 points left of the centre and
    // 110 below it. In a 960 by 640 area from 0 that is (350, 210).
    m_list->setPosition(
        engine::Vec2(origin.x + visible.width / 2.0f - 130.0f, origin.y + visible.height / 2.0f - 110.0f));
    m_list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        selectedItemEvent(sender, static_cast<int>(type));
    });
    for (int i = 0; i < 3; ++i) {
        auto* row = engine::ui::Widget::create();
        row->setTag(i);
        auto* image = engine::ui::ImageView::create("success_layer.png");
        image->setAnchorPoint(engine::Vec2::ZERO);
        image->setTouchEnabled(true);
        image->setTag(i);
        // A bare Widget takes no size from its children. Without this the list would have no row
        // height to stack the rows by.
        row->setContentSize(image->getContentSize());
        row->addChild(image);
        auto* icon = engine::ui::ImageView::create(m_icons[i]);
        icon->setAnchorPoint(engine::Vec2::ZERO);
        icon->setPosition(engine::Vec2(20, 10));
        icon->setTouchEnabled(true);
        row->addChild(icon);
        auto* name = engine::ui::Text::create(m_names[i], "fonts/ziti.TTF", 14);
        name->setColor(kBlue);
        name->setPosition(engine::Vec2(80, 17));
        row->addChild(name);
        auto* score = engine::ui::Text::create(m_scores[i], "fonts/ziti.TTF", 14);
        score->setColor(kBlue);
        // Measured from the right edge of the row picture, so the score follows if the picture's
        // width changes.
        score->setPosition(engine::Vec2(image->getContentSize().width - 20.0f, 17));
        row->addChild(score);
        m_list->pushBackCustomItem(row);
    }
    addChild(m_list, 20);
}

// Acts when the finger is lifted on the button; the other touch phases are ignored. A sender that
// is not a Button skips the LevelButton step, but the layer still closes.
void DanceSuccess::quitClick(engine::Ref* sender, int type) {
    if (static_cast<engine::ui::Widget::TouchEventType>(type) != engine::ui::Widget::TouchEventType::ENDED)
        return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(sender)) LevelButton::create()->addSpriteF(button);
    // Removal waits 0.3 seconds, so the layer stays on screen for a moment after the tap.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::CallFunc::create([this]() { removeFromParent(); })}));
}

// Selecting a score row has no effect.
void DanceSuccess::selectedItemEvent(engine::Ref*, int) {}
