/*
 * Shows the feedback and privacy pages in a web view. Opening one creates the view object, copies
 * the page's files from the streaming assets to a writable folder and loads the entry page from
 * there; a privacy Url that starts with "http" is loaded directly. When the view reports a load,
 * OnLoaded passes settings to the page as JavaScript calls, and a "Back" message from the page
 * closes it. Both pages use one object name, which serves as the test for an open page and as the
 * way to find it for closing.
 */
#include "sdk/WebPages.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Format.h"
#include "core/GameUtility.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/WebRequest.h"
#include "localization/Localization.h"


// ordered_json keeps the keys in the order of insertion, where plain json would sort them.
std::string feedBackData::ToJson() const {
    nlohmann::ordered_json j;
    j["exampleRadios"] = exampleRadios;
    j["description"] = description;
    j["mail"] = mail;
    j["customFile1"] = customFile1;
    j["customFile2"] = customFile2;
    j["customFile3"] = customFile3;
    // Compact, on one line. Invalid UTF-8 is replaced; the default error handler would throw on
    // it.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace webpages {

std::string JsStringContent(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    auto hex = [&](const char* fmt, unsigned v) {
        char buf[8];
        std::snprintf(buf, sizeof buf, fmt, v);
        out += buf;
    };
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '\\': out += "\\\\"; break;
                case '\'': out += "\\'"; break;
                case '"': out += "\\\""; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                // With angle brackets escaped, a value such as </script> cannot be read as markup.
                case '<': out += "\\x3C"; break;
                case '>': out += "\\x3E"; break;
                default:
                    if (c < 0x20 || c == 0x7F) hex("\\x%02X", c);
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // One UTF-8 sequence: its length, and whether it is well formed (no overlong forms, no surrogates).
        size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // A sequence cut off by the end of the text is rejected here, before the loop could read
        // past it.
        bool ok = len > 0 && i + len <= s.size();
        // Keeps the payload bits of the lead byte; each following byte then adds six. For E2 80 A8
        // cp starts at 2, becomes 0x80 and ends as 0x2028.
        uint32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values that a shorter form could hold: E0 80 80 decodes to 0, below the 0x800
        // where three bytes begin.
        if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        // Skips just the one byte, so decoding resumes at the next. C0 80 therefore gives two
        // replacement marks, as neither byte can start a sequence.
        if (!ok) {
            out += "\\uFFFD";
            ++i;
            continue;
        }
        // U+2028 and U+2029 count as line ends in older JavaScript and would break the literal, so
        // they are written as escapes.
        if (cp == 0x2028 || cp == 0x2029) hex("\\u%04X", cp);
        else out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

// Removes line breaks from each field before building the JSON, so "a\r\nb" becomes "ab" and the
// page gets no \n or \r escapes inside the values.
std::string DefaultsText(const feedBackData& data) {
    auto oneLine = [](std::string v) {
        std::string out;
        for (char c : v)
            if (c != '\n' && c != '\r') out += c;
        return out;
    };
    // The values are positional and must follow the member order of feedBackData.
    feedBackData d{oneLine(data.exampleRadios), oneLine(data.description), oneLine(data.mail),
                   oneLine(data.customFile1), oneLine(data.customFile2), oneLine(data.customFile3)};
    return d.ToJson();
}

std::string FeedbackEndpoint() { return std::string("http://") + build_settings::kFeedbackHost + ":9877/feedback"; }

std::string CurrentLanguageName() { return Localization::Localization::Instance()->CurrentLanguage(); }

// Changes spaces and nothing else, so an address that already holds %20 is not encoded twice.
std::string BlanksEncoded(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

// Paths are relative to the page folder. The entry page must stay last, because CopyPage takes
// files->back() as the page whose presence it checks. The static list also outlives the copy
// routine, which keeps a pointer to it.
const std::vector<std::string>& FeedbackPageFiles() {
    static const std::vector<std::string> files = {
        "css/bootstrap.min.4.5.3.css", "css/custom.css", "css/customLight.css", "css/font-awesome.min.4.7.0.css",
        "fonts/fontawesome-webfont.eot", "fonts/fontawesome-webfont.svg", "fonts/fontawesome-webfont.ttf",
        "fonts/fontawesome-webfont.woff", "fonts/fontawesome-webfont.woff2", "fonts/FontAwesome.otf",
        "images/btn_back_click.png", "images/plus.png", "images/plus2.png", "js/bootstrap.min.3.3.7.js",
        "js/jquery.min.3.5.1.js", "js/page.js", "indexCnLight.html",
    };
    return files;
}

// The same rule holds here: indexCnLight.html stays at the end.
const std::vector<std::string>& PrivacyPageFiles() {
    static const std::vector<std::string> files = {
        "css/bootstrap.min.css", "css/ie10-viewport-bug-workaround.css", "css/navbar-fixed-top.css",
        "fonts/fontawesome-webfont.eot", "fonts/fontawesome-webfont.svg", "fonts/fontawesome-webfont.ttf",
        "fonts/fontawesome-webfont.woff", "fonts/fontawesome-webfont.woff2", "fonts/FontAwesome.otf",
        "images/btn_back_click.png", "images/plus.png", "images/plus2.png", "js/ie-emulation-modes-warning.js",
        "js/page.js", "indexCnLight.html",
    };
    return files;
}

// True for either page, so an open privacy page also keeps the feedback page from opening.
bool PageIsOpen() { return engine::GameObject::Find(kPageObjectName) != nullptr; }

// Finds the object by name and not through a member, so it closes whichever page is showing and
// does nothing when there is none.
void ClosePage() {
    if (engine::GameObject* go = engine::GameObject::Find(kPageObjectName)) engine::Object::Destroy(go);
}

namespace {

// Carries the result of CopyPage back to the caller, which shares it with the routine and reads it
// after the wait.
struct CopyOutcome {
    bool ok = true;
};

// Copies a page folder's files in order (who: the page's class name, for log lines). A file that
// cannot be read or written is logged and the copy goes on (its earlier copy, if any, stays); only
// a plain read (not a web read) under stopOnPlainRead, the feedback page's rule, ends it.
// The copy ends with ok false, the page left unloaded, when there is no folder to copy or when the
// entry page is not at the destination afterwards: nothing could load, and a page without its "Back"
// would stay open for good, keeping both pages from opening.
engine::Routine CopyPage(std::string who, bool stopOnPlainRead, std::string folder, const std::vector<std::string>* files, std::string destRoot,
                         std::shared_ptr<CopyOutcome> outcome) {
    const std::string& data = engine::Application::streamingAssetsPath();
    if (folder.empty()) {
        engine::Debug::LogError(who + ": no page folder is set (Url is empty); the page is closed");
        outcome->ok = false;
        co_return;
    }
    std::string sourceRoot = data + "/" + folder;
    bool packaged = sourceRoot.find("://") != std::string::npos;
    std::error_code ec;
    // The overload with ec reports a file system error as false instead of throwing.
    if (!packaged && !std::filesystem::is_directory(sourceRoot, ec)) {
        engine::Debug::LogError(who + ": the page folder \"" + folder + "\" does not exist in " + data + "; the page is closed");
        outcome->ok = false;
        co_return;
    }
    for (const std::string& file : *files) {
        // The folder name is kept below destRoot: folder "page" and file "js/page.js" end up at
        // destRoot/page/js/page.js.
        std::string rel = folder + "/" + file;
        std::string source = data + "/" + rel;
        std::string dest = destRoot + "/" + rel;
        std::optional<GameUtility::Bytes> bytes;
        std::string error;
        if (packaged) {
            auto request = engine::WebRequest::Get(source);
            request->Send();
            engine::WaitUntil read{[request] { return request->isDone(); }};
            co_await std::move(read);
            if (request->error().empty()) bytes = request->bytes();
            else error = request->error();
        } else {
            bytes = GameUtility::SafeReadAllBytes(source);
            if (!bytes) error = "cannot read the file";
        }
        if (!bytes) {
            if (stopOnPlainRead && !packaged) {
                engine::Debug::LogError(who + ": the page file " + source + " could not be copied (" + error + "); the page is closed");
                outcome->ok = false;
                co_return;
            }
            // Nothing read: nothing is written over an earlier copy.
            engine::Debug::LogError(who + ": the page file " + source + " could not be copied (" + error + "); the copy goes on");
            continue;
        }
        GameUtility::SafeWriteAllBytes(dest, *bytes);  // logs its own failure line; the copy goes on
    }
    // An entry page left from an earlier copy passes this check too, so a failed read this time
    // does not by itself close the page.
    const std::string entry = destRoot + "/" + folder + "/" + files->back();
    if (!std::filesystem::is_regular_file(entry, ec)) {
        engine::Debug::LogError(who + ": the entry page " + entry + " is missing after the copy; the page is closed");
        outcome->ok = false;
    }
}

// The page object with its view, set up as both pages use it.
platform::WebViewObject* MakePageView(platform::WebViewHandlers handlers) {
    // From here on PageIsOpen finds the object, which blocks a second opening while files are
    // still being copied.
    engine::GameObject* go = engine::GameObject::Create(kPageObjectName);
    auto* view = go->AddComponent<platform::WebViewObject>();
    platform::WebViewSettings settings;  // opaque, zoom allowed, default user agent and dark mode
    view->Init(std::move(handlers), settings);
    view->SetTextZoom(100);
    view->SetVisibility(true);
    return view;
}

// Builds one call with a quoted argument: setUserId and it's give setUserId('it\'s'). function is
// inserted unescaped, so it must be a fixed name.
std::string Call(const char* function, const std::string& value) {
    return std::string(function) + "('" + JsStringContent(value) + "')";
}

}  // namespace
}  // namespace webpages

// ---- feedback page ----

void feedBackWebView::Deserialize(const nlohmann::json& f, engine::SerializationContext&) {
    // Overwrites a member only when the key is present and holds a string; otherwise its default
    // stays.
    auto text = [&](const char* key, std::string& out) {
        if (f.contains(key) && f[key].is_string()) out = f[key].get<std::string>();
    };
    text("Url", Url);
    text("checkRadios", checkRadios);
    text("desc", desc);
    text("mail", mail);
    text("file1", file1);
    text("file2", file2);
    text("file3", file3);
    text("requestUrl", requestUrl);
}

void feedBackWebView::openFeedBack() {
    if (webpages::PageIsOpen()) {
        engine::Debug::Log("openFeedBack: a page is open already (" + std::string(webpages::kPageObjectName) + ")");
        return;
    }
    engine::Debug::Log("openFeedBack: no page is open (" + std::string(webpages::kPageObjectName) + " missing), opening " + Url);
    StartCoroutine(Open());
}

// The view is created before the copy starts, so it is already on screen during the waits, and
// every failure has to close it again.
engine::Routine feedBackWebView::Open() {
    engine::Handle<feedBackWebView> self(this);
    // The returned handler keeps the pointer and not a copy of the text, so form must be a string
    // literal.
    auto log = [](const char* form) {
        return [form](const std::string& s) { engine::Debug::Log(FormatText(form, {s})); };
    };
    platform::WebViewHandlers h;
    // The view sits on an object of its own and can outlive this component, so the handlers go
    // through a handle and do nothing once it is gone.
    h.cb = [self](const std::string& m) { if (auto* p = self.get()) p->OnPageMessage(m); };
    h.err = log("CallOnError[{0}]");  // only logged: the page stays, with what the user typed
    h.httpErr = log("CallOnHttpError[{0}]");
    h.ld = [self](const std::string& u) { if (auto* p = self.get()) p->OnLoaded(u); };
    h.hooked = log("CallOnHooked[{0}]");
    platform::WebViewObject* view = webpages::MakePageView(std::move(h));
    webView = view;

    auto outcome = std::make_shared<webpages::CopyOutcome>();
    std::string destRoot = engine::Application::temporaryCachePath();
    // With true, one unreadable file in a plain folder ends the copy and closes the page.
    co_await webpages::CopyPage("feedBackWebView", true, Url, &webpages::FeedbackPageFiles(), destRoot, outcome);
    if (!outcome->ok) {
        webpages::ClosePage();
        co_return;
    }
    // Fetched again instead of using view, since the page may have been closed while the files
    // were being copied.
    if (platform::WebViewObject* v = webView.get()) {
        v->LoadURL(webpages::BlanksEncoded("file://" + destRoot + "/" + Url + "/indexCnLight.html"));
        v->SetCameraAccess(true);
    }
}

void feedBackWebView::OnPageMessage(const std::string& msg) {
    engine::Debug::Log(msg);
    // "Back" is the one message that is acted on; any other is just logged.
    if (msg == "Back") webpages::ClosePage();
}

void feedBackWebView::OnLoaded(const std::string& url) {
    // requestUrl is also the action address given to the page below. When the view reports that
    // very address as loaded, the page is closed and not set up again. The comparison is exact, so
    // a redirect or an added query does not match.
    if (url == requestUrl) {
        webpages::ClosePage();
        return;
    }
    platform::WebViewObject* v = webView.get();
    if (!v) return;
    engine::Debug::Log(FormatText("CallOnLoaded[{0}]", {url}));
    v->SetMargins(0, 100, 0, 0, false);
    v->EvaluateJS(webpages::Call("setUserId", engine::Application::version()));
    v->EvaluateJS(webpages::Call("setActionUrl", requestUrl));
    v->EvaluateJS("allowSubmit = true;");
    std::string language = webpages::CurrentLanguageName();
    v->EvaluateJS(webpages::Call("changeLanguages", language));
    engine::Debug::Log(FormatText("CurrentLanguage = {0}", {language}));
    feedBackData data{checkRadios, desc, mail, file1, file2, file3};
    // The value is escaped twice, first as JSON and then as a JavaScript literal, so {"mail":"a"}
    // arrives as '{\"mail\":\"a\"}' and the page receives the JSON text unchanged.
    v->EvaluateJS(webpages::Call("setDefaultVal", webpages::DefaultsText(data)));
}

// ---- privacy page ----

void privacyPolicyWebView::Deserialize(const nlohmann::json& f, engine::SerializationContext&) {
    if (f.contains("Url") && f["Url"].is_string()) Url = f["Url"].get<std::string>();
}

// A request made while either page is open is ignored without a log line.
void privacyPolicyWebView::openPrivacy() {
    if (!webpages::PageIsOpen()) StartCoroutine(Open());
}

engine::Routine privacyPolicyWebView::Open() {
    engine::Handle<privacyPolicyWebView> self(this);
    platform::WebViewHandlers h;
    h.cb = [self](const std::string& m) { if (auto* p = self.get()) p->OnPageMessage(m); };
    // Load errors, HTTP errors, started and hooked events are ignored: the page stays as it is.
    h.ld = [self](const std::string& u) { if (auto* p = self.get()) p->OnLoaded(u); };
    platform::WebViewObject* view = webpages::MakePageView(std::move(h));
    webView = view;

    // Tests for the prefix, so a Url that starts with "http" counts as a web address and skips the
    // copy; a page folder must not have a name that begins this way.
    if (Url.rfind("http", 0) == 0) {
        view->LoadURL(webpages::BlanksEncoded(Url));
        co_return;
    }
    auto outcome = std::make_shared<webpages::CopyOutcome>();
    std::string destRoot = engine::Application::persistentDataPath();
    // With false, unreadable files are logged and passed over. The page still opens as long as its
    // entry page is at the destination, possibly from an earlier run, as this root is persistent.
    co_await webpages::CopyPage("privacyPolicyWebView", false, Url, &webpages::PrivacyPageFiles(), destRoot, outcome);
    if (!outcome->ok) {
        webpages::ClosePage();
        co_return;
    }
    // The handle is read again after the waits because "Back" may have destroyed the view by then.
    if (platform::WebViewObject* v = webView.get())
        v->LoadURL(webpages::BlanksEncoded("file://" + GameUtility::CombinePath(destRoot, Url + "/indexCnLight.html")));
}

void privacyPolicyWebView::OnPageMessage(const std::string& msg) {
    if (msg == "Back") webpages::ClosePage();
}

// Runs for each load the view reports, web addresses included, so the calls below are sent again
// after every navigation.
void privacyPolicyWebView::OnLoaded(const std::string& url) {
    platform::WebViewObject* v = webView.get();
    if (!v) return;
    engine::Debug::Log(FormatText("CallOnLoaded[{0}]", {url}));
    v->SetMargins(0, 100, 0, 0, false);
    v->EvaluateJS(webpages::Call("setUserId", build_settings::kPrivacyUserId));
    v->EvaluateJS("allowSubmit = true;");
    // A default-constructed record goes through the same route as the feedback page's values.
    v->EvaluateJS(webpages::Call("setDefaultVal", webpages::DefaultsText(feedBackData{})));
    v->EvaluateJS(webpages::Call("changeLanguages", webpages::CurrentLanguageName()));
}
