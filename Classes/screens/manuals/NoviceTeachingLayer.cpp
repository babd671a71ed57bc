/*
 * Builds a scrolling page of instruction sections and fills in its texts and pictures for the
 * current language. createScene puts the layer under a title bar; init calls helpTwoInit, which
 * loads the page and its section layouts, sizes the scroll view and ends with changeLanguage. The
 * tables here name a section by its index, and that same index selects its row in sections() and
 * its node in m_sections. A section whose layout fails to load stays null there and is passed over
 * when texts and pictures are set. The back button and a key release both leave through goBack.
 */
#include "screens/manuals/NoviceTeachingLayer.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/settings/SettingsPanel.h"

namespace {

// The order must match the rows of sections(), because these values index m_sections, which is
// filled in that order.
enum SectionIndex { kRocker = 0, kRockerSuv, kGyroscope, kTrajector, kProgramming };

// A paragraph: the node, its text key, its wrap width (0: 5/12 of the visible right edge)
// and its x as a fraction of the page width.
struct Paragraph {
    int section;
    const char* node;
    const char* key;
    float width;
    float x;
};
// A node missing from its section is skipped. With the visible right edge at 960, a width of 0
// wraps the text at 960 x 5 / 12 = 400 points.
constexpr Paragraph kParagraphs[] = {
    {kRocker, "Text_1", "Controller introduction left", 0.0f, 0.25f},
    {kRocker, "Text_2", "Controller introduction right", 0.0f, 0.75f},
    {kRockerSuv, "Text_1", "Controllersuv introduction left", 0.0f, 0.25f},
    {kRockerSuv, "Text_2", "Controllersuv introduction right", 0.0f, 0.75f},
    {kGyroscope, "Text_1", "Gyro introduction", 330.0f, 0.75f},
    {kTrajector, "Text_1", "Route introduction", 330.0f, 0.75f},
    {kProgramming, "Text_programming", "Programing introduction", 340.0f, 0.75f},
};
struct Picture {
    int section;
    const char* node;
    float x;
};
constexpr Picture kPictures[] = {
    {kRocker, "Image_1", 0.25f},
    {kRocker, "Image_2", 0.75f},
    {kRockerSuv, "Image_1", 0.25f},
    {kRockerSuv, "Image_2", 0.75f},
    {kGyroscope, "Image_2", 0.25f},
    {kTrajector, "Image_2", 0.25f},
    {kProgramming, "Image_programming", 0.25f},
};

}  // namespace

// y is measured from the bottom of the page, so the first section has the largest. The sections
// are 430 points apart, and five of them make up kPageHeight: 5 x 430 = 2150. Adding one means
// raising the other offsets, the page height and the array size together.
const std::array<NoviceTeachingLayer::Section, 5>& NoviceTeachingLayer::sections() {
    static const std::array<Section, 5> table = {{
        {"helpInterface/help2_rocker", 1720.0f, "rockermodel"},
        {"helpInterface/help2_rocker_suv", 1290.0f, "rockersuvmodel"},
        {"helpInterface/help2_gyroscope", 860.0f, "gyroscope"},
        {"helpInterface/help2_trajector", 430.0f, "pathmodel"},
        {"helpInterface/help2_programming", 0.0f, "programmodel"},
    }};
    return table;
}

// The title bar has the higher order, so it is drawn over the page that scrolls beneath it.
engine::Scene* NoviceTeachingLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (NoviceTeachingLayer* layer = NoviceTeachingLayer::create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("teaching"));
        scene->addChild(bar, 2);
    }
    return scene;
}

bool NoviceTeachingLayer::init() {
    if (!engine::Layer::init()) return false;
    addChild(SettingsPanel::titleSeparator(), 1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    helpTwoInit();
    return true;
}

// Without the page layout there is nothing to fill and the method stops; the key listener from
// init still lets the user leave. Without the scroll view the button and background are still set
// up, and changeLanguage returns at once.
void NoviceTeachingLayer::helpTwoInit() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!root) return;
    addChild(root);
    auto* back = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_back"));
    if (back) {
        back->addClickEventListener([this](engine::Ref*) { goBack(); });
    }
    m_scroll = dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    if (m_scroll) {
        m_scroll->setScrollBarEnabled(true);
        for (std::size_t i = 0; i < sections().size(); ++i) {
            engine::Node* section =
                engine::LayoutLoader::createNode(config->fullPathForSkin(sections()[i].layout));
            // The slot in m_sections stays null and the others keep their offsets, so the page
            // shows a gap instead of moving sections up.
            if (!section) continue;
            section->setPosition(engine::Vec2(0.0f, sections()[i].y));
            m_scroll->addChild(section);
            m_sections[i] = section;
        }
        // The inner size is what scrolls; the view's own size is set further down from the visible
        // height less 110 points.
        m_scroll->setInnerContainerSize(engine::Size(kPageWidth, kPageHeight));
    }
    if (back) {
        adapt->setScaleScreenMin(back, true);
        back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    }
    if (engine::Node* background = root->getChildByName("Image_1")) adapt->setFillScreen(background);
    if (m_scroll) {
        adapt->setScaleScreenMin(m_scroll, true);
        adapt->setWorldConentSize(m_scroll, engine::Size(visible.width, visible.height - 110.0f));
        // The top depends on both the inner height and the view's height, so the jump comes after
        // both are set.
        m_scroll->jumpToTop();
    }
    // Comes last because it places texts and pictures by the scroll view's width, which the lines
    // above may change.
    changeLanguage();
}

// Can be run again on a page already built: it only sets strings, widths, positions and one
// texture, and adds no nodes.
void NoviceTeachingLayer::changeLanguage() {
    if (!m_scroll) return;
    CultrureService* texts = CultrureService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const float rightEdge = director->getVisibleOrigin().x + director->getVisibleSize().width;
    // Positions are fractions of this width: at 960 points, 0.25 gives 240 and 0.75 gives 720, the
    // middles of the left and right halves.
    const float w = m_scroll->getContentSize().width;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i]) continue;
        if (auto* title = dynamic_cast<engine::ui::Text*>(m_sections[i]->getChildByName("Text_title"))) {
            title->ignoreContentAdaptWithSize(true);
            title->setString(texts->getString(sections()[i].titleKey));
            title->setPositionX(w / 2.0f);
        }
    }
    for (const Paragraph& p : kParagraphs) {
        engine::Node* section = m_sections[p.section];
        auto* text = section ? dynamic_cast<engine::ui::Text*>(section->getChildByName(p.node)) : nullptr;
        if (!text) continue;
        text->ignoreContentAdaptWithSize(true);
        // The fixed width makes the text wrap, and a height of 0 lets it grow with the length of
        // the translation.
        text->setTextAreaSize(engine::Size(p.width > 0.0f ? p.width : rightEdge * 5.0f / 12.0f, 0.0f));
        text->setString(texts->getString(p.key));
        text->setPositionX(w * p.x);
    }
    for (const Picture& p : kPictures) {
        engine::Node* section = m_sections[p.section];
        engine::Node* picture = section ? section->getChildByName(p.node) : nullptr;
        if (picture) picture->setPositionX(w * p.x);
    }
    engine::Node* programming = m_sections[kProgramming];
    if (auto* picture = programming ? dynamic_cast<engine::ui::ImageView*>(
                                          programming->getChildByName("Image_programming"))
                                    : nullptr) {
        // Lets the node take the size of the loaded picture, as the pictures of different
        // languages may differ in size.
        picture->ignoreContentAdaptWithSize(true);
        picture->loadTexture(config->fullPathForSkin(config->fullPathForLanguage("help_programSprite.png")));
    }
}

// Returns to the scene the manager holds as the previous one, so the page needs no knowledge of
// who opened it.
void NoviceTeachingLayer::goBack() {
    GameSceneManager* scenes = GameSceneManager::getInstance();
    scenes->changeCurScene(scenes->getPreScene(), GameSceneManager::kTransitionSlideIn);
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
}

// The key code is not looked at, so the release of any key leaves the page. If the cancel flag is
// set, this release only clears it and the page stays; the next one leaves.
void NoviceTeachingLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    goBack();
}
