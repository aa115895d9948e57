#pragma once
// The engine's web request: reads one local path, "file://" address or http(s) URL.
//
//   auto r = engine::WebRequest::Get(url);
//   r->SetRequestHeader("Accept", "application/json");
//   r->set_timeout(5);
//   r->Send();
//   engine::WaitUntil ready{[r] { return r->isDone(); }};
//   co_await std::move(ready);
//   if (r->error().empty()) use(r->bytes());
//
// Network transfers run through one libcurl multi handle that the engine polls once per frame (an
// early frame hook); local reads complete in the first poll after Send, never inside Send itself.
// Main thread only. Dropping the last reference to a running request aborts it.
//
// The wait is built outside the co_await expression on purpose: GCC 12 destroys temporaries of
// aggregate and lambda-capture initialisation inside a co_await operand twice, so
// `co_await WaitUntil{[r] {...}}` with a captured shared_ptr frees it one time too many.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    // A GET of the address.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST of the bytes unchanged with the given "Content-Type" (none when empty).
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body, std::string contentType);
    // A form POST of a text: the text is percent-encoded as UTF-8 and sent as
    // "application/x-www-form-urlencoded"; an empty text gives an empty body.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const std::string& text);
    // A form POST of fields: name=value pairs, each part percent-encoded, joined with "&".
    static std::shared_ptr<WebRequest> PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings, before Send.
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Whole seconds for the whole transfer; 0 (the default) waits for as long as it takes.
    void set_timeout(int seconds) { timeoutSeconds_ = seconds < 0 ? 0 : seconds; }
    int timeout() const { return timeoutSeconds_; }

    // Starts the request; a second call does nothing.
    void Send();
    // Stops a running request; it ends done with the error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return done_; }
    // Download progress from 0 to 1; 1 once done (also after a failure).
    float progress() const;
    Result result() const { return result_; }
    // Empty on success; else the failure ("HTTP/1.1 404 Not Found" for an error status).
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    const std::vector<uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    uint64_t downloadedBytes() const { return body_.size(); }
    // Moves the body out (bytes() is empty afterwards), for a reader that keeps it.
    std::vector<uint8_t> TakeBytes() { return std::move(body_); }

    // The most body bytes kept (after decoding a compressed reply). A body that would pass it ends
    // the request as it arrives, with no bytes kept; a local file longer than it is not read. May be
    // changed while the request runs. A network request starts at DefaultMaxBytes(); a local read
    // starts with no limit (it takes the file's length, known before it reads).
    static constexpr uint64_t kNoLimit = UINT64_MAX;
    void set_maxBytes(uint64_t limit) { maxBytes_ = limit; }
    uint64_t maxBytes() const { return maxBytes_; }
    // The limit network requests start at (GLYPH_WEB_REQUEST_MAX_BODY_MIB); process-wide, read when a
    // request is made. Tests set others.
    static uint64_t DefaultMaxBytes();
    static void SetDefaultMaxBytes(uint64_t bytes);

    // For a local file: check is called with its first headLength bytes (fewer for a shorter file)
    // and its whole length before the rest is read; a non-empty answer fails the request with it.
    using HeadCheck = std::function<std::string(const uint8_t* head, size_t length, uint64_t fileLength)>;
    void set_headCheck(size_t headLength, HeadCheck check) {
        headLength_ = headLength;
        headCheck_ = std::move(check);
    }

    // Percent-encoding of a form text (alphanumerics and "-._*" kept, space as "+").
    static std::string FormEncode(const std::string& text);
    // The local path an address names: plain paths unchanged, "file://" addresses decoded; empty
    // for any other scheme.
    static std::string LocalPath(const std::string& url);

    // Number of requests in flight, and of request objects alive (tests, tools).
    static int ActiveCount();
    static int LiveCount();

    // Called with the request and the length of each piece of a network body before it is kept;
    // for observers such as tests. It may throw (as keeping the piece may): the request then fails.
    static inline std::function<void(const WebRequest& request, size_t pieceLength)> onBodyPiece;

private:
    explicit WebRequest(std::string url, std::string method);
    friend struct WebRequestPump;
    void Finish(Result r, std::string error);
    void ReadLocal();
    void StartTransfer();
    void CompleteTransfer(int curlCode);
    void Release();
    std::string TooLarge() const;

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<uint8_t> upload_;
    bool hasBody_ = false;
    int timeoutSeconds_ = 0;
    size_t headLength_ = 0;
    HeadCheck headCheck_;

    bool local_;  // a path or "file://" address, read from disk
    bool sent_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> body_;
    std::string statusLine_;
    uint64_t dlTotal_ = 0, dlNow_ = 0;
    uint64_t maxBytes_;

    void* easy_ = nullptr;        // CURL*
    void* headerList_ = nullptr;  // curl_slist*
    char errorBuffer_[256] = {};
    std::string callbackError_;  // why a callback stopped the transfer
};

}  // namespace engine
