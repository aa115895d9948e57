#pragma once
// Fixture of the localization tests: a fresh engine world whose Lua host loads its script modules
// from one of the scenario bundles (tests/localization/lua/<scenario>, packed by luapack and built
// by the bundle tool), and helpers to drive the service from Lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"
#include "localization/Localization.h"
#include "scripting/LuaScriptSource.h"
#include "tests/support/MemoryScriptSource.h"
#include "scripting/XLuaManager.h"
#include "binding/LuaEnv.h"

namespace loctest {

class LocTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    std::string deviceLanguage = engine::Application::systemLanguage();

    void SetUp() override {
        AppConst::ResetCopies();
        AppConst::LuaEncrypt = EncryptMode::NONE;
        engine::Application::SetSystemLanguage("English");
    }
    void TearDown() override {
        LuaScriptSource::Set(nullptr);
        AppConst::ResetCopies();
        engine::Application::SetSystemLanguage(deviceLanguage);
    }

    // Puts the scenario's bundle in place of the asset service and makes `L` the service in Lua.
    void Use(const std::string& scenario) {
        auto modules = std::make_shared<engine::testing::MemoryScriptSource>();
        ASSERT_TRUE(modules->LoadBundle(std::string(GLYPH_LOC_BUNDLES) + "/" + scenario + "/AssetBundles/lua.assetbundle")) << scenario;
        ASSERT_FALSE(modules->texts.empty()) << scenario;
        LuaScriptSource::Set(modules);
        Run("L = CS.Localization.Localization.Instance");
    }
    lua::Env& Lua() { return *XLuaManager::Instance()->GetLuaEnv(); }
    void Run(const std::string& code) { Lua().DoString(code); }
    template <class T>
    T Get(const std::string& expr) {
        Run("__result = " + expr);
        return Lua().GetGlobal<T>("__result");
    }
    std::string Text(const std::string& expr) { return Get<std::string>(expr); }
    // Runs code under pcall in Lua; the error text it raised there.
    std::string Fails(const std::string& code) {
        Run("__ok, __err = pcall(function() " + code + " end) __err = tostring(__err)");
        if (Lua().GetGlobal<bool>("__ok")) {
            ADD_FAILURE() << "no error from: " << code;
            return {};
        }
        return Lua().GetGlobal<std::string>("__err");
    }
    // Counts OnLocalizationChanged in the Lua global `changes`.
    void CountChanges() {
        Run("changes = 0 L:OnLocalizationChanged('+', function() changes = changes + 1 end)");
    }
    int Changes() { return Get<int>("changes"); }
    Localization::Localization& Service() { return *Localization::Localization::Instance(); }
};

}  // namespace loctest
