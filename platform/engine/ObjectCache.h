#pragma once
// Memory for engine objects. A screen or a block program builds and frees
// thousands of nodes at once; in the general allocator they end up scattered
// among small chunks, and after such a free it sorts its free lists on every
// new node, which costs more than building the node. Objects are cut instead
// from slabs of one size each, per thread, and a freed object's block serves
// the next of its size; a slab found wholly free is cut again from its start,
// in address order. A thread keeps empty slabs up to a bound; the pages of
// the rest go back to the system a second of frames later. Under the address
// sanitizer a freed block is poisoned until it is handed out again, so a use
// after free is still caught; the thread sanitizer's build starts with the
// cache off.
#include <cstddef>

namespace engine {

class ObjectCache {
public:
    // Memory for an object of `size` bytes; throws std::bad_alloc like new.
    static void* allocate(std::size_t size);
    // Same, null when out of memory.
    static void* allocateNoThrow(std::size_t size) noexcept;
    // Returns memory from allocate, on any thread: a block goes back to the
    // thread that made it.
    static void release(void* memory, std::size_t size) noexcept;
    // Same, when the size is not known (a constructor that threw inside a
    // nothrow new).
    static void releaseUnsized(void* memory) noexcept;

    // Bytes held for reuse on the calling thread: freed blocks and empty
    // slabs. The bound is on the empty slabs.
    static std::size_t heldBytes() noexcept;
    static std::size_t maxHeldBytes() noexcept;
    // Lets go of the calling thread's empty slabs and gives back the pages of
    // every slab no thread uses.
    static void trim() noexcept;
    // The director calls it after every frame: the pages of slabs that no
    // thread has used for a second of frames go back to the system.
    static void frameEnded() noexcept;
    // Bytes of slabs no thread uses whose pages are still taken.
    static std::size_t unusedBytes() noexcept;

    // Off, every request goes to the allocator (blocks made before still come
    // back to their slabs); turning it off trims the calling thread.
    static bool isEnabled() noexcept;
    static void setEnabled(bool enabled) noexcept;

private:
    ObjectCache() = delete;
};

}  // namespace engine
