#pragma once
// A callback field of an ad unit: a list of functions called in order. It is a value: copying it
// copies the list, so an SDK ad object subscribed with a copy keeps the functions it was given.
#include <utility>

#include "engine/HostEvent.h"

template <class... A>
class AdCallback {
public:
    using Fn = typename HostEvent<A...>::Handler;

    AdCallback() = default;
    explicit AdCallback(Fn fn, const void* key = nullptr) { Add(std::move(fn), key); }

    // key identifies the function for Remove (scripts pass their function's identity).
    void Add(Fn fn, const void* key = nullptr) { list_.Add(std::move(fn), key); }
    void Add(const AdCallback& other) { list_.Append(other.list_); }
    // Removes the last function added with key (a delegate's `-=`).
    bool Remove(const void* key) { return list_.RemoveKey(key); }
    void Invoke(A... args) const { list_.Invoke(args...); }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }

private:
    HostEvent<A...> list_;
};
