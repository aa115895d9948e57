// The KCP client's parser of downward engine messages: any bytes parse into messages whose bodies
// have their stated length and lie inside the message, and the parse always ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "net/KcpNetwork.h"
#include "net/StreamBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Debug::SetEcho(false), true);
    (void)quiet;
    if (size > 65536) return 0;
    Networks::KcpNetwork client;
    CustomDataStruct::StreamBuffer buffer(65536 + 64, false, true);
    // Bytes after the message must not be taken for part of it.
    std::memset(buffer.GetBuffer().data(), 0xA5, buffer.GetBuffer().size());
    if (size) std::memcpy(buffer.GetBuffer().data(), data, size);
    client.DoReceiveFromKcp(buffer, static_cast<int>(size));
    size_t used = 4;
    for (auto& m : client.messages()) {
        if (m.lengh < 0 || !m.bytes || static_cast<int>(m.bytes->size()) != m.lengh) std::abort();
        if (m.bytes->size() && std::memcmp(m.bytes->data(), data + used + 14, m.bytes->size()) != 0) std::abort();
        used += static_cast<size_t>(m.lengh) + 14;
        if (used > size) std::abort();
    }
    return 0;
}
