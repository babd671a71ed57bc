#include "engine/ObjectCache.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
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
// Objects of one size are cut from slabs of their own, so that a program's
// nodes lie side by side and never among the allocator's small chunks.
constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
// Address space only: a slab's pages are taken when first written and given
// back to the system once no thread has needed the slab for a while.
constexpr std::size_t kReserveBytes =
    sizeof(void*) >= 8 ? static_cast<std::size_t>(std::uint64_t{16} << 30) : std::size_t{256} << 20;
constexpr std::size_t kSlabCount = kReserveBytes / kSlabBytes;
// Empty slabs kept per thread for the next objects.
constexpr std::size_t kMaxHeldBytes = std::size_t{4} << 20;
// Frames a slab no thread uses keeps its pages: a program closed and opened
// again, or a screen left for the next, finds them still there.
constexpr std::uint32_t kUnusedFrames = 60;
// Slabs given back in one frame at most: after a large program is closed its
// pages go back over a few frames, not in one long one.
constexpr std::size_t kGivenPerFrame = 256;

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
std::size_t bytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

#ifdef KIT_UNDER_SANITIZER
std::atomic<bool> gEnabled{false};
#else
std::atomic<bool> gEnabled{true};
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Heap;

// The head of each slab; its blocks follow.
struct alignas(64) Slab {
    Heap* owner;
    FreeBlock* free;  // blocks given back on the owner's thread
    Slab* prev;       // in the owner's list of the class's slabs with free blocks,
    Slab* next;       // or (next only) in its empty ones or the unused ones
    std::uint32_t blockBytes;
    std::uint32_t sizeClass;
    std::uint32_t used;    // handed out and not back yet
    std::uint32_t carved;  // cut from the slab so far
    std::uint32_t capacity;
    std::uint32_t unusedSince;  // the frame it was let go in
    bool listed;                // in the list of slabs with free blocks
};

char* blocksOf(Slab* slab) { return reinterpret_cast<char*>(slab) + sizeof(Slab); }

// One per thread that makes engine objects. A heap outlives its thread: an
// ending thread leaves it, with the slabs whose objects are still alive, to
// the next thread that starts making objects.
struct Heap {
    Slab* current[kClasses] = {};
    Slab* partial[kClasses] = {};
    Slab* empty = nullptr;
    std::size_t emptyCount = 0;
    std::size_t freeBytes = 0;
    // Blocks given back on other threads, taken in by the owner.
    std::atomic<FreeBlock*> remote{nullptr};
    Heap* nextLeft = nullptr;
};

// The start of the reserved address range. Set once, read on every free:
// kept apart from the region so that reading it needs no guard.
std::atomic<char*> gBase{nullptr};

// The reserved range's slabs and the heaps of ended threads.
struct Region {
    std::mutex mutex;
    bool reserveFailed = false;
    std::size_t nextSlab = 0;
    // Let go by their heaps, oldest first, pages still taken.
    Slab* unused = nullptr;
    Slab* unusedLast = nullptr;
    std::atomic<std::size_t> unusedCount{0};
    std::uint32_t frame = 0;
    Slab* spare = nullptr;  // pages given back
    Heap* left = nullptr;
};

Region& region() {
    static Region* instance = new Region();  // never destroyed: objects are freed until the very end
    return *instance;
}

bool isSlabBlock(const void* memory) noexcept {
    const char* base = gBase.load(std::memory_order_acquire);
    const char* at = static_cast<const char*>(memory);
    return base && at >= base && at < base + kReserveBytes;
}

Slab* slabOf(void* memory) {
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kSlabBytes - 1));
}

// The oldest unused slab, taken off the list; the region's mutex is held.
Slab* takeOldestUnused(Region& r) {
    Slab* slab = r.unused;
    if (!slab) return nullptr;
    r.unused = slab->next;
    if (!r.unused) r.unusedLast = nullptr;
    r.unusedCount.fetch_sub(1, std::memory_order_relaxed);
    return slab;
}

Slab* newSlab() noexcept {
    Region& r = region();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (Slab* slab = takeOldestUnused(r)) return slab;
    if (Slab* slab = r.spare) {
        r.spare = slab->next;
        return slab;
    }
    if (!gBase.load(std::memory_order_relaxed)) {
        if (r.reserveFailed) return nullptr;
        void* mapped = ::mmap(nullptr, kReserveBytes + kSlabBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) {
            r.reserveFailed = true;
            return nullptr;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(mapped);
        gBase.store(reinterpret_cast<char*>((at + kSlabBytes - 1) & ~(kSlabBytes - 1)),
                    std::memory_order_release);
    }
    if (r.nextSlab == kSlabCount) return nullptr;
    return reinterpret_cast<Slab*>(gBase.load(std::memory_order_relaxed) + kSlabBytes * r.nextSlab++);
}

void letGo(Slab* slab) noexcept {
    Region& r = region();
    std::lock_guard<std::mutex> lock(r.mutex);
    slab->next = nullptr;
    slab->unusedSince = r.frame;
    if (r.unusedLast)
        r.unusedLast->next = slab;
    else
        r.unused = slab;
    r.unusedLast = slab;
    r.unusedCount.fetch_add(1, std::memory_order_relaxed);
}

// Gives back the pages of the unused slabs let go before `frame`, at most `limit`.
void givePagesBefore(Region& r, std::uint32_t frame, std::size_t limit) {
    for (; limit != 0 && r.unused; --limit) {
        if (static_cast<std::int32_t>(r.unused->unusedSince - frame) >= 0) break;
        Slab* slab = takeOldestUnused(r);
        ::madvise(slab, kSlabBytes, MADV_DONTNEED);
        slab->next = r.spare;
        r.spare = slab;
    }
}

void unlist(Heap* heap, Slab* slab) {
    if (!slab->listed) return;
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        heap->partial[slab->sizeClass] = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    slab->listed = false;
}

void list(Heap* heap, Slab* slab) {
    Slab*& head = heap->partial[slab->sizeClass];
    slab->prev = nullptr;
    slab->next = head;
    if (head) head->prev = slab;
    head = slab;
    slab->listed = true;
}

// A slab with nothing handed out, other than the one being cut from, is kept
// for any class, up to the bound.
void emptied(Heap* heap, Slab* slab) {
    unlist(heap, slab);
    heap->freeBytes -= std::size_t{slab->carved} * slab->blockBytes;
    if ((heap->emptyCount + 1) * kSlabBytes <= kMaxHeldBytes) {
        slab->next = heap->empty;
        heap->empty = slab;
        ++heap->emptyCount;
    } else {
        letGo(slab);
    }
}

void giveBack(Heap* heap, Slab* slab, FreeBlock* block) {
    block->next = slab->free;
    slab->free = block;
    heap->freeBytes += slab->blockBytes;
    --slab->used;
    // The slab being cut from stays even when empty: an object made and freed
    // over and over must not move a slab in and out each time.
    if (heap->current[slab->sizeClass] == slab) return;
    if (slab->used == 0)
        emptied(heap, slab);
    else if (!slab->listed)
        list(heap, slab);
}

void takeInRemote(Heap* heap) {
    FreeBlock* block = heap->remote.exchange(nullptr, std::memory_order_acquire);
    while (block) {
        FreeBlock* next = block->next;
        giveBack(heap, slabOf(block), block);
        block = next;
    }
}

void giveBackRemote(Heap* owner, FreeBlock* block) {
    FreeBlock* head = owner->remote.load(std::memory_order_relaxed);
    do {
        block->next = head;
    } while (!owner->remote.compare_exchange_weak(head, block, std::memory_order_release,
                                                  std::memory_order_relaxed));
}

// Lets go of the empty slabs, and of the slabs being cut from that are empty.
void letGoEmpty(Heap* heap) {
    takeInRemote(heap);
    while (Slab* slab = heap->empty) {
        heap->empty = slab->next;
        letGo(slab);
    }
    heap->emptyCount = 0;
    for (Slab*& slab : heap->current) {
        if (slab && slab->used == 0) {
            heap->freeBytes -= std::size_t{slab->carved} * slab->blockBytes;
            letGo(slab);
            slab = nullptr;
        }
    }
}

// Trivially destructible, so both stay readable while the thread's objects
// are freed after its thread-locals are gone.
thread_local Heap* tHeap = nullptr;
thread_local bool tEnded = false;

struct ThreadEnd {
    bool armed = false;
    ~ThreadEnd() {
        Heap* heap = tHeap;
        tHeap = nullptr;
        tEnded = true;
        if (!heap) return;
        letGoEmpty(heap);
        Region& r = region();
        std::lock_guard<std::mutex> lock(r.mutex);
        heap->nextLeft = r.left;
        r.left = heap;
    }
};
thread_local ThreadEnd tThreadEnd;

Heap* ownHeap() noexcept {
    if (tHeap) return tHeap;
    if (tEnded) return nullptr;
    Heap* heap = nullptr;
    {
        Region& r = region();
        std::lock_guard<std::mutex> lock(r.mutex);
        if ((heap = r.left)) r.left = heap->nextLeft;
    }
    if (!heap) {
        heap = new (std::nothrow) Heap();
        if (!heap) return nullptr;
    }
    tHeap = heap;
    tThreadEnd.armed = true;  // the first touch registers its destructor for this thread
    return heap;
}

inline void* takeFrom(Heap* heap, Slab* slab) {
    if (FreeBlock* block = slab->free) {
        slab->free = block->next;
        ++slab->used;
        heap->freeBytes -= slab->blockBytes;
        // Freed blocks are cold; fetching the next one now overlaps its miss
        // with building this object.
        if (block->next) __builtin_prefetch(block->next, 1);
        return block;
    }
    if (slab->carved == slab->capacity) return nullptr;
    void* block = blocksOf(slab) + std::size_t{slab->carved} * slab->blockBytes;
    ++slab->carved;
    ++slab->used;
    return block;
}

void* takeSlow(Heap* heap, std::size_t sizeClass) {
    takeInRemote(heap);
    if (Slab* slab = heap->current[sizeClass]) {
        if (void* block = takeFrom(heap, slab)) return block;
    }
    Slab* slab = heap->partial[sizeClass];
    if (slab) {
        unlist(heap, slab);
    } else {
        if ((slab = heap->empty)) {
            heap->empty = slab->next;
            --heap->emptyCount;
        } else if (!(slab = newSlab())) {
            return nullptr;
        }
        slab->owner = heap;
        slab->free = nullptr;
        slab->prev = slab->next = nullptr;
        slab->blockBytes = static_cast<std::uint32_t>(bytesOf(sizeClass));
        slab->sizeClass = static_cast<std::uint32_t>(sizeClass);
        slab->used = 0;
        slab->carved = 0;
        slab->capacity = static_cast<std::uint32_t>((kSlabBytes - sizeof(Slab)) / slab->blockBytes);
        slab->listed = false;
    }
    // The slab left behind is full; it is listed again when one of its blocks comes back.
    heap->current[sizeClass] = slab;
    return takeFrom(heap, slab);
}

void* take(std::size_t size) noexcept {
    if (size > kLargest || !gEnabled.load(std::memory_order_relaxed)) return nullptr;
    Heap* heap = ownHeap();
    if (!heap) return nullptr;
    const std::size_t sizeClass = classOf(size);
    if (Slab* slab = heap->current[sizeClass]) {
        if (void* block = takeFrom(heap, slab)) return block;
    }
    return takeSlow(heap, sizeClass);
}

void giveBackAny(void* memory) noexcept {
    Slab* slab = slabOf(memory);
    auto* block = static_cast<FreeBlock*>(memory);
    if (slab->owner == tHeap)
        giveBack(slab->owner, slab, block);
    else
        giveBackRemote(slab->owner, block);
}

}  // namespace

void* ObjectCache::allocate(std::size_t size) {
    if (void* memory = take(size)) return memory;
    return ::operator new(size);
}

void* ObjectCache::allocateNoThrow(std::size_t size) noexcept {
    if (void* memory = take(size)) return memory;
    return ::operator new(size, std::nothrow);
}

void ObjectCache::release(void* memory, std::size_t) noexcept { releaseUnsized(memory); }

// Blocks from the slabs go back to them even while the cache is off.
void ObjectCache::releaseUnsized(void* memory) noexcept {
    if (!memory) return;
    if (isSlabBlock(memory))
        giveBackAny(memory);
    else
        ::operator delete(memory);
}

std::size_t ObjectCache::heldBytes() noexcept {
    Heap* heap = tHeap;
    if (!heap) return 0;
    takeInRemote(heap);
    return heap->freeBytes + heap->emptyCount * kSlabBytes;
}

std::size_t ObjectCache::maxHeldBytes() noexcept { return kMaxHeldBytes; }

void ObjectCache::trim() noexcept {
    if (Heap* heap = tHeap) letGoEmpty(heap);
    Region& r = region();
    std::lock_guard<std::mutex> lock(r.mutex);
    givePagesBefore(r, r.frame + 1, kSlabCount);
}

void ObjectCache::frameEnded() noexcept {
    Region& r = region();
    std::lock_guard<std::mutex> lock(r.mutex);
    ++r.frame;
    if (r.unusedCount.load(std::memory_order_relaxed) != 0)
        givePagesBefore(r, r.frame - kUnusedFrames, kGivenPerFrame);
}

std::size_t ObjectCache::unusedBytes() noexcept {
    return region().unusedCount.load(std::memory_order_relaxed) * kSlabBytes;
}

bool ObjectCache::isEnabled() noexcept { return gEnabled.load(std::memory_order_relaxed); }

void ObjectCache::setEnabled(bool enabled) noexcept {
    gEnabled.store(enabled, std::memory_order_relaxed);
    if (!enabled) trim();
}

}  // namespace engine
