#pragma once
// Pieces several engine bindings files share (only *Bindings.cpp include this: it uses the binding
// layer, which the engine classes do not).
#include "binding/LuaEnv.h"

namespace engine::bindings {

// The value at i as T when it converts (nil and absent read as fallback).
template <class T>
bool Arg(lua_State* L, int i, T& out) {
    if (!lua::Conv<T>::Check(L, i)) return false;
    out = lua::Conv<T>::Get(L, i);
    return true;
}

}  // namespace engine::bindings
