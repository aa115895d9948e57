#pragma once
// A UI event (a button's click, a toggle's value change): authored listeners (a component and the
// name of one of its methods, from data files) and runtime listeners added by code or scripts.
// Invoke calls the authored ones, then the runtime ones, over a copy of the list taken at the
// start, so listeners added or removed by a listener take effect from the next invoke.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/GameObject.h"
#include "engine/HostEvent.h"

namespace engine {

class SerializationContext;

namespace detail_ui {
// Calls a method registered by name on a behaviour (MonoBehaviour::RegisterMethod); false when
// there is none or the target is gone.
bool CallAuthoredListener(const Handle<Component>& target, const std::string& method);
// Reads [{"target": {"ref": path, "component": type}, "method": name}, ...].
struct AuthoredListener {
    Handle<Component> target;
    std::string method;
};
std::vector<AuthoredListener> ReadAuthoredListeners(const nlohmann::json& list, SerializationContext& ctx);
}  // namespace detail_ui

template <class... A>
class UIEvent {
public:
    using Fn = std::function<void(A...)>;

    // Returns an id for RemoveListener (0 for an empty fn, which is not added). key, when given,
    // lets a caller remove by its own identity.
    int AddListener(Fn fn, const void* key = nullptr) { return runtime_.Add(std::move(fn), key); }
    void RemoveListener(int id) { runtime_.Remove(id); }
    // Removes every runtime listener added with key.
    void RemoveListenerByKey(const void* key) { runtime_.RemoveAllWithKey(key); }
    // Removes the runtime listeners; the authored ones stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }
    int GetPersistentEventCount() const { return static_cast<int>(authored_.size()); }
    void SetPersistentListeners(std::vector<detail_ui::AuthoredListener> l) { authored_ = std::move(l); }

    void Invoke(A... args) const {
        auto authored = authored_;
        auto runtime = runtime_;
        for (auto& a : authored) detail_ui::CallAuthoredListener(a.target, a.method);
        runtime.Invoke(args...);
    }

private:
    std::vector<detail_ui::AuthoredListener> authored_;
    HostEvent<A...> runtime_;
};

}  // namespace engine
