#include "platform/AndroidDevice.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/DeviceRecord.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {

struct DeviceState {
    std::mutex mu;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::optional<std::vector<NetworkInterfaceInfo>> interfaces;
    std::map<std::string, AndroidDevice::RequestHandler> handlers;
    std::string deviceId = "358240051111110";
    std::string country = "US";
    JavaObjectPtr activity;
    JavaObjectPtr makerSdk;
    std::string bridgeClass, bridgeEntry;  // kept across resets: the host's settings
};
DeviceState& State() { return SdkService<DeviceState>::Get().state; }
SdkThread& AnswerThread() { return SdkService<DeviceState>::Get().thread; }

std::vector<NetworkInterfaceInfo> SystemInterfaces() {
    std::vector<NetworkInterfaceInfo> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        NetworkInterfaceInfo info;
        info.description = a->ifa_name ? a->ifa_name : "";
        auto* ll = reinterpret_cast<sockaddr_ll*>(a->ifa_addr);
        bool allZero = true;
        for (int i = 0; i < ll->sll_halen && i < 8; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", ll->sll_addr[i]);
            info.hardwareAddress += hex;
            if (ll->sll_addr[i]) allZero = false;
        }
        if (allZero) info.hardwareAddress.clear();  // loopback and tunnels have none
        out.push_back(std::move(info));
    }
    freeifaddrs(list);
    return out;
}

std::string Text(const JavaArgs& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

// The bridge's request entry: reads the request JSON, records it and has the activity carry it out.
JavaValue BridgeRequest(const JavaArgs& args) {
    std::string text = Text(args, 0);
    nlohmann::json req = nlohmann::json::parse(text, nullptr, false);
    if (req.is_discarded() || !req.is_object() || !req.contains("name") || !req["name"].is_string()) {
        AppendRecord(kDeviceRecordFile, "android_request", {{"error", "not a request"}, {"text", text}});
        throw AndroidJavaException("org.json.JSONException: not a request: " + text);
    }
    std::string name = req["name"].get<std::string>();
    nlohmann::json named = nlohmann::json::object();
    if (req.contains("args") && req["args"].is_array())
        for (auto& a : req["args"]) {
            auto arg = a.is_string() ? nlohmann::json::parse(a.get<std::string>(), nullptr, false) : nlohmann::json();
            if (arg.is_object() && arg.contains("name") && arg["name"].is_string())
                named[arg["name"].get<std::string>()] = arg.value("value", nlohmann::json());
        }
    nlohmann::json callback = req.value("callback", nlohmann::json::object());
    AppendRecord(kDeviceRecordFile, "android_request", {{"name", name}, {"args", named}, {"callback", callback}});

    const std::string prefix = "MainActivity.";
    if (name.rfind(prefix, 0) != 0) throw AndroidJavaException("java.lang.NoSuchMethodException: " + name);
    AndroidDevice::RequestHandler handler;
    {
        std::lock_guard<std::mutex> lock(State().mu);
        auto it = State().handlers.find(name.substr(prefix.size()));
        if (it != State().handlers.end()) handler = it->second;
    }
    if (!handler) return JavaValue{};
    std::vector<std::string> answers = handler(named);
    std::string target = callback.is_object() ? callback.value("name", "") : "";
    std::string method = callback.is_object() ? callback.value("method", "") : "";
    if (target.empty() || method.empty() || answers.empty()) return JavaValue{};
    // Answers leave the activity on a thread of its own, as the Android side sends them (joined at
    // exit, before what they are sent to goes).
    AnswerThread().Post([target, method, answers = std::move(answers)] {
        for (const auto& a : answers) EngineMessages::Send(target, method, a);
    });
    return JavaValue{};
}

// "ConvertBoolean" and friends read the boxed value an object carries in its field "value".
JavaValue Unbox(const JavaArgs& args) {
    if (args.empty()) throw AndroidJavaException("java.lang.NullPointerException");
    if (auto* o = std::get_if<JavaObjectPtr>(&args[0]); o && *o) return (*o)->Get("value");
    if (std::holds_alternative<JavaObjectPtr>(args[0]) || std::holds_alternative<std::monostate>(args[0]))
        throw AndroidJavaException("java.lang.NullPointerException");
    return args[0];
}

}  // namespace

// ---- Device ----

RuntimePlatform Device::platform() {
    std::lock_guard<std::mutex> lock(State().mu);
    return State().platform;
}
void Device::SetPlatform(RuntimePlatform p) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().platform = p;
}
std::vector<NetworkInterfaceInfo> Device::NetworkInterfaces() {
    {
        std::lock_guard<std::mutex> lock(State().mu);
        if (State().interfaces) return *State().interfaces;
    }
    return SystemInterfaces();
}
void Device::SetNetworkInterfaces(std::vector<NetworkInterfaceInfo> list) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().interfaces = std::move(list);
}
void Device::ResetForTests() {
    std::lock_guard<std::mutex> lock(State().mu);
    State().platform = RuntimePlatform::Android;
    State().interfaces.reset();
}

// ---- engine messages ----

void EngineMessages::Send(std::string objectName, std::string method, std::string text) {
    engine::Engine::PostToMainThread([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        engine::GameObject* go = engine::GameObject::Find(objectName);
        if (!go) {
            engine::Debug::LogError("SendMessage: no object named \"" + objectName + "\" for method \"" + method + "\"");
            return;
        }
        for (auto* c : go->GetComponents<engine::Component>())
            if (auto* r = dynamic_cast<MessageReceiver*>(c))
                if (r->ReceiveMessage(method, text)) return;
        engine::Debug::LogError("SendMessage: \"" + objectName + "\" has no receiver for method \"" + method + "\"");
    });
}

// ---- Android side ----

void AndroidDevice::SetCallBridge(std::string className, std::string entry) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().bridgeClass = std::move(className);
    State().bridgeEntry = std::move(entry);
}

void AndroidDevice::Install() {
    std::string bridgeClass, bridgeEntry;
    {
        std::lock_guard<std::mutex> lock(State().mu);
        bridgeClass = State().bridgeClass;
        bridgeEntry = State().bridgeEntry;
    }
    if (!bridgeClass.empty() && !AndroidInterop::HasClass(bridgeClass)) {
        AndroidInterop::DefineStaticMethod(bridgeClass, bridgeEntry, BridgeRequest);
        AndroidInterop::DefineStaticMethod(bridgeClass, "ConvertBoolean", [](const JavaArgs& a) {
            JavaValue v = Unbox(a);
            if (auto* b = std::get_if<bool>(&v)) return JavaValue{*b};
            throw AndroidJavaException("java.lang.ClassCastException: not a Boolean");
        });
        AndroidInterop::DefineStaticMethod(bridgeClass, "ConvertInt", [](const JavaArgs& a) {
            JavaValue v = Unbox(a);
            if (auto* i = std::get_if<int32_t>(&v)) return JavaValue{*i};
            throw AndroidJavaException("java.lang.ClassCastException: not an Integer");
        });
        AndroidInterop::DefineStaticMethod(bridgeClass, "ConvertString", [](const JavaArgs& a) {
            JavaValue v = Unbox(a);
            if (auto* s = std::get_if<std::string>(&v)) return JavaValue{*s};
            throw AndroidJavaException("java.lang.ClassCastException: not a String");
        });
        AndroidInterop::DefineStaticMethod(bridgeClass, "fromObject2Json", [](const JavaArgs& a) {
            if (a.empty()) return JavaValue{std::string("null")};
            if (auto* o = std::get_if<JavaObjectPtr>(&a[0]); o && *o) {
                JavaValue v = (*o)->Get("value");
                return JavaValue{JavaValueText(v)};
            }
            return JavaValue{JavaValueText(a[0])};
        });
    }
    if (!AndroidInterop::HasClass(kPlayerClass)) {
        auto activity = std::make_shared<AndroidJavaObject>(kActivityClass);
        activity->DefineMethod("getSystemService", [](const JavaArgs& a) -> JavaValue {
            if (Text(a, 0) != "phone") return JavaValue{};
            auto telephony = std::make_shared<AndroidJavaObject>("android.telephony.TelephonyManager");
            telephony->DefineMethod("getDeviceId", [](const JavaArgs&) {
                std::lock_guard<std::mutex> lock(State().mu);
                return JavaValue{State().deviceId};
            });
            return telephony;
        });
        AndroidInterop::SetStaticField(kPlayerClass, "currentActivity", activity);
        std::lock_guard<std::mutex> lock(State().mu);
        State().activity = activity;
    }
    if (!AndroidInterop::HasClass(kLocaleClass)) {
        AndroidInterop::DefineStaticMethod(kLocaleClass, "getDefault", [](const JavaArgs&) -> JavaValue {
            auto locale = std::make_shared<AndroidJavaObject>(kLocaleClass);
            locale->DefineMethod("getCountry", [](const JavaArgs&) {
                std::lock_guard<std::mutex> lock(State().mu);
                return JavaValue{State().country};
            });
            return locale;
        });
    }
    if (!AndroidInterop::HasClass(kMakerSdkClass)) {
        auto sdk = std::make_shared<AndroidJavaObject>(kMakerSdkClass);
        AndroidInterop::SetStaticField(kMakerSdkClass, "instance", sdk);
        std::lock_guard<std::mutex> lock(State().mu);
        State().makerSdk = sdk;
    }
}

void AndroidDevice::OnRequest(const std::string& method, RequestHandler handler) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().handlers[method] = std::move(handler);
}

void AndroidDevice::AnswerRequests(const std::string& method, std::vector<std::string> answers) {
    OnRequest(method, [answers = std::move(answers)](const nlohmann::json&) { return answers; });
}

void AndroidDevice::SetDeviceId(std::string id) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().deviceId = std::move(id);
}
void AndroidDevice::SetCountry(std::string code) {
    std::lock_guard<std::mutex> lock(State().mu);
    State().country = std::move(code);
}
JavaObjectPtr AndroidDevice::Activity() {
    Install();
    std::lock_guard<std::mutex> lock(State().mu);
    return State().activity;
}
JavaObjectPtr AndroidDevice::MakerSdk() {
    Install();
    std::lock_guard<std::mutex> lock(State().mu);
    return State().makerSdk;
}

void AndroidDevice::ResetForTests() {
    {
        std::lock_guard<std::mutex> lock(State().mu);
        State().handlers.clear();
        State().deviceId = "358240051111110";
        State().country = "US";
        State().activity.reset();
        State().makerSdk.reset();
    }
    AndroidInterop::Reset();
}

}  // namespace platform
