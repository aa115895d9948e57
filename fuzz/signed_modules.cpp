// Script modules from outside in each protection mode, through the Lua host's own loader: the
// plain text, the XXTEA layout and the signed framing (128-byte signature, then the chunk). The
// first byte picks the mode and whether the rest is the module file as it is, or the chunk that is
// enciphered or signed here (with the packer's key), so that mutations get past the XXTEA length
// check and the signature to the chunk reader. The module is only found and compiled, never run:
// the searcher's answer is a loader or a refusal, and the host never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "binding/LuaEnv.h"
#include "core/AppConst.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/ScriptCipher.h"
#include "scripting/XLuaManager.h"
#include "support/FuzzEngine.h"
#include "tests/support/MemoryScriptSource.h"

namespace {

std::string Sign(const std::string& data) {
    static EVP_PKEY* key = [] {
        FILE* f = std::fopen(GLYPH_SOURCE_DIR "/keys/script_signing_private.pem", "rb");
        if (!f) std::abort();
        EVP_PKEY* k = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        if (!k) std::abort();
        return k;
    }();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pctx = nullptr;
    size_t len = 128;
    std::string sig(len, '\0');
    if (!md || EVP_DigestSignInit(md, &pctx, EVP_sha1(), nullptr, key) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0 ||
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) <= 0)
        std::abort();
    EVP_MD_CTX_free(md);
    sig.resize(len);
    return sig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    static auto source = std::make_shared<engine::testing::MemoryScriptSource>();  // the one module "Main"
    static XLuaManager* hosts[3] = {};
    static const EncryptMode kModes[3] = {EncryptMode::NONE, EncryptMode::XXTEA, EncryptMode::SIGNATURE};
    static const bool ready = [] {
        engine::Debug::SetEcho(false);
        LuaScriptSource::Set(source);
        // One host per mode: each builds its environment with the mode in force when it wakes.
        for (int i = 0; i < 3; ++i) {
            AppConst::LuaEncrypt = kModes[i];
            hosts[i] = engine::GameObject::Create("Host" + std::to_string(i), nullptr)->AddComponent<XLuaManager>();
            if (!hosts[i] || !hosts[i]->GetLuaEnv()) std::abort();
        }
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const int m = data[0] % 3;
    const bool pack = data[0] & 4;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (pack && kModes[m] == EncryptMode::XXTEA) body = script_cipher::XxteaEncrypt(body, AppConst::xxteakey);
    if (pack && kModes[m] == EncryptMode::SIGNATURE) {
        // A signed chunk is trusted as it is, byte code included: signing damaged byte code here
        // would test the runtime's byte-code reader, which trusts its input by design.
        if (!body.empty() && body[0] == '\x1b') return 0;
        body = Sign(body) + body;
    }
    source->texts["Lua/Main.lua.bytes"] = body;
    AppConst::LuaEncrypt = kModes[m];
    lua::Env* env = hosts[m]->GetLuaEnv();
    try {
        env->DoString("local ok, found = pcall(package.searchers[2], 'Main')\n"
                      "fuzz_found = ok and type(found)", "fuzz");
    } catch (const lua::LuaException&) {
        std::abort();  // the protected call answers every refusal
    }
    env->FullGc();  // what the input made is freed with it (else every input looks like a leak)
    return 0;
}
