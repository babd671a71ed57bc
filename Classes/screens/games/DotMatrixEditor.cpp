/*
 * Builds a square grid of cell sprites that a finger draws on, and sends the drawing through
 * BlueService. displayInit appends the cells row by row from the top, and sending, packing and
 * restoring rely on that order. A cell's node name holds its state, so setCell changes name and
 * picture together. onEnter loads the stored picture, touches and the clear button change the
 * cells, and a send takes a snapshot that onExit writes to the config.
 */
#include "screens/games/DotMatrixEditor.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kClickSound = "wirelwss_btn_click.wav";
const engine::Color3B kPressedTitle(255, 208, 44);

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// Falls back to an empty sprite when the image does not load, so initEditor and displayInit can
// use the result without a null check.
engine::Sprite* skinSprite(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(skin(name));
    return sprite ? sprite : engine::Sprite::create();
}

// Puts the point (x, y) into the equation of the line through both ends: zero lies on the line,
// and the sign tells the side. From (0, 0) to (10, 10) the point (5, 0) gives 50 and (0, 5) gives
// -50.
float lineValue(const engine::Vec2& from, const engine::Vec2& to, float x, float y) {
    return (to.y - from.y) * x + (from.x - to.x) * y + (from.y * to.x - to.y * from.x);
}

}  // namespace

// Tells whether the stroke between two points touches the rectangle. An end inside settles it at
// once; otherwise the boxes must overlap and the corners must not all lie on one side of the line.
bool DotMatrixEditor::handleCollide(const engine::Vec2& from, const engine::Vec2& to,
                                    const engine::Rect& rect) {
    if (rect.containsPoint(from) || rect.containsPoint(to)) return true;
    const engine::Rect box(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                           std::abs(to.y - from.y));
    // The box test is needed because the sign test below treats the stroke as an endless line,
    // which could cross a cell far beyond the finger.
    if (!box.intersectsRect(rect)) return false;
    const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    const float corners[4] = {lineValue(from, to, x0, y0), lineValue(from, to, x1, y0),
                              lineValue(from, to, x0, y1), lineValue(from, to, x1, y1)};
    bool allAbove = true, allBelow = true;
    for (float v : corners) {
        allAbove &= v > 0;
        allBelow &= v < 0;
    }
    // A corner exactly on the line gives 0 and clears both flags, so a mere touch counts as a hit.
    return !(allAbove || allBelow);
}

std::vector<int> DotMatrixEditor::pack(const std::vector<int>& cells) {
    std::vector<int> out;
    // Cells k to k + 3 become bits 0 to 3, so 1, 0, 1, 1 gives 1 + 4 + 8 = 13. A remainder of
    // fewer than four cells is left out.
    for (std::size_t k = 0; k + 3 < cells.size(); k += 4)
        out.push_back(cells[k] + 2 * cells[k + 1] + 4 * cells[k + 2] + 8 * cells[k + 3]);
    return out;
}

engine::Scene* DotMatrixEditor::sceneWith(DotMatrixEditor* editor) {
    engine::Scene* scene = engine::Scene::create();
    if (editor) scene->addChild(editor);
    if (QVBaseLayer* bar = QVBaseLayer::create()) scene->addChild(bar, 2);
    return scene;
}

bool DotMatrixEditor::isLit(const engine::Node* cell) { return cell && cell->getName() == kLit; }

bool DotMatrixEditor::initEditor() {
    if (!engine::Layer::init()) return false;
    engine::Sprite* box = skinSprite("ui_box_setscene.png");
    const float w = box->getContentSize().width;
    const float h = box->getContentSize().height;
    m_background = skinSprite(m_kind.background);
    m_background->setPosition(engine::Vec2(w / 2.0f - 50.0f, h / 2.0f));
    addChild(m_background);
    // Touches are compared with the rectangle below in world space, while displayInit uses the
    // same origin for cell positions inside the layer. The two match as long as the layer stays
    // unmoved and unscaled at the world origin. Both must be set before displayInit and the first
    // touch.
    m_origin = convertToWorldSpace(engine::Vec2(w / 2.0f - 50.0f - 143.0f, h / 2.0f - 143.0f));
    m_touchRect = engine::Rect(m_origin.x, m_origin.y, kGridSide, kGridSide);
    displayInit();

    CultrureService* texts = CultrureService::getInstance();
    const engine::Size bg = m_background->getContentSize();
    auto makeButton = [&](const char* key, float dy, void (DotMatrixEditor::*handler)(engine::Ref*, int)) {
        auto* button =
            engine::ui::Button::create(skin("button_robotshow.png"), skin("button_robotshow_click.png"));
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setTitleText(texts->getString(key));
        button->setTitleFontName("fonts/LanTing_Regular.ttf");
        button->setTitleFontSize(20.0f);
        button->setTitleColor(engine::Color3B::WHITE);
        button->setPosition(engine::Vec2(m_background->getPositionX() + bg.width / 2.0f + 50.0f,
                                         m_background->getPositionY() + dy));
        button->addTouchEventListener(
            [this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, static_cast<int>(type));
            });
        addChild(button);
        return button;
    };
    m_clear = makeButton("clear away", -40.0f, &DotMatrixEditor::clearBtnClick);
    m_clear->setName("clearButton");
    m_send = makeButton("send", -120.0f, &DotMatrixEditor::sendBtnClick);
    m_send->setName("sendButton");

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DotMatrixEditor::displayInit() {
    const int n = m_kind.side;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            engine::Sprite* cell = skinSprite(m_kind.darkCell);
            cell->setName(kDark);
            const engine::Size size = cell->getContentSize();
            // Rows go downward while y grows upward, hence the subtraction for r. With a side of
            // 8, row 1, column 2 gets tag 11 and index 10 in m_cells.
            cell->setPosition(engine::Vec2(m_origin.x + size.width / 2.0f + c * m_kind.step,
                                           m_origin.y + kGridSide - size.height / 2.0f - r * m_kind.step));
            addChild(cell, 1, r * n + c + 1);
            m_cells.push_back(cell);
        }
    }
}

void DotMatrixEditor::setCell(engine::Sprite* cell, bool lit) {
    cell->setName(lit ? kLit : kDark);
    cell->setTexture(skin(lit ? m_kind.litCell : m_kind.darkCell));
}

bool DotMatrixEditor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    // The touch is claimed even outside the grid, so a stroke can start beside it and light cells
    // once it moves in.
    if (!m_touchRect.containsPoint(at)) return true;
    for (engine::Sprite* cell : m_cells) {
        const engine::Vec2 local = cell->convertToNodeSpace(at);
        const engine::Size size = cell->getContentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) setCell(cell, true);
    }
    return true;
}

void DotMatrixEditor::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 to = touch->getLocation();
    if (!m_touchRect.containsPoint(to)) return;
    // Testing the whole segment since the last event, and not just the new point, keeps a quick
    // stroke from skipping cells.
    const engine::Vec2 from = touch->getPreviousLocation();
    for (engine::Sprite* cell : m_cells) {
        if (isLit(cell)) continue;
        engine::Rect box = cell->getBoundingBox();
        box = engine::Rect(box.origin.x - 1.0f, box.origin.y - 1.0f, box.size.width + 2.0f,
                           box.size.height + 2.0f);
        if (handleCollide(from, to, box)) setCell(cell, true);
    }
}

void DotMatrixEditor::onTouchEnded(engine::Touch*, engine::Event*) {}

// Colours the title for press and move. A lift falls to the default branch, so the click handlers
// set white again themselves.
void DotMatrixEditor::buttonFeedback(engine::ui::Button* button, int touchEvent) {
    if (!button) return;
    switch (static_cast<engine::ui::Widget::TouchEventType>(touchEvent)) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            button->setTitleColor(kPressedTitle);
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
            button->setTitleColor(engine::Color3B::WHITE);
            break;
        default:
            break;
    }
}

void DotMatrixEditor::clearBtnClick(engine::Ref* sender, int touchEvent) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    buttonFeedback(button, touchEvent);
    if (static_cast<engine::ui::Widget::TouchEventType>(touchEvent) !=
        engine::ui::Widget::TouchEventType::ENDED)
        return;
    AudioCache::getInstance()->playEffect(kClickSound);
    if (button) button->setTitleColor(engine::Color3B::WHITE);
    for (engine::Sprite* cell : m_cells) setCell(cell, false);
}

void DotMatrixEditor::sendBtnClick(engine::Ref* sender, int touchEvent) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    buttonFeedback(button, touchEvent);
    if (static_cast<engine::ui::Widget::TouchEventType>(touchEvent) !=
        engine::ui::Widget::TouchEventType::ENDED)
        return;
    AudioCache::getInstance()->playEffect(kClickSound);
    if (button) button->setTitleColor(engine::Color3B::WHITE);
    // The snapshot keeps one value per cell even when the outgoing data is packed, because onExit
    // stores this list and onEnter reads it back by cell index.
    m_lastSent.clear();
    for (engine::Sprite* cell : m_cells) m_lastSent.push_back(isLit(cell) ? 1 : 0);
    m_sentThisVisit = true;
    BlueService::getInstance()->ImagedisplayCallfun(m_kind.packed ? pack(m_lastSent) : m_lastSent);
}

void DotMatrixEditor::onEnter() {
    engine::Layer::onEnter();
    BlueService::getInstance()->SwitchState(1);
    m_sentThisVisit = false;
    const std::vector<int> stored = ConfigDataManager::getInstance()->getImageDisplay();
    // The shorter of the two lists sets the limit: surplus values are ignored, and cells without a
    // value keep their state.
    for (std::size_t i = 0; i < stored.size() && i < m_cells.size(); ++i)
        setCell(m_cells[i], m_kind.packed ? stored[i] != 0 : stored[i] == 1);
}

void DotMatrixEditor::onExit() {
    // Only a picture sent during this visit replaces the stored one; leaving without sending
    // keeps what the user sent before.
    if (m_sentThisVisit) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setImageDisplay(m_lastSent);
        config->SaveConfigJson("config.json");
    }
    engine::Layer::onExit();
}
