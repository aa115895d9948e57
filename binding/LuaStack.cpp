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

void StackGuard::Report(int top) const {
    std::string text = std::string("Lua stack imbalance in ") + function_ + " (" + file_ +
                       ":" + std::to_string(line_) + "): top " + std::to_string(top) + ", expected " +
                       std::to_string(start_ + delta_);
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
