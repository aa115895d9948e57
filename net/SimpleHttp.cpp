#include "net/SimpleHttp.h"

#include <exception>

#include "core/DataUtils.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "net/NetErrors.h"

using Networks::ExceptionText;

SimpleHttp* SimpleHttp::newInstance() {
    auto* go = engine::GameObject::Create("");
    auto* http = go->AddComponent<SimpleHttp>();
    engine::Object::DontDestroyOnLoad(go);
    return http;
}

void SimpleHttp::HttpPost(const std::string& url, const std::optional<HttpFormData>& formData,
                          std::vector<uint8_t> byteData, HttpCallback callback, float timeOut) {
    auto info = std::make_shared<HttpInfo>();
    info->url = url;
    info->type = HTTP_TYPE::POST;
    info->formData = formData;
    info->byteData = std::move(byteData);
    info->callbackDel = std::move(callback);
    info->timeOut = timeOut;
    newInstance()->StartHttp(std::move(info));
}

void SimpleHttp::HttpPostJson(const std::string& url, const std::optional<HttpFormData>& formData,
                              const std::string& json, HttpCallback callback, float timeOut) {
    HttpPost(url, formData, DataUtils::StringToBytes(json), std::move(callback), timeOut);
}

void SimpleHttp::StartHttp(std::shared_ptr<HttpInfo> info) {
    if (!info || info->type != HTTP_TYPE::POST) return;
    StartCoroutine(PostRoutine(std::move(info)));
}

engine::Routine SimpleHttp::PostRoutine(std::shared_ptr<HttpInfo> info) {
    m_info = info;
    std::shared_ptr<engine::WebRequest> request;
    if (info->formData && info->formData->count("Content-Type")) {
        request = engine::WebRequest::Post(info->url, info->byteData, info->formData->at("Content-Type"));
    } else {
        request = engine::WebRequest::PostForm(info->url, DataUtils::BytesToString(info->byteData));
    }
    m_www = request;
    request->Send();
    {
        engine::WaitUntil done{[request] { return request->isDone(); }};
        co_await std::move(done);
    }
    // A time-out has already answered the handler and released the request.
    if (m_www != request) co_return;
    request.reset();
    Complete();
}

void SimpleHttp::Complete() {
    std::exception_ptr raised;
    if (m_info && m_info->callbackDel) {
        HttpCallback cb = std::move(m_info->callbackDel);
        m_info->callbackDel = nullptr;
        try {
            cb(m_www);
        } catch (...) {
            raised = std::current_exception();
        }
    }
    m_info.reset();
    m_www.reset();
    if (raised) {
        std::string text = "http complete callback got exception " + ExceptionText(raised) + "\n" + engine::Debug::StackTrace();
        Logger::LogError(text);
        Logger::Log(text);
    }
    engine::Object::Destroy(gameObject());
}

void SimpleHttp::Update() {
    if (!m_info || !m_www) return;
    m_during += engine::Time::deltaTime();
    if (m_during < m_info->timeOut) return;
    m_www->Abort();
    m_www.reset();
    std::exception_ptr raised;
    if (m_info->callbackDel) {
        HttpCallback cb = std::move(m_info->callbackDel);
        m_info.reset();
        try {
            cb(nullptr);
        } catch (...) {
            raised = std::current_exception();
        }
    }
    if (raised)
        Logger::LogError("http timeout callback got exception " + ExceptionText(raised) + "\n" + engine::Debug::StackTrace());
    engine::Object::Destroy(gameObject());
}

void SimpleHttp::HttpGet(const std::string& url, HttpGetCallback callBack, int timeOut) {
    if (!callBack || url.empty()) return;
    StartCoroutine(GetRoutine(url, std::move(callBack), timeOut));
}

engine::Routine SimpleHttp::GetRoutine(std::string url, HttpGetCallback callBack, int timeOut) {
    // The request lives in this frame only, so it is released however the handler ends.
    auto request = engine::WebRequest::Get(url);
    request->set_timeout(timeOut);
    request->Send();
    {
        engine::WaitUntil done{[request] { return request->isDone(); }};
        co_await std::move(done);
    }
    // A body over the limit ends the request as a data processing failure.
    bool failed = request->result() != engine::WebRequest::Result::Success;
    if (failed) callBack(false, request->error());
    else callBack(true, request->text());
}
