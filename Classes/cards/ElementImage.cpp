/*
 * Sorts a card's pictures into kinds by file name and keeps the pieces fitted to what they hold.
 * initElementImage must come first: it records the flags, the attach point and the base sizes that
 * orderChildren later starts from when it stretches a mouth's side piece or widens a condition
 * body. The two move methods carry a shift down the chain of pieces, one for pictures and one for
 * attach points, so shifting pieces takes both.
 */
#include "cards/ElementImage.h"

#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "engine/ui/ImageView.h"

#include <string>

namespace {

// Picture names that classify a piece, tested in order; their effects add up.
struct PieceKind {
    // Unused places are null and are skipped by the search. A name matches as part of the path, so
    // icon_Element_004_02.png needs its own entry: icon_Element_004.png is not contained in it.
    const char* names[7];
    bool openCentr, openTop, openBottom, loadCentr, group;
    float attachX;
    float heightFactor;
};

const PieceKind kPieceKinds[] = {
    {{"icon_Element_001.png"}, false, false, true, false, false, 0, 1.5f},
    {{"icon_Element_002.png"}, true, false, false, true, false, 0, 1},
    {{"icon_Element_003.png", "icon_Element_003_02.png", "icon_Element_003_purple.png"},
     false,
     false,
     true,
     false,
     true,
     14,
     1},
    {{"icon_Element_004.png", "icon_Element_004_blue.png"}, true, true, true, false, true, 14, 1},
    {{"icon_Element_004_02.png"}, false, false, true, false, false, 0, 1},
    {{"icon_Element_005.png", "icon_Element_005_purple.png"}, true, true, true, false, true, 14, 1},
    {{"icon_Element_005_02.png", "icon_Element_005_02_blue.png", "icon_Element_005_02_orange.png",
      "icon_Element_005_02_green.png", "icon_Element_005_02_green2.png", "icon_Element_005_02_green3.png",
      "icon_Element_005_02_purple.png"},
     true,
     true,
     true,
     false,
     false,
     0,
     1.5f},
    {{"icon_Element_008.png", "icon_Element_008_blue.png", "icon_Element_008_purple.png"},
     false,
     false,
     true,
     false,
     false,
     0,
     1},
    {{"icon_Element_009.png", "icon_Element_009_purple.png"}, false, false, false, false, false, 0, 1},
};

const char kElseMouthPicture[] = "icon_Element_003.png";

}  // namespace

bool ElementImage::init() {
    m_childrenBottom = nullptr;
    m_childrenElement = nullptr;
    m_cruElement = nullptr;
    return true;
}

void ElementImage::initElementImage(engine::ui::ImageView* view) {
    m_image = view;
    if (view == nullptr) {
        return;
    }
    const std::string& file = view->getRenderFile();
    engine::Size size = view->getContentSize();
    float attachX = 0;
    for (const PieceKind& kind : kPieceKinds) {
        bool matches = false;
        for (const char* name : kind.names) {
            if (name != nullptr && file.find(name) != std::string::npos) {
                matches = true;
            }
        }
        if (!matches) {
            continue;
        }
        m_isOpenCentr = m_isOpenCentr || kind.openCentr;
        m_isOpenTop = m_isOpenTop || kind.openTop;
        m_isOpenBottom = m_isOpenBottom || kind.openBottom;
        m_isLoadCentr = m_isLoadCentr || kind.loadCentr;
        m_isGroupImage = m_isGroupImage || kind.group;
        if (kind.attachX != 0) {
            attachX = kind.attachX;
        }
        // The factors multiply a copy of the size: a 40 high view of icon_Element_001.png counts
        // as 60, so its attach point lies 60 under the view's position while the picture itself
        // stays 40 high.
        size.height *= kind.heightFactor;
    }
    m_pointTargetBottom = view->getPosition() + engine::Vec2(attachX, -size.height);
    m_imageSize = size;
    m_initialImageSize = size;
    // Kept without the height factor, because orderChildren sets the view's size from this one and
    // m_imageSize from the scaled one.
    m_initialContentSize = view->getContentSize();
}

namespace {

constexpr float kEmptyMouth = 14.0f;
constexpr float kLayoutScale = 1.5f;

// Side pieces are left out of the widening in orderChildren, which would also set their height
// back to the initial one and undo the stretch.
bool isSidePiece(const engine::ui::ImageView* view) {
    const std::string& file = view->getRenderFile();
    return file.find("icon_Element_009.png") != std::string::npos ||
           file.find("icon_Element_009_purple.png") != std::string::npos;
}

}  // namespace

void ElementImage::orderChildren() {
    if (m_image == nullptr) return;
    if (m_isGroupImage && m_childrenBottom != nullptr && m_childrenBottom->getImage() != nullptr) {
        ElementImage* side = m_childrenBottom;
        const engine::Size sideSize = side->getImage()->getContentSize();
        float inner = kEmptyMouth;
        // The cards inside are laid out first, since their total height decides that of the side
        // piece: a height of 90 gives 90 / 1.5 = 60.
        if (m_childrenElement != nullptr) {
            if (m_childrenElement->getType() == ElementTypeSign) {
                m_childrenElement->orderChildrenMove();
            } else {
                m_childrenElement->orderChildren();
            }
            inner = m_childrenElement->getElementSizeAndChildren().height / kLayoutScale;
        }
        if (ElementImage* after = side->getChildrenBottom()) {
            // The shift is the change against the side's present height: growing from 14 to 60
            // moves the pieces below by -46, and a second run with the same cards moves them by 0.
            const engine::Vec2 delta(0, sideSize.height - inner);
            after->setElementMove(delta);
            after->setPointTargetMove(delta);
        }
        if (m_childrenElement != nullptr && m_image->getParent() != nullptr) {
            engine::Node* canvas = m_childrenElement->getParent();
            if (canvas == nullptr) canvas = ElementOperation::getInstance()->getCardCanvas();
            // The attach point is in the space of the picture's parent and the card in that of its
            // own parent, so the point has to pass through world space before the two can be
            // subtracted.
            const engine::Vec2 world = m_image->getParent()->convertToWorldSpace(m_pointTargetBottom);
            const engine::Vec2 target = canvas != nullptr ? canvas->convertToNodeSpace(world) : world;
            m_childrenElement->setElementMove(target - m_childrenElement->getPosition());
        }
        side->getImage()->setContentSize(engine::Size(sideSize.width, inner));
        side->setImageSize(engine::Size(sideSize.width, inner));
    }
    if (m_cruElement != nullptr && m_cruElement->getIsOpenCentr() && !isSidePiece(m_image)) {
        ElementUnit* centre = m_cruElement->getChildrenCentr();
        engine::Node* text = m_cruElement->getElementNode()->getChildByName("Text_2");
        if (centre != nullptr && centre->getIndex() != 8) {
            // Widening starts from the initial sizes, so repeated runs do not add up: a condition
            // 100 wide gives 65 extra. An empty slot, or a condition of index 8, puts the initial
            // sizes back.
            const float e = 0.65f * centre->getImageSize().width;
            m_image->setContentSize(m_initialContentSize + engine::Size(e, 0));
            m_imageSize = m_initialImageSize + engine::Size(e, 0);
            if (text != nullptr) text->setPosition(m_cruElement->getInitialPointText() + engine::Vec2(e, 0));
        } else {
            m_image->setContentSize(m_initialContentSize);
            m_imageSize = m_initialImageSize;
            if (text != nullptr) text->setPosition(m_cruElement->getInitialPointText());
        }
    }
}

void ElementImage::setElementMove(const engine::Vec2& delta) {
    for (ElementImage* piece = this; piece != nullptr; piece = piece->m_childrenBottom) {
        if (piece->m_image != nullptr) piece->m_image->setPosition(piece->m_image->getPosition() + delta);
        if (piece->m_childrenElement != nullptr) piece->m_childrenElement->setElementMove(delta);
        // Ends the walk when the chain of pieces leads back to its start, which would otherwise
        // loop for good.
        if (piece->m_childrenBottom == this) break;
    }
}

void ElementImage::setPointTargetMove(const engine::Vec2& delta) {
    for (ElementImage* piece = this; piece != nullptr; piece = piece->m_childrenBottom) {
        piece->m_pointTargetBottom = piece->m_pointTargetBottom + delta;
        if (piece->m_childrenBottom == this) break;
    }
}

bool ElementImage::isElseMouth() const {
    return m_image != nullptr && m_image->getRenderFile().find(kElseMouthPicture) != std::string::npos;
}
