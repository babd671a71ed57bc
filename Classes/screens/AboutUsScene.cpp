/*
 * Shows a list of four rows and opens what the chosen row stands for. init translates the keys
 * from entries(), initbtn makes one row per name, and a released row goes through listViewCallback
 * to choose, which uses the row index as an index into entries(). The car mode decides how a page
 * appears: the wireless car gets it as a tagged child of the running scene, the kit robot as a new
 * scene. pageReturn makes the matching way back, so both sides must agree on mode and tag.
 */
#include "screens/AboutUsScene.h"

#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "bridge/plugin/BluePlugin.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionSlideInT.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/LoginService.h"
#include "net/NetSettings.h"
#include "net/screens/WebPageLayer.h"
#include "screens/ConfigScene.h"
#include "update/VersioninformationScene.h"

namespace {

// These are positions in the table of entries() and also row indices in the list. Reordering the
// table means changing them too.
constexpr int kEntryVersion = 0;
constexpr int kEntryComment = 1;
constexpr int kEntryAgreement = 2;
constexpr int kEntryPrivacy = 3;

// The back action of a page opened from the panel; the page takes its reference.
engine::ActionInstant* pageReturn(int tag) {
    engine::CallFunc* back = engine::CallFunc::create([tag]() {
        engine::Director* director = engine::Director::getInstance();
        // The mode is read when the back action runs, not when the page is opened. As an overlay
        // the page is found by its tag and removed, and the scene below stays.
        if (ConfigDataManager::getInstance()->getCarMode() == CarModeWirelessCar) {
            if (engine::Scene* running = director->getRunningScene()) running->removeChildByTag(tag);
            return;
        }
        director->replaceScene(
            engine::TransitionSlideInT::create(AboutUsScene::kPageSeconds, ConfigScene::createScene()));
    });
    // create returns an autoreleased object; without this extra reference it could be gone before
    // the user presses back.
    back->retain();
    return back;
}

}  // namespace

// Built on the first call and kept for the whole run, so references into it stay valid. The first
// two entries have no path because choose handles them without a web page.
const std::vector<AboutUsScene::Entry>& AboutUsScene::entries() {
    static const std::vector<Entry> table = {
        {"VersionInformation", "", 0},
        {"AppComment", "", 0},
        {"UserAgreement", "HelpCenter/userAgreement", 1000},
        {"PrivacyPolicy", "HelpCenter/privacyStatement", 2000},
    };
    return table;
}

// The path is given without a leading slash: "feedback/userHelp" becomes the host, then
// "/feedback/userHelp?language=" and the current language. The language is appended as it is,
// without escaping.
std::string AboutUsScene::pageAddress(const std::string& path) {
    return makerWebHost() + "/" + path + "?language=" + ConfigDataManager::getInstance()->getCurLanguage();
}

engine::Scene* AboutUsScene::createScene() { return sceneWith(AboutUsScene::create(), ""); }

bool AboutUsScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    // Has to come before initbtn, which creates as many rows as there are names. Table order is
    // kept, so row 2 is entry 2.
    for (const Entry& entry : entries())
        m_names.push_back(CultrureService::getInstance()->getString(entry.key));
    initbtn();
    m_plugin = BluePlugin::create();
    return true;
}

void AboutUsScene::initbtn() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size box = boxSize();
    // These two sprites are only measured and never added to the layer; the rows below create
    // their own.
    engine::Sprite* measureButton = skinSprite("btn_transparent.png");
    engine::Sprite* measureLine = skinSprite("ui_setlanguage_line1.png");
    const engine::Size button = measureButton->getContentSize();
    const engine::Size line = measureLine->getContentSize();

    m_listView = engine::ui::ListView::create();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setBounceEnabled(false);
    m_listView->setScrollBarEnabled(false);
    m_listView->setAnchorPoint(engine::Vec2::ZERO);
    // The list is as wide as the separator line, and with its anchor at the lower left,
    // subtracting half that width centres it in the box.
    m_listView->setPosition(
        engine::Vec2(box.width / 2.0f - line.width / 2.0f, box.height / 2.0f - 2.0f * button.height + 5.0f));
    m_listView->setContentSize(engine::Size(line.width, (button.height + line.height + 2.0f) * 3.4f));
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        auto* row = engine::ui::Layout::create();
        row->setTag(static_cast<int>(i));
        row->setContentSize(button);
        auto* rowButton = engine::ui::Button::create(config->fullPathForSkin("btn_transparent.png"),
                                                     config->fullPathForSkin("btn_transparent1.png"));
        rowButton->setTouchEnabled(true);
        rowButton->setTag(static_cast<int>(i));
        rowButton->setAnchorPoint(engine::Vec2::ZERO);
        rowButton->setPosition(engine::Vec2::ZERO);
        row->addChild(rowButton);
        // Sits at the row's origin, so each row draws the line along its own bottom edge.
        engine::Sprite* separator = skinSprite("ui_setlanguage_line1.png");
        separator->setAnchorPoint(engine::Vec2::ZERO);
        row->addChild(separator);
        auto* text = engine::ui::Text::create(m_names[i], kRegularFont, 22.0f);
        text->setTextColor(engine::Color4B(255, 255, 255, 255));
        text->setName("label");
        text->setPosition(engine::Vec2(button.width / 2.0f, button.height / 2.0f));
        row->addChild(text);
        m_listView->pushBackCustomItem(row);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        listViewCallback(sender, static_cast<int>(event));
    });
    addChild(m_listView);

    // The rows bring only their bottom lines, so the upper edge of the list needs this one. It is
    // a child of the layer, not of the list, and so stays put when the list scrolls.
    engine::Sprite* top = skinSprite("ui_setlanguage_line1.png");
    const engine::Vec2 at = m_listView->getPosition();
    const engine::Size size = m_listView->getContentSize();
    top->setPosition(engine::Vec2(at.x + size.width / 2.0f, at.y + size.height + line.height));
    addChild(top, 100);
}

void AboutUsScene::listViewCallback(engine::Ref*, int event) {
    // A selection reports its start as well as its end; acting on the end alone opens the page
    // once per tap.
    if (event != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    choose(static_cast<int>(m_listView->getCurSelectedIndex()));
}

// An index outside 0..3 plays the click and is logged, but opens nothing.
void AboutUsScene::choose(int index) {
    AudioCache::getInstance()->playEffect(kClickSound);
    engine::log("index:%d", index);
    switch (index) {
        case kEntryVersion:
            openVersionInformation();
            break;
        case kEntryComment:
            // The plugin is created last in init; without one the row does nothing more.
            if (m_plugin) m_plugin->appComment();
            break;
        case kEntryAgreement:
            openPage(entries()[index].key, entries()[index].path, entries()[index].overlayTag);
            break;
        case kEntryPrivacy: {
            // Checked before the delay, so a refused request schedules nothing. openPage repeats
            // the check only for the agreement's tag.
            if (!LoginService::getInstance()->getNetRequestStateOfNode(
                    engine::Director::getInstance()->getRunningScene()))
                return;
            // A copy, captured by value below, so the delayed call does not depend on this stack
            // frame.
            const Entry entry = entries()[index];
            afterDelay(kPrivacyDelay, [this, entry]() { openPage(entry.key, entry.path, entry.overlayTag); });
            break;
        }
        default:
            break;
    }
}

// Modes other than the kit robot and the wireless car open nothing.
void AboutUsScene::openVersionInformation() {
    const int mode = ConfigDataManager::getInstance()->getCarMode();
    if (mode == CarModeKitRobot) {
        GameSceneManager::getInstance()->changeCurScene(StateVersioninformationScene,
                                                        GameSceneManager::kTransitionMoveIn);
    } else if (mode == CarModeWirelessCar) {
        // The wireless car lays the version layer over its own scene.
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        VersioninformationScene* layer = VersioninformationScene::create();
        if (running && layer) {
            layer->setTag(VersioninformationScene::kCarTag);
            running->addChild(layer, VersioninformationScene::kCarZOrder);
        }
    }
}

// The tag has two uses: it marks the overlay, and pageReturn uses it to remove that overlay, so
// both must receive the same value.
void AboutUsScene::openPage(const char* titleKey, const std::string& path, int tag) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // The agreement checks here; the privacy statement checked before its delay.
    if (tag == entries()[kEntryAgreement].overlayTag &&
        !LoginService::getInstance()->getNetRequestStateOfNode(running))
        return;
    const std::string title = CultrureService::getInstance()->getString(titleKey);
    const int carMode = ConfigDataManager::getInstance()->getCarMode();
    // pageReturn is called inside the branches, so no retained action is created in a mode that
    // opens no page.
    if (carMode == CarModeWirelessCar) {
        UserWebView* page = UserWebView::create(title, pageAddress(path), pageReturn(tag));
        if (page && running) {
            page->setTag(tag);
            running->addChild(page, 9999);
        }
    } else if (carMode == CarModeKitRobot) {
        engine::Scene* page = UserWebView::createScene(title, pageAddress(path), pageReturn(tag));
        director->replaceScene(engine::TransitionMoveInB::create(kPageSeconds, page));
    }
}

// Serves buttons identified by their own tags, 10 to 50, which are unrelated to the row indices
// and to overlayTag. Tag 30 goes to the version information and is therefore absent from kLinks.
void AboutUsScene::webcallback(engine::Ref* sender, int event) {
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    struct Link {
        int tag;
        const char* titleKey;
        const char* path;
    };
    static const Link kLinks[] = {{10, "UserAgreement", "HelpCenter/userAgreement"},
                                  {20, "PrivacyPolicy", "HelpCenter/privacyStatement"},
                                  {40, "CommonProblems", "feedback/userHelp"},
                                  {50, "UserFeedback", "Feedback/index"}};
    // The cast is unchecked, so the sender must be a node.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == 30) {
        openVersionInformation();
        return;
    }
    for (const Link& link : kLinks) {
        // The tags in the table are distinct, so at most one link matches and the loop needs no
        // break.
        if (link.tag != tag) continue;
        if (!LoginService::getInstance()->getNetRequestStateOfNode(
                engine::Director::getInstance()->getRunningScene()))
            return;
        engine::Scene* page =
            UserWebView::createScene(CultrureService::getInstance()->getString(link.titleKey),
                                     pageAddress(link.path), pageReturn(tag));
        engine::Director::getInstance()->replaceScene(engine::TransitionMoveInB::create(kPageSeconds, page));
    }
}

void AboutUsScene::versioninformation(engine::Ref*, int event) {
    if (event == static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) openVersionInformation();
}
