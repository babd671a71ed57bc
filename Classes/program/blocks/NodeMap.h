#pragma once
// A block's parameter buttons by key. A block has a handful at most, made with
// the block and rarely changed: kept side by side in key order, as a map would
// walk them, in one piece of memory instead of a heap node each.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class NodeMap {
public:
    using value_type = std::pair<std::string, engine::Node*>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t count) { entries_.reserve(count); }

    iterator find(std::string_view key) {
        const iterator at = std::lower_bound(entries_.begin(), entries_.end(), key, keyBefore);
        return at != entries_.end() && at->first == key ? at : entries_.end();
    }
    const_iterator find(std::string_view key) const {
        const const_iterator at = std::lower_bound(entries_.begin(), entries_.end(), key, keyBefore);
        return at != entries_.end() && at->first == key ? at : entries_.end();
    }
    std::size_t count(std::string_view key) const { return find(key) != end() ? 1 : 0; }

    // The button of `key`, made null first when the key is new.
    engine::Node*& operator[](std::string_view key) {
        const iterator at = std::lower_bound(entries_.begin(), entries_.end(), key, keyBefore);
        if (at != entries_.end() && at->first == key) return at->second;
        return entries_.emplace(at, std::string(key), nullptr)->second;
    }

private:
    static bool keyBefore(const value_type& entry, std::string_view key) {
        return std::string_view(entry.first) < key;
    }

    std::vector<value_type> entries_;
};
