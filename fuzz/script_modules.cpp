// Fuzzes what a tampered script bundle or configuration can hand the Lua host: XXTEA cipher texts,
// public-key blobs with signatures, and JSON texts for the scripts' codec.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzEngine.h"
#include "scripting/ScriptCipher.h"
#include "binding/LuaEnv.h"
#include "binding/NativeModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            auto plain = script_cipher::XxteaDecrypt(body, "7k3m9q2w8e4r6t1y5u0i3p7a");
            if (plain && plain->size() > body.size()) __builtin_trap();
            break;
        }
        case 1: {
            size_t cut = body.size() / 2;
            script_cipher::PublicKey key(body.substr(0, cut));
            if (key.valid()) key.Verify(body.substr(cut), body);
            break;
        }
        default: {
            FuzzEngine();
            static std::unique_ptr<lua::Env> env = [] {
                auto e = lua::Env::Create();
                lua::AddNativeModules(*e);
                e->DoString("json = require('rapidjson')");
                return e;
            }();
            env->SetGlobal("input", body);
            try {
                env->DoString("local v = json.decode(input) if v ~= nil then json.encode(v) end");
            } catch (const lua::LuaException&) {
                // a refused text (too deep) is an answer, not a fault
            }
            break;
        }
    }
    return 0;
}
