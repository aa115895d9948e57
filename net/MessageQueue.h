#pragma once
// The small thread helpers of the socket clients: a locked queue of byte arrays, a counting
// semaphore, and a handler slot that any thread may read while the main thread sets it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/StreamBuffer.h"

namespace Networks {

using CustomDataStruct::ByteArray;

class IMessageQueue {
public:
    virtual ~IMessageQueue() = default;
    virtual void Add(ByteArray msg) = 0;
    virtual void MoveTo(std::vector<ByteArray>& list) = 0;
    virtual bool Empty() = 0;
};

class MessageQueue : public IMessageQueue {
public:
    explicit MessageQueue(int capacity = 10) { mMessageList.reserve(static_cast<size_t>(capacity)); }
    ~MessageQueue() override { Dispose(); }
    void Add(ByteArray msg) override;
    // Appends every array of msgs in order (one lock for all) and empties msgs.
    void AddAll(std::vector<ByteArray>& msgs);
    // Appends every queued array to list in queue order and empties the queue.
    void MoveTo(std::vector<ByteArray>& list) override;
    bool Empty() override;
    // Returns every queued array to the pool; the queue stays usable.
    void Dispose();

private:
    std::mutex mMutex;
    std::vector<ByteArray> mMessageList;
    // Whether mMessageList holds arrays, written under the lock: Empty reads it without the lock.
    std::atomic<bool> mHasMessages{false};
};

class Semaphore {
public:
    // Blocks until the count is at least count, then takes it.
    void WaitResource(int count = 1);
    // Adds count and wakes one waiter.
    void ProduceResrouce(int count = 1);

private:
    std::mutex mMutex;
    std::condition_variable mCond;
    int mResource = 0;
};

// A delegate field shared between threads: the main thread assigns it, any thread takes a copy.
template <class Fn>
class SharedHandler {
public:
    SharedHandler() = default;
    SharedHandler& operator=(std::function<Fn> f) {
        auto p = f ? std::make_shared<std::function<Fn>>(std::move(f)) : nullptr;
        std::lock_guard<std::mutex> lock(mu_);
        fn_ = std::move(p);
        return *this;
    }
    SharedHandler& operator=(std::nullptr_t) {
        std::lock_guard<std::mutex> lock(mu_);
        fn_.reset();
        return *this;
    }
    // The handler as set now (null when unset).
    std::shared_ptr<std::function<Fn>> get() const {
        std::lock_guard<std::mutex> lock(mu_);
        return fn_;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    mutable std::mutex mu_;
    std::shared_ptr<std::function<Fn>> fn_;
};

}  // namespace Networks
