#include "net/SpareArrays.h"

#include <atomic>

#include "net/ShortLock.h"

namespace Networks {

using CustomDataStruct::ShortLock;

void SpareArrays::Keep(std::vector<ByteArray>& arrays) {
    try {
        size_t kept = 0;
        const size_t held = bytes_.load(std::memory_order_relaxed);  // may fall meanwhile, never rise
        size_t added = 0;
        for (auto& a : arrays) {
            if (!a || a->empty() || a.use_count() != 1) continue;
            const size_t cost = Cost(a);
            if (held + added + cost > limit_) break;
            added += cost;
            if (&arrays[kept] != &a) arrays[kept] = std::move(a);
            ++kept;
        }
        // Released by their last other holder on another thread: its writes come before ours.
        std::atomic_thread_fence(std::memory_order_acquire);
        arrays.resize(kept);  // frees the rest
        if (kept == 0) return;
        ShortLock lock(handOverLock_);
        if (handedOver_.empty()) {
            handedOver_.swap(arrays);
        } else {
            handedOver_.insert(handedOver_.end(), std::make_move_iterator(arrays.begin()),
                               std::make_move_iterator(arrays.end()));
        }
        bytes_.fetch_add(added, std::memory_order_relaxed);
        anyHandedOver_.store(true, std::memory_order_release);
    } catch (...) {
        // Out of memory while keeping them: they are freed as they would have been.
    }
    arrays.clear();
}

void SpareArrays::TakeHandedOver() {
    {
        ShortLock lock(handOverLock_);
        arriving_.swap(handedOver_);
        anyHandedOver_.store(false, std::memory_order_relaxed);
    }
    try {
        std::vector<ByteArray>* bucket = nullptr;
        size_t bucketLength = 0;
        for (auto& a : arriving_) {
            if (!bucket || a->size() != bucketLength) {
                bucketLength = a->size();
                bucket = &byLength_[static_cast<int>(bucketLength)];
            }
            bucket->push_back(std::move(a));
        }
    } catch (...) {
        // Out of memory: what could not be sorted is freed.
    }
    size_t freed = 0;
    for (auto& a : arriving_)
        if (a) freed += Cost(a);
    arriving_.clear();
    if (freed) bytes_.fetch_sub(freed, std::memory_order_relaxed);
}

void SpareArrays::Fill(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first) {
    if (anyHandedOver_.load(std::memory_order_acquire)) TakeHandedOver();
    if (byLength_.empty()) return;
    std::vector<ByteArray>* bucket = nullptr;
    int bucketLength = -1;
    size_t taken = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        ByteArray& slot = out[first + i];
        if (slot) continue;
        if (lengths[i] != bucketLength) {
            bucketLength = lengths[i];
            auto it = byLength_.find(bucketLength);
            bucket = it == byLength_.end() ? nullptr : &it->second;
        }
        if (!bucket || bucket->empty()) continue;
        slot = std::move(bucket->back());
        bucket->pop_back();
        taken += static_cast<size_t>(bucketLength) + kArrayOverhead;
    }
    if (taken) bytes_.fetch_sub(taken, std::memory_order_relaxed);
}

void SpareArrays::Clear() {
    std::vector<ByteArray> handedOver;
    {
        ShortLock lock(handOverLock_);
        handedOver.swap(handedOver_);
        anyHandedOver_.store(false, std::memory_order_relaxed);
    }
    byLength_.clear();
    arriving_.clear();
    bytes_.store(0, std::memory_order_relaxed);
}

size_t SpareArrays::count() {
    size_t n = 0;
    {
        ShortLock lock(handOverLock_);
        n = handedOver_.size();
    }
    for (auto& [length, bucket] : byLength_) n += bucket.size();
    return n;
}

}  // namespace Networks
