#pragma once
// One-shot HTTP requests for the scripts over the engine web request. Each POST runs on a new
// persistent object of its own, which removes itself when the request ends or times out (frame
// time); a GET runs on the component it is called on. Main thread only. A reply body longer than
// the engine's limit (engine::WebRequest::DefaultMaxBytes) fails the request as it arrives: a GET
// answers false with the error, a POST's handler gets the failed request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/WebRequest.h"

enum class HTTP_TYPE { GET = 0, POST = 1 };

// The POST handler: the finished request, or null on time-out.
using HttpCallback = std::function<void(std::shared_ptr<engine::WebRequest> request)>;
using HttpGetCallback = std::function<void(bool success, const std::string& text)>;
using HttpFormData = std::map<std::string, std::string>;

struct HttpInfo {
    std::string url;
    HTTP_TYPE type = HTTP_TYPE::POST;
    std::optional<HttpFormData> formData;  // only "Content-Type" is used
    std::vector<uint8_t> byteData;
    float timeOut = 10;
    HttpCallback callbackDel;
};

class SimpleHttp : public engine::MonoBehaviour {
    GLYPH_OBJECT(SimpleHttp, engine::MonoBehaviour)
public:
    // A new unnamed persistent object with a SimpleHttp component.
    static SimpleHttp* newInstance();
    static void HttpPost(const std::string& url, const std::optional<HttpFormData>& formData,
                         std::vector<uint8_t> byteData, HttpCallback callback, float timeOut = 10);
    static void HttpPostJson(const std::string& url, const std::optional<HttpFormData>& formData,
                             const std::string& json, HttpCallback callback, float timeOut = 10);
    // Starts a POST described by info; anything else does nothing.
    void StartHttp(std::shared_ptr<HttpInfo> info);
    // GET with the request time-out in whole seconds; nothing without a handler or an address.
    void HttpGet(const std::string& url, HttpGetCallback callBack, int timeOut = 5);

    const HttpInfo* info() const { return m_info.get(); }
    float during() const { return m_during; }

protected:
    void Update() override;

private:
    engine::Routine PostRoutine(std::shared_ptr<HttpInfo> info);
    engine::Routine GetRoutine(std::string url, HttpGetCallback callBack, int timeOut);
    void Complete();

    std::shared_ptr<HttpInfo> m_info;
    std::shared_ptr<engine::WebRequest> m_www;
    float m_during = 0;
};
