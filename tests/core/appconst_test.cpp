// Launch configuration: defaults, the asset's data file, the log viewer switch.
#include <gtest/gtest.h>

#include "core/BuildSettings.h"
#include "tests/support/Testing.h"
#include "core/AppConst.h"
#include "assets/AssetBundleManager.h"

namespace {

// These tests cover the launch settings as static copies and as instances read from JSON, the
// switch that hides the log viewer, and the addresses that downloads are built from. AppConst,
// MACRO_DEFINE and URLSetting keep static state that outlives a test, so a test sets the values it
// depends on before it checks them.
TEST(AppConstTest, CopiesHoldTheirInitialValues) {
    AppConst::ResetCopies();
    EXPECT_EQ(AppConst::LuaEncrypt, EncryptMode::XXTEA);
    EXPECT_TRUE(AppConst::LuaByteCode);
    EXPECT_EQ(AppConst::ABEncryptKey, "");
    // The keys are build settings (-DGLYPH_XXTEA_KEY=..., -DGLYPH_SCRIPT_PUBLIC_KEY=...).
    EXPECT_EQ(AppConst::xxteakey, build_settings::kXxteaKey);
    EXPECT_EQ(AppConst::publickey, build_settings::kScriptPublicKey);
    EXPECT_EQ(AppConst::AppConstAssetFileName, "Assets/AssetsPackage/Config/AppConst.asset");
    // A data file may also give the mode as a number, so renumbering the enumeration could change
    // what existing files select.
    EXPECT_EQ(static_cast<int>(EncryptMode::SIGNATURE), 2);
    AppConst fresh;
    EXPECT_EQ(fresh.xxtea_key, AppConst::xxteakey);
    EXPECT_EQ(fresh.public_key, AppConst::publickey);
    EXPECT_EQ(fresh.Resolution.x, 1080);
    EXPECT_EQ(fresh.Resolution.y, 1920);
}

TEST(AppConstTest, DataFileKeepsDefaultsForMissingFieldsAndRejectsBadOnes) {
    auto a = AppConst::FromJson(R"({"encryptMode": "NONE", "Resolution": [720, 1280]})");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->encryptMode, EncryptMode::NONE);
    EXPECT_EQ(a->Resolution.x, 720);
    EXPECT_EQ(a->xxtea_key, build_settings::kXxteaKey);
    // Writing and reading back must keep a value that differs from the default, here NONE instead
    // of XXTEA.
    auto b = AppConst::FromJson(a->ToJson());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->encryptMode, EncryptMode::NONE);
    std::string err;
    EXPECT_EQ(AppConst::FromJson(R"({"encryptMode": "ROT13"})", &err), nullptr);
    EXPECT_NE(err.find("ROT13"), std::string::npos);
    EXPECT_EQ(AppConst::FromJson("nope", &err), nullptr);
    // A string is not converted to a boolean; the whole file is refused with a null result.
    EXPECT_EQ(AppConst::FromJson(R"({"useLuaByteCode": "yes"})", &err), nullptr);
    EXPECT_NE(AppConst::FromJson(R"({"encryptMode": 2})"), nullptr);
    // Numbers beyond what the fields hold are refused, not converted.
    for (const char* text : {R"({"encryptMode": 1e300})", R"({"Resolution": [1e300, 5]})", R"({"Resolution": {"x": -1e39}})"}) {
        // Cleared on each pass, or the message of an earlier refusal would satisfy the check
        // below. 1e300 fits neither an int nor a float, and -1e39 lies beyond the float limit of
        // about 3.4e38.
        err.clear();
        EXPECT_EQ(AppConst::FromJson(text, &err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

TEST(MacroDefineTest, ReleaseHidesTheReporterAndHiddenStaysHidden) {
    engine::testing::ScopedEngine env;
    auto* reporter = engine::GameObject::Create("Reporter");
    MACRO_DEFINE::RELEASE = true;
    MACRO_DEFINE::Init();
    EXPECT_FALSE(reporter->activeSelf());
    MACRO_DEFINE::RELEASE = false;
    // Clearing RELEASE does not bring the object back, because Init looks it up by name and misses
    // it while it is inactive.
    MACRO_DEFINE::Init();  // no longer found by name
    EXPECT_FALSE(reporter->activeSelf());
    // Once activated by hand it can be found again, and Init with RELEASE false leaves it active.
    reporter->SetActive(true);
    MACRO_DEFINE::Init();
    EXPECT_TRUE(reporter->activeSelf());
    MACRO_DEFINE::RELEASE = true;
}

// The asset service's downloads put the file name straight after the base address.
TEST(URLSettingTest, BaseAddressesArePlainPrefixes) {
    engine::testing::ScopedEngine world;
    auto* mgr = AssetBundles::AssetBundleManager::Instance();
    URLSetting::set_SERVER_RESOURCE_URL("http://cdn.example/res");
    URLSetting::set_SERVER_MANIFEST_URL("http://cdn.example/man");
    EXPECT_EQ(mgr->DownloadUrl(), "http://cdn.example/res");
    EXPECT_EQ(mgr->ManifestUrl(), "http://cdn.example/man");
    auto* file = mgr->DownloadAssetFileAsync("a.assetbundle");
    auto* bundle = mgr->DownloadAssetBundleAsync("b.assetbundle");
    auto* manifest = mgr->DownloadManifestAsync("manifest.bytes");
    // Stops the test before a null request is dereferenced below.
    ASSERT_TRUE(file && bundle && manifest);
    // No separator is inserted: "res" and "a.assetbundle" join to "resa.assetbundle", so an
    // address meant as a folder must end in its own slash.
    EXPECT_EQ(file->url(), "http://cdn.example/resa.assetbundle");
    EXPECT_EQ(bundle->url(), "http://cdn.example/resb.assetbundle");
    EXPECT_EQ(manifest->url(), "http://cdn.example/manmanifest.bytes");
    for (auto* r : {file, bundle, manifest}) r->Dispose();
    // The addresses are static, so they are emptied for the tests that follow.
    URLSetting::set_SERVER_RESOURCE_URL("");
    URLSetting::set_SERVER_MANIFEST_URL("");
    EXPECT_TRUE(URLSetting::SERVER_MANIFEST_URL().empty());
}

}  // namespace
