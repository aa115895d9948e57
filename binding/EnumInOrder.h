#pragma once
// Binds an enumeration whose values count up from 0 in the order of their names; a null name
// leaves its value out (a gap in the numbering).
#include <cstddef>
#include <string_view>

#include "binding/LuaClass.h"

namespace lua {

template <class E, std::size_t N>
Enum<E> EnumInOrder(std::string_view fullName, const char* const (&names)[N]) {
    Enum<E> e(fullName);
    for (std::size_t i = 0; i < N; ++i)
        if (names[i]) e.Value(names[i], static_cast<E>(i));
    return e;
}

}  // namespace lua
