// The Android call bridge: the request JSON the bridge class is handed, and the answers the
// device side sends back to the receivers on the scene objects.
#include <gtest/gtest.h>

#include "core/BuildSettings.h"
#include "sdk/CallBridge.h"
#include "tests/sdk/SdkTest.h"

using engine::LogType;
using sdktest::SdkTest;

namespace {

class CallBridgeTest : public SdkTest {
protected:
    std::vector<std::string> sent;  // request JSON texts the bridge class received

    // The bridge class's request entry keeps the texts instead of carrying them out.
    void CaptureRequests() {
        platform::AndroidDevice::Install();
        platform::AndroidInterop::DefineStaticMethod(build_settings::kCallBridgeClass, build_settings::kCallBridgeEntry,
                                                     [this](const platform::JavaArgs& a) {
                                                         sent.push_back(platform::JavaValueText(a.at(0)));
                                                         return platform::JavaValue{};
                                                     });
    }
    // The text as the bridge entry got it (JavaValueText quotes texts).
    static std::string Unquoted(const std::string& s) { return nlohmann::json::parse(s).get<std::string>(); }
};

TEST_F(CallBridgeTest, RequestJsonIsWrittenByteForByte) {
    CaptureRequests();
    struct Case {
        const char* script;
        const char* json;
    } cases[] = {
        {"CS.GameChannel.CallBridge.callAndroid(CS.GameChannel.Request.Build():Name('MainActivity.PostLuaException'))",
         R"({"name":"MainActivity.PostLuaException","args":[],"callback":{"name":"","method":"","param":""}})"},
        {"CS.GameChannel.CallBridge.callAndroid(CS.GameChannel.Request.Build())",
         R"({"name":"","args":[],"callback":{"name":"","method":"","param":""}})"},
        {"ch:PostLuaException('abc')",
         R"({"name":"MainActivity.PostLuaException","args":["{\"name\": \"str\",\"value\": \"abc\"}"],"callback":{"name":"","method":"","param":""}})"},
        {"ch:callNativeApi('share', '{}')",
         R"({"name":"MainActivity.share","args":[],"callback":{"name":"","method":"","param":""}})"},
        {"ch:callNativeApiWithCallback('login', '{}')",
         R"({"name":"MainActivity.login","args":[],"callback":{"name":"AndroidCallbackPanel","method":"androidCallback","param":""}})"},
        // Member order kept; a name given twice counts once at its first place with its last value;
        // numbers, flags and null as their value texts.
        {R"(ch:callNativeApi('m', '{"b":true,"a":-12,"f":1.5,"n":null,"b":false,"s":"x"}'))",
         R"({"name":"MainActivity.m","args":["{\"name\": \"b\",\"value\": \"False\"}","{\"name\": \"a\",\"value\": \"-12\"}","{\"name\": \"f\",\"value\": \"1.5\"}","{\"name\": \"n\",\"value\": \"\"}","{\"name\": \"s\",\"value\": \"x\"}"],"callback":{"name":"","method":"","param":""}})"},
        // A quotation mark in a value: escaped in the argument text and once more in the request.
        {R"(ch:callNativeApi('q', '{"say":"a\\"b\\\\c"}'))",
         R"({"name":"MainActivity.q","args":["{\"name\": \"say\",\"value\": \"a\\\"b\\\\c\"}"],"callback":{"name":"","method":"","param":""}})"},
        // The layout's placeholder words as names and values are ordinary texts.
        {R"(CS.GameChannel.CallBridge.callAndroid(CS.GameChannel.Request.Build():Name('MainActivity.t')
              :Param('tempValue', 'tempName'):Param('tempName', '"tempValue"'):Param('flag', true):Param('n', 7)
              :AndroidCallback(CS.GameChannel.CallBridge.createCallback('Obj', 'Meth', 'extra'))))",
         R"({"name":"MainActivity.t","args":["{\"name\": \"tempValue\",\"value\": \"tempName\"}","{\"name\": \"tempName\",\"value\": \"\\\"tempValue\\\"\"}","{\"name\": \"flag\",\"value\": \"True\"}","{\"name\": \"n\",\"value\": \"7\"}"],"callback":{"name":"Obj","method":"Meth","param":"extra"}})"},
    };
    Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init('dev') ch = sdk:GetChannel()");
    for (const auto& c : cases) {
        sent.clear();
        Run(c.script);
        ASSERT_EQ(sent.size(), 1u) << c.script;
        EXPECT_EQ(Unquoted(sent[0]), c.json) << c.script;
    }
    EXPECT_TRUE(log.contains("cs: PostLuaException abc"));
}

TEST_F(CallBridgeTest, ArgumentTextsAndCallbacksFromScripts) {
    EXPECT_EQ(Get<std::string>("CS.GameChannel.Request.createParamStr('k', 'v')"), R"({"name": "k","value": "v"})");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.Request.createParamStr('line', 'a\\nb')"), R"({"name": "line","value": "a\nb"})");
    EXPECT_EQ(Get<std::string>("CS.GameChannel.Request.createParamStr('t', false)"), R"({"name": "t","value": "False"})");
    Run("cb = CS.GameChannel.CallBridge.createCallback('AndroidCallbackPanel', 'androidCallback')");
    EXPECT_EQ(Get<std::string>("cb.name .. '|' .. cb.method .. '|' .. cb.param"), "AndroidCallbackPanel|androidCallback|");
}

TEST_F(CallBridgeTest, RequestsKeepTheirOwnArguments) {
    CaptureRequests();
    Run(R"(
        first = CS.GameChannel.Request.Build():Name('MainActivity.a'):Param('one', 1)
        second = CS.GameChannel.Request.Build():Name('MainActivity.b'):Param('two', 2)
        latest = CS.GameChannel.Request.request == second
        CS.GameChannel.CallBridge.callAndroid(first)
    )");
    EXPECT_TRUE(Get<bool>("latest"));
    EXPECT_EQ(Get<int>("#first.args"), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Unquoted(sent[0]), R"({"name":"MainActivity.a","args":["{\"name\": \"one\",\"value\": \"1\"}"],"callback":{"name":"","method":"","param":""}})");
}

TEST_F(CallBridgeTest, BadScriptInputRaisesAndSendsNothing) {
    CaptureRequests();
    Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init('dev') ch = sdk:GetChannel()");
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"ch:callNativeApi('m', '[1, 2]')", "not a JSON object"},
        {"ch:callNativeApi('m', 'nope')", "not a JSON object"},
        {"ch:callNativeApiWithCallback('m', '')", "not a JSON object"},
        {"ch:callNativeApi('m', '\"text\"')", "not a JSON object"},
        {"ch:callNativeApi('m', string.rep('[', 100000))", "not a JSON object"},
        {"ch:callNativeApi('m', '{\"k\":\"\\xff\"}')", "not a JSON object"},  // the JSON reader refuses bad UTF-8
        {"ch:callNativeApi('\\xc3', '{}')", "not valid UTF-8"},
        {"CS.GameChannel.Request.Build():Param('k', 'bad \\xc3\\x28')", "not valid UTF-8"},
        {"CS.GameChannel.Request.Build():Param('\\xfe', 'v')", "not valid UTF-8"},
        {"ch:PostLuaException('\\xed\\xa0\\x80')", "not valid UTF-8"},  // an encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_NE(Raises(c.script).find(c.error), std::string::npos) << c.script;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(CallBridgeTest, MissingBridgeClassRaisesToTheCaller) {
    platform::AndroidDevice::SetCallBridge("", "");
    platform::AndroidInterop::Reset();
    Run("sdk = CS.GameChannel.GameSDK.instance sdk:Init('dev') ch = sdk:GetChannel()");
    std::string error = Raises("ch:callNativeApi('m', '{}')");
    platform::AndroidDevice::SetCallBridge(build_settings::kCallBridgeClass, build_settings::kCallBridgeEntry);
    EXPECT_NE(error.find("ClassNotFoundException"), std::string::npos) << error;
}

// Answers come from a thread of the device to the receivers, on the main thread.
class AnswerTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::GameObject::Create("AndroidCallbackPanel")->AddComponent<GameChannel::AndroidCallbackBridge>();
        engine::GameObject::Create("IOSBridge")->AddComponent<GameChannel::IOSCallBackBridge>();
        Run(R"(
            sdk = CS.GameChannel.GameSDK.instance sdk:Init('dev') ch = sdk:GetChannel()
            got = {}
            ch:InitSdkCallback(function(t, c, a, m) got[#got + 1] = t .. '|' .. c .. '|' .. a .. '|' .. m end)
        )");
    }
    int Got() { return Get<int>("#got"); }
};

TEST_F(AnswerTest, AnswersReachTheScriptCallbackAsTexts) {
    platform::AndroidDevice::AnswerRequests("login", {
        R"({"type":"login","code":0,"arg":true,"msg":"ok"})",
        R"({"msg":"second","extra":[1,2],"arg":"a","code":"-3","type":"pay"})",
        R"({"type":"big","code":4294967296,"arg":false,"msg":"ü \" \\"})",
    });
    Run(R"(ch:callNativeApiWithCallback('login', '{"user":"u1"}'))");
    ASSERT_TRUE(FramesUntil([&] { return Got() == 3; }));
    EXPECT_EQ(Get<std::string>("got[1]"), "login|0|True|ok");
    EXPECT_EQ(Get<std::string>("got[2]"), "pay|-3|a|second");
    EXPECT_EQ(Get<std::string>("got[3]"), "big|4294967296|False|ü \" \\");
    EXPECT_TRUE(log.contains("DEVChannel.androidCallback type: pay"));
    auto requests = Records("android_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["name"], "MainActivity.login");
    EXPECT_EQ(requests[0]["args"]["user"], "u1");
    EXPECT_EQ(requests[0]["callback"]["name"], "AndroidCallbackPanel");
}

TEST_F(AnswerTest, RequestsWithoutAnswerTargetGetNoAnswers) {
    platform::AndroidDevice::AnswerRequests("share", {R"({"type":"share","code":0,"arg":"","msg":""})"});
    Run("ch:callNativeApi('share', '{}')");
    Settle();
    EXPECT_EQ(Got(), 0);
}

TEST_F(AnswerTest, MalformedAnswersAreOneErrorLineEach) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"type":"t","code":"0","arg":"a"})", "has no \"msg\""},
        {R"({"type":"t","code":null,"arg":"a","msg":"m"})", "\"code\" is null"},
        {"", "not JSON"},
        {R"({"type":"t","code":"0","arg":"a","msg":"m")", "not JSON"},
    };
    for (const auto& c : cases) {
        log.clear();
        Run(std::string("CS.Engine.GameObject.Find('AndroidCallbackPanel'):GetComponent(typeof(CS.GameChannel.AndroidCallbackBridge))"
                        ":androidCallback(") + "[==[" + c.text + "]==])");
        EXPECT_EQ(log.count(LogType::Error, "androidCallback: answer not delivered: "), 1) << c.text;
        EXPECT_TRUE(log.contains(c.why)) << c.text;
    }
    // Deeply nested answers are refused before they are read.
    log.clear();
    GameChannel::DeliverSdkAnswer("androidCallback", std::string(200000, '['));
    EXPECT_EQ(log.count(LogType::Error, "answer not delivered"), 1);
    EXPECT_EQ(Got(), 0);
}

TEST_F(AnswerTest, ReceiversAndMessageTargets) {
    const std::string answer = R"({"type":"t","code":"1","arg":"","msg":"m"})";
    platform::EngineMessages::Send("IOSBridge", "CallBack", answer);
    platform::EngineMessages::Send("AndroidCallbackPanel", "noSuchMethod", answer);
    platform::EngineMessages::Send("NoSuchObject", "androidCallback", answer);
    ASSERT_TRUE(FramesUntil([&] { return Got() == 1; }));
    Settle(3);
    EXPECT_EQ(Got(), 1);
    EXPECT_EQ(log.count(LogType::Error, "has no receiver for method \"noSuchMethod\""), 1);
    EXPECT_EQ(log.count(LogType::Error, "no object named \"NoSuchObject\""), 1);

    // No script callback registered: not delivered, one error line.
    GameChannel::DEVChannel::luacallback = nullptr;
    log.clear();
    GameChannel::DeliverSdkAnswer("androidCallback", answer);
    EXPECT_EQ(log.count(LogType::Error, "no SDK callback registered"), 1);
    // A failing script callback is one error line.
    Run("ch:InitSdkCallback(function() error('boom') end)");
    log.clear();
    GameChannel::DeliverSdkAnswer("androidCallback", answer);
    EXPECT_EQ(log.count(LogType::Error, "the SDK callback failed"), 1);
}

}  // namespace
