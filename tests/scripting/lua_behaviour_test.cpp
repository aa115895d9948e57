// Script objects bound through LuaBehaviour, LuaInject and XLuaObject, as the scripts see them.
#include "script_world.h"

using namespace scripttest;

namespace {

// Drives script-bound components through loading, activation, frames, pointer input and
// destruction, and compares what the scripts record with note against expected strings. Take hands
// over the notes gathered since the previous Take, so an expectation covers just the steps between
// two calls, in order. A module has to be in the modules map, and its name in the component,
// before the object is activated, because activation is what binds it. The LuaInject and
// XLuaObject tests work on the plain world and make most of their calls from script code.
class LuaBehaviourTest : public ScriptWorld {
protected:
    void SetUp() override {
        ScriptWorld::SetUp();
        // Awake reads the injected members, so it would fail if they were written after it ran.
        // Its last value compares the transform with the injection whose ref is empty; that one is
        // the object and not its transform, hence false. Start notes "first" unless _G.lastSelf
        // already is this same table, so a second Start on one script object would show up as
        // "true".
        modules["UI.Panel"] = R"(
            local Panel = {}
            Panel.__index = Panel
            function Panel.New() return setmetatable({}, Panel) end
            function Panel:Awake()
                note("Awake", self.transform.name, self.label.name, self.icon.name, self.transform == self.gameObjectRef)
            end
            function Panel:OnEnable() note("OnEnable") end
            function Panel:Start() note("Start", self == _G.lastSelf or "first") ; _G.lastSelf = self end
            function Panel:Update() note("Update") end
            function Panel:OnDisable() note("OnDisable") end
            function Panel:OnDestroy() note("OnDestroy") end
            return Panel)";
    }
};

// Two entries share the name icon: the first refers to Icon, the second to Label, so a script
// reading self.icon.name gets Label. The empty ref stands for the object that holds the component.
constexpr const char* kPanel = R"({
    "name": "Panel",
    "components": [{"type": "LuaBehaviour", "fields": {
        "m_kLuaFileName": "UI.Panel",
        "injections": [{"name": "label", "value": {"ref": "Label", "component": "Transform"}},
                       {"name": "icon", "value": {"ref": "Icon"}},
                       {"name": "icon", "value": {"ref": "Label"}},
                       {"name": "gameObjectRef", "value": {"ref": ""}}]}}],
    "children": [{"name": "Label"}, {"name": "Icon"}]})";

TEST_F(LuaBehaviourTest, LifeCycleAsTheScriptSeesIt) {
    GameObject* panel = Load(kPanel);
    // A later injection of the same name wins; injections are written after "transform".
    EXPECT_EQ(Take(), (Strings{"Awake Panel Label Label false", "OnEnable"}));
    // Awake and OnEnable came during the load; Start waits for a frame and runs once, ahead of the
    // first Update. Two frames therefore give one Start and two Updates.
    Frames(2);
    EXPECT_EQ(Take(), (Strings{"Start first", "Update", "Update"}));
    // The frame between the two calls passes while the panel is inactive and must add no Update.
    // Reactivation gives OnEnable alone, since Awake and Start do not repeat.
    panel->SetActive(false);
    Frames(1);
    panel->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"OnDisable", "OnEnable"}));
    // Destruction is deferred: the next frame still runs one Update before OnDisable and
    // OnDestroy, and the second frame adds nothing.
    Object::Destroy(panel);
    Frames(2);
    EXPECT_EQ(Take(), (Strings{"Update", "OnDisable", "OnDestroy"}));
}

TEST_F(LuaBehaviourTest, AnInactiveTemplateObjectBindsWhenFirstActivated) {
    std::string data = kPanel;
    // The 16 is the length of the text searched for, comma included, so the two must change
    // together. The root's name comes first in the data, which is why the first hit is the right
    // one.
    data.replace(data.find("\"name\": \"Panel\","), 16, "\"name\": \"Panel\", \"active\": false,");
    GameObject* panel = Load(data);
    EXPECT_TRUE(Take().empty());
    panel->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"Awake Panel Label Label false", "OnEnable"}));
    auto* lb = panel->GetComponent<LuaBehaviour>();
    ASSERT_TRUE(lb->luaObj().valid());
    EXPECT_EQ(lb->luaObj().Get<std::string>("label") , "");  // a host object, not a text
    // The empty text above would not tell a host object from an entry that was not written; this
    // shows that the key is set.
    EXPECT_TRUE(lb->luaObj().Has("label"));
}

TEST_F(LuaBehaviourTest, ModulesThatCannotMakeAScriptObjectFailTheBindLoudly) {
    modules["Bad.NoNew"] = "return {}";
    modules["Bad.NotTable"] = "return 42";
    modules["Bad.NewNil"] = "return { New = function() end }";
    modules["Bad.NewNumber"] = "return { New = function() return 7 end }";
    modules["Bad.Throws"] = "return { New = function() return { Awake = function() error('awake failed') end } end }";
    // logged is a fragment of the expected exception text, so the wording around it may vary.
    struct Case {
        const char* module;
        const char* logged;
    };
    const Case cases[] = {
        {"Bad.Missing", "Bad.Missing"},
        {"Bad.NoNew", "has no function New"},
        {"Bad.NotTable", "gave number, not a table"},
        {"Bad.NewNil", "returned nil, not a table"},
        {"Bad.NewNumber", "returned number, not a table"},
        {"Bad.Throws", "awake failed"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this module alone.
        logs.clear();
        auto* go = GameObject::Create(c.module);
        // The object is inactive while the component is added, which leaves time to set the module
        // name; the later activation then binds with it.
        go->SetActive(false);
        auto* lb = go->AddComponent<LuaBehaviour>();
        lb->m_kLuaFileName = c.module;
        go->SetActive(true);
        EXPECT_EQ(logs.count(LogType::Exception, c.logged), 1) << c.module;
        Frames(1);  // the component lives on and updates without a script object
        EXPECT_FALSE(go->IsDestroyed()) << c.module;
        Object::Destroy(go);
        Frames(1);
    }
}

TEST_F(LuaBehaviourTest, WithoutALuaHostTheObjectIsDestroyed) {
    XLuaManager::Instance()->Dispose();
    // The fixture's pointer refers to the environment that Dispose has just ended, so it is
    // dropped before anything can use it.
    env = nullptr;
    GameObject* panel = Load(kPanel);
    // The handle turns false once the object is destroyed; the raw pointer could not be asked
    // that.
    Handle<GameObject> h(panel);
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(logs.count(LogType::Exception, ""), 0);
}

TEST_F(LuaBehaviourTest, MaintenanceIsThrottledAcrossInstancesEvenWithoutUpdate) {
    // The script object has no Update, so the maintenance cannot depend on the script defining
    // one.
    modules["Quiet"] = "return { New = function() return {} end }";
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Q");
        go->SetActive(false);
        go->AddComponent<LuaBehaviour>()->m_kLuaFileName = "Quiet";
        go->SetActive(true);
    }
    // The three instances share one static time. A run falls due just after 1.0 s, and a value of
    // at most 1.1 at 1.5 s shows that the other instances did not run it again in between.
    world.Frames(30, 0.05f);  // 1.5 s
    float first = LuaBehaviour::lastGCTime;
    EXPECT_GT(first, 1.0f);
    EXPECT_LE(first, 1.1f);
    world.Frames(10, 0.05f);  // 2.0 s: not yet a second later
    EXPECT_EQ(LuaBehaviour::lastGCTime, first);
    // Twelve more frames bring the clock to about 2.6 s, past the second that has to follow a
    // first run at 1.1 s or earlier.
    world.Frames(12, 0.05f);
    EXPECT_GT(LuaBehaviour::lastGCTime, first + 1.0f);
    EXPECT_EQ(logs.count(LogType::Exception, ""), 0);

    // The maintenance steps the collector: with automatic collection stopped (and the Lua host's own
    // maintenance held back), a finalizer runs only through it, at most once per second.
    env->DoString(R"(
        collectgarbage("stop")
        collected = false
        setmetatable({}, {__gc = function() collected = true end})
    )");
    // Setting gcTime back before each frame keeps the host's own maintenance from falling due, so
    // a collected object can be credited to LuaBehaviour.
    auto frame = [&](float dt) {
        XLuaManager::Instance()->gcTime = 0;
        world.Frames(1, dt);
    };
    // The last run came after 2.0 s and the clock now goes from about 2.6 to 2.8 s, still less
    // than a second later.
    for (int i = 0; i < 200; ++i) frame(0.001f);  // 0.2 s: no maintenance due
    EXPECT_FALSE(env->GetGlobal<bool>("collected"));
    int runs = 0;
    while (!env->GetGlobal<bool>("collected") && runs < 20000) {
        // Each frame is longer than the one-second limit, so one frame makes one run due and runs
        // counts them. The cap of 20000 ends the loop if the finalizer does not come.
        frame(1.01f);
        ++runs;
    }
    EXPECT_TRUE(env->GetGlobal<bool>("collected")) << "after " << runs << " maintenance runs";
    env->DoString("collectgarbage('restart')");
}

TEST_F(LuaBehaviourTest, PointerEventsCarryTheLocalPositionAndTheOffset) {
    modules["Drag"] = R"(
        return { New = function() return {
            OnPointerDown = function(self, v) note("down", v.x, v.y, v.z) end,
            OnDrag = function(self, v) note("drag", v.x, v.y, v.z) end,
            OnPointerUp = function(self, v) note("up", v.x, v.y, v.z) end } end })";
    Canvas* c = MakeUi();
    GameObject* piece = MakeImage("Piece", c->transform(), 600, 700, 200, 200);
    piece->SetActive(false);
    piece->AddComponent<LuaBehaviour>()->m_kLuaFileName = "Drag";
    piece->SetActive(true);
    // local position (100, 200) under the canvas centred at (500, 500)
    Input::InjectPointerDown({620, 710});  // offset (520, 510)
    // A reported position is the pointer minus the offset kept from the press: 640 - 520 = 120 and
    // 710 - 510 = 200. The second move returns to 100, and the release at (700, 800) gives 180 and
    // 290.
    Input::InjectPointerMove({640, 710});
    Input::InjectPointerMove({620, 710});
    Input::InjectPointerUp({700, 800});
    Frames(1);
    EXPECT_EQ(Take(), (Strings{"down 100.0 200.0 0.0", "drag 120.0 200.0 0.0", "drag 100.0 200.0 0.0", "up 180.0 290.0 0.0"}));
    // An entry called by a script without event data does nothing.
    Run("CS.Engine.GameObject.Find('Piece'):GetComponent(typeof(CS.LuaBehaviour)):OnPointerDown(nil)");
    EXPECT_TRUE(Take().empty());
}

TEST_F(LuaBehaviourTest, BoundTablesAreInertOnceTheHostRestarts) {
    GameObject* panel = Load(kPanel);
    Frames(1);
    Take();
    // The panel outlives the restart and still holds tables of the previous environment.
    XLuaManager::Instance()->Restart();
    ASSERT_NE(XLuaManager::Instance()->GetLuaEnv(), nullptr);
    logs.clear();
    Frames(3);
    LuaBehaviour::lastGCTime = -5;  // maintenance is due: the old environment must not be used
    Frames(1);
    Object::Destroy(panel);
    Frames(1);
    EXPECT_EQ(logs.count("Panel"), 0);
    EXPECT_EQ(logs.count("disposed"), 0) << "stale calls are skipped, not attempted";
    // A panel made after the restart binds to the new environment.
    InstallNote();
    Load(kPanel);
    // The two notes are Awake and OnEnable of the new panel.
    EXPECT_EQ(Take().size(), 2u);
}

// ---------------------------------------------------------------- LuaInject

class LuaInjectTest : public ScriptWorld {};

// The map given to the first Injection swaps class names: ItemA is looked up as ItemB, so
// AddComponent receives B for both wrapped entries. UnInjection gets no map, so RemoveComponents
// receives A.
TEST_F(LuaInjectTest, InjectionWrapsNestedObjectsAndStopsOnTheSecondRound) {
    Load(R"({"name": "Root", "components": [{"type": "LuaInject", "fields": {"debugInject": true, "injections": [
        {"name": "title", "value": {"ref": "Title", "component": "Transform"}},
        {"name": "selfItem", "luaObjectName": "ItemA", "value": {"ref": "", "component": "Transform"}},
        {"name": "childItem", "luaObjectName": "ItemA", "value": {"ref": "Title", "component": "Transform"}}]}}],
        "children": [{"name": "Title"}]})");
    // title is cleared between the rounds to show that a plain entry is written again, while no
    // further "add" note appears. After UnInjection the three entries are nil, yet
    // injectedLuaTable still is obj.
    Run(R"(
        ItemA = { kind = "A" }
        ItemB = { kind = "B" }
        local root = CS.Engine.GameObject.Find("Root")
        inject = root:GetComponent(typeof(CS.LuaInject))
        obj = { gameObject = root }
        function obj:AddComponent(cls, go) note("add", cls.kind, go.name); return { made = cls.kind } end
        function obj:RemoveComponents(cls) note("remove", cls.kind) end
        function obj:InjectLuaDebug() note("debug") end
        inject:Injection(obj, { ItemA = "ItemB" })
        note("title", obj.title.name, obj.selfItem.made, obj.childItem.made)
        obj.title = nil
        inject:Injection(obj)
        note("again", obj.title.name)
        inject:UnInjection(obj)
        note("after", tostring(obj.title), tostring(obj.selfItem), tostring(obj.childItem), inject.injectedLuaTable == obj)
    )");
    EXPECT_EQ(Take(), (Strings{"add B Root", "add B Title", "debug", "title Title B B",
                               // the second round stores the plain entry again and stops at the entry on the object itself
                               "debug", "again Title",
                               "remove A", "remove A", "after nil nil nil true"}));
    EXPECT_EQ(logs.count(LogType::Log, "luaObjectName = ItemB, name = selfItem"), 1);
    EXPECT_EQ(logs.count(LogType::Log, "luaObjectName = ItemB, name = childItem"), 1);
}

TEST_F(LuaInjectTest, MissingScriptFunctionsAndBadResultsRaiseToTheScript) {
    Load(R"({"name": "Root", "components": [{"type": "LuaInject", "fields": {"injections": [
        {"name": "item", "luaObjectName": "ItemA", "value": {"ref": "", "component": "Transform"}}]}}]})");
    // The three calls fail at different points: no AddComponent, an AddComponent that returns 5,
    // and no RemoveComponents. Each pair of notes says that the call raised and that its message
    // holds the expected words; the last argument of string.find makes it search for plain text.
    Run(R"(
        ItemA = {}
        local inject = CS.Engine.GameObject.Find("Root"):GetComponent(typeof(CS.LuaInject))
        local ok, err = pcall(function() inject:Injection({}) end)
        note(ok, string.find(tostring(err), "no function AddComponent", 1, true) ~= nil)
        ok, err = pcall(function() inject:Injection({ AddComponent = function() return 5 end }) end)
        note(ok, string.find(tostring(err), "not a table", 1, true) ~= nil)
        ok, err = pcall(function() inject:UnInjection({}) end)
        note(ok, string.find(tostring(err), "no function RemoveComponents", 1, true) ~= nil)
    )");
    EXPECT_EQ(Take(), (Strings{"false true", "false true", "false true"}));
}

// ---------------------------------------------------------------- XLuaObject, LuaGOPrint

TEST_F(LuaInjectTest, XLuaObjectBindAndRemove) {
    // Two Bind calls on one object make two components, each with its own table. Remove(nil) is
    // called outside pcall, so a raise there would end the script and lose the later notes.
    Run(R"(
        local go = CS.Engine.GameObject("Holder")
        local t = { id = 1 }
        local a = CS.XLuaObject.Bind(go, t)
        local b = CS.XLuaObject.Bind(go, { id = 2 })
        note(a.self == t, b.self.id)
        CS.XLuaObject.Remove(nil)
        CS.XLuaObject.Remove(go)
        note(tostring(a.self), tostring(b.self))
        local p = go:AddComponent(typeof(CS.LuaGOPrint))
        note("[" .. p.output .. "]")
        p.output = "hello"
        note(p.output)
    )");
    EXPECT_EQ(Take(), (Strings{"true 2", "nil nil", "[]", "hello"}));
    // Remove empties self at once, but the components are counted only after a frame has passed.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Holder")->GetComponents<XLuaObject>().size(), 0u);
}

}  // namespace
