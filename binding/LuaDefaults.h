#pragma once
// Defaults of the last parameters of a bound member: lua::Defaults(lua::none, 5.0f).
#include <tuple>
#include <utility>

namespace lua {

// Marks a text or flag parameter's default in Defaults(): an omitted text is none, an omitted flag false.
struct NoneTag {};
inline constexpr NoneTag none{};

// Defaults of the last parameters of a member, in order.
template <class... D>
std::tuple<D...> Defaults(D... d) { return std::tuple<D...>(std::move(d)...); }

}  // namespace lua
