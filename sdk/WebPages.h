#pragma once
// The feedback form and the privacy policy, local HTML pages shown in the in-app web view. Each
// page folder is copied out of the packaged data folder, loaded from the copy, and after every
// load the page's script is handed the user id, the language, the form's defaults and (feedback)
// the address the form posts to. The page's message "Back" closes it. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "platform/WebView.h"

// The form defaults handed to a page.
struct feedBackData {
    std::string exampleRadios = "1";
    std::string description;
    std::string mail;
    std::string customFile1;
    std::string customFile2;
    std::string customFile3;
    // Compact JSON, members in the order above.
    std::string ToJson() const;
};

namespace webpages {

// Name of the scene object that carries the open page's view (one page at a time).
inline constexpr const char* kPageObjectName = "WebPageView";

// The contents of a JavaScript string literal (for either quote) that reads as text: quotes,
// backslashes, line breaks, U+2028/U+2029, "<" and ">" and control characters escaped; invalid
// UTF-8 becomes U+FFFD.
std::string JsStringContent(std::string_view text);
// The defaults text of a page: the JSON of data with line breaks taken out of every value.
std::string DefaultsText(const feedBackData& data);
// "http://" + the feedback host + ":9877/feedback".
std::string FeedbackEndpoint();
// The current language's name handed to the pages.
std::string CurrentLanguageName();
// Every blank as "%20".
std::string BlanksEncoded(std::string text);

const std::vector<std::string>& FeedbackPageFiles();
const std::vector<std::string>& PrivacyPageFiles();

bool PageIsOpen();
void ClosePage();

}  // namespace webpages

class feedBackWebView : public engine::MonoBehaviour {
    GLYPH_OBJECT(feedBackWebView, engine::MonoBehaviour)
public:
    std::string Url;  // page folder inside the packaged data folder
    std::string checkRadios = "1";
    std::string desc;
    std::string mail;
    std::string file1, file2, file3;
    std::string requestUrl = webpages::FeedbackEndpoint();
    engine::Handle<platform::WebViewObject> webView;

    void openFeedBack();
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

    // The view's handlers.
    void OnPageMessage(const std::string& msg);
    void OnLoaded(const std::string& url);

private:
    engine::Routine Open();
};

class privacyPolicyWebView : public engine::MonoBehaviour {
    GLYPH_OBJECT(privacyPolicyWebView, engine::MonoBehaviour)
public:
    std::string Url;  // page folder inside the packaged data folder, or an address beginning with "http"
    engine::Handle<platform::WebViewObject> webView;

    void openPrivacy();
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

    void OnPageMessage(const std::string& msg);
    void OnLoaded(const std::string& url);

private:
    engine::Routine Open();
};
