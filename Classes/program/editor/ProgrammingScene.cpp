/*
 * Builds the block editor screen and answers its touches: a canvas that pans and zooms, a palette
 * that unfolds one group of sample blocks at a time, and the more and help panels laid over them.
 * init() registers the scene and the hooks that blocks call, then lays out the screen, attaches
 * the canvas touches and fills the palette groups. A tab's tag is the link between the palette
 * list and its group of block names. Palette width changes go through setListWidth(), which keeps
 * the collapse arrow, the backdrop and the slid-away position in step. Dragging a block swaps the
 * layering of palette and canvas and enlarges the canvas's window until the drag is over.
 */
#include "program/editor/ProgrammingScene.h"

#include <algorithm>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BeginElement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/GlobalFunctionBlocks.h"
#include "program/editor/InputValueLayer.h"
#include "program/editor/InstructModelLayer.h"

namespace {

// Shared by the palette's slide and the turning arrows, so the collapse arrow finishes its half
// turn as the palette comes to rest.
constexpr float kSlideSeconds = 0.3f;
constexpr float kMoreSeconds = 0.2f;
constexpr float kTintSeconds = 0.2f;
constexpr float kScrollSeconds = 0.1f;
// Palette samples stand 20 in from the left with this much clear on their right.
constexpr float kSampleLeft = 20.0f;
constexpr float kSampleRight = 10.0f;
// A wide sample is shrunk no further than this, so its texts stay readable; the open group
// widens the list over the canvas to hold it instead.
constexpr float kSampleMinScale = 0.5f;
// Kept clear between the widened list and the canvas tools at the right edge.
constexpr float kToolsGap = 10.0f;
const engine::Color4B kPaletteBackdrop(30, 32, 38, 255);
constexpr float kTitleMargin = 20.0f;
// Distance from the top of the screen to the title line and the palette, and also the height of
// the delete strip and the least strip kept off the canvas at the top. Changing it moves all of
// these together.
constexpr float kBarDrop = 110.0f;
constexpr float kCornerDistance = 55.0f;
// The help layers (103 and 104) open over the more panel's mask (101), and the title bar is lifted
// to 106 so that it stays above both. kMoreLayoutZ counts inside the mask, whose child the panel
// is, and not among the scene's children.
constexpr int kMoreMaskZ = 101;
constexpr int kMoreLayoutZ = 102;
constexpr int kHelpLayoutZ = 103;
constexpr int kHelpListZ = 104;
constexpr int kTitleBarZ = 2;
constexpr int kTitleBarOverZ = 106;
constexpr const char* kClick = "wirelwss_btn_click.wav";
constexpr const char* kTabSound = "select_module.wav";
constexpr const char* kBackSound = "backbtn.wav";
constexpr const char* kBoardTab = "Panel_6";
constexpr const char* kHelpLayerName = "ProgrammingHelpLayer";
constexpr const char* kHelpListName = "InstructModelLayer";

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }
void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }
// The button handlers act on ENDED alone, so pressing, moving or a cancelled touch triggers
// nothing.
bool ended(engine::ui::Widget::TouchEventType event) {
    return event == engine::ui::Widget::TouchEventType::ENDED;
}
// Both the zoom buttons and the pinch pass the scale they want through here. zoomAbout() applies
// what it is given, so a new caller has to clamp first.
float clampScale(float s) {
    return std::min(ProgrammingScene::kMaxScale, std::max(ProgrammingScene::kMinScale, s));
}

// A null root, a missing name and a node of another type all give null. Lookups can therefore be
// chained and handed to onEnd() without checks in between.
template <class T>
T* child(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findChildByName(name)) : nullptr;
}

// Despite its name it passes on every touch event, so fn has to test for ENDED itself. A null
// widget is skipped, which lets a skin's layout leave a button out.
void onEnd(engine::ui::Widget* widget,
           const std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)>& fn) {
    if (widget) widget->addTouchEventListener(fn);
}

}  // namespace

// The scene comes back autoreleased, so a caller that wants to keep it must retain it or hand it
// to something that does. When Scene::init() fails the scene has not registered itself as the
// current editor yet, so deleting it leaves the shared program data alone.
ProgrammingScene* ProgrammingScene::create() {
    auto* scene = new (std::nothrow) ProgrammingScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

engine::Scene* ProgrammingScene::createScene() { return create(); }

// The model taken from the configuration is a first value; initUI() replaces it with the start
// block's own mode once that block exists.
ProgrammingScene::ProgrammingScene() {
    m_fileSavePath = engine::FileUtils::getInstance()->getWritablePath() + "programmingFile/";
    m_programModel = ConfigDataManager::getInstance()->getModeType();
}

ProgrammingScene::~ProgrammingScene() {
    // The listener was added with a fixed priority and so is not bound to any node's lifetime. Its
    // callbacks hold this, and would run on a dead scene if it stayed registered.
    if (m_canvasListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_canvasListener.get());
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (manager->getCurProgrammingScene() == this) {
        // Only while no newer editor took over: opening a program from this
        // screen makes the next one before this one goes, and its blocks use
        // the programming data already.
        ProgrammingStatement::deleteProgrammingStatement();
        ProgrammingData::deleteProgrammingData();
        manager->setCurProgrammingScene(nullptr);
        ElementBase::setCanvasProvider(nullptr);
        BeginElement::setProgramModelHandler(nullptr);
    }
}

bool ProgrammingScene::init() {
    if (!engine::Scene::init()) return false;
    // Registered before anything is built, because the hooks set below find the editor through the
    // manager and blocks are created as early as initUI().
    GameSceneManager::getInstance()->setCurProgrammingScene(this);
    // The scene is looked up at each call rather than captured, so the hook follows whichever
    // editor is current and gives null when there is none.
    ElementBase::setCanvasProvider([]() -> engine::Node* {
        ProgrammingScene* scene = GameSceneManager::getInstance()->getCurProgrammingScene();
        return scene ? scene->getNodeProgrammingBg() : nullptr;
    });
    ElementBase::setPopupFactory(&InputValueLayer::openForParameter);
    BeginElement::setProgramModelHandler([](int model) {
        if (ProgrammingScene* scene = GameSceneManager::getInstance()->getCurProgrammingScene()) {
            scene->changeProgarmModel(model);
        }
    });
    // initUI() must come before initLvMenu(): creating the start block settles m_programModel,
    // which picks the blocks of group 0. Should that block report its model through the handler
    // while the groups are still empty, changeProgarmModel() puts group 0 in and initLvMenu()
    // appends the rest.
    initUI();
    initListenerProgrammingBg();
    initLvMenu();
    addEventCustom();
    return true;
}

// Works in a fixed order: find the nodes and hook them up, create the start block, scale and place
// everything, and then measure. paletteRoom() and the canvas's window read world positions, so
// they come after the layout and its tools have their final scale and place.
void ProgrammingScene::initUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->setName(kTitleBarName);
        bar->initTitle(text("programmodel"));
        addChild(bar, kTitleBarZ);
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The point the zoom buttons keep still, in screen points. On a visible area of 1000 by 500 it
    // is (600, 250), a little right of the middle since the palette takes up the left side.
    m_zoomCentre = engine::Vec2(0.6f * visible.width, 0.5f * visible.height);

    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    // An empty node stands in for a layout that failed to load. The lookups below then find
    // nothing and are skipped, and the canvas node is created by hand.
    if (!root) {
        engine::log("ProgrammingScene: layout %s could not be loaded", kLayout);
        root = engine::Node::create();
    }
    addChild(root, 3);
    m_nodeProgrammingBg = root->findChildByName("node_programmingBg");
    if (!m_nodeProgrammingBg) {
        m_nodeProgrammingBg = engine::Node::create();
        root->addChild(m_nodeProgrammingBg);
    }
    m_nodeDeleteElement = root->findChildByName("Panel_delete");
    m_basket = m_nodeDeleteElement ? m_nodeDeleteElement->findChildByName("img_basket") : nullptr;
    using namespace std::placeholders;
    onEnd(child<engine::ui::Widget>(root, "btn_return"),
          std::bind(&ProgrammingScene::onTouchReturn, this, _1, _2));
    onEnd(child<engine::ui::Widget>(root, "btn_more"),
          std::bind(&ProgrammingScene::onTouchMore, this, _1, _2));
    GlobalFunction::StudioChangeLanguage(root);
    if (auto* run = child<engine::ui::Button>(root, "btn_start")) {
        // Moves the run button out of the layout to the scene itself, so its z order is compared
        // with the scene's other children. The retain keeps it alive between losing the old parent
        // and getting the new one.
        run->retain();
        run->removeFromParentAndCleanup(false);
        addChild(run, kRunZIdle);
        run->release();
        run->addTouchEventListener(std::bind(&ProgrammingScene::onTouchBegin, this, _1, _2));
        m_runButton = run;
    }
    for (const char* hidden : {"btn_pre", "btn_next", "txt_title"}) {
        if (engine::Node* node = root->findChildByName(hidden)) node->setVisible(false);
    }
    onEnd(child<engine::ui::Widget>(root, "btn_add"), std::bind(&ProgrammingScene::onTouchAdd, this, _1, _2));
    onEnd(child<engine::ui::Widget>(root, "btn_minus"),
          std::bind(&ProgrammingScene::onTouchMinus, this, _1, _2));
    onEnd(child<engine::ui::Widget>(root, "btn_resetPos"),
          std::bind(&ProgrammingScene::onTouchResetPos, this, _1, _2));
    onEnd(child<engine::ui::Widget>(root, "btn_clear"),
          std::bind(&ProgrammingScene::onTouchClear, this, _1, _2));
    engine::Node* panelMenu = root->findChildByName("Panel_menu");
    m_menuNode = panelMenu ? panelMenu->getChildByName("Node_1") : nullptr;
    m_lvMenu = child<engine::ui::ListView>(m_menuNode, "ListView_1");
    // The width of the list with no group open, read before anything widens it. It is the least
    // width of an open group and the width the list returns to on folding.
    if (m_lvMenu) m_menuWidth = m_lvMenu->getContentSize().width;
    if (m_menuNode) {
        m_collapseButton = dynamic_cast<engine::ui::Widget*>(m_menuNode->getChildByName("Button_1"));
        onEnd(m_collapseButton, std::bind(&ProgrammingScene::onTouchMoveMenu, this, _1, _2));
    }
    // The background is drawn by a copy placed directly on the scene at z 0, below the layout at
    // 3. That way it can fill the screen whatever scale the layout itself is given.
    if (auto* bg = child<engine::ui::ImageView>(root, "bg")) {
        bg->setVisible(false);
        if (auto* copy = engine::ui::ImageView::create(bg->getRenderFile())) {
            addChild(copy, 0);
            adapt->setFillScreen(copy);
        }
    }
    // The palette is drawn over the canvas on a backdrop of its own, so blocks panned under
    // it show neither through nor over its texts.
    if (m_menuNode && m_lvMenu) {
        // It gets its size from setListWidth(), first called near the end of this method. At z -1
        // it lies behind the list inside the same sliding node, so it moves along with it.
        m_paletteBackdrop = engine::LayerColor::create(kPaletteBackdrop);
        m_paletteBackdrop->setPosition(m_lvMenu->getPosition());
        m_menuNode->addChild(m_paletteBackdrop, -1);
    }
    engine::Node* line = root->findChildByName("Image_2");
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(line)) m_groupBackground = image->getRenderFile();

    if (m_lvMenu) {
        if (!IsDevelopmentBoard) {
            // Walks a copy of the items, because removeItem() changes the list's own collection.
            // The index is looked up afresh for each removal for the same reason.
            for (engine::ui::Widget* item : std::vector<engine::ui::Widget*>(m_lvMenu->getItems())) {
                if (item->getName() == kBoardTab)
                    m_lvMenu->removeItem(static_cast<std::size_t>(m_lvMenu->getIndex(item)));
            }
        }
        // The tag is the index into m_menuGroups, so the tabs' order in the layout must match the
        // order in which initLvMenu() pushes the groups. Tab 3, for instance, opens the group with
        // LoopE and BreakE. Numbering starts after the board tab's removal so that no number is
        // skipped.
        int tag = 0;
        for (engine::ui::Widget* tab : m_lvMenu->getItems()) {
            tab->setTag(tag++);
            tab->addTouchEventListener(std::bind(&ProgrammingScene::onTouchChangeMenu, this, _1, _2));
            if (engine::Node* label = tab->getChildByName("Text_0")) {
                GlobalFunction::setNodeScaleByBgWidth(label, 0.2f * tab->getContentSize().width);
            }
        }
    }

    // The start block is the one child of the canvas that onTouchClear() spares. Its mode index
    // becomes the editor's model before the palette groups are filled.
    m_nodeBeginElement = ElementBase::createWithType("BeginE");
    if (m_nodeBeginElement) {
        m_nodeProgrammingBg->addChild(m_nodeBeginElement);
        m_nodeBeginElement->setCurState(eElementStateProgram);
        if (auto* begin = dynamic_cast<BeginElement*>(m_nodeBeginElement))
            m_programModel = begin->getModeIndex();
    }
    m_nodeProgrammingBg->setScale(kStartScale);
    for (const char* name : {"btn_resetPos", "btn_clear"}) {
        if (auto* button = child<engine::ui::Button>(root, name))
            GlobalFunction::setBtnTitleScaleByWidth(button, kTitleMargin);
    }
    // The layout lists the canvas last: blocks panned under the tools would hide them.
    for (const char* name : {"btn_add", "btn_minus", "btn_resetPos", "btn_clear"}) {
        if (engine::Node* node = root->findChildByName(name)) node->setLocalZOrder(kCanvasToolsZ);
    }
    if (panelMenu) panelMenu->setLocalZOrder(kPaletteZ);

    // Placement on the visible area.
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setScaleScreenMin(root, true);
    adapt->setToScreenCentor(root);
    if (m_runButton) adapt->setScaleScreenMin(m_runButton, true);
    if (line) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1, kBarDrop, AnchorPointCenter));
    }
    if (panelMenu) {
        const float notch = static_cast<float>(BlueService::getInstance()->getLiuHaiPixel());
        panelMenu->setPosition(adapt->getToLTInByDis(panelMenu, notch, kBarDrop, AnchorPointLeftTop));
    }
    // The palette's resting place when shown. setListWidth() measures the hidden position from
    // here: with a home of 0 and a list 300 wide, the hidden palette stands at -300.
    if (m_menuNode) m_menuHomeX = m_menuNode->getPositionX();
    if (engine::Node* back = root->findChildByName("btn_return")) {
        back->setPosition(adapt->getToLTInByDis(back, kCornerDistance, kCornerDistance, AnchorPointCenter));
    }
    if (engine::Node* more = root->findChildByName("btn_more")) {
        more->setPosition(adapt->getToRTInByDis(more, kCornerDistance, kCornerDistance, AnchorPointCenter));
    }
    for (const char* name : {"btn_resetPos", "btn_clear", "btn_add", "btn_minus"}) {
        if (engine::Node* node = root->findChildByName(name))
            node->setPosition(adapt->getToRBInByDis(node, 20, -1, AnchorPointRightBottom));
    }
    if (m_runButton) {
        // Placed in two steps, one axis each: first 20 in from the right edge, then by a ratio of
        // 0.04 up from the bottom.
        m_runButton->setPosition(adapt->getToRBInByDis(m_runButton, 20, -1, AnchorPointRightBottom));
        m_runButton->setPosition(adapt->getToRBInByRatio(m_runButton, -1, 0.04f, AnchorPointRightBottom));
    }
    // Needs the tool buttons and the run button in their final places, since it measures up to the
    // leftmost of them. The setListWidth() call after it passes the present width: the arrow moves
    // by 0, but the backdrop gets its first size.
    m_paletteRoom = paletteRoom(root);
    setListWidth(m_menuWidth);
    // Blocks panned up would cover the title bar: the canvas gets a window of its own, in
    // the layout's place of it, with its origin at the screen's, so that the canvas's
    // position is in screen points as the zoom and the pinch take it.
    m_titleLine = line;
    m_canvasArea = engine::ui::Layout::create();
    m_canvasArea->setName(kCanvasAreaName);
    m_canvasArea->setClippingEnabled(true);
    m_canvasArea->setAnchorPoint(engine::Vec2::ZERO);
    if (engine::Node* parent = m_nodeProgrammingBg->getParent()) {
        // The canvas's place on the screen is noted before it changes parent, because its local
        // position would mean something else in the new one. The ratio placement further down sets
        // only x, so the height comes from here.
        const engine::Vec2 world = parent->convertToWorldSpace(m_nodeProgrammingBg->getPosition());
        parent->addChild(m_canvasArea, m_nodeProgrammingBg->getLocalZOrder());
        // The window has to be in position first: the conversion of the canvas's old place into
        // the window's space, below, depends on it.
        fitCanvasArea(false);
        // Kept alive across the change of parent, and removed without cleanup so that its actions
        // and callbacks survive the move.
        m_nodeProgrammingBg->retain();
        m_nodeProgrammingBg->removeFromParentAndCleanup(false);
        m_canvasArea->addChild(m_nodeProgrammingBg);
        m_nodeProgrammingBg->release();
        m_nodeProgrammingBg->setPosition(m_canvasArea->convertToNodeSpace(world));
    }
    // A third of the way in rather than past the middle, so that a first loop hung under the
    // start block lies clear of the zoom buttons at the right edge.
    m_nodeProgrammingBg->setPosition(
        adapt->getToLBInByRatio(m_nodeProgrammingBg, kCanvasHomeRatio, -1, AnchorPointLeftBottom));
    // Reset brings the canvas back here.
    m_canvasHome = m_nodeProgrammingBg->getPosition();
    // The strip spans the screen's width and is kBarDrop high. Its content size is read back after
    // the resize because the basket is centred in the strip's own units, which differ from screen
    // points when the layout is scaled. It starts hidden, as it matters only during a drag.
    if (m_nodeDeleteElement) {
        adapt->setWorldConentSize(m_nodeDeleteElement, engine::Size(visible.width, kBarDrop));
        m_nodeDeleteElement->setPosition(
            adapt->getToLTInByRatio(m_nodeDeleteElement, 0.5f, 0, AnchorPointTopMiddle));
        if (m_basket) {
            const engine::Size size = m_nodeDeleteElement->getContentSize();
            m_basket->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            m_basket->setScale(0.4f);
        }
        m_nodeDeleteElement->setVisible(false);
    }

    // Offline with the item toggle at 1 the editor opens as already running: the run button is
    // raised to its offline layer and reads as a stop button. In every other case it starts with
    // the run title.
    if (config->getOffline() && config->getItemToggle() == 1) {
        if (m_runButton) m_runButton->setLocalZOrder(kRunZOffline);
        m_isRunning = true;
        setRunTitle("stop");
    } else {
        setRunTitle("Run");
    }
    getSaveData(m_fileSaveData, std::string());
}

void ProgrammingScene::setRunTitle(const std::string& key) {
    if (!m_runButton) return;
    GlobalFunction::setBtnTitleScaleByWidth(m_runButton, text(key), kTitleMargin);
}

// Keeps the ids of the touches that came down inside the canvas's window and lets only those move
// it. What happens depends on how many of them moved in one event: one pans by its delta, while
// with two or more the first two pinch. A second finger resting still therefore leaves the gesture
// a pan.
void ProgrammingScene::initListenerProgrammingBg() {
    m_canvasListener = engine::EventListenerTouchAllAtOnce::create();
    m_canvasListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& began, engine::Event*) {
        for (engine::Touch* touch : began) {
            // Without a window every touch counts as inside. The search keeps an id from being
            // stored twice.
            const bool inside = !m_canvasArea || m_canvasArea->hitTest(touch->getLocation());
            if (inside && std::find(m_canvasTouches.begin(), m_canvasTouches.end(), touch->getId()) ==
                              m_canvasTouches.end())
                m_canvasTouches.push_back(touch->getId());
        }
    };
    // Shared by ended and cancelled touches. An id left behind could be given to a later finger,
    // which would then move the canvas even though it came down on the title bar. Ids that were
    // not stored are simply not found.
    auto lifted = [this](const std::vector<engine::Touch*>& ended, engine::Event*) {
        for (engine::Touch* touch : ended) {
            m_canvasTouches.erase(std::remove(m_canvasTouches.begin(), m_canvasTouches.end(), touch->getId()),
                                  m_canvasTouches.end());
        }
    };
    m_canvasListener->onTouchesEnded = lifted;
    m_canvasListener->onTouchesCancelled = lifted;
    m_canvasListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& moved, engine::Event*) {
        // A finger that came down outside the canvas's window (on the title bar) moves nothing.
        std::vector<engine::Touch*> touches;
        for (engine::Touch* touch : moved) {
            if (std::find(m_canvasTouches.begin(), m_canvasTouches.end(), touch->getId()) !=
                m_canvasTouches.end())
                touches.push_back(touch);
        }
        if (touches.empty() || !m_nodeProgrammingBg) return;
        engine::Node* canvas = m_nodeProgrammingBg;
        if (touches.size() == 1) {
            canvas->setPosition(canvas->getPosition() + touches[0]->getDelta());
            return;
        }
        engine::Touch* a = touches[0];
        engine::Touch* b = touches[1];
        const float d0 = GlobalFunction::getTwoPointDis(a->getPreviousLocation(), b->getPreviousLocation());
        const float d1 = GlobalFunction::getTwoPointDis(a->getLocation(), b->getLocation());
        const float s = canvas->getScale();
        // The change of the fingers' distance, times kPinchFactor, is added to the scale and not
        // multiplied with it. Once the limit is reached t equals s, and the steps below only shift
        // the canvas.
        const float t = clampScale(s + (d1 - d0) * kPinchFactor);
        const engine::Vec2 m = (a->getLocation() + b->getLocation()) * 0.5f;
        const engine::Vec2 m0 = (a->getPreviousLocation() + b->getPreviousLocation()) * 0.5f;
        // Scales about the fingers' present midpoint m, as zoomAbout() does. The last step then
        // adds the midpoint's own movement, so two fingers can drag the canvas while they zoom it.
        canvas->setPosition(m + (canvas->getPosition() - m) * (t / s));
        canvas->setScale(t);
        canvas->setPosition(canvas->getPosition() + (m - m0));
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_canvasListener.get(), kCanvasListenerPriority);
}

// Keeps the canvas point under centre where it is on the screen. With centre x 600, the canvas at
// 200 and the scale going from 1 to 0.5, the canvas moves to 600 + (200 - 600) * 0.5 = 400; its
// local point 400 was at 200 + 400 = 600 and is now at 400 + 200 = 600. The old scale must be read
// before setScale().
void ProgrammingScene::zoomAbout(engine::Vec2 centre, float scale) {
    const float s = m_nodeProgrammingBg->getScale();
    m_nodeProgrammingBg->setPosition(centre + (m_nodeProgrammingBg->getPosition() - centre) * (scale / s));
    m_nodeProgrammingBg->setScale(scale);
}

void ProgrammingScene::onTouchAdd(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    const float s = m_nodeProgrammingBg->getScale();
    // At the limit the tap makes its sound and changes nothing. A step that would overshoot ends
    // exactly on kMaxScale; onTouchMinus() does the same at kMinScale.
    if (s < kMaxScale) zoomAbout(m_zoomCentre, clampScale(s + kZoomStep));
}

void ProgrammingScene::onTouchMinus(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    const float s = m_nodeProgrammingBg->getScale();
    if (s > kMinScale) zoomAbout(m_zoomCentre, clampScale(s - kZoomStep));
}

void ProgrammingScene::onTouchResetPos(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    // Back to where the canvas opened; the zoom stays as the user set it.
    m_nodeProgrammingBg->setPosition(m_canvasHome);
}

// Removes the canvas's direct children except the start block, so whatever hangs inside the start
// block's own node stays. The nodes are gathered first and removed in a second pass, because
// removing a child changes the collection being walked.
void ProgrammingScene::onTouchClear(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    std::vector<engine::Node*> loose;
    bool heldGone = false;
    for (engine::Node* node : m_nodeProgrammingBg->getChildren()) {
        if (node == m_nodeBeginElement) continue;
        // A block a finger still holds stands in the program through its placeholder,
        // which would stay there for good: it goes first.
        if (auto* held = dynamic_cast<ElementBase*>(node);
            held && held->getCurState() == eElementStateDragging) {
            GlobalFunction::removeCopyFromElement(held, held->getElementPosType());
            heldGone = true;
        }
        loose.push_back(node);
    }
    for (engine::Node* node : loose) node->removeFromParentAndCleanup(true);
    if (heldGone) {
        // Its drop will not come: the screen is left as a drop leaves it.
        setLvMenuBgVisible(true);
        if (m_nodeDeleteElement) m_nodeDeleteElement->setVisible(false);
        stopDeleteAction();
    }
}

// Model 0 gets the first list and any other value the second. Both begin with the same five blocks
// and end with VarShowE; those in between depend on the model. The order here is the order on
// screen, from top to bottom.
std::vector<std::string> ProgrammingScene::actionGroup(int model) {
    const sElementTpye& t = elementTypes();
    if (model == 0) {
        return {t.DeltaTimeE, t.MusicE,    t.MidiE, t.MidiChordE, t.PercussionE,
                t.EMPTimeE,   t.EMPAngleE, t.EMTAE, t.VarShowE};
    }
    return {t.DeltaTimeE, t.MusicE,   t.MidiE,     t.MidiChordE, t.PercussionE,
            t.EMTimeE,    t.EMAngleE, t.EMCircleE, t.EMKDTimeE,  t.VarShowE};
}

// The groups are pushed in the order of the tabs' tags, so a new group needs its tab at the same
// place in the layout. Group 0 may be there already if the start block reported its model first,
// and is then left as it is.
void ProgrammingScene::initLvMenu() {
    const sElementTpye& t = elementTypes();
    const bool fresh = m_menuGroups.empty();
    if (fresh) {
        // Group 0 first, whatever the model.
        m_menuGroups.push_back(ElementGroup{actionGroup(m_programModel)});
    }
    m_menuGroups.push_back(ElementGroup{
        {t.VariableE,         t.ColorSensorE,       t.WLColorSensorE,  t.ColorSensorRGBE, t.ColorSensorVTRGBE,
         t.ColorSensorNTRGBE, t.LaserSensorE,       t.SixAxisSensorE,  t.SteeringSensorE, t.HIDMouseSensorE,
         t.HIDMediaSensorE,   t.HIDKeyboardSensorE, t.EMSensorE,       t.EMResetASensorE, t.TimerSensorE,
         t.SlaveSensorE,      t.VirtualSensorE,     t.MasterSensorE,   t.VTimeSensorE,    t.VirBtnSensorE,
         t.MICSensorE,        t.RockerBtnSensorE,   t.SliderBtnSensorE}});
    m_menuGroups.push_back(ElementGroup{{t.ConContainCE, t.ConContainE, t.ConditionE1, t.ConditionE2}});
    m_menuGroups.push_back(ElementGroup{{t.LoopE, t.BreakE}});
    m_menuGroups.push_back(ElementGroup{{t.VarKeyValueE, t.VarAssignmentE, t.VarSelfAssignmentE,
                                         t.AssignmentE, t.RanAssignmentE, t.TrigE, t.Trig2E, t.GeneralFunE}});
    // Tied to the same flag that keeps the board tab in initUI(), so tab and group are either both
    // there or both absent. The block names are the keys of the board map.
    if (IsDevelopmentBoard) {
        ElementGroup boards;
        for (const auto& entry : ProgrammingData::getInstance()->getMapBoardS())
            boards.vecElementType.push_back(entry.first);
        m_menuGroups.push_back(boards);
    }
}

// Has three cases. The same model with groups present changes nothing; with no groups yet, group 0
// is put in for initLvMenu() to build on; otherwise group 0 is replaced and the other groups stay
// as they are.
void ProgrammingScene::changeProgarmModel(int model) {
    if (model == m_programModel && !m_menuGroups.empty()) return;
    m_programModel = model;
    if (m_menuGroups.empty()) {
        m_menuGroups.push_back(ElementGroup{actionGroup(model)});
        return;
    }
    m_menuGroups[0].vecElementType = actionGroup(model);
    // The samples on show were made from the old names. changeMenu() also accepts the tab that is
    // already open: it takes the old samples out and builds new ones in their place.
    if (m_openTab && m_openTab->getTag() == 0) {
        engine::ui::Layout* tab = m_openTab;
        changeMenu(tab);
    }
}

// Tapping a closed tab opens it through changeMenu(), and tapping the open one folds it here. The
// spacer goes first in both cases, as its height was worked out for the group that was open
// before.
void ProgrammingScene::onTouchChangeMenu(engine::Ref* sender, TouchEventType event) {
    if (!ended(event) || !m_lvMenu) return;
    play(kTabSound);
    // The walk ends right after the removal, since removeItem() has just changed the collection it
    // goes over. The loops that take out the samples do the same.
    for (engine::ui::Widget* item : m_lvMenu->getItems()) {
        if (item->getTag() == kSpacerTag) {
            m_lvMenu->removeItem(static_cast<std::size_t>(m_lvMenu->getIndex(item)));
            break;
        }
    }
    auto* tab = dynamic_cast<engine::ui::Layout*>(sender);
    if (!tab) return;
    if (tab != m_openTab) {
        changeMenu(tab);
        return;
    }
    // Folding undoes what changeMenu() did: the button is hidden, the arrow turns back to -90, the
    // samples leave the list and the list returns to its narrow width.
    if (engine::Node* button = tab->getChildByName("Button_1")) button->setVisible(false);
    if (engine::Node* arrow = tab->findChildByName("icon_arrow_1"))
        arrow->runAction(engine::RotateTo::create(kSlideSeconds, -90.0f));
    m_openTab = nullptr;
    for (engine::ui::Widget* item : m_lvMenu->getItems()) {
        if (item->getName() == kMenuItemName) {
            m_lvMenu->removeItem(static_cast<std::size_t>(m_lvMenu->getIndex(item)));
            break;
        }
    }
    setListWidth(m_menuWidth);
}

// Keeps one group open at a time. The old tab's arrow is set to its closed angle at once, while
// the new tab's arrow turns with an animation; when both are the same tab this makes the arrow
// turn open again.
void ProgrammingScene::changeMenu(engine::ui::Layout* tab) {
    if (!m_lvMenu || !tab) return;
    if (m_openTab) {
        if (engine::Node* arrow = m_openTab->findChildByName("icon_arrow_1")) arrow->setRotation(-90.0f);
        if (engine::Node* button = m_openTab->getChildByName("Button_1")) button->setVisible(false);
    }
    for (engine::ui::Widget* item : m_lvMenu->getItems()) {
        if (item->getName() == kMenuItemName) {
            m_lvMenu->removeItem(static_cast<std::size_t>(m_lvMenu->getIndex(item)));
            break;
        }
    }
    if (engine::Node* arrow = tab->findChildByName("icon_arrow_1"))
        arrow->runAction(engine::RotateTo::create(kSlideSeconds, 0.0f));
    m_openTab = tab;
    if (engine::Node* button = tab->getChildByName("Button_1")) button->setVisible(true);
    // Read after the old samples are gone, because they shift the tabs below them. With tab 0
    // open, tab 2 sits at index 3; once the samples are removed it is at 2, and the new ones go in
    // at 3.
    const long index = m_lvMenu->getIndex(tab);
    engine::ui::Layout* samples = getMenuLayoutEs(tab->getTag());
    // Open, the list is as wide as its samples: it lies over the canvas beside it.
    setListWidth(samples->getContentSize().width);
    m_lvMenu->insertCustomItem(samples, static_cast<std::size_t>(index + 1));
    // Measuring and scrolling wait for the scheduler's next run, after this method has put the
    // samples in. doLayout() then brings the list's inner size and the tab's position up to date
    // before they are read.
    m_lvMenu->scheduleOnce(
        [this, tab](float) {
            if (!m_lvMenu) return;
            m_lvMenu->doLayout();
            const float H = m_lvMenu->getContentSize().height;
            const float h = tab->getContentSize().height;
            const float I = m_lvMenu->getInnerContainerSize().height;
            // The height missing for the tab to reach the top of the list, counting each tab above
            // it as h. With a list 500 high, tabs of 60, tag 4 and content of 700, it is 500 + 240
            // - 700 = 40. A spacer of 40 makes the content 740, which leaves exactly 500 from the
            // tab's top down.
            const float x = H + h * static_cast<float>(tab->getTag()) - I;
            if (x > 0.0f) {
                engine::ui::Layout* spacer = engine::ui::Layout::create();
                spacer->setTag(kSpacerTag);
                spacer->setContentSize(engine::Size(m_lvMenu->getContentSize().width, x));
                m_lvMenu->pushBackCustomItem(spacer);
            }
            // The tab's top to the list's top.
            m_lvMenu->doLayout();
            // The container's y is measured from the bottom, so moving it to H - top brings the
            // tab's top edge to the height H. In the example above top is 740 - 240 = 500 and the
            // container moves to 0. A second layout is needed first because the spacer shifts the
            // items.
            const float top = tab->getBoundingBox().getMaxY();
            m_lvMenu->getInnerContainer()->runAction(
                engine::MoveTo::create(kScrollSeconds, engine::Vec2(0.0f, H - top)));
        },
        0.0f, "moveInner");
}

// Stacks the samples from the bottom up, which is why the names are walked backwards: the first
// name ends up on top. Names that yield no block are left out, and a group number out of range
// gives an empty strip 10 high. The caller has to put the returned layout into the list.
engine::ui::Layout* ProgrammingScene::getMenuLayoutEs(int group) {
    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setName(kMenuItemName);
    std::vector<ElementBase*> samples;
    if (group >= 0 && group < static_cast<int>(m_menuGroups.size())) {
        const std::vector<std::string>& names = m_menuGroups[static_cast<std::size_t>(group)].vecElementType;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (ElementBase* sample = ElementBase::createWithType(*name)) samples.push_back(sample);
        }
    }
    // The widest sample at the least scale sets the width, within the room beside the canvas
    // tools; every sample is then as large as that width lets it be, up to its full size.
    float widest = 0.0f;
    for (ElementBase* sample : samples) widest = std::max(widest, sample->getTouchRect().getMaxX());
    const float margins = kSampleLeft + kSampleRight;
    // With a menu width of 300, room for 500 and a widest sample of 800, the width is 800 * 0.5 +
    // 30 = 430. A widest sample of 200 asks for only 130, so the list stays at 300.
    const float width = std::max(m_menuWidth, std::min(m_paletteRoom, widest * kSampleMinScale + margins));
    float y = 0.0f;
    for (ElementBase* sample : samples) {
        sample->setEventListenerSwallow(false);
        const engine::Rect rect = sample->getTouchRect();
        // The right edge counts here, not the block's width, because the sample's origin is put at
        // kSampleLeft. In a list 430 wide the room is 400, so a right edge at 800 gives a scale of
        // 0.5 and ends at 20 + 400 = 420, leaving 10 clear. Samples that fit keep scale 1.
        const float room = width - margins;
        const float scale = rect.getMaxX() > room ? room / rect.getMaxX() : 1.0f;
        sample->setScale(scale);
        // Blocks hang down from their position: the sample's top sits at y + its height.
        y += rect.size.height * scale + 10.0f;
        // For a block reaching from -80 to 0 at scale 0.5, y goes from 0 to 50 and the block is
        // placed at 50. It then covers 10 to 50, and the next one starts 10 above it.
        sample->setPosition(engine::Vec2(kSampleLeft, y - rect.getMaxY() * scale));
        layout->addChild(sample, 1);
    }
    layout->setContentSize(engine::Size(width, y + 10.0f));
    if (!m_groupBackground.empty()) {
        if (auto* image = engine::ui::ImageView::create(m_groupBackground)) {
            image->setAnchorPoint(engine::Vec2::ZERO);
            image->setPosition(engine::Vec2::ZERO);
            // Stretched in width only, and left unscaled when the image reports no width, which
            // would otherwise mean a division by zero. At z 0 it stays behind the samples at 1.
            const float w = image->getContentSize().width;
            if (w > 0.0f) image->setScaleX(width / w);
            layout->addChild(image, 0);
        }
    }
    return layout;
}

// Slides the palette out or back in. m_menuMoving blocks a second slide until the first has ended:
// the moves are relative, so overlapping ones would leave the palette in the wrong place.
void ProgrammingScene::onTouchMoveMenu(engine::Ref* sender, TouchEventType event) {
    if (!ended(event) || !m_menuNode || m_menuMoving) return;
    play(kClick);
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (button) button->setTouchEnabled(false);
    m_menuMoving = true;
    if (button) {
        if (engine::Node* arrow = button->getChildByName("icon_arrow_1"))
            arrow->runAction(engine::RotateBy::create(kSlideSeconds, 180.0f));
    }
    // By the list's width now: an open group widens it.
    const float width = m_lvMenu ? m_lvMenu->getContentSize().width : m_menuWidth;
    const float dx = m_isMenuShown ? -width : width;
    m_menuNode->runAction(
        engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, engine::Vec2(dx, 0.0f)),
                                  engine::CallFunc::create([this, button]() {
                                      // Both flags are updated before setListWidth(), which moves
                                      // the palette only when it is hidden and at rest. If the
                                      // list grew from 300 to 430 while sliding out, the slide
                                      // ends 300 left of home and this call takes it to 430.
                                      m_isMenuShown = !m_isMenuShown;
                                      m_menuMoving = false;
                                      // A group reopened during the slide changed the width.
                                      if (m_lvMenu) setListWidth(m_lvMenu->getContentSize().width);
                                      if (button) button->setTouchEnabled(true);
                                  })}));
}

// Gives the widest the list may become, in the list's own units. It starts at the screen's right
// edge and moves left to the leftmost tool. With that tool at 900, the list's left edge at 40 and
// a scale of 1.25, the room is (900 - 10 - 40) / 1.25 = 680. The result is at least m_menuWidth.
float ProgrammingScene::paletteRoom(engine::Node* root) const {
    if (!m_lvMenu) return m_menuWidth;
    engine::Director* director = engine::Director::getInstance();
    float tools = director->getVisibleOrigin().x + director->getVisibleSize().width;
    auto leftOf = [&tools](engine::Node* node) {
        if (!node || !node->getParent()) return;
        // The bounding box is in the parent's space, so it is the parent that converts its corner
        // to world coordinates.
        const engine::Rect box = node->getBoundingBox();
        tools = std::min(tools, node->getParent()->convertToWorldSpace(box.origin).x);
    };
    for (const char* name : {"btn_add", "btn_minus", "btn_resetPos", "btn_clear"})
        leftOf(root->findChildByName(name));
    leftOf(m_runButton);
    const engine::Vec2 left = m_lvMenu->convertToWorldSpace(engine::Vec2::ZERO);
    // The length on screen of one unit of the list, which takes in the scales of all its parents.
    // At 0 or below, the division under it would make no sense, so the narrow width is used.
    const float scale = m_lvMenu->convertToWorldSpace(engine::Vec2(1.0f, 0.0f)).x - left.x;
    if (scale <= 0.0f) return m_menuWidth;
    return std::max(m_menuWidth, (tools - kToolsGap - left.x) / scale);
}

// The arrow is moved by the difference from the present width: going from 300 to 430 shifts it by
// 130, and going back shifts it by -130. Resizing the list by another route would leave the arrow
// and the backdrop behind. During a slide the palette's own position is left alone, and the end of
// the slide calls this again.
void ProgrammingScene::setListWidth(float width) {
    if (!m_lvMenu) return;
    const float before = m_lvMenu->getContentSize().width;
    const float height = m_lvMenu->getContentSize().height;
    m_lvMenu->setContentSize(engine::Size(width, height));
    m_lvMenu->setInnerContainerSize(engine::Size(width, m_lvMenu->getInnerContainerSize().height));
    // The collapse arrow stays at the list's right edge.
    if (m_collapseButton) m_collapseButton->setPositionX(m_collapseButton->getPositionX() + width - before);
    if (m_paletteBackdrop) m_paletteBackdrop->setContentSize(engine::Size(width, height));
    // Slid away, the whole list stays off the screen.
    if (m_menuNode && !m_isMenuShown && !m_menuMoving) m_menuNode->setPositionX(m_menuHomeX - width);
}

// Blinks the basket between red and white, 0.2 seconds each way. The tag marks a running blink, so
// repeated calls during a drag do not stack a second one.
void ProgrammingScene::startDeleteAction() {
    if (!m_basket || m_basket->getActionByTag(kDeleteActionTag)) return;
    engine::Action* blink = engine::RepeatForever::create(
        engine::Sequence::create({engine::TintTo::create(kTintSeconds, 255, 0, 0),
                                  engine::TintTo::create(kTintSeconds, 255, 255, 255)}));
    blink->setTag(kDeleteActionTag);
    m_basket->runAction(blink);
}

void ProgrammingScene::stopDeleteAction() {
    if (!m_basket || !m_basket->getActionByTag(kDeleteActionTag)) return;
    // Stopping the action freezes the tint wherever it has got to, so the plain colour is put back
    // by hand.
    m_basket->setColor(engine::Color3B(255, 255, 255));
    m_basket->stopActionByTag(kDeleteActionTag);
}

// Pass false when a drag starts and true when it ends. Each false needs its true, or the palette
// stays under the canvas and the canvas's window keeps covering the top of the screen. The z order
// is set on the palette's parent, the node that is a sibling of the canvas's window.
void ProgrammingScene::setLvMenuBgVisible(bool visible) {
    if (m_curTouchBtn && m_lvMenuBg) m_lvMenuBg->setVisible(visible);
    // While a block is dragged the palette goes under the canvas, so the block stays in sight
    // over it, and the canvas's window reaches over the delete area at the top.
    if (m_menuNode && m_menuNode->getParent())
        m_menuNode->getParent()->setLocalZOrder(visible ? kPaletteZ : kPaletteDragZ);
    fitCanvasArea(!visible);
}

// Sets the part of the screen in which the canvas shows. On a visible height of 600 the window
// ends at 490, or at 480 if the title line's lower edge is there; during a drag it takes the full
// 600. The lower left corner stays at the visible origin in both cases, so the blocks do not jump
// when the window grows. The height is kept at 1 or more.
void ProgrammingScene::fitCanvasArea(bool dragging) {
    if (!m_canvasArea || !m_canvasArea->getParent()) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    float top = origin.y + visible.height;
    if (!dragging) {
        top -= kBarDrop;
        if (m_titleLine && m_titleLine->getParent()) {
            const engine::Rect box = m_titleLine->getBoundingBox();
            top = std::min(top, m_titleLine->getParent()->convertToWorldSpace(box.origin).y);
        }
    }
    m_canvasArea->setPosition(m_canvasArea->getParent()->convertToNodeSpace(origin));
    AdaptUIManager::getInstance()->setWorldConentSize(
        m_canvasArea, engine::Size(visible.width, std::max(1.0f, top - origin.y)));
}

// Takes back what an overlay did to the title bar: its title, and its place above the other
// layers. Closing the help ends with this call.
void ProgrammingScene::resetBaseLayer() {
    if (auto* bar = dynamic_cast<QVBaseLayer*>(getChildByName(kTitleBarName))) {
        bar->initTitle(text("programmodel"));
        bar->setLocalZOrder(kTitleBarZ);
    }
    // The more panel the saved-program list lay over shows again.
    if (engine::Node* more = getChildByName(kMoreMaskName)) more->setVisible(true);
}

void ProgrammingScene::onTouchMore(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    initMoreMenu();
}

void ProgrammingScene::initMoreMenu() {
    // The mask doubles as the sign that the menu is open, so a second tap adds nothing. The panel
    // is the mask's child, and removing the mask takes it along.
    if (getChildByName(kMoreMaskName)) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    LayerMask* mask = LayerMask::create();
    if (!mask) return;
    mask->setName(kMoreMaskName);
    addChild(mask, kMoreMaskZ);
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kMoreLayout));
    if (!root) {
        engine::log("ProgrammingScene: layout %s could not be loaded", kMoreLayout);
        return;
    }
    mask->addChild(root, kMoreLayoutZ);
    engine::Node* bg = root->getChildByName("img_moreBg");
    adapt->setScaleScreenMin(root, true);
    if (bg) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        adapt->setWorldConentSize(bg, engine::Size(-1.0f, visible.height));
        const engine::Size size = bg->getContentSize();
        // Turns screen distances into the panel's own units. At a scale of 0.5 the close button's
        // 55 becomes 110 inside the panel, which again shows as 55 on the screen.
        const engine::Vec2 scale = adapt->getTrueScale(bg);
        if (engine::Node* close = bg->getChildByName("btn_close")) {
            close->setPosition(engine::Vec2(size.width - kCornerDistance / scale.x,
                                            size.height - kCornerDistance / scale.y));
        }
        if (engine::Node* title = bg->getChildByName("txt_title")) title->setPositionY(0.88f * size.height);
        if (engine::Node* list = bg->getChildByName("ls_btn")) list->setPositionY(0.45f * size.height);
    }
    // With its left top corner on the screen's right top corner, the panel lies just outside the
    // view. It slides in from here, and closing sends it back to the same point.
    const engine::Vec2 away = adapt->getToRTInByDis(root, 0, 0, AnchorPointLeftTop);
    root->setPosition(away);
    root->runAction(
        engine::MoveTo::create(kMoreSeconds, adapt->getToRTInByDis(root, 0, 0, AnchorPointRightTop)));
    GlobalFunction::StudioChangeLanguage(root);
    if (auto* close = child<engine::ui::Button>(bg, "btn_close")) {
        // Captures by value, since it runs long after this method has returned. The close button
        // is disabled first so that a second tap cannot start another slide, and the mask is
        // removed only when the slide is over.
        const auto slideAway = [this, close, root, away] {
            play(kBackSound);
            close->setEnabled(false);
            root->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kMoreSeconds, away), engine::CallFunc::create([this]() {
                     if (engine::Node* m = getChildByName(kMoreMaskName)) {
                         m->removeFromParentAndCleanup(true);
                     }
                 })}));
        };
        close->addTouchEventListener([slideAway](engine::Ref*, TouchEventType e) {
            if (ended(e)) slideAway();
        });
        // The back key closes the menu as its close button does, once.
        backkey::closeWith(mask, [mask, slideAway] {
            backkey::keep(mask);
            slideAway();
        });
    }
    using namespace std::placeholders;
    // If the panel or its list is missing, the null passes through child() and onEnd(), and the
    // buttons are simply not hooked up.
    engine::Node* list = bg ? bg->getChildByName("ls_btn") : nullptr;
    onEnd(child<engine::ui::Widget>(list, "btn_3"),
          std::bind(&ProgrammingScene::onTouchSaveFile, this, _1, _2));
    onEnd(child<engine::ui::Widget>(list, "btn_4"),
          std::bind(&ProgrammingScene::onTouchSaveAsFile, this, _1, _2));
    onEnd(child<engine::ui::Widget>(list, "btn_2"),
          std::bind(&ProgrammingScene::onTouchReadFile, this, _1, _2));
    onEnd(child<engine::ui::Widget>(list, "btn_1"),
          std::bind(&ProgrammingScene::onTouchInstruction, this, _1, _2));
}

// Lays the help over the editor as two children of the scene, the layout and the instruction list,
// and leaves an open more menu where it is underneath. The title bar is renamed and raised above
// them.
void ProgrammingScene::onTouchInstruction(engine::Ref*, TouchEventType event) {
    if (!ended(event)) return;
    play(kClick);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    if (auto* bar = dynamic_cast<QVBaseLayer*>(getChildByName(kTitleBarName))) {
        bar->initTitle(text("Instruction"));
        bar->setLocalZOrder(kTitleBarOverZ);
    }
    engine::Node* help =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kHelpLayout));
    if (!help) help = engine::Node::create();
    help->setName(kHelpLayerName);
    addChild(help, kHelpLayoutZ);
    InstructModelLayer* list = InstructModelLayer::create(true);
    if (list) {
        list->setName(kHelpListName);
        addChild(list, kHelpListZ);
    }
    // Placed inside the help layer at -1, the mask lies behind its content and goes away with it.
    if (LayerMask* mask = LayerMask::create()) help->addChild(mask, -1);
    adapt->setScaleScreenMin(help, true);
    adapt->setToScreenCentor(help);
    if (engine::Node* image = help->getChildByName("Image_1")) adapt->setFillScreen(image);
    if (engine::Node* image = help->getChildByName("Image_2")) {
        adapt->setScaleByScreenWidth(image, false);
        // One axis each again: the first call sets the distance from the top, the second centres
        // the image across the screen.
        image->setPosition(adapt->getToLTInByDis(image, -1, kBarDrop, AnchorPointCenter));
        image->setPosition(adapt->getToLTInByRatio(image, 0.5f, -1, AnchorPointCenter));
    }
    if (auto* close = child<engine::ui::Button>(help, "Button_1")) {
        close->setPosition(adapt->getToRTInByDis(close, kCornerDistance, kCornerDistance, AnchorPointCenter));
        // Shared by the close button and the back key. The two layers are found by name and
        // checked for null, so it does no harm if one of them is already gone. The title bar is
        // reset last.
        const auto closeHelp = [this] {
            play(kBackSound);
            if (engine::Node* layer = getChildByName(kHelpListName)) layer->removeFromParentAndCleanup(true);
            if (engine::Node* layer = getChildByName(kHelpLayerName)) layer->removeFromParentAndCleanup(true);
            resetBaseLayer();
        };
        close->addTouchEventListener([closeHelp](engine::Ref*, TouchEventType e) {
            if (ended(e)) closeHelp();
        });
        backkey::closeWith(help, closeHelp);
    }
}
