/*
 * Shows a grid of buttons cloned from one template in the layout and writes the chosen entry's
 * text into the button that opened it. The create call builds the layer through init, which stores
 * the opener and the mode that choose later relies on. A tap on an entry runs choose, while the
 * back key or a touch ending outside the panel runs close directly. Both paths end by removing the
 * whole layer from its parent. The opener is kept as a plain pointer, so it has to outlive the
 * picker.
 */
#include "cards/editor/ProgrammingToolsSelectLayer.h"

#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "program/ProgrammingData.h"

namespace {

const char kLayout[] = "Scene/ProgrammingMusic/musicToolSelectLayer";
const char kCurrentEntry[] = "Scene/ProgrammingMusic/musicCurrentTool.png";
const char* const kToolNames[10] = {"PIANO", "BAYSE",     "GUITAR",  "SAX",   "HARP",
                                    "FLUTE", "XYLOPHONE", "PANPIPE", "BANJO", "VIOLIN"};
constexpr int kRhythms[7] = {20, 40, 60, 80, 100, 120, 140};

}  // namespace

// A layer whose init fails is deleted here, before it reaches the autorelease pool, so the caller
// gets either a complete layer or null. Deleting the null pointer of a failed allocation does
// nothing.
ProgrammingToolsSelectLayer* ProgrammingToolsSelectLayer::create(engine::ui::Button* button, int mode) {
    auto* layer = new (std::nothrow) ProgrammingToolsSelectLayer();
    if (layer != nullptr && layer->init(button, mode)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string ProgrammingToolsSelectLayer::getToolsNameByIndex(int index) {
    return CultrureService::getInstance()->getString(kToolNames[index >= 0 && index < 10 ? index : 0]);
}

std::string ProgrammingToolsSelectLayer::getRhythmNameByIndex(int index) {
    return std::to_string(kRhythms[index >= 0 && index < 7 ? index : 0]);
}

// Only a missing opener or layout makes this fail. If the scroll view or the template button is
// absent it still returns true, and the picker opens without entries but can be closed as usual.
bool ProgrammingToolsSelectLayer::init(engine::ui::Button* button, int mode) {
    if (!engine::Layer::init() || button == nullptr) return false;
    m_opener = button;
    m_mode = mode;
    m_layout = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (m_layout == nullptr) return false;
    m_layout->setName("toolPopupLayer");
    addChild(m_layout);
    {
        engine::Director* director = engine::Director::getInstance();
        m_layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_layout->setPosition(
            director->getVisibleOrigin() +
            engine::Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2));
    }
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    // The back key closes the picker as a touch beside its panel does, with no choice made.
    backkey::closeWith(this, [this] { close(); });

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    // The listener hangs on the layout, not on this layer, so the entry buttons inside the layout
    // lie above it and get a touch first. What they leave is claimed by onTouchBegan and
    // swallowed, so it does not reach the editor below.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, m_layout);

    auto* list = dynamic_cast<engine::ui::ScrollView*>(m_layout->getChildByName("ScrollView_1"));
    if (list == nullptr) return true;
    list->setScrollBarColor(engine::Color3B(255, 255, 255));
    list->setScrollBarOpacity(25);
    list->setScrollBarEnabled(false);
    auto* model = dynamic_cast<engine::ui::Button*>(list->getChildByName("toolBtn"));
    if (model == nullptr) return true;
    const engine::Vec2 origin = model->getPosition();
    const engine::Size size = model->getContentSize();
    const int count = mode == kInstrumentMode ? 10 : 7;
    for (int i = 0; i < count; ++i) {
        auto* entry = dynamic_cast<engine::ui::Button*>(model->clone());
        if (entry == nullptr) continue;
        // A clone takes over the template's visibility, so it is shown explicitly and the layout
        // may keep the template itself hidden.
        entry->setVisible(true);
        const float column = static_cast<float>(i % 4);
        const float row = static_cast<float>(i / 4);
        // Four entries go in a row, with steps of 1.15 widths and 1.5 heights from the template.
        // Entry 5 is column 1, row 1, so it sits at origin.x + 1.15 widths and origin.y - 1.5
        // heights. Ten instruments fill rows of 4, 4 and 2; seven tempos fill 4 and 3.
        entry->setPosition(engine::Vec2(origin.x + size.width * column + 0.15f * size.width * column,
                                        origin.y - size.height * row - 0.5f * size.height * row));
        entry->setName("toolBtn" + std::to_string(i));
        entry->addClickEventListener([this, i](engine::Ref*) { choose(i); });
        list->addChild(entry);
        const std::string title = mode == kInstrumentMode ? getToolsNameByIndex(i) : getRhythmNameByIndex(i);
        entry->setTitleText(title);
        // The current choice is recognised by its text, not by an index. An opener titled "80"
        // marks entry 3 of the tempos, and a title that matches no entry marks none.
        if (title == button->getTitleText()) {
            entry->loadTextureNormal(ConfigDataManager::getInstance()->fullPathForSkin(kCurrentEntry));
            entry->setTitleColor(engine::Color3B(255, 255, 255));
        }
    }
    return true;
}

// An index out of range falls back to entry 0 for both the title and the stored tool index, so the
// two stay in step. A tempo is kept nowhere but in the opener's title. The close call comes last
// because removing the layer can destroy it.
void ProgrammingToolsSelectLayer::choose(int index) {
    if (m_mode == kInstrumentMode) {
        m_opener->setTitleText(getToolsNameByIndex(index));
        ProgrammingData::getInstance()->setMusicToolIndex(index >= 0 && index < 10 ? index : 0);
    } else {
        m_opener->setTitleText(getRhythmNameByIndex(index));
    }
    close();
}

// The whole picker goes, so no empty layer is left over the editor.
void ProgrammingToolsSelectLayer::close() { removeFromParent(); }

bool ProgrammingToolsSelectLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ProgrammingToolsSelectLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

// Only the end of the touch counts: one that starts outside the panel and ends on it leaves the
// picker open. The point is converted to the panel's own space, so the rectangle starts at 0, 0
// wherever the panel is placed. On a panel 600 wide, a local x of 610 closes the picker.
void ProgrammingToolsSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* panel = m_layout->getChildByName("selectToolBg");
    if (panel == nullptr) return;
    const engine::Vec2 local = panel->convertTouchToNodeSpace(touch);
    const engine::Size size = panel->getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) close();
}
