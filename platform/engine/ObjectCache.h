#pragma once
// Memory for engine objects. A screen or a block program builds and frees
// thousands of nodes at once; after such a free the general allocator sorts
// its free lists on every new node, which costs more than building the node.
// Freed objects are kept per thread by size and handed out again, up to a
// bound; the rest go back to the general allocator. Sanitizer builds start
// with the cache off, so that every object is the allocator's and a use after
// free is still caught.
#include <cstddef>

namespace engine {

class ObjectCache {
public:
    // Memory for an object of `size` bytes; throws std::bad_alloc like new.
    static void* allocate(std::size_t size);
    // Same, null when out of memory.
    static void* allocateNoThrow(std::size_t size) noexcept;
    // Returns memory from allocate with the same size.
    static void release(void* memory, std::size_t size) noexcept;
    // Returns memory from allocate when its size is not known (a constructor
    // that threw inside a nothrow new).
    static void releaseUnsized(void* memory) noexcept;

    // Bytes held for reuse on the calling thread, and the bound of that.
    static std::size_t heldBytes() noexcept;
    static std::size_t maxHeldBytes() noexcept;
    // Gives every held block of the calling thread back to the allocator.
    static void trim() noexcept;

    // Off, every request goes to the allocator; turning it off trims the
    // calling thread.
    static bool isEnabled() noexcept;
    static void setEnabled(bool enabled) noexcept;

private:
    ObjectCache() = delete;
};

}  // namespace engine
