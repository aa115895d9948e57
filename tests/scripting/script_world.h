#pragma once
// A world for the binding components: a fresh engine, the Lua host with its script modules served
// from memory in place of the Lua bundle, a screen, and a script-side event log (the global
// `events`, appended to by `note(...)`).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "tests/support/Testing.h"
#include "tests/support/LuaStackCheck.h"
#include "tests/support/UiObjects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "core/AppConst.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"

namespace scripttest {

using namespace engine;
using Strings = std::vector<std::string>;

// Script modules by name ("UI.Panel"), as the Lua bundle's cache would hold them.
class ModuleSource : public LuaScriptSource {
public:
    std::map<std::string, std::string> modules;
    static std::string Path(std::string name) {
        for (auto& c : name) if (c == '.') c = '/';
        return "Lua/" + name + ".lua.bytes";
    }
    bool MapAssetPath(const std::string& assetPath, std::string& bundle, std::string& asset) override {
        for (auto& [name, text] : modules)
            if (Path(name) == assetPath) {
                bundle = "lua.assetbundle";
                asset = assetPath;
                return true;
            }
        return false;
    }
    std::optional<std::string> CachedTextBytes(const std::string& assetName) override {
        for (auto& [name, text] : modules) if (Path(name) == assetName) return text;
        return std::nullopt;
    }
};

class ScriptWorld : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    std::shared_ptr<ModuleSource> source = std::make_shared<ModuleSource>();
    std::map<std::string, std::string>& modules = source->modules;
    lua::Env* env = nullptr;  // the host's environment

    void SetUp() override {
        AppConst::ResetCopies();
        AppConst::LuaEncrypt = EncryptMode::NONE;  // plain modules
        LuaScriptSource::Set(source);
        env = XLuaManager::Instance()->GetLuaEnv();
        ASSERT_NE(env, nullptr);
        LuaBehaviour::lastGCTime = 0;
        Input::Reset();
        Screen::SetSize(1000, 1000);
        Time::set_fixedDeltaTime(1.0f / 60.0f);
        InstallNote();
    }
    // The script-side log in the host's current environment.
    void InstallNote() {
        env = XLuaManager::Instance()->GetLuaEnv();
        Run(R"(
            events = {}
            function note(...)
                local parts = {}
                for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
                events[#events + 1] = table.concat(parts, " ")
            end)");
    }
    void TearDown() override {
        // The engine log of a failed case helps to read it.
        if (HasFailure())
            for (auto& m : logs.all()) std::cerr << "log: " << m << "\n";
        Engine::Reset();
        LuaScriptSource::Set(nullptr);
        AppConst::ResetCopies();
    }

    void Run(const std::string& code) { env->DoString(code, "test"); }
    Strings Events() {
        auto t = env->GetGlobal<lua::Table>("events");
        Strings out;
        for (int i = 1;; ++i) {
            if (!t.Has(i)) break;
            out.push_back(t.Get<std::string>(i));
        }
        return out;
    }
    Strings Take() {
        Strings e = Events();
        Run("events = {}");
        return e;
    }
    GameObject* Load(const std::string& json) {
        std::string err;
        GameObject* go = InstantiateFromJson(nlohmann::json::parse(json), nullptr, &err);
        EXPECT_NE(go, nullptr) << err;
        return go;
    }
    void Frames(int n = 1) { world.Frames(n); }

    // UI: an event system, and an overlay canvas with a raycaster.
    Canvas* MakeUi() {
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        auto* go = GameObject::Create("Canvas");
        auto* c = go->AddComponent<Canvas>();
        go->AddComponent<GraphicRaycaster>();
        return c;
    }
    GameObject* MakeImage(const char* name, Transform* parent, float cx, float cy, float w, float h) {
        return glyph_test::MakeImage(name, parent, cx, cy, w, h);
    }
    void Click(float x, float y) {
        Input::InjectPointerDown({x, y});
        Input::InjectPointerUp({x, y});
        Frames(1);
    }
};

}  // namespace scripttest
