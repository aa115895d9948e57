// 1,000 small bundles in one dependency chain: loaded through the asset bundle service (five reads
// a frame, reference counts, asset caching, delayed unloads) against reading the same files raw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/AssetBundleManager.h"
#include "engine/AssetBundle.h"
#include "tests/support/Testing.h"

namespace {

constexpr int kBundles = 1000;

// Name(7) gives "chain/b0007.assetbundle". The buffer holds any int: 7 characters, at most 11 for
// the number, 12 for the ending and the final null make 31.
std::string Name(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "chain/b%04d.assetbundle", i);
    return buf;
}

void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // Opening a stream does not create missing folders, and the bundle names contain one.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Read(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bundle i holds "Chain/<i>.txt" and depends on bundle i - 1; plus the manifest and the path map.
void WriteChain(const std::filesystem::path& dir) {
    std::vector<engine::AssetBundleManifest::Entry> entries;
    std::string map;
    for (int i = 0; i < kBundles; ++i) {
        std::string pkg = "Chain/" + std::to_string(i) + ".txt";
        std::string body = "payload of bundle " + std::to_string(i);
        engine::AssetBundleWriter w;
        w.Add("Assets/AssetsPackage/" + pkg, engine::AssetType::Text, {body.begin(), body.end()});
        auto bytes = w.Write();
        Write(dir / Name(i), bytes);
        // The hash covers the exact bytes written to disk. Bundle 0 has no dependency and ends the
        // chain, so bundle 999 leads to all the others.
        entries.push_back({Name(i), engine::Hash128::Compute(bytes.data(), bytes.size()),
                           i > 0 ? std::vector<std::string>{Name(i - 1)} : std::vector<std::string>{}});
        // Adds a line such as "chain/b0007.assetbundle,Chain/7.txt", tying the bundle to its asset
        // path.
        map += Name(i) + "," + pkg + "\n";
    }
    std::string manifest = engine::AssetBundleManifest(entries).ToJson();
    engine::AssetBundleWriter m;
    m.Add("AssetBundleManifest", engine::AssetType::Manifest, {manifest.begin(), manifest.end()});
    Write(dir / "AssetBundles", m.Write());
    engine::AssetBundleWriter p;
    p.Add("Assets/AssetsPackage/AssetsMap.bytes", engine::AssetType::Text, {map.begin(), map.end()});
    Write(dir / "assetsmap_bytes.assetbundle", p.Write());
}

// Argument 0: a fresh install (no writable bundle folder). 1: after an update that put copies of
// every hundredth bundle in the writable folder, so every bundle's copy is looked up on its own.
void BM_ServiceLoadsChain(benchmark::State& state) {
    engine::testing::ScopedEngine world;
    engine::Debug::SetEcho(false);
    const std::filesystem::path packaged = std::filesystem::path(world.packaged()) / "AssetBundles";
    WriteChain(packaged);
    if (state.range(0) == 1)
        for (int i = 0; i < kBundles; i += 100) {
            // Makes 10 copies, of bundles 0, 100 and so on up to 900, before the service is
            // initialised.
            const std::filesystem::path copy = std::filesystem::path(world.writable()) / "AssetBundles" / Name(i);
            std::filesystem::create_directories(copy.parent_path());
            std::filesystem::copy_file(packaged / Name(i), copy);
        }
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    // Initialisation is a coroutine that advances as frames run. It is finished before the timed
    // loop, so its cost is not measured.
    auto init = mgr->StartCoroutine(mgr->Initialize());
    while (!init->done()) world.Frames(1);
    int frames = 0;
    for (auto _ : state) {
        // Asking for the last asset pulls in the whole chain through its dependencies. At five
        // reads a frame, 1,000 bundles need at least 200 frames.
        auto* loader = mgr->LoadAssetAsync("Chain/" + std::to_string(kBundles - 1) + ".txt");
        while (!loader->IsDone()) {
            world.Frames(1);
            ++frames;
        }
        benchmark::DoNotOptimize(loader->asset());
        loader->Dispose();
        mgr->TryUnloadAssetBundle("Chain/" + std::to_string(kBundles - 1) + ".txt");
        world.Frames(1);  // the delayed unloads
        // Each iteration has to start with nothing loaded, or the next one would measure less
        // work. Bundle 0 is the far end of the chain, so its absence shows that the unloading went
        // all the way down.
        if (!mgr->referenceCounts().empty() || mgr->IsAssetBundleLoaded(Name(0))) state.SkipWithError("not released");
    }
    // Frames are summed over the whole run, and the flag divides by the iterations, giving frames
    // per load. The bundle count below is per iteration, so its flag multiplies by the iterations
    // before dividing by the time.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["bundles/s"] = benchmark::Counter(kBundles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ServiceLoadsChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lower bound for the service: the same files with no parsing, references or frames. They are
// written once, outside the timed loop.
void BM_RawReadChain(benchmark::State& state) {
    engine::testing::TempDir dir;
    WriteChain(dir.path());
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 0; i < kBundles; ++i) total += Read(dir.path() / Name(i)).size();
        // Using the total keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(total);
    }
    state.counters["bundles/s"] = benchmark::Counter(kBundles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RawReadChain)->Unit(benchmark::kMillisecond);

// Adds opening each bundle and fetching its asset to the raw read, so the gap to the service's
// figure is the cost of its bookkeeping and frames. One bundle is open at a time.
void BM_RawReadAndOpenChain(benchmark::State& state) {
    engine::testing::TempDir dir;
    WriteChain(dir.path());
    for (auto _ : state) {
        for (int i = 0; i < kBundles; ++i) {
            auto b = engine::AssetBundle::LoadFromMemory(Read(dir.path() / Name(i)));
            // A bundle is asked directly here, so the name needs the full prefix that WriteChain
            // stored; the service takes the short path.
            benchmark::DoNotOptimize(b->LoadAsset("Assets/AssetsPackage/Chain/" + std::to_string(i) + ".txt"));
            b->Unload(false);
        }
    }
    state.counters["bundles/s"] = benchmark::Counter(kBundles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RawReadAndOpenChain)->Unit(benchmark::kMillisecond);

}  // namespace

