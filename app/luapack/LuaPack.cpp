#include "LuaPack.h"

#include <openssl/pem.h>

#include "scripting/ScriptCipher.h"

namespace luapack {

namespace {

bool Sign(EVP_PKEY* key, const std::string& data, std::string& sig) {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pctx = nullptr;
    size_t len = 0;
    bool ok = md && EVP_DigestSignInit(md, &pctx, EVP_sha1(), nullptr, key) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) > 0 &&
              EVP_DigestSign(md, nullptr, &len, reinterpret_cast<const unsigned char*>(data.data()), data.size()) > 0;
    if (ok) {
        sig.assign(len, '\0');
        ok = EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &len,
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) > 0;
        sig.resize(len);
    }
    EVP_MD_CTX_free(md);
    return ok && sig.size() == 128;
}

}  // namespace

KeyPtr ReadSigningKey(std::string_view pem) {
    KeyPtr none(nullptr, EVP_PKEY_free);
    if (pem.size() > static_cast<size_t>(INT32_MAX)) return none;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return none;
    KeyPtr key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
    BIO_free(bio);
    if (!key || EVP_PKEY_get_bits(key.get()) != 1024) return none;
    return key;
}

std::optional<std::string> PackModule(std::string_view mode, const std::string& chunk, const std::string& key, EVP_PKEY* pkey) {
    if (mode == "none") return chunk;
    if (mode == "xxtea") return script_cipher::XxteaEncrypt(chunk, key);
    std::string sig;
    if (!pkey || !Sign(pkey, chunk, sig)) return std::nullopt;
    return sig + chunk;
}

}  // namespace luapack
