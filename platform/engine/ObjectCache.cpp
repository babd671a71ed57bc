#include "engine/ObjectCache.h"

#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KIT_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KIT_UNDER_SANITIZER 1
#endif
#endif

namespace engine {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger objects are rare: straight to the allocator
constexpr std::size_t kClasses = kLargest / kGrain;
// Per thread. Held blocks stay where the objects they held were, among the
// allocator's own: a larger bound (16 MB was tried) keeps more of its heap
// scattered, and programs of a thousand blocks and more were read slower.
constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
std::size_t bytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

// Requests are rounded up to their class so that any later object of the
// class fits the block.
std::size_t roundedSize(std::size_t size) { return size <= kLargest ? bytesOf(classOf(size)) : size; }

#ifdef KIT_UNDER_SANITIZER
std::atomic<bool> gEnabled{false};
#else
std::atomic<bool> gEnabled{true};
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Every held block came from the allocator on its own, so any of them can go
// back to it alone, and blocks made while the cache was off mix freely with
// the others. A block freed on another thread than it was made on simply
// joins that thread's lists.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    std::size_t held = 0;

    void freeAll() noexcept {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* block = head;
                head = block->next;
                ::operator delete(block);
            }
        }
        held = 0;
    }
    ~Lists();
};

// Read after the lists are gone (objects freed by static destructors at exit):
// trivially destructible, so it stays readable.
thread_local bool tListsGone = false;
thread_local Lists tLists;

Lists::~Lists() {
    freeAll();
    tListsGone = true;
}

Lists* lists() noexcept { return tListsGone ? nullptr : &tLists; }

void* take(std::size_t size) noexcept {
    if (size > kLargest || !gEnabled.load(std::memory_order_relaxed)) return nullptr;
    Lists* own = lists();
    if (!own) return nullptr;
    const std::size_t sizeClass = classOf(size);
    FreeBlock* block = own->heads[sizeClass];
    if (!block) return nullptr;
    own->heads[sizeClass] = block->next;
    own->held -= bytesOf(sizeClass);
    // Held blocks are cold; fetching the next one now overlaps its miss with
    // building this object.
    if (block->next) __builtin_prefetch(block->next, 1);
    return block;
}

}  // namespace

void* ObjectCache::allocate(std::size_t size) {
    if (void* memory = take(size)) return memory;
    return ::operator new(roundedSize(size));
}

void* ObjectCache::allocateNoThrow(std::size_t size) noexcept {
    if (void* memory = take(size)) return memory;
    return ::operator new(roundedSize(size), std::nothrow);
}

void ObjectCache::release(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (size <= kLargest && gEnabled.load(std::memory_order_relaxed)) {
        Lists* own = lists();
        const std::size_t sizeClass = classOf(size);
        if (own && own->held + bytesOf(sizeClass) <= kMaxHeldBytes) {
            auto* block = static_cast<FreeBlock*>(memory);
            block->next = own->heads[sizeClass];
            own->heads[sizeClass] = block;
            own->held += bytesOf(sizeClass);
            return;
        }
    }
    ::operator delete(memory);
}

void ObjectCache::releaseUnsized(void* memory) noexcept { ::operator delete(memory); }

std::size_t ObjectCache::heldBytes() noexcept {
    Lists* own = lists();
    return own ? own->held : 0;
}

std::size_t ObjectCache::maxHeldBytes() noexcept { return kMaxHeldBytes; }

void ObjectCache::trim() noexcept {
    if (Lists* own = lists()) own->freeAll();
}

bool ObjectCache::isEnabled() noexcept { return gEnabled.load(std::memory_order_relaxed); }

void ObjectCache::setEnabled(bool enabled) noexcept {
    gEnabled.store(enabled, std::memory_order_relaxed);
    if (!enabled) trim();
}

}  // namespace engine
