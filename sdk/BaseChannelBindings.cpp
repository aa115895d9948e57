// Lua bindings of the channels and the SDK's enumerations and answer codes (CS.GameChannel.*).
#include "binding/EnumInOrder.h"
#include "binding/LuaEnv.h"
#include "sdk/BaseChannel.h"
#include "sdk/SdkModule.h"

using namespace GameChannel;

static void BindChannelTypes() {
    const char* const channels[] = {"UNKNOWN", "DEV", "APPSTORE", "GP", "YYB", "XINYUE", "QIHU360", "BAIDU", "LEITING", "UC",
                                    "DOWNJOY", "XIAOMI", "WANDOUJIA", "ANZHI", "LENOVO", "OPPO", "GIONEE", "HUAWEI", "COOLPAD",
                                    "VIVO", nullptr, "MUZHIWAN", "MEIZU", "MIGU", "GUOPAN", "YIWAN", "LINYOU", "DOUYU", "YY",
                                    "MANGUO", "IAPPAY", "WOW", "YIDONGMM", "YAODIAN", "DIANHUN", "YOUXIMAO", "IQIYI", "SOUGOU",
                                    "SAMSUNG", "LESHI", "KUAIFA", "SMARTISAN", "NUBIA", "BILIBILI", "CATAPPULT", "AMAZON",
                                    "ONESTORE", "FACEBOOK"};
    lua::EnumInOrder<ChannelType>("GameChannel.ChannelType", channels);
    const char* const accounts[] = {"ACCOUNT_UNKNOWN", "ACCOUNT_GUEST", "ACCOUNT_GAMECENTER", "ACCOUNT_GOOGLEPLAY", "ACCOUNT_FB",
                                    "ACCOUNT_LEITING", "ACCOUNT_360", "ACCOUNT_BAIDU", "ACCOUNT_WX", "ACCOUNT_UC",
                                    "ACCOUNT_DOWNJOY", "ACCOUNT_XIAOMI", "ACCOUNT_WANDOUJIA", "ACCOUNT_ANZHI", "ACCOUNT_LENOVO",
                                    "ACCOUNT_OPPO", "ACCOUNT_GIONEE", "ACCOUNT_HUAWEI", "ACCOUNT_COOLPAD", "ACCOUNT_VIVO",
                                    "ACCOUNT_4399", "ACCOUNT_MUZHIWAN", "ACCOUNT_MEIZU", "ACCOUNT_MIGU", "ACCOUNT_GUOPAN",
                                    "ACCOUNT_YIWAN", "ACCOUNT_LINYOU", "ACCOUNT_DOUYU", "ACCOUNT_YY", "ACCOUNT_MANGUO",
                                    "ACCOUNT_IAPPAY", "ACCOUNT_WOW", "ACCOUNT_YIDONGMM", "ACCOUNT_YAODIAN", "ACCOUNT_DIANHUN",
                                    "ACCOUNT_YOUXIMAO", "ACCOUNT_IQIYI", "ACCOUNT_SOUGOU", "ACCOUNT_SAMSUNG", "ACCOUNT_LESHI",
                                    "ACCOUNT_KUAIFA", "ACCOUNT_SMARTISAN", "ACCOUNT_NUBIA", "ACCOUNT_BILIBILI", "ACCOUNT_QQ"};
    lua::EnumInOrder<AccountType>("GameChannel.AccountType", accounts);
    const char* const targets[] = {"TARGET_DEV", "TARGET_GLOBAL", "TARGET_CN"};
    lua::EnumInOrder<TargetType>("GameChannel.TargetType", targets);
    const char* const platforms[] = {"UNKOWN", "IOS", "ANDROID", "MAC", "WINDOWS", "MACEDITOR", "WINDOWSEDITOR"};
    lua::EnumInOrder<DevicePlatform>("GameChannel.DevicePlatform", platforms);
    const char* const extraData[] = {"SubmitExtraDataCreateRole", "SubmitExtraDataLoginRole", "SubmitExtraDataUpdateRole"};
    lua::EnumInOrder<SubmitExtraDataType>("GameChannel.SubmitExtraDataType", extraData);

    using C = GameSDKConst;
    lua::Class<GameSDKConst>("GameChannel.GameSDKConst")
        .Const("kInitSuccess", C::kInitSuccess).Const("kInitFail", C::kInitFail)
        .Const("kLoginSuccess", C::kLoginSuccess).Const("kLoginAuthSuccess", C::kLoginAuthSuccess)
        .Const("kLoginNetworkError", C::kLoginNetworkError).Const("kLoginNoNeed", C::kLoginNoNeed)
        .Const("kLoginNeedThridAppInstalled", C::kLoginNeedThridAppInstalled).Const("kLoginFail", C::kLoginFail)
        .Const("kLoginCancel", C::kLoginCancel).Const("kLogoutSuccess", C::kLogoutSuccess)
        .Const("kLogoutFail", C::kLogoutFail).Const("kPlatformEnter", C::kPlatformEnter)
        .Const("kPlatformBack", C::kPlatformBack).Const("kPausePage", C::kPausePage)
        .Const("kExitPage", C::kExitPage).Const("kAntiAddictionQuery", C::kAntiAddictionQuery)
        .Const("kRealNameRegister", C::kRealNameRegister).Const("kAccountSwitchSuccess", C::kAccountSwitchSuccess)
        .Const("kAccountSwitchFail", C::kAccountSwitchFail).Const("kOpenShop", C::kOpenShop)
        .Const("kAccountSwitchCancel", C::kAccountSwitchCancel).Const("kGameExitPage", C::kGameExitPage)
        .Const("kDeviceInfo", C::kDeviceInfo).Const("kUserExtension", C::kUserExtension);
}

static void BindBaseChannelClass() {
    lua::Class<BaseChannel>("GameChannel.BaseChannel")
        .Method("InitSdkCallback", &BaseChannel::InitSdkCallback)
        .Method("Exit", &BaseChannel::Exit)
        .Method("SdkCallbackHandler", &BaseChannel::SdkCallbackHandler)
        .Method("Call", &BaseChannel::Call)
        .Method("setBuglyUserId", &BaseChannel::setBuglyUserId)
        .Method("BuglyLog", &BaseChannel::BuglyLog)
        .Method("PostLuaException", &BaseChannel::PostLuaException)
        .Method("PostUnityException", &BaseChannel::PostUnityException)
        .Method("GetDeviceParam", &BaseChannel::GetDeviceParam)
        .Method("Init", &BaseChannel::Init)
        .Method("DataTrackInit", &BaseChannel::DataTrackInit)
        .Method("GetCompanyName", &BaseChannel::GetCompanyName)
        .Method("GetStartUpURL", &BaseChannel::GetStartUpURL)
        .Method("GetBundleID", &BaseChannel::GetBundleID)
        .Method("GetiOSManualProvisioningProfileID", &BaseChannel::GetiOSManualProvisioningProfileID)
        .Method("GetProductName", &BaseChannel::GetProductName)
        .Method("GetResourceUrl", &BaseChannel::GetResourceUrl)
        .Method("GetManifestUrl", &BaseChannel::GetManifestUrl)
        .Method("IsInternalChannel", &BaseChannel::IsInternalChannel)
        .Method("IsGooglePlay", &BaseChannel::IsGooglePlay)
        .Method("DownloadGame", &BaseChannel::DownloadGame)
        .Method("InstallApk", &BaseChannel::InstallApk)
        .Method("Login", &BaseChannel::Login)
        .Method("Logout", &BaseChannel::Logout)
        .Method("Pay", &BaseChannel::Pay)
        .Method("GetLogicChannel", &BaseChannel::GetLogicChannel)
        .Method("GetChannelType", &BaseChannel::GetChannelType)
        .Method("GetTargetType", &BaseChannel::GetTargetType)
        .Method("GetAccountType", &BaseChannel::GetAccountType)
        .Method("GetUnityPlugins", &BaseChannel::GetUnityPlugins)
        .Method("callNativeApi", &BaseChannel::callNativeApi)
        .Method("callNativeApiWithCallback", &BaseChannel::callNativeApiWithCallback);
    lua::Class<ChannelAdaptor>("GameChannel.ChannelAdaptor").Base<BaseChannel>().Ctor<>();
    lua::Class<DEVChannel>("GameChannel.DEVChannel").Base<ChannelAdaptor>().Ctor<>();
}

void BindBaseChannelClasses() {
    BindChannelTypes();
    BindBaseChannelClass();
}
