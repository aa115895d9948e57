#pragma once
// Typed writes on the platform's binary writer for the scripts, which cannot say a width with a
// plain Lua number. Numbers are little-endian in their natural width; texts are UTF-8, a string
// after its byte count in 7-bit groups (low group first, high bit on every byte but the last);
// a decimal is the platform's 16-byte layout (96-bit integer low to high, then the flags word with
// the scale in bits 16-23 and the sign in bit 31). A value outside its type's range, or an index
// and count outside the data, throws std::out_of_range and writes nothing; each call writes all
// its bytes or none.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CustomDataStruct { class BinaryWriter; }

class BinaryWriterExtentions {
public:
    using Writer = CustomDataStruct::BinaryWriter;
    static void WriteBool(Writer& w, bool v);
    static void WriteByte(Writer& w, double v);
    static void WriteSbyte(Writer& w, double v);
    static void WriteShort(Writer& w, double v);
    static void WriteUShort(Writer& w, double v);
    static void WriteInt(Writer& w, double v);
    static void WriteUInt(Writer& w, double v);
    static void WriteLong(Writer& w, int64_t v);
    static void WriteULong(Writer& w, uint64_t v);
    static void WriteFloat(Writer& w, double v);
    static void WriteDouble(Writer& w, double v);
    static void WriteDecimal(Writer& w, double v);
    // A character given by its UTF-16 code unit.
    static void WriteChar(Writer& w, double code);
    static void WriteString(Writer& w, const std::string& text);
    // Characters of the text, counted in UTF-16 code units.
    static void WriteChars(Writer& w, const std::string& chars);
    static void WriteChars(Writer& w, const std::string& chars, int index, int count);
    static void WriteBuffer(Writer& w, const std::vector<uint8_t>& buffer);
    static void WriteBuffer(Writer& w, const std::vector<uint8_t>& buffer, int index, int count);

    // The pieces, for tests and other writers.
    static std::vector<uint8_t> LengthPrefix(size_t byteCount);
    static std::array<uint8_t, 16> DecimalBytes(double v);
};
