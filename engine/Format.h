#pragma once
// Composite format texts: "{0}", "{1,-5}", "{2:X4}", with "{{" and "}}" for single braces.
// A text whose placeholders do not fit the arguments is returned unformatted: formatting never fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string>;
    FormatArg() = default;
    FormatArg(bool v) : v_(v) {}
    FormatArg(const char* v) : v_(v ? std::string(v) : std::string()) {}
    FormatArg(std::string v) : v_(std::move(v)) {}
    FormatArg(std::string_view v) : v_(std::string(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>, int> = 0>
    FormatArg(T v) : v_(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>, int> = 0>
    FormatArg(T v) : v_(static_cast<uint64_t>(v)) {}
    FormatArg(float v) : v_(static_cast<double>(v)) {}
    FormatArg(double v) : v_(v) {}

    const Value& value() const { return v_; }
    // Text of the value as the format rule writes it ("True"/"False" for flags, "" for none).
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

private:
    Value v_;
};

// Returns the formatted text; when the format text is malformed or refers past the arguments,
// returns the text unchanged.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);
// As above, but reports whether the text fitted.
bool TryFormatText(std::string_view format, const std::vector<FormatArg>& args, std::string& out);
