// RSA key files from outside: the writable folder's key store holds one PEM file per container
// name, and a damaged or foreign file must be refused with std::runtime_error (or an encryption
// that fails the same way), never a crash. The first byte picks whether the rest is the file as it
// is or the DER bytes of a key that are wrapped here into PEM (so mutations reach the key reader).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/GameUtility.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine();
    FuzzQuiet();
    if (size < 1) return 0;
    static const char* const kLabels[] = {nullptr, "PRIVATE KEY", "RSA PRIVATE KEY", "PUBLIC KEY"};
    const char* label = kLabels[data[0] % 4];
    const GameUtility::Bytes body(data + 1, data + size);
    std::string file;
    if (!label) {
        file.assign(body.begin(), body.end());
    } else {
        const std::string b64 = GameUtility::ToBase64(body);
        file = std::string("-----BEGIN ") + label + "-----\n";
        for (size_t i = 0; i < b64.size(); i += 64) file += b64.substr(i, 64) + "\n";
        file += std::string("-----END ") + label + "-----\n";
    }
    const std::filesystem::path dir = std::filesystem::path(engine::Application::persistentDataPath()) / "rsa-keys";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "Fuzz.pem", std::ios::binary | std::ios::trunc);
        out << file;
    }
    try {
        const std::string sealed = GameUtility::RSAEncryption("word", std::string("Fuzz"));
        (void)GameUtility::RSADecrypt(sealed, std::string("Fuzz"));
    } catch (const std::runtime_error&) {
        // a damaged, foreign or unusable key
    }
    return 0;
}
