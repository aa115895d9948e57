#include "net/StreamBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "net/ShortLock.h"

namespace CustomDataStruct {

namespace {
// Gives each array's shared count and vector a cache line of their own. Arrays pass between the
// receive, send and main threads many times a frame; packed beside other arrays' bytes, a thread
// writing those bytes would keep taking the line from the thread reading this array's vector.
template <class T>
struct LineAllocator {
    static constexpr size_t kLine = 64;
    using value_type = T;
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) noexcept {}
    static size_t Bytes(size_t n) { return (n * sizeof(T) + kLine - 1) / kLine * kLine; }
    // Over-allocated from the ordinary heap and aligned by hand, the word before the aligned
    // address holding where the block starts: the heap's aligned path is several times slower.
    T* allocate(size_t n) {
        auto* raw = static_cast<char*>(::operator new(Bytes(n) + kLine));
        const auto at = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + kLine - 1) & ~uintptr_t{kLine - 1};
        auto* aligned = reinterpret_cast<char*>(at);
        std::memcpy(aligned - sizeof(void*), &raw, sizeof(void*));
        return reinterpret_cast<T*>(aligned);
    }
    void deallocate(T* p, size_t) noexcept {
        void* raw;
        std::memcpy(&raw, reinterpret_cast<char*>(p) - sizeof(void*), sizeof(void*));
        ::operator delete(raw);
    }
    template <class U>
    bool operator==(const LineAllocator<U>&) const noexcept { return true; }
};
}  // namespace

ByteArray MakeByteArray(std::vector<uint8_t> bytes) {
    return std::allocate_shared<std::vector<uint8_t>>(LineAllocator<std::vector<uint8_t>>(), std::move(bytes));
}

ByteArray MakeZeroedByteArray(size_t length) {
    return std::allocate_shared<std::vector<uint8_t>>(LineAllocator<std::vector<uint8_t>>(), length);
}

// ---------------------------------------------------------------- MemoryStream

void MemoryStream::CheckOpen() const {
    if (!buf_) throw std::runtime_error("Cannot access a closed Stream.");
}

void MemoryStream::SetPosition(int64_t p) {
    CheckOpen();
    if (p < 0) throw std::out_of_range("Non-negative number required.");
    pos_ = p;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    CheckOpen();
    int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? pos_ : Length();
    int64_t p = base + offset;
    if (p < 0) throw std::out_of_range("An attempt was made to move the position before the beginning of the stream.");
    pos_ = p;
    return pos_;
}

int MemoryStream::Read(uint8_t* dst, int count) {
    CheckOpen();
    if (count < 0) throw std::out_of_range("Non-negative number required.");
    int64_t avail = Length() - pos_;
    if (avail <= 0) return 0;
    int n = static_cast<int>(std::min<int64_t>(avail, count));
    std::memcpy(dst, buf_->data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

void MemoryStream::Write(const uint8_t* src, int count) {
    CheckOpen();
    if (count < 0) throw std::out_of_range("Non-negative number required.");
    if (pos_ + count > Length()) throw std::runtime_error("Memory stream is not expandable.");
    if (count > 0) std::memmove(buf_->data() + pos_, src, static_cast<size_t>(count));
    pos_ += count;
}

std::vector<uint8_t>& MemoryStream::GetBuffer() {
    CheckOpen();
    return *buf_;
}

// ---------------------------------------------------------------- BinaryReader / BinaryWriter

uint8_t BinaryReader::ReadByte() { return static_cast<uint8_t>(ReadLE(1)); }

uint64_t BinaryReader::ReadLE(int n) {
    if (!s_) throw std::runtime_error("Cannot access a closed Stream.");
    uint8_t b[8];
    if (s_->Length() - s_->Position() < n) throw std::runtime_error("Unable to read beyond the end of the stream.");
    s_->Read(b, n);
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

float BinaryReader::ReadSingle() {
    uint32_t u = ReadUInt32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

double BinaryReader::ReadDouble() {
    uint64_t u = ReadUInt64();
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

std::vector<uint8_t> BinaryReader::ReadBytes(int count) {
    if (!s_) throw std::runtime_error("Cannot access a closed Stream.");
    if (count < 0) throw std::out_of_range("Non-negative number required.");
    int64_t avail = std::max<int64_t>(0, s_->Length() - s_->Position());
    std::vector<uint8_t> out(static_cast<size_t>(std::min<int64_t>(avail, count)));
    if (!out.empty()) s_->Read(out.data(), static_cast<int>(out.size()));
    return out;
}

void BinaryWriter::WriteLE(uint64_t v, int n) {
    if (!s_) throw std::runtime_error("Cannot access a closed Stream.");
    uint8_t b[8];
    for (int i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    s_->Write(b, n);
}

void BinaryWriter::Write(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteLE(u, 4);
}

void BinaryWriter::Write(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    WriteLE(u, 8);
}

void BinaryWriter::Write(const uint8_t* data, int count) {
    if (!s_) throw std::runtime_error("Cannot access a closed Stream.");
    s_->Write(data, count);
}

// ---------------------------------------------------------------- StreamBuffer

static const char* kSizeError = "expectedSize must > 0!";

StreamBuffer::StreamBuffer(int bufferSize, bool canWrite, bool canRead) {
    if (bufferSize < 1) throw std::invalid_argument(kSizeError);
    mBuffer.assign(static_cast<size_t>(bufferSize), 0);
    canWrite_ = canWrite;
    canRead_ = canRead;
}

// Scripts may still hold the stream, reader or writer: they are closed, so they raise when used.
StreamBuffer::~StreamBuffer() { CloseAll(); }

void StreamBuffer::CloseAll() {
    if (mBinaryReader) mBinaryReader->Close();
    if (mBinaryWriter) mBinaryWriter->Close();
    if (mMemStream) mMemStream->Close();
}

MemoryStream& StreamBuffer::Stream() {
    if (disposed_) throw std::runtime_error("Cannot access a disposed StreamBuffer.");
    if (!mMemStream) mMemStream = std::make_shared<MemoryStream>(&mBuffer);
    return *mMemStream;
}

std::shared_ptr<MemoryStream> StreamBuffer::SharedMemStream() {
    if (!canWrite_ && !canRead_) throw std::runtime_error("The stream buffer can not read and can not write!");
    Stream();
    return mMemStream;
}

std::shared_ptr<BinaryReader> StreamBuffer::SharedBinaryReader() {
    if (!canRead_) throw std::runtime_error("The stream buffer can not read!");
    if (!mBinaryReader) mBinaryReader = std::make_shared<BinaryReader>(&Stream());
    return mBinaryReader;
}

std::shared_ptr<BinaryWriter> StreamBuffer::SharedBinaryWriter() {
    if (!canWrite_) throw std::runtime_error("The stream buffer can not write!");
    if (!mBinaryWriter) mBinaryWriter = std::make_shared<BinaryWriter>(&Stream());
    return mBinaryWriter;
}

static void CheckRange(size_t total, int offset, int length) {
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > total)
        throw std::out_of_range("Offset and length were out of bounds for the array.");
}

void StreamBuffer::CopyFrom(const uint8_t* src, size_t srcSize, int srcOffset, int dstOffest, int length) {
    CheckRange(srcSize, srcOffset, length);
    CheckRange(mBuffer.size(), dstOffest, length);
    if (length > 0) std::memmove(mBuffer.data() + dstOffest, src + srcOffset, static_cast<size_t>(length));
}

void StreamBuffer::CopyTo(uint8_t* dst, size_t dstSize, int srcOffset, int dstOffest, int length) const {
    CheckRange(mBuffer.size(), srcOffset, length);
    CheckRange(dstSize, dstOffest, length);
    if (length > 0) std::memmove(dst + dstOffest, mBuffer.data() + srcOffset, static_cast<size_t>(length));
}

int64_t StreamBuffer::Position() { return Stream().Position(); }
void StreamBuffer::SetPosition(int64_t offset) { Stream().SetPosition(offset); }
ByteArray StreamBuffer::ToArray() { return StreamBufferPool::GetBuffer(*this); }
ByteArray StreamBuffer::ToArray(int start, int length) { return StreamBufferPool::GetBuffer(*this, start, length); }
void StreamBuffer::ClearBuffer() { std::fill(mBuffer.begin(), mBuffer.end(), 0); }
void StreamBuffer::ResetStream() { Stream().Seek(0, SeekOrigin::Begin); }

void StreamBuffer::Dispose() {
    CloseAll();
    mBinaryReader.reset();
    mBinaryWriter.reset();
    mMemStream.reset();
    std::vector<uint8_t>().swap(mBuffer);
    disposed_ = true;
}

// ---------------------------------------------------------------- StreamBufferPool

namespace {
// A first-in first-out queue of arrays in one ring of slots that grows and never shrinks: arrays
// go in on one thread and out on another many times a frame, and a queue that allocates and frees
// its blocks as it goes would make them pay for the allocator on two threads.
class ArrayQueue {
public:
    bool empty() const { return count_ == 0; }
    void push_back(ByteArray a) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) & (slots_.size() - 1)] = std::move(a);
        ++count_;
    }
    ByteArray& front() { return slots_[head_]; }
    void pop_front() {
        slots_[head_].reset();
        head_ = (head_ + 1) & (slots_.size() - 1);
        --count_;
    }

private:
    void Grow() {
        std::vector<ByteArray> grown(slots_.empty() ? 16 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
        slots_.swap(grown);
        head_ = 0;
    }
    std::vector<ByteArray> slots_;  // a power of two in size
    size_t head_ = 0;
    size_t count_ = 0;
};

struct PoolState {
    std::mutex streamLock;
    std::unordered_map<int, std::deque<std::shared_ptr<StreamBuffer>>> streamPool;
    int streamCount = 0;
    std::mutex bufferLock;
    std::unordered_map<int, ArrayQueue> bufferPool;
    int bufferCount = 0;
    // bufferCount as last written, for a guess without the lock.
    std::atomic<int> bufferCountSeen{0};
};
PoolState& P() {
    static PoolState* p = new PoolState();  // outlives every socket thread at exit
    return *p;
}
}  // namespace

std::shared_ptr<StreamBuffer> StreamBufferPool::GetStream(int expectedSize, bool canWrite, bool canRead) {
    if (expectedSize < 1) throw std::invalid_argument(kSizeError);
    std::shared_ptr<StreamBuffer> taken;
    {
        auto& p = P();
        std::lock_guard<std::mutex> lock(p.streamLock);
        auto& q = p.streamPool[expectedSize];
        if (!q.empty()) {
            taken = std::move(q.front());
            q.pop_front();
            --p.streamCount;
            taken->SetOperate(canWrite, canRead);
        }
    }
    if (!taken) taken = std::make_shared<StreamBuffer>(expectedSize, canWrite, canRead);
    return taken;
}

void StreamBufferPool::RecycleStream(const std::shared_ptr<StreamBuffer>& stream) {
    if (!stream || stream->disposed()) return;
    auto& p = P();
    std::lock_guard<std::mutex> lock(p.streamLock);
    auto& q = p.streamPool[stream->size()];
    stream->ClearBuffer();
    stream->ResetStream();
    ++p.streamCount;
    q.push_back(stream);
}

ByteArray StreamBufferPool::GetBuffer(int expectedSize) {
    if (expectedSize < 1) throw std::invalid_argument(kSizeError);
    ByteArray taken;
    {
        auto& p = P();
        ShortLock lock(p.bufferLock);
        auto& q = p.bufferPool[expectedSize];
        if (!q.empty()) {
            taken = std::move(q.front());
            q.pop_front();
            p.bufferCountSeen.store(--p.bufferCount, std::memory_order_relaxed);
        }
    }
    if (!taken) taken = MakeZeroedByteArray(static_cast<size_t>(expectedSize));
    return taken;
}

ByteArray StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer) {
    ByteArray a = GetBuffer(streamBuffer.size());
    streamBuffer.CopyTo(*a, 0, 0, streamBuffer.size());
    return a;
}

ByteArray StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer, int start, int length) {
    CheckRange(static_cast<size_t>(streamBuffer.size()), start, length);
    ByteArray a = GetBuffer(length);
    streamBuffer.CopyTo(*a, start, 0, length);
    return a;
}

ByteArray StreamBufferPool::DeepCopy(const ByteArray& bytes) {
    if (!bytes) return nullptr;
    if (bytes->empty()) return MakeByteArray();
    ByteArray a = GetBuffer(static_cast<int>(bytes->size()));
    std::memcpy(a->data(), bytes->data(), bytes->size());
    return a;
}

void StreamBufferPool::RecycleBuffer(const ByteArray& buffer) {
    if (!buffer || buffer->empty()) return;
    auto& p = P();
    ShortLock lock(p.bufferLock);
    if (p.bufferCount > BUFFER_POOL_SIZE) return;
    auto& q = p.bufferPool[static_cast<int>(buffer->size())];
    std::fill(buffer->begin(), buffer->end(), 0);
    p.bufferCountSeen.store(++p.bufferCount, std::memory_order_relaxed);
    q.push_back(buffer);
}

void StreamBufferPool::TakePooledBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first) {
    for (int length : lengths)
        if (length < 1) throw std::invalid_argument(kSizeError);
    if (out.size() < first + lengths.size()) out.resize(first + lengths.size());
    // Nothing to fill, or (a guess) nothing to take: the lock is not taken.
    bool anyEmpty = false;
    for (size_t i = 0; i < lengths.size() && !anyEmpty; ++i) anyEmpty = !out[first + i];
    auto& p = P();
    if (!anyEmpty || p.bufferCountSeen.load(std::memory_order_relaxed) == 0) return;
    ShortLock lock(p.bufferLock);
    ArrayQueue* queue = nullptr;  // of the length before: bodies mostly share one
    for (size_t i = 0; i < lengths.size() && p.bufferCount > 0; ++i) {
        if (!queue || lengths[i] != lengths[i - 1]) queue = &p.bufferPool[lengths[i]];
        auto& q = *queue;
        if (q.empty() || out[first + i]) continue;
        out[first + i] = std::move(q.front());
        q.pop_front();
        --p.bufferCount;
    }
    p.bufferCountSeen.store(p.bufferCount, std::memory_order_relaxed);
}

void StreamBufferPool::GetBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out) {
    GetBuffers(lengths, out, out.size());
}

void StreamBufferPool::GetBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first) {
    TakePooledBuffers(lengths, out, first);
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (out[first + i]) continue;
        try {
            out[first + i] = MakeZeroedByteArray(static_cast<size_t>(lengths[i]));
        } catch (...) {
            out.resize(first + i);
            throw;
        }
    }
}

void StreamBufferPool::RecycleBuffers(std::vector<ByteArray>& buffers, std::vector<ByteArray>* notKept) {
    auto& p = P();
    // The arrays the pool will likely keep are zero-filled before the lock is taken; one it keeps
    // beyond that guess is zero-filled under the lock.
    int room = BUFFER_POOL_SIZE + 1 - p.bufferCountSeen.load(std::memory_order_relaxed);
    size_t zeroedEnd = 0;
    for (size_t i = 0; i < buffers.size() && room > 0; ++i) {
        const ByteArray& buffer = buffers[i];
        if (!buffer || buffer->empty()) continue;
        std::fill(buffer->begin(), buffer->end(), 0);
        --room;
        zeroedEnd = i + 1;
    }
    size_t end = 0;  // the arrays from here on were not looked at under the lock
    {
        ShortLock lock(p.bufferLock);
        ArrayQueue* queue = nullptr;
        size_t queueLength = 0;  // of the array before: arrays mostly share one
        for (; end < buffers.size(); ++end) {
            if (p.bufferCount > BUFFER_POOL_SIZE) break;  // full: the rest are not kept
            ByteArray& buffer = buffers[end];
            if (!buffer || buffer->empty()) continue;
            if (!queue || buffer->size() != queueLength) {
                queue = &p.bufferPool[static_cast<int>(buffer->size())];
                queueLength = buffer->size();
            }
            auto& q = *queue;
            if (end >= zeroedEnd) std::fill(buffer->begin(), buffer->end(), 0);
            q.push_back(std::move(buffer));
            ++p.bufferCount;
        }
        p.bufferCountSeen.store(p.bufferCount, std::memory_order_relaxed);
    }
    if (notKept) {
        for (size_t i = end; i < buffers.size(); ++i)
            if (buffers[i]) notKept->push_back(std::move(buffers[i]));
    }
    buffers.clear();
}

int StreamBufferPool::streamCount() {
    auto& p = P();
    std::lock_guard<std::mutex> lock(p.streamLock);
    return p.streamCount;
}

int StreamBufferPool::bufferCount() {
    auto& p = P();
    ShortLock lock(p.bufferLock);
    return p.bufferCount;
}

void StreamBufferPool::Clear() {
    auto& p = P();
    {
        std::lock_guard<std::mutex> lock(p.streamLock);
        p.streamPool.clear();
        p.streamCount = 0;
    }
    ShortLock lock(p.bufferLock);
    p.bufferPool.clear();
    p.bufferCount = 0;
    p.bufferCountSeen.store(0, std::memory_order_relaxed);
}

}  // namespace CustomDataStruct
