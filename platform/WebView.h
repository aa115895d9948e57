#pragma once
// Stand-in for the in-app web view: a component on a scene object; destroying the object closes
// the view. It records every call in "device.jsonl" and keeps the scripts it was asked to run, so
// a test (or a person) can see what the page was handed. A load of a "file://" address finishes
// at the next frame: the loaded handler gets the address when the file exists, the error handler
// otherwise; other addresses load without being fetched. The page's side is played by
// PageMessage (the page-to-host call, e.g. "Back"), Navigate (a link or a posted form) and
// NavigateFailing (a link or a post that does not load). A load that fails leaves the view on the
// page it showed.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace platform {

struct WebViewHandlers {
    std::function<void(const std::string&)> cb;       // page message
    std::function<void(const std::string&)> err;      // load error
    std::function<void(const std::string&)> httpErr;  // HTTP error status
    std::function<void(const std::string&)> ld;       // loaded, with the address
    std::function<void(const std::string&)> started;  // load started, with the address
    std::function<void(const std::string&)> hooked;   // hooked address
};

struct WebViewSettings {
    bool transparent = false;
    bool zoom = true;
    std::string ua;        // empty: the default user agent
    int darkMode = -1;     // -1: the system's setting
};

class WebViewObject : public engine::MonoBehaviour {
    GLYPH_OBJECT(WebViewObject, engine::MonoBehaviour)
public:
    void Init(WebViewHandlers handlers, const WebViewSettings& settings = {});
    void SetTextZoom(int percent);
    void SetVisibility(bool visible);
    void LoadURL(const std::string& url);
    void EvaluateJS(const std::string& js);
    void SetMargins(int left, int top, int right, int bottom, bool relative = false);
    void SetCameraAccess(bool allowed);

    // ---- the page's side ----
    void PageMessage(const std::string& message);
    void PlayBack() { PageMessage("Back"); }
    // The page goes to another address: started and loaded at the next frame.
    void Navigate(const std::string& url);
    // The page goes to an address that fails: started, then the error handler (the HTTP-error
    // handler when http) with error, at the next frame; nothing loads.
    void NavigateFailing(const std::string& url, const std::string& error, bool http = false);

    // ---- what the view was asked ----
    bool initialized() const { return initialized_; }
    bool visible() const { return visible_; }
    int textZoom() const { return textZoom_; }
    bool cameraAccess() const { return camera_; }
    const std::string& url() const { return url_; }
    const std::vector<int>& margins() const { return margins_; }
    const std::vector<std::string>& scripts() const { return scripts_; }
    const WebViewSettings& settings() const { return settings_; }

protected:
    void OnDestroy() override;

private:
    void Record(const std::string& call, nlohmann::json fields);
    void FinishLoad(const std::string& url);
    WebViewHandlers handlers_;
    WebViewSettings settings_;
    bool initialized_ = false;
    bool visible_ = false;
    bool camera_ = false;
    int textZoom_ = 100;
    std::string url_;
    std::vector<int> margins_;
    std::vector<std::string> scripts_;
};

}  // namespace platform
