#pragma once
// UTF-8 encoding of one code point, for any byte container with push_back (text or byte vectors).
#include <cstdint>

namespace utf8 {

template <class Bytes>
void Append(Bytes& out, uint32_t cp) {
    using B = typename Bytes::value_type;
    if (cp < 0x80) {
        out.push_back(static_cast<B>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<B>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<B>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<B>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<B>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<B>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<B>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<B>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<B>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<B>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace utf8
