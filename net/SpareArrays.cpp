#include "net/SpareArrays.h"

#include <algorithm>
#include <atomic>
#include <iterator>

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
        // Sorted by length here, where there is time for it, rather than on the taking side.
        auto byLength = [](const ByteArray& a, const ByteArray& b) { return a->size() < b->size(); };
        if (!std::is_sorted(arrays.begin(), arrays.end(), byLength)) std::sort(arrays.begin(), arrays.end(), byLength);
        const size_t length = arrays.front()->size() == arrays.back()->size() ? arrays.front()->size() : kMixed;
        // The lock is held only to trade lists: a list still handed over is taken back, joined
        // outside the lock, and handed over again.
        bytes_.fetch_add(added, std::memory_order_relaxed);
        size_t arraysLength = length;
        for (;;) {
            std::vector<ByteArray> waiting;
            size_t waitingLength = 0;
            {
                ShortLock lock(handOverLock_);
                if (handedOver_.empty()) {
                    handedOver_.swap(arrays);
                    handedOverLength_ = arraysLength;
                    anyHandedOver_.store(true, std::memory_order_release);
                    break;
                }
                waiting.swap(handedOver_);
                waitingLength = handedOverLength_;
                anyHandedOver_.store(false, std::memory_order_relaxed);
            }
            if (arrays.size() < waiting.size()) {
                arrays.swap(waiting);
                std::swap(arraysLength, waitingLength);
            }
            try {
                arrays.insert(arrays.end(), std::make_move_iterator(waiting.begin()),
                              std::make_move_iterator(waiting.end()));
            } catch (...) {
                // Out of memory: both lists are freed, and no longer counted.
                size_t freed = 0;
                for (auto* list : {&arrays, &waiting})
                    for (auto& a : *list)
                        if (a) freed += Cost(a);
                bytes_.fetch_sub(freed, std::memory_order_relaxed);
                throw;
            }
            if (waitingLength != arraysLength) {
                arraysLength = kMixed;
                std::sort(arrays.begin(), arrays.end(), byLength);
            }
        }
    } catch (...) {
        // Out of memory while keeping them: they are freed as they would have been.
    }
    arrays.clear();
}

void SpareArrays::TakeHandedOver() {
    {
        ShortLock lock(handOverLock_);
        arriving_.swap(handedOver_);
        arrivingLength_ = handedOverLength_;
        anyHandedOver_.store(false, std::memory_order_relaxed);
    }
    try {
        if (arrivingLength_ != kMixed) {
            // All of one length: an empty stock of that length trades storage with the list (the
            // storage goes back to the giving side with the next hand-over); else the shorter list
            // joins the longer.
            auto& stock = byLength_[static_cast<int>(arrivingLength_)];
            if (stock.size() < arriving_.size()) stock.swap(arriving_);
            stock.insert(stock.end(), std::make_move_iterator(arriving_.begin()),
                         std::make_move_iterator(arriving_.end()));
        } else {
            // Sorted by length: one look-up per length.
            std::vector<ByteArray>* stock = nullptr;
            size_t stockLength = 0;
            for (auto& a : arriving_) {
                if (!stock || a->size() != stockLength) {
                    stockLength = a->size();
                    stock = &byLength_[static_cast<int>(stockLength)];
                }
                stock->push_back(std::move(a));
            }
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

size_t SpareArrays::Fill(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first) {
    std::vector<ByteArray>* stock = nullptr;
    int stockLength = -1;
    size_t taken = 0;
    size_t unfilled = 0;
    auto find = [&] {
        auto it = byLength_.find(stockLength);
        stock = it == byLength_.end() ? nullptr : &it->second;
    };
    for (size_t i = 0; i < lengths.size(); ++i) {
        ByteArray& slot = out[first + i];
        if (slot) continue;
        if (lengths[i] != stockLength) {
            stockLength = lengths[i];
            find();
        }
        if (!stock || stock->empty()) {
            if (anyHandedOver_.load(std::memory_order_acquire)) {
                TakeHandedOver();  // the map's entries stay where they are
                find();
            }
            if (!stock || stock->empty()) {
                ++unfilled;
                continue;
            }
        }
        // Taken from the end, where the giving side left its latest: ask for the slots ahead.
        if (stock->size() > 16) __builtin_prefetch(stock->data() + stock->size() - 16);
        slot = std::move(stock->back());
        stock->pop_back();
        taken += static_cast<size_t>(stockLength) + kArrayOverhead;
    }
    if (taken) bytes_.fetch_sub(taken, std::memory_order_relaxed);
    return unfilled;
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
