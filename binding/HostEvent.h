#pragma once
// A host event: a list of handlers that scripts and host code add and remove. Plain C++; classes
// expose one as a public member and their binding file makes it reachable from Lua.
#include <algorithm>
#include <functional>
#include <vector>

template <class... A>
class HostEvent {
public:
    using Handler = std::function<void(A...)>;

    // key identifies the handler for RemoveKey (the Lua binding passes the script function's identity).
    int Add(Handler h, const void* key = nullptr) {
        if (!h) return 0;
        int id = ++nextId_;
        handlers_.push_back({id, key, std::move(h)});
        return id;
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
    // Calls every handler in the order added; handlers may add or remove handlers meanwhile.
    void Invoke(A... args) const {
        auto copy = handlers_;
        for (auto& e : copy) e.fn(args...);
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        const void* key;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 0;
};
