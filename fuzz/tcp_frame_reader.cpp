// The TCP frame reader fed a byte stream in pieces of fuzzer-chosen sizes: it must deliver exactly
// the frames an independent parse of the whole stream finds, keep the rest, and never read or
// write outside its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/StreamBuffer.h"
#include "net/TcpNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kBuffer = 4096;
    if (size < 1) return 0;
    Networks::TcpNetwork client(102400, kBuffer);
    std::vector<std::vector<uint8_t>> delivered;
    client.ReceivePkgHandle = [&](const CustomDataStruct::ByteArray& b) { delivered.push_back(*b); };
    CustomDataStruct::StreamBuffer buffer(kBuffer, false, true);
    std::vector<uint8_t> stream;
    int held = 0;
    // Piece sizes come from the first byte (a seed), the stream from the rest.
    uint32_t seed = data[0];
    size_t pos = 1;
    while (pos < size) {
        seed = seed * 1103515245u + 12345u;
        size_t n = std::min<size_t>(size - pos, 1 + (seed >> 16) % 300);
        if (held + static_cast<int>(n) >= kBuffer) break;  // the connection would end here
        std::memcpy(buffer.GetBuffer().data() + held, data + pos, n);
        stream.insert(stream.end(), data + pos, data + pos + n);
        held += static_cast<int>(n);
        pos += n;
        client.DoReceive(buffer, held);
        if (held < 0 || held > kBuffer) std::abort();
    }
    client.UpdateNetwork();

    std::vector<std::vector<uint8_t>> expected;
    size_t off = 0;
    while (stream.size() - off >= 2) {
        size_t len = (static_cast<size_t>(stream[off]) << 8) | stream[off + 1];
        if (stream.size() - off < len + 2) break;
        expected.emplace_back(stream.begin() + static_cast<long>(off + 2), stream.begin() + static_cast<long>(off + 2 + len));
        off += len + 2;
    }
    if (delivered != expected) std::abort();
    if (static_cast<size_t>(held) != stream.size() - off) std::abort();
    if (held > 0 && std::memcmp(buffer.GetBuffer().data(), stream.data() + off, static_cast<size_t>(held)) != 0) std::abort();
    return 0;
}
