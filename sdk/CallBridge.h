#pragma once
// The Android call bridge: requests {"name", "args", "callback"} built as one JSON text and handed
// to the bridge class's static request entry, and the receivers of the answers
// {"type", "code", "arg", "msg"} that the native side sends to a scene object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/GameObject.h"
#include "platform/AndroidDevice.h"
#include "platform/AndroidInterop.h"

namespace GameChannel {

// One argument value: none, text, whole number, decimal number or flag.
using ParamValue = std::variant<std::monostate, std::string, int64_t, double, bool>;
// The value text of an argument: texts unchanged, numbers in decimal, flags "True"/"False", none "".
std::string ParamValueText(const ParamValue& v);

class Request : public std::enable_shared_from_this<Request> {
public:
    struct Callback {
        std::string name;    // scene object that receives the answers
        std::string method;  // its receiving method
        std::string param;
    };

    std::string name;
    std::vector<std::string> args;  // argument texts, this request's own
    std::optional<Callback> callback;

    static std::shared_ptr<Request> request;  // the request most recently built

    static std::shared_ptr<Request> Build();
    Request& Name(const std::string& service_method);
    Request& Param(const std::string& key, const ParamValue& value);
    Request& AndroidCallback(const Callback& cb);
    // {"name": "<name>","value": "<value text>"}; raises std::invalid_argument for invalid UTF-8.
    static std::string createParamStr(const std::string& name, const ParamValue& value);
    // The request JSON handed to the bridge.
    std::string ToJson() const;
};

class CallBridge {
public:
    // Hands the request JSON to the bridge class's request entry and returns its result.
    // Raises platform::AndroidJavaException when the bridge class is missing.
    static platform::JavaObjectPtr callAndroid(const Request& request);
    static Request::Callback createCallback(const std::string& name, const std::string& method, const std::string& param = {});
    static bool covertBool(const platform::JavaObjectPtr& obj);
    static int32_t covertInt(const platform::JavaObjectPtr& obj);
    static std::string covertString(const platform::JavaObjectPtr& obj);
    static std::string fromObject2Json(const platform::JavaObjectPtr& obj);
};

// An answer of the native side, its four members as texts.
struct SdkAnswer {
    std::string type, code, arg, msg;
};
// Reads an answer JSON; nullopt with the reason in error when it is not an answer.
std::optional<SdkAnswer> ParseSdkAnswer(std::string_view text, std::string* error = nullptr);

// Reads an answer (logged first) and hands it to the development channel's relay; a text that is
// not an answer is one error line and goes no further.
void DeliverSdkAnswer(const char* receiver, const std::string& paramJson);

// The receiver on the scene object "AndroidCallbackPanel", method "androidCallback".
class AndroidCallbackBridge : public engine::MonoBehaviour, public platform::MessageReceiver {
    GLYPH_OBJECT(AndroidCallbackBridge, engine::MonoBehaviour)
public:
    void androidCallback(const std::string& paramJson);
    bool ReceiveMessage(const std::string& method, const std::string& text) override;
};

// The iOS build's receiver, method "CallBack".
class IOSCallBackBridge : public engine::MonoBehaviour, public platform::MessageReceiver {
    GLYPH_OBJECT(IOSCallBackBridge, engine::MonoBehaviour)
public:
    void CallBack(const std::string& paramJson);
    bool ReceiveMessage(const std::string& method, const std::string& text) override;
};

}  // namespace GameChannel
