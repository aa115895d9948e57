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
// Every source is compiled, so a syntax error fails the run in either form. The modules go to a
// temporary folder beside DIR/Lua, which replaces DIR/Lua only once every module has been packed:
// a failed run leaves DIR as it was.
// The private key is a build-time input only; it never goes into the packed data.
// Options take their value as --opt VALUE or --opt=VALUE. Exit status: 0 done, 1 a bad input or a
// failed write, 2 bad options.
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

#include <unistd.h>

#include <lua.h>
#include <lauxlib.h>

#include "LuaPack.h"
#include "../CommandLine.h"
#include "core/AppConst.h"
#include "core/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: luapack --mode none|xxtea|signature [--key TEXT] [--private-key PEM] [--config APPCONST]"
    " --out DIR SRC_DIR...\n"
    "       luapack --help | --version\n"
    "Packs every *.lua file below the source folders into DIR/Lua/<path>.bytes. Options take their\n"
    "value as --opt VALUE or --opt=VALUE. Exit status: 0 done, 1 a bad input or a failed write,\n"
    "2 bad options.\n";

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
    Compiler() : state_(luaL_newstate()) {}
    ~Compiler() {
        if (state_) lua_close(state_);
    }
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    bool Compile(const std::string& source, const std::string& chunkName, std::string& out, std::string& why) {
        if (!state_) {
            why = "cannot make a Lua state";
            return false;
        }
        out.clear();
        bool ok = luaL_loadbufferx(state_, source.data(), source.size(), ("@" + chunkName).c_str(), "t") == LUA_OK;
        if (!ok) why = lua_tostring(state_, -1);
        else if (lua_dump(state_, &AppendDump, &out, 0) != 0) {
            ok = false;
            why = "cannot write its byte code";
        }
        lua_settop(state_, 0);
        return ok;
    }

private:
    lua_State* state_;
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

// The folder DIR/Lua being written: a temporary folder beside it that takes its place at Commit,
// and is removed when the run fails before.
class OutputFolder {
public:
    explicit OutputFolder(const fs::path& out)
        : final_(out / "Lua"), temp_(out / (".Lua.tmp-" + std::to_string(::getpid()))),
          old_(out / (".Lua.old-" + std::to_string(::getpid()))) {}
    ~OutputFolder() {
        std::error_code ec;
        fs::remove_all(temp_, ec);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    bool Prepare(std::string& why) {
        std::error_code ec;
        fs::remove_all(temp_, ec);
        fs::create_directories(temp_, ec);
        if (ec) why = "cannot make the folder " + temp_.string() + ": " + ec.message();
        return !ec;
    }
    const fs::path& temp() const { return temp_; }
    // The old DIR/Lua goes aside, the new one takes its name, then the old one is removed.
    bool Commit(std::string& why) {
        std::error_code ec;
        bool hadOld = fs::exists(fs::symlink_status(final_, ec));
        if (hadOld) {
            fs::remove_all(old_, ec);
            fs::rename(final_, old_, ec);
            if (ec) {
                why = "cannot replace " + final_.string() + ": " + ec.message();
                return false;
            }
        }
        fs::rename(temp_, final_, ec);
        if (ec) {
            why = "cannot replace " + final_.string() + ": " + ec.message();
            std::error_code back;
            if (hadOld) fs::rename(old_, final_, back);
            return false;
        }
        if (hadOld) fs::remove_all(old_, ec);
        return true;
    }

private:
    fs::path final_, temp_, old_;
};

int main(int argc, char** argv) {
    std::string mode, key = build_settings::kXxteaKey, pem, config, out;
    std::vector<fs::path> sources;
    try {
        cli::Args args(argc, argv);
        while (args.Next()) {
            if (args.is("--mode")) mode = args.Value();
            else if (args.is("--key")) key = args.Value();
            else if (args.is("--private-key")) pem = args.Value();
            else if (args.is("--config")) config = args.Value();
            else if (args.is("--out")) out = args.Value();
            else if (args.isSwitch("--help") || args.isSwitch("-h")) {
                std::cout << kUsage;
                return 0;
            } else if (args.isSwitch("--version")) {
                std::cout << cli::VersionLine("luapack") << "\n";
                return 0;
            } else if (args.isOption()) args.Unknown();
            else sources.emplace_back(args.name());
        }
        if (mode != "none" && mode != "xxtea" && mode != "signature")
            throw cli::UsageError{mode.empty() ? "--mode is required" : "unknown --mode " + mode};
        if (out.empty()) throw cli::UsageError{"--out is required"};
        if (sources.empty()) throw cli::UsageError{"no source folder given"};
    } catch (const cli::UsageError& e) {
        std::cerr << "luapack: " << e.what << "\n" << kUsage;
        return cli::kExitUsage;
    }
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

    OutputFolder folder{fs::path(out)};
    if (!folder.Prepare(why)) {
        std::cerr << "luapack: " << why << "\n";
        return 1;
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
                // Compiled in either form: a syntax error is found here, not when the host loads it.
                std::string chunk;
                if (!compiler.Compile(data, rel, chunk, why)) {
                    std::cerr << "luapack: cannot compile " << e.path().string() << ": " << why << "\n";
                    return 1;
                }
                if (byteCode) data = std::move(chunk);
                std::optional<std::string> packed = luapack::PackModule(mode, data, key, pkey.get());
                if (!packed) {
                    std::cerr << "luapack: signing failed: " << rel << "\n";
                    return 1;
                }
                if (!WriteAll(folder.temp() / (rel + ".bytes"), *packed, why)) {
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
    if (!folder.Commit(why) || !WriteAll(fs::path(out) / "luapack.stamp", std::to_string(count) + "\n", why)) {
        std::cerr << "luapack: " << why << "\n";
        return 1;
    }
    std::cout << "luapack: " << count << " modules (" << mode << (byteCode ? ", byte code" : "") << ") -> " << out << "\n";
    return 0;
}
