// The callback signatures of the scripting boundary: for each parameter list the host calls scripts
// with, one host member that takes a script function, set from Lua as a script would and then
// raised from the host side with known values. What the function receives is described in Lua
// (integer or float, text, flag, vector, host object), so a wrong conversion fails by row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/BaseAD.h"
#include "ads/FireBaseMono.h"
#include "engine/GameObject.h"
#include "localization/Localization.h"
#include "net/KcpNetwork.h"
#include "net/TcpNetwork.h"
#include "sdk/BaseChannel.h"
#include "sdk/GameSDK.h"
#include "sdk/IAPManager.h"
#include "sdk/StoreUpdate.h"
#include "ui/Dragable.h"
#include "tests/support/LuaTest.h"

namespace {

// Catch(...) stores a description of its arguments in `got`, in parentheses.
const char* kCatcher = R"lua(
local function describe(v)
  local t = type(v)
  if t == 'number' then return math.type(v) .. ' ' .. tostring(v) end
  if t == 'string' then return 'text ' .. string.format('%q', v) end
  if t == 'boolean' then return tostring(v) end
  if t == 'userdata' then
    local ok, x = pcall(function() return v.x end)
    if ok and type(x) == 'number' then return string.format('vector %g %g', x, v.y) end
    if v == sender then return 'the sender' end
    return 'object'
  end
  return t
end
function Catch(...)
  local out = {}
  for i = 1, select('#', ...) do out[i] = describe((select(i, ...))) end
  got = '(' .. table.concat(out, ', ') .. ')'
end
)lua";

// One signature under test. The test runs `setup`, then `fire` in the same environment, and
// compares the text that Catch left in `got` with `expected`: the arguments in order, joined by a
// comma and a space, inside parentheses.
struct Row {
    const char* signature;
    const char* setup;                   // Lua: hands Catch to the host member
    // Takes the environment because some rows fetch their host object from the Lua global
    // `sender`; rows about a singleton ignore it.
    std::function<void(lua::Env&)> fire;  // the host raises the callback
    const char* expected;
};

// Builds the shared byte buffer that the receive handlers take. Length comes from the vector and
// not from a terminator, so {'h', 0, 'i'} must arrive as three bytes, which Lua's %q prints as
// h\0i.
std::shared_ptr<std::vector<uint8_t>> Bytes(std::vector<uint8_t> b) { return std::make_shared<std::vector<uint8_t>>(std::move(b)); }

// Reads a global that a row's setup assigned and returns it as a borrowed host pointer. A missing
// object becomes an exception, so the row loop can report it and go on, where using a null pointer
// would end the whole run.
template <class T>
T* Global(lua::Env& env, const char* name) {
    T* p = env.GetGlobal<T*>(name);
    if (!p) throw std::runtime_error(std::string("no host object in ") + name);
    return p;
}

// The numbers sit at the edges of a conversion: -2147483647 - 1 is the smallest 32-bit integer,
// written as a difference because 2147483648 does not fit an int, and 0x0102030405060708 is
// 72623859790382856, where swapped or dropped bytes would show. The vector's y of -2.0 prints as
// -2 because describe formats it with %g.
const Row kRows[] = {
    {"no arguments (ad unit list)", "sender = CS.Banner('banner', 'unit'); sender.OnAdLoaded = Catch",
     [](lua::Env& e) { Global<BaseAD>(e, "sender")->OnAdLoaded.Invoke(); }, "()"},
    {"no arguments (plain action)", "CS.FireBaseMono.Instance.OnConfigActive = Catch",
     [](lua::Env&) { FireBaseMono::Instance()->OnConfigActive(); }, "()"},
    {"no arguments (store update)", "CS.UpdateMono.Instance.OnGetUppdateInfo = Catch",
     [](lua::Env&) { UpdateMono::Instance()->OnGetUppdateInfo(); }, "()"},
    {"no arguments (event)", "CS.Localization.Localization.Instance:OnLocalizationChanged('+', Catch)",
     [](lua::Env&) { Localization::Localization::Instance()->OnLocalizationChanged.Invoke(); }, "()"},
    {"text", "CS.GameChannel.GameSDK.instance.onUserAction = Catch",
     [](lua::Env&) { GameChannel::GameSDK::instance()->onUserAction("login ok"); }, "(text \"login ok\")"},
    {"32-bit integer", "sender = CS.Networks.KcpNetwork(); sender.OnException = Catch",
     [](lua::Env& e) { Global<Networks::KcpNetwork>(e, "sender")->OnException(-2147483647 - 1); },
     "(integer -2147483648)"},
    {"byte array", "sender = CS.Networks.TcpNetwork(); sender.ReceivePkgHandle = Catch",
     [](lua::Env& e) { Global<Networks::TcpNetwork>(e, "sender")->ReceivePkgHandle(Bytes({'h', 0, 'i'})); },
     "(text \"h\\0i\")"},
    {"2D vector", "sender = CS.Engine.GameObject('drag'):AddComponent(typeof(CS.Dragable)); sender.onDragBegin = Catch",
     [](lua::Env& e) { Global<Dragable>(e, "sender")->onDragBegin(engine::Vector2{1.5f, -2.0f}); }, "(vector 1.5 -2)"},
    {"bool, text", "CS.IAPManager.Instance.OnLuaRestoration = Catch",
     [](lua::Env&) { IAPManager::Instance()->OnLuaRestoration(false, "no receipts"); }, "(false, text \"no receipts\")"},
    {"two 32-bit integers, unsigned 64-bit integer", "sender = CS.Networks.KcpNetwork(); sender.KcpReceiveHeartHandle = Catch",
     [](lua::Env& e) { Global<Networks::KcpNetwork>(e, "sender")->KcpReceiveHeartHandle(1, 2, 0x0102030405060708ull); },
     "(integer 1, integer 2, integer 72623859790382856)"},
    {"object, 32-bit integer, text (TCP)", "sender = CS.Networks.TcpNetwork(); sender.OnConnect = Catch",
     [](lua::Env& e) {
         // The object passes itself as first argument. describe finds no numeric `x` on it,
         // compares it with the global `sender` and prints "the sender", so the same object must
         // come back to Lua as an equal value.
         auto* t = Global<Networks::TcpNetwork>(e, "sender");
         (*t->OnConnect.get())(t, 0, "Connect successfully");
     },
     "(the sender, integer 0, text \"Connect successfully\")"},
    {"object, 32-bit integer, text (KCP)", "sender = CS.Networks.KcpNetwork(); sender.OnConnect = Catch",
     [](lua::Env& e) {
         // The same signature as the TCP row but invoked directly on the member. The negative code
         // shows that the sign survives the conversion.
         auto* k = Global<Networks::KcpNetwork>(e, "sender");
         k->OnConnect(k, -5, "Disconnected!");
     },
     "(the sender, integer -5, text \"Disconnected!\")"},
    {"three 32-bit integers, unsigned 64-bit integer, byte array", "sender = CS.Networks.KcpNetwork(); sender.KcpReceivePkgHandle = Catch",
     [](lua::Env& e) { Global<Networks::KcpNetwork>(e, "sender")->KcpReceivePkgHandle(2, 7, 9, 123456789012ull, Bytes({'o', 'k'})); },
     "(integer 2, integer 7, integer 9, integer 123456789012, text \"ok\")"},
    {"the SDK answer (type, code, argument, JSON text)",
     "local sdk = CS.GameChannel.GameSDK.instance; sdk:Init('dev'); sdk:GetChannel():InitSdkCallback(Catch)",
     [](lua::Env&) { GameChannel::DEVChannel::androidCallback("3", "0", "arg", "{\"a\":1}"); },
     "(text \"3\", text \"0\", text \"arg\", text \"{\\\"a\\\":1}\")"},
};

class CallbackSignatures : public glyph_test::LuaTest {};

// Runs the whole table in one environment. A failing row is reported under its signature and does
// not stop the ones after it.
TEST_F(CallbackSignatures, EachSignatureReachesTheScriptConverted) {
    // Everything below dereferences env, so a missing environment has to end the test here.
    ASSERT_TRUE(env);
    // Loaded once: the loop clears `got` and `sender` but leaves the global function Catch in
    // place.
    env->DoString(kCatcher, "catcher");
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.signature);
        // Clears what the row before left behind. If a callback is not raised, `got` stays nil and
        // reads as "nil" below, which matches no row, since every expected text starts with a
        // parenthesis.
        env->DoString("got = nil; sender = nil");
        try {
            env->DoString(row.setup, row.signature);
            row.fire(*env);
        } catch (const std::exception& e) {
            // A setup error or a missing host object lands here. The comparison is skipped,
            // because it would only add a second failure for the same cause.
            ADD_FAILURE() << e.what();
            continue;
        }
        // tostring turns a nil `got` into text, so the read as std::string has a string to fetch
        // in that case too.
        env->DoString("got_text = tostring(got)");
        EXPECT_EQ(env->GetGlobal<std::string>("got_text"), row.expected);
    }
}

// The no-argument signatures share one adapter: the same script function serves an ad unit's list,
// a plain action and an event alike, and removing it from one leaves the others.
TEST_F(CallbackSignatures, OneScriptFunctionServesEveryArgumentlessMember) {
    // Count is added to three members and taken out of the ad unit's list again, so the three
    // raises below add 0, 1 and 1 to `calls`, which gives 2. A removal that failed would give 3,
    // and one that also cut the other members off would give 0.
    env->DoString(R"(
        calls = 0
        function Count() calls = calls + 1 end
        ad = CS.Banner('banner', 'unit')
        ad.OnAdLoaded = Count
        CS.FireBaseMono.Instance.OnConfigActive = Count
        CS.Localization.Localization.Instance:OnLocalizationChanged('+', Count)
        ad.OnAdLoaded = ad.OnAdLoaded - Count
    )");
    Global<BaseAD>(*env, "ad")->OnAdLoaded.Invoke();
    FireBaseMono::Instance()->OnConfigActive();
    Localization::Localization::Instance()->OnLocalizationChanged.Invoke();
    EXPECT_EQ(env->GetGlobal<int>("calls"), 2);
    // The Localization instance is reached through a singleton, so the handler is taken off it
    // again with the same function that was added.
    env->DoString("CS.Localization.Localization.Instance:OnLocalizationChanged('-', Count)");
}

}  // namespace
