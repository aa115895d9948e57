#include "core/BuildUtils.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Logger.h"
#include "engine/Log.h"

namespace {

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// A 32-bit signed decimal with optional surrounding white space and sign.
int ParseInt32(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(s[n - 1]))) --n;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= n) throw std::invalid_argument("Input string was not in a correct format.");
    int64_t v = 0;
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') throw std::invalid_argument("Input string was not in a correct format.");
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) throw std::overflow_error("Value was either too large or too small for an Int32.");
    }
    if (neg) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) throw std::overflow_error("Value was either too large or too small for an Int32.");
    return static_cast<int>(v);
}

}  // namespace

bool BuildUtils::CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion) {
    const auto src = Split(sourceVersion, '.');
    const auto dst = Split(targetVersion, '.');
    if (src.size() < 3 || dst.size() < 3) return false;
    int s[3], t[3];
    try {
        for (int i = 0; i < 3; ++i) s[i] = ParseInt32(src[i]);
        for (int i = 0; i < 3; ++i) t[i] = ParseInt32(dst[i]);
    } catch (const std::exception& e) {
        Logger::LogError("parse version error. clientversion: {0} serverversion: {1}\n {2}\n{3}",
                         {std::string(sourceVersion), std::string(targetVersion), e.what(), engine::Debug::StackTrace()});
        return false;
    }
    if ((s[0] == 0 && s[1] == 0 && s[2] == 0) || (t[0] == 0 && t[1] == 0 && t[2] == 0)) {
        Logger::Log("check spec res version. sourceVersion = " + std::string(sourceVersion) +
                    ", targetVersion = " + std::string(targetVersion));
        return true;
    }
    for (int i = 0; i < 3; ++i)
        if (s[i] != t[i]) return t[i] > s[i];
    return false;
}
