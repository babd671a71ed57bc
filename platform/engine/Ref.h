#pragma once
// Intrusive reference counting, the autorelease pool and the two-phase
// creation helper every engine object is made with.
#include <cassert>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "engine/ObjectCache.h"

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every copy, child and snapshot counts its references.
    void retain() {
        assert(referenceCount_ > 0);
        ++referenceCount_;
    }
    // Deletes the object when the count reaches zero.
    void release() {
        assert(referenceCount_ > 0);
        if (--referenceCount_ == 0) delete this;
    }
    // Hands one reference to the current autorelease pool, which releases it
    // after the frame. Returns this for chaining.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Engine objects come and go by the thousand: their memory is recycled.
    static void* operator new(std::size_t size) { return ObjectCache::allocate(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return ObjectCache::allocateNoThrow(size);
    }
    static void operator delete(void* memory, std::size_t size) noexcept {
        ObjectCache::release(memory, size);
    }
    static void operator delete(void* memory, const std::nothrow_t&) noexcept {
        ObjectCache::releaseUnsized(memory);
    }

protected:
    // A new object starts with one reference, owned by its creator.
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

// Objects autoreleased since the last drain; Director::step drains it at the
// end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added before the call; objects autoreleased while
    // draining stay for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

// Two-phase creation: allocate, init, autorelease. A failed init destroys the
// object and gives nullptr. T needs a reachable default constructor and an
// init(...) returning bool.
template <typename T, typename... Args>
T* createAndInit(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Owning pointer for members: retains what it holds, releases on reset.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        assign(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        assign(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        T* old = object_;
        object_ = nullptr;
        if (old) old->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    operator T*() const { return object_; }

private:
    // Retain first so assigning the held object to itself is safe.
    void assign(T* object) {
        if (object) object->retain();
        T* old = object_;
        object_ = object;
        if (old) old->release();
    }

    T* object_ = nullptr;
};

}  // namespace engine

// Defines `static T* create()` over the type's `bool init()`.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createAndInit<T>(); }
