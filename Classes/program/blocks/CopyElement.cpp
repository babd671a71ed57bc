// The placeholder's attachment, its snapshot and the three placeholder tests
// a dragged block runs on every move.
#include "program/blocks/CopyElement.h"

#include <utility>

#include "app/AdaptUIManager.h"
#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "program/blocks/ElementData.h"
#include "program/blocks/GlobalFunctionBlocks.h"

namespace {

constexpr int kCopyOpacity = 150;
constexpr int kCopyZOrder = 10;

// The node's ElementData, made (and kept as its child) when it has none.
ElementData* ensureData(engine::Node* node) {
    if (ElementData* data = elementDataOf(node)) return data;
    ElementData* data = ElementData::create();
    node->addChild(data);
    node->setUserObject(data);
    return data;
}

}  // namespace

// Detaching clears the pointer in the target's data, which would otherwise dangle, and gives back
// the reference held on the target.
CopyElement::~CopyElement() { setAddToElement(nullptr); }

void CopyElement::setAddToElement(engine::Node* node) {
    // Attaching to the same node again must not retain it a second time.
    if (node == m_addToElement) return;
    if (m_addToElement) {
        if (ElementData* data = elementDataOf(m_addToElement)) {
            // The pointer is cleared only if it still names this placeholder, as another one may
            // have taken the node over.
            if (data->copyElement == this) data->copyElement = nullptr;
        }
        // Released after its data has been updated, since this may be the last reference to the
        // node.
        m_addToElement->release();
    }
    m_addToElement = node;
    if (node) {
        ensureData(node)->copyElement = this;
        node->retain();
    }
}

void ElementBase::touchRectWorld(engine::Vec2& min, engine::Vec2& max) const {
    min = convertToWorldSpace(m_touchRect.origin);
    max = convertToWorldSpace(engine::Vec2(m_touchRect.origin.x + m_touchRect.size.width,
                                           m_touchRect.origin.y + m_touchRect.size.height));
    // A mirrored or turned parent can exchange the corners; callers rely on min being the lower
    // left.
    if (min.x > max.x) std::swap(min.x, max.x);
    if (min.y > max.y) std::swap(min.y, max.y);
}

// Makes the placeholder for this dragged chain, with the chain's full height and a faded picture
// of it. The placeholder is returned even when no picture could be drawn, and null comes back only
// if no CopyElement could be created.
ElementBase* ElementBase::initSelfCopyElement() {
    auto* copy = dynamic_cast<CopyElement*>(createWithType(elementTypes().CopyE));
    if (!copy) return nullptr;
    setSelfCopyElement(copy);
    const float height = getAllHeight();
    copy->setElementHeight(height);
    // Blocks hang down from their position, so the rectangle does too.
    copy->setTouchRect(engine::Rect(0.0f, -height, m_touchRect.size.width, height));

    // Snapshot: the dragged chain, moved for a moment into a holder at the top left of a
    // screen-sized texture and drawn into it; the holder then waits one screen width right
    // of the visible area, where the frame shows nothing of it, until the chain goes back.
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    engine::Node* parent = getParent();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 scale = AdaptUIManager::getInstance()->getTrueScale(this);
    // The scale is divided by further down, so zero is replaced by 1.
    const float s = scale.x != 0.0f ? scale.x : 1.0f;
    if (scene && parent) {
        const engine::Vec2 oldPosition = getPosition();
        const int oldZ = getLocalZOrder();
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        engine::Node* inner = engine::Node::create();
        inner->setScale(s);
        // The origin sits at the top edge of the texture because the chain hangs down from its
        // position.
        inner->setPosition(engine::Vec2(0.0f, visible.height));
        holder->addChild(inner);
        // Kept alive until the scheduled step below, which puts the chain back and releases it.
        parent->retain();
        addToParent(inner, 0);
        setPosition(engine::Vec2::ZERO);
        if (engine::RenderTexture* texture = engine::RenderTexture::create(
                static_cast<int>(visible.width), static_cast<int>(visible.height))) {
            texture->begin();
            holder->visit();
            texture->end();
            if (engine::Sprite* sprite = texture->getSprite()) {
                engine::Sprite* shot = engine::Sprite::createWithTexture(sprite->getTexture());
                if (shot) {
                    // The texture's rows come bottom first: flipped, its top (the chain's top)
                    // stands at the placeholder's top.
                    shot->setAnchorPoint(engine::Vec2::ZERO);
                    // Undoes the scale the chain was drawn with: at 0.5 the picture is enlarged by
                    // 2, so that a parent with the same scale shows it at its true size.
                    shot->setScaleX(1.0f / s);
                    shot->setScaleY(-1.0f / s);
                    shot->setOpacity(kCopyOpacity);
                    shot->setPosition(engine::Vec2::ZERO);
                    copy->addChild(shot);
                }
            }
        }
        holder->setPosition(engine::Vec2(origin.x + visible.width, origin.y));
        // Back into its own parent on the next frame.
        scheduleOnce(
            [this, parent, holder, oldPosition, oldZ](float) {
                // The chain has to leave the holder before the holder is removed with cleanup, or
                // it would be removed along with it. Position and scale are set after the move, as
                // they are relative to the parent.
                addToParent(parent, oldZ);
                setPosition(oldPosition);
                setScale(1.0f);
                holder->removeFromParentAndCleanup(true);
                parent->release();
            },
            0.0f, "copyElement");
    }
    return copy;
}

// Builds the callback that a hit test such as isContainAndAdd runs with the place it found. It
// creates the placeholder at the first hit, moves it when the target or the place differs, and
// swaps it in for the dragged block, so the drag itself inserts no real block.
ElementBase::ShowCopyCallable ElementBase::showCopyCallable(ElementBase* target) {
    // False: the test inserts `block` (replaced by the placeholder); true: nothing to insert.
    return [this, target](ElementBase*& block, int posType) -> bool {
        auto* copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
        if (!copy) {
            copy = dynamic_cast<CopyElement*>(initSelfCopyElement());
            if (!copy) return true;
            copy->setAddToElement(target);
            copy->setCopyPostype(posType);
            block = copy;
            return false;
        }
        // Already standing there: nothing is moved, so repeated touch moves over one place cause
        // no new layout.
        if (copy->getAddToElement() == target && copy->getCopyPostype() == posType) return true;
        // The placeholder leaves its old chain before it is attached elsewhere.
        if (copy->getAddToElement()) GlobalFunction::removeSelfFromParentElement(copy, true);
        if (target != copy) {
            copy->setAddToElement(target);
            copy->setCopyPostype(posType);
            block = copy;
            return false;
        }
        // The hit was on the placeholder itself, which cannot be its own target; it ends up
        // detached with no place.
        copy->setAddToElement(nullptr);
        copy->setCopyPostype(eCopyPosNone);
        return true;
    };
}

namespace {

// Puts the placeholder over a socket of `target` (moving it there when it stands elsewhere).
void showOnSocket(ElementBase& dragged, ElementBase* target, engine::Node* socket) {
    auto* copy = dynamic_cast<CopyElement*>(dragged.getSelfCopyElement());
    if (!copy) copy = dynamic_cast<CopyElement*>(dragged.initSelfCopyElement());
    if (!copy) return;
    engine::Node* old = copy->getAddToElement();
    ElementBase* oldOwner = nullptr;
    // The former owner is looked up before setAddToElement, which drops the link to the old socket
    // and may release it.
    if (old && old != socket) {
        if (ElementData* data = elementDataOf(old)) oldOwner = data->owner;
    }
    copy->setAddToElement(socket);
    if (copy->getParent() != socket->getParent()) copy->addToParent(socket->getParent(), kCopyZOrder);
    const engine::Rect rect = dragged.getTouchRect();
    // Centres the dragged block's size on the socket's position: for a socket at (100, 50) and a
    // block of 60 by 20 this gives (70, 60).
    copy->setPosition(engine::Vec2(socket->getPositionX() - rect.size.width / 2.0f,
                                   socket->getPositionY() + rect.size.height / 2.0f));
    // Refreshing comes after the placement so the target makes room for the placeholder; the
    // previous owner then closes the gap it left.
    target->refreshData();
    if (oldOwner && oldOwner != target) oldOwner->refreshData();
}

}  // namespace

// Tests the dragged block against the variable sockets of the target. A true result ends the
// search, while found tells whether a placeholder is shown, so true with found untouched means the
// spot was hit but takes no change.
bool ElementBase::isDataTypeCopyPosContain(ElementBase* target, bool& found, engine::Vec2 min,
                                           engine::Vec2 max) {
    if (!target) return false;
    for (auto& [key, socket] : target->getMapDefaulNode()) {
        ElementData* data = elementDataOf(socket);
        if (!data || !data->accepts(m_elementType)) continue;
        auto plugged = target->getMapChangeElement().find(key);
        if (plugged == target->getMapChangeElement().end() || !plugged->second) {
            // An empty socket is tested by its own node, a filled one further down by the touch
            // rectangle of the block plugged into it.
            if (!isDelete(socket, min, max)) continue;
            showOnSocket(*this, target, socket);
            found = true;
            return true;
        }
        ElementBase* p = plugged->second;
        if (!isContainPos(p, p->getTouchRect(), min, max)) continue;
        // A block of the socket's own default type, or of the type already plugged in, brings
        // nothing new and gets no placeholder.
        if (m_elementType == data->dataType || m_elementType == p->getElementType()) return true;
        showOnSocket(*this, target, socket);
        found = true;
        return true;
    }
    return false;
}

// Does the same for the condition slot, with the same meaning of the result and of found. The
// plugged condition is the area to hit if there is one, else the default condition; a target
// without a default condition has no slot.
bool ElementBase::isConTypeCopyPosContain(ElementBase* target, bool& found, engine::Vec2 min,
                                          engine::Vec2 max) {
    if (!target) return false;
    ElementBase* d = target->getDefaultConElement();
    if (!d) return false;
    ElementBase* c = target->getConditionElement();
    ElementBase* candidate = c ? c : d;
    if (!isContainPos(candidate, candidate->getTouchRect(), min, max)) return false;
    if (m_elementType == d->getElementType() || (c && m_elementType == c->getElementType())) return true;
    auto* copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
    if (!copy) copy = dynamic_cast<CopyElement*>(initSelfCopyElement());
    if (!copy) return true;
    // Once attached to this slot the placeholder stays as it is, and further moves over it only
    // report found.
    if (copy->getAddToElement() != candidate && copy->getAddToElement() != d) {
        ElementBase* oldHolder = nullptr;
        // The old holder is read before the placeholder is attached anew, because the link to it
        // is lost then.
        if (auto* old = dynamic_cast<ElementBase*>(copy->getAddToElement()))
            oldHolder = old->getProConditionElement();
        // Attached to the default condition even over a plugged one, since the if block's layout
        // looks for the placeholder there.
        copy->setAddToElement(d);
        if (copy->getParent() != d->getParent()) copy->addToParent(d->getParent(), kCopyZOrder);
        const engine::Rect crect = candidate->getTouchRect();
        const engine::Rect rect = m_touchRect;
        // Lines up the two centres. A condition of 80 by 30 at (60, 45) has its middle at (100,
        // 30); a dragged block of 100 by 40 therefore goes to (50, 50).
        copy->setPosition(
            engine::Vec2(d->getPositionX() + crect.size.width / 2.0f - rect.size.width / 2.0f,
                         d->getPositionY() - crect.size.height / 2.0f + rect.size.height / 2.0f));
        target->refreshData();
        if (oldHolder && oldHolder != target) oldHolder->refreshData();
    }
    found = true;
    return true;
}
