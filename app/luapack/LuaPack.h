#pragma once
// What luapack does to its inputs, apart from the files themselves: reading the signing key and
// turning one module's chunk into its packed bytes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>

namespace luapack {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The private key of a PEM text when it is 1024 bits long (an RSA signature of 128 bytes), else null.
KeyPtr ReadSigningKey(std::string_view pem);
// The packed module of a chunk (source or byte code): "none" the chunk unchanged, "xxtea" enciphered
// under key, "signature" the 128-byte signature then the chunk (pkey needed). Nothing when signing fails.
std::optional<std::string> PackModule(std::string_view mode, const std::string& chunk, const std::string& key, EVP_PKEY* pkey);

}  // namespace luapack
