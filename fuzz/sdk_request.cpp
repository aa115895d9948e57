// Parameter texts the scripts hand the device channel (callNativeApi's paramJson): any text is
// turned into a call-bridge request or refused with std::invalid_argument, and the request JSON
// the device side receives reads back as a request of that name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "platform/AndroidInterop.h"
#include "sdk/BaseChannel.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    FuzzQuiet();
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    GameChannel::DEVChannel channel;
    try {
        if (data[0] & 1) channel.callNativeApiWithCallback("fuzzMethod", text);
        else channel.callNativeApi("fuzzMethod", text);
    } catch (const std::invalid_argument&) {
        // not a JSON object, or nested too deep
    } catch (const platform::AndroidJavaException&) {
        std::abort();  // the device side refused a request the host built
    }
    return 0;
}
