#include "sdk/GameSDK.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/Logger.h"
#include "engine/Log.h"
#include "platform/AndroidDevice.h"
#include "platform/Permission.h"

namespace GameChannel {
namespace {

struct ChannelClass {
    const char* fullName;
    std::function<std::shared_ptr<BaseChannel>()> create;  // raises for a class that cannot be created
};

// The host's classes a channel name can select.
const std::vector<ChannelClass>& ChannelClasses() {
    static const std::vector<ChannelClass> classes = {
        {"GameChannel.BaseChannel",
         []() -> std::shared_ptr<BaseChannel> {
             throw std::runtime_error("Cannot create an instance of GameChannel.BaseChannel because it is an abstract class.");
         }},
        {"GameChannel.DEVChannel", [] { return std::make_shared<DEVChannel>(); }},
    };
    return classes;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

platform::JavaArgs ToJava(const std::vector<FormatArg>& params) {
    platform::JavaArgs out;
    for (const auto& p : params) {
        struct {
            platform::JavaValue operator()(std::monostate) const { return {}; }
            platform::JavaValue operator()(bool b) const { return b; }
            platform::JavaValue operator()(int64_t i) const {
                if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
                return i;
            }
            platform::JavaValue operator()(uint64_t u) const {
                if (u <= INT32_MAX) return static_cast<int32_t>(u);
                return static_cast<int64_t>(u);
            }
            platform::JavaValue operator()(double d) const { return d; }
            platform::JavaValue operator()(const std::string& s) const { return s; }
        } visit;
        out.push_back(std::visit(visit, p.value()));
    }
    return out;
}

platform::JavaObjectPtr CurrentActivity() {
    platform::AndroidDevice::Install();
    platform::AndroidJavaClass player(platform::AndroidDevice::kPlayerClass);
    platform::JavaValue v = player.GetStatic("currentActivity");
    auto* o = std::get_if<platform::JavaObjectPtr>(&v);
    return o ? *o : nullptr;
}

platform::JavaObjectPtr StaticInstance(const std::string& className) {
    platform::AndroidDevice::Install();
    platform::AndroidJavaClass cls(className);
    platform::JavaValue v = cls.GetStatic("instance");
    auto* o = std::get_if<platform::JavaObjectPtr>(&v);
    return o ? *o : nullptr;
}

void LogCallFailure(const std::string& methodName, const std::exception& e) {
    Logger::Log("call sdk get exception methodName:" + methodName + " message: " + e.what());
}

}  // namespace

// ---- GameSDK ----

void GameSDK::Init(const std::string& channelName) {
    channelName_ = channelName;
    channel = CreateChannel(channelName);
    GameSDKListener::Instance()->Startup();
}

std::shared_ptr<BaseChannel> GameSDK::CreateChannel(const std::string& channelName) {
    std::string className = "GameChannel." + channelName + "Channel";
    try {
        for (const auto& c : ChannelClasses())
            if (SameIgnoringCase(c.fullName, className)) return c.create();
        return nullptr;
    } catch (const std::exception& e) {
        Logger::LogError(std::string("Create channel failed: ") + e.what() + "\n" + engine::Debug::StackTrace());
        Logger::LogError("创建渠道失败：请在渠道脚本目录 sdk/ 中为渠道名 " + channelName + " 创建类 GameChannel." + channelName +
                         "Channel 的文件");
        return std::make_shared<ChannelAdaptor>();
    }
}

BaseChannel& GameSDK::Need(const char* member) {
    if (!channel)
        throw std::logic_error(std::string("GameSDK.") + member + ": there is no channel (Init with the name of a channel first)");
    return *channel;
}

void GameSDK::InitSDK(std::function<void()> callback) {
    BaseChannel& c = Need("InitSDK");
    onInitCompleted = std::move(callback);
    c.Init();
    c.DataTrackInit();
}

void GameSDK::OnInitSDKCompleted(const std::string& msg) {
    Logger::Log("OnInitSDKCompleted : " + msg);
    Logger::platChannel = channelName_;
    if (onInitCompleted) {
        auto cb = std::move(onInitCompleted);
        onInitCompleted = nullptr;
        cb();
    }
}

void GameSDK::OnLogin(const std::string& param) {
    if (onUserAction) onUserAction(param);
}
void GameSDK::OnLoginOut(const std::string& param) {
    if (onUserAction) onUserAction(param);
}

void GameSDK::StartDownloadGame(const std::string& appVersion, const std::string& resVersion, const std::string& svnVersion,
                                const std::string& channelName) {
    Need("StartDownloadGame").DownloadGame({appVersion, resVersion, svnVersion, channelName});
}

void GameSDK::InstallGame(std::function<void()>, std::function<void()>) { Need("InstallGame").InstallApk(); }

std::string GameSDK::GetStartUpURL() { return channel ? channel->GetStartUpURL() : std::string(); }
std::string GameSDK::GetBundleID() { return channel ? channel->GetBundleID() : std::string(); }
std::string GameSDK::GetProductName() { return channel ? channel->GetProductName() : std::string("QuillmoorGames"); }
bool GameSDK::IsInternalVersion() { return channel ? channel->IsInternalChannel() : true; }
bool GameSDK::IsGooglePlay() { return channel ? channel->IsGooglePlay() : false; }
int GameSDK::GetLogicChannel() { return channel ? static_cast<int>(channel->GetLogicChannel()) : 0; }
int GameSDK::GetChannelType() { return channel ? static_cast<int>(channel->GetChannelType()) : 0; }
int GameSDK::GetTargetType() { return channel ? static_cast<int>(channel->GetTargetType()) : 0; }
int GameSDK::GetAccountType() { return channel ? static_cast<int>(channel->GetAccountType()) : 0; }

int GameSDK::GetPlatform() {
    using platform::RuntimePlatform;
    switch (platform::Device::platform()) {
        case RuntimePlatform::Android: return static_cast<int>(DevicePlatform::ANDROID);
        case RuntimePlatform::IPhonePlayer: return static_cast<int>(DevicePlatform::IOS);
        case RuntimePlatform::OSXPlayer: return static_cast<int>(DevicePlatform::MAC);
        case RuntimePlatform::WindowsPlayer: return static_cast<int>(DevicePlatform::WINDOWS);
        case RuntimePlatform::WindowsEditor: return static_cast<int>(DevicePlatform::WINDOWSEDITOR);
        default: return static_cast<int>(DevicePlatform::UNKOWN);
    }
}

std::string GameSDK::GetMacAddress() {
    std::string address;
    for (const auto& nic : platform::Device::NetworkInterfaces()) {
        address = nic.hardwareAddress;
        if (nic.description == "en0" || !address.empty()) break;
    }
    return address;
}

std::string GameSDK::GetIMEI() { return GameSDKHelper::GetIMEI(); }
std::string GameSDK::GetLocation() { return GameSDKHelper::GetLocation(); }
std::string GameSDK::GetADID() { return GameSDKHelper::GetADID(); }
std::string GameSDK::GetIDFA() { return GameSDKHelper::GetIDFA(); }

// ---- GameSDKHelper ----

std::string GameSDKHelper::GetIMEI() {
    try {
        if (!platform::Permission::HasUserAuthorizedPermission(kReadPhoneState)) {
            // The answer to a prompt comes on the main thread, after this call: ask, and answer
            // "none" now; once granted, a later call reads the id.
            auto last = platform::Permission::LastAnswer(kReadPhoneState);
            std::string answer = last ? platform::PermissionAnswerName(*last) : "PermissionRequested";
            if (!last || *last == platform::PermissionAnswer::Denied) {
                platform::Permission::RequestUserPermission(kReadPhoneState);
                if (!last) answer = "PermissionRequested";
            }
            Logger::Log("读取手机权限申请失败: " + answer);
            return "none";
        }
        Logger::Log("读取手机权限申请成功!");
        platform::JavaObjectPtr activity = CurrentActivity();
        if (!activity) throw platform::AndroidJavaException("java.lang.NullPointerException: no current activity");
        platform::JavaValue service = activity->Call("getSystemService", {std::string("phone")});
        auto* telephony = std::get_if<platform::JavaObjectPtr>(&service);
        if (!telephony || !*telephony) throw platform::AndroidJavaException("java.lang.NullPointerException: no telephony service");
        platform::JavaValue id = (*telephony)->Call("getDeviceId");
        auto* text = std::get_if<std::string>(&id);
        return text && !text->empty() ? *text : std::string("none");
    } catch (const std::exception& e) {
        Logger::LogError("获取android的 imei失败 {0}", {std::string(e.what())});
        return "none";
    }
}

std::string GameSDKHelper::GetLocation() {
    try {
        platform::AndroidDevice::Install();
        platform::AndroidJavaClass locale(platform::AndroidDevice::kLocaleClass);
        platform::JavaValue def = locale.CallStatic("getDefault");
        auto* obj = std::get_if<platform::JavaObjectPtr>(&def);
        if (!obj || !*obj) throw platform::AndroidJavaException("java.lang.NullPointerException: no default locale");
        platform::JavaValue country = (*obj)->Call("getCountry");
        auto* text = std::get_if<std::string>(&country);
        return text ? *text : std::string();
    } catch (const std::exception& e) {
        Logger::LogError("获取android的 Location失败 {0}", {std::string(e.what())});
        return "none";
    }
}

void GameSDKHelper::FuncCall(const std::string& methodName, const std::vector<FormatArg>& param) {
    try {
        if (auto activity = CurrentActivity()) activity->Call(methodName, ToJava(param));
    } catch (const std::exception& e) {
        LogCallFailure(methodName, e);
    }
}

void GameSDKHelper::FuncCall(const std::string& className, const std::string& methodName, const std::vector<FormatArg>& param) {
    try {
        if (auto instance = StaticInstance(className)) instance->Call(methodName, ToJava(param));
    } catch (const std::exception& e) {
        LogCallFailure(methodName, e);
    }
}

bool GameSDKHelper::CallGameSDKBool(const std::string& methodName) {
    try {
        auto instance = StaticInstance(platform::AndroidDevice::kMakerSdkClass);
        if (!instance) return false;
        platform::JavaValue v = instance->Call(methodName);
        if (auto* b = std::get_if<bool>(&v)) return *b;
        throw platform::AndroidJavaException("java.lang.ClassCastException: " + methodName + " did not return a boolean");
    } catch (const std::exception& e) {
        LogCallFailure(methodName, e);
        return false;
    }
}

int GameSDKHelper::CallGameSDKFloat(const std::string& methodName) {
    try {
        auto instance = StaticInstance(platform::AndroidDevice::kMakerSdkClass);
        if (!instance) return 0;
        platform::JavaValue v = instance->Call(methodName);
        if (auto* i = std::get_if<int32_t>(&v)) return *i;
        throw platform::AndroidJavaException("java.lang.ClassCastException: " + methodName + " did not return an int");
    } catch (const std::exception& e) {
        LogCallFailure(methodName, e);
        return 0;
    }
}

}  // namespace GameChannel
