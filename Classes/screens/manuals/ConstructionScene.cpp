/*
 * Builds a full-screen layer with a background, a separator line, a title and a back button, and
 * lays a web page over its lower four fifths. The fixed widgets are made in init, while the web
 * view waits until the enter transition has finished; m_webView records that it exists. If the
 * page fails to load, the same view is given a local notice instead. The back button plays its
 * sound and hands over to GameSceneManager for the home screen.
 */
#include "screens/manuals/ConstructionScene.h"

#include "app/base/CultrureService.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "net/NetSettings.h"
#include "screens/settings/SettingsPanel.h"

std::string ConstructionScene::pageAddress() { return makerWebHost() + kGuidePath; }

std::string ConstructionScene::offlineHtml() {
    return "<body style=\"font-size:50px;\">" + CultrureService::getInstance()->getString(kOfflineNotice) +
           "</body>";
}

engine::Scene* ConstructionScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If no layer could be made, the caller still gets a scene, only an empty one.
    if (ConstructionScene* layer = ConstructionScene::create()) scene->addChild(layer);
    return scene;
}

bool ConstructionScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size window = director->getWinSize();
    const float top = origin.y + visible.height;
    const float centreX = origin.x + visible.width / 2.0f;

    engine::Sprite* background = SettingsPanel::skinSprite("bg_onlyblackscene.png");
    const engine::Size size = background->getContentSize();
    // Each axis is stretched on its own to fill the window, so an 800 wide picture in a 1200 wide
    // window gets a scale of 1.5. A picture without a size would mean a division by zero and keeps
    // its scale.
    if (size.width > 0.0f && size.height > 0.0f) {
        background->setScaleX(window.width / size.width);
        background->setScaleY(window.height / size.height);
    }
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(engine::Vec2(centreX, origin.y + visible.height / 2.0f));
    addChild(background, -100);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (engine::Scale9Sprite* separator =
            engine::Scale9Sprite::create(config->fullPathForSkin("ui_line_setscene.png"))) {
        separator->setContentSize(engine::Size(size.width, separator->getContentSize().height));
        separator->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Header parts are placed down from the visible top: with the origin at 0 and a height of
        // 960, this line sits at 853 and the title at 914.
        separator->setPosition(engine::Vec2(centreX, top - 107.0f));
        addChild(separator);
    }
    engine::Label* title = engine::Label::createWithTTF(CultrureService::getInstance()->getString(kTitle),
                                                        "fonts/ziti.TTF", 25.0f);
    title->setColor(engine::Color3B::WHITE);
    title->setPosition(engine::Vec2(centreX, top - 46.0f));
    addChild(title, 3);

    auto* back = engine::ui::Button::create(config->fullPathForSkin("button_common_back.png"),
                                            config->fullPathForSkin("button_back_002.png"));
    back->setScale9Enabled(true);
    back->setPosition(engine::Vec2(origin.x + 55.0f, top - 55.0f));
    // The listener receives each phase of a touch, so backBtnClick does the filtering.
    back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
        backBtnClick(sender, static_cast<int>(event));
    });
    back->setName("Button_back");
    addChild(back);
    return true;
}

void ConstructionScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The check keeps a second web view from being stacked on the first if the layer finishes
    // entering again.
    if (!m_webView) androidCallBack();
}

void ConstructionScene::androidCallBack() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* web = engine::ui::WebView::create();
    web->setAnchorPoint(engine::Vec2::ZERO);
    web->setColor(engine::Color3B::BLACK);
    web->setPosition(engine::Vec2::ZERO);
    // Anchored at the bottom left corner, the view covers 0 to 800 of a visible height of 1000,
    // which leaves the top 200 to the title and the back button.
    web->setContentSize(engine::Size(visible.width, visible.height * 4.0f / 5.0f));
    web->loadURL(pageAddress());
    web->setScalesPageToFit(true);
    web->setOnShouldStartLoading([](engine::ui::WebView*, const std::string&) { return true; });
    web->setOnDidFinishLoading([](engine::ui::WebView*, const std::string&) {});
    // The handler uses just the view it is handed and a static method, so it holds no pointer to
    // the layer.
    web->setOnDidFailLoading([](engine::ui::WebView* view, const std::string&) {
        view->loadHTMLString(offlineHtml(), "");
        view->setScalesPageToFit(true);
    });
    // Order -1 puts the page above the background at -100 and below the title at 3.
    addChild(web, -1);
    m_webView = web;
}

void ConstructionScene::backBtnClick(engine::Ref*, int event) {
    // Presses, moves and cancelled touches are ignored, so the screen is left on release alone.
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound, false, false);
    GameSceneManager::getInstance()->home();
}
