#pragma once
// dynamic_cast for paths that run per node of every block face.
#include <cstddef>
#include <typeinfo>

// An object of exactly T is recognised by its type alone, anything else takes the full cast.
template <class T, class U>
T* exactFirstCast(U* object) {
    if (!object) return nullptr;
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}

// The full cast, remembered per dynamic type: whether an object of that type
// is a T at all is fixed by its type, so only the first object of a type pays
// for the search through the hierarchy. A type whose T sits at another address
// than its U (more than one base) is not remembered and always takes the cast.
template <class T, class U>
T* typeCachedCast(U* object) {
    if (!object) return nullptr;
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    constexpr std::size_t kSlots = 16;
    thread_local Known known[kSlots] = {};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*object);
    for (const Known& k : known) {
        if (k.type == type) return k.isT ? static_cast<T*>(static_cast<void*>(object)) : nullptr;
        if (!k.type) break;
    }
    T* cast = dynamic_cast<T*>(object);
    if (!cast || static_cast<void*>(cast) == static_cast<void*>(object)) {
        known[next] = Known{type, cast != nullptr};
        next = (next + 1) % kSlots;
    }
    return cast;
}
