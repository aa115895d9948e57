// Lua bindings of the asset bundle service, its requests and loaders, the path map, the manifest,
// the bundle utilities, and the engine's bundle, text asset and sprite atlas types.
#include <optional>

#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetsPathMapping.h"
#include "assets/Manifest.h"
#include "assets/ResourceAsyncOperation.h"
#include "engine/AssetBundle.h"
#include "engine/SpriteAtlas.h"
#include "binding/LuaEnv.h"
#include "assets/AssetsModule.h"

namespace AssetBundles {
namespace {

// Initialize and Cleanup run on the service; scripts wait until isDone.
class ServiceRoutine {
public:
    explicit ServiceRoutine(std::shared_ptr<engine::Coroutine> c) : c_(std::move(c)) {}
    bool IsDone() const { return !c_ || c_->done(); }

private:
    std::shared_ptr<engine::Coroutine> c_;
};

std::shared_ptr<ServiceRoutine> Run(AssetBundleManager& m, engine::Routine r) {
    return std::make_shared<ServiceRoutine>(m.StartCoroutine(std::move(r)));
}

std::optional<std::string> NoneWhenEmpty(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

// The map's answer as the scripts get it: both outputs nil for a path the map does not hold.
template <class Map>
bool MapOut(const Map& m, const std::string& path, std::optional<std::string>& bundle, std::optional<std::string>& asset) {
    std::string b, a;
    const bool mapped = m.MapAssetPath(path, b, a);
    bundle = mapped ? std::optional<std::string>(std::move(b)) : std::nullopt;
    asset = mapped ? std::optional<std::string>(std::move(a)) : std::nullopt;
    return mapped;
}

AssetAsyncLoader* AsAssetLoader(BaseAssetAsyncLoader* l) { return static_cast<AssetAsyncLoader*>(l); }
AssetBundleAsyncLoader* AsBundleLoader(BaseAssetBundleAsyncLoader* l) { return static_cast<AssetBundleAsyncLoader*>(l); }

}  // namespace
}  // namespace AssetBundles

using namespace AssetBundles;
using engine::AssetBundle;

static void BindHash128Class() {
    lua::Class<engine::Hash128>("Engine.Hash128")
        .Ctor<>()
        .Property("isValid", [](const engine::Hash128& h) { return h.isValid(); })
        .Method("ToString", [](const engine::Hash128& h) { return h.ToString(); })
        .Static("Parse", [](const std::string& hex) {
            engine::Hash128 h;
            engine::Hash128::Parse(hex, h);
            return h;
        })
        .Meta("__eq", [](const engine::Hash128& a, const engine::Hash128& b) { return a == b; })
        .Meta("__tostring", [](const engine::Hash128& h) { return h.ToString(); });
}

static void BindTextAssetClass() {
    lua::Class<engine::TextAsset>("Engine.TextAsset")
        .Base<engine::Object>()
        .Property("text", [](engine::TextAsset& t) { return t.text(); })
        .Property("bytes", [](engine::TextAsset& t) { return t.bytes(); });
}

static void BindSpriteAtlasClass() {
    lua::Class<engine::SpriteAtlas>("Engine.U2D.SpriteAtlas")
        .Base<engine::Object>()
        .Property("spriteCount", &engine::SpriteAtlas::spriteCount)
        .Method("GetSprite", [](engine::SpriteAtlas& a, const std::string& name) { return a.GetSprite(name); })
        .Method("GetSprites", [](engine::SpriteAtlas& a) { return a.GetSprites(); });
}

static void BindAssetBundleManifestClass() {
    lua::Class<engine::AssetBundleManifest>("Engine.AssetBundleManifest")
        .Base<engine::Object>()
        .Method("GetAllAssetBundles", &engine::AssetBundleManifest::GetAllAssetBundles)
        .Method("GetAllAssetBundlesWithVariant", &engine::AssetBundleManifest::GetAllAssetBundlesWithVariant)
        .Method("GetAllDependencies", &engine::AssetBundleManifest::GetAllDependencies)
        .Method("GetDirectDependencies", &engine::AssetBundleManifest::GetDirectDependencies)
        .Method("GetAssetBundleHash", &engine::AssetBundleManifest::GetAssetBundleHash);
}

static void BindAssetBundleClass() {
    lua::Class<AssetBundle>("Engine.AssetBundle")
        .Base<engine::Object>()
        .Method("Contains", [](AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name, lua::TypeArg type) {
            return b.LoadAsset(name, type.name);
        })
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Method("LoadAllAssets", &AssetBundle::LoadAllAssets)
        .Method("Unload", &AssetBundle::Unload)
        .Property("isUnloaded", &AssetBundle::isUnloaded);
}

static void BindServiceRoutineClass() {
    lua::Class<ServiceRoutine>("AssetBundles.ServiceRoutine")
        .Method("IsDone", &ServiceRoutine::IsDone)
        .Property("isDone", &ServiceRoutine::IsDone);
}

static void BindResourceAsyncOperationClass() {
    lua::Class<ResourceAsyncOperation>("AssetBundles.ResourceAsyncOperation")
        .Method("IsDone", &ResourceAsyncOperation::IsDone)
        .Method("Progress", &ResourceAsyncOperation::Progress)
        .Method("Update", &ResourceAsyncOperation::Update)
        .Method("Dispose", &ResourceAsyncOperation::Dispose)
        .Property("isDone", &ResourceAsyncOperation::isDone)
        .Property("progress", &ResourceAsyncOperation::progress);
}

static void BindResourceWebRequesterClass() {
    lua::Class<ResourceWebRequester>("AssetBundles.ResourceWebRequester")
        .Base<ResourceAsyncOperation>()
        .Static("Get", &ResourceWebRequester::Get)
        .Static("Recycle", &ResourceWebRequester::Recycle)
        .Method("Init", &ResourceWebRequester::Init, lua::Defaults(lua::none))
        .Method("Start", &ResourceWebRequester::Start)
        .Property("Sequence", &ResourceWebRequester::Sequence)
        .Property("noCache", &ResourceWebRequester::noCache)
        .Property("assetbundleName", [](ResourceWebRequester& r) { return r.assetbundleName(); })
        .Property("url", [](ResourceWebRequester& r) { return r.url(); })
        .Property("assetbundle", [](ResourceWebRequester& r) { return r.assetbundle(); })
        .Property("bytes", [](ResourceWebRequester& r) { return r.bytes(); })
        .Property("text", &ResourceWebRequester::text)
        .Property("error", [](ResourceWebRequester& r) { return NoneWhenEmpty(r.error()); });
}

static void BindBaseAssetBundleAsyncLoaderClass() {
    lua::Class<BaseAssetBundleAsyncLoader>("AssetBundles.BaseAssetBundleAsyncLoader")
        .Base<ResourceAsyncOperation>()
        .Property("assetbundleName", [](BaseAssetBundleAsyncLoader& l) { return l.assetbundleName(); })
        .Property("assetbundle", [](BaseAssetBundleAsyncLoader& l) { return l.assetbundle(); });
}

static void BindAssetBundleAsyncLoaderClass() {
    lua::Class<AssetBundleAsyncLoader>("AssetBundles.AssetBundleAsyncLoader")
        .Base<BaseAssetBundleAsyncLoader>()
        .Static("Get", &AssetBundleAsyncLoader::Get)
        .Static("Recycle", &AssetBundleAsyncLoader::Recycle)
        .Method("Init", [](AssetBundleAsyncLoader& l, const std::string& name, std::optional<std::vector<std::string>> deps) {
            l.Init(name, deps ? &*deps : nullptr);
        })
        .Property("Sequence", &AssetBundleAsyncLoader::Sequence);
}

static void BindBaseAssetAsyncLoaderClass() {
    lua::Class<BaseAssetAsyncLoader>("AssetBundles.BaseAssetAsyncLoader")
        .Base<ResourceAsyncOperation>()
        .Property("asset", [](BaseAssetAsyncLoader& l) { return l.asset(); });
}

static void BindAssetAsyncLoaderClass() {
    lua::Class<AssetAsyncLoader>("AssetBundles.AssetAsyncLoader")
        .Base<BaseAssetAsyncLoader>()
        .Static("Get", &AssetAsyncLoader::Get)
        .Static("Recycle", &AssetAsyncLoader::Recycle)
        .Method("Init", [](AssetAsyncLoader& l, const std::string& name, BaseAssetBundleAsyncLoader* loader) {
            l.Init(name, loader);
        })
        .Method("Init", [](AssetAsyncLoader& l, const std::string& name, std::shared_ptr<engine::Object> asset) {
            l.Init(name, std::move(asset));
        })
        .Property("Sequence", &AssetAsyncLoader::Sequence)
        .Property("AssetName", [](AssetAsyncLoader& l) { return l.AssetName(); });
}

static void BindAssetsPathMappingClass() {
    lua::Class<AssetsPathMapping>("AssetBundles.AssetsPathMapping")
        .CtorFn([] { return std::make_shared<AssetsPathMapping>(); })
        .Method("Initialize", &AssetsPathMapping::Initialize)
        .Method("MapAssetPath", &MapOut<AssetsPathMapping>)
        .Method("GetAllAssetNames", [](AssetsPathMapping& m, const std::string& b) { return m.GetAllAssetNames(b); })
        .Method("GetAssetBundleName", [](AssetsPathMapping& m, const std::string& a) { return NoneWhenEmpty(m.GetAssetBundleName(a)); })
        .Property("AssetbundleName", [](AssetsPathMapping& m) { return m.AssetbundleName(); })
        .Property("AssetName", [](AssetsPathMapping& m) { return m.AssetName(); });
}

static void BindManifestClass() {
    lua::Class<Manifest>("AssetBundles.Manifest")
        .CtorFn([] { return std::make_shared<Manifest>(); })
        .Method("LoadFromAssetbundle", [](Manifest& m, std::shared_ptr<AssetBundle> b) { m.LoadFromAssetbundle(b); })
        .Method("SaveBytes", &Manifest::SaveBytes)
        .Method("SaveToDiskCahce", &Manifest::SaveToDiskCahce)
        .Method("GetAssetBundleHash", &Manifest::GetAssetBundleHash)
        .Method("GetAllAssetBundleNames", [](Manifest& m) { return m.GetAllAssetBundleNames(); })
        .Method("GetAllAssetBundlesWithVariant", [](Manifest& m) { return m.GetAllAssetBundlesWithVariant(); })
        .Method("GetAllDependencies", &Manifest::GetAllDependencies)
        .Method("GetDirectDependencies", &Manifest::GetDirectDependencies)
        .Method("CompareTo", [](Manifest& m, std::shared_ptr<Manifest> other) {
            return other ? m.CompareTo(*other) : std::vector<std::string>{};
        })
        .Property("assetbundleManifest", [](Manifest& m) { return m.assetbundleManifest(); })
        .Property("AssetbundleName", [](Manifest& m) { return m.AssetbundleName(); })
        .Property("Length", &Manifest::Length);
}

static void BindAssetBundleUtilityClass() {
    lua::Class<AssetBundleUtility>("AssetBundles.AssetBundleUtility")
        .Static("GetStreamingAssetsFilePath", &AssetBundleUtility::GetStreamingAssetsFilePath, lua::Defaults(lua::none))
        .Static("GetStreamingAssetsDataPath", &AssetBundleUtility::GetStreamingAssetsDataPath, lua::Defaults(lua::none))
        .Static("GetPersistentFilePath", &AssetBundleUtility::GetPersistentFilePath, lua::Defaults(lua::none))
        .Static("GetPersistentDataPath", &AssetBundleUtility::GetPersistentDataPath, lua::Defaults(lua::none))
        .Static("CheckPersistentFileExsits", &AssetBundleUtility::CheckPersistentFileExsits)
        .Static("GetAssetBundleFileUrl", &AssetBundleUtility::GetAssetBundleFileUrl)
        .Static("AssetBundlePathToAssetBundleName", [](const std::string& p) {
            return NoneWhenEmpty(AssetBundleUtility::AssetBundlePathToAssetBundleName(p));
        })
        .Static("PackagePathToAssetsPath", &AssetBundleUtility::PackagePathToAssetsPath)
        .Static("IsPackagePath", [](const std::string& p) { return AssetBundleUtility::IsPackagePath(p); })
        .Static("AssetsPathToPackagePath", &AssetBundleUtility::AssetsPathToPackagePath);
}

static void BindAssetBundleManagerClass() {
    using M = AssetBundleManager;
    lua::Class<M>("AssetBundles.AssetBundleManager")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("SetAssetBundleEncryptKey", &M::SetAssetBundleEncryptKey)
        .Method("TestHotfix", &M::TestHotfix)
        .Method("Initialize", [](M& m) { return Run(m, m.Initialize()); })
        .Method("Cleanup", [](M& m) { return Run(m, m.Cleanup()); })
        .Method("SetAssetBundleResident", &M::SetAssetBundleResident)
        .Method("IsAssetBundleResident", &M::IsAssetBundleResident)
        .Method("IsAssetBundleLoaded", &M::IsAssetBundleLoaded)
        .Method("GetAssetBundleCache", &M::GetAssetBundleCache)
        .Method("IsAssetLoaded", &M::IsAssetLoaded)
        .Method("GetAssetCache", &M::GetAssetCache)
        .Method("AddAssetCache", &M::AddAssetCache)
        .Method("RemoveAssetCache", &M::RemoveAssetCache)
        .Method("AddAssetbundleAssetsCache", &M::AddAssetbundleAssetsCache, lua::Defaults(lua::none))
        .Method("ClearAssetsCache", &M::ClearAssetsCache)
        .Method("GetAssetBundleAsyncCreater", &M::GetAssetBundleAsyncCreater)
        .Method("LoadAssetBundleAsync", [](M& m, const std::string& n) { return AsBundleLoader(m.LoadAssetBundleAsync(n)); })
        .Method("DownloadWebResourceAsync", &M::DownloadWebResourceAsync)
        .Method("DownloadManifestAsync", &M::DownloadManifestAsync)
        .Method("DownloadAssetFileAsync", &M::DownloadAssetFileAsync)
        .Method("DownloadAssetBundleAsync", &M::DownloadAssetBundleAsync)
        .Method("RequestAssetFileAsync", &M::RequestAssetFileAsync, lua::Defaults(lua::none))
        .Method("RequestAssetBundleAsync", &M::RequestAssetBundleAsync)
        .Method("TryUnloadAsset", &M::TryUnloadAsset, lua::Defaults(lua::none))
        .Method("TryUnloadAssetBundle", &M::TryUnloadAssetBundle)
        .Method("UnloadUnusedAssetBundle", &M::UnloadUnusedAssetBundle, lua::Defaults(lua::none, lua::none))
        .Method("UnloadAllUnusedResidentAssetBundles", &M::UnloadAllUnusedResidentAssetBundles,
                lua::Defaults(lua::none, lua::none))
        .Method("MapAssetPath", &MapOut<M>)
        .Method("IsCacheRes", [](M& m, const std::string& path, lua::TypeArg) { return m.IsCacheRes(path); })
        .Method("IsCacheRes", [](M& m, const std::string& path) { return m.IsCacheRes(path); })
        .Method("LoadAssetAsync", [](M& m, const std::string& path, lua::TypeArg type) {
            return AsAssetLoader(m.LoadAssetAsync(path, type.name));
        })
        .Method("LoadAssetAsync", [](M& m, const std::string& path) { return AsAssetLoader(m.LoadAssetAsync(path)); })
        .StaticProperty("ManifestBundleName", [] { return M::ManifestBundleName(); })
        .Property("ManifestBundleName", [](M&) { return M::ManifestBundleName(); })
        .Property("curManifest", [](M& m) { return m.curManifest(); })
        .Property("DownloadUrl", [](M& m) { return m.DownloadUrl(); })
        .Property("ManifestUrl", [](M& m) { return m.ManifestUrl(); })
        .Property("IsProsessRunning", &M::IsProsessRunning);
}

void BindAssetClasses() {
    BindHash128Class();
    BindTextAssetClass();
    BindSpriteAtlasClass();
    BindAssetBundleManifestClass();
    BindAssetBundleClass();
    BindServiceRoutineClass();
    BindResourceAsyncOperationClass();
    BindResourceWebRequesterClass();
    BindBaseAssetBundleAsyncLoaderClass();
    BindAssetBundleAsyncLoaderClass();
    BindBaseAssetAsyncLoaderClass();
    BindAssetAsyncLoaderClass();
    BindAssetsPathMappingClass();
    BindManifestClass();
    BindAssetBundleUtilityClass();
    BindAssetBundleManagerClass();
}
