// The KCP engine's input path: datagrams of fuzzer-chosen sizes and contents, mixed with sends,
// updates on an advancing clock and receives, must never crash or read out of bounds; a received
// message is never longer than the buffer it was asked into.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/Kcp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Networks::kcp::Kcp kcp(0, nullptr);
    kcp.NoDelay(1, 10, 3, 1);
    kcp.SetMinRto(30);
    kcp.WndSize(64, 128);
    kcp.SetQuickRecovery(true);  // as the client runs it
    size_t out = 0;
    kcp.SetOutput([&](const uint8_t*, int n) {
        if (n <= 0 || n > 1400) std::abort();
        out += static_cast<size_t>(n);
    });
    std::vector<uint8_t> buf(4096);
    uint32_t clock = 1000;
    size_t pos = 0;
    while (pos < size) {
        uint8_t op = data[pos++];
        size_t n = std::min<size_t>(size - pos, op & 0x3F ? (op & 0x3F) * 8 : 1);
        switch (op >> 6) {
            case 0:
            case 1:
                kcp.Input(data + pos, static_cast<long>(n));
                break;
            case 2:
                kcp.Send(data + pos, static_cast<int>(n));
                break;
            default: {
                clock += n * 3;
                kcp.Update(clock);
                int got = kcp.Recv(buf.data(), static_cast<int>(buf.size()));
                if (got > static_cast<int>(buf.size())) std::abort();
                (void)kcp.Check(clock);
                break;
            }
        }
        pos += n;
    }
    kcp.Flush();
    return 0;
}
