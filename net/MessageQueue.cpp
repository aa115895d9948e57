/*
 * Hands byte arrays from producers to consumers through one list guarded by mMutex. Producers
 * append, and a consumer takes the whole list at once. Count, bytes and limits are mirrored in
 * atomics so they can be read without the lock. The limits do not stop an add: a producer asks
 * HasRoomFor or WaitForRoom first, and emptying the queue wakes a waiter. Semaphore is a separate
 * counting semaphore.
 */
#include "net/MessageQueue.h"

#include <algorithm>

#include "net/ShortLock.h"

namespace Networks {

using CustomDataStruct::ShortLock;

namespace {
// Moves every array of from to the end of to and empties from; when it fails (out of memory),
// neither list has changed. Into an empty list the two trade storage instead of moving each array:
// the lock is held for a moment whatever the count, and the storage goes back and forth between the
// queue and its callers.
void MoveAll(std::vector<ByteArray>& from, std::vector<ByteArray>& to) {
    if (to.empty()) {
        to.swap(from);
        return;
    }
    const size_t needed = to.size() + from.size();
    // Reserving first means the moves below cannot fail halfway. At least doubling keeps repeated
    // appends cheap: 10 held at capacity 10 plus 3 more reserves 20.
    if (to.capacity() < needed) to.reserve(std::max(needed, to.capacity() * 2));
    for (auto& m : from) to.push_back(std::move(m));
    from.clear();
}
}  // namespace

void MessageQueue::Add(ByteArray msg) {
    // Read before the move empties msg. A null message adds no bytes but still counts as one.
    const size_t length = msg ? msg->size() : 0;
    ShortLock lock(mMutex);
    mMessageList.push_back(std::move(msg));
    Added(length);
}

// bytes must be the total size of msgs; it is not recomputed here. msgs comes back empty.
void MessageQueue::AddAll(std::vector<ByteArray>& msgs, size_t bytes) {
    if (msgs.empty()) return;
    ShortLock lock(mMutex);
    MoveAll(msgs, mMessageList);
    Added(bytes);
}

// The caller holds mMutex, so a plain load and store is enough to update each counter.
void MessageQueue::Added(size_t length) {
    const size_t count = mMessageList.size();
    const size_t bytes = bytes_.load(std::memory_order_relaxed) + length;
    count_.store(count, std::memory_order_relaxed);
    bytes_.store(bytes, std::memory_order_relaxed);
    if (count > peakCount_.load(std::memory_order_relaxed)) peakCount_.store(count, std::memory_order_relaxed);
    if (bytes > peakBytes_.load(std::memory_order_relaxed)) peakBytes_.store(bytes, std::memory_order_relaxed);
    hasMessages_.store(true, std::memory_order_release);
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    bool wake;
    {
        ShortLock lock(mMutex);
        MoveAll(mMessageList, list);
        wake = Emptied();
    }
    // Notified after unlocking, so the woken thread does not run straight into a held lock.
    if (wake) roomCond_.notify_all();
}

// Only a snapshot: another thread may add or take messages right after it.
bool MessageQueue::Empty() { return !hasMessages_.load(std::memory_order_acquire); }

void MessageQueue::Dispose() {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        CustomDataStruct::StreamBufferPool::RecycleBuffers(mMessageList);
        mMessageList.clear();
        wake = Emptied();
    }
    if (wake) roomCond_.notify_all();
}

// The caller holds mMutex. The result says whether a thread is in WaitForRoom and needs a
// notification.
bool MessageQueue::Emptied() {
    count_.store(0, std::memory_order_relaxed);
    bytes_.store(0, std::memory_order_relaxed);
    hasMessages_.store(false, std::memory_order_relaxed);
    return waiting_;
}

void MessageQueue::SetLimits(size_t maxCount, size_t maxBytes) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        maxCount_.store(maxCount, std::memory_order_relaxed);
        maxBytes_.store(maxBytes, std::memory_order_relaxed);
    }
    roomCond_.notify_all();
}

MessageQueue::Room MessageQueue::room() const {
    const size_t count = count_.load(std::memory_order_relaxed);
    const size_t bytes = bytes_.load(std::memory_order_relaxed);
    const size_t maxCount = maxCount_.load(std::memory_order_relaxed);
    const size_t maxBytes = maxBytes_.load(std::memory_order_relaxed);
    // Clamped because the subtraction is unsigned: 12 messages against a limit of 10 leave 0, not
    // a huge number.
    return Room{count < maxCount ? maxCount - count : 0, bytes < maxBytes ? maxBytes - bytes : 0, count == 0};
}

bool MessageQueue::HasRoomFor(size_t length) const { return room().Admits(length, 0, 0); }

// For one waiting thread at a time, as waiting_ and woken_ are single flags. A Wake that comes
// before the wait is remembered and ends it at once. The result is checked afresh, so it may be
// false after a Wake or time-out.
bool MessageQueue::WaitForRoom(size_t length, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    waiting_ = true;
    roomCond_.wait_for(lock, timeout, [&] { return woken_ || HasRoomFor(length); });
    waiting_ = false;
    woken_ = false;
    return HasRoomFor(length);
}

void MessageQueue::Wake() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        woken_ = true;
    }
    roomCond_.notify_all();
}

void Semaphore::WaitResource(int count) {
    std::unique_lock<std::mutex> lock(mMutex);
    // Takes all of count or nothing: with 2 available, a request for 3 waits and leaves the 2 in
    // place.
    cond_.wait(lock, [&] { return mResource >= count; });
    mResource -= count;
}

void Semaphore::ProduceResrouce(int count) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mResource += count;
    }
    cond_.notify_one();
}

}  // namespace Networks
