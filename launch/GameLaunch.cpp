#include "launch/GameLaunch.h"

#include <nlohmann/json.hpp>

#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleUtility.h"
#include "core/GameUtility.h"
#include "core/Logger.h"
#include "core/LoggerHelper.h"
#include "engine/Engine.h"
#include "engine/Serialization.h"
#include "engine/ui/Canvas.h"
#include "launch/ResourceInstall.h"
#include "scripting/XLuaManager.h"


namespace {

// The configuration asset as a file of the packaged folder. found tells whether the file is there;
// a file that is there but unusable is logged once (the built-in defaults then serve) and not
// looked for elsewhere.
std::shared_ptr<AppConst> ReadConfigFile(const std::string& packagePath, bool& found) {
    found = false;
    const std::string& base = engine::Application::streamingAssetsPath();
    if (base.empty()) return nullptr;
    std::string file = GameUtility::CombinePath(base, packagePath);
    if (!GameUtility::CheckFileExists(file)) return nullptr;
    found = true;
    std::optional<std::string> text = GameUtility::SafeReadAllText(file);
    std::string err = "it cannot be read";
    auto a = text ? AppConst::FromJson(*text, &err) : nullptr;
    if (!a) Logger::LogError("GameLaunch: the configuration " + file + " is not used: " + err + "; the built-in defaults serve");
    return a;
}

}  // namespace

void GameLaunch::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    auto it = f.find("appConst");
    if (it == f.end() || it->is_null()) return;
    if (it->is_object() && it->contains("asset") && (*it)["asset"].is_string()) {
        std::string path = (*it)["asset"].get<std::string>();
        bool found = false;
        appConst = ReadConfigFile(path, found);
        if (!found) appConst = ctx.ResolveAssetAs<AppConst>(*it);
        return;
    }
    if (it->is_object()) {
        std::string err;
        appConst = AppConst::FromJson(it->dump(), &err);
        if (!appConst) ctx.Error("GameLaunch.appConst: " + err);
    }
}

void GameLaunch::Start() { StartCoroutine(Run()); }

engine::Routine GameLaunch::InitAppConfig() {
    if (appConst) {
        AppConst::LuaByteCode = appConst->useLuaByteCode;
        AppConst::xxteakey = appConst->xxtea_key;
        AppConst::publickey = appConst->public_key;
        AppConst::LuaEncrypt = appConst->encryptMode;
        AppConst::ABEncryptKey = appConst->AssetBundleEncryptKey;
    } else {
        Logger::LogWarning("没有配置AppConst.asset,请从[Tools/Config/创建AppConst配置文件]创建,并且拖到GameLaunch上");
    }
    co_return;
}

engine::Routine GameLaunch::Run() {
    using AssetBundles::AssetBundleManager;

    // Step 1: screen fit, frame rate, configuration copies.
    step_ = 1;
    if (engine::GameObject* layer = engine::GameObject::Find("UIRoot/LuanchLayer")) {
        auto* scaler = layer->GetComponent<engine::CanvasScaler>();
        if (scaler && appConst) GameUtility::InitScreenMacthMode(scaler, appConst->Resolution);
    }
    engine::Application::set_targetFrameRate(60);
    {
        // (waits are made first and then awaited: GCC 12 destroys a temporary awaited in place twice)
        engine::Routine config = InitAppConfig();
        co_await std::move(config);
    }
    co_await engine::NextFrame{};

    // Step 2: the log relay, then the asset service with its manifest and path map.
    step_ = 2;
    LoggerHelper::Instance()->Startup();
    // An update cut short leaves the previous bundles or the complete new ones, never a mix.
    ResourceInstall::Recover(AssetBundles::AssetBundleUtility::GetPersistentDataPath());
    AssetBundleManager::Instance()->SetAssetBundleEncryptKey(AppConst::ABEncryptKey);
    {
        engine::Routine init = AssetBundleManager::Instance()->Initialize();
        co_await std::move(init);
    }

    // Step 3: the Lua host (reads the copies of step 1), then the script bundle, resident.
    step_ = 3;
    XLuaManager::Instance()->Startup();
    std::string luaBundle = XLuaManager::Instance()->AssetbundleName();
    AssetBundleManager::Instance()->SetAssetBundleResident(luaBundle, true);
    AssetBundles::BaseAssetBundleAsyncLoader* loader = AssetBundleManager::Instance()->LoadAssetBundleAsync(luaBundle);
    if (loader) {
        engine::WaitUntil loaded = loader->Wait();
        co_await std::move(loaded);
    }
    // The entry runs in a frame after the one in which the load reported done.
    co_await engine::NextFrame{};

    // Step 4: release the loader, then the common module and the game's entry.
    step_ = 4;
    if (loader) loader->Dispose();
    XLuaManager::Instance()->OnInit();
    XLuaManager::Instance()->StartGame();
    co_await engine::NextFrame{};
    step_ = 5;
}
