// bundletool: packs a folder laid out as "Assets/AssetsPackage/..." into asset bundles, the
// dependency manifest bundle "AssetBundles" and the path-map bundle of "AssetsMap.bytes".
//
//   bundletool --source <dir> [--source <dir> ...] --description <file> --output <dir> [--stamp <file>]
//
// The description is JSON naming which package paths form bundles:
//   {"bundles": [
//      {"path": "Lua"},                   a folder: one bundle of every file below it
//      {"path": "UI/Prefabs", "pack": "each"},  every file below it a bundle of its own
//      {"path": "Config/AppConst.asset"}  one file: a bundle of its own
//   ]}
// A file goes to the rule with the longest matching path; files that no rule covers are not packed;
// a rule that covers no file is an error (a misspelt folder would otherwise show only at run time).
// Package paths cannot begin with "Assets/" (the runtime reads such a path as a project path).
// Bundles are named by the bundle-name rule of the runtime. Asset types come from the extension:
// .png texture, .sprite sprite, .spriteatlas sprite atlas, .prefab object template, .mat material,
// .asset record (JSON with "$type"), anything else a text asset (raw bytes). References between
// assets (a sprite's texture, an atlas's sprites, a material's textures, {"asset": ...} inside an
// object template) make the referring bundle depend on the referred one.
//
//   bundletool publish --bundles <dir> --server <dir> [--config <AppConst.asset>] [--build <text>]
//                      [--version <text>] [--svn <text>]
//
// Publishes a folder of bundles as a resource update: writes the resource manifest "manifest.bytes"
// (every file below the folder with its size and MD5 digest, and the three version texts) into the
// server folder and copies each file there under its digest ("a/b/c.assetbundle" with digest d
// becomes "a/b/d"), the layout the resource updater downloads from. An update lands in the writable
// folder, from which the host runs Lua byte code only in the SIGNATURE mode: unless the game's
// launch configuration (--config; the built-in defaults without it) has that mode, a bundle holding
// a module that is byte code (or that its XXTEA key cannot decipher) is refused and nothing is
// published.
//
// Options take their value as --opt VALUE or --opt=VALUE. Exit status: 0 done, 1 a bad input or a
// failed write, 2 bad options. On a terminal, long work shows its progress on standard error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "../CommandLine.h"
#include "assets/AssetBundleConfig.h"
#include "assets/AssetBundleUtility.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "core/AppConst.h"
#include "core/GameUtility.h"
#include "launch/PatchManifest.h"
#include "launch/ResourceInstall.h"
#include "host/HostModules.h"
#include "scripting/ScriptCipher.h"
#include "BundleTool.h"

namespace fs = std::filesystem;
using AssetBundles::AssetBundleConfig;
using AssetBundles::AssetBundleUtility;
using engine::AssetType;

namespace {

using bundletool::Asset;
using bundletool::Fail;
using bundletool::Failure;
using bundletool::Rule;

const char kUsage[] =
    "usage: bundletool --source <dir> [--source <dir> ...] --description <file> --output <dir> [--stamp <file>]\n"
    "       bundletool publish --bundles <dir> --server <dir> [--config <AppConst.asset>] [--build <text>]\n"
    "                          [--version <text>] [--svn <text>]\n"
    "       bundletool --help | --version\n"
    "Options take their value as --opt VALUE or --opt=VALUE. Exit status: 0 done, 1 a bad input or a\n"
    "failed write, 2 bad options.\n";

// A count of files and bytes on standard error while the work goes on, when that is a terminal;
// at most ten updates a second, and the line is cleared at the end.
class Progress {
public:
    Progress(std::string what, size_t total) : what_(std::move(what)), total_(total), on_(isatty(STDERR_FILENO) == 1) {}
    ~Progress() { Finish(); }
    // Clears the line.
    void Finish() {
        if (on_ && shown_) std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void Add(size_t bytes) {
        ++done_;
        bytes_ += bytes;
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        if (shown_ && now - last_ < std::chrono::milliseconds(100) && done_ != total_) return;
        last_ = now;
        shown_ = true;
        std::fprintf(stderr, "\r\033[Kbundletool: %s %zu of %zu files, %.1f MB", what_.c_str(), done_, total_,
                     static_cast<double>(bytes_) / 1e6);
        std::fflush(stderr);
    }

private:
    std::string what_;
    size_t total_, done_ = 0;
    uint64_t bytes_ = 0;
    bool on_, shown_ = false;
    std::chrono::steady_clock::time_point last_;
};

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("cannot read " + p.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("cannot read " + p.string());
    return bytes;
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) Fail("cannot write " + p.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) Fail("cannot write " + p.string());
    }
    fs::rename(tmp, p, ec);
    if (ec) Fail("cannot write " + p.string() + ": " + ec.message());
}

std::vector<Rule> ReadRules(const fs::path& description) {
    auto bytes = ReadFile(description);
    return bundletool::ParseRules(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  description.string());
}

std::shared_ptr<AppConst> ReadConfig(const fs::path& file) {
    auto bytes = ReadFile(file);
    std::string why;
    auto config = AppConst::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (!config) Fail(file.string() + ": not a launch configuration: " + why);
    return config;
}

// Refuses a bundle file holding a Lua module the host will not run from the writable folder: byte
// code (or, in XXTEA mode, a module the configuration's key does not decipher) unless the mode is
// SIGNATURE. Files that are not bundles are published as they are.
void CheckUpdateModules(const std::string& name, const std::vector<uint8_t>& bytes, const AppConst& config,
                        const std::string& configName) {
    static const std::string kMagic = "GLYB";
    if (config.encryptMode == EncryptMode::SIGNATURE || bytes.size() < kMagic.size() ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return;
    std::string why;
    auto bundle = engine::AssetBundle::LoadFromMemory(bytes, &why);
    if (!bundle) Fail(name + " is not a readable bundle: " + why);
    const std::string luaFolder = AssetBundleUtility::PackagePathToAssetsPath("Lua/");
    const std::string howTo = "; an update lands in the writable folder, from which the host runs byte code only in the"
                              " SIGNATURE mode: pack the update's modules as source text (luapack with useLuaByteCode"
                              " false in --config, or without --config) or signed (luapack --mode signature, with"
                              " encryptMode SIGNATURE in the game's configuration, given here with --config)";
    for (const std::string& entry : bundle->GetAllAssetNames()) {
        if (entry.rfind(luaFolder, 0) != 0 || !bundletool::EndsWith(entry, ".lua.bytes")) continue;
        const std::string module = entry.substr(luaFolder.size(), entry.size() - luaFolder.size() - 6);
        auto text = bundle->LoadAsset<engine::TextAsset>(entry);
        if (!text) Fail(name + ": the module " + module + " cannot be read");
        std::string chunk(text->bytes().begin(), text->bytes().end());
        if (config.encryptMode == EncryptMode::XXTEA) {
            auto plain = script_cipher::XxteaDecrypt(chunk, config.xxtea_key);
            if (!plain)
                Fail(name + ": the module " + module + " is not enciphered with the XXTEA key of " + configName +
                     " (--config names the game's launch configuration)");
            chunk = std::move(*plain);
        }
        if (!chunk.empty() && chunk[0] == '\x1b')
            Fail(name + ": the module " + module + " is Lua byte code and the mode of " + configName + " is " +
                 EncryptModeName(config.encryptMode) + howTo);
    }
    bundle->Unload(true);
}

int Publish(int argc, char** argv) {
    fs::path bundles, server, configFile;
    PatchManifest manifest;
    cli::Args args(argc, argv, 2);
    while (args.Next()) {
        if (args.is("--bundles")) bundles = args.Value();
        else if (args.is("--server")) server = args.Value();
        else if (args.is("--config")) configFile = args.Value();
        else if (args.is("--build")) manifest.build = args.Value();
        else if (args.is("--version")) manifest.version = args.Value();
        else if (args.is("--svn")) manifest.svnVersion = args.Value();
        else if (args.isSwitch("--help") || args.isSwitch("-h")) {
            std::cout << kUsage;
            return 0;
        } else args.Unknown();
    }
    if (bundles.empty() || server.empty()) throw cli::UsageError{"publish needs --bundles and --server"};
    if (!fs::is_directory(bundles)) Fail(bundles.string() + " is not a folder");
    engine::Debug::SetEcho(false);
    const auto config = configFile.empty() ? std::make_shared<AppConst>() : ReadConfig(configFile);
    const std::string configName = configFile.empty() ? std::string("the built-in configuration") : configFile.string();

    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(bundles))
        if (e.is_regular_file() && e.path().filename() != PatchManifest::kFileName) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // Every file is checked before anything is written.
    std::vector<std::shared_ptr<PatchManifest::Patch>> patches;
    {
        Progress progress("checking", files.size());
        for (auto& f : files) {
            std::string name = fs::relative(f, bundles).generic_string();
            if (!ResourceInstall::IsSafeEntryName(name)) Fail(name + " cannot be an entry name");
            auto bytes = ReadFile(f);
            if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Fail(name + " is larger than 2 GB");
            CheckUpdateModules(name, bytes, *config, configName);
            auto p = std::make_shared<PatchManifest::Patch>();
            p->name = name;
            p->size = static_cast<int32_t>(bytes.size());
            p->hash = GameUtility::GetStingHash(bytes);
            patches.push_back(p);
            progress.Add(bytes.size());
        }
    }
    {
        Progress progress("publishing", files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            auto bytes = ReadFile(files[i]);
            if (GameUtility::GetStingHash(bytes) != patches[i]->hash) Fail(files[i].string() + " changed while it was published");
            WriteFile(server / ResourceInstall::ServerPath(patches[i]->name, *patches[i]->hash), bytes);
            manifest.UpdateAsset(patches[i]);
            progress.Add(bytes.size());
        }
    }
    std::string text = manifest.ToJson();
    WriteFile(server / PatchManifest::kFileName, std::vector<uint8_t>(text.begin(), text.end()));
    std::cout << "bundletool: published " << files.size() << " files -> " << server.string() << "\n";
    return 0;
}

// A source file covered by a rule.
struct Source {
    std::string packagePath;
    fs::path file;
    const Rule* rule;
};

int Run(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "publish") return Publish(argc, argv);
    std::vector<fs::path> sources;
    fs::path description, output, stamp;
    cli::Args args(argc, argv);
    while (args.Next()) {
        if (args.is("--source")) sources.emplace_back(args.Value());
        else if (args.is("--description")) description = args.Value();
        else if (args.is("--output")) output = args.Value();
        else if (args.is("--stamp")) stamp = args.Value();
        else if (args.isSwitch("--help") || args.isSwitch("-h")) {
            std::cout << kUsage;
            return 0;
        } else if (args.isSwitch("--version")) {
            std::cout << cli::VersionLine("bundletool") << "\n";
            return 0;
        } else args.Unknown();
    }
    if (sources.empty() || description.empty() || output.empty())
        throw cli::UsageError{"--source, --description and --output are required"};
    engine::Debug::SetEcho(false);

    auto rules = ReadRules(description);
    const std::string mapBundle = AssetBundleUtility::AssetBundlePathToAssetBundleName(
        AssetBundleUtility::PackagePathToAssetsPath(AssetBundleConfig::AssetsPathMapFileName));

    // Every file a rule covers, by package path.
    std::map<std::string, Source> found;
    std::set<const Rule*> used;
    for (auto& src : sources) {
        fs::path root = src / "Assets" / AssetBundleConfig::AssetsFolderName;
        if (!fs::is_directory(root)) Fail(root.string() + " is not a folder");
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            std::string leaf = it->path().filename().string();
            if (!leaf.empty() && leaf[0] == '.') {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file() || bundletool::EndsWith(leaf, ".meta")) continue;
            std::string pkg = fs::relative(it->path(), root).generic_string();
            if (pkg == AssetBundleConfig::AssetsPathMapFileName) Fail(pkg + " is written by the tool; remove it from the sources");
            if (pkg.find(',') != std::string::npos || pkg.find('\n') != std::string::npos)
                Fail(pkg + ": package paths cannot hold commas or line ends");
            const Rule* rule = bundletool::RuleFor(rules, pkg);
            if (!rule) continue;
            for (auto& r : rules)
                if (bundletool::Covers(r, pkg)) used.insert(&r);
            if (pkg.rfind("Assets/", 0) == 0)
                Fail(pkg + ": a package path cannot begin with Assets/ (the runtime reads it as a project path);"
                           " rename the folder " + (root / "Assets").string());
            if (found.count(pkg)) Fail(pkg + " is in more than one source folder");
            found.emplace(pkg, Source{pkg, it->path(), rule});
        }
    }
    for (auto& r : rules)
        if (!used.count(&r)) Fail(description.string() + ": the rule {\"path\": \"" + r.path + "\"} covers no file below the sources");

    std::map<std::string, Asset> assets;
    {
        Progress progress("reading", found.size());
        for (auto& [pkg, src] : found) {
            Asset a;
            a.packagePath = pkg;
            a.file = src.file;
            a.type = bundletool::TypeOf(pkg);
            a.bytes = ReadFile(src.file);
            a.bundle = AssetBundleUtility::AssetBundlePathToAssetBundleName(
                AssetBundleUtility::PackagePathToAssetsPath(src.rule->each ? pkg : src.rule->path));
            if (a.bundle == mapBundle || a.bundle == AssetBundleConfig::AssetBundlesFolderName)
                Fail(pkg + " would go into the reserved bundle " + a.bundle);
            bundletool::CheckAsset(a);
            progress.Add(a.bytes.size());
            assets.emplace(pkg, std::move(a));
        }
    }
    // Bundles, their assets and their direct dependencies.
    std::map<std::string, std::vector<const Asset*>> bundles;
    std::map<std::string, std::set<std::string>> deps;
    for (auto& [pkg, a] : assets) {
        bundles[a.bundle].push_back(&a);
        deps[a.bundle];
        for (auto& ref : a.references) {
            auto it = assets.find(ref);
            if (it == assets.end()) Fail(pkg + " refers to " + ref + ", which no bundle holds");
            if (it->second.bundle != a.bundle) deps[a.bundle].insert(it->second.bundle);
        }
    }
    // A cycle keeps its bundles loaded for ever at run time: refuse it.
    {
        std::map<std::string, int> state;  // 1 visiting, 2 done
        std::function<void(const std::string&, std::vector<std::string>&)> visit = [&](const std::string& b,
                                                                                     std::vector<std::string>& path) {
            if (state[b] == 2) return;
            path.push_back(b);
            if (state[b] == 1) {
                std::string text;
                for (auto& p : path) text += (text.empty() ? "" : " -> ") + p;
                Fail("bundle dependencies form a cycle: " + text);
            }
            state[b] = 1;
            for (auto& d : deps[b]) visit(d, path);
            state[b] = 2;
            path.pop_back();
        };
        for (auto& [b, d] : deps) {
            std::vector<std::string> path;
            visit(b, path);
        }
    }

    std::vector<engine::AssetBundleManifest::Entry> manifestEntries;
    std::string map;
    size_t packed = 0;
    Progress progress("writing", assets.size());
    for (auto& [name, list] : bundles) {
        engine::AssetBundleWriter w;
        for (const Asset* a : list) {
            w.Add(AssetBundleUtility::PackagePathToAssetsPath(a->packagePath), a->type, a->bytes);
            map += name + "," + a->packagePath + "\n";
            ++packed;
            progress.Add(a->bytes.size());
        }
        auto bytes = w.Write();
        WriteFile(output / name, bytes);
        manifestEntries.push_back({name, engine::Hash128::Compute(bytes.data(), bytes.size()),
                                   std::vector<std::string>(deps[name].begin(), deps[name].end())});
    }
    progress.Finish();
    {
        engine::AssetBundleWriter w;
        w.Add(AssetBundleUtility::PackagePathToAssetsPath(AssetBundleConfig::AssetsPathMapFileName), AssetType::Text,
              std::vector<uint8_t>(map.begin(), map.end()));
        auto bytes = w.Write();
        WriteFile(output / mapBundle, bytes);
        manifestEntries.push_back({mapBundle, engine::Hash128::Compute(bytes.data(), bytes.size()), {}});
    }
    {
        engine::AssetBundleManifest manifest(manifestEntries);
        std::string json = manifest.ToJson();
        engine::AssetBundleWriter w;
        w.Add("AssetBundleManifest", AssetType::Manifest, std::vector<uint8_t>(json.begin(), json.end()));
        WriteFile(output / AssetBundleConfig::AssetBundlesFolderName, w.Write());
    }
    if (!stamp.empty()) WriteFile(stamp, {});
    std::cout << "bundletool: " << bundles.size() << " bundles, " << packed << " assets -> " << output.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    host::Install();
    try {
        return Run(argc, argv);
    } catch (const cli::UsageError& e) {
        std::cerr << "bundletool: " << e.what << "\n" << kUsage;
        return cli::kExitUsage;
    } catch (const Failure& f) {
        std::cerr << "bundletool: error: " << f.what << "\n";
    } catch (const std::exception& e) {
        std::cerr << "bundletool: error: " << e.what() << "\n";
    }
    return cli::kExitFailure;
}
