// Lua bindings of the feedback and privacy pages (CS.feedBackWebView, CS.privacyPolicyWebView).
#include "sdk/WebPages.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

// Registers the two page components with Lua under their C++ names, so scripts can fill in the
// string fields and then open a page.
static void BindWebPageClasses() {
    lua::Class<privacyPolicyWebView>("privacyPolicyWebView")
        .Base<engine::MonoBehaviour>()
        .Method("openPrivacy", &privacyPolicyWebView::openPrivacy)
        .Field("Url", &privacyPolicyWebView::Url);
    // The view handle and its handlers stay unbound, so scripts cannot reach them here; requestUrl
    // holds FeedbackEndpoint() until a script or the scene data replaces it.
    lua::Class<feedBackWebView>("feedBackWebView")
        .Base<engine::MonoBehaviour>()
        .Method("openFeedBack", &feedBackWebView::openFeedBack)
        .Field("Url", &feedBackWebView::Url)
        .Field("checkRadios", &feedBackWebView::checkRadios)
        .Field("desc", &feedBackWebView::desc)
        .Field("mail", &feedBackWebView::mail)
        .Field("file1", &feedBackWebView::file1)
        .Field("file2", &feedBackWebView::file2)
        .Field("file3", &feedBackWebView::file3)
        .Field("requestUrl", &feedBackWebView::requestUrl);
}

// The externally linked entry point; the function doing the work is static to this file.
void BindWebPagesClasses() {
    BindWebPageClasses();
}
