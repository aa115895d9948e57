#include "binding/LuaEnv.h"
#include "net/BinaryWriterExtentions.h"
#include "net/StreamBuffer.h"
#include "net/NetModule.h"

static void BindBinaryWriterExtentionsClass() {
    using E = BinaryWriterExtentions;
    using Bytes = std::vector<uint8_t>;
    // Methods of the platform's binary writer, as scripts call them on a writer.
    lua::Class<CustomDataStruct::BinaryWriter>("System.IO.BinaryWriter")
        .Method("WriteBool", &E::WriteBool)
        .Method("WriteByte", &E::WriteByte)
        .Method("WriteSbyte", &E::WriteSbyte)
        .Method("WriteShort", &E::WriteShort)
        .Method("WriteUShort", &E::WriteUShort)
        .Method("WriteInt", &E::WriteInt)
        .Method("WriteUInt", &E::WriteUInt)
        .Method("WriteLong", &E::WriteLong)
        .Method("WriteULong", &E::WriteULong)
        .Method("WriteFloat", &E::WriteFloat)
        .Method("WriteDouble", &E::WriteDouble)
        .Method("WriteDecimal", &E::WriteDecimal)
        .Method("WriteChar", &E::WriteChar)
        .Method("WriteString", &E::WriteString)
        .Method("WriteChars", [](CustomDataStruct::BinaryWriter& w, const std::string& c) { E::WriteChars(w, c); })
        .Method("WriteChars", [](CustomDataStruct::BinaryWriter& w, const std::string& c, int i, int n) { E::WriteChars(w, c, i, n); })
        .Method("WriteBuffer", [](CustomDataStruct::BinaryWriter& w, const Bytes& b) { E::WriteBuffer(w, b); })
        .Method("WriteBuffer", [](CustomDataStruct::BinaryWriter& w, const Bytes& b, int i, int n) { E::WriteBuffer(w, b, i, n); });
}

void BindBinaryWriterExtentionsClasses() {
    BindBinaryWriterExtentionsClass();
}
