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

    // Returns an id for RemoveListener. key, when given, lets a caller remove by its own identity.
    int AddListener(Fn fn, const void* key = nullptr) {
        int id = nextId_++;
        runtime_.push_back({id, key, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void RemoveListener(int id) { Erase([id](const Entry& e) { return e.id == id; }); }
    void RemoveListenerByKey(const void* key) { Erase([key](const Entry& e) { return key && e.key == key; }); }
    // Removes the runtime listeners; the authored ones stay.
    void RemoveAllListeners() { runtime_.clear(); }
    int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }
    int GetPersistentEventCount() const { return static_cast<int>(authored_.size()); }
    void AddPersistentListener(Handle<Component> target, std::string method) { authored_.push_back({target, std::move(method)}); }
    void SetPersistentListeners(std::vector<detail_ui::AuthoredListener> l) { authored_ = std::move(l); }

    void Invoke(A... args) const {
        auto authored = authored_;
        auto runtime = runtime_;
        for (auto& a : authored) detail_ui::CallAuthoredListener(a.target, a.method);
        for (auto& e : runtime) (*e.fn)(args...);
    }

private:
    struct Entry {
        int id;
        const void* key;
        std::shared_ptr<Fn> fn;
    };
    std::vector<detail_ui::AuthoredListener> authored_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
    template <class P> void Erase(P p) {
        for (auto it = runtime_.begin(); it != runtime_.end();) it = p(*it) ? runtime_.erase(it) : it + 1;
    }
};

}  // namespace engine
