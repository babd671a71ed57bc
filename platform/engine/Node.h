#pragma once
// The scene-graph node: geometry, children, life cycle, actions, schedules,
// components and the visual state the stand-in keeps instead of drawing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/SharedString.h"

namespace engine {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class EventListener;
class GLProgram;
class Scene;
class Scheduler;
class Touch;

// Child lists come from the engine objects' memory, as the nodes do: every
// copy of a face makes two of them.
template <class T>
struct NodeListAllocator {
    using value_type = T;
    NodeListAllocator() = default;
    template <class U>
    NodeListAllocator(const NodeListAllocator<U>&) {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectCache::allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { ObjectCache::release(memory, n * sizeof(T)); }
    friend bool operator==(const NodeListAllocator&, const NodeListAllocator&) { return true; }
    friend bool operator!=(const NodeListAllocator&, const NodeListAllocator&) { return false; }
};
class Node;
using NodeList = std::vector<Node*, NodeListAllocator<Node*>>;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Schedules that repeat until unscheduled.
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

    using SchedulerCallback = std::function<void(float)>;

    static Node* create();

    Node();
    ~Node() override;
    virtual bool init();

    // ----- identity and debugging
    // Kind of node, e.g. "Node", "Label", "Button"; sprites contain "Sprite".
    virtual std::string getDescription() const;
    // Text a node shows (labels, buttons); empty for plain nodes.
    virtual std::string getDebugText() const;
    // One line per node, indented by depth: kind, name, text, hidden flag.
    std::string dumpTree() const;

    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }

    // ----- geometry (parent space, points)
    // Non-virtual so overloads stay visible in subclasses; override
    // onPositionChanged() to react.
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set the position names the lower-left corner; scenes and layers do that.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // ----- colour and opacity
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the cascading parents' displayed opacity.
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ----- drawing state the stand-in records
    // The shader program the node is drawn with, retained; null draws plainly.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return glProgram_; }
    // The name of that program; empty without one.
    std::string getShaderKind() const;
    virtual void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // Draws the node with its children into the render texture between its
    // begin() and end(); the stand-in records the request there.
    void visit();

    // ----- children, ordered by local z-order, then by order of arrival.
    // addChild retains the child; a child that already has a parent, or null,
    // is refused. All overloads end in addChildInternal, which subclasses
    // override to redirect children (e.g. into an inner container).
    void addChild(Node* child);                   // keeps the child's z, tag, name
    void addChild(Node* child, int localZOrder);  // keeps tag and name
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);

    const NodeList& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // Virtual so containers (a scroll view) can answer for their inner children.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Depth-first through every descendant; the first match wins.
    Node* findChildByName(const std::string& name) const;
    template <typename T>
    T findChildByName(const std::string& name) const {
        return dynamic_cast<T>(findChildByName(name));
    }

    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;
    // Changes whenever a child is added, removed or reordered anywhere: an order
    // taken from the graph before may differ now. Same thread rule as the graph.
    static unsigned long getGraphGeneration();
    // Raised when this node's place in its parent, or the place, size or children of
    // anything below it, change (position, scale, rotation, anchor, content size,
    // children added, removed or reordered; a subclass reports state of its own that
    // places things through noteGeometryChange). What was taken from a subtree after
    // geometrySnapshot() returned S still holds while its root's stamp is at most S.
    std::uint32_t getGeometryStamp() const { return geometryStamp_; }
    static std::uint32_t geometrySnapshot();

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Arrival stamp among siblings; a later stamp draws above an equal z.
    unsigned long getOrderOfArrival() const { return orderOfArrival_; }

    // ----- user data
    void setUserData(void* data) {
        if (data || extras_) extras().userData = data;
    }
    void* getUserData() const { return extras_ ? extras_->userData : nullptr; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // ----- components, by name
    // False when the component is null or a component of that name exists.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    void removeAllComponents();

    // ----- copying
    // A deep copy of the node (of its own class), its children and what they
    // own, autoreleased, not running and without a parent: what building the
    // same tree again would give. Actions and schedules are not copied. Null
    // when a node of the tree, or something it owns, is of a kind that cannot
    // be copied, or holds what a copy cannot share (a user object, user data,
    // callbacks).
    Node* clone() const;

    // ----- transforms
    AffineTransform getNodeToParentTransform() const;
    // For a node neither rotated nor scaled that transform only shifts points:
    // true, with the shift (the transform's own translation). False otherwise.
    bool getShiftToParent(Vec2& shift) const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // ----- life cycle. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and event listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ----- actions. An action run on a node that is not running starts when
    // the node enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ----- schedules. The callback gets the time since its last call.
    // `repeat` counts the calls after the first (REPEAT_FOREVER: no end).
    // Schedules of a node run while it is running (in the running scene);
    // a service node that never enters a scene is registered with
    // Scheduler::setTargetNeverPaused instead.
    void schedule(const SchedulerCallback& callback, const std::string& key);
    void schedule(const SchedulerCallback& callback, float interval, const std::string& key);
    void schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses or resumes this node's schedules, actions and event listeners.
    void pause();
    void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    // A copy of this node without its children, held by the caller (one
    // reference, not autoreleased); null when it cannot be copied. A class
    // that can be copied overrides it with copyExact, so a subclass that does
    // not is never cut down to its base.
    virtual Node* cloneSelf() const;
    // The copy of `from` for cloneSelf: null unless `from` is exactly a T that
    // T::refusesCopy lets through. T(const T&, bool& copied) builds the copy
    // from `from` member by member, its base first, and clears `copied` when a
    // part cannot be copied (the copy is then dropped).
    template <class T>
    static Node* copyExact(const T& from);
    // Puts a deep copy of `from` (a part a node owns, such as a renderer) into
    // `into`; false when it cannot be copied.
    template <class T>
    static bool copyPart(RefPtr<T>& into, const T& from);
    // A copy of the node state above (no children, parent, run state, actions or
    // schedules): each member written once, as the prototype holds it.
    Node(const Node& from, bool& copied);
    // What a copy cannot share; a subclass with more hides it with its own.
    static bool refusesCopy(const Node& from) {
        return from.userObject_ || (from.extras_ && from.extras_->userData);
    }
    // Holds user data, a user object or more than one component.
    bool carriesExtras() const {
        return userObject_ || (extras_ && (extras_->userData || !extras_->components.empty()));
    }
    // True while a layout's prototype is copied: what a copy reads then never changes.
    static bool copyingPrototype() { return copyingPrototype_; }
    // Adds a detached component whose name the node does not hold yet.
    void attachComponent(Component* component);

    virtual void addChildInternal(Node* child, int localZOrder);
    virtual void onPositionChanged() {}
    // Raises the stamp of this node and of its ancestors (at once when it was raised since
    // the last snapshot: then theirs were too).
    void noteGeometryChange() {
        if (geometryStamp_ <= geometryEpoch_) raiseGeometryStamps();
    }
    // Places the child in the sorted list and gives it a fresh arrival stamp.
    void insertChildSorted(Node* child);
    virtual void updateCascadeOpacity();
    virtual void updateCascadeColor();
    // Exits, optionally cleans up, and drops the child from the list.
    void detachChild(Node* child, bool cleanup);

    // Ordered so that a node fills few cache lines: a face copy writes every member
    // into fresh memory. The tag fills the space after the reference count.
    int tag_ = INVALID_TAG;
    SharedString name_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;

    Color3B color_;
    Color3B displayedColor_;
    std::uint8_t opacity_ = 255;
    std::uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool transitionFinished_ = false;

    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    GLProgram* glProgram_ = nullptr;  // retained

    Node* parent_ = nullptr;
    NodeList children_;  // retained
    // Retained, in order of adding. Nodes of a layout carry one component
    // each: the first is held apart and takes no heap. Reached through
    // ownFirstComponent() first: it may be borrowed (below).
    mutable Component* firstComponent_ = nullptr;
    // Retained. Held here: the blocks give one to every parameter's node.
    Ref* userObject_ = nullptr;

private:
    friend class EventDispatcher;
    friend class LayoutPrototype;
    // What few nodes carry, made when first set: the components after the
    // first (retained) and user data.
    struct Extras {
        std::vector<Component*> components;
        void* userData = nullptr;

        static void* operator new(std::size_t size) { return ObjectCache::allocate(size); }
        static void operator delete(void* memory, std::size_t size) noexcept {
            ObjectCache::release(memory, size);
        }
    };
    Extras& extras() {
        if (!extras_) extras_ = new Extras();
        return *extras_;
    }
    Extras* extras_ = nullptr;
    // A copy of a tree kept only to be copied (a layout's prototype) holds
    // the source's first component, retained, instead of a copy of its own
    // until the node's components are asked for or changed: most copies
    // never ask. The borrowed component is not attached to this node.
    mutable bool firstComponentBorrowed_ = false;
    // Set on the nodes of such a tree: their components do not change.
    bool fixedForCopies_ = false;
    // Per thread: a copy on one thread says nothing of what another reads.
    inline static thread_local bool copyingPrototype_ = false;
    // See getGeometryStamp. 32 bits fill the space beside the flags: a snapshot is taken for
    // each index a drag makes, nowhere near 2^32 in the life of a process. A new node is
    // new since the last snapshot (it has no ancestors to raise), so building a tree climbs
    // nothing until it joins one.
    std::uint32_t geometryStamp_ = geometryEpoch_ + 1;
    // The last value geometrySnapshot() gave: a stamp above it marks a change made since.
    inline static std::uint32_t geometryEpoch_ = 0;
    void raiseGeometryStamps();
    // Replaces a borrowed first component with the node's own copy.
    void ownFirstComponent() const;
    // clone() without the autorelease: the copies inside a copy belong to
    // their parent or owner at once, and only the top one goes to the pool.
    // Most nodes of a face have no children: they return before any of the
    // children's bookkeeping.
    Node* cloneOwned() const {
        Node* copy = cloneSelf();
        if (!copy || children_.empty()) return copy;
        return withChildrenCopied(copy);
    }
    // Adds copies of the children to `copy`; null (and `copy` released) when one fails.
    Node* withChildrenCopied(Node* copy) const;
    // The dispatcher's listeners bound to this node, in registration order,
    // chained through the listeners themselves (not owned here).
    EventListener* boundListeners_ = nullptr;

    void dumpInto(std::string& out, int depth) const;
    // The life-cycle calls a node passes down to its children.
    enum class ChildCall { Enter, EnterFinished, ExitStarted, Exit, Cleanup };
    // Makes `call` on every child. The calls recurse through the overrides, one level per
    // node; past a depth they are queued for the outermost call of their kind instead, so
    // a chain of thousands of nested nodes never nests as many stack frames.
    void callChildren(ChildCall call);
    static void callChild(ChildCall call, Node* parent, Node* child);
    // The position the anchor point sits at, and the anchor in points.
    Vec2 anchoredOrigin(Vec2& anchor) const;
};

// Both run per node of every climb through a block chain: kept inline.
inline Vec2 Node::anchoredOrigin(Vec2& anchor) const {
    anchor = Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    Vec2 origin = position_;
    if (ignoreAnchorPointForPosition_) origin += anchor;
    return origin;
}

inline bool Node::getShiftToParent(Vec2& shift) const {
    if (rotation_ != 0.0f || scaleX_ != 1.0f || scaleY_ != 1.0f) return false;
    Vec2 anchor;
    const Vec2 origin = anchoredOrigin(anchor);
    shift = Vec2(origin.x - anchor.x, origin.y - anchor.y);
    return true;
}

template <class T>
Node* Node::copyExact(const T& from) {
    if (typeid(from) != typeid(T) || T::refusesCopy(from)) return nullptr;
    bool copied = true;
    T* copy = new (std::nothrow) T(from, copied);
    if (copy && !copied) {
        delete copy;
        return nullptr;
    }
    return copy;
}

template <class T>
bool Node::copyPart(RefPtr<T>& into, const T& from) {
    Node* copy = from.cloneOwned();
    if (!copy) return false;
    into = static_cast<T*>(copy);
    copy->release();
    return true;
}

}  // namespace engine
