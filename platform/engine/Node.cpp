/*
 * Keeps a tree of retained nodes consistent: children stay sorted by z and arrival, and displayed
 * colour and opacity are pushed down when they change, while transforms are worked out on demand
 * by climbing the parents. Adding, removing or reordering children raises a global generation, and
 * geometry changes raise stamps up to the root, so results taken earlier can be checked for
 * staleness. Actions, schedules and listeners live in the Director's managers, with the node as
 * their key. A copy is built node by node, and one part that cannot be copied makes the whole copy
 * fail.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Component.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Arrival stamps are global so a re-ordered child always lands after its
// equal-z siblings.
unsigned long nextArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

// One counter serves all trees: a change in one also shows to callers watching another, so a new
// value means that a list may differ, not that it does.
unsigned long graphGeneration = 0;

}  // namespace

Node* Node::create() { return createAndInit<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // The callback from scheduleUpdateWithPriority captures a bare `this`, so schedules have to go
    // before the node's memory does.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // Children are released by the outermost destruction in a loop: a chain of nested
    // nodes is freed without one nested destructor per level.
    thread_local std::vector<Node*> doomed;
    // Tells a nested destructor that a loop further out is draining the list. For a chain A > B >
    // C, A queues B, B's destructor queues C and returns, and A's loop then releases C.
    thread_local bool freeing = false;
    if (!children_.empty()) ++graphGeneration;
    for (Node* child : children_) {
        // A child that someone else still retains lives on, and must not point to a dead parent.
        child->parent_ = nullptr;
        doomed.push_back(child);
    }
    children_.clear();
    if (!freeing) {
        freeing = true;
        while (!doomed.empty()) {
            Node* child = doomed.back();
            // Popped before the release, because the child's destructor may push its own children
            // onto this same list.
            doomed.pop_back();
            child->release();
        }
        freeing = false;
    }
    // Has to come before extras_ is deleted, since the components after the first are taken from
    // there.
    removeAllComponents();
    if (userObject_) userObject_->release();
    delete extras_;
    if (glProgram_) glProgram_->release();
}

bool Node::init() { return true; }

std::string Node::getDescription() const { return "Node"; }

std::string Node::getDebugText() const { return std::string(); }

void Node::setGLProgram(GLProgram* program) {
    if (program == glProgram_) return;
    if (program) program->retain();
    if (glProgram_) glProgram_->release();
    glProgram_ = program;
}

std::string Node::getShaderKind() const { return glProgram_ ? glProgram_->getName() : std::string(); }

std::string Node::dumpTree() const {
    std::string out;
    dumpInto(out, 0);
    return out;
}

void Node::dumpInto(std::string& out, int depth) const {
    std::vector<std::pair<const Node*, int>> pending{{this, depth}};
    while (!pending.empty()) {
        // Copied out of the list rather than referenced: pop_back ends the entry's life. The same
        // holds for the cascades below.
        const auto [node, level] = pending.back();
        pending.pop_back();
        out.append(static_cast<std::size_t>(level) * 2, ' ');
        out += node->getDescription();
        if (!node->name_.empty()) out += " name=\"" + node->name_.str() + "\"";
        if (node->tag_ != INVALID_TAG) out += " tag=" + std::to_string(node->tag_);
        std::string text = node->getDebugText();
        if (!text.empty()) out += " text=\"" + text + "\"";
        if (!node->visible_) out += " (hidden)";
        out += '\n';
        // Pushed last to first, so the first child is popped next and its whole subtree is printed
        // before its siblings.
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
            pending.emplace_back(*it, level + 1);
    }
}

// ----- geometry

std::uint32_t Node::geometrySnapshot() { return ++geometryEpoch_; }

// With the epoch at 5, a change writes 6 from here to the root, and a second change finds 6 above
// 5 and stops at once. When a snapshot then returns 6, the stamps no longer exceed the epoch, so
// the next change climbs again and writes 7.
void Node::raiseGeometryStamps() {
    // A node stamped since the last snapshot has its ancestors stamped too, so the
    // climb ends there: a chain as deep as it is long is climbed once per snapshot.
    for (Node* n = this; n && n->geometryStamp_ <= geometryEpoch_; n = n->parent_)
        n->geometryStamp_ = geometryEpoch_ + 1;
}

void Node::setPosition(const Vec2& position) {
    // Setting an equal position is no change: the stamps stay, so results taken from the tree
    // remain usable, and onPositionChanged is not called.
    if (position == position_) return;
    position_ = position;
    noteGeometryChange();
    onPositionChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchorPoint_) return;
    anchorPoint_ = anchor;
    noteGeometryChange();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    noteGeometryChange();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    noteGeometryChange();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a node of 80 by 40 gives (40, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    if (size.width == contentSize_.width && size.height == contentSize_.height) return;
    contentSize_ = size;
    noteGeometryChange();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == scaleX_ && scaleY == scaleY_) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    noteGeometryChange();
}

// ----- colour and opacity

void Node::setColor(const Color3B& color) {
    color_ = color;
    displayedColor_ = color;
    updateCascadeColor();
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    displayedOpacity_ = opacity;
    // Multiplies in the parent's displayed opacity if that parent cascades, then carries the
    // result on to the children if this node does.
    updateCascadeOpacity();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // 255 is the neutral factor, so the children go back to their own opacity. This node's
        // displayed value stays, as its flag governs what is passed down and not what it receives.
        for (Node* child : children_) child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        // White is the neutral factor for colour: each channel is multiplied by 255 / 255.
        for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::updateCascadeOpacity() {
    std::uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque, as does having no parent.
    if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

// Cascades run down a whole block chain: walked with a list, not by recursion.
void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Descendants are written directly in the loop, so an override of this method in a
    // descendant's class is not called from here.
    std::vector<std::pair<Node*, std::uint8_t>> pending{{this, parentOpacity}};
    while (!pending.empty()) {
        const auto [node, above] = pending.back();
        pending.pop_back();
        // The product is an int, so it cannot overflow the byte, and the division rounds down: own
        // opacity 128 below 128 gives 16384 / 255 = 64.
        node->displayedOpacity_ = static_cast<std::uint8_t>(node->opacity_ * above / 255);
        // The walk ends at a node that does not cascade, because nothing below it depends on its
        // displayed value.
        if (!node->cascadeOpacity_) continue;
        for (Node* child : node->children_) pending.emplace_back(child, node->displayedOpacity_);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    std::vector<std::pair<Node*, Color3B>> pending{{this, parentColor}};
    while (!pending.empty()) {
        const auto [node, above] = pending.back();
        pending.pop_back();
        // Channels are scaled separately: 200 below a parent's 100 gives 20000 / 255 = 78.
        node->displayedColor_.r = static_cast<std::uint8_t>(node->color_.r * above.r / 255);
        node->displayedColor_.g = static_cast<std::uint8_t>(node->color_.g * above.g / 255);
        node->displayedColor_.b = static_cast<std::uint8_t>(node->color_.b * above.b / 255);
        if (!node->cascadeColor_) continue;
        for (Node* child : node->children_) pending.emplace_back(child, node->displayedColor_);
    }
}

void Node::visit() {
    // Outside a render texture's begin() and end() there is no target, and the call does nothing.
    if (RenderTexture* target = RenderTexture::getCurrentTarget()) target->recordVisit(this);
}

// ----- children

void Node::addChild(Node* child) {
    if (!child) return;
    addChildInternal(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) { addChildInternal(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the child is added, because adding to a running node calls onEnter, which may
    // look at the tag.
    child->setTag(tag);
    addChildInternal(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChildInternal(child, localZOrder);
}

void Node::addChildInternal(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child refused");
        return;
    }
    // A node has one parent_ and one list holding it, so it must be removed from its old parent
    // before it can be added here.
    if (child->parent_ || child == this) {
        log("Node::addChild: child already has a parent, refused");
        return;
    }
    // This reference belongs to children_, and is given back when the child is detached or the
    // parent is destroyed.
    child->retain();
    child->localZOrder_ = localZOrder;
    child->parent_ = this;
    insertChildSorted(child);
    // Done before onEnter, so that the child's callbacks already see the displayed values they
    // will have under this parent.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        // A child joining after the parent's transition has ended gets both calls at once. Its
        // parent is checked again because onEnter may have removed it.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

unsigned long Node::getGraphGeneration() { return graphGeneration; }

// Expects the child's localZOrder_ to be set and the child not to be in the list. Setting parent_
// and holding the reference are left to the caller.
void Node::insertChildSorted(Node* child) {
    ++graphGeneration;
    noteGeometryChange();
    child->orderOfArrival_ = nextArrival();
    // Faces are built node by node; three slots take no more heap than one
    // and spare the first regrowths.
    if (children_.capacity() == 0) children_.reserve(3);
    // Most children come last in their order (a canvas takes a program's groups one
    // after another): the search would read a far child of a long list for each.
    if (children_.empty() || children_.back()->localZOrder_ <= child->localZOrder_) {
        children_.push_back(child);
        return;
    }
    // Finds the first sibling with a greater z, so equals keep their order of arrival: z 5 put
    // into 0, 5, 5, 9 lands just before the 9.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                                [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(pos, child);
}

// Looks at direct children alone. Tags need not be unique; the first match in z-order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes without a name hold an empty one, so an empty search would match the first of those.
    if (name.empty()) return nullptr;
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    // Depth first, children in order, with a list of the nodes still to look into.
    // Every block looks up its parts this way: the list is kept per thread instead
    // of being allocated per search (the search calls nothing that could search).
    thread_local std::vector<const Node*> pending;
    // A search that found its node returned early and left entries behind.
    pending.clear();
    pending.push_back(this);
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        // The search is for descendants, so the starting node's own name does not count.
        if (node != this && node->name_ == name) return const_cast<Node*>(node);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

// The climb starts at the node itself, so a scene returns itself.
Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* scene = dynamic_cast<Scene*>(const_cast<Node*>(n))) return scene;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

// The child must be in the list when this is called. Exit and cleanup run while it is still
// attached, so its callbacks can reach the parent and the scene; after that it is unlinked.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive and look it up again: its callbacks may change the list.
    child->retain();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    // Not found means that a callback has already removed the child, and the list's reference went
    // with it.
    if (it != children_.end()) {
        ++graphGeneration;
        noteGeometryChange();
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();  // the list's reference
    }
    // Gives back the hold taken at the top, which may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    NodeList removed;
    // The list is emptied first, so callbacks that add or remove children cannot disturb the loop.
    // Unlike in detachChild, the children are then missing from getChildren() while they exit,
    // though parent_ still leads here.
    removed.swap(children_);
    if (!removed.empty()) {
        ++graphGeneration;
        noteGeometryChange();
    }
    for (Node* child : removed) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setLocalZOrder(int z) {
    // The place in the parent's list has to follow the z, so the parent changes both together.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    ++graphGeneration;
    // The pointer is taken out and put back with its reference untouched, and no life-cycle calls
    // are made. The fresh arrival stamp has an effect even for an unchanged z: the first of three
    // siblings at z 0, reordered to 0, becomes the last.
    children_.erase(it);
    child->localZOrder_ = localZOrder;
    insertChildSorted(child);
}

// ----- user data and components

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released: when the same object is set again, releasing first
    // could destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// Const because a lookup can trigger it; the slot and the flag are mutable for that.
void Node::ownFirstComponent() const {
    if (!firstComponentBorrowed_) return;
    Component* shared = firstComponent_;
    // Flag and slot are cleared before attaching. With the slot still filled, the copy would be
    // put among the extras, and a lookup from its onAdd would enter here again.
    firstComponentBorrowed_ = false;
    firstComponent_ = nullptr;
    // It goes first again, ahead of any others.
    if (Component* own = shared->clone()) {
        const_cast<Node*>(this)->attachComponent(own);
        own->release();
    }
    shared->release();
}

bool Node::addComponent(Component* component) {
    ownFirstComponent();
    // A component with an owner is attached to a node already and cannot serve two.
    if (!component || component->getOwner()) return false;
    // Lookup and removal stop at the first match, so a second component of the same name could not
    // be reached.
    if (getComponent(component->getName())) return false;
    attachComponent(component);
    return true;
}

void Node::attachComponent(Component* component) {
    component->retain();
    component->setOwner(this);
    if (!firstComponent_) {
        firstComponent_ = component;
    } else {
        extras().components.push_back(component);
    }
    // Called last, when the owner is set and the component can be found by name.
    component->onAdd();
}

Component* Node::getComponent(const std::string& name) const {
    ownFirstComponent();
    if (firstComponent_ && firstComponent_->getName() == name) return firstComponent_;
    if (!extras_) return nullptr;
    for (Component* c : extras_->components) {
        if (c->getName() == name) return c;
    }
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    ownFirstComponent();
    if (firstComponent_ && firstComponent_->getName() == name) {
        Component* c = firstComponent_;
        // The next one moves up: the order of adding stays.
        if (!extras_ || extras_->components.empty()) {
            firstComponent_ = nullptr;
        } else {
            firstComponent_ = extras_->components.front();
            extras_->components.erase(extras_->components.begin());
        }
        // By now the component is out of the node's storage, so a lookup from onRemove no longer
        // finds it, while its owner is still set.
        c->onRemove();
        c->setOwner(nullptr);
        c->release();
        return true;
    }
    if (!extras_) return false;
    std::vector<Component*>& others = extras_->components;
    for (auto it = others.begin(); it != others.end(); ++it) {
        if ((*it)->getName() == name) {
            Component* c = *it;
            others.erase(it);
            c->onRemove();
            c->setOwner(nullptr);
            c->release();
            return true;
        }
    }
    return false;
}

void Node::removeAllComponents() {
    if (firstComponentBorrowed_) {
        // Never attached here: only the hold on it goes.
        firstComponentBorrowed_ = false;
        firstComponent_->release();
        firstComponent_ = nullptr;
    }
    // The slot and the list are both emptied before any onRemove runs, so a component that a hook
    // adds is not caught up in this removal.
    Component* first = firstComponent_;
    firstComponent_ = nullptr;
    std::vector<Component*> removed;
    if (extras_) removed.swap(extras_->components);
    if (first) {
        first->onRemove();
        first->setOwner(nullptr);
        first->release();
    }
    for (Component* c : removed) {
        c->onRemove();
        c->setOwner(nullptr);
        c->release();
    }
}

// ----- copying

Node* Node::clone() const {
    Node* copy = cloneOwned();
    if (copy) copy->autorelease();
    return copy;
}

Node* Node::withChildrenCopied(Node* copy) const {
    // Children are copied in the order they arrived, as a build adds them: the
    // copies arrive in that order too and ask for their pictures in it.
    auto arrivedBefore = [](const Node* a, const Node* b) { return a->orderOfArrival_ < b->orderOfArrival_; };
    // The two orders differ when a later child has a lower z: z 5 added first and z 0 second are
    // listed as 0, 5, with the arrivals reversed.
    const bool inArrivalOrder = std::is_sorted(children_.begin(), children_.end(), arrivedBefore);
    // One allocation for the copied children (at least the slots a first child gets).
    copy->children_.reserve(std::max<std::size_t>(3, children_.size()));
    // Appending is right just for an empty list; a copy that already has children needs the sorted
    // insertion below.
    if (inArrivalOrder && copy->children_.empty()) {
        // Sorted by z and by arrival alike: each copy, stamped as it arrives,
        // goes last, where adding it would put it.
        for (const Node* child : children_) {
            Node* childCopy = child->cloneOwned();
            if (!childCopy) {
                // Drops the caller's reference. The copy's destructor then releases the children
                // it has received so far.
                copy->release();
                return nullptr;
            }
            ++graphGeneration;
            childCopy->localZOrder_ = child->localZOrder_;
            childCopy->parent_ = copy;
            childCopy->orderOfArrival_ = nextArrival();
            copy->children_.push_back(childCopy);  // takes the copy's reference
            if (copy->cascadeOpacity_) childCopy->updateDisplayedOpacity(copy->displayedOpacity_);
            if (copy->cascadeColor_) childCopy->updateDisplayedColor(copy->displayedColor_);
        }
        return copy;
    }
    NodeList byArrival;
    if (!inArrivalOrder) {
        byArrival = children_;
        std::sort(byArrival.begin(), byArrival.end(), arrivedBefore);
    }
    // byArrival is left empty when the list was in arrival order already, and children_ is walked
    // itself.
    for (const Node* child : byArrival.empty() ? children_ : byArrival) {
        Node* childCopy = child->cloneOwned();
        if (!childCopy) {
            copy->release();
            return nullptr;
        }
        // The qualified call passes over any override: these children come from children_ itself,
        // and an override that redirects children would put them elsewhere.
        copy->Node::addChildInternal(childCopy, child->localZOrder_);
        // addChildInternal took a reference of its own, so the one from cloneOwned is given back;
        // the shorter path above hands it over instead.
        childCopy->release();
    }
    return copy;
}

Node* Node::cloneSelf() const { return copyExact(*this); }

Node::Node(const Node& from, bool& copied)
    : tag_(from.tag_),
      name_(from.name_),
      position_(from.position_),
      anchorPoint_(from.anchorPoint_),
      contentSize_(from.contentSize_),
      scaleX_(from.scaleX_),
      scaleY_(from.scaleY_),
      rotation_(from.rotation_),
      localZOrder_(from.localZOrder_),
      color_(from.color_),
      displayedColor_(from.displayedColor_),
      opacity_(from.opacity_),
      displayedOpacity_(from.displayedOpacity_),
      cascadeOpacity_(from.cascadeOpacity_),
      cascadeColor_(from.cascadeColor_),
      ignoreAnchorPointForPosition_(from.ignoreAnchorPointForPosition_),
      visible_(from.visible_),
      blendFunc_(from.blendFunc_),
      glProgram_(from.glProgram_) {
    // The initializer copied a bare pointer, and the destructor releases it for both nodes.
    if (glProgram_) glProgram_->retain();
    // The names are distinct in `from` already, and a fresh copy holds none yet.
    if (from.firstComponent_ && (from.fixedForCopies_ || from.firstComponentBorrowed_) &&
        from.firstComponent_->clonesOnDemand()) {
        from.firstComponent_->retain();
        firstComponent_ = from.firstComponent_;
        firstComponentBorrowed_ = true;
    } else if (from.firstComponent_) {
        Component* copy = from.firstComponent_->clone();
        if (!copy) {
            // Stopping halfway is enough: copyExact deletes the node, and the destructor copes
            // with the members set so far.
            copied = false;
            return;
        }
        // onAdd runs during construction here, so virtual calls on the node reach Node's own
        // versions, not a subclass's.
        attachComponent(copy);
        copy->release();
    }
    if (!from.extras_) return;
    for (const Component* component : from.extras_->components) {
        Component* copy = component->clone();
        if (!copy) {
            copied = false;
            return;
        }
        attachComponent(copy);
        copy->release();
    }
}

// ----- transforms

AffineTransform Node::getNodeToParentTransform() const {
    const float radians = rotation_ * 3.14159265358979323846f / 180.0f;
    // Block chains climb this per node: an unrotated node skips the trig
    // (cos 0 is 1 and sin keeps the zero's sign, so the result is the same).
    float cs = 1.0f;
    float sn = radians;
    if (rotation_ != 0.0f) {
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    // Clockwise rotation and scale about the anchor point.
    const float a = cs * scaleX_;
    // The minus sign makes positive angles clockwise with y pointing up: at 90 degrees and scale
    // 1, a and d are about 0, b is -1 and c is 1, so the point (1, 0) goes to (0, -1).
    const float b = -sn * scaleX_;
    const float c = sn * scaleY_;
    const float d = cs * scaleY_;
    Vec2 anchor;
    const Vec2 origin = anchoredOrigin(anchor);
    // The translation is chosen so that the anchor lands on the origin. With position (200, 100),
    // anchor (50, 25), scale 2 and no rotation it is (100, 50), and the anchor's x maps to 2 * 50
    // + 100 = 200.
    return AffineTransform(a, b, c, d, origin.x - (a * anchor.x + c * anchor.y),
                           origin.y - (b * anchor.x + d * anchor.y));
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // A point passes through the node's own transform first and the root's last. Nothing is
    // cached, so the cost grows with the depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is measured in node space, so it is subtracted after the conversion: (50, 30)
    // with the anchor at (40, 20) gives (10, 10). The opposite direction adds it before
    // converting.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    // Covers the node's own content size; children reaching beyond it are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

// ----- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

// Tags are not unique between nodes, so the node is passed along to narrow the search.
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ----- schedules

void Node::schedule(const SchedulerCallback& callback, const std::string& key) {
    schedule(callback, 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Passing !running_ keeps a schedule made outside the running scene on hold until the node
    // enters.
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    getScheduler()->scheduleOnce(callback, this, delay, !running_, key);
}

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda calls the virtual update, so a subclass just overrides that. The node passed as
    // target is what unscheduleUpdate later uses to find the entry.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::pause() {
    // Acts on this node alone: its children go on, and running_ does not change.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace engine
