// The device SDK facade and its channels, as the scripts drive them.
#include <gtest/gtest.h>

#include "core/Logger.h"
#include "tests/sdk/SdkTest.h"

using sdktest::SdkTest;
using engine::LogType;

TEST_F(SdkTest, ChannelChosenByNameInAnyCase) {
    struct Case {
        const char* name;
        std::string bundle, product;
        bool internal;
        int channelType, accountType;
    } cases[] = {
        {"dev", "io.quillmoor.gridseek.basic", "lanternHop", true, 1, 1},
        {"DEV", "io.quillmoor.gridseek.basic", "lanternHop", true, 1, 1},
        {"Dev", "io.quillmoor.gridseek.basic", "lanternHop", true, 1, 1},
        {"nosuch", "", "QuillmoorGames", true, 0, 0},   // no channel: the facade's fallbacks
        {"", "", "QuillmoorGames", true, 0, 0},
        {"Base", "com.game.game.dev", "Games", true, 1, 1},  // cannot be created: the fallback channel
    };
    for (const auto& c : cases) {
        log.clear();
        env->SetGlobal("name", std::string(c.name));
        Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init(name)");
        EXPECT_EQ(Get<std::string>("sdk:GetBundleID()"), c.bundle) << c.name;
        EXPECT_EQ(Get<std::string>("sdk:GetProductName()"), c.product) << c.name;
        EXPECT_EQ(Get<bool>("sdk:IsInternalVersion()"), c.internal) << c.name;
        EXPECT_EQ(Get<int>("sdk:GetChannelType()"), c.channelType) << c.name;
        EXPECT_EQ(Get<int>("sdk:GetAccountType()"), c.accountType) << c.name;
        EXPECT_EQ(Get<std::string>("sdk.channelName"), c.name);
        bool base = std::string(c.name) == "Base";
        EXPECT_EQ(log.count(LogType::Error, "Create channel failed: "), base ? 1 : 0) << c.name;
        if (!base) { EXPECT_TRUE(log.messages(LogType::Error).empty()) << c.name; }
    }
    EXPECT_TRUE(engine::GameObject::Find("GameSDKListener")) << "Init makes the listener's persistent object";
    EXPECT_NE(Fails("CS.GameChannel.GameSDK.instance.channelName = 'x'").find("read-only"), std::string::npos);
}

TEST_F(SdkTest, CallsThatNeedAChannelRaiseWithoutOne) {
    Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init('none')");
    for (const char* call : {"sdk:InitSDK(function() end)", "sdk:StartDownloadGame('1', '2', '3', 'dev')",
                             "sdk:InstallGame(function() end, function() end)"})
        EXPECT_NE(Raises(call).find("there is no channel"), std::string::npos) << call;
    EXPECT_TRUE(Get<bool>("sdk:GetChannel() == nil"));
    EXPECT_FALSE(Get<bool>("sdk:IsGooglePlay()"));
    EXPECT_EQ(Get<std::string>("sdk:GetStartUpURL()"), "");
}

TEST_F(SdkTest, InitCompletedRunsTheCallbackOnce) {
    Run(R"(
        sdk = CS.GameChannel.GameSDK.instance
        sdk:Init('dev')
        done = 0
        sdk:InitSDK(function() done = done + 1 end)
        sdk:OnInitSDKCompleted('ready')
        sdk:OnInitSDKCompleted('again')
        users = {}
        sdk:OnLogin('a')
        sdk.onUserAction = function(p) users[#users + 1] = p end
        sdk:OnLogin('in') sdk:OnLoginOut('out')
        sdk.resVersion = '1.2.3'
    )");
    EXPECT_EQ(Get<int>("done"), 1);
    EXPECT_EQ(Logger::platChannel, "dev");
    EXPECT_EQ(log.count("OnInitSDKCompleted : ready"), 1);
    EXPECT_EQ(Get<std::string>("table.concat(users, ',')"), "in,out");
    EXPECT_EQ(Get<std::string>("sdk:GetResVersion()"), "1.2.3");
    Run("sdk:StartDownloadGame('4.5', 'r', 's', 'dev')");
    EXPECT_TRUE(log.contains("Application.OpenURL: http://127.0.0.1:8080/download/4.5"));
    Logger::platChannel.clear();
}

TEST_F(SdkTest, MacAddressWalk) {
    using NI = platform::NetworkInterfaceInfo;
    struct Case {
        std::vector<NI> list;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{{"lo", ""}, {"en0", ""}, {"wlan0", "A1B2C3D4E5F6"}}, ""},  // "en0" stops the walk
        {{{"lo", ""}, {"wlan0", "A1B2C3D4E5F6"}, {"eth1", "001122334455"}}, "A1B2C3D4E5F6"},
        {{{"en0", "0A0B0C0D0E0F"}}, "0A0B0C0D0E0F"},
        {{{"lo", ""}, {"tun0", ""}}, ""},
    };
    for (const auto& c : cases) {
        platform::Device::SetNetworkInterfaces(c.list);
        EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetMacAddress()"), c.expected);
    }
}

TEST_F(SdkTest, PlatformNumbersAndFixedDeviceTexts) {
    using P = platform::RuntimePlatform;
    std::pair<P, int> cases[] = {{P::Android, 2}, {P::IPhonePlayer, 1}, {P::OSXPlayer, 3}, {P::WindowsPlayer, 4},
                                 {P::WindowsEditor, 6}, {P::OSXEditor, 0}, {P::LinuxPlayer, 0}};
    for (auto [p, n] : cases) {
        platform::Device::SetPlatform(p);
        EXPECT_EQ(Get<int>("CS.GameChannel.GameSDK.instance:GetPlatform()"), n);
    }
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetADID()"), "none");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetIDFA()"), "none");
    std::pair<const char*, int> values[] = {
        {"DevicePlatform.UNKOWN", 0},         {"DevicePlatform.IOS", 1},          {"DevicePlatform.ANDROID", 2},
        {"DevicePlatform.MAC", 3},            {"DevicePlatform.WINDOWS", 4},      {"DevicePlatform.MACEDITOR", 5},
        {"DevicePlatform.WINDOWSEDITOR", 6},  {"TargetType.TARGET_DEV", 0},       {"TargetType.TARGET_GLOBAL", 1},
        {"TargetType.TARGET_CN", 2},          {"SubmitExtraDataType.SubmitExtraDataCreateRole", 0},
        {"SubmitExtraDataType.SubmitExtraDataLoginRole", 1}, {"SubmitExtraDataType.SubmitExtraDataUpdateRole", 2},
        {"ChannelType.UNKNOWN", 0},           {"ChannelType.VIVO", 19},
    };
    for (auto [name, value] : values) EXPECT_EQ(Get<int>(std::string("CS.GameChannel.") + name), value) << name;
    EXPECT_EQ(Get<int>("CS.GameChannel.ChannelType.MUZHIWAN"), 21);
    EXPECT_EQ(Get<int>("CS.GameChannel.ChannelType.FACEBOOK"), 47);
    EXPECT_EQ(Get<int>("CS.GameChannel.AccountType.ACCOUNT_4399"), 20);
    EXPECT_EQ(Get<int>("CS.GameChannel.AccountType.ACCOUNT_QQ"), 44);
    EXPECT_EQ(Get<int>("CS.GameChannel.GameSDKConst.kUserExtension"), 50000);
    EXPECT_EQ(Get<int>("CS.GameChannel.GameSDKConst.kLoginNeedThridAppInstalled"), 6);
}

TEST_F(SdkTest, ImeiNeverWaitsForThePermissionPrompt) {
    const std::string perm = GameChannel::GameSDKHelper::kReadPhoneState;
    platform::Permission::SetUserAnswer(perm, platform::PermissionAnswer::Granted);
    platform::AndroidDevice::SetDeviceId("490154203237518");
    // Not granted yet: the prompt is shown and the call answers at once, on the main thread.
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetIMEI()"), "none");
    EXPECT_TRUE(log.contains("读取手机权限申请失败: PermissionRequested"));
    EXPECT_EQ(platform::Permission::RequestCount(perm), 1);
    Settle();
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetIMEI()"), "490154203237518");
    EXPECT_TRUE(log.contains("读取手机权限申请成功!"));
    platform::AndroidDevice::SetDeviceId("");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDKHelper.GetIMEI()"), "none");

    // Denied for good: no further prompt, "none" with the answer's name.
    platform::Permission::ResetForTests();
    platform::Permission::SetUserAnswer(perm, platform::PermissionAnswer::DeniedAndDontAskAgain);
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDKHelper.GetIMEI()"), "none");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDKHelper.GetIMEI()"), "none");
    EXPECT_TRUE(log.contains("读取手机权限申请失败: PermissionDeniedAndDontAskAgain"));
    EXPECT_EQ(platform::Permission::RequestCount(perm), 1);
    EXPECT_EQ(Records("permission_request").size(), 2u);

    // A failure on the way (no telephony service) is one error line and "none".
    platform::Permission::ResetForTests();
    platform::Permission::SetUserAnswer(perm, platform::PermissionAnswer::Granted);
    platform::Permission::RequestUserPermission(perm);
    Settle(2);
    platform::AndroidDevice::Activity()->DefineMethod("getSystemService", [](const platform::JavaArgs&) { return platform::JavaValue{}; });
    log.clear();
    EXPECT_EQ(GameChannel::GameSDKHelper::GetIMEI(), "none");
    EXPECT_EQ(log.count(LogType::Error, "获取android的 imei失败 "), 1);
}

TEST_F(SdkTest, LocationAndMakerSdkCalls) {
    platform::AndroidDevice::SetCountry("FR");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.GameSDK.instance:GetLocation()"), "FR");
    platform::AndroidInterop::DefineStaticMethod(platform::AndroidDevice::kLocaleClass, "getDefault",
                                                 [](const platform::JavaArgs&) -> platform::JavaValue {
                                                     throw platform::AndroidJavaException("java.lang.SecurityException: no");
                                                 });
    EXPECT_EQ(GameChannel::GameSDKHelper::GetLocation(), "none");
    EXPECT_EQ(log.count(LogType::Error, "获取android的 Location失败 java.lang.SecurityException: no"), 1);

    auto sdk = platform::AndroidDevice::MakerSdk();
    sdk->DefineMethod("isVip", [](const platform::JavaArgs&) { return platform::JavaValue{true}; });
    sdk->DefineMethod("level", [](const platform::JavaArgs&) { return platform::JavaValue{int32_t(7)}; });
    std::vector<std::string> seen;
    platform::AndroidDevice::Activity()->DefineMethod("share", [&](const platform::JavaArgs& a) {
        for (auto& v : a) seen.push_back(platform::JavaValueText(v));
        return platform::JavaValue{};
    });
    EXPECT_TRUE(Get<bool>("CS.GameChannel.GameSDKHelper.CallGameSDKBool('isVip')"));
    EXPECT_EQ(Get<int>("CS.GameChannel.GameSDKHelper.CallGameSDKFloat('level')"), 7);
    EXPECT_FALSE(Get<bool>("CS.GameChannel.GameSDKHelper.CallGameSDKBool('level')")) << "not a boolean";
    EXPECT_EQ(Get<int>("CS.GameChannel.GameSDKHelper.CallGameSDKFloat('missing')"), 0);
    Run("CS.GameChannel.GameSDKHelper.FuncCall('share', {'text', 3, true})");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"text\"", "3", "true"}));
    Run("CS.GameChannel.GameSDKHelper.FuncCall('" + std::string(platform::AndroidDevice::kMakerSdkClass) + "', 'nothing', {})");
    EXPECT_EQ(log.count(LogType::Log, "call sdk get exception methodName:missing message: "), 1);
    EXPECT_EQ(log.count(LogType::Log, "call sdk get exception methodName:nothing message: "), 1);
    platform::AndroidInterop::SetStaticField(platform::AndroidDevice::kMakerSdkClass, "instance", platform::JavaValue{});
    EXPECT_FALSE(GameChannel::GameSDKHelper::CallGameSDKBool("isVip")) << "an empty instance field";
}

TEST_F(SdkTest, EveryBoundaryMemberIsReachableUnderItsName) {
    Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init('dev') ch = sdk:GetChannel()");
    const char* channel[] = {"InitSdkCallback", "Exit", "SdkCallbackHandler", "Call", "setBuglyUserId", "BuglyLog",
                             "PostLuaException", "PostUnityException", "GetDeviceParam", "Init", "DataTrackInit",
                             "GetCompanyName", "GetStartUpURL", "GetBundleID", "GetiOSManualProvisioningProfileID",
                             "GetProductName", "GetResourceUrl", "GetManifestUrl", "IsInternalChannel", "IsGooglePlay",
                             "DownloadGame", "InstallApk", "Login", "Logout", "Pay", "GetLogicChannel", "GetChannelType",
                             "GetTargetType", "GetAccountType", "GetUnityPlugins", "callNativeApi", "callNativeApiWithCallback"};
    for (const char* m : channel) EXPECT_TRUE(Get<bool>(std::string("ch.") + m + " ~= nil")) << m;
    const char* facade[] = {"Init", "CreateChannel", "GetChannel", "GetStartUpURL", "IsInternalVersion", "GetProductName",
                            "IsGooglePlay", "InitSDK", "OnInitSDKCompleted", "StartDownloadGame",
                            "OnDownloadGameProgressValueChange", "OnDownloadGameFinished", "InstallGame",
                            "OnInstallGameFinished", "OnLogin", "OnLoginOut", "OnSDKPay", "Dispose", "GetMacAddress", "GetIMEI",
                            "GetLocation", "GetIDFA", "GetADID", "GetBundleID", "GetLogicChannel", "GetChannelType",
                            "GetTargetType", "GetPlatform", "GetResVersion", "GetAccountType", "resVersion", "appVersion",
                            "svnVersion", "channelName"};
    for (const char* m : facade) EXPECT_TRUE(Get<bool>(std::string("sdk.") + m + " ~= nil")) << m;
    Run("sdk.onUserAction = function() end sdk.onPayAction = function() end");
    EXPECT_TRUE(Get<bool>("sdk.onUserAction ~= nil and sdk.onPayAction ~= nil"));
    EXPECT_EQ(Get<std::string>("ch:GetCompanyName() .. '|' .. ch:GetiOSManualProvisioningProfileID() .. '|' .. #ch:GetUnityPlugins()"),
              "QuillmoorGames|please override|0");
    Run("go = CS.Engine.GameObject('boundary') review = go:AddComponent(typeof(CS.AppReview)) "
        "privacy = go:AddComponent(typeof(CS.privacyPolicyWebView))");
    EXPECT_TRUE(Get<bool>("review.OpenReview ~= nil and privacy.openPrivacy ~= nil and privacy.Url ~= nil"));
    EXPECT_NE(Fails("sdk:GetImei()").find("no member"), std::string::npos);
    EXPECT_NE(Fails("ch:CallNativeApi('a', '{}')").find("no member"), std::string::npos);
}
