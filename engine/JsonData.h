#pragma once
// Reading JSON data files from outside (scenes, object templates, records): a nesting limit so that
// no reader, copy or error text recurses without bound, and short descriptions of wrong values.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_data {

// Deepest nesting accepted in a data file (as the scripts' JSON codec).
constexpr int kMaxDepth = 128;

// Parses text; false with error set when it is not JSON or nests deeper than kMaxDepth.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);

// True when no array or object inside j nests deeper than maxDepth (checked without recursion).
bool WithinDepth(const nlohmann::json& j, int maxDepth = kMaxDepth);

// "text", "number", "list", ... for error lines; never the value itself.
const char* Kind(const nlohmann::json& j);

}  // namespace engine::json_data
