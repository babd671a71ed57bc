/*
 * Shows a manual as a horizontal strip of page pictures, one sprite per file, and turns pages by
 * moving the strip node rather than the sprites. Page number, file list, sprites, shown paths and
 * fit scales share one index, so they have to be rebuilt together. A page change from a button, a
 * swipe or the directory goes through updateNodePosition, which queues the pictures around the new
 * page, after which pages left behind return to a placeholder. Touch handlers sort gestures into
 * tap, double tap, swipe, pan and pinch through a few shared flags, with a timer settling single
 * against double tap. The page reached is stored on exit and read again by init.
 */
#include "screens/manuals/ManualPageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "screens/manuals/ManualPromptLayer.h"
#include "app/base/JsonRead.h"

namespace {

// The folder is joined as it stands, so it has to bring its own trailing slash: "manual_1/" with
// the cover format and 4 gives "manual_1/Cover_004.png". A formatted name longer than 31
// characters would be cut to fit the buffer.
std::string formatted(const char* format, const std::string& folder, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, number);
    return folder + buffer;
}

// Whole units, as the strip's resting places are compared.
bool onPageBoundary(float x, float width) {
    // Both values lose their fraction first, so with a width of 1024 a strip at -2048.7 counts as
    // resting and one at -2047.9 does not. The zero test keeps the remainder from dividing by
    // zero.
    const int w = static_cast<int>(width);
    return w != 0 && static_cast<int>(x) % w == 0;
}

}  // namespace

// The order of the three loops is the reading order, and a number without a file is skipped. A
// page is therefore a position in this list and not the number in its file name: with two covers
// present, 001.png is page 2. Covers and bottoms count from 0, body pages from 1.
std::vector<std::string> ManualPageLayer::pageFiles(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> pages;
    auto add = [&](const std::string& path) {
        if (files->isFileExist(path)) pages.push_back(path);
    };
    for (int i = 0; i < kCoverCount; ++i) add(formatted("Cover_%03d.png", folder, i));
    for (int i = 1; i <= kBodyCount; ++i) add(formatted("%03d.png", folder, i));
    for (int i = 0; i < kBottomCount; ++i) add(formatted("Bottom_%03d.png", folder, i));
    return pages;
}

// Moves the middle of the three-page window inwards at both ends so that it still covers three
// pages. With 10 pages, page 0 gives 1 (pages 0 to 2) and page 9 gives 8 (pages 7 to 9). With one
// or two pages the window reaches past the list, and loadSprite skips those indices.
int ManualPageLayer::windowCentre(int page, int count) {
    if (page == 0) return 1;
    if (page == count - 1) return count - 2;
    return page;
}

// The offset is added to both distances, which damps the ratio when the fingers start close
// together; equal distances give the base back unchanged. The lower limit is exactly 1.0, and the
// touch code relies on that when it compares the scale with 1.0 to recognise an unzoomed page.
double ManualPageLayer::pinchScale(double base, double startDistance, double distance) {
    const double scale = base * (distance + kPinchOffset) / (startDistance + kPinchOffset);
    return std::max(1.0, std::min(kMaxScale, scale));
}

// If the viewer can't be created the caller still gets a scene, only an empty one. The tutorial
// lies over the viewer as its child for as long as the introduced flag reads false; the flag is
// only read here, not set.
engine::Scene* ManualPageLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    ManualPageLayer* viewer = ManualPageLayer::create();
    if (!viewer) return scene;
    scene->addChild(viewer);
    if (!engine::UserDefault::getInstance()->getBoolForKey(kIntroducedKey, false)) {
        if (ManualPromptLayer* tutorial = ManualPromptLayer::create()) viewer->addChild(tutorial, 1024);
    }
    return scene;
}

// The cache would keep the page pictures after the viewer is gone, so each is dropped by the same
// path it was loaded under.
ManualPageLayer::~ManualPageLayer() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& name : m_FileNameVector) cache->removeTextureForKey(name);
}

// The steps build on each other: the file list decides which saved page is valid, the layout
// supplies the nodes the strip and bar hang from, and the directory needs the finished strip for
// its page count.
bool ManualPageLayer::init() {
    if (!engine::Layer::init()) return false;
    NetRequest* net = NetRequest::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // This is the right edge of the visible area and also the distance between neighbouring pages.
    // Every strip position is a multiple of it, so changing it means rebuilding the strip.
    m_W = origin.x + visible.width;
    m_centre = engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    const float top = origin.y + visible.height;

    // Folder and title come from the shared request object, so the manual has to be chosen there
    // before the viewer is created.
    m_StoragePath = net->getManualUrl();
    m_title = net->getManualTitle();
    pushFilename();
    // A placeholder in the manual's own folder wins over the one from the current skin. The path
    // chosen also serves as the mark of an unloaded page in m_shown.
    const std::string own = m_StoragePath + kPlaceholder;
    m_placeholder =
        engine::FileUtils::getInstance()->isFileExist(own) ? own : config->fullPathForSkin(kPlaceholder);

    engine::Sprite* background = engine::Sprite::create(m_placeholder);
    if (!background) background = engine::Sprite::create();
    background->setPosition(m_centre);
    addChild(background, -100);

    const int count = static_cast<int>(m_FileNameVector.size());
    // The last page is stored under the manual's type, one value per manual. A manual may now have
    // fewer files than when it was saved: page 40 of a list that holds 30 starts again at 0.
    m_CurtagCount = engine::UserDefault::getInstance()->getIntegerForKey(net->getManualtype(), 0);
    if (count > 0 && (m_CurtagCount < 0 || m_CurtagCount > count - 1)) m_CurtagCount = 0;
    m_previousPage = m_CurtagCount;

    // A missing layout, or a missing node in it, is replaced by an empty node, so the rest of the
    // class can use m_pageNode and m_topBar without testing them. Only the bar's buttons are then
    // absent.
    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!root) root = engine::Node::create();
    addChild(root, -1);
    m_pageNode = root->getChildByName("Node_2");
    if (!m_pageNode) {
        m_pageNode = engine::Node::create();
        root->addChild(m_pageNode);
    }
    m_topBar = root->getChildByName("Node_1");
    if (!m_topBar) {
        m_topBar = engine::Node::create();
        root->addChild(m_topBar);
    }
    // A bar at y 0 is on screen and one at kBarHidden is out of sight. There is no separate flag:
    // toggleTopBar and doubleTap read the state from this position.
    m_topBar->setPosition(engine::Vec2(0.0f, kBarHidden));

    const engine::Size window = director->getWinSize();
    engine::LayerColor* barBack =
        engine::LayerColor::create(engine::Color4B(40, 40, 40, 255), window.width, window.height);
    barBack->setPosition(engine::Vec2(0.0f, 436.0f));
    m_topBar->addChild(barBack, -1);
    m_titleLabel = engine::Label::createWithTTF(m_title, "fonts/LanTing_Bold.ttf", 24.0f);
    m_titleLabel->setPosition(engine::Vec2(m_centre.x, top - 55.0f));
    m_topBar->addChild(m_titleLabel, 10);

    struct BarButton {
        const char* name;
        int tag;
        const char* textKey;
        float x;
        bool shown;
    };
    const BarButton buttons[] = {{"Button_back", kBackTag, nullptr, origin.x + 55.0f, true},
                                 {"Button_up", kUpTag, "previous page", m_W - 270.0f, false},
                                 {"Button_next", kNextTag, "next page", m_W - 171.0f, false}};
    // A button the layout lacks is skipped. The tag set here is what btncallback switches on, and
    // the back button has no text key, so it keeps the title from the layout.
    for (const BarButton& b : buttons) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_topBar->getChildByName(b.name));
        if (!button) continue;
        button->setTag(b.tag);
        if (b.textKey) button->setTitleText(CultrureService::getInstance()->getString(b.textKey));
        button->setVisible(b.shown);
        button->setPosition(engine::Vec2(b.x, top - 55.0f));
        button->addClickEventListener([this](engine::Ref* sender) { btncallback(sender); });
    }

    // The sprites have to exist before the strip is moved, since updateNodePosition does nothing
    // while there are no pages and takes m_curSprite from them.
    setSpritePosition(m_CurtagCount);
    updateNodePosition(m_CurtagCount, false);
    addBuildDirectoy();
    AdaptUIManager::getInstance()->setFillScreen(background);
    return true;
}

// Everything registered here is undone in onExit, so the pair can run again if the layer is
// entered a second time.
void ManualPageLayer::onEnter() {
    engine::Layer::onEnter();
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesBegan(t, e);
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesMoved(t, e);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesEnded(t, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyPressed(c, e); };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    LoginService::getInstance()->setCurmanualPageLayer(this);
    getVersion_manual();
}

// The service is cleared only if it still points here: during a scene change another viewer may
// already have entered and registered itself, and its entry must stay.
void ManualPageLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    LoginService* account = LoginService::getInstance();
    if (account->getCurmanualPageLayer() == this) account->setCurmanualPageLayer(nullptr);
    saveCurPage();
    engine::Layer::onExit();
}

// The key is the manual type at this moment, the one init reads from, so the type must not change
// while the viewer is open or the page lands under another manual.
void ManualPageLayer::saveCurPage() {
    engine::UserDefault::getInstance()->setIntegerForKey(NetRequest::getInstance()->getManualtype(),
                                                         m_CurtagCount);
}

void ManualPageLayer::pushFilename() {
    m_FileNameVector = pageFiles(m_StoragePath);
    // The first picture is wanted at once; have it in the cache before the strip is built.
    if (!m_FileNameVector.empty()) engine::TextureCache::getInstance()->addImage(m_FileNameVector.front());
}

engine::Sprite* ManualPageLayer::getPageSprite(int page) const {
    return page >= 0 && page < getPageCount() ? m_sprites[page] : nullptr;
}

// True only when the page's own picture is recorded as shown; a page on the placeholder, or one
// whose picture failed to load, gives false.
bool ManualPageLayer::isPageLoaded(int page) const {
    return page >= 0 && page < getPageCount() && m_shown[page] == m_FileNameVector[page];
}

// Swaps a page's picture and records it in m_shown, but only once the texture is really set. The
// placeholder is recorded even if it fails to load, so that an unloaded page doesn't go on
// counting as loaded and keep its texture in the cache.
void ManualPageLayer::showImage(int page, const std::string& path) {
    engine::Sprite* sprite = getPageSprite(page);
    if (!sprite) return;
    // A page whose picture fails to load stays on the placeholder.
    if (sprite->setTexture(path) || path == m_placeholder) m_shown[page] = path;
    // The picture brings its own size: a page drawn larger or smaller than the placeholder is
    // fitted to the screen again (a zoomed current page keeps its zoom).
    const engine::Size size = sprite->getContentSize();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (size.width <= 0.0f || size.height <= 0.0f || static_cast<std::size_t>(page) >= m_fit.size()) return;
    // The smaller ratio keeps the whole picture visible: on a 1024 by 768 screen a 2048 by 1024
    // picture gives 0.5 and 0.75, so 0.5 is used.
    m_fit[page] = std::min(visible.width / size.width, visible.height / size.height);
    const bool zoomed = page == m_CurtagCount && sprite == m_curSprite;
    sprite->setScale(m_fit[page] * (zoomed ? static_cast<float>(m_scale) : 1.0f));
}

// Builds the strip anew and resets the zoom. Only the given page gets its own picture at once; the
// rest start on the placeholder, so that opening a long manual doesn't load every page.
void ManualPageLayer::setSpritePosition(int page) {
    if (m_FileNameVector.empty()) {
        engine::log("vector is nullptr object!");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    m_touchArea = engine::Rect(director->getVisibleOrigin().x, director->getVisibleOrigin().y, visible.width,
                               visible.height);
    for (engine::Sprite* sprite : m_sprites) sprite->removeFromParent();
    m_sprites.clear();
    m_shown.clear();
    m_fit.clear();
    m_scale = 1.0;
    m_baseScale = 1.0;
    for (std::size_t i = 0; i < m_FileNameVector.size(); ++i) {
        const std::string& picture = static_cast<int>(i) == page ? m_FileNameVector[i] : m_placeholder;
        engine::Sprite* sprite = engine::Sprite::create(picture);
        if (!sprite) sprite = engine::Sprite::create();
        // An empty sprite has no size, and the fallback of 1 avoids a division by zero.
        const engine::Size size = sprite->getContentSize();
        const float fit = size.width > 0.0f && size.height > 0.0f
                              ? std::min(visible.width / size.width, visible.height / size.height)
                              : 1.0f;
        sprite->setScale(fit);
        m_fit.push_back(fit);
        // Page i sits i widths to the right, and moving the strip i widths left brings it to the
        // centre. With a width of 1024 and a centre of 512, page 3 is at 3584 and the strip goes
        // to -3072, which gives 512 on screen.
        sprite->setPosition(engine::Vec2(m_centre.x + m_W * static_cast<float>(i), m_centre.y));
        m_pageNode->addChild(sprite);
        m_sprites.push_back(sprite);
        m_shown.push_back(picture);
    }
    loadSprite(m_CurtagCount);
}

// Makes a page current and brings the strip to it. A page outside the list settles on the nearest
// end without any slide; this is how a swipe past the first or last page, asking for -1 or the
// page count, springs back.
void ManualPageLayer::updateNodePosition(int page, bool animated) {
    const int count = getPageCount();
    if (count == 0) {
        engine::log("vector empty");
        return;
    }
    if (page < 0) {
        m_CurtagCount = 0;
        m_pageNode->setPosition(engine::Vec2::ZERO);
        engine::log("ModelPageNode::out_of_range: vector min");
        return;
    }
    if (page > count - 1) {
        m_CurtagCount = count - 1;
        m_pageNode->setPosition(engine::Vec2(-m_W * static_cast<float>(count - 1), 0.0f));
        engine::log("ModelPageNode::out_of_range: vector max");
        return;
    }
    m_CurtagCount = page;
    loadSprite(page);
    m_curSprite = m_sprites[page];
    const engine::Vec2 target(-m_W * static_cast<float>(page), 0.0f);
    if (!animated) {
        m_pageNode->setPosition(target);
        return;
    }
    // An earlier slide has to stop first, or two moves would pull the strip to different targets.
    // The time follows the distance left: a full width takes a third of a second, half a width a
    // sixth.
    m_pageNode->stopAllActions();
    const float seconds = std::fabs(m_pageNode->getPositionX() - target.x) / (3.0f * m_W);
    m_pageNode->runAction(engine::EaseSineOut::create(engine::MoveTo::create(seconds, target)));
}

// Queues the page and its neighbours, each under a key of its own such as "load_5", so that one
// page's load can be cancelled without touching the others. Index and path are captured by value
// and compared again when the load runs, as the list may have changed by then.
void ManualPageLayer::loadSprite(int page) {
    const int count = getPageCount();
    if (count == 0) {
        engine::log("vector empty");
        return;
    }
    if (page < 0 || page > count - 1) {
        engine::log("index Beyond the scope of");
        return;
    }
    const int centre = windowCentre(page, count);
    for (int i = centre - 1; i <= centre + 1; ++i) {
        if (i < 0 || i >= count) continue;  // manuals of fewer than three pages
        const std::string path = m_FileNameVector[i];
        // Loaded on a later frame, as an asynchronous load completes; the page must still exist.
        scheduleOnce(
            [this, i, path](float) {
                if (i < getPageCount() && m_FileNameVector[i] == path) showImage(i, path);
            },
            0.0f, "load_" + std::to_string(i));
    }
    // The counter holds back unloading while the first window fills; init alone accounts for two
    // of these calls.
    ++m_loadCount;
    if (m_loadCount >= 3) removeSpriteByIndex(centre);
}

// Returns the page that just left the window to the placeholder. Going from page 4 to 5 the window
// is 4 to 6, so page 3 is dropped; going from 5 to 4 it is 3 to 5, so page 6 is dropped.
void ManualPageLayer::removeSpriteByIndex(int centre) {
    const int count = getPageCount();
    // At either end the window hasn't moved, so nothing is dropped and m_previousPage stays. Going
    // from page 0 to 1 and then 2 therefore gives a difference of 2, which is why the tests below
    // accept 2 as well as 1.
    if (centre == 1 || centre == count - 2) return;
    const int d = m_CurtagCount - m_previousPage;
    int unload = -1;
    if (d > 0 && d <= 2) unload = centre - 2;
    if (d < 0 && d >= -2) unload = centre + 2;
    if (unload >= 0 && unload < count) {
        // A load still waiting would put the picture back after the swap, so it is cancelled
        // first.
        unschedule("load_" + std::to_string(unload));
        showImage(unload, m_placeholder);
    }
    m_previousPage = m_CurtagCount;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // This has to follow the swap above, since only pages that no longer show their picture lose
    // their cached texture. Pages with a queued load are left alone because they are about to need
    // it.
    for (int i = 0; i < count; ++i) {
        if (!isPageLoaded(i) && !isScheduled("load_" + std::to_string(i)))
            cache->removeTextureForKey(m_FileNameVector[i]);
    }
}

// A directory in the manual's own folder comes first; otherwise two manuals are known by folder
// name. "files/manual_1/" loses its slash, leaves "manual_1" and gives the first of the two files.
// Any other folder gives an empty text, meaning no directory.
std::string ManualPageLayer::directoryFile(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(folder + "manualDirector.json")) return folder + "manualDirector.json";
    // The folder's own name, whole: manual_12 or manual_10003 is not manual 1.
    const std::string trimmed = folder.substr(0, folder.find_last_not_of('/') + 1);
    const std::string name = trimmed.substr(trimmed.rfind('/') + 1);  // npos + 1: the whole text
    if (name == "manual_1") return "manualDirector_1.json";
    if (name == "manual_2") return "manualDirector_2.json";
    return "";
}

// Returns false only if the text can't be parsed or one of the three top-level members is missing
// or of the wrong type. A faulty chapter doesn't fail the whole: one that isn't an object is
// skipped, a missing page becomes 0 and a missing text becomes empty.
bool ManualPageLayer::readDirectory(const std::string& text, bool english, std::string& name,
                                    std::vector<DirectoryChapter>& chapters) {
    chapters.clear();
    rapidjson::Document document;
    if (!jsonread::readJson(document, text) || !document.IsObject()) return false;
    const auto total = document.FindMember("totalSubDir");
    const auto list = document.FindMember("subDirect");
    const auto folder = document.FindMember("name");
    if (total == document.MemberEnd() || list == document.MemberEnd() || folder == document.MemberEnd() ||
        !total->value.IsInt() || !list->value.IsArray() || !folder->value.IsString()) {
        return false;
    }
    name = folder->value.GetString();
    auto textOf = [](const rapidjson::Value& chapter, const char* key) {
        const auto member = chapter.FindMember(key);
        return member != chapter.MemberEnd() && member->value.IsString()
                   ? std::string(member->value.GetString())
                   : std::string();
    };
    // The stated total is not relied on alone: 12 with a list of 9 reads 9. A negative total is
    // raised to 0 before the cast, as it would otherwise turn into a huge unsigned number.
    const rapidjson::SizeType count =
        std::min(static_cast<rapidjson::SizeType>(std::max(0, total->value.GetInt())), list->value.Size());
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const rapidjson::Value& chapter = list->value[i];
        if (!chapter.IsObject()) continue;
        DirectoryChapter entry;
        const auto pageMember = chapter.FindMember("page");
        entry.page =
            pageMember != chapter.MemberEnd() && pageMember->value.IsInt() ? pageMember->value.GetInt() : 0;
        entry.picture = textOf(chapter, "picture");
        // The file comes with a download: a picture name that leaves its folder gets no icon.
        entry.safe = entry.picture.find("..") == std::string::npos &&
                     (entry.picture.empty() || entry.picture[0] != '/');
        entry.title = textOf(chapter, english ? "groupEnName" : "groupName");
        chapters.push_back(entry);
    }
    return true;
}

// Turns the chapters into panel entries that jump to their page. With no directory file the text
// is empty, parsing fails and the bar is left without a panel, so directoryButton then returns
// null.
void ManualPageLayer::addBuildDirectoy() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string file = directoryFile(m_StoragePath);
    const bool own = file == m_StoragePath + "manualDirector.json";
    const std::string text =
        file.empty() ? std::string() : files->getStringFromFile(files->fullPathForFilename(file));
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish;
    std::string name;
    std::vector<DirectoryChapter> chapters;
    if (!readDirectory(text, english, name, chapters)) {
        engine::log("JSON Parse error");
        return;
    }
    std::vector<guideStruct> entries;
    for (const DirectoryChapter& chapter : chapters) {
        // Pictures follow their directory: one read from the manual's folder has its pictures
        // there, while the others look in a resource folder named by the directory itself.
        const std::string image = !chapter.safe ? std::string()
                                  : own         ? m_StoragePath + chapter.picture
                                                : files->fullPathForFilename(name + "/" + chapter.picture);
        const int page = chapter.page;
        // The page is captured by value because the loop's chapter is gone when the entry is
        // tapped. The action is autoreleased on creation, so without the extra reference it would
        // not last until then.
        engine::CallFunc* jump =
            engine::CallFunc::create([this, page]() { updateNodePosition(page, false); });
        jump->retain();  // the panel's reference
        entries.emplace_back(image, chapter.title, jump);
        m_directoryImages.push_back(image);
    }
    CultrureService* texts = CultrureService::getInstance();
    GuideBuildLayer* panel = GuideBuildLayer::create(entries, texts->getString("Menu"));
    // With no panel to take over the references, they have to be given back here.
    if (!panel) {
        for (const guideStruct& entry : entries) entry.action->release();
        return;
    }
    panel->setTag(kDirectoryTag);
    panel->setBuildManualCustom(texts->getString("directory"), getPageCount() - 1);
    m_topBar->addChild(panel, 12);
}

// The same tag is used twice, first for the panel in the bar and then for the button inside the
// panel, so the panel's open button has to carry the value of kDirectoryTag. Callers cast the
// result and test it, which covers null.
engine::Node* ManualPageLayer::directoryButton() const {
    engine::Node* panel = m_topBar ? m_topBar->getChildByTag(kDirectoryTag) : nullptr;
    return panel ? panel->getChildByTag(kDirectoryTag) : nullptr;
}

void ManualPageLayer::btncallback(engine::Ref* sender) {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    // The limits keep the buttons on the first and last page. With no pages the next button asks
    // for -1, which updateNodePosition ignores because it tests for an empty strip first.
    const int count = getPageCount();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kNextTag:
            updateNodePosition(std::min(m_CurtagCount + 1, count - 1), false);
            break;
        case kUpTag:
            updateNodePosition(std::max(m_CurtagCount - 1, 0), false);
            break;
        case kBackTag:
            GameSceneManager::getInstance()->changeCurScene(StateSetupManualLayer,
                                                            GameSceneManager::kTransitionSlideIn);
            break;
        default:
            break;
    }
}

// Starts a gesture afresh. A finger that lands while another is already moving may not drag alone,
// so a pinch whose fingers arrive one after the other doesn't turn into a swipe.
void ManualPageLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    m_lastBeginCount = touches.size();
    if (touches.size() == 1) m_tapCandidate = true;
    m_swiping = false;
    m_singleAllowed = !m_moving;
}

void ManualPageLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    m_moving = true;
    if (touches.size() > 2 || m_lastBeginCount >= 3) {
        m_tapCandidate = m_swiping = m_singleAllowed = false;
        return;
    }
    const int page = m_CurtagCount;
    if (touches.size() == 2) {
        m_tapCandidate = m_swiping = m_singleAllowed = false;
        // The distance is measured from where both fingers first touched, and the result is
        // applied to the scale at the end of the last gesture. Each move thus computes the zoom
        // anew instead of adding up small errors.
        m_startDistance = touches[0]->getStartLocation().distance(touches[1]->getStartLocation());
        const double distance = touches[0]->getLocation().distance(touches[1]->getLocation());
        m_scale = pinchScale(m_baseScale, m_startDistance, distance);
        if (m_curSprite) setManualScale(static_cast<float>(m_scale));
        m_pageNode->setPosition(engine::Vec2(-m_W * static_cast<float>(page), 0.0f));
        return;
    }
    engine::Touch* touch = touches.front();
    if (!m_singleAllowed || !m_touchArea.containsPoint(touch->getLocation())) return;
    // Until the finger has gone further than the slop the touch still counts as a tap. Beyond it
    // the gesture becomes a swipe on an unzoomed page and a pan on a zoomed one.
    if (touch->getLocation().distance(touch->getStartLocation()) > kTapSlop) {
        m_tapCandidate = false;
        if (m_scale == 1.0) m_swiping = true;
    }
    if (m_scale > 1.0 && !m_tapCandidate && m_curSprite) {
        // The page may move by half the screen times the extra scale, so a picture that fills the
        // screen never shows a gap at its edge. With a centre of 512 and a scale of 1.5 that is
        // 256 either way; at 2 it is 512.
        const float scaleExtra = static_cast<float>(m_scale - 1.0);
        const float pageX = m_centre.x + m_W * static_cast<float>(page);
        engine::Vec2 at = m_curSprite->getPosition() + touch->getDelta();
        at.x = std::max(pageX - m_centre.x * scaleExtra, std::min(pageX + m_centre.x * scaleExtra, at.x));
        at.y = std::max(m_centre.y - m_centre.y * scaleExtra,
                        std::min(m_centre.y + m_centre.y * scaleExtra, at.y));
        m_curSprite->setPosition(at);
    } else if (m_scale == 1.0 && m_swiping) {
        // The distance from the first touch decides the page when the finger lifts, while the
        // strip itself follows the step since the last event and stops at the first and last page.
        m_dragDistance = touch->getLocation().x - touch->getStartLocation().x;
        const float x = m_pageNode->getPositionX() + touch->getDelta().x;
        m_pageNode->setPositionX(std::max(getNodeMinPositionX(), std::min(0.0f, x)));
    }
}

void ManualPageLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    m_moving = false;
    // A tap counts only while the strip rests on a page, so touching it during a slide does
    // nothing. The first tap starts the timer and sets the pending flag; a second one clears the
    // flag, and updateOnce reads the outcome when the timer fires.
    if (touches.size() == 1 && m_touchArea.containsPoint(touches.front()->getLocation()) && m_tapCandidate &&
        isPageComplete()) {
        m_tapPosition = touches.front()->getLocation();
        if (!m_tapPending) {
            scheduleOnce([this](float dt) { updateOnce(dt); }, kTapSeconds, "updateOnce");
            m_tapPending = true;
        } else {
            m_tapPending = false;
        }
        if (auto* open = dynamic_cast<engine::ui::Widget*>(directoryButton())) open->setEnabled(false);
    }
    // A drag shorter than the threshold keeps the current page as target, so the strip slides
    // back. A long enough drag to the left from page 4 goes to 5, and one to the right goes to 3.
    if (m_swiping && m_scale == 1.0) {
        int target = m_CurtagCount;
        if (m_dragDistance <= -kSwipeThreshold) target = m_CurtagCount + 1;
        if (m_dragDistance >= kSwipeThreshold) target = m_CurtagCount - 1;
        m_dragDistance = 0.0f;
        updateNodePosition(target, true);
    }
    m_baseScale = m_scale;
}

// Runs when the tap timer ends. A flag still set means no second tap came, so it was a single tap,
// which moves the bar only on an unzoomed page. A cleared flag means a double tap, dropped if a
// finger is moving by now.
void ManualPageLayer::updateOnce(float) {
    if (m_tapPending) {
        m_tapPending = false;
        if (m_tapCandidate && m_scale == 1.0) toggleTopBar();
        return;
    }
    if (m_moving) return;
    doubleTap();
}

void ManualPageLayer::toggleTopBar() {
    // True when the bar is about to come down, not when it is already visible. A bar caught
    // halfway also has a position other than 0 and is therefore brought down.
    const bool showing = m_topBar->getPositionY() != 0.0f;
    const float target = showing ? 0.0f : kBarHidden;
    if (showing) {
        if (auto* open = dynamic_cast<engine::ui::Widget*>(directoryButton())) open->setEnabled(true);
    }
    m_topBar->stopAllActions();
    m_topBar->runAction(engine::MoveTo::create(kBarSeconds, engine::Vec2(0.0f, target)));
    engine::Director* director = engine::Director::getInstance();
    // The move started above hasn't changed the position yet, so the area is cut by where the bar
    // starts from. With a top of 768 and a start at 104 it is 664 high, which leaves out the strip
    // the bar slides into; with a start at 0 it is the full 768.
    const float top = director->getVisibleOrigin().y + director->getVisibleSize().height;
    // The bar's position at this moment: 104 while it was hidden, so the whole screen counts.
    m_touchArea = engine::Rect(0.0f, 0.0f, m_W, top - m_topBar->getPositionY());
}

// Switches between the fitted size and the largest zoom. Zooming in shifts the page against the
// tap by twice its distance from the centre: with a centre of 512, a tap at 712 moves the page 400
// to the left.
void ManualPageLayer::doubleTap() {
    if (!m_curSprite) return;
    const float pageX = m_centre.x + m_W * static_cast<float>(m_CurtagCount);
    const float fitted = m_fit[m_CurtagCount];
    engine::Vec2 target;
    if (m_scale == 1.0) {
        m_scale = kMaxScale;
        target = engine::Vec2(pageX + (m_centre.x - m_tapPosition.x) * 2.0f,
                              m_centre.y + (m_centre.y - m_tapPosition.y) * 2.0f);
    } else {
        // Zooming out puts the page back in its place at once, so only the change of size is seen
        // as an animation.
        m_scale = 1.0;
        m_baseScale = 1.0;
        target = engine::Vec2(pageX, m_centre.y);
        m_curSprite->setPosition(target);
    }
    m_curSprite->runAction(engine::MoveTo::create(kBarSeconds, target));
    m_curSprite->runAction(engine::ScaleTo::create(kBarSeconds, fitted * static_cast<float>(m_scale)));
    if (m_topBar->getPositionY() == 0.0f) {
        m_topBar->runAction(engine::MoveTo::create(kBarSeconds, engine::Vec2(0.0f, kBarHidden)));
    }
}

void ManualPageLayer::getVersion_manual() {
    NetRequest* net = NetRequest::getInstance();
    const std::string type = net->getManualtype();
    // Cuts the first seven characters, so "manual_12" leaves "12"; a type of seven characters or
    // fewer leaves an empty id.
    const std::string id = type.size() > 7 ? type.substr(7) : std::string();
    m_localVersion =
        engine::UserDefault::getInstance()->getStringForKey(("manual_version_" + id).c_str(), "");
    if (m_localVersion.empty()) m_localVersion = "1.2.0";
    if (!LoginService::getInstance()->compareString(m_localVersion, net->getSerVionForType(id))) {
        net->setIs_manual_update(-1);
        return;
    }
    const int number = NetRequest::leadingNumber(id);
    // The question appears shortly after entering, and the timer belongs to this layer. The
    // confirm action captures only the number and not the layer, so it doesn't depend on the
    // viewer still being there. Cancel has no action and leaves the update mark alone.
    scheduleOnce(
        [this, number](float) {
            engine::CallFunc* confirm = engine::CallFunc::create([number]() {
                NetRequest::getInstance()->setIs_manual_update(number);
                GameSceneManager::getInstance()->changeCurScene(StateSetupManualLayer,
                                                                GameSceneManager::kTransitionSlideIn);
            });
            CultrureService* texts = CultrureService::getInstance();
            PopMenu* dialog =
                PopMenu::create(texts->getString("prompt"), texts->getString("Whetherupdate"),
                                texts->getString("OK"), texts->getString("Cancel"), 2, confirm, nullptr);
            if (dialog) addChild(dialog, kDialogZOrder);
        },
        0.1f, "version");
}

// The key code isn't looked at, so releasing any key leaves the viewer. If the cancel flag is set,
// that one release only clears it and the viewer stays open.
void ManualPageLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->changeCurScene(StateSetupManualLayer,
                                                    GameSceneManager::kTransitionSlideIn);
}

// The strip's position when the last page is centred: with 5 pages of width 1024 it is -4096. It
// is the left limit for dragging, with 0 as the right one.
float ManualPageLayer::getNodeMinPositionX() const {
    return m_sprites.empty() ? 0.0f : -m_W * static_cast<float>(m_sprites.size() - 1);
}

engine::Vec2 ManualPageLayer::getCurSpriteStartPosition() const {
    return engine::Vec2(m_centre.x + m_W * static_cast<float>(m_CurtagCount), m_centre.y);
}

engine::Vec2 ManualPageLayer::getCurNodeStartPosition() const {
    return engine::Vec2(-m_W * static_cast<float>(m_CurtagCount), 0.0f);
}

bool ManualPageLayer::isPageComplete() const { return onPageBoundary(m_pageNode->getPositionX(), m_W); }

// Relative to the page's fitted size, so a page never shrinks below the screen.
void ManualPageLayer::setManualScale(float scale) {
    if (!m_curSprite) return;
    // The current page's fit is the base, so m_curSprite and m_CurtagCount have to refer to the
    // same page. At a scale of exactly 1 the page also returns to its place, which undoes any pan
    // made while it was zoomed.
    m_curSprite->setScale(m_fit[m_CurtagCount] * scale);
    if (scale == 1.0f) m_curSprite->setPosition(getCurSpriteStartPosition());
}
