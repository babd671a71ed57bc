/*
 * Builds a two-part settings screen: a scrolling list of categories on the left and a box on the
 * right that holds the chosen category's panel. buildFrame must come first, since it fills m_names
 * for buildList and creates m_container for showPanel. A finished tap on a row travels from
 * listViewCallback to selectCategory, which recolours the rows and hands the index to rowChosen.
 * Scrolling and the two arrow buttons meet in updateArrows, which shows one arrow at a time.
 */
#include "screens/SettingsHubLayer.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/SettingsPanel.h"

namespace {

const engine::Color4B kPlainText(255, 255, 255, 127);
const engine::Color4B kChosenText(220, 38, 38, 255);
constexpr const char* kRowBackground = "ui_leftList_bg.png";
constexpr const char* kArrow = "icon_arrow_config.png";
constexpr int kListZOrder = -2;

}  // namespace

SettingsHubLayer::SettingsHubLayer(const std::vector<Category>& rows, float listExtraWidth)
    : m_rows(rows), m_listExtraWidth(listExtraWidth) {}

void SettingsHubLayer::buildFrame() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    m_container = engine::Node::create();
    m_container->setTag(kPanelContainerTag);
    // Names are appended in row order because buildList reads m_names[i] for m_rows[i]; a second
    // run would add them all again.
    for (const Category& category : m_rows)
        m_names.push_back(CultrureService::getInstance()->getString(category.key));

    engine::Sprite* background = SettingsPanel::skinSprite("bg_onlyblackscene.png");
    addChild(background, -100);
    adapt->setFillScreen(background);

    engine::Sprite* separator = SettingsPanel::skinSprite("ui_line_setscene.png");
    separator->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setScaleByScreenWidth(separator, true);
    separator->setPosition(adapt->getToLTInByDis(separator, -1.0f, 110.0f, 1));
    separator->setPosition(adapt->getToLTInByRatio(separator, 0.5f, -1.0f, 1));
    addChild(separator);

    auto* back = engine::ui::Button::create(config->fullPathForSkin("button_common_back.png"),
                                            config->fullPathForSkin("button_back_002.png"));
    adapt->setMinScale(back, true);
    back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, 1));
    // Every touch event is passed on, not just the release, so backBtnClick has to tell them apart
    // by the number it gets.
    back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
        backBtnClick(sender, static_cast<int>(event));
    });
    addChild(back);

    engine::Sprite* box = SettingsPanel::skinSprite(SettingsPanel::kBoxPicture);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setMinScale(box, true);
    box->setPosition(adapt->getToRTInByRatio(box, 0.35f, 0.6f, 0));
    box->setName("panelBox");
    addChild(box);
    m_container->setPosition(engine::Vec2::ZERO);
    box->addChild(m_container);
}

// Marks the chosen row by colour and icon only; it neither opens a panel nor changes m_curIndex. A
// chosen value that matches no row leaves every row plain.
void SettingsHubLayer::buildList(int chosen) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Node* left = engine::Node::create();
    left->setName("leftNode");
    adapt->setMinScale(left, true);
    left->setPosition(adapt->getToLTInByRatio(left, 0.2f, 0.6f, 0));
    addChild(left);

    // This sprite is made just to be measured and is not added to the scene; its size sets both
    // the row size and the list size.
    const engine::Size row = SettingsPanel::skinSprite(kRowBackground)->getContentSize();
    m_listView = engine::ui::ListView::create();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setBounceEnabled(false);
    m_listView->setScrollBarEnabled(false);
    m_listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_listView->setPosition(engine::Vec2::ZERO);
    m_listView->setContentSize(engine::Size(row.width + m_listExtraWidth, row.height * kVisibleRows));
    left->addChild(m_listView, kListZOrder);

    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int tag = static_cast<int>(i);
        auto* item = engine::ui::Layout::create();
        item->setContentSize(row);
        item->setTag(tag);
        auto* rowBg = engine::ui::ImageView::create(config->fullPathForSkin(kRowBackground));
        rowBg->setAnchorPoint(engine::Vec2::ZERO);
        rowBg->setTouchEnabled(true);
        item->addChild(rowBg);
        engine::Sprite* icon = SettingsPanel::skinSprite(m_rows[i].greyIcon);
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        // Text and icon share a parent, so the icon's tag is offset by kIconTagBase; highlightRow
        // finds each of them by these tags.
        icon->setTag(kIconTagBase + tag);
        icon->setPosition(engine::Vec2(10.0f, row.height / 2.0f - 1.0f));
        item->addChild(icon);
        auto* text = engine::ui::Text::create(m_names[i], SettingsPanel::kBoldFont, 24.0f);
        text->setTouchEnabled(true);
        text->setTextColor(kPlainText);
        text->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        text->setPosition(engine::Vec2(50.0f, row.height / 2.0f));
        text->setTag(tag);
        item->addChild(text);
        m_listView->pushBackCustomItem(item);
        // The row must already be in the list, because highlightRow looks it up with getItem.
        if (tag == chosen) highlightRow(tag, true);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        listViewCallback(sender, static_cast<int>(event));
    });
    // The qualified call reaches the scroll listener, which ListView's own addEventListener hides;
    // row taps and scrolling are reported separately.
    m_listView->engine::ui::ScrollView::addEventListener(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType event) {
            selectedItemEventScrollView(sender, static_cast<int>(event));
        });

    const engine::Vec2 listAt = m_listView->getPosition();
    const engine::Size listSize = m_listView->getContentSize();
    m_btnBottom =
        engine::ui::Button::create(config->fullPathForSkin(kArrow), config->fullPathForSkin(kArrow));
    m_btnBottom->setName("btnBottom");
    m_btnBottom->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The arrow hangs from the list's bottom edge: the list is centred at its position, so a
    // height of 300 puts that edge 150 below.
    m_btnBottom->setPosition(engine::Vec2(listAt.x, listAt.y - listSize.height / 2.0f));
    m_btnBottom->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
        m_listView->jumpToBottom();
        updateArrows();
    });
    left->addChild(m_btnBottom, kListZOrder);
    m_btnTop = engine::ui::Button::create(config->fullPathForSkin(kArrow), config->fullPathForSkin(kArrow));
    m_btnTop->setName("btnTop");
    m_btnTop->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // Flipping happens around the anchor on the picture's top edge, so the arrow now extends
    // upward from the list's top edge.
    m_btnTop->setScaleY(-m_btnTop->getScaleY());  // the down arrow turned upside down
    m_btnTop->setPosition(engine::Vec2(listAt.x, listAt.y + listSize.height / 2.0f));
    m_btnTop->setVisible(false);
    m_btnTop->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
        m_listView->jumpToTop();
        updateArrows();
    });
    left->addChild(m_btnTop, kListZOrder);
}

// Adds the panel beside any already in the container, so a caller that swaps panels has to clear
// the old one first. An index out of range, a row without a create function or a null panel adds
// nothing.
void SettingsHubLayer::showPanel(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
    const Category& category = m_rows[index];
    if (!category.create) return;
    if (engine::Node* panel = category.create()) m_container->addChild(panel, category.zOrder);
}

engine::Node* SettingsHubLayer::getShownPanel() const {
    return m_container && !m_container->getChildren().empty() ? m_container->getChildren().front() : nullptr;
}

void SettingsHubLayer::highlightRow(int index, bool on) {
    engine::ui::Widget* item = m_listView->getItem(index);
    if (!item) return;
    if (auto* text = dynamic_cast<engine::ui::Text*>(item->getChildByTag(index))) {
        text->setTextColor(on ? kChosenText : kPlainText);
    }
    if (auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByTag(kIconTagBase + index))) {
        const char* name = on ? m_rows[index].yellowIcon : m_rows[index].greyIcon;
        const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(name);
        // A missing picture keeps the old texture, yet the name below still changes, so the name
        // tells the state asked for.
        if (engine::FileUtils::getInstance()->isFileExist(path)) icon->setTexture(path);
        icon->setName(name);
    }
}

void SettingsHubLayer::listViewCallback(engine::Ref*, int event) {
    // A tap also reports its start; reacting to the end alone selects the row once.
    if (event != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    selectCategory(static_cast<int>(m_listView->getCurSelectedIndex()));
}

void SettingsHubLayer::selectCategory(int index) {
    // Tapping the current row again does nothing: no sound and no call to rowChosen.
    if (index == m_curIndex) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
    m_curIndex = index;
    for (std::size_t i = 0; i < m_rows.size(); ++i) highlightRow(static_cast<int>(i), false);
    highlightRow(index, true);
    rowChosen(index);
}

void SettingsHubLayer::updateArrows() {
    const float listHeight = m_listView->getContentSize().height;
    const float innerHeight = m_listView->getInnerContainerSize().height;
    // The inner container's y goes from list height minus inner height at the top to 0 at the
    // bottom, and t is halfway. For a list of 300 and content of 500 that is -200 to 0 with t at
    // -100: at -150 the down arrow shows, at -50 the up arrow.
    const int t = static_cast<int>(listHeight - innerHeight) / 2;
    const bool scrolledDown = m_listView->getInnerContainerPosition().y > static_cast<float>(t);
    m_btnTop->setVisible(scrolledDown);
    m_btnBottom->setVisible(!scrolledDown);
}

void SettingsHubLayer::selectedItemEventScrollView(engine::Ref*, int) { updateArrows(); }
