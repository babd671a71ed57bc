#pragma once
// dynamic_cast for paths that run per node of every block face: an object of
// exactly T is recognised by its type alone, anything else takes the full cast.
#include <typeinfo>

template <class T, class U>
T* exactFirstCast(U* object) {
    if (!object) return nullptr;
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}
