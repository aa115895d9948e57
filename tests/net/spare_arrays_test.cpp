#include "net/SpareArrays.h"

#include <gtest/gtest.h>

#include <vector>

using CustomDataStruct::ByteArray;
using CustomDataStruct::MakeByteArray;
using Networks::SpareArrays;

namespace {
ByteArray Array(size_t length, uint8_t fill = 1) { return MakeByteArray(std::vector<uint8_t>(length, fill)); }
size_t Cost(size_t length) { return length + SpareArrays::kArrayOverhead; }
}  // namespace

// What a client keeps of the arrays the pool had no room for: only arrays nobody else holds, and
// no more bytes than its limit; what it hands back has exactly the length asked for.
TEST(SpareArrays, KeepsOnlyUnsharedArraysWithinTheLimit) {
    struct Case {
        const char* name;
        size_t limit;
        std::vector<size_t> lengths;  // arrays handed over, each held by the list alone
        bool shareFirst;              // someone else still holds the first array
        size_t kept;
    };
    const Case cases[] = {
        {"all fit", Cost(3) * 3 + Cost(4), {3, 3, 3, 4}, false, 4},
        {"a shared array is never kept", Cost(3) * 4, {3, 3, 3}, true, 2},
        {"the limit stops keeping", Cost(3) * 2 + Cost(3) / 2, {3, 3, 3}, false, 2},
        {"limit below one array", Cost(3) - 1, {3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareArrays spares(c.limit);
        std::vector<ByteArray> given{nullptr, MakeByteArray()};
        for (size_t length : c.lengths) given.push_back(Array(length));
        ByteArray other = c.shareFirst ? given[2] : nullptr;
        spares.Keep(given);
        EXPECT_TRUE(given.empty());
        EXPECT_EQ(spares.count(), c.kept);
        if (other) {
            EXPECT_EQ(other.use_count(), 1) << "the shared array was let go";
        }
    }
}

TEST(SpareArrays, FillsOnlyEmptySlotsWithArraysOfTheirExactLength) {
    SpareArrays spares(1 << 20);
    ByteArray three = Array(3), five = Array(5), otherFive = Array(5);
    std::vector<ByteArray> given{three, five, otherFive};
    const void* threeId = three.get();
    three.reset();
    five.reset();
    otherFive.reset();
    spares.Keep(given);

    ByteArray mine = Array(5, 9);
    std::vector<ByteArray> out{nullptr, mine, nullptr, nullptr, nullptr};
    spares.Fill({4, 5, 5, 3, 5}, out, 0);
    EXPECT_EQ(out[0], nullptr) << "no array of length 4 was kept";
    EXPECT_EQ(out[1], mine) << "a filled slot is left alone";
    ASSERT_NE(out[2], nullptr);
    ASSERT_NE(out[3], nullptr);
    ASSERT_NE(out[4], nullptr);
    EXPECT_EQ(out[2]->size(), 5u);
    EXPECT_EQ(out[3].get(), threeId);
    EXPECT_EQ(out[4]->size(), 5u);
    EXPECT_NE(out[2], out[4]);
    EXPECT_EQ(spares.count(), 0u);

    std::vector<ByteArray> more{nullptr};
    spares.Fill({5}, more, 0);
    EXPECT_EQ(more[0], nullptr) << "each kept array is handed out once";

    // What was taken counts no more against the limit.
    SpareArrays small(Cost(2));
    std::vector<ByteArray> first{Array(2)};
    small.Keep(first);
    std::vector<ByteArray> taken{nullptr};
    small.Fill({2}, taken, 0);
    taken.clear();
    std::vector<ByteArray> second{Array(2)};
    small.Keep(second);
    EXPECT_EQ(small.count(), 1u);
    small.Clear();
    EXPECT_EQ(small.count(), 0u);
}
