#pragma once
// A scoped lock for mutexes held only for a few hundred nanoseconds (the receive queues and the
// pool's array map), which a receive thread and the main thread take in turn many times a frame.
// It tries for a moment before blocking: a sleep and wake-up costs microseconds, far more than
// the wait, and on a busy machine the woken thread may not get a core back for a while.
#include <mutex>
#include <thread>

namespace CustomDataStruct {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

class ShortLock {
public:
    explicit ShortLock(std::mutex& m) : m_(m) {
        for (int i = 0; i < kTries; ++i) {
            if (m_.try_lock()) return;
            CpuRelax();
        }
        m_.lock();
    }
    ~ShortLock() { m_.unlock(); }
    ShortLock(const ShortLock&) = delete;
    ShortLock& operator=(const ShortLock&) = delete;

private:
    static constexpr int kTries = 200;  // a few microseconds of pauses at most
    std::mutex& m_;
};

}  // namespace CustomDataStruct
