// GameUtility, textures and the Android classes as the scripts see them.
#include <gtest/gtest.h>

#include "core/GameUtility.h"
#include "engine/Log.h"
#include "tests/support/Testing.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "platform/AndroidInterop.h"
#include "binding/LuaEnv.h"
#include "tests/support/LuaStackCheck.h"

namespace {

// Runs Lua chunks in a fresh lua::Env and checks from C++ what the scripts saw through the CS
// table. The tests hand values in with SetGlobal, run one DoString chunk that leaves its results
// in Lua globals, and read those back with GetGlobal; names declared local in a chunk cannot be
// fetched that way. The members are destroyed in reverse order, so the Lua environment goes before
// the log capture and the engine. The cipher key is a static that a script can assign, so the
// fixture copies it when built and puts it back in TearDown.
class ScriptTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine world;
    engine::testing::LogCapture logs;
    std::unique_ptr<lua::Env> env = lua::Env::Create();
    GameUtility::Bytes key = GameUtility::_KEY;
    void TearDown() override { GameUtility::_KEY = key; }
};

}  // namespace

TEST_F(ScriptTest, LogTakesAnyValue) {
    env->DoString(R"(
        local L = CS.Logger
        L.Log("a {0}")
        L.Log("b {0}", 5)
        L.Log(42)
        L.Log(2.5)
        L.Log(true)
        L.Log(setmetatable({}, {__tostring = function() return "tbl" end}))
        local v = CS.Engine.Vector3(1, 2, 3)
        vtext = tostring(v)
        L.Log(v)
        madeOne = CS.Logger() ~= nil
    )");
    // One entry per Log call, in call order. A format without arguments keeps its "{0}", a boolean
    // prints as "True" rather than Lua's "true", and a table goes through its __tostring. The
    // vector is compared with what Lua's tostring gave for it, so its text form is not fixed here.
    EXPECT_EQ(logs.messages(engine::LogType::Log),
              (std::vector<std::string>{"a {0}", "b 5", "42", "2.5", "True", "tbl", env->GetGlobal<std::string>("vtext")}));
    EXPECT_TRUE(env->GetGlobal<bool>("madeOne"));
}

TEST_F(ScriptTest, PathsFilesAndCiphers) {
    // Taken before the chunk runs, because the script replaces the key half way through and this
    // value must belong to the starting key.
    const std::string des = GameUtility::DesEncrypt("hello");  // under the build's key
    env->SetGlobal("root", world.writable());
    // Order matters inside the chunk: both files must exist before the folder is listed and
    // copied, and des and back are made before _KEY is assigned, des2 after it.
    env->DoString(R"(
        local GU = CS.GameUtility
        joined = GU.CombinePath("a", "/b") .. "|" .. GU.CombinePath("x", "/b", "c") .. "|" .. GU.CombinePath("p", "q", "r", "s")
        ext = GU.GetFileExtension("X/Y.PNG")
        wrote = GU.SafeWriteAllText(root .. "/d/one.txt", "first")
        GU.SafeWriteAllBytes(root .. "/d/two.bin", "\0\1\2")
        text = GU.SafeReadAllText(root .. "/d/one.txt")
        missing = GU.SafeReadAllText(root .. "/none.txt")
        local all = GU.GetSpecifyFilesInFolder(root .. "/d")
        local txt = GU.GetSpecifyFilesInFolder(root .. "/d", {".txt"})
        local bins = GU.GetSpecifyFilesInFolder(root .. "/d", {".txt"}, true)
        counts = #all .. #txt .. #bins
        copied = GU.SafeCopyDir(root .. "/d", root .. "/e")
        hash = GU.GetHashWithString("abc")
        des = GU.DesEncrypt("hello")
        back = GU.DesDecrypt(des)
        keylen = #GU._KEY
        GU._KEY = "\1\2\3\4\5\6\7\8"
        des2 = GU.DesEncrypt("hello")
        sealed = GU.RSAEncryption("from lua")
        opened = GU.RSADecrypt(sealed)
        named = GU.RSADecrypt(GU.RSAEncryption("n", "Box"), "Box")
        aes = GU.AesDecrypt(GU.AesEncrypt("aes text"))
        local ok, err = pcall(GU.AesEncrypt, "")
        aesError = tostring(err)
        b64 = tostring(GU.IsBase64("abcd")) .. tostring(GU.IsBase64("abc"))
    )");
    // In the two-part call the "/" in front of "b" is dropped; in the three-part call "/b" counts
    // as rooted and replaces "x".
    EXPECT_EQ(env->GetGlobal<std::string>("joined"), "a/b|/b/c|p/q/r/s");
    EXPECT_EQ(env->GetGlobal<std::string>("ext"), ".png");
    EXPECT_TRUE(env->GetGlobal<bool>("wrote"));
    EXPECT_EQ(env->GetGlobal<std::string>("text"), "first");
    EXPECT_EQ(env->GlobalType("missing"), 0) << "none comes back as nil";
    // Three list lengths joined as text: 2 files in all, 1 with ".txt", and 1 left when the true
    // flag turns the list into an exclusion.
    EXPECT_EQ(env->GetGlobal<std::string>("counts"), "211");
    EXPECT_TRUE(env->GetGlobal<bool>("copied"));
    // The leading zero byte shows that a Lua string crosses with its full length instead of ending
    // at the first NUL.
    EXPECT_EQ(GameUtility::SafeReadAllBytes(world.writable() + "/e/two.bin"), (GameUtility::Bytes{0, 1, 2}));
    EXPECT_EQ(env->GetGlobal<std::string>("hash"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(env->GetGlobal<std::string>("des"), des);
    EXPECT_EQ(env->GetGlobal<std::string>("back"), "hello");
    EXPECT_EQ(env->GetGlobal<int>("keylen"), 8);
    // Assigning a Lua string to GU._KEY writes the C++ static itself, byte for byte.
    EXPECT_EQ(GameUtility::_KEY, (GameUtility::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(env->GetGlobal<std::string>("des2"), des);
    EXPECT_EQ(env->GetGlobal<std::string>("opened"), "from lua");
    EXPECT_EQ(env->GetGlobal<std::string>("named"), "n");
    EXPECT_EQ(env->GetGlobal<std::string>("aes"), "aes text");
    // The script's pcall turns the exception for empty text into a value, so the chunk runs on;
    // only the argument's name is looked for in the message.
    EXPECT_NE(env->GetGlobal<std::string>("aesError").find("plainText"), std::string::npos);
    EXPECT_EQ(env->GetGlobal<std::string>("b64"), "truefalse");
}

TEST_F(ScriptTest, EngineHelpersTexturesAndJavaClasses) {
    // Java classes are set up through static calls, not through an object this test owns, so they
    // are cleared both before and after.
    platform::AndroidInterop::Reset();
    int called = 0;
    // The lambda refers to the local counter, so it must not be called once this test has
    // returned.
    platform::AndroidInterop::DefineStaticMethod("com.game.Sdk", "ping", [&](const platform::JavaArgs&) {
        ++called;
        return platform::JavaValue{};
    });
    platform::AndroidInterop::SetStaticField("com.game.Sdk", "instance", std::make_shared<platform::AndroidJavaObject>("com.game.Sdk"));
    auto* go = engine::GameObject::Create("Mover");
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    // Must come before the chunk, since the match mode is chosen from the screen size: 1080/2400 =
    // 0.45 is narrower than 1080/1920 = 0.5625, which gives 0.
    engine::Screen::SetSize(1080, 2400);
    env->SetGlobal("go", go);
    // Handed over as the base type, so the binding has to find the CanvasScaler behind it when the
    // script passes it on.
    env->SetGlobal("scaler", static_cast<engine::Component*>(scaler));
    env->DoString(R"(
        local GU = CS.GameUtility
        GU.SetPosition(go, 1, 2, 3)
        GU.SetPositionY(go, 9)
        angle = GU.GetAngle(1, 0)
        orientation = GU.ScreenOrientation
        stamp = GU.GetTimeStamp()
        GU.InitScreenMacthMode(scaler, CS.Engine.Vector2(1080, 1920))
        GU.InitScreenMacthMode(nil, CS.Engine.Vector2(1080, 1920))
        local rt = CS.Engine.RenderTexture(4, 4, 0)
        local tex = GU.rt2Tex2D(rt, CS.Engine.Rect(0, 0, 2, 2))
        texSize = tex.width .. "x" .. tex.height
        png = GU.EncodeTextureToPng(tex)
        local sprite = CS.Engine.Sprite.Create(tex, CS.Engine.Rect(0, 0, 4, 4), CS.Engine.Vector2(0.5, 0.5))
        spriteW = sprite.rect.width
        local sdk = CS.Engine.AndroidJavaClass("com.game.Sdk")
        GU.callJaveStaticMethod(sdk, "ping")
        inst = GU.getJavaObjecOfJavaClass(sdk, "instance") ~= nil
        local ok1, e1 = pcall(GU.callJaveStaticMethod, sdk, "pong")
        local ok2, e2 = pcall(function() return CS.Engine.AndroidJavaClass("com.none.X") end)
        javaErrors = tostring(e1) .. "|" .. tostring(e2)
        local ok3, e3 = pcall(GU.SetPositionX, nil, 1)
        nullError = tostring(ok3)
    )");
    // SetPosition gives (1, 2, 3); SetPositionY then replaces the 2 and must leave x and z alone.
    EXPECT_EQ(go->transform()->position(), engine::Vector3(1, 9, 3));
    EXPECT_EQ(env->GetGlobal<float>("angle"), -90.0f);
    // The chunk reads GU.ScreenOrientation without parentheses: a function in C++, but a property
    // to scripts.
    EXPECT_EQ(env->GetGlobal<int>("orientation"), 1);
    // Both stamps are in milliseconds and the script's is the older, so this allows five seconds
    // for the rest of the chunk and the checks between.
    EXPECT_NEAR(static_cast<double>(env->GetGlobal<int64_t>("stamp")), static_cast<double>(GameUtility::GetTimeStamp()), 5000);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 0.0f);
    // The texture takes the size of the 4x4 render texture, not that of the 2x2 rectangle read
    // from it.
    EXPECT_EQ(env->GetGlobal<std::string>("texSize"), "4x4");
    // Starts at index 1 because the PNG signature has a non-text byte before the letters.
    EXPECT_EQ(env->GetGlobal<std::string>("png").substr(1, 3), "PNG");
    EXPECT_EQ(env->GetGlobal<float>("spriteW"), 4.0f);
    // Only "ping" counts; the later "pong" has no method behind it and ends up in e1.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(env->GetGlobal<bool>("inst"));
    const std::string errors = env->GetGlobal<std::string>("javaErrors");
    EXPECT_NE(errors.find("NoSuchMethodError"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ClassNotFoundException"), std::string::npos) << errors;
    // Holds pcall's success flag, so "false" means the nil object was refused with an error the
    // script could catch.
    EXPECT_EQ(env->GetGlobal<std::string>("nullError"), "false");
    platform::AndroidInterop::Reset();
}
