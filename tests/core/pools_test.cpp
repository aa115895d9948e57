// Object pools: counts, reuse, release actions and refusal of elements stored already.
#include <gtest/gtest.h>

#include "core/Pools.h"
#include "tests/support/Testing.h"

namespace {

struct Item {
    int value = 0;
};

// Counts the calls and clears the value, so a test can see both that Reset ran and what it did.
struct Resettable : IReset {
    int resets = 0;
    int value = 0;
    void Reset() override { ++resets; value = 0; }
};

// Log entries are counted by this text, so a change to the pool's wording has to be made here too.
const char* kDoubleRelease = "Internal error. Trying to destroy object that is already released to pool.";

}  // namespace

TEST(PoolTest, CountsAndReuse) {
    int gets = 0, releases = 0;
    BasePool<Item> pool([&](Item&) { ++gets; }, [&](Item&) { ++releases; });
    auto a = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    pool.Release(a);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.Get(), a) << "the stored object comes back without constructing";
    EXPECT_EQ(pool.countAll(), 1);
    // The get action runs for the constructed object and again for the reused one.
    EXPECT_EQ(gets, 2);
    EXPECT_EQ(releases, 1);

    // The active count is constructed minus stored, not a record of who holds what. The stranger
    // adds to the stored side only, giving 1 - 1 = 0 while a is still out.
    pool.Release(std::make_shared<Item>());
    EXPECT_EQ(pool.countActive(), 0) << "1 constructed, 1 stored, 1 still out: a stranger makes it 0";
    pool.Release(a);
    // Initialised left to right: b takes the top element, c the stranger beneath it.
    auto b = pool.Get(), c = pool.Get();
    EXPECT_EQ(b, a) << "last released on top";
    EXPECT_NE(c, a);
}

TEST(PoolTest, AnElementStoredAlreadyIsRefused) {
    engine::testing::LogCapture logs;
    int releases = 0;
    BasePool<Item> pool(nullptr, [&](Item&) { ++releases; });
    auto a = pool.Get(), b = pool.Get();
    pool.Release(a);
    pool.Release(a);     // in a row
    pool.Release(b);
    pool.Release(a);     // with another in between
    EXPECT_EQ(logs.count(engine::LogType::Error, kDoubleRelease), 2);
    EXPECT_EQ(pool.countInactive(), 2);
    // Four releases, two refused; a refused one does not run the release action.
    EXPECT_EQ(releases, 2);
    auto x = pool.Get(), y = pool.Get();
    EXPECT_NE(x, y) << "never handed to two users";
    // The two stored elements are out, so this call has to construct a third.
    EXPECT_NE(pool.Get(), x);
}

TEST(PoolTest, ProcessWidePools) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    // The same list comes back without its three numbers, so users need not clear it themselves.
    EXPECT_TRUE(again->empty());

    auto r = ClassPoolWithReset<Resettable>::Get();
    r->value = 5;
    ClassPoolWithReset<Resettable>::Release(r);
    EXPECT_EQ(r->resets, 1);
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(ClassPoolWithReset<Resettable>::Get(), r);

    auto i = ClassPool<Item>::Get();
    i->value = 9;
    ClassPool<Item>::Release(i);
    EXPECT_EQ(ClassPool<Item>::Get()->value, 9) << "no reset without IReset";
}
