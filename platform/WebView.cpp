/*
 * Plays the web view by recording calls and posting the page's answers to the main thread. The
 * call itself is recorded at once, while load results and page messages reach the handlers from a
 * posted task, not from inside the call that caused them. Such a task holds a handle instead of a
 * raw pointer, since the view may be destroyed before the task runs. It reads the handlers when it
 * runs, so the ones set last by Init are used.
 */
#include "platform/WebView.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/WebRequest.h"
#include "platform/DeviceRecord.h"

namespace platform {

// Takes the fields by value and adds the call and object names to that copy. A view without a game
// object is recorded under an empty name.
void WebViewObject::Record(const std::string& call, nlohmann::json fields) {
    fields["call"] = call;
    fields["object"] = gameObject() ? gameObject()->name() : std::string();
    AppendRecord(kDeviceRecordFile, "webview", fields);
}

void WebViewObject::Init(WebViewHandlers handlers, const WebViewSettings& settings) {
    handlers_ = std::move(handlers);
    settings_ = settings;
    initialized_ = true;
    Record("Init", {{"transparent", settings.transparent}, {"zoom", settings.zoom}, {"ua", settings.ua}, {"darkMode", settings.darkMode}});
}

void WebViewObject::SetTextZoom(int percent) {
    textZoom_ = percent;
    Record("SetTextZoom", {{"percent", percent}});
}

void WebViewObject::SetVisibility(bool visible) {
    visible_ = visible;
    Record("SetVisibility", {{"visible", visible}});
}

void WebViewObject::LoadURL(const std::string& url) {
    Record("LoadURL", {{"url", url}});
    FinishLoad(url);
}

void WebViewObject::Navigate(const std::string& url) {
    Record("Navigate", {{"url", url}});
    FinishLoad(url);
}

// Leaves url_ alone, so url() still gives the page shown before.
void WebViewObject::NavigateFailing(const std::string& url, const std::string& error, bool http) {
    Record("Navigate", {{"url", url}, {"fails", error}});
    engine::Handle<WebViewObject> self(this);
    engine::Engine::PostToMainThread([self, url, error, http] {
        WebViewObject* v = self.get();
        if (!v) return;
        if (v->handlers_.started) v->handlers_.started(url);
        // The started handler may have destroyed the view, so the handle is asked again before the
        // view is touched.
        if (!(v = self.get())) return;
        v->Record("LoadFailed", {{"url", url}});
        auto handler = http ? v->handlers_.httpErr : v->handlers_.err;  // a copy: the handler may close the view
        if (handler) handler(error);
    });
}

void WebViewObject::FinishLoad(const std::string& url) {
    engine::Handle<WebViewObject> self(this);
    engine::Engine::PostToMainThread([self, url] {
        WebViewObject* v = self.get();
        if (!v) return;
        if (v->handlers_.started) v->handlers_.started(url);
        if (!(v = self.get())) return;
        // A search from position 0 backwards can match just at the start, so this is a prefix
        // test.
        if (url.rfind("file://", 0) == 0) {
            std::error_code ec;
            // With the error code this overload does not throw; a path that cannot be examined
            // counts as not found.
            if (!std::filesystem::is_regular_file(engine::WebRequest::LocalPath(url), ec)) {
                v->Record("LoadFailed", {{"url", url}});
                if (v->handlers_.err) v->handlers_.err("net::ERR_FILE_NOT_FOUND " + url);
                return;
            }
        }
        // Set before the loaded handler is called, so a handler that reads url() sees the new
        // address.
        v->url_ = url;
        if (v->handlers_.ld) v->handlers_.ld(url);
    });
}

// No script is run; the text is kept in call order for scripts().
void WebViewObject::EvaluateJS(const std::string& js) {
    scripts_.push_back(js);
    Record("EvaluateJS", {{"js", js}});
}

// The four margins are kept in the order left, top, right, bottom; relative goes into the record
// alone.
void WebViewObject::SetMargins(int left, int top, int right, int bottom, bool relative) {
    margins_ = {left, top, right, bottom};
    Record("SetMargins", {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}, {"relative", relative}});
}

void WebViewObject::SetCameraAccess(bool allowed) {
    camera_ = allowed;
    Record("SetCameraAccess", {{"allowed", allowed}});
}

void WebViewObject::PageMessage(const std::string& message) {
    Record("PageMessage", {{"message", message}});
    engine::Handle<WebViewObject> self(this);
    engine::Engine::PostToMainThread([self, message] {
        if (WebViewObject* v = self.get(); v && v->handlers_.cb) v->handlers_.cb(message);
    });
}

void WebViewObject::OnDestroy() { Record("Closed", {{"url", url_}}); }

}  // namespace platform
