// Lua bindings of the Android call bridge: the request builder, the bridge helpers and the
// answer receivers (CS.GameChannel.Request, CS.GameChannel.CallBridge, ...).
#include "sdk/CallBridge.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

using namespace GameChannel;

namespace {
ParamValue FromArg(const FormatArg& a) {
    struct {
        ParamValue operator()(std::monostate) const { return std::monostate{}; }
        ParamValue operator()(bool b) const { return b; }
        ParamValue operator()(int64_t i) const { return i; }
        ParamValue operator()(uint64_t u) const { return static_cast<int64_t>(u); }
        ParamValue operator()(double d) const { return d; }
        ParamValue operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, a.value());
}
}  // namespace

static void BindRequestAndBridgeClasses() {
    lua::Class<Request::Callback>("GameChannel.Request.Callback")
        .Ctor<>()
        .Field("name", &Request::Callback::name)
        .Field("method", &Request::Callback::method)
        .Field("param", &Request::Callback::param);
    lua::Class<Request>("GameChannel.Request")
        .StaticProperty("request", [] { return Request::request; })
        .Static("Build", &Request::Build)
        .Method("Name", [](Request& r, const std::string& n) { return r.Name(n).shared_from_this(); })
        .Method("Param", [](Request& r, const std::string& key, const FormatArg& value) {
            return r.Param(key, FromArg(value)).shared_from_this();
        })
        .Method("AndroidCallback", [](Request& r, const Request::Callback& cb) { return r.AndroidCallback(cb).shared_from_this(); })
        .Static("createParamStr", [](const std::string& name, const FormatArg& value) { return Request::createParamStr(name, FromArg(value)); })
        .Field("name", &Request::name)
        .ReadOnly("args", &Request::args);
    lua::Class<CallBridge>("GameChannel.CallBridge")
        .Static("callAndroid", [](const std::shared_ptr<Request>& r) { return CallBridge::callAndroid(*r); })
        .Static("createCallback", [](const std::string& name, const std::string& method) { return CallBridge::createCallback(name, method); })
        .Static("createCallback", &CallBridge::createCallback)
        .Static("covertBool", &CallBridge::covertBool)
        .Static("covertInt", &CallBridge::covertInt)
        .Static("covertString", &CallBridge::covertString)
        .Static("fromObject2Json", &CallBridge::fromObject2Json);
    lua::Class<AndroidCallbackBridge>("GameChannel.AndroidCallbackBridge")
        .Base<engine::MonoBehaviour>()
        .Method("androidCallback", &AndroidCallbackBridge::androidCallback);
    lua::Class<IOSCallBackBridge>("GameChannel.IOSCallBackBridge")
        .Base<engine::MonoBehaviour>()
        .Method("CallBack", &IOSCallBackBridge::CallBack);
}

void BindCallBridgeClasses() {
    BindRequestAndBridgeClasses();
}
