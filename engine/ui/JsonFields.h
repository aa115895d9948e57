#pragma once
// Readers for authored component fields of the UI and physics components.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine::fields {

inline bool Vec2(const nlohmann::json& f, const char* key, Vector2& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array() || it->size() < 2) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}
inline bool Vec3(const nlohmann::json& f, const char* key, Vector3& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array() || it->size() < 2) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 0.0f};
    return true;
}
inline bool Col(const nlohmann::json& f, const char* key, Color& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array() || it->size() < 3) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    return true;
}
inline bool RectF(const nlohmann::json& f, const char* key, Rect& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array() || it->size() < 4) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    return true;
}
template <class T>
bool Get(const nlohmann::json& f, const char* key, T& out) {
    auto it = f.find(key);
    if (it == f.end() || it->is_null()) return false;
    out = it->get<T>();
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
