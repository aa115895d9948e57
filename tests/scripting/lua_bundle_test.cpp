// Script modules packed by luapack and built into real bundles by the bundle tool, read back
// through the bundle format and loaded by the Lua host in each protection mode.
#include <gtest/gtest.h>

#include "engine/AssetBundle.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"
#include "scripting/ScriptCipher.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"
#include "tests/scripting/LuaTestSupport.h"

namespace {

// The Lua bundle's text assets, cached under their package paths ("Lua/...").
class BundleSource : public luatest::MemoryScriptSource {
public:
    explicit BundleSource(const std::string& mode) {
        loaded = LoadBundle(std::string(GLYPH_LUA_BUNDLES) + "/" + mode + "/AssetBundles/lua.assetbundle");
    }
    bool loaded = false;
};

// The Lua host started with its modules from source, and code run in its environment.
lua::Env& StartFrom(const std::shared_ptr<BundleSource>& source, const char* code) {
    LuaScriptSource::Set(source);
    XLuaManager* host = XLuaManager::Instance();
    host->OnInit();
    host->StartGame();
    host->SafeDoString(code);
    return *host->GetLuaEnv();
}

TEST(LuaBundles, EveryModeLoadsFromItsBundle) {
    struct Case { const char* mode; EncryptMode encrypt; };
    for (Case c : {Case{"none", EncryptMode::NONE}, Case{"xxtea", EncryptMode::XXTEA}, Case{"signature", EncryptMode::SIGNATURE}}) {
        SCOPED_TRACE(c.mode);
        engine::testing::ScopedEngine eng;
        engine::testing::LogCapture log;
        AppConst::ResetCopies();
        AppConst::LuaEncrypt = c.encrypt;
        auto source = std::make_shared<BundleSource>(c.mode);
        ASSERT_TRUE(source->loaded);
        ASSERT_TRUE(source->texts.count("Lua/Main.lua.bytes"));
        lua::Env& env = StartFrom(source, "w = require('Game.Words') name = w.name empty = require('Game.Empty')");
        EXPECT_EQ(env.GetGlobal<std::vector<std::string>>("calls"), std::vector<std::string>{"Start"});
        EXPECT_EQ(env.GetGlobal<std::string>("name"), "Game/Words.lua");
        EXPECT_TRUE(env.GetGlobal<bool>("empty")) << "an empty module loads";
        EXPECT_TRUE(log.messages(engine::LogType::Error).empty()) << log.messages(engine::LogType::Error).front();
        // An empty module enciphered: the one unit of its stored length 0, as the independent
        // generator writes it.
        if (c.encrypt == EncryptMode::XXTEA) {
            EXPECT_EQ(source->texts["Lua/Game/Empty.lua.bytes"], std::string(4, '\0'));
            EXPECT_EQ(source->texts["Lua/Game/Empty.lua.bytes"], luatest::ReadFile(luatest::Fixtures() / "xxtea/Lua/Game/Empty.lua.bytes"));
        }
        // Cipher text read as plain text yields no usable module (the signature loader, chosen when
        // the environment was built, stays until the next build).
        if (c.encrypt == EncryptMode::XXTEA) {
            AppConst::LuaEncrypt = EncryptMode::NONE;
            XLuaManager::Instance()->SafeDoString("package.loaded['Game.Words'] = nil ok = pcall(require, 'Game.Words')");
            EXPECT_FALSE(env.GetGlobal<bool>("ok"));
        }
        LuaScriptSource::Set(nullptr);
        AppConst::ResetCopies();
    }
}

// Modules packed as byte code (the configuration's useLuaByteCode) run from a bundle of the
// packaged folder in every mode; from the writable folder only when signed, and an unsigned one
// there fails its require with its line.
TEST(LuaBundles, ByteCodeRunsFromThePackagedFolderOrWhenSigned) {
    struct Case { const char* mode; EncryptMode encrypt; bool packaged; bool runs; };
    const Case cases[] = {
        {"none", EncryptMode::NONE, true, true},     {"xxtea", EncryptMode::XXTEA, true, true},
        {"signature", EncryptMode::SIGNATURE, true, true}, {"none", EncryptMode::NONE, false, false},
        {"xxtea", EncryptMode::XXTEA, false, false}, {"signature", EncryptMode::SIGNATURE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.packaged ? " packaged" : " writable"));
        engine::testing::ScopedEngine eng;
        engine::testing::LogCapture log;
        AppConst::ResetCopies();
        AppConst::LuaEncrypt = c.encrypt;
        auto source = std::make_shared<BundleSource>(std::string(c.mode) + "-bytecode");
        ASSERT_TRUE(source->loaded);
        source->packaged = c.packaged;
        std::string main = source->texts["Lua/Main.lua.bytes"];
        if (c.encrypt == EncryptMode::XXTEA) main = script_cipher::XxteaDecrypt(main, AppConst::xxteakey).value_or("");
        if (c.encrypt == EncryptMode::SIGNATURE) main = main.substr(128);
        ASSERT_EQ(main.rfind("\x1bLua", 0), 0u) << "luapack wrote byte code";
        lua::Env& env = StartFrom(source, "w = require('Game.Words') name, line = w.name, w.line empty = require('Game.Empty')");
        if (c.runs) {
            EXPECT_EQ(env.GetGlobal<std::vector<std::string>>("calls"), std::vector<std::string>{"Start"});
            EXPECT_EQ(env.GetGlobal<std::string>("name"), "Game/Words.lua") << "the chunk name of the source";
            EXPECT_EQ(env.GetGlobal<int>("line"), 2) << "the line information is kept";
            EXPECT_TRUE(env.GetGlobal<bool>("empty"));
            EXPECT_TRUE(log.messages(engine::LogType::Error).empty()) << log.messages(engine::LogType::Error).front();
        } else {
            EXPECT_TRUE(env.GetGlobal<std::vector<std::string>>("calls").empty());
            for (const char* module : {"Common/Common.lua", "Main.lua", "Game/Words.lua"})
                EXPECT_EQ(log.count(engine::LogType::Error, std::string(module) + ": attempt to load a binary chunk from a bundle of the writable folder;"
                                                                         " unsigned modules from there load as source text only: pack the update's modules as source"
                                                                         " text (luapack with useLuaByteCode false) or signed (encryptMode SIGNATURE)"), 1)
                    << module;
        }
        LuaScriptSource::Set(nullptr);
        AppConst::ResetCopies();
    }
}

}  // namespace
