// luapack: turns Lua sources into the script-module text assets of the Lua bundle.
//
//   luapack --mode none|xxtea|signature [--key TEXT] [--private-key PEM] --out DIR SRC_DIR...
//
// Every *.lua file below a source folder, at relative path P, becomes DIR/Lua/P.bytes:
//   none       the source unchanged
//   xxtea      XXTEA under the key (default: the build's key), with the stored-length unit
//   signature  the 128-byte RSA signature (SHA-1, PKCS #1 v1.5) of the source, then the source
// The private key is a build-time input only; it never goes into the packed data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "core/BuildSettings.h"
#include "scripting/ScriptCipher.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: luapack --mode none|xxtea|signature [--key TEXT] [--private-key PEM] --out DIR SRC_DIR...\n";
    return 2;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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

int main(int argc, char** argv) {
    std::string mode, key = build_settings::kXxteaKey, pem, out;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--mode") mode = next();
        else if (a == "--key") key = next();
        else if (a == "--private-key") pem = next();
        else if (a == "--out") out = next();
        else if (a == "--help" || a == "-h") return Usage();
        else sources.emplace_back(a);
    }
    if ((mode != "none" && mode != "xxtea" && mode != "signature") || out.empty() || sources.empty()) return Usage();

    EVP_PKEY* pkey = nullptr;
    if (mode == "signature") {
        FILE* f = pem.empty() ? nullptr : std::fopen(pem.c_str(), "rb");
        if (f) {
            pkey = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
            std::fclose(f);
        }
        if (!pkey || EVP_PKEY_get_bits(pkey) != 1024) {
            std::cerr << "luapack: signature mode needs a 1024-bit RSA private key (--private-key)\n";
            EVP_PKEY_free(pkey);
            return 1;
        }
    }

    int count = 0;
    for (const auto& src : sources) {
        if (!fs::is_directory(src)) {
            std::cerr << "luapack: not a folder: " << src << "\n";
            return 1;
        }
        for (const auto& e : fs::recursive_directory_iterator(src)) {
            if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
            std::string rel = fs::relative(e.path(), src).generic_string();
            std::string data = ReadAll(e.path());
            std::string packed;
            if (mode == "none") {
                packed = data;
            } else if (mode == "xxtea") {
                packed = script_cipher::XxteaEncrypt(data, key);
            } else {
                std::string sig;
                if (!Sign(pkey, data, sig)) {
                    std::cerr << "luapack: signing failed: " << rel << "\n";
                    EVP_PKEY_free(pkey);
                    return 1;
                }
                packed = sig + data;
            }
            fs::path dest = fs::path(out) / "Lua" / (rel + ".bytes");
            fs::create_directories(dest.parent_path());
            std::ofstream(dest, std::ios::binary) << packed;
            ++count;
        }
    }
    EVP_PKEY_free(pkey);
    std::ofstream(fs::path(out) / "luapack.stamp") << count << "\n";
    std::cout << "luapack: " << count << " modules (" << mode << ") -> " << out << "\n";
    return 0;
}
