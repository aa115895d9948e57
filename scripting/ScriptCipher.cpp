#include "scripting/ScriptCipher.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <memory>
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

// A unit of the little-endian byte layout, read and written in place (one load or store on a
// little-endian host).
inline uint32_t LoadUnit(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}
inline void StoreUnit(char* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

using Units8 = uint32_t __attribute__((vector_size(32)));  // eight units side by side

// On x86-64 the deciphering also comes built for processors with AVX2 (picked when the program
// loads), which take the eight units of a vector in one instruction. Not under ThreadSanitizer:
// the loader runs the choice before the sanitizer's run-time is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define GLYPH_DECIPHER_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GLYPH_DECIPHER_CLONES
#endif

// Deciphers the n units at bytes in place. Going down a round, unit p takes the unit below it as it
// was before the round (z) and the unit above it as the round left it (y). What comes from z alone
// (z >> 5, z << 4, and z with the key unit) is worked out first for the whole round, eight units at
// a time; the steps then chain through y only.
GLYPH_DECIPHER_CLONES void Decipher(char* bytes, uint32_t n, const uint32_t k[4]) {
    if (n < 2) return;
    std::unique_ptr<uint32_t[]> terms(new uint32_t[3 * size_t(n)]);
    uint32_t* const za = terms.get();  // by p: z >> 5
    uint32_t* const zb = za + n;       //       z << 4
    uint32_t* const zk = zb + n;       //       the key unit of p ^ z
    uint32_t rounds = 6 + 52 / n, sum = rounds * kDelta, y = LoadUnit(bytes);
    while (rounds--) {
        const uint32_t e = (sum >> 2) & 3;
        const uint32_t ke[4] = {k[e], k[1 ^ e], k[2 ^ e], k[3 ^ e]};  // the key unit of each p & 3
        const uint32_t s = sum;
        uint32_t p = 1;
        if constexpr (std::endian::native == std::endian::little) {
            const Units8 keys = {ke[1], ke[2], ke[3], ke[0], ke[1], ke[2], ke[3], ke[0]};  // p, p + 1, ... from p = 1
            for (; p + 8 <= n; p += 8) {
                Units8 z;
                std::memcpy(&z, bytes + 4 * size_t(p - 1), sizeof z);
                const Units8 a = z >> 5, b = z << 4, c = z ^ keys;
                std::memcpy(za + p, &a, sizeof a);
                std::memcpy(zb + p, &b, sizeof b);
                std::memcpy(zk + p, &c, sizeof c);
            }
        }
        for (; p < n; ++p) {
            const uint32_t z = LoadUnit(bytes + 4 * size_t(p - 1));
            za[p] = z >> 5;
            zb[p] = z << 4;
            zk[p] = ke[p & 3] ^ z;
        }
        auto step = [&](size_t q) {
            char* const unit = bytes + 4 * q;
            y = LoadUnit(unit) - (((za[q] ^ (y << 2)) + ((y >> 3) ^ zb[q])) ^ ((s ^ y) + zk[q]));
            StoreUnit(unit, y);
        };
        size_t q = n - 1;
        for (; q >= 4; q -= 4) {
            step(q);
            step(q - 1);
            step(q - 2);
            step(q - 3);
        }
        for (; q > 0; --q) step(q);
        const uint32_t z = LoadUnit(bytes + 4 * size_t(n - 1));  // unit n - 1 as this round left it
        y = LoadUnit(bytes) - ((((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((s ^ y) + (ke[0] ^ z)));
        StoreUnit(bytes, y);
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
    if (data.empty() || data.size() % 4 || data.size() / 4 > UINT32_MAX) return std::nullopt;
    uint32_t k[4];
    KeyUnits(key, k);
    // Deciphered in the text handed back: one copy of the cipher text, cut to the stored length.
    std::string out(data);
    const uint64_t n4 = out.size();
    Decipher(out.data(), static_cast<uint32_t>(n4 / 4), k);
    const uint64_t m = LoadUnit(out.data() + n4 - 4);
    if (m + 7 < n4 || m + 4 > n4) return std::nullopt;
    out.resize(static_cast<size_t>(m));
    return out;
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
