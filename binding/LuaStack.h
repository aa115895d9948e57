#pragma once
// The stack-balance guard of hand-written Lua stack code. Every piece of code in the host that
// pushes and pops on a Lua stack by hand declares, with a guard, what it leaves behind:
//
//   lua::StackGuard guard(L);          // this block leaves the stack as it found it
//   lua::StackGuard guard(L, 1);       // this block leaves one value (a push)
//   return guard.Results(2);           // a C function: exactly its two results above its arguments
//
// When the block ends with a different top, the guard reports the imbalance with the place of the
// guard: debug builds abort, release builds log an error line, and the test programs install a
// handler that fails the running test. Leaving by an exception (a Lua error or a host exception) is
// not checked: Lua resets the stack of the protected call it unwinds to.
#include <lua.h>

#include <exception>
#include <functional>
#include <string>

namespace lua {

class StackGuard {
public:
    // The top of the stack when the caller has just read it (saves reading it again).
    struct Top {
        int value;
    };
    // The place defaults to the guard's own (compiler built-ins: std::source_location is missing
    // from the clang of the fuzz build).
    explicit StackGuard(lua_State* L, int delta = 0, const char* function = __builtin_FUNCTION(),
                        const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : StackGuard(L, Top{lua_gettop(L)}, delta, function, file, line) {}
    StackGuard(lua_State* L, Top top, int delta = 0, const char* function = __builtin_FUNCTION(),
               const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : state_(L), start_(top.value), delta_(delta), function_(function), file_(file), line_(line) {}
    // A block left by an exception is not checked; the exception count is asked only when the
    // top is off (a guard made while another exception unwinds is not checked either).
    ~StackGuard() {
        if (!state_) return;
        int top = lua_gettop(state_);
        if (top != start_ + delta_ && std::uncaught_exceptions() == 0) Report(top);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    // Changes the declared change of the whole block (known only once the block has run).
    void Expect(int delta) { delta_ = delta; }
    // Counts from the stack as it is now, e.g. after a C function has dropped its arguments.
    void Rebase() { Rebase(Top{lua_gettop(state_)}); }
    void Rebase(Top top) { start_ = top.value; delta_ = 0; }
    // Hands the check to the guard of a callee that leaves the stack as this block declares (its
    // start and change are this guard's); this one then checks nothing.
    void HandOver() { state_ = nullptr; }
    // The results of a C function: n values above the stack as the guard counts it; returns n.
    int Results(int n) {
        delta_ = n;
        return n;
    }

    // A guard's check made once at the end of a hot block, without a guard object: the top must
    // be `expected` now (a block left by an exception does not come here).
    static void Check(lua_State* L, int expected, const char* function = __builtin_FUNCTION(),
                      const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        const int top = lua_gettop(L);
        if (top != expected && std::uncaught_exceptions() == 0) Report(top, expected, function, file, line);
    }

private:
    void Report(int top) const { Report(top, start_ + delta_, function_, file_, line_); }
    static void Report(int top, int expected, const char* function, const char* file, int line);
    lua_State* state_;
    int start_;
    int delta_;
    const char* function_;
    const char* file_;
    int line_;
};

// What an imbalance does. The handler gets one line naming the place and both tops; a null handler
// restores the default (abort in debug builds, an error line in the log otherwise). Returns the
// handler it replaces.
using StackFaultHandler = std::function<void(const std::string&)>;
StackFaultHandler SetStackFaultHandler(StackFaultHandler handler);

}  // namespace lua
