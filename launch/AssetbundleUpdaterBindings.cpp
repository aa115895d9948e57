// Script access to the resource updater: its start step, TestHotfix and the entries to download.
#include <map>
#include <memory>
#include <string>

#include "launch/AssetbundleUpdater.h"
#include "binding/LuaEnv.h"
#include "launch/LaunchModule.h"

namespace {

// The start step as scripts get it: made, not run.
class PendingRoutine {
public:
    explicit PendingRoutine(engine::Routine r) : routine_(std::move(r)) {}

private:
    engine::Routine routine_;
};

using PatchTable = std::map<std::string, PatchManifest::PatchPtr>;

PatchTable GetPatches(AssetbundleUpdater& u) {
    PatchTable t;
    for (auto& [name, p] : u.patches) t[name] = p;
    return t;
}

void SetPatches(AssetbundleUpdater& u, PatchTable t) {
    u.patches.Clear();
    for (auto& [name, p] : t) u.patches.Put(name, p);
}

}  // namespace

static void BindPatchClass() {
    lua::Class<PatchManifest::Patch>("PatchManifest.Patch")
        .CtorFn([] { return std::make_shared<PatchManifest::Patch>(); })
        .Field("name", &PatchManifest::Patch::name)
        .Field("size", &PatchManifest::Patch::size)
        .Field("hash", &PatchManifest::Patch::hash);
}

// What StartGame hands back: a routine the scripts wait for.
static void BindAssetbundleUpdaterRoutineClass() { lua::Class<PendingRoutine>("AssetbundleUpdaterRoutine"); }

static void BindAssetbundleUpdaterClass() {
    lua::Class<AssetbundleUpdater>("AssetbundleUpdater")
        .Base<engine::MonoBehaviour>()
        .Method("TestHotfix", &AssetbundleUpdater::TestHotfix)
        .Method("StartCheckUpdate", &AssetbundleUpdater::StartCheckUpdate)
        .Method("StartGame", [](AssetbundleUpdater& u) { return std::make_shared<PendingRoutine>(u.StartGame()); })
        .Property("patches", &GetPatches, &SetPatches);
}

void BindAssetbundleUpdaterClasses() {
    BindPatchClass();
    BindAssetbundleUpdaterRoutineClass();
    BindAssetbundleUpdaterClass();
}
