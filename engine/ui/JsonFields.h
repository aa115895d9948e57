/*
 * Reads optional component fields from a JSON object into variables that already hold their
 * defaults. The readers return whether the field was used; an absent or null one gives false and
 * leaves the variable alone. The vector, colour and rectangle readers share Floats, which checks
 * each element through Float, and Get picks its check from the type of the variable.
 */
#pragma once
// Readers for authored component fields of the UI and physics components. A field of the wrong
// type or out of range throws std::runtime_error naming the field (the scene reader reports it).
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/JsonData.h"
#include "engine/Math.h"

namespace engine::fields {

[[noreturn]] inline void WrongField(const char* key, const nlohmann::json& v, const char* want) {
    throw std::runtime_error(std::string("field '") + key + "' is " + json_data::Kind(v) + ", not " + want);
}

// A number that fits a float (a double beyond float's range is refused, not converted).
inline float Float(const nlohmann::json& v, const char* key) {
    if (!v.is_number()) WrongField(key, v, "a number");
    double d = v.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined
    // behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw std::runtime_error(std::string("field '") + key + "' is out of range");
    return static_cast<float>(d);
}

// A list of at least minCount numbers (missing ones after minCount keep their defaults).
inline bool Floats(const nlohmann::json& f, const char* key, float* out, size_t minCount, size_t maxCount) {
    auto it = f.find(key);
    if (it == f.end() || it->is_null()) return false;
    if (!it->is_array() || it->size() < minCount) WrongField(key, *it, "a list of numbers");
    for (size_t i = 0; i < it->size() && i < maxCount; ++i) out[i] = Float((*it)[i], key);
    return true;
}

inline bool Vec2(const nlohmann::json& f, const char* key, Vector2& out) {
    // Read into a local array, so an element that throws leaves out unchanged.
    float v[2] = {out.x, out.y};
    if (!Floats(f, key, v, 2, 2)) return false;
    out = {v[0], v[1]};
    return true;
}
inline bool Vec3(const nlohmann::json& f, const char* key, Vector3& out) {
    // A missing z becomes 0 and does not keep out's former value: [1, 2] gives (1, 2, 0).
    float v[3] = {0, 0, 0};
    if (!Floats(f, key, v, 2, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
inline bool Col(const nlohmann::json& f, const char* key, Color& out) {
    // Alpha defaults to 1, so [1, 0, 0] is opaque red.
    float v[4] = {0, 0, 0, 1};
    if (!Floats(f, key, v, 3, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
inline bool RectF(const nlohmann::json& f, const char* key, Rect& out) {
    float v[4] = {0, 0, 0, 0};
    // All four numbers are required; extra ones are ignored.
    if (!Floats(f, key, v, 4, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
template <class T>
bool Get(const nlohmann::json& f, const char* key, T& out) {
    auto it = f.find(key);
    if (it == f.end() || it->is_null()) return false;
    // bool must be tested before the integral branch, since it is an integral type too.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) WrongField(key, *it, "a boolean");
        out = it->get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(Float(*it, key));
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) WrongField(key, *it, "a whole number");
        // Unsigned values are compared as unsigned, so a huge one cannot wrap to a negative. For a
        // 32-bit int, 3000000000 exceeds 2147483647 and throws; for an unsigned type, -1 is below
        // the minimum of 0 and throws. The is_signed_v test skips the upper check for unsigned
        // types, whose 64-bit maximum would turn into -1 as int64_t.
        if (it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                                     : (it->get<int64_t>() < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                                        (std::is_signed_v<T> && it->get<int64_t>() > static_cast<int64_t>(std::numeric_limits<T>::max()))))
            throw std::runtime_error(std::string("field '") + key + "' is out of range");
        out = it->get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) WrongField(key, *it, "text");
        out = it->get<std::string>();
    } else {
        // The library's own conversion error is turned into one that names the field.
        try {
            out = it->get<T>();
        } catch (const nlohmann::json::exception&) {
            WrongField(key, *it, "of the expected type");
        }
    }
    return true;
}
// An enumeration given as its number.
template <class E>
bool Enum(const nlohmann::json& f, const char* key, E& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_number_integer()) return false;
    out = static_cast<E>(it->get<int>());
    return true;
}

}  // namespace engine::fields
