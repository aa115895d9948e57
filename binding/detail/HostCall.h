#pragma once
// The exception boundary between Lua and host code: every call from Lua into host code that may
// throw goes through CallHost, which catches the host exception, keeps it, and raises it as a Lua
// error only after the catch handler has returned.
//
// Why not raise inside the handler: raising a Lua error leaves the C++ frame without returning.
// With the C build of Lua that is a longjmp, which skips the end of the active handler (the caught
// exception is never released) and every destructor on the way. With the C++ build, which the host
// links, a Lua error is itself a C++ exception: thrown from inside a handler it unwinds with the
// host exception still active, and a catch (...) on the way would take Lua's own unwinding for a
// host failure. Keeping the exception and raising after the handler is correct with either build.
#include <exception>
#include <utility>

#include "binding/detail/Core.h"

namespace lua::detail {

// Inside a catch (...): whether the exception in flight is Lua's own error unwinding (the C++ build
// of Lua throws for its errors); such an exception must be rethrown, never handled.
bool IsLuaUnwind();

// Raises a kept host exception as a Lua error; never called from inside a catch handler.
[[noreturn]] void RaiseHostException(lua_State* L, std::exception_ptr e);

// Calls fn (host code) and returns what it returns; a host exception from it becomes a Lua error
// that carries the exception (the host gets it back unchanged when the error reaches it).
template <class F>
[[gnu::always_inline]] inline decltype(auto) CallHost(lua_State* L, F&& fn) {
    std::exception_ptr failure;
    try {
        return std::forward<F>(fn)();
    } catch (...) {
        if (IsLuaUnwind()) throw;
        failure = std::current_exception();
    }
    RaiseHostException(L, std::move(failure));
}

}  // namespace lua::detail
