#pragma once
// A block's parameter buttons by key. A block has a handful at most, made with
// the block and rarely changed: kept side by side in key order, as a map would
// walk them, in one piece of memory instead of a heap node each, the first
// inside the map itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace engine {
class Node;
}

class NodeMap {
public:
    using value_type = std::pair<std::string, engine::Node*>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    NodeMap() = default;
    NodeMap(const NodeMap&) = delete;
    NodeMap& operator=(const NodeMap&) = delete;
    ~NodeMap() {
        for (std::size_t i = 0; i < size_; ++i) entries_[i].~value_type();
        if (entries_ != kept()) ::operator delete(entries_);
    }

    iterator begin() { return entries_; }
    iterator end() { return entries_ + size_; }
    const_iterator begin() const { return entries_; }
    const_iterator end() const { return entries_ + size_; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void reserve(std::size_t count) {
        if (count > capacity_) grow(count);
    }

    iterator find(std::string_view key) { return begin() + indexOf(key); }
    const_iterator find(std::string_view key) const { return begin() + indexOf(key); }
    std::size_t count(std::string_view key) const { return find(key) != end() ? 1 : 0; }

    // The button of `key`, made null first when the key is new.
    engine::Node*& operator[](std::string_view key) {
        iterator at = std::lower_bound(begin(), end(), key, keyBefore);
        if (at != end() && at->first == key) return at->second;
        const std::size_t index = static_cast<std::size_t>(at - begin());
        if (size_ == capacity_) grow(capacity_ * 2);
        if (index == size_) {
            // The key is made in place, not made and moved.
            new (entries_ + size_) value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                              std::forward_as_tuple(nullptr));
        } else {
            new (entries_ + size_) value_type(std::move(entries_[size_ - 1]));
            for (std::size_t i = size_ - 1; i > index; --i) entries_[i] = std::move(entries_[i - 1]);
            entries_[index] = value_type(std::string(key), nullptr);
        }
        ++size_;
        return entries_[index].second;
    }

private:
    // The place of `key`, or size() when it has none. Keys are unique: the search
    // ends at the first key equal to it, each step comparing the texts once (a
    // search for the first key not before it, then a test for equality, compared
    // them twice for the one key most blocks have).
    std::size_t indexOf(std::string_view key) const {
        std::size_t low = 0;
        std::size_t high = size_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const int order = std::string_view(entries_[middle].first).compare(key);
            if (order == 0) return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return size_;
    }
    static bool keyBefore(const value_type& entry, std::string_view key) {
        return std::string_view(entry.first) < key;
    }
    value_type* kept() { return reinterpret_cast<value_type*>(keptBytes_); }
    void grow(std::size_t count) {
        auto* bigger = static_cast<value_type*>(::operator new(count * sizeof(value_type)));
        for (std::size_t i = 0; i < size_; ++i) {
            new (bigger + i) value_type(std::move(entries_[i]));
            entries_[i].~value_type();
        }
        if (entries_ != kept()) ::operator delete(entries_);
        entries_ = bigger;
        capacity_ = static_cast<std::uint32_t>(count);
    }

    // Most blocks have one button of each map at most: it is kept here.
    value_type* entries_ = kept();
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
    alignas(value_type) unsigned char keptBytes_[sizeof(value_type)];
};
