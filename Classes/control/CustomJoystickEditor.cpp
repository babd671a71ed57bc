/*
 * Lets the user drag controls from a list of kinds onto two grids of 2 by 2 cells, move, swap or
 * delete them there, and keeps the result as JSON in the writable folder. buildList has to run
 * first because it sets the cell size; the cells must exist before createComponentByJson looks
 * them up. A drag runs from onTouchBegan through onTouchMoved, which keeps a preview of the target
 * cells up to date, to onTouchEnded, which deletes the control or hands it to placeCompnent.
 * Throughout the drag, a control with no map cells counts as new from the list, and one with cells
 * as already placed.
 */
#include "control/CustomJoystickEditor.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/AdaptUIManager.h"
#include "app/PopMenu.h"
#include "app/base/CultrureService.h"
#include "app/base/StoredFile.h"
#include "config/ConfigDataManager.h"
#include "control/CustomComponentKinds.h"
#include "control/CustomJoystickLayout.h"
#include "control/MapCell.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kTextures = "Texture/CustomPonentScene/";

// The cell list is held in a local so that begin() and end() come from one vector, even if the
// getter returns a fresh copy per call.
bool owns(const gf::CustomComponentBase* component, const MapCell* cell) {
    const std::vector<MapCell*> cells = component->getMapCellVec();
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Scales a sprite uniformly to a height and centres it on a point.
void fitHeight(engine::Node* sprite, float height, const engine::Vec2& centre) {
    const float own = sprite->getContentSize().height;
    if (own > 0.0f) sprite->setScale(height / own);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(centre);
}

// Scales the two axes independently, so proportions are not kept. An axis with zero size, as on
// the empty sprite used for a missing picture, is left alone to avoid dividing by zero.
void stretch(engine::Node* sprite, float width, float height) {
    const engine::Size own = sprite->getContentSize();
    if (own.width > 0.0f) sprite->setScaleX(width / own.width);
    if (own.height > 0.0f) sprite->setScaleY(height / own.height);
}

}  // namespace

// The file name is kept as a bare pointer, so the caller must pass text that outlives the editor,
// such as a literal.
CustomJoystickEditor::CustomJoystickEditor(const char* fileName, std::vector<gf::CustomCompType> listKinds)
    : mFileName(fileName), mListKinds(std::move(listKinds)) {}

std::string CustomJoystickEditor::picture(const std::string& name) const {
    return ConfigDataManager::getInstance()->fullPathForSkin(kTextures + name);
}

// The two parts are joined without a separator, so this relies on the writable path ending in one.
std::string CustomJoystickEditor::layoutPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + mFileName;
}

// Returns false, with nothing added, when the list layout cannot be loaded. Until this has run
// mCell is 0, and createMapCell and createAllComponent both compute their geometry from it.
bool CustomJoystickEditor::buildList() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    mListNode =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kListLayout));
    if (!mListNode) return false;
    engine::Node* frame = mListNode->getChildByName("Image_1");
    const float h1 = frame ? frame->getBoundingBox().size.height : mListNode->getContentSize().height;
    // Fits the frame into the visible height less 110 units. With a visible height of 710 and a
    // frame 800 high, the scale is 600 / 800 = 0.75.
    if (h1 > 0.0f) mListNode->setScale((visible.height - 110.0f) / h1);
    addChild(mListNode, mListZOrder);
    const float notch = static_cast<float>(BlueService::getInstance()->getLiuHaiPixel());
    engine::Vec2 at =
        AdaptUIManager::getInstance()->getToLBInByDis(mListNode, notch, 0.0f, AnchorPointLeftBottom);
    at.y += 0.025f * h1;
    mListNode->setPosition(at);
    const float listWidth = mListNode->getBoundingBox().size.width;
    // Takes the smaller of two limits. By height, two rows may fill 590/1080 of the screen; by
    // width, four columns share 90% of what a notch and a list width on both sides leave. For 1920
    // by 1080 with no notch and a list 200 wide, the limits are 295 and 342, so a cell is 295.
    mCell = std::min(visible.height * 590.0f / 1080.0f * 0.5f,
                     (visible.width - 2 * notch - 2 * listWidth) * 0.9f * 0.25f);
    RECT_SIZE = engine::Size(mCell, mCell);
    return true;
}

void CustomJoystickEditor::registerTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch ends the drag like a lifted finger, so the dragged control is still
    // placed, put back or deleted and mSelectComponent does not stay set.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Builds grid 1 on the left and grid 2 on the right, in reading order. A cell's map position holds
// the row in x and the column in y, the reverse of screen axes; the layout file and getMapCell use
// the same convention.
void CustomJoystickEditor::createMapCell() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float notch = static_cast<float>(BlueService::getInstance()->getLiuHaiPixel());
    const float listWidth = mListNode ? mListNode->getBoundingBox().size.width : 0.0f;
    const float c = mCell;
    const float x0 = (notch + listWidth) * 1.15f;
    // Puts a third of the spare height above the grids. With a visible height of 710 and cells of
    // 150, 600 units are usable and 300 are spare, so the top edge lies at 600 - 99 = 501 above
    // the origin.
    const float top = origin.y + (visible.height - 110.0f) - (visible.height - 110.0f - 2 * c) * 0.33f;
    // Mirrors the grids about the middle of the screen. With a width of 1000, cells of 100 and x0
    // at 115, the left edges are 115 and 685, and the right grid ends at 885, again 115 from the
    // side.
    const float lefts[2] = {origin.x + x0, origin.x + visible.width - 2 * c - x0};
    for (int grid = 1; grid <= 2; ++grid) {
        const float left = lefts[grid - 1];
        const engine::Vec2 centre(left + c, top - c);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                MapCell* cell = MapCell::create();
                cell->setPosition(engine::Vec2(left + column * c, top - row * c));
                cell->setMapPos(engine::Vec2(static_cast<float>(row), static_cast<float>(column)));
                cell->setMapIndex(grid);
                addChild(cell, 0);
                mAllMapCellVec.push_back(cell);
                mMapCellMap[grid].push_back(cell);
                engine::Sprite* highlight = engine::Sprite::create(
                    picture("new_ui_map_bg_" + std::to_string(2 * row + column) + ".png"));
                if (!highlight) highlight = engine::Sprite::create();
                // The highlight is sized and centred for the whole grid, not for its one cell, so
                // the four pictures of a grid lie on top of one another.
                fitHeight(highlight, 2 * c, centre);
                addChild(highlight, 9);
                cell->setBgSprite(highlight);
            }
        }
        engine::Sprite* background = engine::Sprite::create(picture("new_map_cell_bg.png"));
        if (!background) background = engine::Sprite::create();
        fitHeight(background, 2 * c, centre);
        addChild(background, 10);
        mMapBgSpriteVec.push_back(background);
    }
}

// Divides the list's height into five equal slots from the top down, with a hidden highlight in
// each and a line between neighbours. Kinds beyond the fifth are ignored. Sizes are in the list's
// own unscaled space, since the sprites are its children.
void CustomJoystickEditor::createAllComponent() {
    if (!mListNode) return;
    const engine::Size size = mListNode->getContentSize();
    const float w = size.width;
    const float s = size.height / 5.0f;
    for (int i = 0; i < 5; ++i) {
        const engine::Vec2 centre(w / 2.0f, size.height - s / 2.0f - i * s);
        engine::Sprite* highlight = engine::Sprite::create(picture("new_ui_component_bg.png"));
        if (!highlight) highlight = engine::Sprite::create();
        highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        stretch(highlight, w, s);
        highlight->setPosition(centre);
        highlight->setVisible(false);
        mListNode->addChild(highlight, 11);
        mListBgVec.push_back(highlight);
        if (i < 4) {
            engine::Sprite* line = engine::Sprite::create(picture("new_line_5.png"));
            if (!line) line = engine::Sprite::create();
            line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            stretch(line, w, 1.0f);
            line->setPosition(engine::Vec2(w / 2.0f, centre.y - s / 2.0f));
            mListNode->addChild(line, 10);
        }
    }
    if (engine::Node* frame = mListNode->getChildByName("Image_1")) frame->setLocalZOrder(10000);
    for (std::size_t i = 0; i < mListKinds.size() && i < 5; ++i) {
        gf::CustomComponentBase* component =
            gf::CustomComponentBase::createCustomComponentByType(mListKinds[i]);
        if (!component) continue;
        component->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Fits a square of two cells into 90% of the slot. With a slot of 200 by 150 and cells of
        // 150, the limits are 180 / 300 and 135 / 300, so the scale is 0.45, and 0.405 for the two
        // four-direction kinds.
        float scale = std::min(0.9f * w / (2 * mCell), 0.9f * s / (2 * mCell));
        if (mListKinds[i] == gf::FourDir || mListKinds[i] == gf::WirelessCarFourDir) scale *= 0.9f;
        component->setScale(scale);
        component->setPosition(engine::Vec2(w / 2.0f, size.height - s / 2.0f - static_cast<float>(i) * s));
        component->setEditBtnVisible(false);
        component->resetChildrenTouchEnable(false, true);
        // The list entries are samples to drag from: their own touch handling is off, and
        // onTouchBegan finds them by their bounding boxes.
        if (component->getTouchListener()) component->getTouchListener()->setEnabled(false);
        mListNode->addChild(component);
        mListComponentVec.push_back(component);
    }
}

// Brings buttons, list, grid backgrounds and placed controls into line with mState. Controls take
// input in play mode and show their edit buttons in edit mode. A control has to be in
// mComponentVec to be reached, which is why placeCompnent adds a new one before settling it.
void CustomJoystickEditor::updateUI() {
    const bool play = mState == PlayMode;
    if (mEditButton) mEditButton->setVisible(play);
    if (mCompleteButton) mCompleteButton->setVisible(!play);
    if (mListNode) mListNode->setVisible(!play);
    if (mDeleteIcon) mDeleteIcon->setVisible(!play);
    for (gf::CustomComponentBase* component : mComponentVec) {
        component->resetChildrenTouchEnable(play, false);
        component->setEditBtnVisible(!play);
        if (component->getTouchListener()) component->getTouchListener()->setEnabled(play);
    }
    for (engine::Sprite* background : mMapBgSpriteVec) background->setVisible(!play);
}

// ----- the layout file

bool CustomJoystickEditor::saveComponentData() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (gf::CustomComponentBase* component : mComponentVec) {
        // The order of the cells is part of the format: the first is the anchor whose position the
        // control takes on loading. Its grid number is written for the whole control, as a
        // placement never spans both grids.
        const std::vector<MapCell*> cells = component->getMapCellVec();
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("componentType", static_cast<int>(component->getType()), allocator);
        entry.AddMember("mapIndex", cells.empty() ? 0 : cells.front()->getMapIndex(), allocator);
        rapidjson::Value places(rapidjson::kArrayType);
        for (MapCell* cell : cells) {
            rapidjson::Value place(rapidjson::kObjectType);
            place.AddMember("x", static_cast<int>(cell->getMapPos().x), allocator);
            place.AddMember("y", static_cast<int>(cell->getMapPos().y), allocator);
            places.PushBack(place, allocator);
        }
        entry.AddMember("mapcells", places, allocator);
        // The control adds its own settings before PushBack, because rapidjson moves the value
        // into the array and leaves entry null.
        component->dataToJson(entry, allocator);
        list.PushBack(entry, allocator);
    }
    document.AddMember("componentArry", list, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = layoutPath();
    // A layout this screen could not read whole is kept for the user rather than replaced.
    std::string old;
    if (files->getContents(path, &old)) {
        rapidjson::Document previous;
        std::vector<joysticklayout::Placement> placements;
        // The old file is judged by the same reader that loads it. Setting it aside has to come
        // before the write below, which would otherwise replace its content.
        if (joysticklayout::read(old, previous, placements) != joysticklayout::Outcome::Placed)
            storedfile::keepAside(path);
    }
    if (files->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), path)) return true;
    engine::log("custom joystick: %s could not be written", mFileName);
    return false;
}

// The message goes on the running scene rather than on this layer. Without a scene the return
// value alone reports the failure.
bool CustomJoystickEditor::saveOrTell() {
    if (saveComponentData()) return true;
    CultrureService* texts = CultrureService::getInstance();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    PopMenu* dialog = PopMenu::create(texts->getString("prompt"), texts->getString("LayoutSaveFailed"),
                                      texts->getString("OK"), "", 1, nullptr, nullptr);
    if (dialog && scene) scene->addChild(dialog, kDialogZ);
    return false;
}

// Rebuilds the placed controls from the layout file, so createMapCell must have run. With no file
// or an unparsable one it returns early, leaving the grids empty and the UI state untouched.
void CustomJoystickEditor::createComponentByJson() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string text;
    if (!files->getContents(layoutPath(), &text)) return;
    rapidjson::Document document;
    std::vector<joysticklayout::Placement> placements;
    const joysticklayout::Outcome outcome = joysticklayout::read(text, document, placements);
    if (outcome == joysticklayout::Outcome::Unparsable) {
        engine::log("custom joystick: %s cannot be read, the grids stay empty", mFileName);
        return;
    }
    if (outcome == joysticklayout::Outcome::PastTheGrids)
        engine::log(
            "custom joystick: %s lists more controls than the grids hold; what fits is shown, "
            "and the file is kept aside at the next save",
            mFileName);
    for (const joysticklayout::Placement& placement : placements) {
        std::vector<MapCell*> cells;
        for (const joysticklayout::Cell& place : placement.cells) {
            MapCell* cell = getMapCell(place.mapIndex, engine::Vec2(static_cast<float>(place.row),
                                                                    static_cast<float>(place.column)));
            if (cell) cells.push_back(cell);
        }
        // A control goes in with all of its cells or not at all; one unknown cell skips this entry
        // while the rest still load.
        if (cells.size() != placement.cells.size()) continue;
        auto* component = gf::CustomComponentBase::createCustomComponentByType(
            static_cast<gf::CustomCompType>(placement.kind));
        if (!component) continue;
        addChild(component, mComponentZOrder);
        for (MapCell* cell : cells) cell->setIsUsed(true);
        component->setMapCellVec(cells);
        component->setPosition(cells.front()->getPosition());
        // placement.entry is the control's index in the file's array, which can differ from its
        // index in mComponentVec once entries have been skipped. The document must stay alive here
        // because the settings are read straight from it.
        component->readJsonData(document["componentArry"][static_cast<rapidjson::SizeType>(placement.entry)]);
        mComponentVec.push_back(component);
    }
    updateUI();
}

// ----- editing

engine::Rect CustomJoystickEditor::RectIntersection(const engine::Rect& a, const engine::Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Compares floats exactly, which works because rows and columns are whole numbers. A position off
// the grid gives null, and refreshPlaceMapCellVec relies on that to reject shapes that stick out.
MapCell* CustomJoystickEditor::getMapCell(int mapIndex, const engine::Vec2& pos) const {
    auto grid = mMapCellMap.find(mapIndex);
    if (grid == mMapCellMap.end()) return nullptr;
    for (MapCell* cell : grid->second)
        if (cell->getMapPos().x == pos.x && cell->getMapPos().y == pos.y) return cell;
    return nullptr;
}

// Highlights one slot of the list and hides the others; -1 matches no index and so hides them all.
void CustomJoystickEditor::showSlot(int slot) {
    for (int i = 0; i < static_cast<int>(mListBgVec.size()); ++i) mListBgVec[i]->setVisible(i == slot);
}

// Grows the icon's box about its centre. An icon 40 wide centred at x = 300 gives 220 to 380 for
// factor 4 and 250 to 350 for factor 2.5. It dereferences mDeleteIcon, so callers check that
// first.
engine::Rect CustomJoystickEditor::deleteZone(float factor) const {
    const engine::Rect icon = mDeleteIcon->getBoundingBox();
    const float w = icon.size.width * factor;
    const float h = icon.size.height * factor;
    return engine::Rect(icon.getMidX() - w / 2.0f, icon.getMidY() - h / 2.0f, w, h);
}

bool CustomJoystickEditor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Refusing the touch while a control is selected keeps a second finger from taking over a
    // running drag.
    if (mState != EditMode || mSelectComponent) return false;
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    mTouchStart = touch->getLocation();
    int slot = -1;
    mSelectType = -1;
    if (mListNode && mListNode->isVisible() && mListNode->getBoundingBox().containsPoint(point)) {
        const engine::Vec2 inList = mListNode->convertToNodeSpace(touch->getLocation());
        for (std::size_t i = 0; i < mListComponentVec.size(); ++i) {
            if (mListComponentVec[i]->getBoundingBox().containsPoint(inList)) {
                mSelectType = mListComponentVec[i]->getType();
                slot = static_cast<int>(i);
                break;
            }
        }
    }
    showSlot(slot);
    // The list wins over placed controls beneath it. Pressing a kind just records its type; the
    // control is created in onTouchMoved, so a tap on the list adds nothing.
    if (mSelectType != -1) return true;
    // Goes backwards so that, where controls overlap, the one added last is picked.
    for (auto it = mComponentVec.rbegin(); it != mComponentVec.rend(); ++it) {
        if (!(*it)->getBoundingBox().containsPoint(point)) continue;
        mSelectComponent = *it;
        mSelectComponent->setLocalZOrder(mSelectZOrder);
        mSelectComponent->setEditBtnVisible(false);
        // The shrink must be undone exactly once, by the division in settle or undo; otherwise the
        // control would change size with each drag.
        mSelectComponent->setScale(mSelectComponent->getScaleX() * kDragScale);
        if (mListNode) mListNode->setVisible(false);
        break;
    }
    return true;
}

void CustomJoystickEditor::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The threshold separates a tap from a drag, measured in the same coordinates as mTouchStart.
    // Clearing mSelectType below makes sure that one press creates at most one control.
    if (mSelectType != -1 && !mSelectComponent && touch->getLocation().distance(mTouchStart) > kDragStart) {
        if (mListNode) mListNode->setVisible(false);
        gf::CustomComponentBase* component = gf::CustomComponentBase::createCustomComponentByType(
            static_cast<gf::CustomCompType>(mSelectType));
        mSelectType = -1;
        showSlot(-1);
        if (component) {
            component->setEditBtnVisible(false);
            if (component->getTouchListener()) component->getTouchListener()->setEnabled(false);
            addChild(component, mSelectZOrder);
            component->setScale(component->getScaleX() * kDragScale);
            mSelectComponent = component;
        }
    }
    if (!mSelectComponent) return;
    updateSelectCompoentPos(touch);
    // New controls skip the delete feedback, since dropping one off the grids discards it anyway.
    // The feedback zone is larger than the drop zone: for an icon 40 wide it reaches 80 units to
    // each side, while a release deletes within 50.
    if (!mSelectComponent->getMapCellVec().empty() && mDeleteIcon) {
        const engine::Vec2 inIcon = mDeleteIcon->getParent()->convertToNodeSpace(touch->getLocation());
        const bool over = deleteZone(kDeleteFeedbackZone).containsPoint(inIcon);
        mDeleteIcon->setOpacity(over ? kDeleteFaded : 255);
        mSelectComponent->changeState(over ? gf::ToDelete : gf::Normal);
    }
    checkConpoentCanPlace();
}

// A press on the list that never became a drag ends here with just the highlight and the recorded
// type cleared. For a drag, empty cells mean a new control, which cannot be deleted, only placed
// or discarded.
void CustomJoystickEditor::onTouchEnded(engine::Touch* touch, engine::Event*) {
    showSlot(-1);
    mSelectType = -1;
    if (mSelectComponent) {
        if (mListNode) mListNode->setVisible(true);
        if (mSelectComponent->getMapCellVec().empty()) {
            placeCompnent();
        } else {
            bool drop = false;
            if (mDeleteIcon) {
                const engine::Vec2 inIcon =
                    mDeleteIcon->getParent()->convertToNodeSpace(touch->getLocation());
                drop = deleteZone(kDeleteDropZone).containsPoint(inIcon);
            }
            if (drop)
                deleteComponent();
            else
                placeCompnent();
        }
    }
    if (mDeleteIcon) mDeleteIcon->setOpacity(255);
}

// Keeps the control's centre under the finger whatever its anchor. With anchor (0, 1), a box of
// 100 by 100 and a touch at (300, 200), the position becomes (250, 250), the box's top left
// corner. The box is already scaled, so the drag size is what counts.
void CustomJoystickEditor::updateSelectCompoentPos(engine::Touch* touch) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    const engine::Rect box = mSelectComponent->getBoundingBox();
    const engine::Vec2 anchor = mSelectComponent->getAnchorPoint();
    mSelectComponent->setPosition(engine::Vec2(point.x - (0.5f - anchor.x) * box.size.width,
                                               point.y - (0.5f - anchor.y) * box.size.height));
}

void CustomJoystickEditor::checkConpoentCanPlace() {
    const engine::Rect box = mSelectComponent->getBoundingBox();
    const engine::Size cells = mSelectComponent->getSize();
    const engine::Vec2 at = mSelectComponent->getPosition();
    const float cw = box.size.width / cells.width;
    const float ch = box.size.height / cells.height;
    // The probe is one cell of the shrunk control, just below and to the right of its position. A
    // control of 2 by 2 cells drawn 240 wide and high gives a probe of 120 by 120. Placement
    // follows the cell this probe overlaps most; on a tie the earlier cell stays.
    const engine::Rect probe(at.x, at.y - ch, cw, ch);
    MapCell* winner = nullptr;
    float best = 0.0f;
    for (MapCell* cell : mAllMapCellVec) {
        const engine::Rect bounds = cell->getBoundingBox();
        if (!bounds.intersectsRect(probe)) continue;
        const engine::Rect overlap = RectIntersection(bounds, probe);
        const float area = overlap.size.width * overlap.size.height;
        if (!winner || area > best) {
            winner = cell;
            best = area;
        }
    }
    if (!winner) {
        clearPreview();
        return;
    }
    // The preview for this cell is already showing, so nothing needs recolouring.
    if (winner == mCurPlaceMapCell) return;
    std::vector<MapCell*> found;
    refreshPlaceMapCellVec(winner, found);
    if (found.empty()) {
        clearPreview();
        return;
    }
    // The old preview is switched off before the new one is lit, because both may contain the same
    // cell.
    for (MapCell* cell : mPlaceMapCellVec) cell->changeBgColor(false);
    mPlaceMapCellVec = found;
    for (MapCell* cell : mPlaceMapCellVec) cell->changeBgColor(true);
    mCurPlaceMapCell = winner;
}

// Gives the cells the control would cover with its anchor on the given cell, anchor first, or an
// empty list when it does not fit. Offsets (0,0) and (0,1) from cell (0,0) yield two cells; from
// cell (0,1) the second would be column 2, so one cell against two offsets leaves the result
// empty. The count works because the offsets include (0,0) once, for the anchor itself.
void CustomJoystickEditor::refreshPlaceMapCellVec(MapCell* cell, std::vector<MapCell*>& out) {
    out.clear();
    const std::vector<std::pair<float, float>> offsets = mSelectComponent->getRectVec();
    std::vector<MapCell*> list{cell};
    for (const auto& offset : offsets) {
        if (offset.first == 0.0f && offset.second == 0.0f) continue;
        const engine::Vec2 pos = cell->getMapPos() + engine::Vec2(offset.first, offset.second);
        if (MapCell* next = getMapCell(cell->getMapIndex(), pos)) list.push_back(next);
    }
    if (list.size() == offsets.size()) out = list;
}

// Clears the cell list and its anchor together. The rest of the code tests mCurPlaceMapCell alone
// and then uses mPlaceMapCellVec, so one must not be set without the other.
void CustomJoystickEditor::clearPreview() {
    for (MapCell* cell : mPlaceMapCellVec) cell->changeBgColor(false);
    mPlaceMapCellVec.clear();
    mCurPlaceMapCell = nullptr;
}

// The control leaves mComponentVec before its parent, since the node may be destroyed once the
// parent lets go. Callers looping over mComponentVec need a copy because this erases from it.
void CustomJoystickEditor::removePlaced(gf::CustomComponentBase* component) {
    for (MapCell* cell : component->getMapCellVec()) cell->setIsUsed(false);
    mComponentVec.erase(std::remove(mComponentVec.begin(), mComponentVec.end(), component),
                        mComponentVec.end());
    component->removeFromParent();
}

// Commits the previewed cells to the control and ends the drag. It needs a live preview, so
// clearPreview comes after the cells are stored. It neither frees the control's former cells nor
// adds it to mComponentVec; both are the caller's part.
void CustomJoystickEditor::settle(gf::CustomComponentBase* component) {
    component->setPosition(mCurPlaceMapCell->getPosition());
    component->changeState(gf::Normal);
    for (MapCell* cell : mPlaceMapCellVec) {
        cell->setIsUsed(true);
        cell->changeBgColor(false);
    }
    component->setMapCellVec(mPlaceMapCellVec);
    component->setEditBtnVisible(true);
    component->setLocalZOrder(mComponentZOrder);
    component->resetChildrenTouchEnable(false, false);
    component->setScale(component->getScaleX() / kDragScale);
    clearPreview();
    mSelectComponent = nullptr;
    updateUI();
}

// Returns a moved control to its former cells, which must not be empty. Those cells were never
// released during the drag, so their used flags need no repair.
void CustomJoystickEditor::undo(gf::CustomComponentBase* component, const std::vector<MapCell*>& old) {
    component->changeState(gf::Normal);
    component->setPosition(old.front()->getPosition());
    component->setLocalZOrder(mComponentZOrder);
    component->setScale(component->getScaleX() / kDragScale);
    mSelectComponent = nullptr;
    clearPreview();
    updateUI();
}

// Decides what a drop does. A new control evicts what it covers, or is discarded when there is no
// target. A placed one moves to free cells, swaps with a control of equal size, or goes back; it
// never evicts another.
void CustomJoystickEditor::placeCompnent() {
    gf::CustomComponentBase* component = mSelectComponent;
    if (!component) return;
    const std::vector<MapCell*> old = component->getMapCellVec();
    if (old.empty()) {
        if (!mCurPlaceMapCell) {
            mSelectComponent = nullptr;
            component->removeFromParent();
            clearPreview();
            return;
        }
        // A new control replaces whatever it covers.
        for (gf::CustomComponentBase* placed : std::vector<gf::CustomComponentBase*>(mComponentVec)) {
            const bool covered = std::any_of(mPlaceMapCellVec.begin(), mPlaceMapCellVec.end(),
                                             [placed](const MapCell* cell) { return owns(placed, cell); });
            if (covered) removePlaced(placed);
        }
        mComponentVec.push_back(component);
        settle(component);
        onNewComponentSettled(component);
        return;
    }
    // Also covers a tap on a placed control: no move means no preview, so the control simply gets
    // its size and place back.
    if (!mCurPlaceMapCell || mCurPlaceMapCell == old.front()) {
        undo(component, old);
        return;
    }
    // The moved control is itself in mComponentVec, so a target that includes one of its own
    // current cells counts as taken too.
    const bool taken =
        std::any_of(mPlaceMapCellVec.begin(), mPlaceMapCellVec.end(), [this](const MapCell* cell) {
            return std::any_of(mComponentVec.begin(), mComponentVec.end(),
                               [cell](const gf::CustomComponentBase* placed) { return owns(placed, cell); });
        });
    if (!taken) {
        for (MapCell* cell : old) cell->setIsUsed(false);
        settle(component);
        return;
    }
    // A moved control only changes places with one of its own size anchored at the target.
    for (gf::CustomComponentBase* other : mComponentVec) {
        const std::vector<MapCell*> cells = other->getMapCellVec();
        if (other == component || cells.empty() || cells.front() != mPlaceMapCellVec.front()) continue;
        if (other->getSize().width != component->getSize().width ||
            other->getSize().height != component->getSize().height)
            continue;
        // In a swap both sets of cells stay occupied, so no used flag is cleared. With A on cell 1
        // and B on cell 2, B receives A's old list here and settle then gives A the previewed cell
        // 2.
        other->setMapCellVec(old);
        other->setPosition(old.front()->getPosition());
        settle(component);
        return;
    }
    undo(component, old);
}

void CustomJoystickEditor::deleteComponent() {
    gf::CustomComponentBase* component = mSelectComponent;
    if (!component) return;
    // The selection is dropped before the node goes, so that no later touch finds a stale pointer.
    // The layout file is not touched until the next save.
    mSelectComponent = nullptr;
    removePlaced(component);
    clearPreview();
}

void CustomJoystickEditor::letGoOfPads() {
    // The copy keeps the loop valid should letting go change mComponentVec. Controls that are not
    // pads fail the cast and are skipped.
    for (gf::CustomComponentBase* component : std::vector<gf::CustomComponentBase*>(mComponentVec))
        if (auto* pad = dynamic_cast<gf::ComponentPad*>(component)) pad->letGo();
}
