#pragma once
// Channels of the device SDK: the abstract BaseChannel, the fallback ChannelAdaptor with fixed
// values, and the development channel DEVChannel, which talks to the Android activity through the
// call bridge. A channel is chosen by name at run time (GameSDK::CreateChannel).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "sdk/GameChannelTypes.h"

namespace GameChannel {

class BaseChannel {
public:
    // The scripts' answer callback: type, code, argument, message text.
    using SdkCallback = std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>;

    virtual ~BaseChannel() = default;

    virtual void InitSdkCallback(SdkCallback dele) {}
    virtual void Exit() {}
    virtual void SdkCallbackHandler(const std::string& type, const std::string& code, const std::string& arg, const std::string& json) {}
    virtual void Call(int type, int code, const std::string& json) {}
    virtual void setBuglyUserId(const std::string& userid) {}
    virtual void BuglyLog(const std::string& level, const std::string& tag, const std::string& log) {}
    virtual void PostLuaException(const std::string& str) {}
    virtual void PostUnityException(const std::string& str, const std::string& str2, const std::string& str3) {}
    virtual std::string GetDeviceParam(const std::string& funcName, const std::string& str1, const std::string& str2) { return {}; }
    virtual void Init() = 0;
    virtual void DataTrackInit() {}
    virtual std::string GetCompanyName() { return "QuillmoorGames"; }
    virtual std::string GetStartUpURL() = 0;
    virtual std::string GetBundleID() = 0;
    virtual std::string GetiOSManualProvisioningProfileID() = 0;
    virtual std::string GetProductName() = 0;
    virtual std::string GetResourceUrl() = 0;
    virtual std::string GetManifestUrl() = 0;
    virtual bool IsInternalChannel() { return false; }
    virtual bool IsGooglePlay() { return false; }
    virtual void DownloadGame(const std::vector<FormatArg>& paramList) = 0;
    virtual void InstallApk() = 0;
    virtual void Login(const std::string& paramList) = 0;
    virtual void Logout(const std::string& paramList) = 0;
    virtual void Pay(const std::string& paramList) = 0;
    virtual ChannelType GetLogicChannel() = 0;
    virtual ChannelType GetChannelType() = 0;
    virtual TargetType GetTargetType() = 0;
    virtual AccountType GetAccountType() = 0;
    virtual std::vector<std::string> GetUnityPlugins() = 0;
    virtual void callNativeApi(const std::string& methName, const std::string& paramJson) = 0;
    virtual void callNativeApiWithCallback(const std::string& methName, const std::string& paramJson) = 0;

protected:
    BaseChannel() = default;
};

class ChannelAdaptor : public BaseChannel {
public:
    ChannelAdaptor() = default;
    void Init() override {}
    std::string GetDeviceParam(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string GetStartUpURL() override;
    std::string GetBundleID() override { return "com.game.game.dev"; }
    std::string GetiOSManualProvisioningProfileID() override { return "please override"; }
    std::string GetProductName() override { return "Games"; }
    std::string GetResourceUrl() override;
    std::string GetManifestUrl() override;
    bool IsInternalChannel() override { return true; }
    void DownloadGame(const std::vector<FormatArg>&) override {}
    void InstallApk() override {}
    void Login(const std::string&) override {}
    void Logout(const std::string&) override {}
    void Pay(const std::string&) override {}
    ChannelType GetLogicChannel() override { return ChannelType::UNKNOWN; }
    ChannelType GetChannelType() override { return ChannelType::DEV; }
    TargetType GetTargetType() override { return TargetType::TARGET_DEV; }
    AccountType GetAccountType() override { return AccountType::ACCOUNT_GUEST; }
    std::vector<std::string> GetUnityPlugins() override { return {}; }
    void callNativeApi(const std::string&, const std::string&) override {}
    void callNativeApiWithCallback(const std::string&, const std::string&) override {}
};

class DEVChannel : public ChannelAdaptor {
public:
    DEVChannel() = default;
    // One slot for the whole process, shared by every development channel.
    static SdkCallback luacallback;

    void InitSdkCallback(SdkCallback dele) override { luacallback = std::move(dele); }
    void setBuglyUserId(const std::string&) override {}
    void BuglyLog(const std::string&, const std::string&, const std::string&) override {}
    void PostLuaException(const std::string& str) override;
    void PostUnityException(const std::string&, const std::string&, const std::string&) override {}
    void Init() override {}
    std::string GetStartUpURL() override;
    std::string GetBundleID() override { return "io.quillmoor.gridseek.basic"; }
    std::string GetProductName() override { return "lanternHop"; }
    std::string GetResourceUrl() override;
    void DownloadGame(const std::vector<FormatArg>& paramList) override;
    void InstallApk() override {}
    // Requests to the activity method "MainActivity." + methName with the members of paramJson (a
    // JSON object) as arguments; raises std::invalid_argument when it is not one.
    void callNativeApi(const std::string& methName, const std::string& paramJson) override;
    void callNativeApiWithCallback(const std::string& methName, const std::string& paramJson) override;

    // The relay of the answer receivers: logs the type and runs luacallback.
    static void androidCallback(const std::string& type, const std::string& code, const std::string& arg, const std::string& json);

private:
    void SendNative(const std::string& methName, const std::string& paramJson, bool withCallback);
};

}  // namespace GameChannel
