#pragma once
// Protection of Lua script modules: the XXTEA block cipher with the stored-length layout, and the
// RSA signature check of signed modules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace script_cipher {

// Key: the UTF-8 bytes of the key text, cut to 16 bytes or filled up to 16 with zero bytes.
// Encrypt appends the length unit; empty data gives the one-unit form (the length unit 0, which the
// cipher leaves as it is).
std::string XxteaEncrypt(std::string_view data, std::string_view key);
// Nothing when the cipher text is not a whole number of units or its stored length does not fit.
std::optional<std::string> XxteaDecrypt(std::string_view data, std::string_view key);

// The RSA public key of a Base64 CryptoAPI public-key blob (PUBLICKEYBLOB, RSA1, little-endian
// modulus), ready for Verify; invalid when the text is not such a blob.
class PublicKey {
public:
    PublicKey() = default;
    explicit PublicKey(std::string_view base64Blob);
    ~PublicKey();
    PublicKey(PublicKey&& o) noexcept : pkey_(o.pkey_) { o.pkey_ = nullptr; }
    PublicKey& operator=(PublicKey&& o) noexcept;
    PublicKey(const PublicKey&) = delete;
    PublicKey& operator=(const PublicKey&) = delete;
    bool valid() const { return pkey_ != nullptr; }
    // PKCS #1 v1.5 signature over the SHA-1 digest of data.
    bool Verify(std::string_view signature, std::string_view data) const;

private:
    void* pkey_ = nullptr;  // EVP_PKEY
};

}  // namespace script_cipher
