/*
 * Builds the hub's buttons and menu and decides which taps may change the scene. Taps arrive in
 * menuItemsCallback() or menuButtonCallback(), which tell the sender by its tag; the sensor tag
 * goes through exitProgrammingPop(), where the link, the firmware and a running program are
 * checked before change() is called. createScene() also lays the title bar and, on the first
 * visit, startSensorLayer over the hub. That layer holds the touches until the animation started
 * by createNode() sets isReady, and the next release then removes it.
 */
#include "screens/mainmenu/StartProgrammingScene.h"

#include <cstdlib>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"

namespace {

// Seconds between a tap and the warning sound and dialog that answer it.
constexpr float kDialogDelay = 0.1f;
// Above the buttons (10) and the menu (2), but below the ClipLayer that init() adds at 1024.
constexpr int kDialogZOrder = 100;
constexpr int kStopMode = 11;
constexpr int kUnrestrictedUser = 5;

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

engine::CallFunc* owned(std::function<void()> f) {
    engine::CallFunc* action = engine::CallFunc::create(std::move(f));
    return action;
}

// Depth-first search of the whole subtree, not just the direct children. A node that has the tag
// but is no ui::Text is passed over, though its children are still searched. A null start node
// gives null, so callers may pass an unchecked lookup result.
engine::Node* findByTag(engine::Node* node, int tag) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag && dynamic_cast<engine::ui::Text*>(child)) return child;
        if (engine::Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

void change(eGameState state) {
    GameSceneManager::getInstance()->changeCurScene(state, GameSceneManager::kTransitionMoveIn);
}

}  // namespace

engine::Scene* StartProgrammingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (StartProgrammingScene* layer = StartProgrammingScene::create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("programmodel"));
        scene->addChild(bar, 2);
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getBoolForKey(kHintSetting, false)) {
        // Stored before the hint is built, so the hint is not offered again even if its creation
        // fails. At z-order 10 its shade also covers the title bar at 2.
        settings->setBoolForKey(kHintSetting, true);
        if (startSensorLayer* hint = startSensorLayer::create()) scene->addChild(hint, 10);
    }
    return scene;
}

bool StartProgrammingScene::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    createUIScene();
    addChild(ClipLayer::create(), 1024);
    return true;
}

void StartProgrammingScene::createUIScene() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 centre(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f);

    if (engine::Sprite* background = engine::Sprite::create(skin("bg_mainscne_rockerscene.png"))) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(centre);
        addChild(background, -100);
        adapt->setFillScreen(background);
    }
    if (engine::Sprite* line = engine::Sprite::create(skin("ui_line_setscene.png"))) {
        line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        line->setScaleX(2.0f);
        line->setPosition(engine::Vec2(centre.x, origin.y + size.height - 107.0f));
        addChild(line, -100);
        adapt->setScaleByScreenWidth(line, true);
    }

    auto makeButton = [this](const char* normal, const char* pressed, int tag, const char* name) {
        engine::ui::Button* b = engine::ui::Button::create(skin(normal), skin(pressed));
        // Missing pictures still yield a button, an empty one, so the tag, the listener and the
        // placing code further down need no null checks.
        if (!b) b = engine::ui::Button::create();
        b->setTag(tag);
        b->setName(name);
        b->addClickEventListener([this](engine::Ref* sender) { menuButtonCallback(sender); });
        addChild(b, 10);
        return b;
    };
    engine::ui::Button* back =
        makeButton("button_common_back.png", "button_back_002.png", kBackTag, "btn_back");
    engine::ui::Button* sensor =
        makeButton("button_sensors_edit_001.png", "button_sensors_edit_002.png", kSensorTag, "btn_sensor");

    std::vector<engine::MenuItem*> items;
    struct Row {
        int tag;
        const char* key;
        const char* name;
    };
    for (const Row& row : {Row{kStartTag, "Start", "btn_start"}, Row{kSavedTag, "Save Game", "btn_saved"}}) {
        engine::MenuItemImage* item = engine::MenuItemImage::create(
            skin("button_program_normal.png"), skin("button_program_selected.png"),
            [this](engine::Ref* sender) { menuItemsCallback(sender); });
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setTag(row.tag);
        item->setName(row.name);
        engine::Label* label = engine::Label::createWithTTF(text(row.key), "fonts/fzlth.TTF", 20);
        label->setName("label");
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(
            engine::Vec2(item->getContentSize().width / 2.0f, item->getContentSize().height / 2.0f));
        item->addChild(label);
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setName("menu");
    menu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    menu->setPosition(engine::Vec2(centre.x, centre.y - 49.0f));
    // The items stacked about the menu's position, 25 apart.
    float total = -25.0f;
    // The sum starts at -25 because n items have n - 1 gaps. Two items 100 high give -25 + 125 +
    // 125 = 225, so y starts at 112.5 and the item centres land at 62.5 and -62.5, even about the
    // menu's position.
    for (engine::MenuItem* item : items) total += item->getContentSize().height + 25.0f;
    float y = total / 2.0f;
    for (engine::MenuItem* item : items) {
        const float h = item->getContentSize().height;
        item->setPosition(engine::Vec2(0.0f, y - h / 2.0f));
        y -= h + 25.0f;
    }
    addChild(menu, 2);

    for (engine::MenuItem* item : items) adapt->setScaleScreenMin(item, true);
    adapt->setScaleScreenMin(back, true);
    adapt->setScaleScreenMin(sensor, true);
    back->setPosition(adapt->getToLTInByDis(back, 55, 55, AnchorPointCenter));
    sensor->setPosition(adapt->getToRTInByDis(sensor, 55, 55, AnchorPointCenter));
}

void StartProgrammingScene::menuItemsCallback(engine::Ref* sender) {
    play("wirelwss_btn_click.wav");
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case kStartTag:
            change(StateProgrammingScene);
            break;
        case kSavedTag:
            change(StateProgrammingArchiveScene);
            // Takes further taps from the item, so the same scene change cannot be requested twice
            // from it.
            item->setEnabled(false);
            break;
        case kLessonsTag:
            change(StateProgrammingChooseScene);
            item->setEnabled(false);
            break;
        default:
            break;
    }
}

void StartProgrammingScene::menuButtonCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
        case kBackTag:
            play("backbtn.wav");
            GameSceneManager::getInstance()->home();
            break;
        case kSavedButtonTag:
            play("wirelwss_btn_click.wav");
            change(StateProgrammingArchiveScene);
            break;
        case kSensorTag:
            play("wirelwss_btn_click.wav");
            // The one button whose target has conditions: the scene changes only if the checks in
            // exitProgrammingPop() let it.
            exitProgrammingPop(StateNewSensorConfigScene);
            break;
        default:
            break;
    }
}

// Only the first two parts decide. "1.4.0" gives true, "1.5.0" and "2.0.0" give false; "0.9.2"
// gives false as well but sets *tooOld, so the caller has to look at both results. A string with
// fewer than three parts counts as needing no update. tooOld must not be null, since it is written
// first in every case.
bool StartProgrammingScene::firmwareNeedsUpdate(const std::string& version, bool* tooOld) {
    *tooOld = false;
    std::vector<std::string> parts;
    BlueService::split(version, ".", parts);
    if (parts.size() < 3) return false;
    const int major = std::atoi(parts[0].c_str());
    if (major < 1) {
        *tooOld = true;
        return false;
    }
    return major == 1 && std::atoi(parts[1].c_str()) <= 4;
}

// Runs the checks in a fixed order: link, firmware, running program. The first that fails ends the
// call, so at most one dialog comes up per tap. Agreeing to connect or to upgrade does not go on
// to the requested state, and the user has to tap again; agreeing to stop the program does go on.
void StartProgrammingScene::exitProgrammingPop(eGameState state) {
    BlueService* link = BlueService::getInstance();
    if (!link->getIsShakeHands()) {
        // The sound and the dialog wait for kDialogDelay in an action run by this layer, the same
        // object the callback captures and adds the dialog to.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this] {
                play("warn.wav");
                PopMenu* dialog =
                    PopMenu::create("", text("Bluetooth not connected"), text("Connect"), text("Cancel"), 2,
                                    owned([] { change(StateBlueAutoConnectLayer); }), nullptr);
                if (dialog) addChild(dialog, kDialogZOrder);
            })));
        return;
    }
    // The firmware matters only for the sensor configuration; other targets skip this block, as
    // does a userType equal to kUnrestrictedUser.
    if (state == StateNewSensorConfigScene && userType != kUnrestrictedUser) {
        bool tooOld = false;
        if (firmwareNeedsUpdate(link->getVersionFirmStrCC(), &tooOld)) {
            PopMenu* dialog =
                PopMenu::create(text("message"), text("Update reason"), text("Upgrade"), text("Cancel"), 1,
                                owned([] { NetRequest::getInstance()->firmWareRequest(); }), nullptr);
            if (dialog) {
                // The update text gets its own 350 x 150 area and left alignment so that it wraps
                // inside the dialog. If the frame or the message is not found, the dialog is still
                // shown, with the layout PopMenu gave it.
                engine::Node* frame = dialog->getChildByTag(PopMenu::kBackgroundTag);
                auto* message = dynamic_cast<engine::ui::Text*>(findByTag(frame, PopMenu::kMessageTag));
                if (message) {
                    message->setTextAreaSize(engine::Size(350.0f, 150.0f));
                    message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
                }
                addChild(dialog, kDialogZOrder);
            }
            // Outside the null check on purpose of the rule: even when no dialog could be made,
            // firmware that needs an update does not reach the sensor screen.
            return;
        }
        if (tooOld) return;
    }
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Both conditions must hold: the offline flag and an item toggle of 1. Otherwise there is
    // nothing to stop and the scene changes at once.
    if (config->getOffline() && config->getItemToggle() == 1) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this, state] {
                play("warn.wav");
                PopMenu* dialog =
                    PopMenu::create("", text("stop this task"), text("OK"), text("Cancel"), 2, owned([state] {
                                        BlueService::getInstance()->SwitchState(kStopMode);
                                        ConfigDataManager::getInstance()->setItemToggle(0);
                                        change(state);
                                    }),
                                    nullptr);
                if (dialog) addChild(dialog, kDialogZOrder);
            })));
        return;
    }
    change(state);
}

void StartProgrammingScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // A raised flag uses up one key release: it is cleared here and the hub stays, and the
    // following release goes home.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->home();
}

// ---- The sensor hint ----

bool startSensorLayer::init() {
    if (!engine::Layer::init()) return false;
    // Releases are ignored until this turns true, at the end of the animation or when the layout
    // fails to load.
    isReady = false;
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 216), size.width, size.height);
    shade->setName("shade");
    addChild(shade);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan() returning true this keeps touches from the hub's buttons
    // underneath, which would otherwise react through the shade.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // Bound to the shade, a child of this layer, so the listener goes away with the hint and its
    // captured pointer does not outlive the layer.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shade);
    // The back key ends the hint as a touch does, once its animation is over.
    backkey::closeWith(this, [this] {
        if (isReady) removeFromParentAndCleanup(true);
    });
    return true;
}

void startSensorLayer::onEnter() {
    engine::Layer::onEnter();
    // onEnter() can run more than once for the same layer. A finished hint, or one already hanging
    // under the shade by its name, must not be built and animated a second time.
    if (isReady || shade->getChildByName("hint")) return;
    engine::Node* node = createNode("instruction_node3");
    if (!node) {
        // With no layout there is no animation to set the flag, and the shade would block the hub
        // for good. Setting it here lets the next release remove the empty layer.
        isReady = true;
        return;
    }
    node->setName("hint");
    shade->addChild(node);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(node, true);
    node->setPosition(adapt->getToRTInByDis(node, 55, 55, AnchorPointCenter));
}

// Loads the layout, fills in its texts and starts the animation that ends by setting isReady.
// Apart from the layout itself, each part looked up by name may be absent: its step is then
// skipped and the sequence still runs to its end. The caller has to add the returned node to the
// tree.
engine::Node* startSensorLayer::createNode(std::string layoutName) {
    engine::Node* node = engine::LayoutLoader::createNode(skin(layoutName));
    if (!node) {
        engine::log("startSensorLayer: layout %s could not be loaded", layoutName.c_str());
        return nullptr;
    }
    engine::Vec2 at = engine::Vec2::ZERO;
    if (engine::Node* bar = node->getChildByName("LoadingBar_1")) {
        // The layout's loading bar only marks the place: it is hidden and the line is drawn at its
        // position. Without it the line sits at the node's origin.
        bar->setVisible(false);
        at = bar->getPosition();
    }
    engine::Sprite* lineSprite = engine::Sprite::create(skin("ui_instruction_line.png"));
    // The line must exist even without its picture, because the sequence that finally sets isReady
    // runs on it.
    if (!lineSprite) lineSprite = engine::Sprite::create();
    engine::ProgressTimer* line = engine::ProgressTimer::create(lineSprite);
    line->setName("line");
    line->setPercentage(0);
    line->setType(engine::ProgressTimer::Type::BAR);
    line->setRotation(90);
    // The bar grows from one end along the sprite's own x axis, as the change rate (1, 0) says;
    // the rotation by 90 degrees turns that into a vertical line on the screen.
    line->setMidpoint(engine::Vec2(0, 1));
    line->setBarChangeRate(engine::Vec2(1, 0));
    line->setPosition(at);
    node->addChild(line);
    if (auto* image = node->getChildByName<engine::ui::ImageView*>("Image_1")) {
        image->loadTexture(skin("button_sensors_edit_001.png"));
    }
    auto* one = node->getChildByName<engine::ui::Text*>("Text_1");
    auto* two = node->getChildByName<engine::ui::Text*>("Text_2");
    if (one) {
        one->setString(text("Setting"));
        if (ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish) {
            // Must come before the second text is placed, since that position is derived from this
            // one.
            one->setPositionX(one->getPositionX() - 20.0f);
        }
    }
    if (two) {
        two->setString(text("all sensor"));
        two->ignoreContentAdaptWithSize(true);
        // Fixes the width at which the text wraps, while height 0 leaves the height to its
        // content. The string has to be set before this, and the resulting size is what the
        // placement below works with.
        two->setTextAreaSize(engine::Size(two->getContentSize().width, 0.0f));
        if (one) {
            // With centred anchors this lines up the right edges and leaves a gap of 10 between
            // the texts. A first text at x 300, 100 wide, and a second one 200 wide give 300 + 50
            // - 100 = 250, so both end at 350.
            two->setPosition(engine::Vec2(
                one->getPositionX() + one->getContentSize().width / 2.0f - two->getContentSize().width / 2.0f,
                one->getPositionY() - one->getContentSize().height / 2.0f -
                    two->getContentSize().height / 2.0f - 10.0f));
        }
    }
    engine::Node* image2 = node->getChildByName("Image_2");
    // Returns a step for the sequence rather than starting the fade at once. The null check sits
    // inside the step, so a missing text costs only its own fade. Opacity goes to 0 before the
    // fade begins, or the text would flash up at full strength.
    auto fadeIn = [](engine::Node* n) {
        return engine::CallFunc::create([n] {
            if (!n) return;
            n->setVisible(true);
            n->setOpacity(0);
            n->runAction(engine::FadeIn::create(0.3f));
        });
    };
    // The line takes 0.2 s and the two delays 0.2 s each, so isReady turns true at 0.6 s. The
    // fades run beside the sequence: the second text starts at 0.6 s and needs 0.3 s more, so a
    // touch may already close the hint while it is fading in. The captured nodes belong to the
    // same layout node as the line that runs the sequence.
    line->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(0.2f, 100), engine::CallFunc::create([image2] {
             if (image2) image2->setVisible(true);
         }),
         engine::DelayTime::create(0.2f), fadeIn(one), engine::DelayTime::create(0.2f), fadeIn(two),
         engine::CallFunc::create([this] { isReady = true; })}));
    return node;
}

bool startSensorLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void startSensorLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // Keep this the last statement: removal may release the layer, and its members must not be
    // used afterwards.
    if (isReady) removeFromParentAndCleanup(true);
}
