// The configuration asset from outside, as the launch reads it: the packaged file
// "Config/AppConst.asset" (and the same text as a bundle record). A text that reads is written
// back and read again to the same record; one that does not read says why and leaves nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AppConst.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "launch/GameLaunch.h"
#include "support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::testing::ScopedEngine& eng = FuzzEngine();
    static engine::GameObject* holder = [] {
        engine::Debug::SetEcho(false);
        return engine::GameObject::Create("LuanchLayer", nullptr);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string error;
    auto a = AppConst::FromJson(text, &error);
    if (!a && error.empty()) std::abort();
    if (a) {
        const std::string written = a->ToJson();
        std::string again;
        auto b = AppConst::FromJson(written, &again);
        if (!b || b->ToJson() != written) std::abort();
    }

    // As the launch component reads it from the packaged folder.
    const std::filesystem::path file = std::filesystem::path(eng.packaged()) / "Config" / "AppConst.asset";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    auto* launch = holder->AddComponent<GameLaunch>();
    engine::SerializationContext ctx(holder, "fuzz");
    launch->Deserialize(nlohmann::json{{"appConst", {{"asset", "Config/AppConst.asset"}}}}, ctx);
    if (launch->appConst && launch->appConst->ToJson().empty()) std::abort();
    engine::Object::DestroyImmediate(launch);

    // As a record of a bundle.
    engine::AssetBundleWriter w;
    w.Add("Assets/AssetsPackage/Config/AppConst.asset", engine::AssetType::Record,
          std::vector<uint8_t>(data, data + size));
    std::string why;
    auto bundle = engine::AssetBundle::LoadFromMemory(w.Write(), &why);
    if (!bundle) std::abort();
    (void)bundle->LoadAsset("Assets/AssetsPackage/Config/AppConst.asset");
    bundle->Unload(true);
    return 0;
}
