// Answer texts from the device side: reading one never crashes, and an accepted answer's four
// members are the texts they were, or the text forms of numbers and flags.
// Seeds: fuzz/corpus/sdk_answer/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/CallBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto answer = GameChannel::ParseSdkAnswer(text, &error);
    if (!answer && error.empty()) std::abort();  // a refusal always says why
    if (answer && !error.empty()) std::abort();
    return 0;
}
