#include "binding/LuaStack.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/Log.h"

namespace lua {

namespace {
std::mutex g_faultMu;

StackFaultHandler& FaultHandler() {
    static StackFaultHandler handler;
    return handler;
}

void DefaultFault(const std::string& text) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
#else
    engine::Debug::LogError(text);
#endif
}
}  // namespace

void StackGuard::Report(int top, int expected, const char* function, const char* file, int line) {
    std::string text = std::string("Lua stack imbalance in ") + function + " (" + file +
                       ":" + std::to_string(line) + "): top " + std::to_string(top) + ", expected " +
                       std::to_string(expected);
    StackFaultHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_faultMu);
        handler = FaultHandler();
    }
    if (handler) handler(text);
    else DefaultFault(text);
}

StackFaultHandler SetStackFaultHandler(StackFaultHandler handler) {
    std::lock_guard<std::mutex> lock(g_faultMu);
    StackFaultHandler old = std::move(FaultHandler());
    FaultHandler() = std::move(handler);
    return old;
}

}  // namespace lua
