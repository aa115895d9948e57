#include "scripting/ScriptCipher.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <vector>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace script_cipher {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

void KeyUnits(std::string_view key, uint32_t k[4]) {
    uint8_t bytes[16] = {};
    std::memcpy(bytes, key.data(), key.size() < 16 ? key.size() : 16);
    for (int i = 0; i < 4; ++i)
        k[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
}

inline uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t k[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// The block cipher is defined for two units or more; a single unit (the length unit of an empty
// chunk) stays as it is.
void Encipher(std::vector<uint32_t>& v, const uint32_t k[4]) {
    uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y;
    while (rounds--) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        uint32_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += Mx(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n - 1] += Mx(sum, y, z, p, e, k);
    }
}

void Decipher(std::vector<uint32_t>& v, const uint32_t k[4]) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    uint32_t* w = v.data();
    uint32_t rounds = 6 + 52 / n, sum = rounds * kDelta, y = w[0];
    while (rounds--) {
        const uint32_t e = (sum >> 2) & 3;
        const uint32_t ke[4] = {k[e], k[1 ^ e], k[2 ^ e], k[3 ^ e]};  // the key unit of each p & 3
        const uint32_t s = sum;
        auto step = [&](uint32_t p, uint32_t kp) {
            const uint32_t z = w[p - 1];
            y = w[p] -= (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((s ^ y) + (kp ^ z));
        };
        // Four units a turn, so that each of the four takes the same key unit every turn.
        uint32_t p = n - 1;
        const uint32_t k0 = ke[p & 3], k1 = ke[(p - 1) & 3], k2 = ke[(p - 2) & 3], k3 = ke[(p - 3) & 3];
        for (; p >= 4; p -= 4) {
            step(p, k0);
            step(p - 1, k1);
            step(p - 2, k2);
            step(p - 3, k3);
        }
        for (; p > 0; --p) step(p, ke[p & 3]);
        const uint32_t z = w[n - 1];
        y = w[0] -= (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((s ^ y) + (ke[0] ^ z));
        sum -= kDelta;
    }
}

// Units are little-endian: on a little-endian host the bytes are the units' memory as it is.
std::vector<uint32_t> ToUnits(std::string_view data) {
    std::vector<uint32_t> v((data.size() + 3) / 4, 0);
    if constexpr (std::endian::native == std::endian::little) {
        if (!data.empty()) std::memcpy(v.data(), data.data(), data.size());
    } else {
        for (size_t i = 0; i < data.size(); ++i) v[i >> 2] |= uint32_t(uint8_t(data[i])) << ((i & 3) * 8);
    }
    return v;
}

std::string ToBytes(const std::vector<uint32_t>& v, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::string(reinterpret_cast<const char*>(v.data()), n);
    } else {
        std::string out(n, '\0');
        for (size_t i = 0; i < n; ++i) out[i] = char((v[i >> 2] >> ((i & 3) * 8)) & 0xFF);
        return out;
    }
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    std::string clean;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
    if (clean.empty() || clean.size() % 4) return {};
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return {};
    size_t pad = 0;
    if (clean.size() >= 1 && clean[clean.size() - 1] == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

uint32_t ReadLe32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

std::string XxteaEncrypt(std::string_view data, std::string_view key) {
    uint32_t k[4];
    KeyUnits(key, k);
    std::vector<uint32_t> v = ToUnits(data);
    v.push_back(static_cast<uint32_t>(data.size()));
    Encipher(v, k);
    return ToBytes(v, v.size() * 4);
}

std::optional<std::string> XxteaDecrypt(std::string_view data, std::string_view key) {
    if (data.empty() || data.size() % 4) return std::nullopt;
    uint32_t k[4];
    KeyUnits(key, k);
    std::vector<uint32_t> v = ToUnits(data);
    Decipher(v, k);
    uint64_t n4 = static_cast<uint64_t>(v.size()) * 4;
    uint64_t m = v.back();
    if (m + 7 < n4 || m + 4 > n4) return std::nullopt;
    return ToBytes(v, static_cast<size_t>(m));
}

PublicKey::PublicKey(std::string_view base64Blob) {
    std::vector<uint8_t> blob = Base64Decode(base64Blob);
    // BLOBHEADER {type 6, version 2, reserved, alg id}, RSAPUBKEY {"RSA1", bit length, exponent}, modulus.
    if (blob.size() < 20 || blob[0] != 6 || blob[1] != 2) return;
    if (std::memcmp(blob.data() + 8, "RSA1", 4) != 0) return;
    uint32_t bits = ReadLe32(blob.data() + 12);
    uint32_t exponent = ReadLe32(blob.data() + 16);
    if (bits == 0 || bits % 8 || blob.size() < 20 + bits / 8) return;
    std::vector<uint8_t> modulus(blob.begin() + 20, blob.begin() + 20 + bits / 8);
    BIGNUM* n = BN_lebin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* e = BN_new();
    BN_set_word(e, exponent);
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
    EVP_PKEY* pkey = nullptr;
    if (n && e && bld && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n) && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e) &&
        (params = OSSL_PARAM_BLD_to_param(bld)) && (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) &&
        EVP_PKEY_fromdata_init(ctx) > 0 && EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params) > 0) {
        pkey_ = pkey;
    }
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(n);
    BN_free(e);
}

PublicKey::~PublicKey() { EVP_PKEY_free(static_cast<EVP_PKEY*>(pkey_)); }

PublicKey& PublicKey::operator=(PublicKey&& o) noexcept {
    if (this != &o) {
        EVP_PKEY_free(static_cast<EVP_PKEY*>(pkey_));
        pkey_ = o.pkey_;
        o.pkey_ = nullptr;
    }
    return *this;
}

bool PublicKey::Verify(std::string_view signature, std::string_view data) const {
    if (!pkey_) return false;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pctx = nullptr;
    bool ok = md && EVP_DigestVerifyInit(md, &pctx, EVP_sha1(), nullptr, static_cast<EVP_PKEY*>(pkey_)) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) > 0 &&
              EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(md);
    return ok;
}

}  // namespace script_cipher
