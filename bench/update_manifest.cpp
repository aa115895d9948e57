// A server manifest of 100,000 entries (about 13 MB), read, sized and verified as the resource
// updater does it, against a plain parse of the same JSON text into a document.
//
// The update: half the entries changed since the installed manifest (the other half listed by
// nothing, so that sizing looks for them among the endings of every listed name), nothing in the
// cache folder yet, so verification finds every changed entry missing and lists it again. That is
// the bookkeeping of each step; hashing downloaded files is left out (it is the same work, one file
// at a time, whatever the manifest's size).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameUtility.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "launch/AssetbundleUpdater.h"
#include "launch/PatchManifest.h"
#include "tests/support/Testing.h"

namespace {

constexpr int kEntries = 100000;

std::string Name(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "group%03d/sub%02d/b%06d.assetbundle", i % 500, i % 37, i);
    return buf;
}

// The server's manifest and the installed one (every other entry with the server's digest).
struct Manifests {
    std::string serverText;
    PatchManifest installed;
    Manifests() {
        PatchManifest server;
        server.build = "2";
        server.version = "2.0.0";
        server.svnVersion = "202";
        for (int i = 0; i < kEntries; ++i) {
            auto p = std::make_shared<PatchManifest::Patch>();
            p->name = Name(i);
            p->size = 1000 + (i * 7919) % 500000;
            p->hash = GameUtility::GetHashWithString(p->name);
            server.UpdateAsset(p);
            auto mine = std::make_shared<PatchManifest::Patch>(*p);
            if (i % 2) mine->hash = GameUtility::GetHashWithString(p->name + " old");
            installed.UpdateAsset(mine);
        }
        serverText = server.ToJson();
    }
};

const Manifests& Data() {
    static const Manifests m;
    return m;
}

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = Data().serverText;
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_ReadManifest(benchmark::State& state) {
    const std::string& text = Data().serverText;
    for (auto _ : state) {
        PatchManifest m;
        if (!m.FromJson(text)) state.SkipWithError("read");
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ReadManifest)->Unit(benchmark::kMillisecond);

void BM_ReadSizeAndVerify(benchmark::State& state) {
    const Manifests& data = Data();
    engine::testing::ScopedEngine eng;
    engine::Debug::SetEcho(false);
    for (auto _ : state) {
        auto* updater = engine::GameObject::Create("Updater")->AddComponent<AssetbundleUpdater>();
        // Read.
        if (!updater->remoteManifest->FromJson(data.serverText)) state.SkipWithError("read");
        // Size what changed.
        updater->patches = data.installed.CompareTo(*updater->remoteManifest);
        for (auto& [name, p] : updater->patches) updater->AddFileToDownloadList(name);
        updater->StartCoroutine(updater->GetDownloadAssetBundlesSize());
        // Verify: every changed entry missing from the cache, listed again; the routine then waits
        // for a download pass, which is not part of this.
        updater->StartCoroutine(updater->VerifyUpdateFiles());
        if (updater->downloadSize <= 0 || updater->needDownloadList.size() != kEntries / 2) state.SkipWithError("sizes");
        state.PauseTiming();
        updater->StopAllCoroutines();
        updater->isDownloading = false;
        engine::Object::Destroy(updater->gameObject());
        eng.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadSizeAndVerify)->Unit(benchmark::kMillisecond);

}  // namespace
