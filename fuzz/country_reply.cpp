// The country service's JSON reply: a reply reads or raises one of the documented errors, and the
// fields of a reply that reads are its text members and finite coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "net/GetCountry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        CountryInfo c = CountryInfo::FromJson(text);
        if (!std::isfinite(c.lat) || !std::isfinite(c.lon)) std::abort();
        auto j = nlohmann::json::parse(text);
        if (j.is_object() && j.contains("country") && !j["country"].is_null() && j["country"] != c.country) std::abort();
    } catch (const nlohmann::json::exception&) {
        // malformed text or a value of the wrong kind
    } catch (const std::out_of_range&) {
        // a coordinate beyond float's range
    }
    return 0;
}
