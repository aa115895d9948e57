#pragma once
// Delivered bodies that the pool had no room for, kept by their client for its next bodies instead
// of being freed on the main thread and made anew on the receive thread (a long burst outruns the
// pool's cap, and every body beyond it would otherwise cost an allocation and a free on two
// threads). Not part of the pool: its count and cap are untouched. Only arrays that nobody else
// holds are kept, so reusing one can never change bytes that someone still sees; they are not
// zero-filled, since each is handed out only to be overwritten whole by a body of its length.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "net/StreamBuffer.h"

namespace Networks {

using CustomDataStruct::ByteArray;

class SpareArrays {
public:
    // Counted per array: its length and what its allocations cost besides.
    static constexpr size_t kArrayOverhead = 64;

    // Keeps at most byteLimit bytes in all (as counted above).
    explicit SpareArrays(size_t byteLimit) : limit_(byteLimit) {}
    SpareArrays(const SpareArrays&) = delete;
    SpareArrays& operator=(const SpareArrays&) = delete;

    // The giving side (one thread at a time): keeps what fits within the limit and is held by the
    // list alone; the rest are freed. Empties arrays.
    void Keep(std::vector<ByteArray>& arrays);
    // The taking side (one thread at a time): fills each null entry of out from first on with a
    // kept array of the length at the same place in lengths, while one is kept. A kept array holds
    // stale bytes: the caller overwrites all of them. Arrays handed over are taken in only when
    // those taken in before have none of a length asked for. Returns how many entries stay null.
    size_t Fill(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first);
    // Frees everything; the taking side must be idle.
    void Clear();
    // Arrays kept now (tests).
    size_t count();

private:
    static size_t Cost(const ByteArray& a) { return a->size() + kArrayOverhead; }
    void TakeHandedOver();

    static constexpr size_t kMixed = SIZE_MAX;

    // The two sides' members on cache lines of their own: each side writes its own many times a
    // frame, and the shared count is written by both.
    const size_t limit_;
    alignas(64) std::atomic<size_t> bytes_{0};  // of every kept array, handed over or sorted
    alignas(64) std::mutex handOverLock_;
    // Kept, not yet sorted by the taking side. The giving side sorts what it hands over by length
    // and notes when it all has one length, which the taking side then takes in as a whole.
    std::vector<ByteArray> handedOver_;
    size_t handedOverLength_ = 0;  // the one length of handedOver_, or kMixed
    std::atomic<bool> anyHandedOver_{false};
    alignas(64) std::vector<ByteArray> arriving_;               // taking side only
    size_t arrivingLength_ = 0;                                 // taking side only
    std::unordered_map<int, std::vector<ByteArray>> byLength_;  // taking side only
};

}  // namespace Networks
