/*
 * Offers the kinds of remote control as a row of cards and turns a press into a scene change once
 * the kind's conditions hold. One fixed table drives it: addSuitListview makes a card per row and
 * ties it to the row's index, and choose reads the same row again to decide between a prompt, a
 * refusal and the new scene. The cards are also kept in a vector that update walks every frame to
 * tint their names. TankCaterpillarLayer, at the end, shares nothing with this flow.
 */
#include "control/RockerChooseScene.h"

#include <algorithm>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "control/RemoteLinkPrompt.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr const char* kClickSound = "wirelwss_btn_click.wav";

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// The format goes straight to snprintf, so it needs exactly one integer conversion; a name longer
// than 63 characters would be cut.
std::string cardPicture(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return skin(name);
}

}  // namespace

const std::vector<RockerChooseScene::Kind>& RockerChooseScene::kinds() {
    // Row order is card order and also picks the pictures, so row 0 shows rocker_1.png. The mode
    // list is searched only for rows that need the link, so the third row's empty list is not
    // consulted. A fourth row would also need a larger kKindCount, as the smaller number decides
    // how many cards appear.
    static const std::vector<Kind> rows = {
        {"Balance model", {ModeSelfBalancing, ModeFreeControl}, true, StateJoystickLayer, false},
        {"Suv mode", {ModeGoAnywhere}, true, StateSuvsCarLayer, true},
        {"Super Handle Mode", {}, false, StateCustomJoystickLayer, true},
    };
    return rows;
}

engine::Scene* RockerChooseScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (RockerChooseScene* layer = RockerChooseScene::create()) scene->addChild(layer, 1);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("rockermodel"));
        bar->setName("qvbaselayer");
        scene->addChild(bar, 2);
    }
    return scene;
}

RockerChooseScene* RockerChooseScene::create() { return engine::createAndInit<RockerChooseScene>(); }

bool RockerChooseScene::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    // The key code is ignored: releasing any key leads home, just as the back button does.
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {
        GameSceneManager::getInstance()->home();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::create(skin("bg_mainscne_rockerscene_new.png"))) {
        const float width = background->getContentSize().width;
        // The width test keeps an empty picture from causing a division by zero.
        if (width > 0.0f) background->setScale(visible.width / width);
        addChild(background, -100);
        adapt->setFillScreen(background);
        adapt->setToScreenCentor(background);
    }

    m_backBtn = engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"),
                                           skin("button_common_back.png"));
    addChild(m_backBtn, 10);
    adapt->setScaleScreenMin(m_backBtn, true);
    m_backBtn->setPosition(adapt->getToLTInByDis(m_backBtn, 55.0f, 55.0f, engine::Vec2(0.5f, 0.5f)));
    m_backBtn->addClickEventListener([](engine::Ref*) {
        AudioCache::getInstance()->playEffect("backbtn.wav", false, false);
        GameSceneManager::getInstance()->home();
    });

    addSuitListview(kKindCount);
    // Without this the engine would not call update and the card names would keep one colour.
    scheduleUpdate();
    return true;
}

void RockerChooseScene::addSuitListview(int count) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    auto* list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    // With clipping off, cards dragged past the list's edges stay visible.
    list->setClippingEnabled(false);
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setContentSize(engine::Size(0.9f * w, 0.85f * h));
    // Three items and two gaps fill the list exactly. At a visible width of 1000 the list is 900
    // wide and the margin 50, so each item gets (900 - 100) / 3, about 266.7.
    const float margin = 0.05f * w;
    list->setItemsMargin(margin);
    const engine::Size itemSize((0.9f * w - 2.0f * margin) / 3.0f, 0.5f * h);
    addChild(list, 3);

    const bool english = ConfigDataManager::getInstance()->getLanguageType() == 1;
    // A count beyond the table is cut to its size, so every index used below has a row.
    const int shown = std::min<int>(count, static_cast<int>(kinds().size()));
    for (int i = 0; i < shown; ++i) {
        auto* card = engine::ui::Button::create(cardPicture("Texture/SuvCarsUI/rocker_%d.png", i + 1),
                                                cardPicture("Texture/SuvCarsUI/rockerT_%d.png", i + 1), "");
        m_cards.push_back(card);
        card->setTitleText(text("SeeupSensor"));
        card->setTitleFontSize(32.0f);
        card->setTitleColor(engine::Color3B(26, 26, 26));
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setPosition(engine::Vec2(itemSize.width / 2.0f, itemSize.height / 2.0f));
        // The smaller ratio fits the whole picture into the item undistorted: a 400 by 300 card in
        // a 200 by 300 item gets min(0.5, 1) = 0.5. An empty picture keeps its scale.
        const engine::Size size = card->getContentSize();
        if (size.width > 0.0f && size.height > 0.0f)
            card->setScale(std::min(itemSize.width / size.width, itemSize.height / size.height));

        engine::Label* name = engine::Label::createWithTTF(text(kinds()[static_cast<size_t>(i)].nameKey),
                                                           kFont, english ? 14.0f : 20.0f);
        name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The unscaled width is right here, as the label is a child of the card and shrinks with
        // it.
        name->setPosition(size.width / 2.0f, 36.0f);
        name->setTag(kNameTag);
        card->addChild(name);

        auto* item = engine::ui::Layout::create();
        item->setContentSize(itemSize);
        item->setTag(i);
        item->addChild(card);
        list->pushBackCustomItem(item);
        card->addClickEventListener([this, i](engine::Ref*) { choose(i); });
    }

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(list, true);
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setPosition(adapt->getToLTInByRatio(list, 0.5f, 0.55f, engine::Vec2(0.5f, 0.5f)));
}

// Each refusal returns early, so the click sound and the scene change come only after the checks
// have passed. With the link up but the mode other than ModeGoAnywhere, the second card shows the
// refusal box; the third skips both checks. An index outside the table does nothing.
void RockerChooseScene::choose(int index) {
    if (index < 0 || index >= static_cast<int>(kinds().size())) return;
    const Kind& kind = kinds()[static_cast<size_t>(index)];
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (kind.needsLink) {
        // The link is looked at before the mode.
        if (!BlueService::getInstance()->getIsShakeHands()) {
            RemoteLinkPrompt::showAfterDelay(this);
            return;
        }
        const int mode = ConfigDataManager::getInstance()->getModeType();
        if (std::find(kind.modeTypes.begin(), kind.modeTypes.end(), mode) == kind.modeTypes.end()) {
            CultrureService* texts = CultrureService::getInstance();
            if (PopMenu* box =
                    PopMenu::create("", texts->getString("mode_not_support"), texts->getString("OK"),
                                    texts->getString("Cancel"), 1, nullptr, nullptr))
                addChild(box, RemoteLinkPrompt::kZOrder);
            return;
        }
    }
    if (kind.clickSound) AudioCache::getInstance()->playEffect(kClickSound, false, false);
    manager->changeCurScene(static_cast<eGameState>(kind.state), GameSceneManager::kTransitionMoveIn);
}

// The highlight is polled each frame, so the name changes colour with the button without a touch
// listener of its own.
void RockerChooseScene::update(float /*dt*/) {
    for (engine::ui::Button* card : m_cards) {
        if (engine::Node* name = card->getChildByTag(kNameTag))
            name->setColor(card->isHighlighted() ? engine::Color3B(192, 72, 64)
                                                 : engine::Color3B(255, 255, 255));
    }
}

TankCaterpillarLayer* TankCaterpillarLayer::create() { return engine::createAndInit<TankCaterpillarLayer>(); }

bool TankCaterpillarLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Claiming the touch here is what sends its later moves and end to the empty handlers.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touches->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    touches->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}
