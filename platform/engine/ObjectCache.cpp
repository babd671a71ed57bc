#include "engine/ObjectCache.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KIT_CACHE_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_CACHE_POISONS 1
#endif
#endif
// The thread and memory sanitizers cannot see through a recycled block (its
// old contents read as initialised, its old accesses as the new object's):
// under them every object is the allocator's.
#if defined(__SANITIZE_THREAD__)
#define KIT_CACHE_OFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KIT_CACHE_OFF 1
#endif
#endif

#ifdef KIT_CACHE_POISONS
#include <cxxabi.h>
#include <link.h>
#include <pthread.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Ref.h"

// The allocator's part of the sanitizer interface; GCC ships no header for it.
extern "C" {
int __sanitizer_get_ownership(const volatile void* memory);
std::size_t __sanitizer_get_allocated_size(const volatile void* memory);
}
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

#ifdef KIT_CACHE_OFF
std::atomic<bool> gEnabled{false};
#else
std::atomic<bool> gEnabled{true};
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Under AddressSanitizer a block is poisoned from its free until it is handed
// out again, link and all, so that a use after free is reported and never
// reads or writes the next object of its size. The allocator opens only the
// link word, and only while it reads or writes it.
#ifdef KIT_CACHE_POISONS
inline void poison(void* at, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(at, bytes); }
inline void unpoison(void* at, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(at, bytes); }
#else
inline void poison(void*, std::size_t) {}
inline void unpoison(void*, std::size_t) {}
#endif

inline FreeBlock* linkOf(FreeBlock* block) {
    unpoison(block, sizeof(FreeBlock));
    FreeBlock* next = block->next;
    poison(block, sizeof(FreeBlock));
    return next;
}

inline void setLink(FreeBlock* block, FreeBlock* next) {
    unpoison(block, sizeof(FreeBlock));
    block->next = next;
    poison(block, sizeof(FreeBlock));
}

struct Heap;

// The head of each slab; its blocks follow. While a slab is being cut from,
// its free list, count and place of cutting are kept in its heap instead.
struct alignas(64) Slab {
    Heap* owner;
    FreeBlock* free;  // blocks given back on the owner's thread
    Slab* prev;       // in the owner's list of the class's slabs with free blocks,
    Slab* next;       // or (next only) in its empty ones or the unused ones
    std::uint32_t blockBytes;
    std::uint32_t sizeClass;
    std::uint32_t used;    // handed out and not back yet
    std::uint32_t carved;  // cut from the slab so far (kept up to date under the sanitizer)
    std::uint32_t capacity;
    std::uint32_t unusedSince;  // the frame it was let go in
    bool listed;                // in the list of slabs with free blocks
};

char* blocksOf(Slab* slab) { return reinterpret_cast<char*>(slab) + sizeof(Slab); }

// The slab a class is cut from. Every object taken reads and writes only this,
// in the heap, and the block itself: the slabs' heads, all on one alignment,
// crowd the same few cache sets.
struct Current {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the next block to cut
    char* end = nullptr;   // past the last block that fits
    Slab* slab = nullptr;
    std::size_t used = 0;
    // Bytes cut before the slab was last found empty. Not a pointer: the leak
    // check would take one to a block alive for a reference to it.
    std::size_t cutBefore = 0;
};

// Cut up to: blocks below were handed out at least once since the slab was taken.
char* cutEnd(const Current& c) {
    char* before = blocksOf(c.slab) + c.cutBefore;
    return c.next > before ? c.next : before;
}

// One per thread that makes engine objects. A heap outlives its thread: an
// ending thread leaves it, with the slabs whose objects are still alive, to
// the next thread that starts making objects.
struct Heap {
    Current current[kClasses];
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

#ifdef KIT_CACHE_POISONS
void reportUnreachable();

// The leak check scans the objects alive in a slab for what they hold; it
// skips poisoned memory, so nothing a freed block held hides a leak. Objects
// of the cache are no chunks of its own, so the cache looks for those that
// nothing reaches itself, once the program ends.
void registerWithLeakCheck(Slab* slab) {
    if (slab == reinterpret_cast<Slab*>(gBase.load(std::memory_order_relaxed)))
        std::atexit(reportUnreachable);
    __lsan_register_root_region(slab, kSlabBytes);
}

// The block alive that `at` points into, or null.
char* liveBlockAt(std::uintptr_t at, std::size_t slabs) {
    const char* base = gBase.load(std::memory_order_relaxed);
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    if (!base || at < start || at >= start + slabs * kSlabBytes) return nullptr;
    Slab* slab = slabOf(reinterpret_cast<void*>(at));
    char* blocks = blocksOf(slab);
    if (slab->blockBytes == 0 || at < reinterpret_cast<std::uintptr_t>(blocks)) return nullptr;
    const std::size_t index = (at - reinterpret_cast<std::uintptr_t>(blocks)) / slab->blockBytes;
    if (index >= slab->carved) return nullptr;
    char* block = blocks + index * slab->blockBytes;
    return __asan_address_is_poisoned(block) ? nullptr : block;
}

// Marks what the program still reaches, as the leak check does: from the
// globals, the stack and thread-locals of the ending thread, through heap
// chunks and the cache's objects alike.
class Reach {
public:
    explicit Reach(std::size_t slabs) : slabs_(slabs) {}

    void scan(const void* from, std::size_t bytes) {
        auto at = (reinterpret_cast<std::uintptr_t>(from) + sizeof(void*) - 1) & ~(sizeof(void*) - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(from) + bytes;
        for (; at + sizeof(void*) <= end; at += sizeof(void*)) {
            auto* word = reinterpret_cast<void**>(at);
            if (__asan_region_is_poisoned(word, sizeof(void*))) continue;
            follow(reinterpret_cast<std::uintptr_t>(*word));
        }
    }

    void drain() {
        while (!pending_.empty()) {
            const auto [from, bytes] = pending_.back();
            pending_.pop_back();
            scan(from, bytes);
        }
    }

    bool reached(const char* block) const { return seen_.count(block) != 0; }

private:
    void follow(std::uintptr_t value) {
        if (value < 4096 || value % sizeof(void*) != 0) return;
        if (char* block = liveBlockAt(value, slabs_)) {
            if (seen_.insert(block).second) pending_.emplace_back(block, slabOf(block)->blockBytes);
            return;
        }
        // Chunks are followed from their start, as the containers hold them.
        auto* chunk = reinterpret_cast<const void*>(value);
        if (!__sanitizer_get_ownership(chunk)) return;
        if (seen_.insert(chunk).second) pending_.emplace_back(chunk, __sanitizer_get_allocated_size(chunk));
    }

    std::size_t slabs_;
    std::unordered_set<const void*> seen_;
    std::vector<std::pair<const void*, std::size_t>> pending_;
};

int scanModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* reach = static_cast<Reach*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_W))
            reach->scan(reinterpret_cast<const void*>(info->dlpi_addr + header.p_vaddr), header.p_memsz);
        else if (header.p_type == PT_TLS && info->dlpi_tls_data)
            reach->scan(info->dlpi_tls_data, header.p_memsz);
    }
    return 0;
}

__attribute__((noinline)) void markAndReport(const void* stackFrom) {
    std::size_t slabs = 0;
    {
        Region& r = region();
        std::lock_guard<std::mutex> lock(r.mutex);
        slabs = r.nextSlab;
    }
    Reach reach(slabs);
    dl_iterate_phdr(scanModule, &reach);
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* stack = nullptr;
        std::size_t stackBytes = 0;
        pthread_attr_getstack(&attributes, &stack, &stackBytes);
        pthread_attr_destroy(&attributes);
        const char* top = static_cast<char*>(stack) + stackBytes;
        if (stackFrom > stack && stackFrom < top)
            reach.scan(stackFrom, static_cast<std::size_t>(top - static_cast<const char*>(stackFrom)));
    }
    reach.drain();

    const char* base = gBase.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < slabs; ++i) {
        auto* slab = reinterpret_cast<Slab*>(const_cast<char*>(base) + i * kSlabBytes);
        for (std::uint32_t b = 0; slab->blockBytes != 0 && b < slab->carved; ++b) {
            char* block = blocksOf(slab) + std::size_t{b} * slab->blockBytes;
            if (__asan_address_is_poisoned(block) || reach.reached(block)) continue;
            // Every object of the cache is an engine object, made by Ref's new.
            const std::type_info& type = typeid(*reinterpret_cast<Ref*>(block));
            int status = 0;
            char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
            std::fprintf(stderr,
                         "ObjectCache: an engine object nothing reaches is still allocated: %s at %p\n",
                         name ? name : type.name(), static_cast<void*>(block));
            std::free(name);
            // A chunk left in its stead, so that the leak check reports it and fails the run.
            void* volatile stand = std::malloc(slab->blockBytes);
            stand = nullptr;
            (void)stand;
        }
    }
}

void reportUnreachable() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options && std::strstr(options, "detect_leaks=0")) return;
    markAndReport(__builtin_frame_address(0));
}
#else
inline void registerWithLeakCheck(Slab*) {}
#endif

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
    auto* slab = reinterpret_cast<Slab*>(gBase.load(std::memory_order_relaxed) + kSlabBytes * r.nextSlab++);
    registerWithLeakCheck(slab);
    return slab;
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

// The block is poisoned already.
void giveBack(Heap* heap, Slab* slab, FreeBlock* block) {
    Current& c = heap->current[slab->sizeClass];
    if (c.slab == slab) {
        // The slab being cut from stays even when empty: an object made and freed
        // over and over must not move a slab in and out each time. Wholly free, it
        // is cut from its start again, in order, with no freed block's link read.
        if (--c.used != 0) {
            setLink(block, c.free);
            c.free = block;
            heap->freeBytes += slab->blockBytes;
            return;
        }
        // Its free list, the blocks cut since it was last found empty but this one, leaves.
        heap->freeBytes -= static_cast<std::size_t>(c.next - blocksOf(slab)) - slab->blockBytes;
        c.cutBefore = static_cast<std::size_t>(cutEnd(c) - blocksOf(slab));
        c.next = blocksOf(slab);
        c.free = nullptr;
        return;
    }
    setLink(block, slab->free);
    slab->free = block;
    heap->freeBytes += slab->blockBytes;
    --slab->used;
    if (slab->used == 0)
        emptied(heap, slab);
    else if (!slab->listed)
        list(heap, slab);
}

void takeInRemote(Heap* heap) {
    FreeBlock* block = heap->remote.exchange(nullptr, std::memory_order_acquire);
    while (block) {
        FreeBlock* next = linkOf(block);
        giveBack(heap, slabOf(block), block);
        block = next;
    }
}

void giveBackRemote(Heap* owner, FreeBlock* block) {
    FreeBlock* head = owner->remote.load(std::memory_order_relaxed);
    do {
        setLink(block, head);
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
    // A current slab with nothing handed out was found empty and holds no free list.
    for (Current& c : heap->current) {
        if (c.slab && c.used == 0) {
            letGo(c.slab);
            c = Current();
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

// Opens the `size` bytes asked for; the rest of the block stays poisoned.
inline void* handOut(void* block, std::size_t size) {
    unpoison(block, size == 0 ? 1 : size);
    return block;
}

inline void* takeFrom(Heap* heap, Current& c, std::size_t size, std::size_t sizeClass) {
    if (FreeBlock* block = c.free) {
        FreeBlock* next = linkOf(block);
        c.free = next;
        ++c.used;
        heap->freeBytes -= bytesOf(sizeClass);
        // Freed blocks are cold; fetching the next one now overlaps its miss
        // with building this object. A prefetch reads nothing the sanitizer sees.
        if (next) __builtin_prefetch(next, 1);
        return handOut(block, size);
    }
    if (c.next == c.end) return nullptr;
    char* block = c.next;
    c.next += bytesOf(sizeClass);
    ++c.used;
#ifdef KIT_CACHE_POISONS
    // The leak check reads how far the slab was cut.
    const auto cut = static_cast<std::uint32_t>((c.next - blocksOf(c.slab)) / bytesOf(sizeClass));
    if (cut > c.slab->carved) c.slab->carved = cut;
#endif
    return handOut(block, size);
}

// The slab's own fields hold its state again once it is no longer cut from.
void putBack(Current& c) {
    Slab* slab = c.slab;
    slab->free = c.free;
    slab->used = static_cast<std::uint32_t>(c.used);
    slab->carved = static_cast<std::uint32_t>((cutEnd(c) - blocksOf(slab)) / slab->blockBytes);
}

void* takeSlow(Heap* heap, std::size_t size, std::size_t sizeClass) {
    takeInRemote(heap);
    Current& c = heap->current[sizeClass];
    if (c.slab) {
        if (void* block = takeFrom(heap, c, size, sizeClass)) return block;
        // Full: it is listed again when one of its blocks comes back.
        putBack(c);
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
        // Blocks not cut yet are poisoned too: running off the last one is reported.
        poison(blocksOf(slab), kSlabBytes - sizeof(Slab));
    }
    c.slab = slab;
    c.free = slab->free;
    c.used = slab->used;
    c.next = blocksOf(slab) + std::size_t{slab->carved} * slab->blockBytes;
    c.cutBefore = 0;
    c.end = blocksOf(slab) + std::size_t{slab->capacity} * slab->blockBytes;
    return takeFrom(heap, c, size, sizeClass);
}

// A thread's first object, or a class whose slab is used up.
__attribute__((noinline)) void* takeFirstOrSlow(std::size_t size, std::size_t sizeClass) noexcept {
    Heap* heap = ownHeap();
    if (!heap) return nullptr;
    if (void* block = takeFrom(heap, heap->current[sizeClass], size, sizeClass)) return block;
    return takeSlow(heap, size, sizeClass);
}

// Inline in both ways to allocate: most objects take a block of the slab in
// hand and call nothing.
inline void* take(std::size_t size) noexcept {
    if (size > kLargest || !gEnabled.load(std::memory_order_relaxed)) return nullptr;
    const std::size_t sizeClass = classOf(size);
    if (Heap* heap = tHeap) {
        if (void* block = takeFrom(heap, heap->current[sizeClass], size, sizeClass)) return block;
    }
    return takeFirstOrSlow(size, sizeClass);
}

void giveBackAny(void* memory) noexcept {
    Slab* slab = slabOf(memory);
    auto* block = static_cast<FreeBlock*>(memory);
#ifdef KIT_CACHE_POISONS
    // A block freed twice is poisoned already: this read reports it.
    (void)*static_cast<volatile char*>(memory);
#endif
    poison(block, slab->blockBytes);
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
    std::size_t held = heap->freeBytes + heap->emptyCount * kSlabBytes;
    // Blocks of a current slab found empty, not cut again yet.
    for (const Current& c : heap->current) {
        if (c.slab) held += static_cast<std::size_t>(cutEnd(c) - c.next);
    }
    return held;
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
