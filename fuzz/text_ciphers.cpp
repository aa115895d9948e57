// DES, AES and RSA decryption of script texts from outside: a text either deciphers or raises the
// documented errors (std::invalid_argument for a bad argument or Base64, std::runtime_error for a
// cipher failure); what deciphers is well-formed UTF-8, and enciphering a text gives it back (AES drops a leading
// byte-order mark).
// The first byte picks the cipher and whether the rest is taken as Base64 text or as the cipher
// bytes themselves (then Base64-encoded here, so mutations reach the cipher and its padding check).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/DataUtils.h"
#include "core/GameUtility.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

namespace {

template <class F>
void Expect(F&& f) {
    try {
        f();
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    FuzzQuiet();
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const GameUtility::Bytes raw(data + 1, data + size);
    const std::string body(raw.begin(), raw.end());
    const std::string text = pick & 4 ? GameUtility::ToBase64(raw) : body;
    auto check = [](const std::string& plain) {
        if (DataUtils::DecodeUtf8(plain) != plain) std::abort();
    };
    switch (pick % 4) {
        case 0: Expect([&] { check(GameUtility::DesDecrypt(text)); }); break;
        case 1: Expect([&] { check(GameUtility::AesDecrypt(text)); }); break;
        case 2: Expect([&] { check(GameUtility::RSADecrypt(text)); }); break;
        default: {
            // The round trip of a well-formed text through each cipher.
            if (DataUtils::DecodeUtf8(body) != body) return 0;
            Expect([&] {
                if (GameUtility::DesDecrypt(GameUtility::DesEncrypt(body)) != body) std::abort();
            });
            Expect([&] {
                // Reading the AES plain text drops a leading byte-order mark.
                const bool bom = body.rfind("\xEF\xBB\xBF", 0) == 0;
                if (GameUtility::AesDecrypt(GameUtility::AesEncrypt(body)) != (bom ? body.substr(3) : body)) std::abort();
            });
            if (body.size() <= 100)
                Expect([&] {
                    if (GameUtility::RSADecrypt(GameUtility::RSAEncryption(body)) != body) std::abort();
                });
            break;
        }
    }
    return 0;
}
