#pragma once
// The scripts' facade of the device SDK: one channel chosen by name, device questions answered
// directly, and static Android helpers (GameSDKHelper). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "core/MonoSingleton.h"
#include "core/Singleton.h"
#include "sdk/BaseChannel.h"

namespace GameChannel {

class GameSDK : public Singleton<GameSDK> {
public:
    std::shared_ptr<BaseChannel> channel;
    std::function<void()> onInitCompleted;
    std::function<void(const std::string&)> onUserAction;
    std::function<void(const std::string&)> onPayAction;
    std::string resVersion, appVersion, svnVersion;

    const std::string& channelName() const { return channelName_; }

    using Singleton<GameSDK>::Init;  // the singleton's creation step
    void Init(const std::string& channelName);
    // The channel class "GameChannel." + name + "Channel" (any case), or null when there is none.
    std::shared_ptr<BaseChannel> CreateChannel(const std::string& channelName);
    std::shared_ptr<BaseChannel> GetChannel() const { return channel; }
    // These three need a channel: without one they raise std::logic_error.
    void InitSDK(std::function<void()> callback);
    void StartDownloadGame(const std::string& appVersion, const std::string& resVersion, const std::string& svnVersion,
                           const std::string& channelName);
    void InstallGame(std::function<void()> succeed, std::function<void()> fail);

    void OnInitSDKCompleted(const std::string& msg);
    void OnLogin(const std::string& param);
    void OnLoginOut(const std::string& param);
    void OnSDKPay(const std::string&) {}
    void OnDownloadGameProgressValueChange(int) {}
    void OnDownloadGameFinished(bool) {}
    void OnInstallGameFinished(bool) {}

    std::string GetStartUpURL();
    std::string GetBundleID();
    std::string GetProductName();
    bool IsInternalVersion();
    bool IsGooglePlay();
    int GetLogicChannel();
    int GetChannelType();
    int GetTargetType();
    int GetAccountType();
    int GetPlatform();
    std::string GetResVersion() const { return resVersion; }
    std::string GetMacAddress();
    std::string GetIMEI();
    std::string GetLocation();
    std::string GetADID();
    std::string GetIDFA();

    void Dispose() override {}

private:
    std::string channelName_;
    BaseChannel& Need(const char* member);
};

// Persistent object of the SDK's native callbacks; GameSDK::Init makes sure it exists.
class GameSDKListener : public MonoSingleton<GameSDKListener> {
    GLYPH_OBJECT(GameSDKListener, engine::MonoBehaviour)
};

class GameSDKHelper {
public:
    static constexpr const char* kReadPhoneState = "android.permission.READ_PHONE_STATE";
    // The device id when the phone-state permission is granted, else "none" (never waits: a
    // permission not yet granted is requested and this call answers "none").
    static std::string GetIMEI();
    static std::string GetLocation();
    static std::string GetADID() { return "none"; }
    static std::string GetIDFA() { return "none"; }
    static void FuncCall(const std::string& methodName, const std::vector<FormatArg>& param);
    static void FuncCall(const std::string& className, const std::string& methodName, const std::vector<FormatArg>& param);
    static bool CallGameSDKBool(const std::string& methodName);
    static int CallGameSDKFloat(const std::string& methodName);
};

}  // namespace GameChannel
