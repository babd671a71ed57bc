/*
 * Shows a button that slides in a side panel with a list of entries, each of which can carry an
 * action. buttonCallback opens the panel through createInterface, and closes it by sliding the
 * background out and letting closeNow take everything down. A panel titled as the menu holds a
 * plain list; other titles give a directory with a page box and a Go button, which share
 * m_curPage. A non-null m_content marks the panel as open, and its x position of 0 marks it as
 * having arrived.
 */
#include "screens/manuals/GuideBuildLayer.h"

#include <cstdio>
#include <cstdlib>

#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/settings/SettingsPanel.h"

namespace {

constexpr const char* kGuideFont = "fonts/fzlth.TTF";
constexpr float kJumpRowY = 37.0f;
// Three characters let the user type pages up to 999.
constexpr int kPageBoxLength = 3;

std::string pageText(int page) {
    // Sixteen characters hold the longest 32-bit number, "-2147483648", which takes 11 and the
    // closing zero.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", page);
    return buffer;
}

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

}  // namespace

// Turns the typed text into a page from 1 to highest, given a highest of at least 1. With highest
// 40, "12" gives 12, "57" gives 40, and "0" or "abc" gives 1.
int GuideBuildLayer::settlePage(const std::string& text, int current, int highest) {
    if (!text.empty()) {
        const int n = std::atoi(text.c_str());  // the leading number, 0 without one
        return n < 1 ? 1 : std::min(n, highest);
    }
    // An empty box keeps the current page within the same limits: 0, meaning no page yet, becomes
    // 1, and 45 of 40 becomes 40.
    if (current == 0) return 1;
    if (current >= highest) return highest;
    return current;
}

GuideBuildLayer* GuideBuildLayer::create(std::vector<guideStruct> entries, std::string title) {
    auto* layer = new (std::nothrow) GuideBuildLayer();
    // The layer is handed to the autorelease pool only after init succeeds. On failure it is
    // deleted here and the caller gets null, so the result needs a test.
    if (layer && layer->init(std::move(entries), std::move(title))) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GuideBuildLayer::~GuideBuildLayer() {
    // Gives back the reference buildList took, which outlives the panel itself.
    if (m_listView) m_listView->release();
    for (const guideStruct& entry : m_entries) {
        // The actions are released here but not retained when they are stored, so each non-null
        // action must arrive with a reference for this layer to give up. Two entries sharing one
        // action need two references.
        if (entry.action) entry.action->release();
    }
}

bool GuideBuildLayer::init(std::vector<guideStruct> entries, std::string title) {
    if (!engine::Layer::init()) return false;
    m_title = std::move(title);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The area to the left of the panel, where a tap closes it. With the origin at 0, a visible
    // width of 1000 and a panel 400 wide, it runs from x 0 to 600.
    m_closeArea = engine::Rect(0.0f, 0.0f, origin.x + visible.width - kPanelWidth, origin.y + visible.height);
    createButton(entries);
    m_entries = std::move(entries);
    return true;
}

// The page limit counts from the next page entry, even in an open panel. The title is read while
// the panel is built, so it shows at the next opening, where it also decides between menu and
// directory.
void GuideBuildLayer::setBuildManualCustom(std::string title, int highestPage) {
    m_title = std::move(title);
    m_maxPage = highestPage;
}

void GuideBuildLayer::createButton(const std::vector<guideStruct>&) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    auto* open =
        engine::ui::Button::create(skin("buttonoption_guide.png"), skin("buttonoption_selected_guide.png"),
                                   skin("buttonoption_guide.png"));
    open->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    open->setPosition(engine::Vec2(origin.x + visible.width - 55.0f, origin.y + visible.height - 55.0f));
    open->setTag(kOpenTag);
    // The entries are read from the member when the click comes: they are stored after the button.
    open->addClickEventListener([this](engine::Ref* sender) { buttonCallback(sender, m_entries); });
    open->setVisible(true);
    addChild(open, 0);
}

void GuideBuildLayer::buttonCallback(engine::Ref* sender, const std::vector<guideStruct>& entries) {
    // A null sender stands for closing. The back key and a tap beside the panel use this, having
    // no button to pass.
    const int tag = sender ? static_cast<engine::Node*>(sender)->getTag() : kCloseTag;
    if (tag == kOpenTag) {
        AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound, false, false);
        // The open button stays hidden while the panel is up, which prevents a second panel on
        // top. closeNow shows it again.
        static_cast<engine::Node*>(sender)->setVisible(false);
        createInterface(entries);
        return;
    }
    if (tag != kCloseTag) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
    engine::Node* background = m_content ? m_content->getChildByName(kBackgroundName) : nullptr;
    // With no panel there is nothing to slide out, and closeNow is not scheduled.
    if (!background) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The background is anchored at its right edge, so moving it right by its full width takes it
    // just out of view. With the screen ending at 1000 and a background 400 wide, its right edge
    // goes to 1400 and its left edge to 1000.
    background->runAction(engine::MoveTo::create(
        kSlideSeconds, engine::Vec2(origin.x + visible.width + background->getContentSize().width,
                                    origin.y + visible.height / 2.0f)));
    // Waits as long as the slide takes, so the panel is not removed while still moving. The
    // sequence runs on this layer because closeNow removes the background.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSlideSeconds),
                                       engine::CallFunc::create([this]() { closeNow(); })));
}

void GuideBuildLayer::closeNow() {
    // A second close during the slide schedules a second call. The first has cleared m_content by
    // then, so the later one ends here.
    if (!m_content) {
        engine::log("nullptr");
        return;
    }
    // The background and the page box go with their parent, so the pointers to them must be
    // cleared along with it. m_listView has its own reference and stays valid until the next list
    // or the destructor.
    m_content->removeFromParent();
    m_content = nullptr;
    m_background = nullptr;
    m_pageBox = nullptr;
    if (engine::Node* open = getChildByTag(kOpenTag)) open->setVisible(true);
    // The listener claims and swallows touches, so leaving it in place would block whatever lies
    // beneath after the panel has closed.
    if (m_listener) {
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
    removeChildByTag(kDimTag);
    m_dim = nullptr;
}

void GuideBuildLayer::createInterface(const std::vector<guideStruct>& entries) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    m_content = engine::Node::create();
    // Order 10 puts the panel above the open button at 0, while the dimming layer goes to -100,
    // behind both.
    addChild(m_content, 10);
    // The back key closes the open box as its close button does.
    backkey::closeWith(m_content, [this] {
        backkey::keep(m_content);
        buttonCallback(nullptr, m_entries);
    });

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // Scene graph priority offers a touch first to nodes drawn above this layer, so the panel's
    // buttons and list get theirs before this listener swallows the rest.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);

    const engine::Size window = director->getWinSize();
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 130), window.width, window.height);
    dim->setTag(kDimTag);
    dim->setAnchorPoint(engine::Vec2::ZERO);
    dim->setPosition(origin);
    addChild(dim, -100);
    m_dim = dim;

    m_background = SettingsPanel::skinSprite("ui_setuplayer_guide.png");
    // Anchored at the middle of its right side, the background sits flush with the right edge of
    // the visible area whatever its width.
    m_background->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    m_background->setOpacity(229);
    m_background->setPosition(engine::Vec2(origin.x + visible.width, origin.y + visible.height / 2.0f));
    m_background->setName(kBackgroundName);
    m_content->addChild(m_background);
    const engine::Size box = m_background->getContentSize();
    const float w = box.width;
    const float h = box.height;

    engine::Label* title = engine::Label::createWithTTF(m_title, SettingsPanel::kBoldFont, 24.0f,
                                                        engine::Size::ZERO, engine::TextHAlignment::CENTER);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(engine::Vec2(0.5f * w, h - 55.0f));
    m_background->addChild(title, 10);

    auto* close =
        engine::ui::Button::create(skin("button_close_guide.png"), skin("button_close_selected_guide.png"));
    close->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    close->setPosition(engine::Vec2(w - 55.0f, h - 55.0f));
    close->setTag(kCloseTag);
    close->addClickEventListener([this](engine::Ref* sender) { buttonCallback(sender, m_entries); });
    m_background->addChild(close, 10);

    engine::Sprite* underline = SettingsPanel::skinSprite("ui_underline_guide.png");
    underline->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    underline->setPosition(engine::Vec2(0.5f * w, h - 107.0f));
    underline->setOpacity(123);
    m_background->addChild(underline, 10);

    // Leaves a gap of 20 under the line. A background 750 high has the line at 643 and a list 623
    // high. The directory version ignores this size and sets its own.
    const engine::Size listSize(w, underline->getPositionY() - 20.0f);
    // The title itself selects the kind of panel, and it is compared with the translated text. A
    // caller wanting the plain list must pass the string this lookup gives in the current
    // language; the key "Menu" will not do if its translation differs.
    if (m_title == CultrureService::getInstance()->getString("Menu")) {
        createListview(m_background, listSize, entries);
        return;
    }
    createListview(m_background, listSize, entries, 0);

    ManualPageLayer* owner = viewer();
    // Starts at the page the viewer reports. Without a viewer, or when it reports 0, the box
    // starts at page 1.
    m_curPage = owner ? owner->getCurtagCount() : 0;
    if (m_curPage == 0) m_curPage = 1;
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(skin("editbox_manual.png"))) {
        frame->setPosition(engine::Vec2(132.0f, kJumpRowY));
        m_background->addChild(frame);
        engine::Scale9Sprite* boxBackground = engine::Scale9Sprite::create(skin("ui_promming_null.png"));
        m_pageBox = engine::ui::EditBox::create(frame->getContentSize(), boxBackground);
    } else {
        // If the frame picture cannot be loaded, an empty box of no size takes its place, so the
        // calls below still have an object to work on.
        m_pageBox = engine::ui::EditBox::create(engine::Size::ZERO, engine::Scale9Sprite::create());
    }
    m_pageBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_pageBox->setSwallowTouches(true);
    m_pageBox->setPosition(engine::Vec2(152.0f, kJumpRowY));
    m_pageBox->setText(pageText(m_curPage));
    m_pageBox->setFontSize(20);
    m_pageBox->setFontColor(engine::Color4B(255, 255, 255, 255));
    m_pageBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    m_pageBox->setMaxLength(kPageBoxLength);
    m_pageBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    m_pageBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    // The delegate brings the typed text back to editBoxReturn, which is where m_curPage changes
    // after this.
    m_pageBox->setDelegate(this);
    m_background->addChild(m_pageBox);

    auto* go = engine::ui::Button::create(skin("button_jump_normal.png"), skin("button_jump_selected.png"));
    go->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    go->setPosition(engine::Vec2(265.0f, kJumpRowY));
    go->setTitleText(CultrureService::getInstance()->getString("Go"));
    go->setTitleFontName(kGuideFont);
    go->setTitleFontSize(20.0f);
    go->setName("Go");
    go->addClickEventListener([this](engine::Ref* sender) { jumpCallback(sender); });
    m_background->addChild(go, 10);
    const std::pair<const char*, float> labels[] = {{"No", 64.0f}, {"Page", 204.0f}};
    for (const auto& [key, x] : labels) {
        engine::Label* label =
            engine::Label::createWithTTF(CultrureService::getInstance()->getString(key), kGuideFont, 20.0f);
        label->setPosition(engine::Vec2(x, kJumpRowY));
        m_background->addChild(label, 1);
    }
    // Fits the two lines to the directory list, which is 360 high and centred at 255. In a
    // background 540 high the list spans 75 to 435, this line moves to 434.5 and the lower one
    // lands on 75. The list size above was taken before this shift.
    underline->setPositionY(underline->getPositionY() + 1.5f);
    engine::Sprite* lower = SettingsPanel::skinSprite("ui_underline_guide.png");
    lower->setOpacity(123);
    lower->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    lower->setPosition(engine::Vec2(0.5f * w, h - 105.0f - 360.0f));
    m_background->addChild(lower, 10);
}

void GuideBuildLayer::createListview(engine::Sprite* background, const engine::Size& size,
                                     const std::vector<guideStruct>& entries) {
    // Without entries the panel opens with no list and without sliding in, because buildList is
    // what starts the slide.
    if (entries.empty()) return;
    buildList(background, entries, false);
    m_listView->setContentSize(size);
    m_listView->setPosition(engine::Vec2(0.5f * background->getContentSize().width,
                                         0.5f * background->getContentSize().height - 43.0f));
}

// The last parameter is not read; it serves to pick this overload, the directory list with its
// fixed size of 350 by 360.
void GuideBuildLayer::createListview(engine::Sprite* background, const engine::Size&,
                                     const std::vector<guideStruct>& entries, int) {
    if (entries.empty()) return;
    buildList(background, entries, true);
    m_listView->setContentSize(engine::Size(350.0f, 360.0f));
    m_listView->setPosition(engine::Vec2(0.5f * background->getContentSize().width, 255.0f));
}

void GuideBuildLayer::buildList(engine::Sprite* background, const std::vector<guideStruct>& entries,
                                bool directory) {
    // The list of the previous opening is still held by its extra reference and must be given up
    // before the pointer is replaced.
    if (m_listView) m_listView->release();
    m_listView = engine::ui::ListView::create();
    m_listView->retain();
    m_listView->setTouchEnabled(true);
    m_listView->setVisible(true);
    m_listView->setBounceEnabled(true);
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_listView->setScrollBarEnabled(false);
    // Selections are looked up in m_entries, so the rows must be built from the same entries in
    // the same order for the index to match.
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        widgetSelectedCallback(sender, static_cast<int>(event), m_entries);
    });
    background->addChild(m_listView, 9);

    const float w = background->getContentSize().width;
    const float listWidth = directory ? 350.0f : w;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first row is one unit taller than the others. Four directory rows take 100 + 3 * 99
        // = 397, more than the 360 of the list, so they scroll; four menu rows take 65 + 3 * 64 =
        // 257.
        const float rowHeight = directory ? (i == 0 ? 100.0f : 99.0f) : (i == 0 ? 65.0f : 64.0f);
        auto* row = engine::ui::Widget::create();
        row->setTag(static_cast<int>(i));
        row->setContentSize(engine::Size(w, rowHeight));
        auto* button = engine::ui::Button::create(
            skin(directory ? "ui_promming_nullBig.png" : "ui_promming_null.png"),
            skin(directory ? "help_guide_selectedBig.png" : "help_guide_selected.png"));
        button->setOpacity(123);
        button->setAnchorPoint(engine::Vec2::ZERO);
        button->setPosition(engine::Vec2::ZERO);
        button->setTouchEnabled(true);
        row->addChild(button);
        engine::Sprite* icon = engine::Sprite::create(entries[i].imagePath);
        // A missing picture becomes an empty sprite, so the row keeps its text and its place in
        // the index order.
        if (!icon) icon = engine::Sprite::create();
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        icon->setPosition(directory ? engine::Vec2(100.0f, 50.0f) : engine::Vec2(60.0f, 33.0f));
        row->addChild(icon);
        // This button only displays text. Touch is switched off and not swallowed, so a tap on the
        // words counts for the row beneath them.
        auto* label = engine::ui::Button::create();
        label->setZoomScale(0.0f);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setSwallowTouches(false);
        label->setTitleAlignment(engine::TextHAlignment::LEFT);
        label->setTitleColor(engine::Color3B::WHITE);
        label->setTitleFontName(kGuideFont);
        label->setTitleFontSize(20.0f);
        label->setTouchEnabled(false);
        label->setEnabled(false);
        label->setTitleText(entries[i].text);
        label->setName("label");
        label->setPosition(directory ? engine::Vec2(200.0f, 50.0f)
                                     : engine::Vec2(listWidth / 3.0f - 30.0f, 32.5f));
        row->addChild(label);
        engine::Sprite* line = SettingsPanel::skinSprite("ui_underline_guide.png");
        line->setOpacity(123);
        line->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        line->setPosition(engine::Vec2(0.5f * w, 0.0f));
        line->setTag(static_cast<int>(i));
        row->addChild(line);
        m_listView->pushBackCustomItem(row);
    }
    // The content starts one panel width to the right and slides to 0. Its x position is the sign
    // of arrival that isrunnnings and onTouchEnded test, so a different resting place would have
    // to be changed there too.
    m_content->setPosition(engine::Vec2(w, 0.0f));
    m_content->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2::ZERO));
}

void GuideBuildLayer::widgetSelectedCallback(engine::Ref*, int event,
                                             const std::vector<guideStruct>& entries) {
    if (event != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    const long index = m_listView->getCurSelectedIndex();
    // An entry without an action stays silent: neither the sound nor anything else follows.
    if (index < 0 || index >= static_cast<long>(entries.size()) || !entries[index].action) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
    // The panel keeps its reference; the clone runs.
    if (isRunning()) runAction(static_cast<engine::ActionInstant*>(entries[index].action->clone()));
}

ManualPageLayer* GuideBuildLayer::viewer() const {
    engine::Node* node = getParent();
    // Climbs from the parent by two more steps, so the viewer has to be exactly the third node up.
    // Putting another node in between makes this return null, and then Go does nothing and the
    // page box starts at 1.
    for (int i = 0; i < 2 && node; ++i) node = node->getParent();
    return dynamic_cast<ManualPageLayer*>(node);
}

void GuideBuildLayer::jumpCallback(engine::Ref*) {
    // Goes to the last settled page. Text still being typed does not count until editBoxReturn has
    // taken it over.
    if (ManualPageLayer* owner = viewer()) owner->updateNodePosition(m_curPage, false);
}

// True with no panel and while one slides in. Closing moves the background and leaves m_content at
// 0, so this is false during that slide and true again after closeNow.
bool GuideBuildLayer::isrunnnings() const { return !m_content || m_content->getPositionX() != 0.0f; }

void GuideBuildLayer::editBoxEditingDidBegin(engine::ui::EditBox*) {
    engine::log("----------editBoxEditingDidBegin");
}

void GuideBuildLayer::editBoxEditingDidEnd(engine::ui::EditBox*) {
    engine::log("----------editBoxEditingDidEnd");
}

void GuideBuildLayer::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}

void GuideBuildLayer::editBoxReturn(engine::ui::EditBox* editBox) {
    engine::log("editBoxReturn %s", editBox->getText().c_str());
    // Settles the text first and then writes the result back, so the box shows the page Go will
    // use. With a limit of 40, entering "57" leaves 40 in both.
    m_curPage = settlePage(editBox->getText(), m_curPage, m_maxPage);
    editBox->setText(pageText(m_curPage));
}

bool GuideBuildLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Each touch counts as a tap until it moves too far. Returning true claims it, which is needed
    // to receive the move and end calls.
    m_tap = true;
    return true;
}

void GuideBuildLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Measured from where the touch began, not from the last move, so slow drags are noticed too.
    // Coming back to the start does not make it a tap again.
    if (touch->getLocation().distance(touch->getStartLocation()) > kTapSlop) m_tap = false;
}

void GuideBuildLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Closes the panel when the finger has not dragged, the panel has finished sliding in, and the
    // touch ends to the left of it. The middle test keeps a quick second tap from closing a panel
    // that is still arriving.
    if (m_tap && m_content && m_content->getPositionX() == 0.0f &&
        m_closeArea.containsPoint(touch->getLocation())) {
        buttonCallback(nullptr, m_entries);
        m_tap = false;
    }
}
