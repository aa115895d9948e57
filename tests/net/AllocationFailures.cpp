/*
 * Replaces the global operator new and delete of the binary so that chosen allocations fail with
 * std::bad_alloc. Each new goes through Allocate or AllocateAligned, which ask Refuse before
 * touching the heap. The settings and counters are process-wide atomics, while the exemption
 * belongs to one thread. An AllocationFailures object resets and arms this state and its
 * destructor disarms it, so objects must not overlap and each must be destroyed on the thread that
 * made it.
 */
#include "tests/net/AllocationFailures.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gArmed{false};
std::atomic<uint64_t> gEveryNth{0};
std::atomic<size_t> gMinBytes{SIZE_MAX};
std::atomic<uint64_t> gCount{0};
std::atomic<uint64_t> gFailed{0};
thread_local bool tExempt = false;

// The size test comes first, so a request refused for its size does not advance gCount. With every
// = 3 the counts 0, 1, 2 refuse the third request; 0 turns the periodic rule off.
bool Refuse(size_t n) {
    if (!gArmed.load(std::memory_order_relaxed) || tExempt) return false;
    const uint64_t every = gEveryNth.load(std::memory_order_relaxed);
    const bool refuse = n >= gMinBytes.load(std::memory_order_relaxed) ||
                        (every > 0 && gCount.fetch_add(1, std::memory_order_relaxed) % every == every - 1);
    if (refuse) gFailed.fetch_add(1, std::memory_order_relaxed);
    return refuse;
}

void* Allocate(size_t n) {
    if (Refuse(n)) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhaustion, so an empty request takes one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t n, std::align_val_t al) {
    if (Refuse(n)) throw std::bad_alloc();
    const size_t a = static_cast<size_t>(al);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: with a = 16, n = 20
    // gives 32, and n = 0 gives 16.
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a + (n ? 0 : a))) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace net_test {

AllocationFailures::AllocationFailures(uint64_t everyNth, size_t minBytes) {
    // Set before arming, so this thread's own allocations are not refused.
    tExempt = true;
    gEveryNth = everyNth;
    gMinBytes = minBytes;
    gCount = 0;
    gFailed = 0;
    gArmed = true;
}

AllocationFailures::~AllocationFailures() {
    gArmed = false;
    tExempt = false;
}

// Stays readable after disarming, until the next constructor zeroes it.
uint64_t AllocationFailures::failed() { return gFailed.load(); }

}  // namespace net_test

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        // A refusal becomes null here, yet still counts in gFailed.
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
// free takes memory from both malloc and aligned_alloc, so all the delete forms can ignore size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
