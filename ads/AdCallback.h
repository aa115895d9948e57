#pragma once
// A callback field of an ad unit: a list of functions called in order. It is a value: copying it
// copies the list, so an SDK ad object subscribed with a copy keeps the functions it was given.
#include <functional>
#include <utility>
#include <vector>

template <class... A>
class AdCallback {
public:
    using Fn = std::function<void(A...)>;

    AdCallback() = default;
    explicit AdCallback(Fn fn, const void* key = nullptr) { Add(std::move(fn), key); }

    // key identifies the function for Remove (scripts pass their function's identity).
    void Add(Fn fn, const void* key = nullptr) {
        if (fn) entries_.push_back({key, std::move(fn)});
    }
    void Add(const AdCallback& other) {
        entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    }
    // Removes the last function added with key.
    bool Remove(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    void Invoke(A... args) const {
        auto copy = entries_;  // a function may change the field it is called from
        for (auto& e : copy) e.fn(args...);
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* key;
        Fn fn;
    };
    std::vector<Entry> entries_;
};
