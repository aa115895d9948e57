// Frame cost of script objects bound through LuaBehaviour (with and without a per-frame function)
// and of one pointer click through a TouchEventCallLua relay and the input module.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/Application.h"
#include "tests/support/MemoryScriptSource.h"
#include "tests/support/Testing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "core/AppConst.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaScriptSource.h"
#include "scripting/UIEventRelays.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"

namespace {

using namespace engine;

// Sets up the engine and an in-memory script source for one benchmark run. Members are destroyed
// after the destructor's body has run, so the global script source is cleared while the engine and
// the modules still exist.
struct World {
    engine::testing::ScopedEngine engine;
    std::shared_ptr<engine::testing::MemoryScriptSource> modules = std::make_shared<engine::testing::MemoryScriptSource>();
    World() {
        Debug::SetEcho(false);
        AppConst::ResetCopies();
        // The modules below are plain Lua text, so they must be read without decryption.
        AppConst::LuaEncrypt = EncryptMode::NONE;
        // Busy has an Update that does almost nothing, so its figure is mostly the cost of
        // reaching Lua; Idle returns a table with no Update at all.
        modules->texts["Lua/Busy.lua.bytes"] =
            "return { New = function() return { n = 0, Update = function(self) self.n = self.n + 1 end } end }";
        modules->texts["Lua/Idle.lua.bytes"] = "return { New = function() return {} end }";
        LuaScriptSource::Set(modules);
        XLuaManager::Instance();
    }
    ~World() { LuaScriptSource::Set(nullptr); }
};

// Times whole frames with range(0) objects, each bound to the named module. An item is one object
// in one frame: 1000 objects over 50 iterations count as 50,000 items.
void Behaviours(benchmark::State& state, const char* module) {
    World w;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = GameObject::Create("B");
        // Inactive while the component is added, so the module name is already set when the object
        // becomes active.
        go->SetActive(false);
        go->AddComponent<LuaBehaviour>()->m_kLuaFileName = module;
        go->SetActive(true);
    }
    // One untimed frame keeps first-frame work out of the figure.
    w.engine.Frames(1);
    for (auto _ : state) w.engine.Frames(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LuaBehaviourUpdate(benchmark::State& s) { Behaviours(s, "Busy"); }
void BM_LuaBehaviourWithoutUpdate(benchmark::State& s) { Behaviours(s, "Idle"); }
BENCHMARK(BM_LuaBehaviourUpdate)->Arg(100)->Arg(1000);
BENCHMARK(BM_LuaBehaviourWithoutUpdate)->Arg(100)->Arg(1000);

// Each iteration is a press and a release at the middle of the 1000 by 1000 screen, both queued
// before a single frame, so the time includes that whole frame.
void BM_TouchRelayClick(benchmark::State& state) {
    World w;
    Screen::SetSize(1000, 1000);
    auto* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    auto* go = GameObject::Create("Touch", canvas->transform());
    go->AddComponent<RectTransform>()->set_sizeDelta({200, 200});
    go->AddComponent<Image>();
    auto* relay = go->AddComponent<TouchEventCallLua>();
    lua::Env* env = XLuaManager::Instance()->GetLuaEnv();
    // The colon form makes the table itself the first argument, self, ahead of name and data.
    env->DoString("relay = { n = 0 } function relay:OnEventHandler(name, data) self.n = self.n + 1 end");
    relay->Injection(env->GetGlobal<lua::Table>("relay"));
    for (auto _ : state) {
        Input::InjectPointerDown({500, 500});
        Input::InjectPointerUp({500, 500});
        w.engine.Frames(1);
    }
}
BENCHMARK(BM_TouchRelayClick);

}  // namespace

