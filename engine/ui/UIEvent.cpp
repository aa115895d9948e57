#include "engine/ui/UIEvent.h"

#include "engine/Log.h"
#include "engine/Serialization.h"

namespace engine::detail_ui {

namespace {
// Reaches the by-name call of any behaviour (the same entry that timed calls use).
struct ByName : MonoBehaviour {
    static bool Call(MonoBehaviour* m, const std::string& name) {
        auto fn = &ByName::CallMethodByName;
        return (m->*fn)(name);
    }
};
}  // namespace

bool CallAuthoredListener(const Handle<Component>& target, const std::string& method) {
    auto* m = dynamic_cast<MonoBehaviour*>(target.get());
    if (!m) return false;
    if (!ByName::Call(m, method)) {
        Debug::LogWarning("Event listener " + std::string(m->TypeName()) + "." + method + " not found");
        return false;
    }
    return true;
}

std::vector<AuthoredListener> ReadAuthoredListeners(const nlohmann::json& list, SerializationContext& ctx) {
    std::vector<AuthoredListener> out;
    if (!list.is_array()) return out;
    for (auto& l : list) {
        if (!l.is_object() || !l.contains("target")) continue;
        Component* c = ctx.ResolveComponent(l["target"]);
        if (!c) continue;
        out.push_back({Handle<Component>(c), l.value("method", std::string())});
    }
    return out;
}

}  // namespace engine::detail_ui
