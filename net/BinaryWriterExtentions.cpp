#include "net/BinaryWriterExtentions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/Utf8.h"
#include "net/StreamBuffer.h"

using CustomDataStruct::BinaryWriter;

namespace {

// A number of the script as the integer type T: a whole number inside T's range.
template <class T>
T Whole(double v, const char* what) {
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (!(v >= lo && v <= hi) || v != std::floor(v))
        throw std::out_of_range(std::string(what) + ": the value is not a whole number in its range");
    return static_cast<T>(v);
}

void WriteBytes(BinaryWriter& w, const std::vector<uint8_t>& b) {
    if (!b.empty()) w.Write(b.data(), static_cast<int>(b.size()));
}

// UTF-16 code units of a UTF-8 text; malformed bytes become U+FFFD.
std::vector<uint16_t> ToUtf16(const std::string& s) {
    std::vector<uint16_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < len && ok; ++k) {
                unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
                ok = (d >> 6) == 2;
                cp = (cp << 6) | (d & 0x3F);
            }
            static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<size_t>(len);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
    }
    return out;
}

// UTF-8 of code units; pairs combine, a lone surrogate becomes U+FFFD.
std::vector<uint8_t> ToUtf8(const uint16_t* u, size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            utf8::Append(out, 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00));
            ++i;
        } else {
            utf8::Append(out, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
        }
    }
    return out;
}

void CheckRange(size_t size, int index, int count) {
    if (index < 0 || count < 0 || static_cast<size_t>(index) + static_cast<size_t>(count) > size)
        throw std::out_of_range("Offset and length were out of bounds for the array or count is greater than the number of elements.");
}

}  // namespace

void BinaryWriterExtentions::WriteBool(BinaryWriter& w, bool v) { w.Write(v); }
void BinaryWriterExtentions::WriteByte(BinaryWriter& w, double v) { w.Write(Whole<uint8_t>(v, "WriteByte")); }
void BinaryWriterExtentions::WriteSbyte(BinaryWriter& w, double v) { w.Write(Whole<int8_t>(v, "WriteSbyte")); }
void BinaryWriterExtentions::WriteShort(BinaryWriter& w, double v) { w.Write(Whole<int16_t>(v, "WriteShort")); }
void BinaryWriterExtentions::WriteUShort(BinaryWriter& w, double v) { w.Write(Whole<uint16_t>(v, "WriteUShort")); }
void BinaryWriterExtentions::WriteInt(BinaryWriter& w, double v) { w.Write(Whole<int32_t>(v, "WriteInt")); }
void BinaryWriterExtentions::WriteUInt(BinaryWriter& w, double v) { w.Write(Whole<uint32_t>(v, "WriteUInt")); }
void BinaryWriterExtentions::WriteLong(BinaryWriter& w, int64_t v) { w.Write(v); }
void BinaryWriterExtentions::WriteULong(BinaryWriter& w, uint64_t v) { w.Write(v); }
void BinaryWriterExtentions::WriteFloat(BinaryWriter& w, double v) { w.Write(static_cast<float>(v)); }
void BinaryWriterExtentions::WriteDouble(BinaryWriter& w, double v) { w.Write(v); }

void BinaryWriterExtentions::WriteDecimal(BinaryWriter& w, double v) {
    auto b = DecimalBytes(v);
    w.Write(b.data(), static_cast<int>(b.size()));
}

void BinaryWriterExtentions::WriteChar(BinaryWriter& w, double code) {
    uint16_t u = Whole<uint16_t>(code, "WriteChar");
    WriteBytes(w, ToUtf8(&u, 1));
}

void BinaryWriterExtentions::WriteString(BinaryWriter& w, const std::string& text) {
    auto units = ToUtf16(text);
    std::vector<uint8_t> body = ToUtf8(units.data(), units.size());
    std::vector<uint8_t> all = LengthPrefix(body.size());
    all.insert(all.end(), body.begin(), body.end());
    WriteBytes(w, all);
}

void BinaryWriterExtentions::WriteChars(BinaryWriter& w, const std::string& chars) {
    auto units = ToUtf16(chars);
    WriteBytes(w, ToUtf8(units.data(), units.size()));
}

void BinaryWriterExtentions::WriteChars(BinaryWriter& w, const std::string& chars, int index, int count) {
    auto units = ToUtf16(chars);
    CheckRange(units.size(), index, count);
    WriteBytes(w, ToUtf8(units.data() + index, static_cast<size_t>(count)));
}

void BinaryWriterExtentions::WriteBuffer(BinaryWriter& w, const std::vector<uint8_t>& buffer) { WriteBytes(w, buffer); }

void BinaryWriterExtentions::WriteBuffer(BinaryWriter& w, const std::vector<uint8_t>& buffer, int index, int count) {
    CheckRange(buffer.size(), index, count);
    WriteBytes(w, std::vector<uint8_t>(buffer.begin() + index, buffer.begin() + index + count));
}

std::vector<uint8_t> BinaryWriterExtentions::LengthPrefix(size_t n) {
    std::vector<uint8_t> out;
    uint32_t v = static_cast<uint32_t>(n);
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The platform converts a double to a decimal by its 15 significant digits, trailing zeros dropped.
std::array<uint8_t, 16> BinaryWriterExtentions::DecimalBytes(double v) {
    std::array<uint8_t, 16> out{};
    if (!std::isfinite(v) || std::fabs(v) >= 7.9228162514264337593543950335e28)
        throw std::out_of_range("Value was either too large or too small for a Decimal.");
    if (v == 0) return out;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde±xx
    unsigned __int128 mant = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant = mant * 10 + static_cast<unsigned>(*p - '0');
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1) - 14;  // v = mant * 10^exp10
    int scale = 0;
    if (exp10 >= 0) {
        for (int i = 0; i < exp10; ++i) mant *= 10;
    } else {
        scale = -exp10;
        while (scale > 28) {  // below the smallest step: round away the extra digits
            unsigned __int128 rem = mant % 10;
            mant /= 10;
            if (rem >= 5) ++mant;
            --scale;
        }
    }
    while (scale > 0 && mant % 10 == 0) {
        mant /= 10;
        --scale;
    }
    if (mant == 0) return out;
    for (int i = 0; i < 12; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(mant >> (8 * i));
    uint32_t flags = static_cast<uint32_t>(scale) << 16;
    if (v < 0) flags |= 0x80000000u;
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(12 + i)] = static_cast<uint8_t>(flags >> (8 * i));
    return out;
}
