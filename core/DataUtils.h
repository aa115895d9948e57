#pragma once
// Text and byte conversions of the socket and HTTP clients. Stateless; any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DataUtils {
public:
    // The text's UTF-8 bytes (no byte-order mark).
    static std::vector<uint8_t> StringToBytes(std::string_view str);
    // The bytes decoded as UTF-8 (invalid sequences become U+FFFD), with leading and trailing
    // white space removed (every Unicode white-space character, line breaks included).
    static std::string BytesToString(const std::vector<uint8_t>& bytes);
    static uint16_t SwapUInt16(uint16_t n) { return static_cast<uint16_t>((n >> 8) | (n << 8)); }

    // Well-formed UTF-8 of the bytes: each ill-formed sequence becomes U+FFFD.
    static std::string DecodeUtf8(const uint8_t* data, size_t size);
    static std::string DecodeUtf8(std::string_view bytes) {
        return DecodeUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    // The text without leading and trailing Unicode white space (the text must be well-formed UTF-8).
    static std::string TrimWhiteSpace(std::string_view utf8);
};
