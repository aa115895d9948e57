#include "net/SimpleHttp.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/Application.h"
#include "tests/support/Testing.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/LocalHttpServer.h"

using engine::WebRequest;
using engine::testing::LogCapture;
using engine::testing::ScopedEngine;

namespace {

class SimpleHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = srv.server();
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        s.Post("/silent", [this](const httplib::Request&, httplib::Response& res) {
            srv.Nap(4000);
            res.set_content("late", "text/plain");
        });
        s.Get("/page", [](const httplib::Request&, httplib::Response& res) { res.set_content("page body", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        // A body that never ends, in chunks, to GET and POST.
        auto endless = [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(16 << 10, 'e');
                return !srv.stopping() && sink.write(chunk.data(), chunk.size());
            });
        };
        s.Get("/endless", endless);
        s.Post("/endless", endless);
        s.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 's'), "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            srv.Nap(4000);
            res.set_content("late", "text/plain");
        });
        srv.Start();
    }
    // Real-time frames until done (the transfer needs wall-clock time).
    bool Pump(const std::function<bool()>& done, int ms = 5000) {
        return net_test::PumpUntil([&] { eng.Frames(1); }, done, ms);
    }
    // Objects in the scene carrying a SimpleHttp component.
    static int HttpObjects() { return static_cast<int>(engine::FindObjectsOfType<SimpleHttp>().size()); }

    ScopedEngine eng;
    glyph_test::LocalHttpServer srv;
};

}  // namespace

TEST_F(SimpleHttpTest, PostSendsRawBytesWithTheirContentTypeOrAFormOfTheTrimmedText) {
    struct Case {
        const char* name;
        std::optional<HttpFormData> form;
        std::string body;
        std::string expected;
    } cases[] = {
        {"raw json", HttpFormData{{"Content-Type", "application/json"}}, "{\"a\": 1}", "POST|application/json|{\"a\": 1}"},
        {"raw keeps white space", HttpFormData{{"Content-Type", "text/plain"}}, "  x \n", "POST|text/plain|  x \n"},
        {"no form data", std::nullopt, "  a b&c=d\n", "POST|application/x-www-form-urlencoded|a+b%26c%3Dd"},
        {"form data without a type", HttpFormData{{"X", "y"}}, "k", "POST|application/x-www-form-urlencoded|k"},
        {"empty text", std::nullopt, "", "POST|application/x-www-form-urlencoded|"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::string got;
        SimpleHttp::HttpPostJson(srv.url("/echo"), c.form, c.body, [&](std::shared_ptr<WebRequest> r) {
            ++calls;
            ASSERT_NE(r, nullptr);
            got = r->text();
        });
        EXPECT_EQ(HttpObjects(), 1);
        ASSERT_TRUE(Pump([&] { return calls > 0; }));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(HttpObjects(), 0) << "the object goes in the frame the request completes";
        eng.Frames(2);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SimpleHttpTest, PostHandlerGetsErrorStatusesUninterpreted) {
    std::shared_ptr<WebRequest> seen;
    SimpleHttp::HttpPost(srv.url("/nothing-here"), std::nullopt, {}, [&](std::shared_ptr<WebRequest> r) { seen = r; });
    ASSERT_TRUE(Pump([&] { return seen != nullptr; }));
    EXPECT_EQ(seen->responseCode(), 404);
    EXPECT_EQ(seen->error(), "HTTP/1.1 404 Not Found");
}

TEST_F(SimpleHttpTest, PostTimesOutInFrameTime) {
    engine::Time::set_maximumDeltaTime(1.0f);
    struct Case {
        float timeOut;
        int framesBefore;  // frames of 0.25 s that pass without a call
    } cases[] = {{10, 39}, {0, 0}, {0.5f, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.timeOut);
        int calls = 0;
        bool gotNull = false;
        SimpleHttp::HttpPost(srv.url("/silent"), std::nullopt, {'x'}, [&](std::shared_ptr<WebRequest> r) {
            ++calls;
            gotNull = r == nullptr;
        }, c.timeOut);
        if (c.framesBefore) eng.Frames(c.framesBefore, 0.25f);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(HttpObjects(), 1);
        eng.Frames(1, 0.25f);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(gotNull);
        EXPECT_EQ(HttpObjects(), 0) << "gone in the same frame";
        eng.Frames(3, 0.25f);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(SimpleHttpTest, PausedTimeNeverTimesOut) {
    engine::Time::set_timeScale(0);
    int calls = 0;
    SimpleHttp::HttpPost(srv.url("/echo"), std::nullopt, {'x'}, [&](std::shared_ptr<WebRequest> r) {
        ++calls;
        EXPECT_NE(r, nullptr);
    }, 0.1f);
    ASSERT_TRUE(Pump([&] { return calls > 0; }));
    engine::Time::set_timeScale(1);
}

TEST_F(SimpleHttpTest, RaisingHandlersAreLogged) {
    LogCapture log;
    SimpleHttp::HttpPost(srv.url("/echo"), std::nullopt, {'x'}, [](std::shared_ptr<WebRequest>) {
        throw std::runtime_error("boom");
    });
    ASSERT_TRUE(Pump([&] { return HttpObjects() == 0; }));
    EXPECT_EQ(log.count(engine::LogType::Error, "http complete callback got exception boom\n"), 1);
    EXPECT_EQ(log.count(engine::LogType::Log, "http complete callback got exception boom\n"), 1);

    SimpleHttp::HttpPost(srv.url("/silent"), std::nullopt, {'x'}, [](std::shared_ptr<WebRequest>) {
        throw std::runtime_error("late boom");
    }, 0);
    eng.Frames(1);
    EXPECT_EQ(log.count(engine::LogType::Error, "http timeout callback got exception late boom\n"), 1);
    EXPECT_EQ(HttpObjects(), 0);
}

TEST_F(SimpleHttpTest, GetAnswersSuccessAndText) {
    auto* http = SimpleHttp::newInstance();
    struct Case {
        std::string path;
        int timeOut;
        bool ok;
        std::string text;
    } cases[] = {
        {"/page", 5, true, "page body"},
        {"/missing", 5, false, "HTTP/1.1 404 Not Found"},
        {"/slow", 1, false, "Request timeout"},
    };
    std::vector<std::pair<bool, std::string>> got(std::size(cases));
    int done = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        http->HttpGet(srv.url(cases[i].path), [&got, &done, i](bool ok, const std::string& t) {
            got[i] = {ok, t};
            ++done;
        }, cases[i].timeOut);
    }
    ASSERT_TRUE(Pump([&] { return done == 3; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(got[i].first, cases[i].ok) << cases[i].path;
        EXPECT_EQ(got[i].second, cases[i].text) << cases[i].path;
    }
    EXPECT_EQ(HttpObjects(), 1) << "a GET leaves its component in place";
    EXPECT_EQ(http->info(), nullptr);
    EXPECT_EQ(http->during(), 0.0f);
}

// Reply bodies are limited per request: an endless body fails the request as soon as it passes the
// limit (long before any time-out), with a clear error and none of the body kept; a body of exactly
// the limit is whole.
TEST_F(SimpleHttpTest, ReplyBodiesOverTheLimitFailTheRequest) {
    EXPECT_EQ(WebRequest::DefaultMaxBytes(), 64u << 20) << "the build's default";
    const uint64_t saved = WebRequest::DefaultMaxBytes();
    WebRequest::SetDefaultMaxBytes(100000);
    const std::string tooLarge = "The body is larger than the limit of 100000 bytes";
    auto* http = SimpleHttp::newInstance();
    struct Case {
        std::string path;
        bool ok;
        std::string text;
    } cases[] = {
        {"/endless", false, tooLarge},
        {"/sized?n=100000", true, std::string(100000, 's')},
        {"/sized?n=100001", false, tooLarge},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool done = false;
        std::pair<bool, std::string> got;
        const auto start = std::chrono::steady_clock::now();
        http->HttpGet(srv.url(c.path), [&](bool ok, const std::string& t) {
            got = {ok, t};
            done = true;
        }, 30);
        ASSERT_TRUE(Pump([&] { return done; }, 10000));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "stopped at the limit";
        EXPECT_EQ(got.first, c.ok);
        EXPECT_TRUE(got.second == c.text) << got.second.substr(0, 100);
    }

    std::shared_ptr<WebRequest> seen;
    bool called = false;
    SimpleHttp::HttpPost(srv.url("/endless"), std::nullopt, {'x'}, [&](std::shared_ptr<WebRequest> r) {
        seen = r;
        called = true;
    }, 30);
    ASSERT_TRUE(Pump([&] { return called; }, 10000));
    ASSERT_NE(seen, nullptr) << "failed, not timed out";
    EXPECT_EQ(seen->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(seen->error(), tooLarge);
    EXPECT_TRUE(seen->bytes().empty());
    WebRequest::SetDefaultMaxBytes(saved);
}

TEST_F(SimpleHttpTest, GetWithoutAddressOrHandlerDoesNothing) {
    auto* http = SimpleHttp::newInstance();
    int calls = 0;
    http->HttpGet("", [&](bool, const std::string&) { ++calls; });
    http->HttpGet(srv.url("/page"), nullptr);
    EXPECT_EQ(WebRequest::LiveCount(), 0);
    eng.Frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(SimpleHttpTest, RaisingGetHandlerReleasesTheRequest) {
    LogCapture log;
    auto* http = SimpleHttp::newInstance();
    bool called = false;
    http->HttpGet(srv.url("/page"), [&](bool, const std::string&) {
        called = true;
        throw std::runtime_error("get boom");
    });
    ASSERT_TRUE(Pump([&] { return called; }));
    EXPECT_EQ(WebRequest::LiveCount(), 0);
    EXPECT_TRUE(log.contains("get boom"));
}
