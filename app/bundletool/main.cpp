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
// A file goes to the rule with the longest matching path; files that no rule covers are not packed.
// Bundles are named by the bundle-name rule of the runtime. Asset types come from the extension:
// .png texture, .sprite sprite, .spriteatlas sprite atlas, .prefab object template, .mat material,
// .asset record (JSON with "$type"), anything else a text asset (raw bytes). References between
// assets (a sprite's texture, an atlas's sprites, a material's textures, {"asset": ...} inside an
// object template) make the referring bundle depend on the referred one.
//
//   bundletool publish --bundles <dir> --server <dir> [--build <text>] [--version <text>] [--svn <text>]
//
// Publishes a folder of bundles as a resource update: writes the resource manifest "manifest.bytes"
// (every file below the folder with its size and MD5 digest, and the three version texts) into the
// server folder and copies each file there under its digest ("a/b/c.assetbundle" with digest d
// becomes "a/b/d"), the layout the resource updater downloads from.
#include <algorithm>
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

#include "assets/AssetBundleConfig.h"
#include "assets/AssetBundleUtility.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "core/GameUtility.h"
#include "launch/PatchManifest.h"
#include "launch/ResourceInstall.h"
#include "host/HostModules.h"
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

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("cannot read " + p.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

int Publish(int argc, char** argv) {
    fs::path bundles, server;
    PatchManifest manifest;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--bundles") bundles = next();
        else if (a == "--server") server = next();
        else if (a == "--build") manifest.build = next();
        else if (a == "--version") manifest.version = next();
        else if (a == "--svn") manifest.svnVersion = next();
        else Fail("unknown argument " + a);
    }
    if (bundles.empty() || server.empty()) Fail("publish needs --bundles and --server");
    if (!fs::is_directory(bundles)) Fail(bundles.string() + " is not a folder");
    engine::Debug::SetEcho(false);

    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(bundles))
        if (e.is_regular_file() && e.path().filename() != PatchManifest::kFileName) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string name = fs::relative(f, bundles).generic_string();
        if (!ResourceInstall::IsSafeEntryName(name)) Fail(name + " cannot be an entry name");
        auto bytes = ReadFile(f);
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Fail(name + " is larger than 2 GB");
        auto p = std::make_shared<PatchManifest::Patch>();
        p->name = name;
        p->size = static_cast<int32_t>(bytes.size());
        p->hash = GameUtility::GetStingHash(bytes);
        WriteFile(server / ResourceInstall::ServerPath(name, *p->hash), bytes);
        manifest.UpdateAsset(p);
    }
    std::string text = manifest.ToJson();
    WriteFile(server / PatchManifest::kFileName, std::vector<uint8_t>(text.begin(), text.end()));
    std::cout << "bundletool: published " << files.size() << " files -> " << server.string() << "\n";
    return 0;
}

int Run(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "publish") return Publish(argc, argv);
    std::vector<fs::path> sources;
    fs::path description, output, stamp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--source") sources.emplace_back(next());
        else if (a == "--description") description = next();
        else if (a == "--output") output = next();
        else if (a == "--stamp") stamp = next();
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: bundletool --source <dir> [--source <dir> ...] --description <file> --output <dir>"
                         " [--stamp <file>]\n"
                         "       bundletool publish --bundles <dir> --server <dir> [--build <text>] [--version <text>]"
                         " [--svn <text>]\n";
            return 0;
        } else Fail("unknown argument " + a);
    }
    if (sources.empty() || description.empty() || output.empty()) Fail("--source, --description and --output are required");
    engine::Debug::SetEcho(false);

    auto rules = ReadRules(description);
    const std::string mapBundle = AssetBundleUtility::AssetBundlePathToAssetBundleName(
        AssetBundleUtility::PackagePathToAssetsPath(AssetBundleConfig::AssetsPathMapFileName));

    // Every packed file, by package path.
    std::map<std::string, Asset> assets;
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
            if (assets.count(pkg)) Fail(pkg + " is in more than one source folder");
            Asset a;
            a.packagePath = pkg;
            a.file = it->path();
            a.type = bundletool::TypeOf(pkg);
            a.bytes = ReadFile(it->path());
            a.bundle = AssetBundleUtility::AssetBundlePathToAssetBundleName(
                AssetBundleUtility::PackagePathToAssetsPath(rule->each ? pkg : rule->path));
            if (a.bundle == mapBundle || a.bundle == AssetBundleConfig::AssetBundlesFolderName)
                Fail(pkg + " would go into the reserved bundle " + a.bundle);
            bundletool::CheckAsset(a);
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
    for (auto& [name, list] : bundles) {
        engine::AssetBundleWriter w;
        for (const Asset* a : list) {
            w.Add(AssetBundleUtility::PackagePathToAssetsPath(a->packagePath), a->type, a->bytes);
            map += name + "," + a->packagePath + "\n";
            ++packed;
        }
        auto bytes = w.Write();
        WriteFile(output / name, bytes);
        manifestEntries.push_back({name, engine::Hash128::Compute(bytes.data(), bytes.size()),
                                   std::vector<std::string>(deps[name].begin(), deps[name].end())});
    }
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
    } catch (const Failure& f) {
        std::cerr << "bundletool: error: " << f.what << "\n";
    } catch (const std::exception& e) {
        std::cerr << "bundletool: error: " << e.what() << "\n";
    }
    return 1;
}
