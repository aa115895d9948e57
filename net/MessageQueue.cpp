#include "net/MessageQueue.h"

namespace Networks {

void MessageQueue::Add(ByteArray msg) {
    std::lock_guard<std::mutex> lock(mMutex);
    mMessageList.push_back(std::move(msg));
    mHasMessages.store(true, std::memory_order_release);
}

void MessageQueue::AddAll(std::vector<ByteArray>& msgs) {
    if (msgs.empty()) return;
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& m : msgs) mMessageList.push_back(std::move(m));
    msgs.clear();
    mHasMessages.store(!mMessageList.empty(), std::memory_order_release);
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& m : mMessageList) list.push_back(std::move(m));
    mMessageList.clear();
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
