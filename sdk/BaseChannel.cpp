#include "sdk/BaseChannel.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "sdk/CallBridge.h"

namespace GameChannel {

BaseChannel::SdkCallback DEVChannel::luacallback;

std::string ChannelAdaptor::GetStartUpURL() { return build_settings::kAdaptorHost; }
std::string ChannelAdaptor::GetResourceUrl() { return build_settings::kAdaptorHost; }
std::string ChannelAdaptor::GetManifestUrl() { return build_settings::kAdaptorHost; }

std::string DEVChannel::GetStartUpURL() { return build_settings::kDevStartUpUrl; }
std::string DEVChannel::GetResourceUrl() { return build_settings::kDevResourceUrl; }

void DEVChannel::DownloadGame(const std::vector<FormatArg>& paramList) {
    std::vector<FormatArg> args;
    if (!paramList.empty() && std::holds_alternative<std::string>(paramList[0].value())) args.push_back(paramList[0]);
    engine::Application::OpenURL(FormatText(build_settings::kDevDownloadUrl, args));
}

void DEVChannel::PostLuaException(const std::string& str) {
    engine::Debug::Log("cs: PostLuaException " + str);
    auto req = Request::Build();
    req->Name("MainActivity.PostLuaException").Param("str", str);
    CallBridge::callAndroid(*req);
}

namespace {
ParamValue ValueOf(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::to_string(u);
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return v.get<double>();
    if (v.is_null()) return std::monostate{};
    return v.dump();  // arrays and objects as compact JSON
}
}  // namespace

void DEVChannel::SendNative(const std::string& methName, const std::string& paramJson, bool withCallback) {
    nlohmann::ordered_json params;
    try {
        params = nlohmann::ordered_json::parse(paramJson, [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            if (depth > 32) throw std::invalid_argument("nested deeper than 32 levels");
            return true;
        });
    } catch (const std::exception& e) {
        throw std::invalid_argument("callNativeApi " + methName + ": paramJson is not a JSON object (" + e.what() + ")");
    }
    if (!params.is_object()) throw std::invalid_argument("callNativeApi " + methName + ": paramJson is not a JSON object");
    auto req = Request::Build();
    req->Name("MainActivity." + methName);
    // A member given twice has been kept once, at its first place, with its last value.
    for (auto& [key, value] : params.items()) req->Param(key, ValueOf(value));
    if (withCallback) req->AndroidCallback(CallBridge::createCallback("AndroidCallbackPanel", "androidCallback"));
    CallBridge::callAndroid(*req);
}

void DEVChannel::callNativeApi(const std::string& methName, const std::string& paramJson) { SendNative(methName, paramJson, false); }

void DEVChannel::callNativeApiWithCallback(const std::string& methName, const std::string& paramJson) {
    SendNative(methName, paramJson, true);
}

void DEVChannel::androidCallback(const std::string& type, const std::string& code, const std::string& arg, const std::string& json) {
    engine::Debug::Log("DEVChannel.androidCallback type: " + type);
    if (!luacallback) {
        engine::Debug::LogError("DEVChannel.androidCallback: no SDK callback registered (InitSdkCallback); answer of type " + type +
                                " dropped");
        return;
    }
    SdkCallback cb = luacallback;  // the callback may register another one
    try {
        cb(type, code, arg, json);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("DEVChannel.androidCallback: the SDK callback failed: ") + e.what());
    }
}

}  // namespace GameChannel
