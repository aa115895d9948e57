// Remote-configuration files and texts from outside: parsing never fails loudly, and every value
// read back through the typed conversions is sound (ints clamped, NaN read as 0).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/EventAnalyze.h"
#include "ads/FireBaseMono.h"
#include "platform/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto values = platform::RemoteConfigService::ParseRemoteValues(text);
    if (values) {
        for (auto& [key, v] : *values) {
            platform::ConfigValue cv{v, platform::ValueSource::RemoteValue};
            double d = cv.DoubleValue();
            int i = FireBaseMono::ClampToInt(d);
            if (std::isnan(d) && i != 0) std::abort();
            (void)cv.BooleanValue();
        }
    }
    // The same bytes as a single value and as a script's time text.
    platform::ConfigValue raw{text, platform::ValueSource::RemoteValue};
    (void)FireBaseMono::ClampToInt(raw.DoubleValue());
    try {
        (void)EventAnalyze::ParseTimeText(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
