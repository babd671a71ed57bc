#pragma once
// A map from addresses to small values, held in one array (open addressing,
// linear probing, entries moved back on erase): a look-up, an insert or an
// erase touches no allocator. Every node that leaves the screen passes
// through the scheduler's map of targets, by the hundred thousand at once.
// The array shrinks again when most entries are gone.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Value>
class PointerMap {
public:
    // Null for a key not held (and for the null key, which is never held).
    Value* find(const void* key) {
        if (!key || size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    const Value* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }

    // The value of a non-null key, value-initialised when it was not held.
    Value& operator[](const void* key) {
        if ((size_ + 1) * 2 > slots_.size()) resize(slots_.empty() ? kSmallest : slots_.size() * 2);
        std::size_t i = home(key);
        for (; slots_[i].key; i = next(i)) {
            if (slots_[i].key == key) return slots_[i].value;
        }
        slots_[i].key = key;
        slots_[i].value = Value();
        ++size_;
        return slots_[i].value;
    }

    // False when the key was not held.
    bool erase(const void* key) {
        if (!key || size_ == 0) return false;
        std::size_t hole = home(key);
        for (; slots_[hole].key != key; hole = next(hole)) {
            if (!slots_[hole].key) return false;
        }
        // Entries after the hole that probed past it move into it, so no
        // look-up stops early at an empty slot.
        for (std::size_t j = next(hole); slots_[j].key; j = next(j)) {
            const std::size_t wanted = home(slots_[j].key);
            if (((j - wanted) & mask()) >= ((j - hole) & mask())) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = Slot();
        --size_;
        if (slots_.size() > kSmallest && size_ * 8 < slots_.size()) resize(slots_.size() / 2);
        return true;
    }

    template <class Visit>
    void forEachValue(Visit visit) {
        for (Slot& slot : slots_) {
            if (slot.key) visit(slot.value);
        }
    }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kSmallest = 16;

    struct Slot {
        const void* key = nullptr;
        Value value{};
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t next(std::size_t i) const { return (i + 1) & mask(); }
    // The top bits of the address times 2^64 / golden ratio: the low bits of
    // object addresses are all alike.
    std::size_t home(const void* key) const {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void resize(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c /= 2) --shift_;
        for (const Slot& slot : old) {
            if (!slot.key) continue;
            std::size_t i = home(slot.key);
            while (slots_[i].key) i = next(i);
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

}  // namespace engine
