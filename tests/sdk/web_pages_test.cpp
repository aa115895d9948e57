// The feedback and privacy pages: copied out of the packaged data folder, loaded in the web view
// stand-in, handed their values after every load, closed by "Back" or the form's post address.
// The example game's real pages also run in headless Chromium with the exact scripts the host
// hands them (skipped with a message where Chromium cannot start).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/BuildSettings.h"
#include "engine/WebRequest.h"
#include "localization/Localization.h"
#include "sdk/WebPages.h"
#include "tests/sdk/SdkTest.h"
#include "tests/support/Process.h"

using engine::LogType;
using sdktest::SdkTest;
namespace fs = std::filesystem;

namespace {

// The example game's page folders as the build packs them.
const fs::path kExamplePackage = fs::path(GLYPH_BINARY_DIR) / "examples/game/none";

// Shared steps for the page tests: package a folder, create a button component, open its page,
// wait with ScriptsRun, then inspect View() and wait with Closed(). One page can be open at a
// time, so a test that opens a second page first plays "Back" and waits for Closed(); otherwise
// the second open does nothing.
class WebPagesTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The language is held by a singleton, so it is set again for each test. The expected
        // changeLanguages('French') scripts depend on it; a test that needs another language sets
        // it after this and before it opens the page.
        Localization::Localization::Instance()->SetCurrentLanguage("French");
    }
    // Copies an example page folder into this test's packaged data folder under the name folder.
    void PackagePage(const std::string& examplePage, const std::string& folder) {
        fs::path from = kExamplePackage / examplePage;
        // A fatal assertion in a void helper ends the helper, not the test that called it. The
        // test goes on and then fails at its own checks, so this message is the one to read first.
        ASSERT_TRUE(fs::is_directory(from)) << from << " is missing: build the example game first";
        fs::copy(from, fs::path(eng.packaged()) / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Each call makes a new object and component, so calling it twice gives two buttons with the
    // same name. The url is the folder name given to PackagePage, and it is set before the caller
    // opens the page.
    feedBackWebView* Feedback(const std::string& url = "feedback") {
        auto* page = engine::GameObject::Create("FeedbackButton")->AddComponent<feedBackWebView>();
        page->Url = url;
        return page;
    }
    privacyPolicyWebView* Privacy(const std::string& url = "privacy") {
        auto* page = engine::GameObject::Create("PrivacyButton")->AddComponent<privacyPolicyWebView>();
        page->Url = url;
        return page;
    }
    // Looks the page object up by name at each call and gives null while no such object exists.
    // Call it again after a page has closed and another has opened, as a pointer kept from before
    // belongs to the earlier page.
    platform::WebViewObject* View() {
        engine::GameObject* go = engine::GameObject::Find(webpages::kPageObjectName);
        return go ? go->GetComponent<platform::WebViewObject>() : nullptr;
    }
    // Frames until the open page's view has run n scripts.
    bool ScriptsRun(size_t n) {
        // The view may not exist in the first frames, hence the null check before the count. The
        // test is "at least n", so a test that must rule out extra scripts compares the exact list
        // or size as well.
        return FramesUntil([&] { return View() && View()->scripts().size() >= n; });
    }
    // Also true when no page was ever open, so a test of a failed open needs a second sign, such
    // as an error line, that the open was tried.
    bool Closed() { return FramesUntil([&] { return !webpages::PageIsOpen(); }); }
};

// Follows one feedback page through its whole life: opened from Lua, copied file by file, loaded,
// handed five scripts, loaded again, and closed when the view goes to the post address.
TEST_F(WebPagesTest, FeedbackPageIsCopiedLoadedAndHandedItsValues) {
    PackagePage("feedback", "feedback");
    auto* page = Feedback();
    // The line break and the apostrophe test two steps at once: the break is taken out and the
    // apostrophe is escaped, so "It's", a break and "broken" arrive in the last script as
    // It\'sbroken.
    page->desc = "It's\nbroken";
    page->mail = "a@b.c";
    page->checkRadios = "2";
    // Opening through Lua rather than by a direct call also checks that the component type and its
    // method can be reached from scripts.
    Run("CS.Engine.GameObject.Find('FeedbackButton'):GetComponent(typeof(CS.feedBackWebView)):openFeedBack()");
    ASSERT_TRUE(ScriptsRun(5));
    platform::WebViewObject* view = View();
    const std::string cache = engine::Application::temporaryCachePath();
    for (const std::string& file : webpages::FeedbackPageFiles())
        EXPECT_TRUE(fs::is_regular_file(cache + "/feedback/" + file)) << file;
    EXPECT_EQ(view->url(), "file://" + cache + "/feedback/indexCnLight.html");
    EXPECT_TRUE(view->initialized() && view->visible() && view->cameraAccess());
    EXPECT_EQ(view->textZoom(), 100);
    EXPECT_FALSE(view->settings().transparent);
    EXPECT_EQ(view->margins(), (std::vector<int>{0, 100, 0, 0}));
    // The comparison covers order as well as text. In the last script the values are first written
    // as JSON, then that JSON is escaped as the contents of a single-quoted JavaScript string,
    // which is why each of its double quotes has a backslash.
    EXPECT_EQ(view->scripts(), (std::vector<std::string>{
                                   "setUserId('1.0.0')",
                                   "setActionUrl('http://" + std::string(build_settings::kFeedbackHost) + ":9877/feedback')",
                                   "allowSubmit = true;",
                                   "changeLanguages('French')",
                                   R"(setDefaultVal('{\"exampleRadios\":\"2\",\"description\":\"It\'sbroken\",\"mail\":\"a@b.c\",)"
                                   R"(\"customFile1\":\"\",\"customFile2\":\"\",\"customFile3\":\"\"}'))",
                               }));
    EXPECT_EQ(log.count("CallOnLoaded[" + view->url() + "]"), 1);
    EXPECT_EQ(log.count("CurrentLanguage = French"), 1);

    // A navigation inside the page repeats the calls; the form's post address closes the page.
    view->Navigate("file://" + cache + "/feedback/indexCnLight.html");
    // Scripts add up over the loads of one view: five from the first load and five from the second
    // make ten.
    ASSERT_TRUE(ScriptsRun(10));
    view->Navigate(page->requestUrl);
    ASSERT_TRUE(Closed());
    // Counts the prefix without an address, so a load of any page would be seen. The two are the
    // first load and the repeated one; a third would mean the post address was treated as a page.
    EXPECT_EQ(log.count("CallOnLoaded["), 2) << "no page script for the post address";
}

// Checks that an open page blocks both kinds of page, and how the two differ on messages: feedback
// logs them, privacy drops them, and neither closes because of one.
TEST_F(WebPagesTest, PageMessagesAndOnePageAtATime) {
    PackagePage("feedback", "feedback");
    PackagePage("privacy", "privacy");
    auto* feedback = Feedback();
    auto* privacy = Privacy();
    feedback->openFeedBack();
    ASSERT_TRUE(ScriptsRun(5));
    privacy->openPrivacy();  // a page is open: nothing
    // Cleared after the privacy attempt, so the count below belongs to the feedback attempt alone.
    log.clear();
    feedback->openFeedBack();  // only logs
    EXPECT_EQ(log.count("a page is open already"), 1);
    Settle();
    // Still the five scripts of the first load, after frames in which a second load would have
    // added more.
    EXPECT_EQ(View()->scripts().size(), 5u);

    View()->PageMessage("Hello");
    // A few frames pass before the check, so that a close caused by the message would have time to
    // show.
    Settle(3);
    EXPECT_TRUE(webpages::PageIsOpen());
    EXPECT_EQ(log.count(LogType::Log, "Hello"), 1) << "the feedback page logs its messages";
    View()->PlayBack();
    ASSERT_TRUE(Closed());

    // The privacy page: other messages are ignored without a line; "Back" closes.
    privacy->openPrivacy();
    ASSERT_TRUE(ScriptsRun(4));
    // Four scripts against the five of feedback: there is no setActionUrl, and the language comes
    // last, after the default values. With nothing filled in, the defaults are radio "1" and empty
    // texts.
    EXPECT_EQ(View()->scripts(), (std::vector<std::string>{
                                     "setUserId('" + std::string(build_settings::kPrivacyUserId) + "')",
                                     "allowSubmit = true;",
                                     R"(setDefaultVal('{\"exampleRadios\":\"1\",\"description\":\"\",\"mail\":\"\",)"
                                     R"(\"customFile1\":\"\",\"customFile2\":\"\",\"customFile3\":\"\"}'))",
                                     "changeLanguages('French')",
                                 }));
    // Privacy pages are copied below the persistent data path, while feedback pages go below the
    // temporary cache path.
    EXPECT_EQ(View()->url(), "file://" + engine::Application::persistentDataPath() + "/privacy/indexCnLight.html");
    log.clear();
    feedback->openFeedBack();
    EXPECT_EQ(log.count("a page is open already"), 1);
    View()->PageMessage("Other");
    Settle(3);
    EXPECT_TRUE(webpages::PageIsOpen());
    EXPECT_EQ(log.count("Other"), 0);
    View()->PlayBack();
    ASSERT_TRUE(Closed());
}

// Blanks are replaced in the address the view loads, not in folder names on disk: the folder "my
// pages" is packaged and copied under that name but loaded as "my%20pages".
TEST_F(WebPagesTest, AddressesWithBlanks) {
    // A privacy address is loaded as it is, each blank as "%20", and nothing is copied.
    auto* privacy = Privacy("https://example.org/privacy policy/en.html");
    privacy->openPrivacy();
    ASSERT_TRUE(ScriptsRun(4));
    EXPECT_EQ(View()->url(), "https://example.org/privacy%20policy/en.html");
    // If the address were taken for a folder name, the copy would create a folder called "https:"
    // here.
    EXPECT_FALSE(fs::exists(engine::Application::persistentDataPath() + "/https:"));
    View()->PlayBack();
    ASSERT_TRUE(Closed());

    // A page folder with a blank: the loaded address has "%20" in its place.
    PackagePage("feedback", "my pages");
    Feedback("my pages")->openFeedBack();
    ASSERT_TRUE(ScriptsRun(5));
    EXPECT_EQ(View()->url(), "file://" + engine::Application::temporaryCachePath() + "/my%20pages/indexCnLight.html");
}

// With a plain packaged folder the two pages differ in what stops them: feedback gives up on a
// missing script file, privacy on a missing entry page. PrivacyCopyGoesOnPastAFileItCannotRead
// shows that privacy carries on past a missing style sheet.
TEST_F(WebPagesTest, PagesThatCannotOpenCloseThemselves) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* line;
    } cases[] = {
        {"feedback folder missing", [&] { Feedback("nowhere")->openFeedBack(); }, "the page folder \"nowhere\" does not exist"},
        {"privacy folder missing", [&] { Privacy("nowhere")->openPrivacy(); }, "the page folder \"nowhere\" does not exist"},
        {"no folder", [&] { Feedback("")->openFeedBack(); }, "no page folder is set"},
        {"feedback file missing",
         [&] {
             PackagePage("feedback", "partial");
             // The file is removed from the packaged copy after packaging, so the folder exists
             // and the failure comes from the copy of this one file, not from the folder check.
             fs::remove(fs::path(eng.packaged()) / "partial/js/page.js");
             Feedback("partial")->openFeedBack();
         },
         "partial/js/page.js could not be copied"},
        {"privacy entry page missing",
         [&] {
             PackagePage("privacy", "broken");
             fs::remove(fs::path(eng.packaged()) / "broken/indexCnLight.html");
             Privacy("broken")->openPrivacy();
         },
         "broken/indexCnLight.html could not be copied"},
    };
    for (const auto& c : cases) {
        log.clear();
        c.open();
        ASSERT_TRUE(Closed()) << c.name;
        // Shows that the open was really tried, since Closed() would also hold if nothing had
        // happened. The count of one also rules out a repeated report.
        EXPECT_EQ(log.count(LogType::Error, c.line), 1) << c.name;
        // Runs on for two frames to catch a late step that would open the page after it had
        // closed.
        Settle(2);
        EXPECT_FALSE(webpages::PageIsOpen()) << c.name;
    }
}

// Sends three failures through an open page of each kind. The number of scripts must stay at its
// first value, 5 or 4, because another round would set the default values again over the user's
// input.
TEST_F(WebPagesTest, LoadErrorsLeaveThePageAsItIs) {
    // A broken link, a form post that fails and an HTTP error: the feedback page logs each, the
    // privacy page ignores them; both stay open on the page they showed, with nothing handed again
    // (a close, or a new load of the form, would lose what the user typed).
    PackagePage("feedback", "feedback");
    PackagePage("privacy", "privacy");
    struct Case {
        const char* name;
        std::function<void()> open;
        size_t scripts;
        bool logs;
    } cases[] = {
        {"feedback", [&] { Feedback()->openFeedBack(); }, 5, true},
        {"privacy", [&] { Privacy()->openPrivacy(); }, 4, false},
    };
    for (const auto& c : cases) {
        c.open();
        ASSERT_TRUE(ScriptsRun(c.scripts)) << c.name;
        platform::WebViewObject* view = View();
        const std::string shown = view->url();
        // Turns the loaded address back into a path on disk and takes its folder, so the missing
        // page is looked for right beside the one shown.
        const std::string folder = fs::path(engine::WebRequest::LocalPath(shown)).parent_path().string();
        log.clear();
        view->Navigate("file://" + folder + "/missing.html");
        view->NavigateFailing(webpages::FeedbackEndpoint(), "net::ERR_CONNECTION_REFUSED");
        // The last argument makes this an HTTP error rather than a failed connection, so it is
        // expected under CallOnHttpError and not under CallOnError.
        view->NavigateFailing("http://127.0.0.1:9877/help", "500", true);
        Settle(5);
        ASSERT_TRUE(webpages::PageIsOpen()) << c.name;
        // The same component pointer as before the errors: the page was not closed and opened
        // anew.
        EXPECT_EQ(View(), view) << c.name;
        EXPECT_EQ(view->url(), shown) << c.name;
        EXPECT_EQ(view->scripts().size(), c.scripts) << c.name;
        EXPECT_EQ(log.count(LogType::Error, ""), 0) << c.name;
        EXPECT_EQ(log.count(LogType::Log, "CallOnError[net::ERR_FILE_NOT_FOUND file://" + folder + "/missing.html]"), c.logs ? 1 : 0) << c.name;
        EXPECT_EQ(log.count(LogType::Log, "CallOnError[net::ERR_CONNECTION_REFUSED]"), c.logs ? 1 : 0) << c.name;
        EXPECT_EQ(log.count(LogType::Log, "CallOnHttpError[500]"), c.logs ? 1 : 0) << c.name;
        if (!c.logs) {
            EXPECT_EQ(log.count(""), 0) << c.name << ": the privacy page ignores them without a line";
        }
        // Closes this case's page, since the next case could not open its own while this one is
        // up.
        view->PlayBack();
        ASSERT_TRUE(Closed()) << c.name;
    }
}

// Covers two sides of an unreadable privacy file: the other files are still copied and the page
// loads, and a copy left by an earlier open is not emptied or deleted.
TEST_F(WebPagesTest, PrivacyCopyGoesOnPastAFileItCannotRead) {
    PackagePage("privacy", "privacy");
    const fs::path dest = fs::path(engine::Application::persistentDataPath()) / "privacy";
    fs::remove(fs::path(eng.packaged()) / "privacy/css/bootstrap.min.css");
    Privacy()->openPrivacy();
    ASSERT_TRUE(ScriptsRun(4)) << "the entry page loads";
    EXPECT_EQ(View()->url(), "file://" + dest.string() + "/indexCnLight.html");
    EXPECT_EQ(log.count(LogType::Error, "privacy/css/bootstrap.min.css could not be copied"), 1);
    // The line before names the file; this one counts copy errors for any file. Together they
    // prove that no other file failed.
    EXPECT_EQ(log.count(LogType::Error, "could not be copied"), 1) << "one line for the one file";
    // Compares presence with expectation for each listed file: the style sheet removed above must
    // be absent and the rest must be there.
    for (const std::string& file : webpages::PrivacyPageFiles())
        EXPECT_EQ(fs::is_regular_file(dest / file), file != "css/bootstrap.min.css") << file;
    View()->PlayBack();
    ASSERT_TRUE(Closed());

    // A file that cannot be read leaves its earlier copy as it was.
    std::ofstream(dest / "css/ie10-viewport-bug-workaround.css", std::ios::binary) << "earlier";
    fs::remove(fs::path(eng.packaged()) / "privacy/css/ie10-viewport-bug-workaround.css");
    log.clear();
    Privacy()->openPrivacy();
    ASSERT_TRUE(ScriptsRun(4));
    std::ifstream kept(dest / "css/ie10-viewport-bug-workaround.css", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
    // Two files are unreadable by now: the style sheet removed before the first open is still
    // gone, and one more was removed since.
    EXPECT_EQ(log.count(LogType::Error, "could not be copied"), 2);
}

// Unlike a plain folder, where a missing file stops the feedback page, a package read through an
// address lets both pages go on without it.
TEST_F(WebPagesTest, PackagedPagesReadByWebRequestCopyPastAMissingFile) {
    // The packaged folder inside the app package (an address with "://"): both pages read their
    // files with web requests, log a file that cannot be read and go on to load the entry page.
    PackagePage("feedback", "feedback");
    PackagePage("privacy", "privacy");
    fs::remove(fs::path(eng.packaged()) / "feedback/css/custom.css");
    fs::remove(fs::path(eng.packaged()) / "privacy/css/bootstrap.min.css");
    // Starts from a copy of the running configuration, so the packaged address is the one setting
    // that changes. The reset comes before any button is created.
    engine::EngineConfig cfg = engine::Engine::Get().config();
    cfg.streamingAssetsPath = "file://" + eng.packaged();
    engine::Engine::Reset(cfg);
    struct Case {
        const char* name;
        std::function<void()> open;
        size_t scripts;
        std::string dest, missing;
    } cases[] = {
        {"feedback", [&] { Feedback()->openFeedBack(); }, 5, engine::Application::temporaryCachePath() + "/feedback", "css/custom.css"},
        {"privacy", [&] { Privacy()->openPrivacy(); }, 4, engine::Application::persistentDataPath() + "/privacy", "css/bootstrap.min.css"},
    };
    for (const auto& c : cases) {
        log.clear();
        c.open();
        ASSERT_TRUE(ScriptsRun(c.scripts)) << c.name;
        EXPECT_EQ(View()->url(), "file://" + c.dest + "/indexCnLight.html") << c.name;
        EXPECT_EQ(log.count(LogType::Error, c.missing + " could not be copied"), 1) << c.name;
        // A failed read must not leave an empty or partial file at the destination either.
        EXPECT_FALSE(fs::exists(c.dest + "/" + c.missing)) << c.name;
        EXPECT_TRUE(fs::is_regular_file(c.dest + "/js/page.js")) << c.name;
        View()->PlayBack();
        ASSERT_TRUE(Closed()) << c.name;
    }
}

TEST(WebPageTexts, ValuesBecomeJavaScriptStringContents) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"it's", "it\\'s"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"</script><b>", "\\x3C/script\\x3E\\x3Cb\\x3E"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9", "line\\u2028sep\\u2029"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"bad \xC3\x28 \xED\xA0\x80 \xF8", "bad \\uFFFD( \\uFFFD\\uFFFD\\uFFFD \\uFFFD"},
        {"ünï €", "ünï €"},
    };
    for (const auto& c : cases) EXPECT_EQ(webpages::JsStringContent(c.in), c.out) << c.in;

    feedBackData data;
    // Holds a real CR LF pair and also a backslash followed by the letter n. The pair is removed,
    // joining "two" and "lines"; the typed backslash stays and is doubled by the JSON form.
    data.description = "two\r\nlines\\n kept";
    EXPECT_EQ(webpages::DefaultsText(data),
              R"({"exampleRadios":"1","description":"twolines\\n kept","mail":"","customFile1":"","customFile2":"","customFile3":""})");
    EXPECT_EQ(feedBackData{}.ToJson(),
              R"({"exampleRadios":"1","description":"","mail":"","customFile1":"","customFile2":"","customFile3":""})");
}

// ---- the pages in headless Chromium ----

std::string Chromium() {
    // A non-empty setting wins and is not tried out here; if it cannot run, DumpDom comes back
    // empty and the test is skipped.
    if (const char* set = std::getenv("GLYPH_CHROMIUM"); set && *set) return set;
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        HostRun r = RunProcess({"sh", "-c", std::string("command -v ") + name}, nullptr, SIGINT, 10);
        // Keeps the first line of the shell's answer, without its line break. If there is no
        // break, the whole answer is taken.
        if (r.exitCode == 0 && !r.output.empty()) return r.output.substr(0, r.output.find('\n'));
    }
    return {};
}

// The DOM of a page after load, from headless Chromium; empty when it cannot start.
std::string DumpDom(const std::string& browser, const std::string& url, const fs::path& profile) {
    std::vector<std::string> argv = {browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                     "--user-data-dir=" + profile.string(), "--dump-dom", url};
    // Inserted at the second place, because the first entry is the program to run.
    if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");  // Chromium refuses to start as root otherwise
    // No stop condition is given, so the run ends by itself or is killed after 90 seconds. A
    // killed run keeps the exit code -1 and a program that cannot be started gives 127; both turn
    // into the empty string.
    HostRun r = RunProcess(argv, nullptr, SIGKILL, 90);
    return r.exitCode == 0 ? r.output : std::string();
}

// A JSON string literal safe inside an HTML script element.
std::string ScriptSafeJson(const nlohmann::json& j) {
    std::string s = j.dump(), out;
    for (char c : s) {
        if (c == '<') out += "\\u003c";
        else if (c == '>') out += "\\u003e";
        else if (c == '&') out += "\\u0026";
        else out += c;
    }
    // U+2028 and U+2029 stand escaped too.
    for (const char* sep : {"\xE2\x80\xA8", "\xE2\x80\xA9"})
        for (size_t p; (p = out.find(sep)) != std::string::npos;) out.replace(p, 3, sep[2] == '\xA8' ? "\\u2028" : "\\u2029");
    return out;
}

// "&amp;" is last in the table so that text is decoded once: "&amp;lt;" must become "&lt;", not
// "<". Stepping past each replacement does the same for "&amp;amp;", which becomes "&amp;".
std::string HtmlUnescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}, {"&amp;", "&"}};
    for (auto [from, to] : entities)
        for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += std::string(to).size()) s.replace(p, std::string(from).size(), to);
    return s;
}

// Adds a real browser run to the shared steps. RunInBrowser has three results: null when the
// browser cannot run, an object with "error" when the page or probe is not as expected, and
// otherwise the values read. Tests check them in that order.
class BrowserPagesTest : public WebPagesTest {
protected:
    // Loads the copied entry page in Chromium, runs the scripts the host handed the view after
    // the page's own load handlers, and reads back what arrived in the page.
    nlohmann::json RunInBrowser(platform::WebViewObject* view) {
        std::string browser = Chromium();
        if (browser.empty()) return nullptr;
        fs::path entry = engine::WebRequest::LocalPath(view->url());
        std::ifstream in(entry, std::ios::binary);
        std::stringstream html;
        html << in.rdbuf();
        std::string page = html.str();
        // The indirect eval runs each script in the global scope, where the page's own functions
        // and variables live. Errors are collected one by one, so a failing script does not keep
        // the later ones from running.
        const std::string probe = R"(<script>
var hostScripts = )" + ScriptSafeJson(view->scripts()) + R"(;
window.addEventListener("load", function () {
  var errors = [];
  hostScripts.forEach(function (s) { try { (0, eval)(s); } catch (e) { errors.push(String(e)); } });
  var checked = document.querySelector("input[name=exampleRadios]:checked");
  var form = document.getElementById("feedbackForm");
  var text = function (id) { var el = document.getElementById(id); return el ? el.textContent : null; };
  var value = function (id) { var el = document.getElementById(id); return el ? el.value : null; };
  var out = document.createElement("pre");
  out.id = "probe";
  out.textContent = JSON.stringify({
    errors: errors, allowSubmit: allowSubmit, userId: text("userId"), action: form ? form.getAttribute("action") : null,
    language: document.documentElement.getAttribute("data-language"), radios: checked ? checked.value : null,
    description: value("description"), mail: value("mail"),
    files: [text("customFile1Name"), text("customFile2Name"), text("customFile3Name")],
    title: document.querySelector("h1").textContent
  });
  document.body.appendChild(out);
});
</script>
)";
        // The last closing tag is used, so an earlier mention of it in the page does not matter
        // and the probe comes after the page's own content.
        size_t end = page.rfind("</body>");
        if (end == std::string::npos) return nlohmann::json{{"error", "no </body> in the entry page"}};
        page.insert(end, probe);
        // Written beside the entry page so that relative links to its scripts and style sheets
        // still resolve.
        fs::path probePage = entry.parent_path() / "probe.html";
        std::ofstream(probePage, std::ios::binary) << page;
        std::string dom = DumpDom(browser, "file://" + probePage.string(), fs::path(engine::Application::temporaryCachePath()) / "chromium-profile");
        if (dom.empty()) return nullptr;
        // The output also holds what the browser writes to standard error, so the result is found
        // by its tag. A "<" inside the result is escaped in the dump, so the next "</pre>" is the
        // real end.
        size_t a = dom.find("<pre id=\"probe\">");
        size_t b = dom.find("</pre>", a);
        if (a == std::string::npos || b == std::string::npos) return nlohmann::json{{"error", "no probe in the page: " + dom.substr(0, 2000)}};
        a += std::string("<pre id=\"probe\">").size();
        return nlohmann::json::parse(HtmlUnescape(dom.substr(a, b - a)));
    }
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would go on with a null result.
#define SKIP_WITHOUT_BROWSER(result)                                                                           \
    if ((result).is_null()) GTEST_SKIP() << "headless Chromium cannot start here (install the packages "      \
                                            "chromium and chromium-driver: scripts/deps.sh, or set GLYPH_CHROMIUM)"

// Sends quotes, backslashes, tags and a line separator through all the steps, from C++ values to
// JSON to a script string to the page, and expects the same characters back, apart from line
// breaks in the description.
TEST_F(BrowserPagesTest, FeedbackPageGetsHostileValuesIntact) {
    PackagePage("feedback", "feedback");
    const std::string hostile = "it's \"quoted\" back\\slash </script><script>alert(1)</script> \xE2\x80\xA8 sep";
    Localization::Localization::Instance()->SetCurrentLanguage("Fr'en\"ch</script>\xE2\x80\xA8");
    auto* page = Feedback();
    page->desc = hostile + "\nsecond line";
    page->mail = "m'a\"il@x.y";
    page->checkRadios = "3";
    page->file1 = "shot 1.png";
    page->file3 = "</script>.png";
    // Set before opening, so it takes the place of the default post address in the setActionUrl
    // script.
    page->requestUrl = "http://127.0.0.1:9877/feedback?a='b'&c=\"d\"";
    page->openFeedBack();
    ASSERT_TRUE(ScriptsRun(5));
    nlohmann::json got = RunInBrowser(View());
    SKIP_WITHOUT_BROWSER(got);
    ASSERT_FALSE(got.contains("error")) << got.dump();
    EXPECT_EQ(got["errors"], nlohmann::json::array()) << "every script ran";
    EXPECT_EQ(got["allowSubmit"], true);
    EXPECT_EQ(got["userId"], "1.0.0");
    EXPECT_EQ(got["action"], page->requestUrl);
    EXPECT_EQ(got["language"], "Fr'en\"ch</script>\xE2\x80\xA8");
    EXPECT_EQ(got["radios"], "3");
    EXPECT_EQ(got["description"], hostile + "second line") << "line breaks are taken out";
    EXPECT_EQ(got["mail"], page->mail);
    // The second name was never set and must arrive as an empty text, with the third still in its
    // own place.
    EXPECT_EQ(got["files"], (nlohmann::json{"shot 1.png", "", "</script>.png"}));
    EXPECT_EQ(got["title"], "Feedback") << "an unknown language keeps the English texts";
}

TEST_F(BrowserPagesTest, PrivacyPageGetsItsUserIdAndLanguage) {
    PackagePage("privacy", "privacy");
    Privacy()->openPrivacy();
    ASSERT_TRUE(ScriptsRun(4));
    nlohmann::json got = RunInBrowser(View());
    SKIP_WITHOUT_BROWSER(got);
    ASSERT_FALSE(got.contains("error")) << got.dump();
    EXPECT_EQ(got["errors"], nlohmann::json::array());
    EXPECT_EQ(got["userId"], build_settings::kPrivacyUserId);
    EXPECT_EQ(got["language"], "French");
    // The translated heading shows that the language script changed the texts, not just the
    // data-language attribute.
    EXPECT_EQ(got["title"], "Politique de confidentialité");
    EXPECT_EQ(got["allowSubmit"], true);
}

}  // namespace
