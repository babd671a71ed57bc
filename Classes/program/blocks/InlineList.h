#pragma once
// A list of pointers that keeps its first few inside its owner. A block holds a
// handful of parameter records and row nodes, made with the block: in a list of
// their own on the heap, each block of a long program paid an allocation and a
// further line of memory for each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

template <class T, std::size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable<T>::value, "kept by copying bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() {
        if (data_ != inline_) std::free(data_);
    }

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t count) {
        if (count > capacity_) grow(count);
    }
    void push_back(const T& value) {
        if (size_ == capacity_) grow(capacity_ * 2);
        data_[size_++] = value;
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }

private:
    void grow(std::size_t count) {
        T* bigger = static_cast<T*>(std::malloc(count * sizeof(T)));
        if (!bigger) throw std::bad_alloc();
        if (size_) std::memcpy(static_cast<void*>(bigger), data_, size_ * sizeof(T));
        if (data_ != inline_) std::free(data_);
        data_ = bigger;
        capacity_ = static_cast<std::uint32_t>(count);
    }

    T* data_ = inline_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
    T inline_[N] = {};
};
