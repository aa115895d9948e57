// Lua bindings of the device SDK facade and its channels (CS.GameChannel.*).
#include "sdk/GameSDK.h"
#include "sdk/SdkBindings.h"
#include "binding/LuaEnv.h"

namespace sdk_bindings {
using namespace GameChannel;

void BindChannelTypes() {
    auto ct = lua::Enum<ChannelType>("GameChannel.ChannelType");
    const char* channels[] = {"UNKNOWN", "DEV", "APPSTORE", "GP", "YYB", "XINYUE", "QIHU360", "BAIDU", "LEITING", "UC",
                              "DOWNJOY", "XIAOMI", "WANDOUJIA", "ANZHI", "LENOVO", "OPPO", "GIONEE", "HUAWEI", "COOLPAD",
                              "VIVO", nullptr, "MUZHIWAN", "MEIZU", "MIGU", "GUOPAN", "YIWAN", "LINYOU", "DOUYU", "YY",
                              "MANGUO", "IAPPAY", "WOW", "YIDONGMM", "YAODIAN", "DIANHUN", "YOUXIMAO", "IQIYI", "SOUGOU",
                              "SAMSUNG", "LESHI", "KUAIFA", "SMARTISAN", "NUBIA", "BILIBILI", "CATAPPULT", "AMAZON",
                              "ONESTORE", "FACEBOOK"};
    for (int i = 0; i < static_cast<int>(std::size(channels)); ++i)
        if (channels[i]) ct.Value(channels[i], static_cast<ChannelType>(i));

    auto at = lua::Enum<AccountType>("GameChannel.AccountType");
    const char* accounts[] = {"ACCOUNT_UNKNOWN", "ACCOUNT_GUEST", "ACCOUNT_GAMECENTER", "ACCOUNT_GOOGLEPLAY", "ACCOUNT_FB",
                              "ACCOUNT_LEITING", "ACCOUNT_360", "ACCOUNT_BAIDU", "ACCOUNT_WX", "ACCOUNT_UC",
                              "ACCOUNT_DOWNJOY", "ACCOUNT_XIAOMI", "ACCOUNT_WANDOUJIA", "ACCOUNT_ANZHI", "ACCOUNT_LENOVO",
                              "ACCOUNT_OPPO", "ACCOUNT_GIONEE", "ACCOUNT_HUAWEI", "ACCOUNT_COOLPAD", "ACCOUNT_VIVO",
                              "ACCOUNT_4399", "ACCOUNT_MUZHIWAN", "ACCOUNT_MEIZU", "ACCOUNT_MIGU", "ACCOUNT_GUOPAN",
                              "ACCOUNT_YIWAN", "ACCOUNT_LINYOU", "ACCOUNT_DOUYU", "ACCOUNT_YY", "ACCOUNT_MANGUO",
                              "ACCOUNT_IAPPAY", "ACCOUNT_WOW", "ACCOUNT_YIDONGMM", "ACCOUNT_YAODIAN", "ACCOUNT_DIANHUN",
                              "ACCOUNT_YOUXIMAO", "ACCOUNT_IQIYI", "ACCOUNT_SOUGOU", "ACCOUNT_SAMSUNG", "ACCOUNT_LESHI",
                              "ACCOUNT_KUAIFA", "ACCOUNT_SMARTISAN", "ACCOUNT_NUBIA", "ACCOUNT_BILIBILI", "ACCOUNT_QQ"};
    for (int i = 0; i < static_cast<int>(std::size(accounts)); ++i) at.Value(accounts[i], static_cast<AccountType>(i));

    lua::Enum<TargetType>("GameChannel.TargetType")
        .Value("TARGET_DEV", TargetType::TARGET_DEV)
        .Value("TARGET_GLOBAL", TargetType::TARGET_GLOBAL)
        .Value("TARGET_CN", TargetType::TARGET_CN);
    lua::Enum<DevicePlatform>("GameChannel.DevicePlatform")
        .Value("UNKOWN", DevicePlatform::UNKOWN)
        .Value("IOS", DevicePlatform::IOS)
        .Value("ANDROID", DevicePlatform::ANDROID)
        .Value("MAC", DevicePlatform::MAC)
        .Value("WINDOWS", DevicePlatform::WINDOWS)
        .Value("MACEDITOR", DevicePlatform::MACEDITOR)
        .Value("WINDOWSEDITOR", DevicePlatform::WINDOWSEDITOR);
    lua::Enum<SubmitExtraDataType>("GameChannel.SubmitExtraDataType")
        .Value("SubmitExtraDataCreateRole", SubmitExtraDataType::SubmitExtraDataCreateRole)
        .Value("SubmitExtraDataLoginRole", SubmitExtraDataType::SubmitExtraDataLoginRole)
        .Value("SubmitExtraDataUpdateRole", SubmitExtraDataType::SubmitExtraDataUpdateRole);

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

void BindBaseChannelClass() {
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

void BindGameSDKClass() {
    lua::Class<GameSDK>("GameChannel.GameSDK")
        .Singleton()
        .Method("Init", static_cast<void (GameSDK::*)(const std::string&)>(&GameSDK::Init))
        .Method("CreateChannel", &GameSDK::CreateChannel)
        .Method("GetChannel", &GameSDK::GetChannel)
        .Method("GetStartUpURL", &GameSDK::GetStartUpURL)
        .Method("IsInternalVersion", &GameSDK::IsInternalVersion)
        .Method("GetProductName", &GameSDK::GetProductName)
        .Method("IsGooglePlay", &GameSDK::IsGooglePlay)
        .Method("InitSDK", &GameSDK::InitSDK)
        .Method("OnInitSDKCompleted", &GameSDK::OnInitSDKCompleted)
        .Method("StartDownloadGame", &GameSDK::StartDownloadGame)
        .Method("OnDownloadGameProgressValueChange", &GameSDK::OnDownloadGameProgressValueChange)
        .Method("OnDownloadGameFinished", &GameSDK::OnDownloadGameFinished)
        .Method("InstallGame", &GameSDK::InstallGame)
        .Method("OnInstallGameFinished", &GameSDK::OnInstallGameFinished)
        .Method("OnLogin", &GameSDK::OnLogin)
        .Method("OnLoginOut", &GameSDK::OnLoginOut)
        .Method("OnSDKPay", &GameSDK::OnSDKPay)
        .Method("Dispose", &GameSDK::Dispose)
        .Method("GetMacAddress", &GameSDK::GetMacAddress)
        .Method("GetIMEI", &GameSDK::GetIMEI)
        .Method("GetLocation", &GameSDK::GetLocation)
        .Method("GetIDFA", &GameSDK::GetIDFA)
        .Method("GetADID", &GameSDK::GetADID)
        .Method("GetBundleID", &GameSDK::GetBundleID)
        .Method("GetLogicChannel", &GameSDK::GetLogicChannel)
        .Method("GetChannelType", &GameSDK::GetChannelType)
        .Method("GetTargetType", &GameSDK::GetTargetType)
        .Method("GetPlatform", &GameSDK::GetPlatform)
        .Method("GetResVersion", &GameSDK::GetResVersion)
        .Method("GetAccountType", &GameSDK::GetAccountType)
        .Field("resVersion", &GameSDK::resVersion)
        .Field("appVersion", &GameSDK::appVersion)
        .Field("svnVersion", &GameSDK::svnVersion)
        .Field("onUserAction", &GameSDK::onUserAction)
        .Field("onPayAction", &GameSDK::onPayAction)
        .Property("channelName", &GameSDK::channelName);
    lua::Class<GameSDKListener>("GameChannel.GameSDKListener").Base<engine::MonoBehaviour>().Singleton();
}

void BindGameSDKHelperClass() {
    lua::Class<GameSDKHelper>("GameChannel.GameSDKHelper")
        .Static("GetIMEI", &GameSDKHelper::GetIMEI)
        .Static("GetLocation", &GameSDKHelper::GetLocation)
        .Static("GetADID", &GameSDKHelper::GetADID)
        .Static("GetIDFA", &GameSDKHelper::GetIDFA)
        .Static("FuncCall", [](const std::string& m, const std::vector<FormatArg>& p) { GameSDKHelper::FuncCall(m, p); })
        .Static("FuncCall", [](const std::string& c, const std::string& m, const std::vector<FormatArg>& p) {
            GameSDKHelper::FuncCall(c, m, p);
        })
        .Static("CallGameSDKBool", &GameSDKHelper::CallGameSDKBool)
        .Static("CallGameSDKFloat", &GameSDKHelper::CallGameSDKFloat);
}

}  // namespace sdk_bindings
