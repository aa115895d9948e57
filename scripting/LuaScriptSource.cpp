#include "scripting/LuaScriptSource.h"

namespace {

// Until the asset service is wired in, nothing is mapped.
class EmptySource : public LuaScriptSource {
public:
    bool MapAssetPath(const std::string&, std::string& b, std::string& a) override {
        b.clear();
        a.clear();
        return false;
    }
    std::optional<std::string> CachedTextBytes(const std::string&) override { return std::nullopt; }
};

std::shared_ptr<LuaScriptSource>& Slot() {
    static std::shared_ptr<LuaScriptSource> s;
    return s;
}

}  // namespace

LuaScriptSource& LuaScriptSource::Current() {
    static EmptySource fallback;
    auto& s = Slot();
    return s ? *s : static_cast<LuaScriptSource&>(fallback);
}

void LuaScriptSource::Set(std::shared_ptr<LuaScriptSource> source) { Slot() = std::move(source); }
