#include "net/MessageQueue.h"

namespace Networks {

void MessageQueue::Add(ByteArray msg) {
    std::lock_guard<std::mutex> lock(mMutex);
    mMessageList.push_back(std::move(msg));
}

void MessageQueue::AddAll(std::vector<ByteArray>& msgs) {
    if (msgs.empty()) return;
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& m : msgs) mMessageList.push_back(std::move(m));
    msgs.clear();
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& m : mMessageList) list.push_back(std::move(m));
    mMessageList.clear();
}

bool MessageQueue::Empty() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessageList.empty();
}

void MessageQueue::Dispose() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& m : mMessageList) CustomDataStruct::StreamBufferPool::RecycleBuffer(m);
    mMessageList.clear();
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
