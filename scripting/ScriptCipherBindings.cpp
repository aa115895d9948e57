// Lua bindings of the XXTEA cipher (CS.XXTEA): bytes travel as Lua strings; nil when a cipher text
// does not decrypt.
#include "scripting/ScriptCipher.h"
#include "binding/LuaEnv.h"
#include "scripting/ScriptingModule.h"

namespace {
struct XxteaClass {};
}  // namespace

void BindScriptCipherClasses() {
    lua::Class<XxteaClass>("XXTEA")
        .Static("Encrypt", [](std::string_view data, std::string_view key) { return script_cipher::XxteaEncrypt(data, key); })
        .Static("Decrypt", [](std::string_view data, std::string_view key) { return script_cipher::XxteaDecrypt(data, key); });
}
