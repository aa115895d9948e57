// Text ciphers of GameUtility through OpenSSL: RSA with named key pairs kept in the writable
// folder, DES-CBC (legacy provider) and AES-256-CBC with build-time keys, and Base64.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>

#include "core/BuildSettings.h"
#include "core/DataUtils.h"
#include "core/GameUtility.h"
#include "engine/Application.h"

namespace fs = std::filesystem;

namespace {

GameUtility::Bytes HexBytes(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    GameUtility::Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

GameUtility::Bytes Utf8Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string OpenSslError(const char* what) {
    std::string msg = what;
    unsigned long e = ERR_get_error();
    if (e) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        msg += ": ";
        msg += buf;
    }
    ERR_clear_error();
    return msg;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Block cipher in CBC mode with PKCS#7 padding.
GameUtility::Bytes RunCipher(const EVP_CIPHER* cipher, const GameUtility::Bytes& key, const GameUtility::Bytes& iv,
                             const GameUtility::Bytes& in, bool encrypt) {
    if (key.size() != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)))
        throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    if (iv.size() != static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher)))
        throw std::invalid_argument("Specified initialization vector (IV) does not match the block size for this algorithm.");
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr))
        throw std::runtime_error(OpenSslError("cipher set-up failed"));
    GameUtility::Bytes out(in.size() + EVP_CIPHER_get_block_size(cipher));
    int n = 0, tail = 0;
    if (!EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())))
        throw std::runtime_error(OpenSslError("cipher failed"));
    if (!EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail)) {
        ERR_clear_error();
        throw std::runtime_error(encrypt ? "cipher failed" : "Padding is invalid and cannot be removed.");
    }
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// DES lives in OpenSSL's legacy provider; it is loaded into a library context of its own so
// nothing else in the process sees the legacy algorithms.
struct DesProvider {
    OSSL_LIB_CTX* libctx = nullptr;
    EVP_CIPHER* des = nullptr;
    std::string error;
    DesProvider() {
        libctx = OSSL_LIB_CTX_new();
        if (!libctx || !OSSL_PROVIDER_load(libctx, "default") || !OSSL_PROVIDER_load(libctx, "legacy")) {
            error = OpenSslError("DES-CBC needs the OpenSSL legacy provider, which could not be loaded");
            return;
        }
        des = EVP_CIPHER_fetch(libctx, "DES-CBC", nullptr);
        if (!des) error = OpenSslError("DES-CBC is not available from the OpenSSL legacy provider");
    }
};

const EVP_CIPHER* DesCipher() {
    static DesProvider p;
    if (!p.des) throw std::runtime_error(p.error);
    return p.des;
}

const EVP_CIPHER* AesCipher() { return EVP_aes_256_cbc(); }

// ---- Named RSA key store: one PEM file per container name, owner-only. ----

constexpr const char* kDefaultContainer = "Marrow";

std::string ContainerName(const std::optional<std::string>& name) {
    const std::string n = name ? *name : kDefaultContainer;
    if (n.empty() || n == "." || n == ".." || n.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw std::invalid_argument("Invalid key container name: '" + n + "'. (Parameter 'KeyContainerName')");
    return n;
}

fs::path KeyStoreFolder() { return fs::path(engine::Application::persistentDataPath()) / "rsa-keys"; }

std::string ReadFile(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

PKey ParseKey(const std::string& pem, const fs::path& file) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    PKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key) throw std::runtime_error(OpenSslError(("The key container file is damaged: " + file.string()).c_str()));
    return key;
}

// Writes pem as file unless one is there already (another caller won the race): the file that
// ends up in place is the one every caller uses.
void StoreKeyOnce(const fs::path& file, const std::string& pem) {
    const fs::path dir = file.parent_path();
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    std::random_device rd;
    const fs::path tmp = dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the key container: " + tmp.string());
    bool ok = ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::link(tmp.c_str(), file.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(tmp.c_str());
    if (!ok) throw std::runtime_error("cannot write the key container: " + file.string());
}

PKey OpenContainer(const std::optional<std::string>& name) {
    static std::mutex mu;
    std::lock_guard<std::mutex> lock(mu);
    const fs::path file = KeyStoreFolder() / (ContainerName(name) + ".pem");
    std::string pem = ReadFile(file);
    if (pem.empty()) {
        PKey fresh(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024)), EVP_PKEY_free);
        if (!fresh) throw std::runtime_error(OpenSslError("RSA key generation failed"));
        Bio bio(BIO_new(BIO_s_mem()), BIO_free);
        if (!bio || !PEM_write_bio_PrivateKey(bio.get(), fresh.get(), nullptr, nullptr, 0, nullptr, nullptr))
            throw std::runtime_error(OpenSslError("RSA key export failed"));
        char* data = nullptr;
        long len = BIO_get_mem_data(bio.get(), &data);
        StoreKeyOnce(file, std::string(data, static_cast<size_t>(len)));
        pem = ReadFile(file);
    }
    return ParseKey(pem, file);
}

PKeyCtx RsaCtx(EVP_PKEY* key, bool encrypt) {
    PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        throw std::runtime_error(OpenSslError("RSA set-up failed"));
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    // A wrong key must fail, not hand back random bytes.
    if (!encrypt) {
        unsigned int off = 0;
        OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &off), OSSL_PARAM_construct_end()};
        EVP_PKEY_CTX_set_params(ctx.get(), params);
    }
#endif
    return ctx;
}

using RsaOp = int (*)(EVP_PKEY_CTX*, unsigned char*, size_t*, const unsigned char*, size_t);

// Runs an RSA encryption or decryption: sizes the output first, then fills it.
GameUtility::Bytes RsaRun(EVP_PKEY_CTX* ctx, RsaOp op, const GameUtility::Bytes& in, const char* what) {
    size_t len = 0;
    if (op(ctx, nullptr, &len, in.data(), in.size()) <= 0) throw std::runtime_error(OpenSslError(what));
    GameUtility::Bytes out(len);
    if (op(ctx, out.data(), &len, in.data(), in.size()) <= 0) throw std::runtime_error(OpenSslError(what));
    out.resize(len);
    return out;
}

}  // namespace

GameUtility::Bytes GameUtility::_KEY = HexBytes(build_settings::kDesKeyHex);
GameUtility::Bytes GameUtility::_IV = HexBytes(build_settings::kDesIvHex);
std::string GameUtility::aeskey = build_settings::kAesKey;
std::string GameUtility::aesiv = build_settings::kAesIv;

// ---- Base64 ----

std::string GameUtility::ToBase64(const Bytes& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += abc[v & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
        out += abc[v >> 18];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

GameUtility::Bytes GameUtility::FromBase64(std::string_view text) {
    static const char* kBad =
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.";
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    if (s.size() % 4 != 0) throw std::invalid_argument(kBad);
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Bytes out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int pad = 0;
        if (last && s[i + 3] == '=') pad = s[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = k >= 4 - pad ? 0 : value(s[i + k]);
            if (d < 0) throw std::invalid_argument(kBad);
            v = v << 6 | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

bool GameUtility::IsBase64(std::string_view base64) {
    if (base64.empty() || base64.size() % 4 != 0) return false;
    try {
        FromBase64(base64);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- RSA ----

std::string GameUtility::RSAEncryption(std::string_view express, const std::optional<std::string>& KeyContainerName) {
    PKey key = OpenContainer(KeyContainerName);
    PKeyCtx ctx = RsaCtx(key.get(), true);
    return ToBase64(RsaRun(ctx.get(), EVP_PKEY_encrypt, Utf8Bytes(express), "RSA encryption failed"));
}

std::string GameUtility::RSADecrypt(std::string_view ciphertext, const std::optional<std::string>& KeyContainerName) {
    const Bytes in = FromBase64(ciphertext);
    PKey key = OpenContainer(KeyContainerName);
    PKeyCtx ctx = RsaCtx(key.get(), false);
    const Bytes out = RsaRun(ctx.get(), EVP_PKEY_decrypt, in, "RSA decryption failed");
    return DataUtils::DecodeUtf8(out.data(), out.size());
}

// ---- DES and AES ----

std::string GameUtility::DesEncrypt(std::string_view normalTxt) {
    return ToBase64(RunCipher(DesCipher(), _KEY, _IV, Utf8Bytes(normalTxt), true));
}

std::string GameUtility::DesDecrypt(std::string_view securityTxt) {
    const Bytes in = FromBase64(securityTxt);
    const Bytes plain = RunCipher(DesCipher(), _KEY, _IV, in, false);
    return DataUtils::DecodeUtf8(plain.data(), plain.size());
}

std::string GameUtility::AesEncrypt(std::string_view plainText) {
    if (plainText.empty()) throw std::invalid_argument("Value cannot be null or empty. (Parameter 'plainText')");
    return ToBase64(RunCipher(AesCipher(), Utf8Bytes(aeskey), Utf8Bytes(aesiv), Utf8Bytes(plainText), true));
}

std::string GameUtility::AesDecrypt(std::string_view cipherText) {
    if (cipherText.empty()) throw std::invalid_argument("Value cannot be null or empty. (Parameter 'cipherText')");
    const Bytes plain = RunCipher(AesCipher(), Utf8Bytes(aeskey), Utf8Bytes(aesiv), FromBase64(cipherText), false);
    std::string_view view(reinterpret_cast<const char*>(plain.data()), plain.size());
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    return DataUtils::DecodeUtf8(view);
}
