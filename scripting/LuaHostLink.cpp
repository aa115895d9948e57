#include "scripting/LuaHostLink.h"

namespace scripting {

namespace {
std::function<lua::Env*()>& Provider() {
    static std::function<lua::Env*()> p;
    return p;
}
}  // namespace

lua::Env* HostLuaEnv() { return Provider() ? Provider()() : nullptr; }
void SetHostLuaEnvProvider(std::function<lua::Env*()> provider) { Provider() = std::move(provider); }

}  // namespace scripting
