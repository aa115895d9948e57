#include "net/MessageQueue.h"

#include "net/ShortLock.h"

namespace Networks {

using CustomDataStruct::ShortLock;

namespace {
// Moves every array of from to the end of to and empties from. Into an empty list the two trade
// storage instead of moving each array: the lock is held for a moment whatever the count, and the
// storage goes back and forth between the queue and its callers.
void MoveAll(std::vector<ByteArray>& from, std::vector<ByteArray>& to) {
    if (to.empty()) {
        to.swap(from);
    } else {
        for (auto& m : from) to.push_back(std::move(m));
        from.clear();
    }
}
}  // namespace

void MessageQueue::Add(ByteArray msg) {
    ShortLock lock(mMutex);
    mMessageList.push_back(std::move(msg));
    mHasMessages.store(true, std::memory_order_release);
}

void MessageQueue::AddAll(std::vector<ByteArray>& msgs) {
    if (msgs.empty()) return;
    ShortLock lock(mMutex);
    MoveAll(msgs, mMessageList);
    mHasMessages.store(true, std::memory_order_release);
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    ShortLock lock(mMutex);
    MoveAll(mMessageList, list);
    mHasMessages.store(false, std::memory_order_relaxed);
}

bool MessageQueue::Empty() { return !mHasMessages.load(std::memory_order_acquire); }

void MessageQueue::Dispose() {
    std::lock_guard<std::mutex> lock(mMutex);
    CustomDataStruct::StreamBufferPool::RecycleBuffers(mMessageList);
    mMessageList.clear();
    mHasMessages.store(false, std::memory_order_relaxed);
}

void Semaphore::WaitResource(int count) {
    std::unique_lock<std::mutex> lock(mMutex);
    mCond.wait(lock, [&] { return mResource >= count; });
    mResource -= count;
}

void Semaphore::ProduceResrouce(int count) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mResource += count;
    }
    mCond.notify_one();
}

}  // namespace Networks
