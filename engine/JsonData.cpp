/*
 * Keeps JSON from nesting too deep for recursive readers, in two ways: Parse counts brackets in
 * the raw text before it builds a value, and WithinDepth walks a built value with its own work
 * list instead of the call stack.
 */
#include "engine/JsonData.h"

#include <utility>
#include <vector>

namespace engine::json_data {

bool WithinDepth(const nlohmann::json& j, int maxDepth) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&j, 0}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        // The root container counts as level 1: [[1]] passes with maxDepth 2 and fails with 1.
        if (depth + 1 > maxDepth) return false;
        for (const auto& child : *v)
            if (child.is_structured()) todo.push_back({&child, depth + 1});
    }
    return true;
}

bool Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    // Count the nesting before building anything, so that a deep text costs no more than its bytes.
    int depth = 0;
    // Brackets inside strings must not count, and an escaped quote does not end the string.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Surplus closers take this below zero; such text is not JSON, and the parse below
            // rejects it.
            --depth;
        }
    }
    // With false, bad text gives a discarded value instead of an exception; out stays untouched on
    // failure.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    out = std::move(j);
    return true;
}

const char* Kind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: return "nothing";
        default: return "a number";
    }
}

}  // namespace engine::json_data
