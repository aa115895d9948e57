#include "net/StreamBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace CustomDataStruct;

namespace {
template <class F>
std::string Raised(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(StreamBuffer, SizesBelowOneAreRefused) {
    for (int size : {0, -1}) {
        EXPECT_EQ(Raised([&] { StreamBuffer b(size, true, true); }), "expectedSize must > 0!");
        EXPECT_EQ(Raised([&] { StreamBufferPool::GetStream(size, true, true); }), "expectedSize must > 0!");
        EXPECT_EQ(Raised([&] { StreamBufferPool::GetBuffer(size); }), "expectedSize must > 0!");
    }
}

TEST(StreamBuffer, FlagsGateTheReaderTheWriterAndTheStream) {
    StreamBuffer readOnly(8, false, true), writeOnly(8, true, false), neither(8, false, false);
    EXPECT_EQ(Raised([&] { readOnly.binaryWriter(); }), "The stream buffer can not write!");
    EXPECT_EQ(Raised([&] { writeOnly.binaryReader(); }), "The stream buffer can not read!");
    EXPECT_EQ(Raised([&] { neither.memStream(); }), "The stream buffer can not read and can not write!");
    EXPECT_EQ(Raised([&] { readOnly.binaryReader(); writeOnly.binaryWriter(); readOnly.memStream(); }), "");
}

TEST(StreamBuffer, WriterIsLittleEndianAndNeverGrowsTheBuffer) {
    StreamBuffer b(10, true, true);
    auto& w = b.binaryWriter();
    w.Write(static_cast<uint32_t>(0x0D));
    w.Write(static_cast<uint16_t>(9));
    w.Write(static_cast<uint32_t>((1u << 16) | 2u));
    EXPECT_EQ(b.GetBuffer(), (std::vector<uint8_t>{0x0D, 0, 0, 0, 9, 0, 2, 0, 1, 0}));
    EXPECT_EQ(b.Position(), 10);
    EXPECT_EQ(Raised([&] { w.Write(static_cast<uint8_t>(1)); }), "Memory stream is not expandable.");
    EXPECT_EQ(b.size(), 10);

    b.ResetStream();
    auto& r = b.binaryReader();
    EXPECT_EQ(r.ReadUInt32(), 0x0Du);
    EXPECT_EQ(r.ReadUInt16(), 9u);
    EXPECT_EQ(r.ReadUInt32(), 0x10002u);
    EXPECT_NE(Raised([&] { r.ReadByte(); }), "");
}

TEST(StreamBuffer, CopiesAndSlices) {
    StreamBuffer b(10, true, true);
    std::vector<uint8_t> src{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    b.CopyFrom(src, 0, 0, 10);
    auto slice = b.ToArray(2, 5);
    EXPECT_EQ(*slice, (std::vector<uint8_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(*b.ToArray(), src);
    // Overlapping copy inside the buffer itself.
    b.CopyFrom(b.GetBuffer(), 0, 2, 8);
    EXPECT_EQ(b.GetBuffer(), (std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 4, 5, 6, 7}));
    std::vector<uint8_t> dst(4, 0xEE);
    b.CopyTo(dst, 3, 1, 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{0xEE, 1, 2, 0xEE}));
    // Ranges outside either array raise instead of reading or writing past them.
    EXPECT_NE(Raised([&] { b.CopyFrom(src, 5, 0, 6); }), "");
    EXPECT_NE(Raised([&] { b.CopyTo(dst, 0, 2, 3); }), "");
    EXPECT_NE(Raised([&] { b.ToArray(8, 3); }), "");
}

TEST(StreamBufferPool, ReturnedBuffersComeBackClearedWithTheNewFlags) {
    StreamBufferPool::Clear();
    auto a = StreamBufferPool::GetStream(32, true, false);
    a->binaryWriter().Write(static_cast<uint64_t>(~0ull));
    StreamBufferPool::RecycleStream(a);
    EXPECT_EQ(StreamBufferPool::streamCount(), 1);
    auto other = StreamBufferPool::GetStream(16, true, true);
    EXPECT_NE(other.get(), a.get()) << "another size never gets it";
    auto again = StreamBufferPool::GetStream(32, false, true);
    EXPECT_EQ(again.get(), a.get());
    EXPECT_EQ(again->GetBuffer(), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(again->Position(), 0);
    EXPECT_FALSE(again->canWrite());
    EXPECT_TRUE(again->canRead());
    EXPECT_EQ(StreamBufferPool::streamCount(), 0);
    // A disposed buffer is not taken back.
    again->Dispose();
    StreamBufferPool::RecycleStream(again);
    EXPECT_EQ(StreamBufferPool::streamCount(), 0);
}

TEST(StreamBufferPool, ArraysAreZeroFilledOnReturnAndBoundedInNumber) {
    StreamBufferPool::Clear();
    auto a = StreamBufferPool::GetBuffer(5);
    (*a)[0] = 42;
    StreamBufferPool::RecycleBuffer(a);
    EXPECT_EQ(*a, std::vector<uint8_t>(5, 0));
    EXPECT_EQ(StreamBufferPool::GetBuffer(5).get(), a.get());

    StreamBufferPool::RecycleBuffer(MakeByteArray());
    StreamBufferPool::RecycleBuffer(nullptr);
    EXPECT_EQ(StreamBufferPool::bufferCount(), 0);

    for (int i = 0; i < 500; ++i) StreamBufferPool::RecycleBuffer(MakeByteArray({1, 2}));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 500);
    StreamBufferPool::RecycleBuffer(MakeByteArray({1}));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 501) << "with 500 pooled one more still goes in";
    StreamBufferPool::RecycleBuffer(MakeByteArray({1}));
    EXPECT_EQ(StreamBufferPool::bufferCount(), 501);
}

// Taking and returning many arrays at once does what taking and returning them one at a time does:
// oldest first by length, nothing taken for a bad length, zero-filled on return, at most 501 kept.
TEST(StreamBufferPool, BatchesActAsOneCallPerArray) {
    struct Case {
        const char* name;
        int pooledBefore;  // arrays of length 3 pooled first
        int returned;      // arrays of length 2 and 3 returned in one call, with a null and an empty one
        int pooledAfter;
    };
    const Case cases[] = {
        {"empty pool", 0, 10, 10},
        {"fills up to 501", 495, 10, 501},
        {"already over", 501, 4, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBufferPool::Clear();
        for (int i = 0; i < c.pooledBefore; ++i) StreamBufferPool::RecycleBuffer(MakeByteArray({9, 9, 9}));
        std::vector<ByteArray> back{nullptr, MakeByteArray()};
        for (int i = 0; i < c.returned; ++i) back.push_back(MakeByteArray(std::vector<uint8_t>(2 + i % 2, 7)));
        std::vector<ByteArray> kept(back.begin() + 2, back.end());
        StreamBufferPool::RecycleBuffers(back);
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(StreamBufferPool::bufferCount(), c.pooledAfter);
        const int room = std::max(0, 501 - c.pooledBefore);
        for (int i = 0; i < c.returned; ++i) {
            const bool pooled = i < room;
            EXPECT_EQ(*kept[static_cast<size_t>(i)] == std::vector<uint8_t>(kept[static_cast<size_t>(i)]->size(), 0), pooled) << i;
        }
    }

    StreamBufferPool::Clear();
    auto first = MakeByteArray({1, 2}), second = MakeByteArray({3, 4}), three = MakeByteArray({5, 6, 7});
    for (auto& a : {first, second, three}) StreamBufferPool::RecycleBuffer(a);
    std::vector<ByteArray> out;
    EXPECT_THROW(StreamBufferPool::GetBuffers({2, 0}, out), std::invalid_argument);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(StreamBufferPool::bufferCount(), 3) << "a bad length takes nothing";
    StreamBufferPool::GetBuffers({2, 3, 2, 2}, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].get(), first.get());
    EXPECT_EQ(out[1].get(), three.get());
    EXPECT_EQ(out[2].get(), second.get());
    EXPECT_EQ(*out[3], std::vector<uint8_t>(2, 0)) << "a new one when none is left";
    EXPECT_EQ(StreamBufferPool::bufferCount(), 0);

    // Taking without making: filled entries stay, the pool fills the empty ones it can.
    for (auto& a : {first, second}) StreamBufferPool::RecycleBuffer(a);
    auto mine = MakeByteArray({8, 8});
    std::vector<ByteArray> slots{mine, nullptr, nullptr};
    StreamBufferPool::TakePooledBuffers({2, 2, 3}, slots, 0);
    EXPECT_EQ(slots[0], mine);
    EXPECT_EQ(slots[1].get(), first.get());
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(StreamBufferPool::bufferCount(), 1) << "the second array stays pooled";
    StreamBufferPool::Clear();
}

TEST(StreamBufferPool, DeepCopy) {
    EXPECT_EQ(StreamBufferPool::DeepCopy(nullptr), nullptr);
    auto empty = MakeByteArray();
    auto e = StreamBufferPool::DeepCopy(empty);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e.get(), empty.get());
    EXPECT_TRUE(e->empty());
    auto src = MakeByteArray({1, 2, 3});
    auto c = StreamBufferPool::DeepCopy(src);
    EXPECT_NE(c.get(), src.get());
    EXPECT_EQ(*c, *src);
}

TEST(StreamBufferPool, ManyThreadsShareThePool) {
    StreamBufferPool::Clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                auto a = StreamBufferPool::GetBuffer(8 + (i % 3));
                for (auto& x : *a) EXPECT_EQ(x, 0) << "a handed-out array is all zeros";
                std::fill(a->begin(), a->end(), static_cast<uint8_t>(t + 1));
                StreamBufferPool::RecycleBuffer(a);
                auto s = StreamBufferPool::GetStream(64, true, true);
                s->GetBuffer()[0] = 1;
                StreamBufferPool::RecycleStream(s);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_LE(StreamBufferPool::bufferCount(), 501);
    EXPECT_LE(StreamBufferPool::streamCount(), 4);
}
