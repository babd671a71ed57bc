/*
 * Runs the hall as a chain of requests and replies. Once the entry transition is over the screen
 * registers and asks for the categories; loadListOfHall fills the left list and requests a page of
 * the chosen category, and loadDetailOfHall then redraws the right side through addProgramDetail.
 * A category click, a page button or a typed number only changes s_curKindNum or m_curPage and
 * sends another request, so the tiles change when the reply arrives. m_contentHeight is shared by
 * the drawing methods and has to be final before tiles are placed.
 */
#include "screens/hall/ProgramHallScene.h"

#include <cstdlib>
#include <string>

#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/ColorEdit.h"
#include "app/FitText.h"
#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "net/NetRequest.h"
#include "screens/hall/HallNode.h"

namespace {

constexpr const char* kBackSound = "backbtn.wav";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
// Room left at the ends of a category row.
constexpr float kNameMargin = 10.0f;
constexpr const char* kPageField = "hall_boxSel.png";
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kRed(255, 0, 0, 255);

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Falls back to an empty node, so callers can search for children without checking the root first.
engine::Node* loadLayout(const char* name) {
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(name));
    return root ? root : engine::Node::create();
}

// Each node is placed by its centre; the gap is between the facing edges.
void placeBeside(engine::Node* node, const engine::Node* of, float gap, bool left) {
    // With either node missing, the node keeps its place from the layout.
    if (!node || !of) return;
    // Example: a box at x 100, 40 wide, and a node 20 wide to its left with gap 13 give half 30
    // and x 57. The node then ends at 67 and the box begins at 80.
    const float half = (node->getContentSize().width + of->getContentSize().width) / 2.0f;
    const float x = left ? of->getPositionX() - gap - half : of->getPositionX() + gap + half;
    node->setPositionX(x);
}

// The page controls that lead nowhere are dark and take no touch.
void dim(engine::Node* button, engine::Node* label) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(button)) {
        b->setBright(false);
        b->setEnabled(false);
    }
    // 51 of 255 is one fifth of full opacity. The label is used unchecked, so the caller must pass
    // one that exists; hidePageButton sees to that.
    label->setOpacity(51);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(label)) w->setTouchEnabled(false);
}

}  // namespace

// An index into the category list, not a category id. The list may be shorter on a later reply, so
// it is compared with m_kindCount before use.
int ProgramHallScene::s_curKindNum = 0;

int ProgramHallScene::pageCountOf(int total) {
    // 16 programs give 2 pages, 17 give 2 + 1 = 3, and 0 give 0.
    return total / kTilesPerPage + (total % kTilesPerPage != 0 ? 1 : 0);
}

int ProgramHallScene::pageOfInput(const std::string& typed, int current, int pageCount) {
    // An empty field keeps the current page. With 5 pages, "0" gives 1, "3" gives 3 and "99" gives
    // 5; text that is no number reads as 0 and so gives 1.
    if (typed.empty()) return current;
    int number = std::atoi(typed.c_str());
    if (number < 1) number = 1;
    return number < pageCount ? number : pageCount;
}

engine::Scene* ProgramHallScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ProgramHallScene* hall = ProgramHallScene::create()) scene->addChild(hall, 0);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("ProgramHall"));
        scene->addChild(bar, 2);
    }
    return scene;
}

ProgramHallScene::~ProgramHallScene() {
    HallDataManager* hall = HallDataManager::getInstance();
    // Clears the entry only when it still points here, as onExit does, for a screen destroyed
    // while registered.
    if (hall->getProgramHallLayer() == this) hall->setProgramHallLayer(nullptr);
}

bool ProgramHallScene::init() {
    if (!engine::Layer::init()) return false;
    initWebUi();
    return true;
}

// Runs first in initWebUi. The page count stays 1 until loadDetailOfHall learns the real total.
void ProgramHallScene::initData() {
    m_tileOriginX = kTileOriginX;
    m_tileTopOffset = kTileTopOffset;
    m_contentHeight = 0.0f;
    m_curPage = 1;
    m_pageCount = 1;
    m_highlighted = nullptr;
}

void ProgramHallScene::initNotWebUi() { initWebUi(); }

void ProgramHallScene::requestKindOfList() { NetRequest::getInstance()->programHallList(); }

void ProgramHallScene::initWebUi() {
    initData();
    engine::Node* root = loadLayout(kLayout);
    addChild(root, 1);
    addChild(ClipLayer::create(), 1024);

    if (auto* back = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_back"))) {
        back->addClickEventListener([](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kBackSound);
            GameSceneManager::getInstance()->home();
        });
    }
    m_listView = dynamic_cast<engine::ui::ListView*>(root->getChildByName("ListView_left"));
    // The other methods use m_listView without a null check, so a list is made here when the
    // layout has none. The scroll view below is handled the same way.
    if (!m_listView) {
        m_listView = engine::ui::ListView::create();
        root->addChild(m_listView);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        selectedItemEvent(sender, type);
    });
    m_listView->setScrollBarEnabled(false);
    m_listView->setTouchEnabled(true);

    m_scrollView = dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    if (!m_scrollView) {
        m_scrollView = engine::ui::ScrollView::create();
        root->addChild(m_scrollView);
    }
    m_scrollView->setScrollBarColor(engine::Color3B(255, 255, 255));
    m_scrollView->setScrollBarOpacity(25);
    m_scrollView->setScrollBarPositionFromCornerForVertical(engine::Vec2(6.0f, 6.0f));
}

void ProgramHallScene::addBottomPrompt() {
    const engine::Size area = m_scrollView->getContentSize();
    if (engine::Sprite* line = engine::Sprite::create(
            ConfigDataManager::getInstance()->fullPathForSkin("hall_Slider_bottom.png"))) {
        line->setPosition(engine::Vec2(area.width * 0.5f, 60.0f));
        m_scrollView->addChild(line);
    }
    engine::Label* prompt = engine::Label::createWithTTF(text("pullBottom"), kFont, 17.0f);
    prompt->setTextColor(engine::Color4B(128, 128, 128, 255));
    prompt->setPosition(engine::Vec2(area.width * 0.5f, 30.0f));
    m_scrollView->addChild(prompt);
    m_contentHeight += 119.0f;
}

void ProgramHallScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Registered before the request goes out, because the reply is delivered through this entry.
    HallDataManager::getInstance()->setProgramHallLayer(this);
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() != -1)
        NetRequest::getInstance()->programHallList();
}

void ProgramHallScene::onExit() {
    HallDataManager* hall = HallDataManager::getInstance();
    // Leaves the entry alone if another hall screen has taken it over.
    if (hall->getProgramHallLayer() == this) hall->setProgramHallLayer(nullptr);
    engine::Layer::onExit();
}

// Takes the category reply: rebuilds the rows from nothing, then asks for the programs of the
// category chosen last. That second request is what leads to the first tiles.
void ProgramHallScene::loadListOfHall(int count) {
    m_kindCount = count;
    m_listView->removeAllItems();
    HallDataManager* hall = HallDataManager::getInstance();
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish;
    const float width = m_listView->getContentSize().width;
    // Bounded by the announced count and by what the manager holds, so a count that is too high
    // reads no missing entry.
    for (int i = 0; i < count && i < hall->getListOfHallSize(); ++i) {
        const pallList category = hall->getListOfHallIndex(i);
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setTouchEnabled(true);
        // The first row is 105 high and the others 70, but the label stays at y 35 in each. That
        // is the middle of a normal row, and in the first it leaves the extra 35 above the name.
        const float height = i == 0 ? kFirstItemHeight : kItemHeight;
        item->setContentSize(engine::Size(width, height));
        engine::Label* label =
            engine::Label::createWithTTF(english ? category.enName : category.chName, kFont, 18.0f);
        label->setTextColor(kWhite);
        fittext::fitLabel(label, width - kNameMargin);
        label->setPosition(engine::Vec2(width * 0.5f, 35.0f));
        // addProgramDetail finds the label again by this tag, so it must equal the row's index in
        // the list.
        label->setTag(i);
        item->addChild(label);
        m_listView->pushBackCustomItem(item);
    }
    // If category 6 was chosen earlier and only 4 categories arrive now, the choice falls back to
    // the first.
    if (s_curKindNum >= m_kindCount) s_curKindNum = 0;
    requestProDetailOfId(s_curKindNum, m_curPage);
}

// Sends the request only; the answer arrives in loadDetailOfHall.
void ProgramHallScene::requestProDetailOfId(int categoryIndex, int page) {
    HallDataManager* hall = HallDataManager::getInstance();
    // Also covers an empty list, where even index 0 is out of range and nothing is sent.
    if (categoryIndex < 0 || categoryIndex >= hall->getListOfHallSize()) return;
    NetRequest::getInstance()->programHallDetail(hall->getListOfHallIndex(categoryIndex).typeID,
                                                 std::to_string(page));
}

void ProgramHallScene::selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) {
    // The list reports several stages of a selection; acting on the end alone gives one request
    // per click.
    if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    if (!list) return;
    const int index = static_cast<int>(list->getCurSelectedIndex());
    // A negative index means no row is selected, and a click on the category already shown sends
    // nothing.
    if (index < 0 || index == s_curKindNum) return;
    AudioCache::getInstance()->playEffect(kClickSound);
    s_curKindNum = index;
    // The old page number belongs to the category just left, which may have more pages than the
    // new one.
    m_curPage = 1;
    requestProDetailOfId(s_curKindNum, m_curPage);
}

// The total counts the programs of the whole category, while the tiles of this page are counted
// from the manager's detail list. The page count must be set before addProgramDetail, since the
// page controls compare m_curPage with it.
void ProgramHallScene::loadDetailOfHall(int total) {
    m_pageCount = pageCountOf(total);
    if (s_curKindNum >= m_kindCount) s_curKindNum = 0;
    addProgramDetail(s_curKindNum);
}

void ProgramHallScene::addProgramDetail(int categoryIndex) {
    if (m_highlighted) m_highlighted->setTextColor(kWhite);
    m_highlighted = nullptr;
    if (engine::ui::Widget* item = m_listView->getItem(static_cast<std::size_t>(categoryIndex))) {
        // The row's index serves as the label's tag, as set in loadListOfHall. Without a match
        // nothing is highlighted.
        m_highlighted = dynamic_cast<engine::Label*>(item->getChildByTag(categoryIndex));
        if (m_highlighted) m_highlighted->setTextColor(kRed);
    }

    // Removes the old page controls along with the tiles; addDirector builds new ones for each
    // reply.
    m_scrollView->removeAllChildrenWithCleanup(true);
    m_scrollView->jumpToTop();
    const engine::Size area = m_scrollView->getContentSize();
    const int count = HallDataManager::getInstance()->getDetailHallSize();
    // 8 tiles give 7 / 4 + 1 = 2 rows and 4 give 1. With 0 tiles, -1 / 4 is cut to 0, so one row's
    // height is still reserved.
    const int rows = (count - 1) / kTilesPerRow + 1;
    m_contentHeight = area.height * 0.5f * static_cast<float>(rows);
    // Must come before the size is set and the tiles are placed, because it adds the height of the
    // controls to m_contentHeight.
    addDirector();
    // In an area 600 high, one row needs 300 + 142 = 442 and is raised to 600, so its tiles still
    // start at the top; two rows need 742 and scroll.
    if (m_contentHeight < area.height) m_contentHeight = area.height;
    m_scrollView->setInnerContainerSize(engine::Size(area.width, m_contentHeight));
    for (int i = 0; i < count; ++i) {
        HallNode* tile = HallNode::create(i);
        // The position depends on i, so a tile that fails leaves its place empty and the others do
        // not move up.
        if (!tile) continue;
        // Heights are measured down from the top of the content. With area height 600 and content
        // height 742, tile 5 is in column 1, row 1: x = 121 + 197 = 318, y = 742 - 117 - 290 =
        // 335.
        tile->setPosition(
            engine::Vec2(m_tileOriginX + static_cast<float>(i % kTilesPerRow) * kColumnStep,
                         m_contentHeight - m_tileTopOffset -
                             (area.height * 0.5f - 10.0f) * static_cast<float>(i / kTilesPerRow)));
        m_scrollView->addChild(tile);
    }
    // Repeated because the inner size has changed since the first jump.
    m_scrollView->jumpToTop();
}

// Does not check the range; each caller passes a page it has already compared with the limits.
void ProgramHallScene::goToPage(int page) {
    m_curPage = page;
    requestProDetailOfId(s_curKindNum, m_curPage);
}

// Builds the page controls at the bottom of the content: y 71 is half of their height of 142.
// Texts are set first, then the parts are placed, then the number field replaces its box, and last
// the dead ends are dimmed.
void ProgramHallScene::addDirector() {
    const engine::Size area = m_scrollView->getContentSize();
    engine::Node* director = loadLayout(kDirectorLayout);
    director->setPosition(engine::Vec2(area.width * 0.5f, kDirectorY));
    director->setName(kDirectorName);
    m_scrollView->addChild(director);
    m_contentHeight += kDirectorHeight;

    if (auto* left = dynamic_cast<engine::ui::Button*>(director->getChildByName("Button_left"))) {
        left->addClickEventListener([this](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kClickSound);
            if (m_curPage > 1) {
                goToPage(m_curPage - 1);
            } else {
                m_curPage = 1;
            }
        });
    }
    if (auto* right = dynamic_cast<engine::ui::Button*>(director->getChildByName("Button_right"))) {
        right->addClickEventListener([this](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kClickSound);
            if (m_curPage < m_pageCount) {
                goToPage(m_curPage + 1);
            } else {
                m_curPage = m_pageCount;
            }
        });
    }
    auto* first = dynamic_cast<engine::ui::Text*>(director->getChildByName("Text_first"));
    auto* last = dynamic_cast<engine::ui::Text*>(director->getChildByName("Text_last"));
    if (first) {
        first->setString(text("home page"));
        first->setTouchEnabled(true);
        first->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Only a finished touch counts, and on page 1 there is nowhere to go, so no sound is
            // played and nothing is requested.
            if (type != engine::ui::Widget::TouchEventType::ENDED || m_curPage == 1) return;
            AudioCache::getInstance()->playEffect(kClickSound);
            goToPage(1);
        });
    }
    if (last) {
        last->setString(text("endpage"));
        last->setTouchEnabled(true);
        last->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED || m_curPage == m_pageCount) return;
            AudioCache::getInstance()->playEffect(kClickSound);
            goToPage(m_pageCount);
        });
    }
    auto* pageText = dynamic_cast<engine::ui::Text*>(director->getChildByName("Text_page"));
    auto* noText = dynamic_cast<engine::ui::Text*>(director->getChildByName("Text_No"));
    if (pageText) pageText->setString(text("Page"));
    if (noText) noText->setString(text("No"));

    // The parts are placed outwards from the box, each beside the one before it, so the order
    // matters. Their widths come from the texts set above, and the box must still be there, as
    // addEditBox removes it.
    const engine::Node* box = director->getChildByName("Image_box");
    placeBeside(noText, box, 13.0f, true);
    placeBeside(first, noText, 18.0f, true);
    placeBeside(director->getChildByName("Button_left"), first, 17.0f, true);
    placeBeside(pageText, box, 13.0f, false);
    placeBeside(last, pageText, 18.0f, false);
    placeBeside(director->getChildByName("Button_right"), last, 17.0f, false);

    addEditBox(director);
    hidePageButton();
}

// Puts a number field in the place of the box picture, with the same size and position, and shows
// the current page in it.
void ProgramHallScene::addEditBox(engine::Node* pageControls) {
    engine::Node* box = pageControls->getChildByName("Image_box");
    engine::Node* label = pageControls->getChildByName("Text_1");
    // Without the box there is no size or position to take over, so the controls stay as the
    // layout made them.
    if (!box) return;
    ColorEdit* field = ColorEdit::create(box->getContentSize(),
                                         ConfigDataManager::getInstance()->fullPathForSkin(kPageField),
                                         engine::Director::getInstance()->getRunningScene(),
                                         ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
    if (!field) return;
    field->setPosition(box->getPosition());
    field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Six digits at most keep the typed number well within an int when pageOfInput converts it.
    field->setMaxLength(6);
    field->setText(std::to_string(m_curPage));
    // Sends the field's events to this screen; colorEditReturn is the one that changes the page.
    field->setDelegate(this);
    setDelegate(field);
    if (label) {
        // The field takes over the label's name, so a search for "Text_1" finds the field once the
        // label is gone.
        field->setName(label->getName());
        if (field->getLabel()) field->getLabel()->setAnchorPoint(label->getAnchorPoint());
    }
    pageControls->addChild(field, 1);
    if (label) pageControls->removeChild(label, true);
    // Removed last, since the field's size and position are read from it above.
    pageControls->removeChild(box, true);
}

void ProgramHallScene::hidePageButton() {
    // Found by name in the scroll view, so addDirector has to add the controls there before
    // calling this.
    engine::Node* director = m_scrollView->getChildByName(kDirectorName);
    if (!director) return;
    engine::Node* left = director->getChildByName("Button_left");
    engine::Node* right = director->getChildByName("Button_right");
    engine::Node* first = director->getChildByName("Text_first");
    engine::Node* last = director->getChildByName("Text_last");
    // All four parts are needed, because dim uses the label it is given without a check.
    if (!left || !right || !first || !last) return;
    // With a single page both ends are dimmed. Nothing is ever lit again here, since the next
    // reply brings new controls.
    if (m_curPage == 1) dim(left, first);
    if (m_curPage == m_pageCount) dim(right, last);
}

void ProgramHallScene::colorEditEditingDidBegin(ColorEdit*) { engine::log("colorEditEditingDidBegin"); }

void ProgramHallScene::ColorEditEditingDidEnd(ColorEdit*) { engine::log("ColorEditEditingDidEnd"); }

void ProgramHallScene::colorEditTextChanged(ColorEdit*) { engine::log("colorEditTextChanged"); }

void ProgramHallScene::colorEditReturn(ColorEdit* edit) {
    if (!edit) return;
    // The field may hold a number outside the range; the corrected page is written back, so typing
    // 99 with 5 pages shows 5.
    m_curPage = pageOfInput(edit->getText(), m_curPage, m_pageCount);
    edit->setText(std::to_string(m_curPage));
    // Sent even when the page is unchanged, which loads the current page again.
    requestProDetailOfId(s_curKindNum, m_curPage);
}
