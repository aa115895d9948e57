// 1,000 downloaded bundles of 64 KB: verified by their digests and installed into the bundle folder
// as the resource updater does it (each cached file's digest checked, then the staged install that
// checks each file again in place and swaps the folder in), against plain MD5 of the same files
// and a plain copy into the bundle folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/GameUtility.h"
#include "engine/Log.h"
#include "launch/ResourceInstall.h"
#include "tests/support/Testing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;
constexpr size_t kFileBytes = 64 * 1024;

std::string Name(int i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "group%02d/b%04d.assetbundle", i % 20, i);
    return buf;
}

// The cache folder as a finished download leaves it, and the entries it must match.
std::vector<ResourceInstall::File> WriteCache(const fs::path& cache) {
    std::mt19937 rng(7);
    std::vector<ResourceInstall::File> files;
    std::string bytes(kFileBytes, '\0');
    for (int i = 0; i < kFiles; ++i) {
        for (auto& c : bytes) c = static_cast<char>(rng());
        fs::create_directories((cache / Name(i)).parent_path());
        std::ofstream(cache / Name(i), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        files.push_back({Name(i), GameUtility::GetHashWithString(bytes)});
    }
    return files;
}

void BM_VerifyAndInstall(benchmark::State& state) {
    engine::testing::TempDir dir;
    engine::Debug::SetEcho(false);
    const fs::path cache = dir.path() / "AssetBundles-Cache", bundles = dir.path() / "AssetBundles";
    auto files = WriteCache(cache);
    for (auto _ : state) {
        for (auto& f : files)
            if (GameUtility::GetFileHash((cache / f.name).string()) != f.hash) state.SkipWithError("digest");
        if (!ResourceInstall::Install(bundles.string(), cache.string(), files, "{}")) state.SkipWithError("install");
    }
    state.counters["files/s"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyAndInstall)->Unit(benchmark::kMillisecond);

void BM_PlainMd5AndCopy(benchmark::State& state) {
    engine::testing::TempDir dir;
    const fs::path cache = dir.path() / "AssetBundles-Cache", bundles = dir.path() / "AssetBundles";
    auto files = WriteCache(cache);
    for (auto _ : state) {
        for (auto& f : files)
            if (GameUtility::GetFileHash((cache / f.name).string()) != f.hash) state.SkipWithError("digest");
        for (auto& f : files) {
            fs::create_directories((bundles / f.name).parent_path());
            fs::copy_file(cache / f.name, bundles / f.name, fs::copy_options::overwrite_existing);
        }
    }
    state.counters["files/s"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainMd5AndCopy)->Unit(benchmark::kMillisecond);

}  // namespace
