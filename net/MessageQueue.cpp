#include "net/MessageQueue.h"

#include "net/ShortLock.h"

namespace Networks {

using CustomDataStruct::ShortLock;

void MessageQueue::Add(ByteArray msg) {
    ShortLock lock(mMutex);
    mMessageList.push_back(std::move(msg));
    mHasMessages.store(true, std::memory_order_release);
}

// Into an empty queue (or out to an empty list) the lists trade storage instead of moving each
// array: the lock is held for a moment whatever the count, and the storage goes back and forth.
void MessageQueue::AddAll(std::vector<ByteArray>& msgs) {
    if (msgs.empty()) return;
    ShortLock lock(mMutex);
    if (mMessageList.empty()) {
        mMessageList.swap(msgs);
    } else {
        for (auto& m : msgs) mMessageList.push_back(std::move(m));
        msgs.clear();
    }
    mHasMessages.store(true, std::memory_order_release);
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    ShortLock lock(mMutex);
    if (list.empty()) {
        list.swap(mMessageList);
    } else {
        for (auto& m : mMessageList) list.push_back(std::move(m));
        mMessageList.clear();
    }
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
