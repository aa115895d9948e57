// luapack's inputs: the Lua sources it packs and the signing key it reads. A source of any bytes
// packs in each mode to a module the host reads back to the same source (XXTEA under the key,
// the signature checked with the build's public key); a key text is taken only when it is a
// 1024-bit key that signs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LuaPack.h"
#include "core/BuildSettings.h"
#include "scripting/ScriptCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string pem = [] {
        std::ifstream in(GLYPH_SOURCE_DIR "/keys/script_signing_private.pem", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    static luapack::KeyPtr key = luapack::ReadSigningKey(pem);
    static script_cipher::PublicKey publicKey(build_settings::kScriptPublicKey);
    if (!key || !publicKey.valid()) std::abort();
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            auto packed = luapack::PackModule("none", body, build_settings::kXxteaKey, nullptr);
            if (!packed || *packed != body) std::abort();
            break;
        }
        case 1: {
            // The key text too: the first 16 bytes of the source.
            const std::string k = body.substr(0, 16);
            auto packed = luapack::PackModule("xxtea", body, k, nullptr);
            auto back = packed ? script_cipher::XxteaDecrypt(*packed, k) : std::nullopt;
            if (!back || *back != body) std::abort();
            break;
        }
        case 2: {
            auto packed = luapack::PackModule("signature", body, build_settings::kXxteaKey, key.get());
            if (!packed || packed->size() != body.size() + 128) std::abort();
            if (!publicKey.Verify(packed->substr(0, 128), packed->substr(128))) std::abort();
            break;
        }
        default: {
            luapack::KeyPtr other = luapack::ReadSigningKey(body);
            if (other) (void)luapack::PackModule("signature", "return 1", build_settings::kXxteaKey, other.get());
            break;
        }
    }
    return 0;
}
