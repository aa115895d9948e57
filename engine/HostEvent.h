#pragma once
// A list of handlers that host code and scripts add and remove: host events (binding/LuaClass.h
// makes a member of this type reachable from Lua as `obj.Event("+", fn)`), the ad units' callback
// fields and the runtime listeners of UI events are all one of these.
//
// Removing by key (a script function's identity) comes in the two forms the users need: the latest
// handler added under the key (a delegate's `-=`: host events and ad callbacks), or every handler
// under it (a UI event's RemoveListener). Invoke walks a copy of the list taken when it starts, so a
// handler may add or remove handlers (its own included) or destroy the list's owner meanwhile;
// changes take effect from the next Invoke. Copying the list copies its entries: a copy keeps the
// handlers it was given.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class... A>
class HostEvent {
public:
    using Handler = std::function<void(A...)>;

    // Returns the handler's id for Remove, or 0 when h is empty (nothing is added).
    int Add(Handler h, const void* key = nullptr) {
        if (!h) return 0;
        int id = ++nextId_;
        handlers_.push_back({id, key, std::make_shared<const Handler>(std::move(h))});
        return id;
    }
    // Appends every handler of other, in its order.
    void Append(const HostEvent& other) {
        for (const Entry& e : other.handlers_) handlers_.push_back({++nextId_, e.key, e.fn});
    }
    bool Remove(int id) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    // Removes the latest handler added with key.
    bool RemoveKey(const void* key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->key == key) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    // Removes every handler added with key (a null key matches none).
    void RemoveAllWithKey(const void* key) {
        if (!key) return;
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.key == key; }),
                        handlers_.end());
    }
    // Calls every handler in the order added.
    void Invoke(A... args) const {
        auto copy = handlers_;
        for (const Entry& e : copy) (*e.fn)(args...);
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        const void* key;
        std::shared_ptr<const Handler> fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 0;
};
