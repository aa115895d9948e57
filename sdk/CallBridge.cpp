#include "sdk/CallBridge.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Log.h"
#include "sdk/BaseChannel.h"

namespace GameChannel {
namespace {

// A JSON string literal of s; invalid UTF-8 is refused with a clear error.
std::string JsonString(const std::string& s, const char* what) {
    try {
        return nlohmann::json(s).dump();
    } catch (const nlohmann::json::type_error&) {
        throw std::invalid_argument(std::string(what) + " is not valid UTF-8");
    }
}

std::string DecimalText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Answers nest at most this deep; deeper texts are refused before they are read.
constexpr int kMaxAnswerDepth = 32;

}  // namespace

std::string ParamValueText(const ParamValue& v) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return DecimalText(d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
    } visit;
    return std::visit(visit, v);
}

// ---- Request ----

std::shared_ptr<Request> Request::request;

std::shared_ptr<Request> Request::Build() {
    request = std::make_shared<Request>();
    return request;
}

Request& Request::Name(const std::string& service_method) {
    JsonString(service_method, "the service name");
    name = service_method;
    return *this;
}

Request& Request::Param(const std::string& key, const ParamValue& value) {
    args.push_back(createParamStr(key, value));
    return *this;
}

Request& Request::AndroidCallback(const Callback& cb) {
    callback = cb;
    return *this;
}

std::string Request::createParamStr(const std::string& name, const ParamValue& value) {
    // Written directly, so no name or value can be mistaken for part of the layout.
    return "{\"name\": " + JsonString(name, "the argument name") + ",\"value\": " +
           JsonString(ParamValueText(value), "the argument value") + "}";
}

std::string Request::ToJson() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["args"] = nlohmann::ordered_json::array();
    for (const auto& a : args) j["args"].push_back(a);
    Callback cb = callback.value_or(Callback{});
    j["callback"] = nlohmann::ordered_json::object();
    j["callback"]["name"] = cb.name;
    j["callback"]["method"] = cb.method;
    j["callback"]["param"] = cb.param;
    try {
        return j.dump();
    } catch (const nlohmann::json::type_error&) {
        throw std::invalid_argument("the request's answer target is not valid UTF-8");
    }
}

// ---- CallBridge ----

platform::JavaObjectPtr CallBridge::callAndroid(const Request& request) {
    platform::AndroidDevice::Install();
    std::string json = request.ToJson();
    platform::AndroidJavaClass bridge(build_settings::kCallBridgeClass);
    platform::JavaValue r = bridge.CallStatic(build_settings::kCallBridgeEntry, {json});
    if (auto* o = std::get_if<platform::JavaObjectPtr>(&r)) return *o;
    return nullptr;
}

Request::Callback CallBridge::createCallback(const std::string& name, const std::string& method, const std::string& param) {
    return Request::Callback{name, method, param};
}

namespace {
platform::JavaValue CallConverter(const char* method, const platform::JavaObjectPtr& obj) {
    platform::AndroidDevice::Install();
    platform::AndroidJavaClass bridge(build_settings::kCallBridgeClass);
    return bridge.CallStatic(method, {obj});
}
}  // namespace

bool CallBridge::covertBool(const platform::JavaObjectPtr& obj) {
    auto v = CallConverter("ConvertBoolean", obj);
    auto* b = std::get_if<bool>(&v);
    return b && *b;
}
int32_t CallBridge::covertInt(const platform::JavaObjectPtr& obj) {
    auto v = CallConverter("ConvertInt", obj);
    auto* i = std::get_if<int32_t>(&v);
    return i ? *i : 0;
}
std::string CallBridge::covertString(const platform::JavaObjectPtr& obj) {
    auto v = CallConverter("ConvertString", obj);
    auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}
std::string CallBridge::fromObject2Json(const platform::JavaObjectPtr& obj) {
    auto v = CallConverter("fromObject2Json", obj);
    auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// ---- answers ----

std::optional<SdkAnswer> ParseSdkAnswer(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SdkAnswer> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxAnswerDepth) throw std::length_error("nested too deep");
            return true;
        });
    } catch (const std::length_error&) {
        return fail("the answer nests deeper than " + std::to_string(kMaxAnswerDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("the answer is not JSON (") + e.what() + ")");
    }
    if (!j.is_object()) return fail("the answer is not a JSON object");
    SdkAnswer a;
    std::string* out[] = {&a.type, &a.code, &a.arg, &a.msg};
    const char* names[] = {"type", "code", "arg", "msg"};
    for (int i = 0; i < 4; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end()) return fail(std::string("the answer has no \"") + names[i] + "\"");
        const auto& v = *it;
        if (v.is_string()) *out[i] = v.get<std::string>();
        else if (v.is_boolean()) *out[i] = v.get<bool>() ? "True" : "False";
        else if (v.is_number_unsigned()) *out[i] = std::to_string(v.get<uint64_t>());
        else if (v.is_number_integer()) *out[i] = std::to_string(v.get<int64_t>());
        else if (v.is_number_float()) *out[i] = DecimalText(v.get<double>());
        else if (v.is_null()) return fail(std::string("the answer's \"") + names[i] + "\" is null");
        else *out[i] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);  // arrays, objects: compact JSON
    }
    return a;
}

void DeliverSdkAnswer(const char* receiver, const std::string& paramJson) {
    engine::Debug::Log(std::string(receiver) + " : " + paramJson);
    std::string error;
    auto answer = ParseSdkAnswer(paramJson, &error);
    if (!answer) {
        engine::Debug::LogError(std::string(receiver) + ": answer not delivered: " + error);
        return;
    }
    DEVChannel::androidCallback(answer->type, answer->code, answer->arg, answer->msg);
}

void AndroidCallbackBridge::androidCallback(const std::string& paramJson) { DeliverSdkAnswer("androidCallback", paramJson); }

bool AndroidCallbackBridge::ReceiveMessage(const std::string& method, const std::string& text) {
    if (method != "androidCallback") return false;
    androidCallback(text);
    return true;
}

void IOSCallBackBridge::CallBack(const std::string& paramJson) { DeliverSdkAnswer("CallBack", paramJson); }

bool IOSCallBackBridge::ReceiveMessage(const std::string& method, const std::string& text) {
    if (method != "CallBack") return false;
    CallBack(text);
    return true;
}

}  // namespace GameChannel
