#pragma once
// A world for the binding components: a fresh engine, a Lua environment standing in for the Lua
// host's (modules served from texts), a screen with an event system, and a script-side event log
// (the global `events`, appended to by `note(...)`).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/Testing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaHostLink.h"
#include "scripting/lua/LuaEnv.h"

namespace scripttest {

using namespace engine;
using Strings = std::vector<std::string>;

class ScriptWorld : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    std::unique_ptr<lua::Env> env;
    std::map<std::string, std::string> modules;

    void SetUp() override {
        env = lua::Env::Create();
        ASSERT_NE(env, nullptr);
        env->AddLoader([this](std::string& name) -> std::optional<std::string> {
            auto it = modules.find(name);
            if (it == modules.end()) return std::nullopt;
            return it->second;
        });
        scripting::SetHostLuaEnvProvider([this]() -> lua::Env* { return env.get(); });
        LuaBehaviour::lastGCTime = 0;
        Input::Reset();
        Screen::SetSize(1000, 1000);
        Time::set_fixedDeltaTime(1.0f / 60.0f);
        Run(R"(
            events = {}
            function note(...)
                local parts = {}
                for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
                events[#events + 1] = table.concat(parts, " ")
            end)");
    }
    void TearDown() override {
        scripting::SetHostLuaEnvProvider(nullptr);
        Engine::Reset();
        env.reset();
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
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        go->AddComponent<Image>();
        rt->set_sizeDelta({w, h});
        rt->set_position({cx, cy, 0});
        return go;
    }
    void Click(float x, float y) {
        Input::InjectPointerDown({x, y});
        Input::InjectPointerUp({x, y});
        Frames(1);
    }
};

}  // namespace scripttest
