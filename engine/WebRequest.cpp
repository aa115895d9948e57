/*
 * Carries a request from Send to a final result, either by reading a local file or by an http(s)
 * transfer through libcurl. Send queues a request with the pump, whose Poll runs from a frame
 * hook: local requests are read whole there, while remote ones advance a little per poll as
 * libcurl calls back with headers, body pieces and progress. Both routes end in Finish, which
 * records the first outcome and calls Release to take the request off the pump and free its
 * libcurl handles. The pump holds plain pointers and shares ownership of no request, so the
 * destructor calls Release too. The live count, default limit and pump are shared without locks.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/Engine.h"

namespace engine {

// Owns the libcurl multi handle and the list of requests in flight; polled by an early frame hook.
// The hook goes with the engine world (Reset clears hooks); the token's destructor notices that,
// and the next Send installs it again in the new world.
struct WebRequestPump {
    // Stays null until StartTransfer calls Multi(), so code that uses it directly must know that a
    // remote request has been started.
    CURLM* multi = nullptr;
    // Non-owning pointers. They stay valid because Release, which the destructor also calls,
    // removes the request from here.
    std::vector<WebRequest*> active;
    // -1 means that no hook is installed; EnsureHook relies on this to install at most one at a
    // time.
    int hookId = -1;

    struct HookToken {
        WebRequestPump* pump;
        ~HookToken() { pump->hookId = -1; }
    };

    static WebRequestPump& Get() {
        // Never destroyed: requests and the engine world may outlive static destruction order.
        static WebRequestPump* p = new WebRequestPump();
        return *p;
    }

    // libcurl starts with the first remote request: local files (every bundle read) never need it.
    CURLM* Multi() {
        if (!multi) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            multi = curl_multi_init();
        }
        return multi;
    }

    void EnsureHook() {
        if (hookId >= 0) return;
        // The token is shared because the hook's callable may be copied: with a token held by
        // value, the death of any copy would reset hookId while the hook still ran. The temporary
        // built here also writes -1 as it dies, which changes nothing since the new id is assigned
        // afterwards.
        auto token = std::make_shared<HookToken>(HookToken{this});
        hookId = Engine::Get().AddFrameHook(FramePhase::Early, [token] { token->pump->Poll(); });
    }

    void Add(WebRequest* r) {
        active.push_back(r);
        EnsureHook();
    }
    // Does nothing for a request that is not listed, so Release may call it for one that was never
    // sent or has already finished.
    void Remove(WebRequest* r) { active.erase(std::remove(active.begin(), active.end(), r), active.end()); }

    void Poll() {
        // Finishing a request never runs user code, so the list only shrinks here.
        std::vector<WebRequest*> locals;
        bool remote = false;
        for (WebRequest* r : active) {
            if (r->local_) locals.push_back(r);
            else remote = true;
        }
        // ReadLocal ends in Finish, and its Release erases the request from active. Reading from
        // the separate list keeps that erasure from disturbing the loop above.
        for (WebRequest* r : locals) r->ReadLocal();
        // With no remote request the multi handle may not exist yet, so libcurl must not be called
        // past this point.
        if (!remote) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            // The result is passed by value because CompleteTransfer removes the easy handle from
            // the multi handle, after which msg no longer points to valid data.
            if (priv) static_cast<WebRequest*>(priv)->CompleteTransfer(msg->data.result);
        }
    }

    // No exception may unwind through libcurl (it would leave the multi handle inside a callback and
    // refuse every later transfer): each callback catches, records the failure and stops its own
    // transfer, which then ends with that failure.
    static size_t OnBody(char* data, size_t size, size_t n, void* self) noexcept {
        auto* r = static_cast<WebRequest*>(self);
        const size_t length = size * n;
        try {
            // Counted as the (decoded) bytes arrive, before they are kept.
            if (length > r->maxBytes_ || r->body_.size() > r->maxBytes_ - length) {
                // Subtracting in the test above avoids overflow in a sum. With a limit of 100 and
                // 70 bytes kept, a piece of 30 passes (70 > 70 is false) and one of 40 is refused
                // (70 > 60).
                r->callbackError_ = r->TooLarge();
                return CURL_WRITEFUNC_ERROR;
            }
            if (WebRequest::onBodyPiece) WebRequest::onBodyPiece(*r, length);
            r->body_.insert(r->body_.end(), data, data + length);
            return length;
        } catch (const std::exception& e) {
            r->callbackError_ = std::string("Cannot keep the body: ") + e.what();
        } catch (...) {
            r->callbackError_ = "Cannot keep the body";
        }
        return CURL_WRITEFUNC_ERROR;
    }

    static size_t OnHeader(char* data, size_t size, size_t n, void* self) noexcept {
        auto* r = static_cast<WebRequest*>(self);
        try {
            // libcurl does not end the header data with a zero byte, so the line is taken by its
            // length.
            std::string_view line(data, size * n);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            // The last status line wins (after a redirect or an interim reply).
            if (line.substr(0, 5) == "HTTP/") r->statusLine_.assign(line);
            return size * n;
        } catch (...) {
            r->callbackError_ = "Cannot keep the reply's headers";
        }
        // A count other than the length received makes libcurl fail the transfer, and
        // CompleteTransfer then reports callbackError_.
        return 0;
    }

    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) noexcept {
        auto* r = static_cast<WebRequest*>(self);
        // libcurl gives a total of 0 while the length is unknown; progress() then answers 0 until
        // the request is done.
        r->dlTotal_ = static_cast<uint64_t>(dlTotal);
        r->dlNow_ = static_cast<uint64_t>(dlNow);
        // Zero lets the transfer go on; most other values would abort it.
        return 0;
    }
};

static int g_liveRequests = 0;  // main thread only
// Widened to 64 bits before the shift from MiB to bytes: a setting of 3 becomes 3145728.
static uint64_t g_defaultMaxBytes = static_cast<uint64_t>(GLYPH_WEB_REQUEST_MAX_BODY_MIB) << 20;

// An empty address counts as local, so it never reaches libcurl and ReadLocal fails it with "empty
// path".
static bool IsLocalAddress(const std::string& url) {
    return !WebRequest::LocalPath(url).empty() || url.find("://") == std::string::npos;
}

// Members are initialised in the order of their declaration: url_, then local_, then maxBytes_.
// The last two depend on that order, and local_ must be worked out from url_ because the parameter
// has been moved from.
WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), local_(IsLocalAddress(url_)),
      maxBytes_(local_ ? kNoLimit : g_defaultMaxBytes) {
    ++g_liveRequests;
}

uint64_t WebRequest::DefaultMaxBytes() { return g_defaultMaxBytes; }
void WebRequest::SetDefaultMaxBytes(uint64_t bytes) { g_defaultMaxBytes = bytes; }

WebRequest::~WebRequest() {
    // libcurl holds this object's address for its callbacks, so the transfer must be taken down
    // before the members go.
    Release();
    --g_liveRequests;
}

int WebRequest::LiveCount() { return g_liveRequests; }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body, std::string contentType) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "POST"));
    r->upload_ = std::move(body);
    r->hasBody_ = true;
    r->SetRequestHeader("Content-Type", contentType.empty() ? "application/octet-stream" : contentType);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const std::string& text) {
    // The text is encoded as one value, separators included: "a=b" is sent as "a%3Db". The
    // overload that takes fields keeps its own "=" and "&" as separators.
    std::string encoded = FormEncode(text);
    auto r = Post(std::move(url), std::vector<uint8_t>(encoded.begin(), encoded.end()), "application/x-www-form-urlencoded");
    return r;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (auto& [k, v] : fields) {
        // Each field adds at least "=", so body is empty only before the first one. The field "a
        // b" with value "1&2" gives "a+b=1%262".
        if (!body.empty()) body += '&';
        body += FormEncode(k) + "=" + FormEncode(v);
    }
    return Post(std::move(url), std::vector<uint8_t>(body.begin(), body.end()), "application/x-www-form-urlencoded");
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& h : headers_) {
        // Header names are matched without regard to case, so setting "content-type" after Post
        // replaces the type given there instead of sending a second header. The first spelling of
        // the name is kept.
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) {
            h.second = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

std::string WebRequest::FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Three output characters for one input byte is the worst case, so the string does not grow
    // again.
    out.reserve(text.size() * 3);
    // The byte must be unsigned: a negative char would give a negative index into hex. The UTF-8
    // bytes C3 A9 come out as "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string WebRequest::LocalPath(const std::string& url) {
    if (url.size() >= 7 && strncasecmp(url.c_str(), "file://", 7) == 0) {
        std::string rest = url.substr(7);
        if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
        std::string out;
        for (size_t i = 0; i < rest.size(); ++i) {
            int hi, lo;
            // A percent sign without two hex digits after it is kept as it stands, so "100%" stays
            // "100%".
            if (rest[i] == '%' && i + 2 < rest.size() &&
                (hi = HexValue(rest[i + 1])) >= 0 && (lo = HexValue(rest[i + 2])) >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else {
                out += rest[i];
            }
        }
        return out;
    }
    // The empty answer is how IsLocalAddress tells that an address with another scheme belongs to
    // libcurl.
    if (url.find("://") != std::string::npos) return "";
    return url;
}

int WebRequest::ActiveCount() { return static_cast<int>(WebRequestPump::Get().active.size()); }

void WebRequest::Send() {
    if (sent_) return;
    sent_ = true;
    auto& pump = WebRequestPump::Get();
    if (local_) {
        pump.Add(this);
        return;
    }
    StartTransfer();
    // StartTransfer may already have failed and finished the request; listing it then would leave
    // a finished request in the pump.
    if (!done_) pump.Add(this);
}

void WebRequest::ReadLocal() {
    std::string path = LocalPath(url_);
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Finish(Result::ConnectionError, std::string("Cannot read file: ") + (path.empty() ? "empty path" : std::strerror(errno)));
        return;
    }
    struct stat st {};
    // Opening a directory for reading succeeds, so the type is checked on the open descriptor
    // before its size is used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Finish(Result::ConnectionError, "Cannot read file: not a regular file");
        return;
    }
    // A file of exactly maxBytes_ is still read.
    if (static_cast<uint64_t>(st.st_size) > maxBytes_) {
        ::close(fd);
        Finish(Result::DataProcessingError, TooLarge());
        return;
    }
    // A small file is read whole in one go and its head checked then; a larger one has its head read
    // and checked first, so that a file refused by it is not read further.
    constexpr uint64_t kWholeRead = 64 * 1024;
    // 65536 bytes are still read in one go; from 65537 on, the head is read and checked first if a
    // check is set.
    const bool whole = static_cast<uint64_t>(st.st_size) <= kWholeRead;
    // A file the head check refuses ends the request with no bytes kept.
    auto refusedByHead = [&](const uint8_t* head, size_t n) {
        std::string refused = headCheck_(head, n, static_cast<uint64_t>(st.st_size));
        if (refused.empty()) return false;
        body_.clear();
        Finish(Result::DataProcessingError, refused);
        return true;
    };
    if (headCheck_ && !whole) {
        std::vector<uint8_t> head(std::min<uint64_t>(headLength_, static_cast<uint64_t>(st.st_size)));
        size_t n = 0;
        while (n < head.size()) {
            // pread leaves the file offset at 0, so the full read below still starts at the
            // beginning of the file.
            ssize_t r = ::pread(fd, head.data() + n, head.size() - n, static_cast<off_t>(n));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            n += static_cast<size_t>(r);
        }
        if (refusedByHead(head.data(), n)) {
            ::close(fd);
            return;
        }
    }
    try {
        // The size comes from the file and may be more than memory allows. Catching the failure
        // here closes the descriptor and ends the request instead of letting the exception leave
        // Poll.
        body_.resize(static_cast<size_t>(st.st_size));
    } catch (const std::exception&) {
        ::close(fd);
        body_.clear();
        body_.shrink_to_fit();
        Finish(Result::ConnectionError, "Cannot read file: out of memory");
        return;
    }
    size_t got = 0;
    // read may return fewer bytes than asked for, so it is repeated until the size taken from
    // fstat is reached. Bytes added to the file since then are not read.
    while (got < body_.size()) {
        ssize_t n = ::read(fd, body_.data() + got, body_.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Saved first because close may change errno.
    int readErr = errno;
    ::close(fd);
    // The check sees only bytes really read; for an empty file it is called with length 0.
    if (headCheck_ && whole && refusedByHead(body_.data(), std::min(headLength_, got))) return;
    // A file that ended early, for example one cut short while being read, fails as a whole and
    // leaves no partial body.
    if (got < body_.size()) {
        body_.clear();
        Finish(Result::ConnectionError, std::string("Cannot read file: ") + std::strerror(readErr));
        return;
    }
    dlTotal_ = dlNow_ = got;
    Finish(Result::Success, "");
}

void WebRequest::StartTransfer() {
    CURLM* multi = WebRequestPump::Get().Multi();
    CURL* e = multi ? curl_easy_init() : nullptr;
    if (!e) {
        Finish(Result::ConnectionError, "Cannot create the transfer");
        return;
    }
    easy_ = e;
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes into this member while the transfer runs, so it has to live as long as the
    // easy handle.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestPump::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestPump::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebRequestPump::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    if (timeoutSeconds_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));

    if (method_ == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST" || hasBody_) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. libcurl does not copy the data set on
        // the next line, so upload_ must stay unchanged until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload_.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, upload_.empty() ? "" : reinterpret_cast<const char*>(upload_.data()));
        if (method_ != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }

    curl_slist* list = nullptr;
    for (auto& [k, v] : headers_) list = curl_slist_append(list, (k + ": " + v).c_str());
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for POST bodies
    // libcurl does not copy the list, so it is kept here and freed by Release after the easy
    // handle.
    headerList_ = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    // On failure Finish marks the request done, and Send therefore does not list it.
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        Finish(Result::ConnectionError, "Cannot start the transfer");
    }
}

void WebRequest::CompleteTransfer(int code) {
    auto c = static_cast<CURLcode>(code);
    long status = 0;
    // Must be read before Finish, whose Release destroys the easy handle.
    if (easy_) curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;
    // Checked first because libcurl itself would report only a general write error here; the
    // callback's own reason says more.
    if (c != CURLE_OK && !callbackError_.empty()) {
        // A callback stopped the transfer: its reason, and nothing of the body.
        body_.clear();
        body_.shrink_to_fit();
        Finish(Result::DataProcessingError, std::move(callbackError_));
        return;
    }
    if (c != CURLE_OK) {
        std::string msg;
        switch (c) {
            case CURLE_OPERATION_TIMEDOUT: msg = "Request timeout"; break;
            case CURLE_COULDNT_RESOLVE_HOST: msg = "Cannot resolve destination host"; break;
            case CURLE_COULDNT_CONNECT: msg = "Cannot connect to destination host"; break;
            default: msg = errorBuffer_[0] ? std::string(errorBuffer_) : curl_easy_strerror(c); break;
        }
        Result kind = (c == CURLE_WRITE_ERROR || c == CURLE_BAD_CONTENT_ENCODING) ? Result::DataProcessingError
                                                                                  : Result::ConnectionError;
        Finish(kind, msg);
        return;
    }
    // The transfer itself succeeded, so the body stays available through bytes() and can explain
    // the error status.
    if (status >= 400) {
        std::string line = statusLine_.empty() ? "HTTP/1.1 " + std::to_string(status) : statusLine_;
        Finish(Result::ProtocolError, line);
        return;
    }
    Finish(Result::Success, "");
}

void WebRequest::Finish(Result r, std::string error) {
    // The first outcome stands; a later call changes neither the result nor the error.
    if (done_) return;
    done_ = true;
    result_ = r;
    error_ = std::move(error);
    Release();
}

void WebRequest::Abort() {
    // Without effect before Send, so such a request can still be sent afterwards, and after the
    // end, so a finished body is not lost.
    if (!sent_ || done_) return;
    body_.clear();
    Finish(Result::ConnectionError, "Request aborted");
}

// Runs from both Finish and the destructor; clearing the pointers makes the second call do
// nothing. The easy handle leaves the multi handle before it is destroyed, and the header list
// goes last because the easy handle refers to it.
void WebRequest::Release() {
    auto& pump = WebRequestPump::Get();
    pump.Remove(this);
    if (easy_) {
        curl_multi_remove_handle(pump.multi, static_cast<CURL*>(easy_));
        curl_easy_cleanup(static_cast<CURL*>(easy_));
        easy_ = nullptr;
    }
    if (headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(headerList_));
        headerList_ = nullptr;
    }
}

std::string WebRequest::TooLarge() const {
    return "The body is larger than the limit of " + std::to_string(maxBytes_) + " bytes";
}

float WebRequest::progress() const {
    if (done_) return 1.0f;
    if (dlTotal_ == 0) return 0.0f;
    // 512 of 2048 bytes gives 0.25. The cap keeps the answer at 1 should more bytes arrive than
    // were announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(dlNow_) / static_cast<double>(dlTotal_)));
}


}  // namespace engine
