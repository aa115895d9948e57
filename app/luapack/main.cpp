// luapack: turns Lua sources into the script-module text assets of the Lua bundle.
//
//   luapack --mode none|xxtea|signature [--key TEXT] [--private-key PEM] [--config APPCONST]
//           --out DIR SRC_DIR...
//
// Every *.lua file below a source folder, at relative path P, becomes DIR/Lua/P.bytes:
//   none       the chunk unchanged
//   xxtea      XXTEA under the key (default: the build's key), with the stored-length unit
//   signature  the 128-byte RSA signature (SHA-1, PKCS #1 v1.5) of the chunk, then the chunk
// The chunk is the source, or its Lua 5.3 byte code when the launch configuration asset given
// with --config has useLuaByteCode on (its default). The byte code keeps the debug information and
// the chunk name "@P" the host gives the module, so error lines read as they do for the source.
// The private key is a build-time input only; it never goes into the packed data.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <lua.h>
#include <lauxlib.h>

#include "LuaPack.h"
#include "core/AppConst.h"
#include "core/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: luapack --mode none|xxtea|signature [--key TEXT] [--private-key PEM] [--config APPCONST]"
                 " --out DIR SRC_DIR...\n";
    return 2;
}

// false when the file cannot be opened or read whole (a read error is not taken for its end).
bool ReadAll(const fs::path& p, std::string& out) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

// false when the file cannot be written whole (its folder is made first).
bool WriteAll(const fs::path& p, const std::string& data, std::string& why) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        why = "cannot make the folder " + p.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    if (!out) {
        why = "cannot write " + p.string();
        return false;
    }
    return true;
}

int AppendDump(lua_State*, const void* p, size_t n, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
    return 0;
}

// Compiles a source text (never byte code) to byte code with its debug information.
class Compiler {
public:
    Compiler() : L_(luaL_newstate()) {}
    ~Compiler() {
        if (L_) lua_close(L_);
    }
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    bool Compile(const std::string& source, const std::string& chunkName, std::string& out, std::string& why) {
        if (!L_) {
            why = "cannot make a Lua state";
            return false;
        }
        out.clear();
        bool ok = luaL_loadbufferx(L_, source.data(), source.size(), ("@" + chunkName).c_str(), "t") == LUA_OK;
        if (!ok) why = lua_tostring(L_, -1);
        else if (lua_dump(L_, &AppendDump, &out, 0) != 0) {
            ok = false;
            why = "cannot write its byte code";
        }
        lua_settop(L_, 0);
        return ok;
    }

private:
    lua_State* L_;
};

// The useLuaByteCode of a launch configuration asset file.
bool ReadByteCodeSetting(const std::string& path, bool& useByteCode, std::string& why) {
    std::string text;
    if (!ReadAll(path, text)) {
        why = "cannot read the configuration " + path;
        return false;
    }
    std::string error;
    auto config = AppConst::FromJson(text, &error);
    if (!config) {
        why = "not a launch configuration: " + path + ": " + error;
        return false;
    }
    useByteCode = config->useLuaByteCode;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, key = build_settings::kXxteaKey, pem, config, out;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--mode") mode = next();
        else if (a == "--key") key = next();
        else if (a == "--private-key") pem = next();
        else if (a == "--config") config = next();
        else if (a == "--out") out = next();
        else if (a == "--help" || a == "-h") return Usage();
        else sources.emplace_back(a);
    }
    if ((mode != "none" && mode != "xxtea" && mode != "signature") || out.empty() || sources.empty()) return Usage();

    bool byteCode = false;
    std::string why;
    if (!config.empty() && !ReadByteCodeSetting(config, byteCode, why)) {
        std::cerr << "luapack: " << why << "\n";
        return 1;
    }
    Compiler compiler;

    luapack::KeyPtr pkey(nullptr, EVP_PKEY_free);
    if (mode == "signature") {
        std::string text;
        if (!pem.empty() && ReadAll(pem, text)) pkey = luapack::ReadSigningKey(text);
        if (!pkey) {
            std::cerr << "luapack: signature mode needs a 1024-bit RSA private key (--private-key)\n";
            return 1;
        }
    }

    int count = 0;
    try {
        for (const auto& src : sources) {
            if (!fs::is_directory(src)) {
                std::cerr << "luapack: not a folder: " << src << "\n";
                return 1;
            }
            for (const auto& e : fs::recursive_directory_iterator(src)) {
                if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
                std::string rel = fs::relative(e.path(), src).generic_string();
                std::string data;
                if (!ReadAll(e.path(), data)) {
                    std::cerr << "luapack: cannot read " << e.path().string() << "\n";
                    return 1;
                }
                if (byteCode) {
                    std::string chunk;
                    if (!compiler.Compile(data, rel, chunk, why)) {
                        std::cerr << "luapack: cannot compile " << e.path().string() << ": " << why << "\n";
                        return 1;
                    }
                    data = std::move(chunk);
                }
                std::optional<std::string> packed = luapack::PackModule(mode, data, key, pkey.get());
                if (!packed) {
                    std::cerr << "luapack: signing failed: " << rel << "\n";
                    return 1;
                }
                if (!WriteAll(fs::path(out) / "Lua" / (rel + ".bytes"), *packed, why)) {
                    std::cerr << "luapack: " << why << "\n";
                    return 1;
                }
                ++count;
            }
        }
    } catch (const fs::filesystem_error& e) {
        std::cerr << "luapack: " << e.what() << "\n";
        return 1;
    }
    if (!WriteAll(fs::path(out) / "luapack.stamp", std::to_string(count) + "\n", why)) {
        std::cerr << "luapack: " << why << "\n";
        return 1;
    }
    std::cout << "luapack: " << count << " modules (" << mode << (byteCode ? ", byte code" : "") << ") -> " << out << "\n";
    return 0;
}
