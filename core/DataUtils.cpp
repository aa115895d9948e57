#include "core/DataUtils.h"

#include "core/Utf8.h"

namespace {

bool IsWhiteSpace(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes one code point of well-formed UTF-8 at i; returns its length.
size_t DecodeAt(std::string_view s, size_t i, uint32_t& cp) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + n > s.size()) n = 1;
    cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    return n;
}

}  // namespace

std::vector<uint8_t> DataUtils::StringToBytes(std::string_view str) { return {str.begin(), str.end()}; }

std::string DataUtils::BytesToString(const std::vector<uint8_t>& bytes) {
    return TrimWhiteSpace(DecodeUtf8(bytes.data(), bytes.size()));
}

// Replaces each maximal ill-formed subpart with one U+FFFD (the usual decoder practice).
std::string DataUtils::DecodeUtf8(const uint8_t* d, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const uint8_t b = d[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t need = 0;
        uint32_t cp = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            need = 2; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            utf8::Append(out, 0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (size_t k = 0; k < need; ++k, ++j) {
            if (j >= n) { ok = false; break; }
            const uint8_t c = d[j];
            const uint8_t l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
            if (c < l || c > h) { ok = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok) {
            utf8::Append(out, cp);
        } else {
            utf8::Append(out, 0xFFFD);
        }
        i = j;
    }
    return out;
}

std::string DataUtils::TrimWhiteSpace(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size()) {
        uint32_t cp;
        size_t len = DecodeAt(s, begin, cp);
        if (!IsWhiteSpace(cp)) break;
        begin += len;
    }
    size_t end = begin, i = begin;
    while (i < s.size()) {
        uint32_t cp;
        size_t len = DecodeAt(s, i, cp);
        i += len;
        if (!IsWhiteSpace(cp)) end = i;
    }
    return std::string(s.substr(begin, end - begin));
}
