#pragma once
// Fixed-size byte buffers with a non-growing memory stream and little-endian reader and writer, and
// the pool that the socket clients take their buffers and byte arrays from.
//
// Byte arrays are shared references (ByteArray): an array handed to a handler or to a send queue
// is the same object the pool takes back, zero-filled, once it has been delivered or sent.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace CustomDataStruct {

using ByteArray = std::shared_ptr<std::vector<uint8_t>>;

// A new (unpooled) array holding the bytes.
ByteArray MakeByteArray(std::vector<uint8_t> bytes = {});
// A new (unpooled) array of length zero bytes.
ByteArray MakeZeroedByteArray(size_t length);

enum class SeekOrigin { Begin, Current, End };

// A stream over a fixed array: its length is the array's, and a write past the end fails.
class MemoryStream {
public:
    explicit MemoryStream(std::vector<uint8_t>* storage) : buf_(storage) {}
    // Like every other member, raise "Cannot access a closed Stream." once closed.
    int64_t Length() const { CheckOpen(); return static_cast<int64_t>(buf_->size()); }
    int64_t Position() const { CheckOpen(); return pos_; }
    void SetPosition(int64_t p);
    int64_t Seek(int64_t offset, SeekOrigin origin);
    // Reads up to count bytes; returns how many were read (0 at the end).
    int Read(uint8_t* dst, int count);
    // Writes all count bytes or raises "Memory stream is not expandable." and writes nothing.
    void Write(const uint8_t* src, int count);
    std::vector<uint8_t>& GetBuffer();
    void Close() { buf_ = nullptr; }
    bool closed() const { return buf_ == nullptr; }

private:
    void CheckOpen() const;
    std::vector<uint8_t>* buf_;
    int64_t pos_ = 0;
};

// Little-endian reads from a stream; reading past the end raises.
class BinaryReader {
public:
    explicit BinaryReader(MemoryStream* s) : s_(s) {}
    uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE(2)); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE(2)); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE(4)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE(4)); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE(8)); }
    uint64_t ReadUInt64() { return ReadLE(8); }
    float ReadSingle();
    double ReadDouble();
    // Up to count bytes (fewer at the end of the stream).
    std::vector<uint8_t> ReadBytes(int count);
    void Close() { s_ = nullptr; }

private:
    uint64_t ReadLE(int n);
    MemoryStream* s_;
};

// Little-endian writes to a stream; a write past the end raises.
class BinaryWriter {
public:
    explicit BinaryWriter(MemoryStream* s) : s_(s) {}
    void Write(uint8_t v) { WriteLE(v, 1); }
    void Write(int8_t v) { WriteLE(static_cast<uint8_t>(v), 1); }
    void Write(bool v) { WriteLE(v ? 1 : 0, 1); }
    void Write(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
    void Write(uint16_t v) { WriteLE(v, 2); }
    void Write(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
    void Write(uint32_t v) { WriteLE(v, 4); }
    void Write(int64_t v) { WriteLE(static_cast<uint64_t>(v), 8); }
    void Write(uint64_t v) { WriteLE(v, 8); }
    void Write(float v);
    void Write(double v);
    void Write(const uint8_t* data, int count);
    void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), static_cast<int>(bytes.size())); }
    void Close() { s_ = nullptr; }

private:
    void WriteLE(uint64_t v, int n);
    MemoryStream* s_;
};

class StreamBuffer : public std::enable_shared_from_this<StreamBuffer> {
public:
    // Raises "expectedSize must > 0!" for a size below 1.
    StreamBuffer(int bufferSize, bool canWrite, bool canRead);
    virtual ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void SetOperate(bool canWrite, bool canRead) { canWrite_ = canWrite; canRead_ = canRead; }
    bool canWrite() const { return canWrite_; }
    bool canRead() const { return canRead_; }

    // Made on first use. Raise when the flags do not allow them.
    MemoryStream& memStream() { return *SharedMemStream(); }
    BinaryReader& binaryReader() { return *SharedBinaryReader(); }
    BinaryWriter& binaryWriter() { return *SharedBinaryWriter(); }
    // The same objects for holders that may outlive the buffer or its Dispose (scripts): once the
    // buffer is disposed or gone they are closed, and using them raises.
    std::shared_ptr<MemoryStream> SharedMemStream();
    std::shared_ptr<BinaryReader> SharedBinaryReader();
    std::shared_ptr<BinaryWriter> SharedBinaryWriter();

    int size() const { return static_cast<int>(mBuffer.size()); }
    void CopyFrom(const uint8_t* src, size_t srcSize, int srcOffset, int dstOffest, int length);
    void CopyFrom(const std::vector<uint8_t>& src, int srcOffset, int dstOffest, int length) {
        CopyFrom(src.data(), src.size(), srcOffset, dstOffest, length);
    }
    void CopyTo(uint8_t* dst, size_t dstSize, int srcOffset, int dstOffest, int length) const;
    void CopyTo(std::vector<uint8_t>& dst, int srcOffset, int dstOffest, int length) const {
        CopyTo(dst.data(), dst.size(), srcOffset, dstOffest, length);
    }
    int64_t Position();
    void SetPosition(int64_t offset);
    // Pooled copies of the whole buffer, or of length bytes from start.
    ByteArray ToArray();
    ByteArray ToArray(int start, int length);
    // The storage itself.
    std::vector<uint8_t>& GetBuffer() { return mBuffer; }
    const std::vector<uint8_t>& GetBuffer() const { return mBuffer; }
    void ClearBuffer();
    void ResetStream();
    virtual void Dispose();
    bool disposed() const { return disposed_; }

private:
    MemoryStream& Stream();
    void CloseAll();
    std::vector<uint8_t> mBuffer;
    std::shared_ptr<MemoryStream> mMemStream;
    std::shared_ptr<BinaryReader> mBinaryReader;
    std::shared_ptr<BinaryWriter> mBinaryWriter;
    bool canWrite_ = false;
    bool canRead_ = false;
    bool disposed_ = false;
};

// Buffers kept by exact size and byte arrays kept by exact length, each map under its own lock;
// any thread. The pool's locks are always the last taken.
class StreamBufferPool {
public:
    static constexpr int BUFFER_POOL_SIZE = 500;

    static std::shared_ptr<StreamBuffer> GetStream(int expectedSize, bool canWrite, bool canRead);
    static void RecycleStream(const std::shared_ptr<StreamBuffer>& stream);
    static ByteArray GetBuffer(int expectedSize);
    static ByteArray GetBuffer(const StreamBuffer& streamBuffer);
    static ByteArray GetBuffer(const StreamBuffer& streamBuffer, int start, int length);
    static ByteArray DeepCopy(const ByteArray& bytes);
    static void RecycleBuffer(const ByteArray& buffer);
    // The same as GetBuffer of each length in turn, appended to out, under one lock for all (the
    // socket threads cut many bodies at once). Every length must be at least 1. When making an
    // array fails, out keeps the arrays before it and the failure is raised.
    static void GetBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out);
    // The same for out[first + i] of each lengths[i] (out grows to hold them), filling only the
    // null entries: those already set stay as they are. When making an array fails, out is cut
    // to the entries before it and the failure is raised.
    static void GetBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first);
    // GetBuffers that makes nothing, for out[first + i] of each lengths[i] (out grows to hold them):
    // each null entry gets a pooled array while the pool has one; the rest stay as they are (the
    // caller makes or finds them). Every length must be at least 1.
    static void TakePooledBuffers(const std::vector<int>& lengths, std::vector<ByteArray>& out, size_t first);
    // The same as RecycleBuffer of each array in turn, under one lock for all; empties the list.
    // With notKept, the arrays the pool did not keep are moved there in order (null ones dropped)
    // instead of being left to be freed.
    static void RecycleBuffers(std::vector<ByteArray>& buffers, std::vector<ByteArray>* notKept = nullptr);

    // Held counts, all sizes together.
    static int streamCount();
    static int bufferCount();
    // Empties both maps (tests and benchmarks start from a cold pool).
    static void Clear();
};

}  // namespace CustomDataStruct
