#pragma once
// The small thread helpers of the socket clients: a locked queue of byte arrays, a counting
// semaphore, and a handler slot that any thread may read while the main thread sets it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

// A queue of byte arrays between two threads. It may be bounded in arrays and in bytes (of the
// arrays' lengths): its producer asks for room() before it adds, and waits for it with WaitForRoom;
// Add and AddAll themselves take whatever they are given.
class MessageQueue : public IMessageQueue {
public:
    static constexpr size_t kUnbounded = SIZE_MAX;
    // The free room: arrays and bytes that may still be added.
    struct Room {
        size_t count;
        size_t bytes;
        bool empty;  // nothing is queued: an array longer than bytes is admitted alone
        // Whether an array of length bytes fits, after taken arrays of takenBytes were cut from it.
        bool Admits(size_t length, size_t taken, size_t takenBytes) const {
            if (taken >= count) return false;
            if (empty && taken == 0) return true;
            return takenBytes <= bytes && length <= bytes - takenBytes;
        }
    };

    explicit MessageQueue(int capacity = 10, size_t maxCount = kUnbounded, size_t maxBytes = kUnbounded)
        : maxCount_(maxCount), maxBytes_(maxBytes) {
        mMessageList.reserve(static_cast<size_t>(capacity));
    }
    ~MessageQueue() override { Dispose(); }
    void Add(ByteArray msg) override;
    // Appends every array of msgs in order (one lock for all) and empties msgs; bytes is their
    // lengths in all. When it fails (out of memory) nothing is queued and msgs is as it was.
    void AddAll(std::vector<ByteArray>& msgs, size_t bytes);
    // Appends every queued array to list in queue order and empties the queue.
    void MoveTo(std::vector<ByteArray>& list) override;
    bool Empty() override;
    // Returns every queued array to the pool; the queue stays usable.
    void Dispose();

    void SetLimits(size_t maxCount, size_t maxBytes);
    size_t maxCount() const { return maxCount_.load(std::memory_order_relaxed); }
    size_t maxBytes() const { return maxBytes_.load(std::memory_order_relaxed); }
    // Room now. It only grows until the producer adds again (the consumer only takes away).
    Room room() const;
    // Waits at most timeout for room for an array of length bytes, or for Wake; true when there is.
    bool WaitForRoom(size_t length, std::chrono::milliseconds timeout);
    // Ends every WaitForRoom under way (the producer is being stopped).
    void Wake();
    // Queued arrays and bytes now, and the most there have been at once (tests).
    size_t count() const { return count_.load(std::memory_order_relaxed); }
    size_t bytes() const { return bytes_.load(std::memory_order_relaxed); }
    size_t peakCount() const { return peakCount_.load(std::memory_order_relaxed); }
    size_t peakBytes() const { return peakBytes_.load(std::memory_order_relaxed); }

private:
    bool HasRoomFor(size_t length) const;
    // Counts arrays of length bytes in all just added (under the lock).
    void Added(size_t length);
    // Marks the queue empty (under the lock); whether a producer waits for room.
    bool Emptied();

    std::mutex mMutex;
    std::condition_variable roomCond_;
    std::vector<ByteArray> mMessageList;
    // Whether mMessageList holds arrays, written under the lock: Empty reads it without the lock.
    std::atomic<bool> hasMessages_{false};
    // Written under the lock, read without it.
    std::atomic<size_t> maxCount_;
    std::atomic<size_t> maxBytes_;
    std::atomic<size_t> count_{0};
    std::atomic<size_t> bytes_{0};
    std::atomic<size_t> peakCount_{0};
    std::atomic<size_t> peakBytes_{0};
    bool waiting_ = false;  // a producer waits for room (under the lock)
    bool woken_ = false;
};

class Semaphore {
public:
    // Blocks until the count is at least count, then takes it.
    void WaitResource(int count = 1);
    // Adds count and wakes one waiter.
    void ProduceResrouce(int count = 1);

private:
    std::mutex mMutex;
    std::condition_variable cond_;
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
