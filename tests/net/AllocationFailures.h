#pragma once
// Out of memory on demand, for the worker threads of the socket clients: while an object lives,
// operator new raises std::bad_alloc on every thread but the one that made it (the test's), for
// every nth allocation and for every allocation of at least minBytes. The test binary's operator
// new and delete are replaced for this (AllocationFailures.cpp); unarmed they only pass through.
#include <cstddef>
#include <cstdint>

namespace net_test {

class AllocationFailures {
public:
    explicit AllocationFailures(uint64_t everyNth, size_t minBytes = SIZE_MAX);
    ~AllocationFailures();
    AllocationFailures(const AllocationFailures&) = delete;
    AllocationFailures& operator=(const AllocationFailures&) = delete;
    // Allocations refused so far.
    static uint64_t failed();
};

}  // namespace net_test
