// Lua bindings of the device SDK facade and its Android helpers (CS.GameChannel.GameSDK, ...).
#include "sdk/GameSDK.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

using namespace GameChannel;

// The cast on Init picks its single-string form. A bare member pointer becomes ambiguous once its
// name is overloaded, so adding an overload to another method bound here calls for the same cast.
// The quoted names are what scripts use: a member renamed in C++ keeps its string, or existing
// scripts stop finding it.
static void BindGameSDKClass() {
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
    // Bound with no members of its own: scripts get the singleton access and whatever the
    // MonoBehaviour base offers.
    lua::Class<GameSDKListener>("GameChannel.GameSDKListener").Base<engine::MonoBehaviour>().Singleton();
}

// The two FuncCall entries share one script name and differ in whether one or two strings come
// before the argument list. Lambdas spell out which C++ overload each entry calls, and they hand
// nothing back to the script.
static void BindGameSDKHelperClass() {
    lua::Class<GameSDKHelper>("GameChannel.GameSDKHelper")
        .Static("GetIMEI", &GameSDKHelper::GetIMEI)
        .Static("GetLocation", &GameSDKHelper::GetLocation)
        .Static("GetADID", &GameSDKHelper::GetADID)
        .Static("GetIDFA", &GameSDKHelper::GetIDFA)
        .Static("FuncCall", [](const std::string& m, const std::vector<FormatArg>& p) { GameSDKHelper::FuncCall(m, p); })
        .Static("FuncCall", [](const std::string& c, const std::string& m, const std::vector<FormatArg>& p) {
            // Two strings ahead of the list lead here; a call with a single string belongs to the
            // entry above.
            GameSDKHelper::FuncCall(c, m, p);
        })
        .Static("CallGameSDKBool", &GameSDKHelper::CallGameSDKBool)
        .Static("CallGameSDKFloat", &GameSDKHelper::CallGameSDKFloat);
}

// Called through the X(GameSDK) line in SdkModule.h, which builds this function's name from the
// file's name, so a rename has to change both.
void BindGameSDKClasses() {
    BindGameSDKClass();
    BindGameSDKHelperClass();
}
