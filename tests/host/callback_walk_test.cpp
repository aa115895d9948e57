// Every place where host code calls a script, walked as data: one row per callback site says how
// to reach it through the host (engine events, input, SDK stand-ins, sockets, HTTP) and what the
// script may destroy or replace there. The script's callback (`Havoc`) then destroys, with
// DestroyImmediate, its own object, its component or the sender, or replaces the lists the host is
// walking, or all of that at once; each row runs once per mode. The host must carry on without a
// fault (the sanitizer build runs this too) and must have reached the callback at least once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics/Physics.h"
#include "localization/Localization.h"
#include "platform/AdsSdk.h"
#include "platform/AnalyticsService.h"
#include "platform/Purchasing.h"
#include "platform/RemoteConfigService.h"
#include "sdk/BaseChannel.h"
#include "sdk/CallBridge.h"
#include "tests/net/KcpTestServer.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/sdk/SdkTest.h"
#include "engine/ui/Selectable.h"
#include "scripting/UIEventRelays.h"
#include "ui/UIRichText.h"
#include "tests/scripting/script_world.h"

using namespace scripttest;

namespace {

// The callback every row hands to the host. `mode` says what it does; the row's setup names the
// victims: `comp` (the component the host called from), `obj` (its object), `sender` (who raised
// the event; `killSender` when it is no engine object) and `replace` (swaps the lists or callbacks
// the host is walking). `answer` is what it returns.
const char* kHavoc = R"lua(
hits = 0
local function kill(x)
  if type(x) ~= 'userdata' then return end
  local ok, null = pcall(function() return x:IsNull() end)
  if ok and not null then CS.Engine.Object.DestroyImmediate(x) end
end
function Havoc(...)
  hits = hits + 1
  CS.Engine.Debug.Log('walk: callback reached')
  if hits > 20 then return answer end
  if mode == 'component' or mode == 'all' then
    if killComponent then killComponent() else kill(comp) end
  end
  if mode == 'object' or mode == 'all' then kill(obj) end
  if mode == 'sender' or mode == 'all' then
    if killSender then killSender() else kill(sender) end
  end
  -- What it replaces may be gone already (destroyed above): the script's own error, not the host's.
  if (mode == 'lists' or mode == 'all') and replace then
    local ok, err = pcall(replace)
    if not ok then CS.Engine.Debug.Log('walk: replace failed: ' .. tostring(err)) end
  end
  -- Everything there is: every root object of the scene and the persistent ones (the services).
  if mode == 'everything' then
    if replace then pcall(replace) end
    kill(comp); kill(obj); kill(sender)
    for _, root in ipairs(CS.Engine.SceneManagement.SceneManager.GetActiveScene():GetRootGameObjects()) do kill(root) end
    for _, name in ipairs({'Boot', 'Localization', 'Loom', 'MessengerHelper', 'AndroidCallbackPanel', 'EventSystem', 'UI'}) do
      kill(CS.Engine.GameObject.Find(name))
    end
  end
  return answer
end
-- A script table whose every function is Havoc.
function HavocTable(names)
  local t = {}
  for _, n in ipairs(names) do t[n] = function(self, ...) return Havoc(...) end end
  return t
end
)lua";

// Site::fire takes a World by reference, and World is defined only after Site.
class World;

// One callback site. The test defines Havoc and the mode, loads the canvas, runs `setup` and then
// calls `fire`. The two halves communicate through Lua globals: `comp`, `obj`, `sender`,
// `replace`, `killComponent`, `killSender` and `answer`.
struct Site {
    const char* name;
    // May leave out victims that the row does not have: kill() ignores whatever is not userdata,
    // and Havoc tests `replace` and the two kill functions before it calls them. Some setups reach
    // Havoc themselves, so what they assign after that point is still nil during those first
    // calls.
    const char* setup;                  // Lua, run after kHavoc
    // Gets the World and not a Lua environment, because the callback may dispose of the
    // environment halfway through. Script steps therefore go through World::Run, which looks it up
    // again.
    std::function<void(World&)> fire;   // reaches the callback through the host
    // One or more JSON objects separated by commas, without enclosing brackets, since LoadUi
    // places the text inside the canvas's children array.
    const char* ui = nullptr;           // objects of the canvas (JSON) instead of the default ones
};

// The position in this array is the second test parameter, and Havoc compares the text itself, so
// a renamed mode must be changed in both. "all" destroys component, object and sender first and
// replaces the lists last; "everything" goes the other way round, replacing first and then
// destroying the victims, the scene's root objects and the named service objects.
const char* const kModes[] = {"component", "object", "sender", "lists", "all", "everything"};

// The fixture of the walk and the toolbox of the `fire` functions: input, frames, canvas and
// script steps. The test parameter is a pair of indices, first into kSites, then into kModes.
class World : public ScriptWorld, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    using ScriptWorld::Frames;
    void SetUp() override {
        ResetStandIns();
        ScriptWorld::SetUp();
    }
    void TearDown() override {
        platform::PurchasingLibrary::Drain();
        platform::ads::MobileAds::WaitIdle();
        ScriptWorld::TearDown();
        ResetStandIns();
    }
    static void ResetStandIns() {
        sdktest::ResetStandIns();
        platform::ads::MobileAds::Reset();
        platform::RemoteConfigService::ResetForTests();
        platform::AnalyticsService::ResetForTests();
    }
    // Runs code in the host's environment of the moment (a callback may have restarted or destroyed it).
    void Run(const std::string& code) {
        // Looked up on each call and stored in `env`, because the pointer from before a callback
        // may belong to a disposed manager. When no manager or no living environment is left, the
        // code is skipped silently: after a destructive mode the remaining script steps of a row
        // may do nothing, and that is no failure.
        XLuaManager* host = XLuaManager::Existing();
        env = host ? host->GetLuaEnv() : nullptr;
        if (env && env->alive()) env->DoString(code, "walk");
    }
    void ForgetCalls() { logs.clear(); }
    // Registers module source under its name, replacing an earlier text of that name. It must be
    // called before the step that makes the host load the module.
    void AddModule(const std::string& name, const std::string& text) { modules[name] = text; }
    // Counts the log line that Havoc writes and not the Lua global `hits`, which disappears with
    // its environment. The text must stay equal to the one in kHavoc. Havoc logs before it checks
    // its limit of 20, so later calls still count, although they no longer destroy anything.
    int Hits() const { return logs.count("walk: callback reached"); }
    // Runs step (Lua) and a frame, with short pauses for the threads of the stand-ins and sockets,
    // until the callback has been reached n times or about ms milliseconds have passed.
    void PumpUntilHits(const std::string& step, int n, int ms = 3000) {
        // A steady clock keeps the limit independent of changes to the system time. Running out of
        // time is not reported here: after a destructive callback the further hits may never come,
        // and the test itself asks for just one.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // n is the total since the test began, not the number of new hits. A row that pumps to 1,
        // then 2, then 3 returns at once from a call whose total was already reached by earlier
        // events.
        while (Hits() < n && std::chrono::steady_clock::now() < end) {
            if (!step.empty()) Run(step);
            platform::ads::MobileAds::WaitIdle();
            platform::RemoteConfigService::WaitIdle();
            Frames(1);
            // Gives socket and HTTP threads time to run; without the pause the loop would spin
            // through frames faster than they can answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Puts the pointer down and runs one frame, in which the input is seen. Release is a separate
    // step, so down and up fall into different frames.
    void Press(float x, float y) {
        Input::InjectPointerDown({x, y});
        Frames(1);
    }
    // With the coordinates of the Press before it, this completes a click.
    void Release(float x, float y) {
        Input::InjectPointerUp({x, y});
        Frames(1);
    }
    // A drag over four frames: down, halfway, end point, up. Drag(500, 500, 560, 500) goes down at
    // x 500, moves to 530 and then to 560, and is released at 560. The two separate moves give a
    // drag handler more than one event, so one can follow a callback that has already destroyed
    // something.
    void Drag(float x0, float y0, float x1, float y1) {
        Input::InjectPointerDown({x0, y0});
        Frames(1);
        Input::InjectPointerMove({(x0 + x1) / 2, (y0 + y1) / 2});
        Frames(1);
        Input::InjectPointerMove({x1, y1});
        Frames(1);
        Input::InjectPointerUp({x1, y1});
        Frames(1);
    }
    // A screen-space canvas "UI" with an event system; children is the JSON of its objects.
    void LoadUi(const std::string& children) {
        // Pointer rows depend on this object: the event system and its input module turn injected
        // input into UI events, and the raycaster on the canvas finds the object under the
        // pointer.
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        // The children text is pasted in unchanged, so several top-level objects are possible as
        // long as commas separate them. Later ones are drawn over earlier ones, which the Blocker
        // rows rely on.
        Load(R"({"name": "UI", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [)" + children + "]}");
    }
    // Returns the JSON of one object of the given size at the parent's origin. `comps` is a list
    // of component objects without a leading comma, and `children` a list of objects, both
    // possibly empty. The Image that each box receives is what the canvas raycast can hit.
    static std::string Box(const std::string& name, float w, float h, const std::string& comps, const std::string& children = "") {
        // The fixed text takes 55 characters and %g at most 13 for each number, so 120 bytes are
        // enough for two sizes. A size of 600 is written as 600, without decimals.
        char size[120];
        std::snprintf(size, sizeof size, R"("transform": {"position": [0, 0, 0], "sizeDelta": [%g, %g]})", w, h);
        // The comma before `comps` is added only when there is something to follow it; an empty
        // list would otherwise leave a trailing comma and break the JSON.
        return R"({"name": ")" + name + "\", " + size + R"(, "components": [{"type": "RectTransform"}, {"type": "Image"})" +
               (comps.empty() ? "" : ", " + comps) + "], \"children\": [" + children + "]}";
    }
};

// A module of a script class whose every function is Havoc ("New" makes the object).
std::string HavocClass(const char* names) {
    // `names` is pasted into a Lua table constructor, so it has to be a list of quoted names such
    // as 'OnDrag', 'OnPointerUp'. New builds a fresh table per object, and looks up the global
    // HavocTable only when it is called, so kHavoc must have run by then.
    return std::string("local C = {} function C.New() local t = HavocTable({") + names + "}) return t end return C";
}

// The position of a row is its test parameter and its name becomes part of the test's name, so
// names must still differ after SiteName has turned punctuation and spaces into underscores. In
// the rows, `sender` is often just another object close to the caller, such as the parent, where
// no real sender exists.
const Site kSites[] = {
    // ---- the per-frame relay: globals "Update", "LateUpdate", "FixedUpdate" ----
    {"per-frame globals",
     R"(obj = CS.XLuaManager.Instance.gameObject
        killComponent = function() CS.XLuaManager.Instance:Dispose() end
        Update = Havoc; LateUpdate = Havoc; FixedUpdate = Havoc
        replace = function() Update = nil; LateUpdate = function() end; CS.XLuaManager.Instance:OnInit() end
        CS.XLuaManager.Instance:OnInit())",
     [](World& w) { w.Frames(3); }},

    // ---- LuaBehaviour: life cycle and pointer events of a bound script object ----
    {"LuaBehaviour life cycle",
     R"(local go = CS.Engine.GameObject('Panel')
        go:SetActive(false)
        go:AddComponent(typeof(CS.LuaBehaviour)).m_kLuaFileName = 'Walk.All'
        obj = go; comp = go:GetComponent(typeof(CS.LuaBehaviour)); sender = go
        replace = function() comp.luaObj = {} end
        go:SetActive(true))",
     [](World& w) {
         // The setup adds the behaviour while Panel is inactive, so the script name is in place
         // before activation makes the script object. Activation is the last line of the setup and
         // may already have called Havoc. These frames bring Start and Update.
         w.Frames(2);
         // Looked up by name, because an earlier life-cycle call may have destroyed Panel; the
         // rest of the cycle is then left out.
         if (auto* go = GameObject::Find("Panel")) {
             go->SetActive(false);
             go->SetActive(true);
             Object::Destroy(go);
         }
         // Lets the destruction finish and shows that frames still run after OnDestroy has called
         // Havoc.
         w.Frames(2);
     }},
    {"LuaBehaviour pointer events",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:GetComponent(typeof(CS.LuaBehaviour)); sender = CS.Engine.GameObject.Find('Parent')
        replace = function() comp.luaObj = {} end)",
     [](World& w) { w.Drag(500, 500, 560, 500); },
     R"({"name": "Parent", "transform": {"sizeDelta": [600, 600]}, "components": [{"type": "RectTransform"}, {"type": "Image"}],
         "children": [{"name": "Target", "transform": {"sizeDelta": [200, 200]},
                       "components": [{"type": "RectTransform"}, {"type": "Image"},
                                      {"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Walk.Pointer"}}]}]})"},

    // ---- ScriptBehaviour relays ----
    {"application relay",
     R"(obj = CS.Engine.GameObject('App')
        comp = CS.ApplicationBehaviour.BindS(obj, HavocTable({'OnApplicationFocus', 'OnApplicationPause'}))
        CS.ApplicationBehaviour.BindS(obj, HavocTable({'OnApplicationFocus', 'OnApplicationPause'}))
        sender = CS.ApplicationBehaviour.BindS(CS.Engine.GameObject('App2'), HavocTable({'OnApplicationPause'})).gameObject
        replace = function() comp.self = {} end)",
     [](World& w) {
         // One frame with all relays in place before the first signal.
         w.Frames(1);
         // `obj` carries two relays and App2 a third. When the first one reached destroys its
         // component, its object or App2, the host still has the others of its walk before it.
         Engine::Get().SetApplicationPause(true);
         Engine::Get().SetApplicationFocus(false);
         // Ends the pause before the frames that follow, and is a second round over whatever
         // relays are left.
         Engine::Get().SetApplicationPause(false);
         w.Frames(1);
     }},
    {"collision and trigger relays",
     R"(local names = {'OnCollisionEnter', 'OnCollisionStay', 'OnCollisionExit', 'OnTriggerEnter', 'OnTriggerStay', 'OnTriggerExit'}
        obj = CS.Engine.GameObject('A')
        obj:AddComponent(typeof(CS.Engine.BoxCollider))
        comp = CS.CollisionBehaviour.BindS(obj, HavocTable(names))
        CS.TriggerBehaviour.BindS(obj, HavocTable(names))
        sender = CS.Engine.GameObject('B')
        sender:AddComponent(typeof(CS.Engine.BoxCollider))
        CS.CollisionBehaviour.BindS(sender, HavocTable(names))
        replace = function() comp.self = {} end)",
     [](World& w) { w.Frames(3); }},
    {"2D collision and trigger relays",
     R"(local names = {'OnCollisionEnter2D', 'OnCollisionStay2D', 'OnCollisionExit2D', 'OnTriggerEnter2D', 'OnTriggerStay2D', 'OnTriggerExit2D'}
        obj = CS.Engine.GameObject('A')
        obj:AddComponent(typeof(CS.Engine.BoxCollider2D))
        comp = CS.Collision2DBehaviour.BindS(obj, HavocTable(names))
        CS.Trigger2DBehaviour.BindS(obj, HavocTable(names))
        sender = CS.Engine.GameObject('B')
        sender:AddComponent(typeof(CS.Engine.CircleCollider2D)).isTrigger = true
        CS.Trigger2DBehaviour.BindS(sender, HavocTable(names))
        replace = function() comp.self = {} end)",
     [](World& w) { w.Frames(3); }},
    {"mouse relay",
     R"(local names = {'OnMouseEnter', 'OnMouseOver', 'OnMouseDown', 'OnMouseDrag', 'OnMouseUp', 'OnMouseExit', 'OnMouseUpAsButton'}
        local cam = CS.Engine.GameObject('Cam')
        cam.transform.position = CS.Engine.Vector3(0, 0, -10)
        local c = cam:AddComponent(typeof(CS.Engine.Camera)); c.orthographic = true; c.orthographicSize = 5
        obj = CS.Engine.GameObject('Target')
        obj:AddComponent(typeof(CS.Engine.BoxCollider))
        comp = CS.MouseBehaviour.BindS(obj, HavocTable(names))
        CS.MouseBehaviour.BindS(obj, HavocTable(names))
        sender = cam
        replace = function() comp.self = {} end)",
     [](World& w) {
         // The camera and the collider get one frame before the pointer arrives.
         w.Frames(1);
         // The box at the world origin lies in the middle of the view. A drag of 5 pixels stays on
         // it, so enter, over, down, drag, up and the click on the same object can all occur.
         w.Drag(500, 500, 505, 500);
         // Moves the pointer from the box to a corner, which is what brings the exit event if the
         // target has survived until now.
         Input::InjectPointerMove({10, 10});
         w.Frames(2);
     }},

    // ---- LuaInject: the script object's AddComponent, RemoveComponents, InjectLuaDebug ----
    {"LuaInject",
     R"(obj = CS.Engine.GameObject('Holder')
        comp = obj:AddComponent(typeof(CS.LuaInject))
        comp.debugInject = true
        sender = CS.Engine.GameObject('Item')
        WalkItem = {}
        self_ = HavocTable({'AddComponent', 'RemoveComponents', 'InjectLuaDebug'})
        self_.gameObject = obj
        replace = function() comp.injections = {} end)",
     [](World& w) {
         // The setup only prepares tables and has not called Havoc yet, so Holder and its
         // component are still there.
         auto* holder = GameObject::Find("Holder");
         auto* inject = holder->GetComponent<LuaInject>();
         // Three entries that point to the same script class and the same transform. The first
         // AddComponent call already reaches Havoc, so with entries left the host has to continue
         // through a list that may have been emptied or whose component is gone.
         for (const char* n : {"a", "b", "c"}) {
             ::Injection e;
             e.name = n;
             e.luaObjectName = "WalkItem";
             // The entry holds a handle to Item's transform and not a plain pointer; Item is
             // `sender` here and is destroyed in some modes while entries still refer to it.
             e.value = engine::Handle<Component>(GameObject::Find("Item")->transform());
             inject->injections.push_back(e);
         }
         // `comp` stays a Lua value after its component is destroyed, so IsNull is what tells
         // whether it may still be used. The check is made again for the next line, since this
         // injection can destroy it.
         w.Run("if not comp:IsNull() then comp:Injection(self_) end");
         w.Run("if not comp:IsNull() then comp:UnInjection(self_) end");
     }},

    // ---- UI event relays ----
    {"ButtonEventInterceptor",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:GetComponent(typeof(CS.ButtonEventInterceptor))
        sender = CS.Engine.GameObject.Find('Parent')
        comp:Injection(HavocTable({'OnEventHandler'}))
        replace = function() comp:Injection({}) end)",
     [](World& w) { w.Drag(500, 500, 540, 500); }},
    {"TouchEventCallLua",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:GetComponent(typeof(CS.TouchEventCallLua))
        sender = CS.Engine.GameObject.Find('Parent')
        local t = HavocTable({'OnEventHandler', 'OnClick'})
        comp:Injection(t)
        comp:InjectionClickCallback(t, 'OnClick', false)
        answer = true
        replace = function() comp:Injection({}); comp:InjectionClickCallback({}, 'x', true) end)",
     [](World& w) {
         // `answer` is true in this row, so each Havoc call returns true to the relay, the answer
         // of a script that has handled the event. The drag serves OnEventHandler; the press and
         // release after it, without a move between them, add a click for OnClick.
         w.Drag(500, 500, 560, 500);
         w.Press(500, 500);
         w.Release(500, 500);
     }},

    // ---- script-facing helpers ----
    {"message bus listener",
     R"(local Bus = CS.XLuaMessenger
        Bus.MessageNameTypeMap:set_Item('Walk', CS.XLuaHelper.MakeGenericCallbackType({typeof(CS.System.Int32)}))
        Bus.AddListener('Walk', Bus.CreateDelegate('Walk', Havoc))
        Bus.AddListener('Walk', Bus.CreateDelegate('Walk', function() Havoc() end))
        obj = CS.Engine.GameObject.Find('MessengerHelper')
        replace = function()
          Bus.RemoveListener('Walk', Bus.CreateDelegate('Walk', Havoc))
          Bus.AddListener('Walk', Bus.CreateDelegate('Walk', function() end))
        end)",
     [](World& w) {
         // The argument fits the Int32 signature that the setup registered for 'Walk'. Two
         // listeners wait for it, Havoc and a function wrapping it, so there is a second one to
         // call after the first has removed itself and added another in its `replace`.
         w.Run("CS.XLuaMessenger.Broadcast('Walk', 1)");
         w.Frames(1);
     }},
    {"CoroutineRunner callback",
     R"(obj = CS.Engine.GameObject('Runner')
        comp = obj:AddComponent(typeof(CS.CoroutineRunner))
        comp:YieldAndCallback(nil, Havoc)
        comp:YieldAndCallback(CS.Engine.WaitForEndOfFrame(), Havoc)
        comp:YieldAndCallback(nil, Havoc)
        comp:YieldAndCallback(CS.Engine.WaitForSeconds(0.02), Havoc)
        sender = comp)",
     [](World& w) { w.Frames(5); }},
    {"Loom queue",
     R"(obj = CS.Engine.GameObject.Find('Loom')
        CS.Loom.QueueOnMainThread(Havoc)
        CS.Loom.QueueOnMainThread(Havoc)
        CS.Loom.RunAsync(Havoc)
        CS.Loom.QueueOnMainThread(Havoc, 0.01)
        CS.Loom.QueueOnMainThread(Havoc, 0.01)
        obj = CS.Engine.GameObject.Find('Loom')
        replace = function() CS.Loom.QueueOnMainThread(function() end) end)",
     [](World& w) { w.Frames(4); }},

    // ---- the host texts of the Lua host ----
    {"host texts",
     R"(obj = CS.XLuaManager.Instance.gameObject
        comp = CS.XLuaManager.Instance
        sender = comp
        Main = HavocTable({'Start', 'OnLevelWasLoaded', 'OnApplicationPause', 'OnApplicationFocus', 'OnApplicationQuit'})
        package.loaded['Main'] = Main
        HotfixMain = HavocTable({'Start', 'Stop'})
        package.loaded['Game.Hotfix.HotfixMain'] = HotfixMain
        replace = function() Main = {}; HotfixMain = nil end)",
     [](World& w) {
         // The manager is fetched anew before StartGame and again before StartHotfix, because the
         // script's Start may have destroyed it. `Main` and `HotfixMain` were also put into
         // package.loaded, so a require of either name gives the table of Havoc functions.
         if (XLuaManager* h = XLuaManager::Existing()) h->StartGame();
         if (XLuaManager* h = XLuaManager::Existing()) h->StartHotfix(false);
         // An empty scene is enough here, since the load itself is what brings OnLevelWasLoaded.
         SceneManager::RegisterScene("Walk", R"({"name": "Walk", "objects": []})");
         // Additive, so the objects of the current scene, the row's victims among them, are
         // destroyed by Havoc and not by the change of scene.
         SceneManager::LoadScene("Walk", LoadSceneMode::Additive);
         Engine::Get().SetApplicationPause(true);
         Engine::Get().SetApplicationFocus(false);
         // Delivers the quit notice to the script; the process and the frames after it go on.
         Engine::Get().DeliverQuit();
         w.Frames(2);
     }},

    // ---- localization: the change event ----
    {"localization changed",
     R"(local loc = CS.Localization.Localization.Instance
        obj = loc.gameObject; comp = loc; sender = loc
        loc:OnLocalizationChanged('+', Havoc)
        loc:OnLocalizationChanged('+', function() Havoc() end)
        replace = function() loc:OnLocalizationChanged('-', Havoc) loc:OnLocalizationChanged('+', function() end) end)",
     [](World& w) {
         // Two listeners are registered, Havoc and a wrapper around it, so the first can destroy
         // the service or change the list before the second is due.
         w.Run("CS.Localization.Localization.Instance:UpdateTranslations(true)");
         w.Frames(2);
         // A second change, now over the list as `replace` left it, with Havoc taken out and empty
         // functions added. The IsNull check covers the modes that destroyed the service in the
         // first round.
         w.Run("local l = CS.Localization.Localization.Instance if not l:IsNull() then l:UpdateTranslations(true) end");
     }},

    // ---- launch dialogs: button callbacks ----
    {"dialog buttons",
     R"(local root = CS.Engine.GameObject('Dialog')
        local function child(p, n) local g = CS.Engine.GameObject(n); g.transform:SetParent(p.transform); return g end
        local bg = child(child(root, 'BgRoot'), 'BgParent')
        child(bg, 'WinTitle'):AddComponent(typeof(CS.Engine.UI.Text))
        local content = child(root, 'ContentRoot')
        child(content, 'NoticeInfo'):AddComponent(typeof(CS.Engine.UI.Text))
        for _, n in ipairs({'ButtonOne', 'ButtonTwo', 'ButtonThree'}) do
          local b = child(child(content, n), 'Button')
          b:AddComponent(typeof(CS.Engine.UI.Button))
          child(b, 'text'):AddComponent(typeof(CS.Engine.UI.Text))
        end
        for _, box in ipairs({CS.UIMessageBox.Instance, CS.UINoticeTip.Instance}) do
          box.UIGameObject = root
        end
        CS.UIMessageBox.Instance:ShowThreeButtonTip('t', 'c', 'a', 'b', 'c', Havoc, Havoc, Havoc)
        obj = root
        comp = CS.Engine.GameObject.Find('ButtonOne'):GetComponentInChildren(typeof(CS.Engine.UI.Button))
        sender = CS.UIMessageBox.Instance.gameObject
        replace = function() CS.UIMessageBox.Instance:ShowOneButtonTip('x', 'y', 'z', function() end) end)",
     [](World& w) {
         // Each button is looked up by name just before its click, because the click before may
         // have destroyed the whole dialog. The Button component sits on a child of the named
         // object, hence GetComponentInChildren. Clicks are raised on the event directly and need
         // no canvas or pointer.
         for (const char* n : {"ButtonOne", "ButtonTwo", "ButtonThree"})
             if (GameObject* g = GameObject::Find(n))
                 if (auto* b = g->GetComponentInChildren<Button>()) b->onClick().Invoke();
         w.Frames(1);
     }},

    // ---- ad units: SDK events handed to the main thread ----
    {"ad unit events",
     R"(sender = CS.Rewarded('rw', 'walk-rw')
        sender.autoReload = false
        for _, n in ipairs({'OnAdLoaded', 'OnAdImpressionRecorded', 'OnAdClicked', 'OnAdFullScreenContentOpened', 'OnAdFullScreenContentClosed',
                            'OnAdFailLoaded', 'OnAdPaid', 'OnAdFullScreenContentFailed'}) do
          sender[n] = sender[n] + Havoc
          sender[n] = sender[n] + function(...) Havoc(...) end
        end
        sender.OnUserEarnedReward = Havoc
        killSender = function() sender = nil; collectgarbage(); collectgarbage() end
        replace = function()
          if sender == nil then return end
          for _, n in ipairs({'OnAdLoaded', 'OnAdClicked', 'OnAdFullScreenContentClosed', 'OnAdPaid'}) do sender[n] = function() end end
          sender.OnUserEarnedReward = nil
        end
        sender:requestAD())",
     [](World& w) {
         // The setup has already requested the ad, so this waits for the load. Each event list
         // holds Havoc and a wrapper around it, so one event can count twice and a later wait may
         // return at once.
         w.PumpUntilHits("", 1);
         // An ad unit is no engine object: killSender drops the script's reference and runs the
         // collector. After that `sender` is nil and there is nothing left to play.
         w.Run("if sender then sender:playAD() end");
         // The waits from here on are limited to half a second, because in the modes that drop the
         // sender or clear its lists the total may not be reached.
         w.PumpUntilHits("", 2, 500);
         // Click and close follow the show in the order a user would cause them. With autoReload
         // off, closing does not start another load that would mix new events into the walk.
         platform::ads::MobileAds::UserClicks();
         w.PumpUntilHits("", 3, 500);
         platform::ads::MobileAds::UserCloses();
         w.PumpUntilHits("", 4, 500);
     }},
    {"ad unit failed load",
     R"(sender = CS.Interstitial('inter', 'walk-fail')
        sender.autoReload = false
        sender.OnAdFailLoaded = sender.OnAdFailLoaded + Havoc
        sender.OnAdFailLoaded = sender.OnAdFailLoaded + function(e) Havoc(e) end
        killSender = function() sender = nil; collectgarbage(); collectgarbage() end
        replace = function() if sender then sender.OnAdFailLoaded = nil end end)",
     [](World& w) {
         // The outcome is scheduled before the request, under the unit id that the setup used, so
         // the load meets it. This is why the setup itself does not call requestAD.
         platform::ads::MobileAds::SetLoadSchedule("walk-fail", {platform::ads::LoadOutcome::Failed(3, "No fill.")});
         w.Run("sender:requestAD()");
         w.PumpUntilHits("", 1);
     }},
    {"banner events",
     R"(sender = CS.Banner('banner', 'walk-banner')
        sender.OnAdLoaded = sender.OnAdLoaded + Havoc
        sender.OnAdPaid = sender.OnAdPaid + Havoc
        killSender = function() sender = nil; collectgarbage(); collectgarbage() end
        replace = function() if sender then sender.OnAdLoaded = nil; sender.OnAdPaid = nil end end
        sender:requestAD())",
     [](World& w) { w.PumpUntilHits("", 1); }},

    // ---- sockets and HTTP ----
    {"TCP client handlers",
     R"(sender = CS.Networks.TcpNetwork()
        sender.OnConnect = Havoc
        sender.OnClosed = Havoc
        sender.ReceivePkgHandle = Havoc
        killSender = function() if sender then sender:Dispose() end sender = nil; collectgarbage() end
        replace = function() if sender then sender.OnConnect = nil; sender.ReceivePkgHandle = function() end; sender.OnClosed = nil end end)",
     [](World& w) {
         // Listening before the client connects, on a port the server reports, so no fixed port
         // has to be free on the machine.
         net_test::LoopbackTcpServer srv;
         w.Run("sender:SetHostPort('127.0.0.1', " + std::to_string(srv.port()) + ") sender:Connect()");
         int peer = srv.Accept();
         // Network events reach the handlers from UpdateNetwork, so every round of the pump calls
         // it. The nil check is needed because killSender clears the global between rounds.
         const char* step = "if sender then sender:UpdateNetwork() end";
         w.PumpUntilHits(step, 1);
         // Without an accepted connection there is nobody to send to; the row then still walks the
         // remaining steps.
         if (peer >= 0) {
             // Several messages in a row, so that more data can be waiting when the handler of the
             // first one disposes of the client or swaps ReceivePkgHandle.
             for (int i = 0; i < 3; ++i) net_test::LoopbackTcpServer::Send(peer, net_test::B({0, 2, 'h', 'i'}));
             w.PumpUntilHits(step, 2, 1000);
             // The far side closes first, which is the path to OnClosed that the script did not
             // ask for.
             srv.CloseClient(peer);
         }
         w.PumpUntilHits(step, 3, 1000);
         // Then the script's own Close, on a client whose connection may already be gone.
         w.Run("if sender then sender:Close() end");
         w.PumpUntilHits(step, 4, 500);
     }},
    {"KCP client handlers",
     R"(sender = CS.Networks.KcpNetwork()
        sender.OnConnect = Havoc
        sender.OnException = Havoc
        sender.KcpReceiveHeartHandle = Havoc
        sender.KcpReceivePkgHandle = Havoc
        killSender = function() if sender then sender:Close() end sender = nil; collectgarbage() end
        replace = function() if sender then sender.OnConnect = nil; sender.KcpReceivePkgHandle = function() end end end)",
     [](World& w) {
         kcp_test::KcpTestServer srv;
         // Connect and the first heartbeat are called in one step; the handlers answer later, from
         // UpdateNetwork.
         w.Run("sender:SetHostPort('127.0.0.1', " + std::to_string(srv.port()) + ") sender:Connect() sender:SentHeart()");
         const char* step = "if sender then sender:UpdateNetwork() end";
         w.PumpUntilHits(step, 1);
         // Two packets in a single downward message: when the handler of the first closes the
         // client or replaces KcpReceivePkgHandle, the second is already in the host's hands.
         srv.SendDown(kcp_test::Downward({kcp_test::Packet(4, 5, 6, {'o', 'k'}), kcp_test::Packet(4, 5, 7, {'o', 'k'})}));
         w.PumpUntilHits(step, 3, 1000);
         w.Run("if sender then sender:Close() end");
     }},
    {"HTTP callbacks",
     R"(sender = CS.SimpleHttp.newInstance)",
     [](World& w) {
         glyph_test::LocalHttpServer srv;
         // Both routes are registered before Start, so no request can arrive at a server that does
         // not know its path yet.
         srv.server().Get("/g", [](const httplib::Request&, httplib::Response& res) { res.set_content("got", "text/plain"); });
         srv.server().Post("/p", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
         srv.Start();
         // Four requests are under way together, two of them to the same address, and all answer
         // to Havoc. This row sets no `comp`, `obj` or `replace`, so Havoc skips those parts, and
         // the modes that need them walk plain delivery.
         w.Run("local base = '" + srv.url("") + "'"
               " sender:HttpGet(base .. '/g', Havoc) sender:HttpGet(base .. '/g', Havoc)"
               " CS.SimpleHttp.HttpPostJson(base .. '/p', {['Content-Type'] = 'application/json'}, '{}', Havoc)"
               " CS.SimpleHttp.HttpPost(base .. '/p', nil, 'x', Havoc)");
         // One hit per request gives four. `srv` is local to this function, so the wait also keeps
         // the server up until the answers are in or the time is over.
         w.PumpUntilHits("", 4);
     }},

    // ---- device SDK, store and purchases ----
    {"SDK answers",
     R"(local sdk = CS.GameChannel.GameSDK.instance
        sdk:Init('dev')
        sdk:GetChannel():InitSdkCallback(Havoc)
        obj = CS.Engine.GameObject.Find('AndroidCallbackPanel')
        comp = obj and obj:GetComponent(typeof(CS.GameChannel.AndroidCallbackBridge))
        replace = function() sdk:GetChannel():InitSdkCallback(function() end) end)",
     [](World& w) {
         // The answer is JSON with the four parts the script receives: type, code, argument and
         // message.
         const std::string answer = R"({"type":"t","code":"1","arg":"","msg":"m"})";
         // Two answers in a row, so the second finds whatever the first callback left, then a
         // third sent by object name through the engine's messages. AndroidCallbackPanel is also
         // the `obj` of this row, so in some modes that last message is addressed to an object
         // that no longer exists.
         GameChannel::DeliverSdkAnswer("androidCallback", answer);
         GameChannel::DeliverSdkAnswer("androidCallback", answer);
         platform::EngineMessages::Send("AndroidCallbackPanel", "androidCallback", answer);
         // Waits for two and not three, since the panel may be gone for the third.
         w.PumpUntilHits("", 2, 500);
     }},
    {"GameSDK callbacks",
     R"(local sdk = CS.GameChannel.GameSDK.instance
        sdk:Init('dev')
        sdk.onUserAction = Havoc
        sdk.onPayAction = Havoc
        sdk:InitSDK(Havoc)
        killSender = function() sdk:Dispose() end
        replace = function() sdk.onUserAction = nil; sdk.onPayAction = function() end end)",
     [](World& w) {
         // All four notices are raised in one step on the same `sdk` value. In the sender mode the
         // first callback calls Dispose, and the others then arrive at an object that has just
         // been disposed of. OnInitSDKCompleted answers the InitSDK call of the setup.
         w.Run("local sdk = CS.GameChannel.GameSDK.instance sdk:OnInitSDKCompleted('ready') sdk:OnLogin('a') sdk:OnLoginOut('b') sdk:OnSDKPay('c')");
         w.Frames(1);
     }},
    {"purchases",
     R"(local iap = CS.IAPManager.Instance
        obj = iap.gameObject; comp = iap; sender = iap
        iap.OnLuaInited = Havoc
        iap.OnLuaProcessPurchase = Havoc
        iap.OnLuaPurchaseFailed = Havoc
        iap.OnLuaRestoration = Havoc
        replace = function() iap.OnLuaInited = nil; iap.OnLuaProcessPurchase = function() end; iap.OnLuaPurchaseFailed = nil end
        iap:Initialize())",
     [](World& w) {
         // Initialize was called in the setup; draining lets the store's work finish before frames
         // are counted.
         platform::PurchasingLibrary::Drain();
         w.PumpUntilHits("", 1, 1000);
         // The instance is fetched and tested again, since OnLuaInited may have destroyed it.
         w.Run("local iap = CS.IAPManager.Instance if not iap:IsNull() then iap:Purchase('io.quillmoor.glyphswap.basic.app.001') end");
         // A purchase the script did not ask for, of another product than the one above, so the
         // host is called without a request of its own to match.
         platform::PurchasingLibrary::DeliverPurchase("io.quillmoor.glyphswap.basic.app.100");
         platform::PurchasingLibrary::Drain();
         w.PumpUntilHits("", 3, 1000);
         platform::PurchaseAnswer refused;
         // The refusal is set only now, so the first purchase was made without it and the second
         // one, of the same product, takes the failure path to OnLuaPurchaseFailed.
         refused.success = false;
         refused.message = "no";
         platform::PurchasingLibrary::SetPurchaseAnswer("io.quillmoor.glyphswap.basic.app.001", refused);
         // Restoration runs under pcall, so an error from it, for example after the purchase
         // destroyed the manager, does not end the row.
         w.Run("local iap = CS.IAPManager.Instance if not iap:IsNull() then iap:Purchase('io.quillmoor.glyphswap.basic.app.001') pcall(iap.Restoration, iap) end");
         platform::PurchasingLibrary::Drain();
         w.PumpUntilHits("", 5, 1000);
         platform::PurchasingLibrary::Drain();
     }},

    // ---- UI toolkit ----
    {"page changes",
     R"(obj = CS.Engine.GameObject.Find('Pager')
        comp = obj:GetComponent(typeof(CS.PageScrollView))
        sender = obj:GetComponent(typeof(CS.Engine.UI.ScrollRect))
        comp:Injection(HavocTable({'OnPageChanged'}))
        replace = function() comp:Injection({}) end)",
     [](World& w) {
         // Gives the pager time to build its indicator and come to rest before the first drag.
         w.Frames(60);
         // Four pages on a list 2000 wide, seen through a view of 500, rest at the scroll
         // positions 0, 1/3, 2/3 and 1. So 0.7 is nearest to the third page, 0.1 to the first and
         // 1 to the last: each step ends at another page than the one before, as a change event
         // needs.
         for (const char* to : {"0.7", "0.1", "1"}) {
             // The drag is played by calling the handlers with no event data and setting the
             // position between them. Both the pager and its ScrollRect are tested, because Havoc
             // destroys them separately in the component and sender modes.
             w.Run(std::string("if not comp:IsNull() and not sender:IsNull() then comp:OnBeginDrag(nil) sender.horizontalNormalizedPosition = ") + to +
                   " comp:OnEndDrag(nil) end");
             // Lets the pager finish its movement to the page before the next drag begins.
             w.Frames(60);
         }
     },
     R"({"name": "Pager", "transform": {"sizeDelta": [500, 300]}, "components": [
            {"type": "RectTransform"},
            {"type": "ScrollRect", "fields": {"content": {"ref": "Pager/List"}, "horizontal": true, "vertical": false,
                                              "movementType": 2, "inertia": false}},
            {"type": "PageScrollView", "fields": {"listItem": {"ref": "Pager/List"}, "pageIndicatorNode": {"ref": "Pager/Dots"},
                "PageIndicator": {"template": {"name": "Dot", "children": [{"name": "On", "active": false}]}}}}],
          "children": [
            {"name": "List", "transform": {"sizeDelta": [2000, 300]}, "components": [{"type": "RectTransform"}], "children": [
                {"name": "P0", "components": [{"type": "RectTransform"}]}, {"name": "P1", "components": [{"type": "RectTransform"}]},
                {"name": "P2", "components": [{"type": "RectTransform"}]}, {"name": "P3", "components": [{"type": "RectTransform"}]}]},
            {"name": "Dots", "components": [{"type": "RectTransform"}]}]})"},
    {"drag relay",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:AddComponent(typeof(CS.Dragable))
        for _, n in ipairs({'onDragBegin', 'onDragging', 'onDragEnd', 'onTouchBegin', 'onTouchEnd'}) do comp[n] = Havoc end
        sender = CS.Engine.GameObject.Find('Parent')
        replace = function()
          for _, n in ipairs({'onDragBegin', 'onDragging', 'onDragEnd', 'onTouchBegin', 'onTouchEnd'}) do comp[n] = nil end
        end)",
     [](World& w) { w.Drag(500, 500, 600, 500); }},

    // ---- engine UI events a script listens to ----
    {"button, toggle and scroll events",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:GetComponent(typeof(CS.Engine.UI.Button))
        sender = CS.Engine.GameObject.Find('Parent')
        comp.onClick:AddListener(Havoc)
        comp.onClick:AddListener(function() Havoc() end)
        sender:GetComponent(typeof(CS.Engine.UI.Button)).onClick:AddListener(Havoc)
        local toggle = CS.Engine.GameObject('Toggle'):AddComponent(typeof(CS.Engine.UI.Toggle))
        toggle.onValueChanged:AddListener(Havoc)
        toggle.onValueChanged:AddListener(Havoc)
        toggle.isOn = not toggle.isOn
        replace = function() comp.onClick:RemoveAllListeners() comp.onClick:AddListener(function() end) end)",
     [](World& w) {
         // The toggle's change at the end of the setup has already called Havoc twice, before
         // `replace` was assigned. If Target was destroyed there, this click lands on Parent,
         // whose button has Havoc as a listener as well.
         w.Press(500, 500);
         w.Release(500, 500);
     }},
    {"link click hook",
     R"(obj = CS.Engine.GameObject.Find('Target')
        comp = obj:AddComponent(typeof(CS.TMP_EventHandle))
        comp.OnClickedOnLinkEvent = Havoc
        sender = CS.Engine.GameObject.Find('Parent')
        replace = function() comp.OnClickedOnLinkEvent = nil end)",
     [](World& w) {
         // Down and up at one point make the click that the hook listens for.
         w.Press(500, 500);
         w.Release(500, 500);
     }},
    {"rich text sprites and links",
     R"(obj = CS.Engine.GameObject('Rich')
        obj:AddComponent(typeof(CS.Engine.RectTransform)).sizeDelta = CS.Engine.Vector2(200, 100)
        comp = obj:AddComponent(typeof(CS.UIRichText))
        CS.UIRichText.funLoadSprite = Havoc
        comp.onHrefClick:AddListener(Havoc)
        comp.onHrefClick:AddListener(Havoc)
        sender = CS.Engine.GameObject.Find('Parent')
        replace = function() CS.UIRichText.funLoadSprite = function() return nil end; comp.onHrefClick:RemoveAllListeners() end
        comp.text = 'go <a href=shop>shop</a> <quad name=a size=10 width=1 /> <quad name=b size=10 width=1 />'
        if not comp:IsNull() then comp:SetVerticesDirty() end)",
     [](World& w) {
         // The two quad tags in the text make the component ask funLoadSprite for sprites, and the
         // first call may destroy the text while the second sprite is still to come. Assigning the
         // text can already do so, which is why the setup tests IsNull before it marks the
         // vertices dirty.
         w.Frames(2);
         // The link event is raised directly with its target, so the row does not depend on where
         // the word ends up on the screen. Two listeners are registered, and the first may remove
         // both.
         if (GameObject* g = GameObject::Find("Rich"))
             if (auto* rich = g->GetComponent<UIRichText>()) rich->onHrefClick().Invoke("shop");
         // funLoadSprite belongs to the class and not to the destroyed object, so it is cleared to
         // keep texts made later from calling this row's function.
         w.Run("CS.UIRichText.funLoadSprite = nil");
     }},
    {"state group activation",
     R"(group = CS.Engine.GameObject.Find('Group'):GetComponent(typeof(CS.StateGroup))
        obj = CS.Engine.GameObject.Find('UI').transform:Find('Group/A').gameObject
        comp = obj:GetComponent(typeof(CS.LuaBehaviour))
        sender = group.gameObject
        replace = function() group.allState = {}; group.GoList = {} end)",
     [](World& w) {
         // Both members start inactive, so their scripts are first called here and not while the
         // canvas loads. State 1 activates A and B: A's Awake reaches Havoc while the group is
         // still applying its properties, with position and scale to come and B after it.
         w.Run("group:SetState(1)");
         // Back to state 0 for the disable calls, then up again. In the lists mode `replace` has
         // emptied both lists, so the same indices now point outside them.
         w.Run("if not group:IsNull() then group:SetState(0) group:SetState(1) end");
     },
     R"({"name": "Group", "components": [{"type": "RectTransform"},
          {"type": "StateGroup", "fields": {"m_bActiveProp": true, "m_bPosProp": true, "m_bScaleProp": true,
            "GoList": [{"gameObject": {"ref": "Group/A"}}, {"gameObject": {"ref": "Group/B"}}],
            "allState": [{"PropList": [{"active": false, "pos": [1, 2, 0]}, {"active": false, "pos": [3, 4, 0]}]},
                         {"PropList": [{"active": true, "pos": [5, 6, 0]}, {"active": true, "pos": [7, 8, 0]}]}]}}],
         "children": [
           {"name": "A", "active": false, "components": [{"type": "RectTransform"}, {"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Walk.All"}}]},
           {"name": "B", "active": false, "components": [{"type": "RectTransform"}, {"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Walk.All"}}]}]})"},
    {"tutorial step group activation",
     R"(group = CS.Engine.GameObject.Find('Group'):GetComponent(typeof(CS.GuideStateGroup))
        obj = CS.Engine.GameObject.Find('UI').transform:Find('Group/A').gameObject
        comp = obj:GetComponent(typeof(CS.LuaBehaviour))
        sender = group.gameObject
        -- New states whose one prop is the mask, over no objects at all.
        replace = function()
          local mask = CS.GuideBaseItemProp(); mask.isMask = true; mask.isCircle = true; mask.radiusOrWidth = 5
          local st = CS.GuideState(); st.PropList = {mask}
          group.allState = {st, st}; group.GoList = {}
        end)",
     [](World& w) {
         // As in the plain state group, but one property of state 1 also carries a mask. `replace`
         // puts in states with one mask property over an empty object list, so the number of
         // properties and the number of objects differ in the middle of the walk.
         w.Run("group:SetState(1)");
         w.Run("if not group:IsNull() then group:SetState(0) group:SetState(1) end");
     },
     R"({"name": "Group", "components": [{"type": "RectTransform"},
          {"type": "GuideStateGroup", "fields": {"m_bActiveProp": true, "m_bPosProp": true,
            "GoList": [{"gameObject": {"ref": "Group/A"}}, {"gameObject": {"ref": "Group/B"}}],
            "allState": [{"PropList": [{"active": false, "pos": [1, 2, 0]}, {"active": false, "pos": [3, 4, 0]}]},
                         {"PropList": [{"active": true, "pos": [5, 6, 0]}, {"active": true, "pos": [7, 8, 0], "isMask": true, "isCircle": true, "radiusOrWidth": 20}]}]}}],
         "children": [
           {"name": "A", "active": false, "components": [{"type": "RectTransform"}, {"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Walk.All"}}]},
           {"name": "B", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Walk.All"}}]}]})"},
    {"tutorial click-through",
     R"(comp = CS.Engine.GameObject.Find('Blocker'):GetComponent(typeof(CS.Guidence.EventPermeate))
        obj = comp.gameObject
        sender = CS.Engine.GameObject.Find('Target')
        comp:SetTarget(sender)
        comp:OnPointerEvent('+', Havoc)
        comp:OnPointerEvent('+', function(n) Havoc(n) end)
        sender:GetComponent(typeof(CS.Engine.UI.Button)).onClick:AddListener(Havoc)
        replace = function() comp:OnPointerEvent('-', Havoc); comp:SetTarget(CS.Engine.GameObject.Find('Parent')) end)",
     [](World& w) {
         // Blocker is listed after Parent and therefore lies on top. With the canvas centre at
         // (500, 500), Target spans 400 to 600, so this click hits the blocker over its target and
         // can be passed through to the button there.
         w.Press(500, 500);
         w.Release(500, 500);
         // At (100, 100) the point is outside Target and also outside Parent, which spans 200 to
         // 800, but still inside the 1000 wide Blocker: the case of a click beside the target.
         w.Press(100, 100);
         w.Release(100, 100);
     },
     R"({"name": "Parent", "transform": {"sizeDelta": [600, 600]}, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Target", "transform": {"sizeDelta": [200, 200]},
                       "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Blocker", "transform": {"sizeDelta": [1000, 1000]}, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "EventPermeate"}]})"},
    {"blocker targeting itself",
     R"(comp = CS.Engine.GameObject.Find('Blocker'):GetComponent(typeof(CS.Guidence.EventPermeate))
        obj = comp.gameObject
        sender = CS.Engine.GameObject.Find('Parent')
        comp:SetTarget(obj)
        comp:OnPointerEvent('+', Havoc)
        replace = function() comp:SetTarget(sender) end)",
     [](World& w) {
         // The blocker is its own target, so a click passed on to the target could come straight
         // back to it. The row ends only if that does not go round for ever.
         w.Press(500, 500);
         w.Release(500, 500);
     },
     R"({"name": "Parent", "transform": {"sizeDelta": [600, 600]}, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Blocker", "transform": {"sizeDelta": [1000, 1000]}, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "EventPermeate"}]})"},
    {"update check",
     R"(local up = CS.UpdateMono.Instance
        obj = up.gameObject; comp = up; sender = up
        up.OnGetUppdateInfo = Havoc
        replace = function() up.OnGetUppdateInfo = function() end end)",
     [](World& w) {
         w.PumpUntilHits("", 1, 15000);  // the service checks once when it starts, from the store's thread, which a loaded machine may hold back
         // The callback may have destroyed the service, so it is tested before both kinds of
         // update are started. The frames after it deliver what these calls bring.
         w.Run("local up = CS.UpdateMono.Instance if up and not up:IsNull() then up:StartFlexibleUpdate() up:StartImmediateUpdate() end");
         w.Frames(5);
     }},

    // ---- the resource updater's start step: translations reloaded, the game entry run again ----
    {"resource updater start step",
     R"(obj = CS.Engine.GameObject('Updater')
        comp = obj:AddComponent(typeof(CS.AssetbundleUpdater))
        sender = CS.XLuaManager.Instance.gameObject
        Main = HavocTable({'Start'})
        package.loaded['Main'] = Main
        replace = function() Main = {} end)",
     [](World& w) {
         // The setup put a table of Havoc functions in place of the Main module, so the entry's
         // Start reaches Havoc while the updater on `comp` is still in its step.
         w.Run("comp:StartCheckUpdate()");
         // The check runs on over several frames, so a single one would end the row before Start
         // is called.
         w.Frames(40);
     }},
    {"localization modules",
     R"(local loc = CS.Localization.Localization.Instance
        obj = loc.gameObject; comp = loc; sender = CS.XLuaManager.Instance.gameObject
        replace = function() Localization_Config = nil; package.loaded['Game.Languages.Languages'] = 5 end)",
     [](World& w) {
         // Each module calls Havoc as it is loaded, before it returns its table. The host is thus
         // called back in the middle of its own loading, when the localization object may be
         // destroyed under it. `replace` also puts the number 5 where the language table is
         // expected.
         w.AddModule("Framework.Localization.Localization_Config", "Havoc() return { English = { 'en' }, French = { 'fr' } }");
         w.AddModule("Game.Languages.Languages", "Havoc() return { English = 'English', French = 'French' }");
         w.AddModule("Game.Profiles.English", "Havoc() return { hello = 'Hello' }");
         w.AddModule("Game.Profiles.French", "Havoc() return { hello = 'Bonjour' }");
         // The modules had to be registered first; this call is what loads them again.
         w.Run("local loc = CS.Localization.Localization.Instance loc:Reload()");
         // Changing the language asks for the French profile, whose load calls Havoc once more,
         // provided the object has survived the reload.
         w.Run("local loc = CS.Localization.Localization.Instance if not loc:IsNull() then loc:SetCurrentLanguage('French') end");
     }},

    // ---- remote configuration and the ads start-up ----
    {"remote configuration active",
     R"(local fb = CS.FireBaseMono.Instance
        obj = fb.gameObject; comp = fb; sender = fb
        fb.OnConfigActive = Havoc
        replace = function() fb.OnConfigActive = function() end end)",
     [](World& w) { w.PumpUntilHits("", 1, 5000); }},
    {"ads start-up",
     R"(local ads = CS.GoogleMobileAdsMono.Instance
        obj = ads.gameObject; comp = ads; sender = ads
        ads.OnGoogleMobileInited = Havoc
        replace = function() ads.OnGoogleMobileInited = function() end end)",
     [](World& w) { w.PumpUntilHits("", 1, 3000); }},

    {"control value events",
     R"(obj = CS.Engine.GameObject('Controls')
        local function control(t) local c = CS.Engine.GameObject(t):AddComponent(typeof(CS.Engine.UI[t])); c.transform:SetParent(obj.transform); return c end
        local slider, bar, input, drop = control('Slider'), control('Scrollbar'), control('InputField'), control('Dropdown')
        comp = slider
        sender = input.gameObject
        for _, e in ipairs({slider.onValueChanged, bar.onValueChanged, input.onValueChanged, input.onEndEdit, drop.onValueChanged}) do
          e:AddListener(Havoc); e:AddListener(function(...) Havoc(...) end)
        end
        replace = function() slider.onValueChanged:RemoveAllListeners(); input.onValueChanged:RemoveAllListeners() end
        controls = {slider = slider, bar = bar, input = input, drop = drop})",
     [](World& w) {
         // pcall keeps a control that does not accept 0.5 as its value from ending the loop.
         // `pairs` has no fixed order, so the control whose event comes first can differ, and
         // IsNull is asked again for each one because all hang below `obj`.
         w.Run("for _, c in pairs(controls) do if not c:IsNull() then pcall(function() c.value = 0.5 end) end end");
         w.Run("if not controls.input:IsNull() then controls.input.text = 'abc' end");
         // The options come first, since value 1 needs a second entry to select.
         w.Run("local d = controls.drop if not d:IsNull() then d.options = {CS.Engine.UI.Dropdown.OptionData('a'), CS.Engine.UI.Dropdown.OptionData('b')} d.value = 1 end");
         w.Frames(1);
     }},
    {"scroll view events",
     R"(obj = CS.Engine.GameObject.Find('Scroll')
        comp = obj:GetComponent(typeof(CS.Engine.UI.ScrollRect))
        sender = CS.Engine.GameObject.Find('Scroll/List')
        comp.onValueChanged:AddListener(Havoc)
        comp.onValueChanged:AddListener(Havoc)
        replace = function() comp.onValueChanged:RemoveAllListeners() end)",
     [](World& w) {
         // The drag moves the content through the pointer, the next line through the property: two
         // ways into the same change event. Havoc is registered twice, so one call is still due
         // after the first has removed all listeners.
         w.Drag(500, 500, 300, 500);
         w.Run("if not comp:IsNull() then comp.horizontalNormalizedPosition = 0.5 end");
         w.Frames(2);
     },
     R"({"name": "Scroll", "transform": {"sizeDelta": [500, 300]}, "components": [
            {"type": "RectTransform"}, {"type": "Image"},
            {"type": "ScrollRect", "fields": {"content": {"ref": "Scroll/List"}, "horizontal": true, "vertical": false}}],
          "children": [{"name": "List", "transform": {"sizeDelta": [2000, 300]}, "components": [{"type": "RectTransform"}]}]})"},
    {"ad show failure",
     R"(sender = CS.Interstitial('inter', 'walk-show')
        sender.autoReload = false
        sender.OnAdFullScreenContentFailed = sender.OnAdFullScreenContentFailed + Havoc
        sender.OnAdFullScreenContentFailed = sender.OnAdFullScreenContentFailed + function(e) Havoc(e) end
        killSender = function() sender = nil; collectgarbage(); collectgarbage() end
        replace = function() if sender then sender.OnAdFullScreenContentFailed = nil end end
        sender:requestAD())",
     [](World& w) {
         // Switched on after the request but before anything is shown, so the ad may load and then
         // fails when it is played.
         platform::ads::MobileAds::SetShowFails(true);
         // The step is repeated each round and does nothing until the ad is ready, so it needs no
         // separate wait for the load.
         w.PumpUntilHits("if sender and sender.IsReady then sender:playAD() end", 1);
     }},
    {"notice dialog buttons",
     R"(local root = CS.Engine.GameObject('Notice')
        local function child(p, n) local g = CS.Engine.GameObject(n); g.transform:SetParent(p.transform); return g end
        local bg = child(child(root, 'BgRoot'), 'BgParent')
        child(bg, 'WinTitle'):AddComponent(typeof(CS.Engine.UI.Text))
        local content = child(root, 'ContentRoot')
        child(content, 'NoticeInfo'):AddComponent(typeof(CS.Engine.UI.Text))
        for _, n in ipairs({'ButtonOne', 'ButtonTwo', 'ButtonThree'}) do
          local b = child(child(content, n), 'Button')
          b:AddComponent(typeof(CS.Engine.UI.Button))
          child(b, 'text'):AddComponent(typeof(CS.Engine.UI.Text))
        end
        CS.UINoticeTip.Instance.UIGameObject = root
        CS.UINoticeTip.Instance:ShowTwoButtonTip('t', 'c', 'a', 'b', Havoc, Havoc)
        obj = root
        comp = CS.Engine.GameObject.Find('ButtonOne'):GetComponentInChildren(typeof(CS.Engine.UI.Button))
        sender = CS.UINoticeTip.Instance.gameObject
        replace = function() CS.UINoticeTip.Instance:HideTip(); CS.UINoticeTip.Instance:ShowOneButtonTip('x', 'y', 'z', nil) end)",
     [](World& w) {
         // ButtonOne is clicked twice. The second click meets a tip whose callback has already
         // run, and in the lists mode one that was hidden and shown again with no callback at all.
         for (const char* n : {"ButtonOne", "ButtonThree", "ButtonOne"})
             if (GameObject* g = GameObject::Find(n))
                 if (auto* b = g->GetComponentInChildren<Button>()) b->onClick().Invoke();
         w.Frames(1);
     }},
    {"socket failures",
     R"(sender = CS.Networks.KcpNetwork()
        sender.OnException = Havoc
        sender.OnConnect = Havoc
        tcp = CS.Networks.TcpNetwork()
        tcp.OnConnect = Havoc
        tcp.OnClosed = Havoc
        killSender = function() if sender then sender:Close() end sender = nil; if tcp then tcp:Dispose() end tcp = nil; collectgarbage() end
        replace = function() if sender then sender.OnException = nil end if tcp then tcp.OnConnect = nil end end)",
     [](World& w) {
         // Ports on which nobody listens, one for datagrams and one for TCP, so both clients fail
         // without leaving the machine.
         const std::string closed = std::to_string(net_test::ClosedPort(SOCK_DGRAM));
         const std::string closedTcp = std::to_string(net_test::ClosedPort());
         // A datagram socket notices a closed port only after something was sent to it, hence the
         // message right after Connect. The TCP client fails from the connection attempt alone.
         w.Run("sender:SetHostPort('127.0.0.1', " + closed + ") sender:Connect() sender:SendMessage(1, 2, 'x')"
               " tcp:SetHostPort('127.0.0.1', " + closedTcp + ") tcp:Connect()");
         // Both clients are driven in each round, with their own nil checks, because killSender
         // drops the two together.
         w.PumpUntilHits("if sender then sender:UpdateNetwork() end if tcp then tcp:UpdateNetwork() end", 2, 3000);
     }},

    {"drag hand-off",
     R"(obj = CS.Engine.GameObject.Find('Touch')
        comp = obj:GetComponent(typeof(CS.TouchEventCallLua))
        sender = CS.Engine.GameObject.Find('Scroll')
        comp:Injection(HavocTable({'OnEventHandler'}))
        answer = true
        replace = function() comp:Injection({}) end)",
     [](World& w) { w.Drag(500, 500, 300, 500); },
     R"({"name": "Scroll", "transform": {"sizeDelta": [500, 300]}, "components": [
            {"type": "RectTransform"}, {"type": "Image"},
            {"type": "ScrollRect", "fields": {"content": {"ref": "Scroll/List"}, "horizontal": true, "vertical": false}}],
          "children": [{"name": "List", "transform": {"sizeDelta": [2000, 300]}, "components": [{"type": "RectTransform"}]}]},
        {"name": "Touch", "transform": {"sizeDelta": [200, 200]}, "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "TouchEventCallLua"}]})"},
};

using CallbackWalk = World;

// Walks one site in one mode. The order is fixed: modules, Havoc, mode, canvas, setup, fire. Each
// step uses what the ones before it defined.
TEST_P(CallbackWalk, TheHostCarriesOn) {
    const Site& site = kSites[std::get<0>(GetParam())];
    const char* mode = kModes[std::get<1>(GetParam())];
    World& w = *this;
    // Objects in a row's canvas may create their script as soon as they load, so the modules exist
    // first. Walk.Pointer has no life-cycle functions, which keeps its object alive until the
    // pointer arrives; Walk.All has them and is used where they are the point.
    modules["Walk.Pointer"] = HavocClass("'OnDrag', 'OnPointerDown', 'OnPointerUp'");
    modules["Walk.All"] = HavocClass("'Awake', 'OnEnable', 'Start', 'Update', 'OnDisable', 'OnDestroy', 'OnDrag', 'OnPointerDown', 'OnPointerUp'");
    w.Run(kHavoc);
    // Set before the canvas and the setup, because either can already call Havoc, and with `mode`
    // nil it would destroy nothing.
    w.Run(std::string("mode = '") + mode + "'");
    // The default canvas is a Parent of 600 by 600 with a Target of 200 by 200 in it, both
    // buttons. Setups look these objects up by name, so the canvas has to be loaded before they
    // run.
    w.LoadUi(site.ui ? std::string(site.ui)
                     : World::Box("Parent", 600, 600, R"({"type": "Button"})",
                                  World::Box("Target", 200, 200, R"({"type": "Button"}, {"type": "ButtonEventInterceptor"}, {"type": "TouchEventCallLua"})")));
    // A C++ exception from a script step or the host is recorded as a failure, and the checks and
    // frames below still run, so a damaged host shows up as well.
    try {
        w.Run(site.setup);
        site.fire(w);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // Without this a row whose callback is no longer reached would pass while testing nothing.
    // Calls made during the setup count too.
    EXPECT_GE(logs.count("walk: callback reached"), 1) << "the callback was not reached";
    // Alone, the replacement itself must work, or the row would walk nothing new.
    if (std::string(mode) == "lists") {
        // Checked in this mode alone: in "all" the victims are destroyed before `replace` runs, so
        // an error there is expected, and "everything" does not log one.
        EXPECT_EQ(logs.count("walk: replace failed"), 0);
    }
    // Whatever is left keeps working for a few frames.
    w.Frames(3);
}

// Builds the readable part of the test's name: "LuaBehaviour life cycle" in the first mode becomes
// LuaBehaviour_life_cycle_component.
std::string SiteName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    std::string n = kSites[std::get<0>(info.param)].name;
    // Test names may hold letters, digits and underscores. The cast is needed because isalnum is
    // undefined for a negative char.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n + "_" + kModes[std::get<1>(info.param)];
}

// Pairs every row with every mode. Both ranges take their length from the tables, so a new row or
// mode is walked without a change here.
INSTANTIATE_TEST_SUITE_P(Sites, CallbackWalk,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSites))), ::testing::Range(0, static_cast<int>(std::size(kModes)))),
                         SiteName);

}  // namespace
