// Lua bindings of the launch configuration: AppConst with its copies, EncryptMode, URLSetting and
// MACRO_DEFINE.
#include "core/AppConst.h"
#include "binding/LuaEnv.h"
#include "core/CoreModule.h"

static void BindEncryptModeEnum() {
    lua::Enum<EncryptMode>("EncryptMode")
        .Value("NONE", EncryptMode::NONE)
        .Value("XXTEA", EncryptMode::XXTEA)
        .Value("SIGNATURE", EncryptMode::SIGNATURE);
}

static void BindAppConstClass() {
    lua::Class<AppConst>("AppConst")
        .Base<engine::Object>()
        .Field("xxtea_key", &AppConst::xxtea_key)
        .Field("public_key", &AppConst::public_key)
        .Field("encryptMode", &AppConst::encryptMode)
        .Field("useLuaByteCode", &AppConst::useLuaByteCode)
        .Field("AssetBundleEncryptKey", &AppConst::AssetBundleEncryptKey)
        .Field("Resolution", &AppConst::Resolution)
        .StaticField("xxteakey", &AppConst::xxteakey)
        .StaticField("LuaEncrypt", &AppConst::LuaEncrypt)
        .StaticField("LuaByteCode", &AppConst::LuaByteCode)
        .StaticField("publickey", &AppConst::publickey)
        .StaticField("ABEncryptKey", &AppConst::ABEncryptKey)
        .StaticReadOnly("AppConstAssetPath", &AppConst::AppConstAssetPath)
        .StaticReadOnly("AppConstAssetFileName", &AppConst::AppConstAssetFileName);
}

static void BindURLSettingClass() {
    lua::Class<URLSetting>("URLSetting")
        .StaticProperty("SERVER_MANIFEST_URL", &URLSetting::SERVER_MANIFEST_URL, &URLSetting::set_SERVER_MANIFEST_URL)
        .StaticProperty("SERVER_RESOURCE_URL", &URLSetting::SERVER_RESOURCE_URL, &URLSetting::set_SERVER_RESOURCE_URL)
        .StaticProperty("APP_DOWNLOAD_URL", &URLSetting::APP_DOWNLOAD_URL, &URLSetting::set_APP_DOWNLOAD_URL)
        .StaticProperty("REPORT_ERROR_URL", &URLSetting::REPORT_ERROR_URL, &URLSetting::set_REPORT_ERROR_URL);
}

static void BindMACRODEFINEClass() {
    lua::Class<MACRO_DEFINE>("MACRO_DEFINE")
        .Static("Init", &MACRO_DEFINE::Init)
        .StaticField("RELEASE", &MACRO_DEFINE::RELEASE);
}

void BindAppConstClasses() {
    BindEncryptModeEnum();
    BindAppConstClass();
    BindURLSettingClass();
    BindMACRODEFINEClass();
}
