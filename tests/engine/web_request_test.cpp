/*
 * Checks WebRequest from the outside: local files, a local HTTP server run by the fixture, a
 * closed port and an unsupported scheme. A test creates a request, configures it, calls Send and
 * then steps engine frames until isDone, because requests advance with the frames; only then does
 * it read the error, result and body. Local reads are expected to finish within one frame, while
 * network tests wait through PumpUntil with a real-time deadline. The server's handlers share a
 * mutex, a condition variable and a release flag with the test, so a test can hold a body half
 * sent. Helper structs change process-wide WebRequest settings and put them back when they go out
 * of scope.
 */
#include "engine/WebRequest.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/support/Testing.h"
#include "tests/support/Gzip.h"
#include "tests/support/LocalHttpServer.h"

using engine::WebRequest;
using engine::testing::ScopedEngine;
using glyph_test::LocalHttpServer;

namespace {

// Steps frames (with a short real pause, so sockets make progress) until done() or the deadline.
bool PumpUntil(ScopedEngine& e, const std::function<bool()>& done, int ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame. A false return means the time ran out, which callers turn into a failure
    // with ASSERT_TRUE.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        e.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WriteFile(const std::string& path, const std::string& data) {
    // Binary mode keeps the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the data is written out before a test starts its read.
    std::ofstream(path, std::ios::binary) << data;
}

class WebRequestHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = srv.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        s.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token"), "text/plain");
        });
        // Answers with what the server received, as "content type|method|body", so a single text
        // comparison covers all three.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.method + "|" + req.body, "text/plain");
        });
        // Answers later than the tests using it are willing to wait, so a request to it is still
        // running when it times out, is aborted or is dropped.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            srv.Nap(4000);
            res.set_content("late", "text/plain");
        });
        // Sends the first half of a known length, then waits for the test to release the rest.
        s.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            // The declared length of 2000 lets the client work out progress. The provider is
            // called by offset: 0 yields 1000 times 'a', 1000 yields 1000 times 'b'.
            res.set_content_provider(2000, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset == 1000) {
                                             std::unique_lock<std::mutex> lock(mu);
                                             // The predicate is checked before sleeping, so a
                                             // release that came first is not missed. The five
                                             // seconds bound the wait if a test never releases the
                                             // second half.
                                             cv.wait_for(lock, std::chrono::seconds(5), [this] { return release || srv.stopping(); });
                                         }
                                         std::string chunk(1000, offset == 0 ? 'a' : 'b');
                                         sink.write(chunk.data(), chunk.size());
                                         return true;
                                     });
        });
        srv.Start();
    }
    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(mu);
            // Set under the lock and announced before Stop, so a handler still waiting in /halves
            // wakes now. Without this, a test that ends early could leave it sleeping until its
            // own five-second limit.
            release = true;
        }
        cv.notify_all();
        srv.Stop();
    }

    ScopedEngine eng;
    // Members are destroyed in reverse order, so mu, cv and release go before the server. TearDown
    // therefore stops the server while the objects its handlers use still exist.
    LocalHttpServer srv;
    std::mutex mu;
    std::condition_variable cv;
    bool release = false;
};

}  // namespace

TEST(WebRequestLocal, ReadsPlainPathsAndFileAddressesInTheFirstPoll) {
    ScopedEngine eng;
    std::string dir = eng.cache() + "/with space";
    std::filesystem::create_directories(dir);
    // The explicit length is needed because the data holds a zero byte, at which a plain C string
    // would end: 6 + 1 + 5 + 1 = 13 bytes.
    std::string data("bundle\0bytes\xff", 13);
    WriteFile(dir + "/a.bin", data);

    // The same file in three spellings: a plain path, a file address with a raw space, and one
    // with the space escaped as %20.
    for (const std::string& url : {dir + "/a.bin", "file://" + dir + "/a.bin", "file://" + eng.cache() + "/with%20space/a.bin"}) {
        SCOPED_TRACE(url);
        auto r = WebRequest::Get(url);
        EXPECT_FLOAT_EQ(r->progress(), 0.0f);
        r->Send();
        EXPECT_FALSE(r->isDone()) << "a local read never completes inside Send";
        eng.Frames(1);
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->result(), WebRequest::Result::Success);
        EXPECT_EQ(r->text(), data);
        EXPECT_EQ(r->bytes().size(), 13u);
        EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    }
}

TEST(WebRequestLocal, MissingFilesAndFoldersEndWithAnError) {
    ScopedEngine eng;
    // A folder exists but cannot be read as a file, so it has to fail just as a missing path does.
    for (const std::string& url : {eng.cache() + "/nope.bin", "file://" + eng.cache() + "/nope.bin", eng.cache(), std::string()}) {
        SCOPED_TRACE(url);
        auto r = WebRequest::Get(url);
        r->Send();
        eng.Frames(1);
        ASSERT_TRUE(r->isDone());
        EXPECT_NE(r->error(), "");
        EXPECT_TRUE(r->bytes().empty());
        // Progress reaches 1 on failure too: it tells that the request has ended, not that it
        // succeeded.
        EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    }
}

TEST(WebRequestLocal, AddressesMapToLocalPaths) {
    // The scheme is matched without regard to case, and a localhost host part is dropped. Valid
    // escapes are decoded, while malformed ones such as %zz or a lone trailing % stay as written.
    struct Case { const char* url; const char* path; } cases[] = {
        {"/data/a.bundle", "/data/a.bundle"},
        {"relative/a.bundle", "relative/a.bundle"},
        {"file:///data/a%20b.bundle", "/data/a b.bundle"},
        {"FILE:///data/x", "/data/x"},
        {"file://localhost/data/x", "/data/x"},
        {"file:///bad%zzescape%", "/bad%zzescape%"},
        {"http://host/a", ""},
        {"https://host/a", ""},
    };
    for (auto& c : cases) EXPECT_EQ(WebRequest::LocalPath(c.url), c.path) << c.url;
}

TEST(WebRequestLocal, FormEncodingKeepsOnlyUnreservedCharacters) {
    // A space becomes a plus sign, and é becomes the two escapes of its UTF-8 bytes, C3 and A9.
    // The characters * - . _ pass through, but the tilde is escaped.
    EXPECT_EQ(WebRequest::FormEncode("a b&c=d/é*-._~"), "a+b%26c%3Dd%2F%C3%A9*-._%7E");
    EXPECT_EQ(WebRequest::FormEncode(""), "");
}

TEST_F(WebRequestHttp, GetSucceedsAndErrorStatusIsReported) {
    auto ok = WebRequest::Get(srv.url("/hello"));
    auto notFound = WebRequest::Get(srv.url("/missing"));
    // Both requests are sent before any frame runs, so they are in flight together and one's
    // status must not affect the other.
    ok->Send();
    notFound->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return ok->isDone() && notFound->isDone(); }));

    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->result(), WebRequest::Result::Success);
    EXPECT_EQ(ok->responseCode(), 200);
    EXPECT_EQ(ok->text(), "hello world");

    EXPECT_EQ(notFound->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(notFound->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(notFound->responseCode(), 404);
    // An error status still delivers the server's body, so callers can read the explanation that
    // came with it.
    EXPECT_EQ(notFound->text(), "nothing here");
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(WebRequestHttp, PostsRawBodiesFormTextsAndFields) {
    std::string json = "{\"a\": [1, 2]}";
    auto raw = WebRequest::Post(srv.url("/echo"), std::vector<uint8_t>(json.begin(), json.end()), "application/json");
    // A single text is encoded as a whole, so its = and & become %3D and %26. In the list of
    // fields below, only names and values are encoded and the separators between them stay.
    auto text = WebRequest::PostForm(srv.url("/echo"), "k=v w&x");
    auto fields = WebRequest::PostForm(srv.url("/echo"), {{"name", "a b"}, {"q", "1&2"}});
    auto empty = WebRequest::PostForm(srv.url("/echo"), "");
    // The list copies the shared handles, not the requests, so each Send acts on the request
    // checked later.
    for (auto& r : {raw, text, fields, empty}) r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return raw->isDone() && text->isDone() && fields->isDone() && empty->isDone(); }));

    EXPECT_EQ(raw->text(), "application/json|POST|" + json);
    EXPECT_EQ(text->text(), "application/x-www-form-urlencoded|POST|k%3Dv+w%26x");
    EXPECT_EQ(fields->text(), "application/x-www-form-urlencoded|POST|name=a+b&q=1%262");
    EXPECT_EQ(empty->text(), "application/x-www-form-urlencoded|POST|");
}

TEST_F(WebRequestHttp, SendsRequestHeaders) {
    auto r = WebRequest::Get(srv.url("/headers"));
    r->SetRequestHeader("X-Token", "first");
    r->SetRequestHeader("x-token", "second");  // same header, replaced
    r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }));
    EXPECT_EQ(r->text(), "second");
}

TEST_F(WebRequestHttp, TimesOutAndAborts) {
    auto timed = WebRequest::Get(srv.url("/slow"));
    timed->set_timeout(1);
    auto aborted = WebRequest::Get(srv.url("/slow"));
    timed->Send();
    aborted->Send();
    eng.Frames(3);
    // Abort ends the request at once: the checks that follow run without another frame.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "Request aborted");

    auto start = std::chrono::steady_clock::now();
    // The 3500 ms deadline is shorter than the server's 4000 ms nap, so a late answer cannot be
    // what ends the request. The lower bound of 500 ms leaves room for the time that passed
    // between Send and the start of this clock.
    ASSERT_TRUE(PumpUntil(eng, [&] { return timed->isDone(); }, 3500));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(timed->error(), "Request timeout");
    EXPECT_EQ(timed->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(WebRequestHttp, ProgressFollowsTheDownload) {
    auto r = WebRequest::Get(srv.url("/halves"));
    r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->progress() >= 0.5f; }));
    EXPECT_FALSE(r->isDone());
    // Exactly half: 1000 of the declared 2000 bytes have arrived, and the server holds back the
    // rest until release is set below.
    EXPECT_FLOAT_EQ(r->progress(), 0.5f);
    {
        std::lock_guard<std::mutex> lock(mu);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }));
    EXPECT_EQ(r->bytes().size(), 2000u);
    // Positions 999 and 1000 are the last 'a' and the first 'b', so this shows that the halves
    // join in order with nothing lost or repeated.
    EXPECT_EQ(r->text().substr(999, 2), "ab");
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
}

TEST_F(WebRequestHttp, DroppingARunningRequestReleasesIt) {
    {
        auto r = WebRequest::Get(srv.url("/slow"));
        r->Send();
        eng.Frames(2);
        EXPECT_EQ(WebRequest::ActiveCount(), 1);
    }
    // The request went with its last handle at the end of the block, without Abort and without a
    // frame in between. The frames after this check that the engine keeps running once it is gone.
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
    eng.Frames(2);
}

namespace {

// Watches the body pieces of every request while it lives: the most bytes a request held once a
// piece was kept, and a piece that throws (as a full memory would) for the requests asked for.
struct BodyWatch {
    uint64_t mostKept = 0;
    std::function<bool(const WebRequest&)> throwFor;
    BodyWatch() {
        // The hook is one static slot holding a pointer to this object, so just one watch can be
        // active at a time and it must not be copied or moved.
        WebRequest::onBodyPiece = [this](const WebRequest& r, size_t piece) {
            // Throwing comes before the count is updated, so a refused piece does not count as
            // kept.
            if (throwFor && throwFor(r)) throw std::bad_alloc();
            mostKept = std::max<uint64_t>(mostKept, r.downloadedBytes() + piece);
        };
    }
    ~BodyWatch() { WebRequest::onBodyPiece = nullptr; }
};

// Restores the limit network requests start at when the test ends.
struct DefaultLimit {
    explicit DefaultLimit(uint64_t bytes) { WebRequest::SetDefaultMaxBytes(bytes); }
    ~DefaultLimit() { WebRequest::SetDefaultMaxBytes(saved); }
    // This initializer runs before the constructor's body, so it captures the old limit before the
    // new one is set.
    uint64_t saved = WebRequest::DefaultMaxBytes();
};

}  // namespace

TEST_F(WebRequestHttp, ABodyPastItsLimitEndsTheRequestAsItArrives) {
    // Whole bodies sent at once, plain and gzip; the limit counts the bytes after decoding. A
    // request whose caller sets no limit has the default one (4000 here).
    DefaultLimit defaultLimit(4000);
    // The number in the address is the size of the body, so each case states its own length.
    srv.server().Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // Here the number is the size after decoding. A long run of one byte compresses to very
    // little, so a limit applied to the bytes on the wire would let it through.
    srv.server().Get("/gzip/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(glyph_test::GzipRun(std::stoul(req.matches[1])), "application/octet-stream");
    });
    struct Case {
        std::string path;
        // Zero is a real limit that admits just an empty body; nullopt means set_maxBytes is not
        // called and the default applies.
        std::optional<uint64_t> limit;  // the caller's, when it sets one
        bool ok;
    };
    // The pairs sit on the boundary: 4000 bytes pass a limit of 4000 and 4001 do not. The last two
    // show that a caller's limit replaces the default in both directions, raising it to 5000 or
    // lowering it to 2000.
    const std::vector<Case> cases = {
        {"/bytes/0", 0, true},         {"/bytes/1", 0, false},        {"/bytes/4000", 4000, true},
        {"/bytes/4001", 4000, false},  {"/bytes/304000", 4000, false}, {"/gzip/4000", 4000, true},
        {"/gzip/4001", 4000, false},   {"/gzip/67108864", 4000, false}, {"/gzip/67108864", 0, false},
        {"/bytes/304000", WebRequest::kNoLimit, true},
        {"/bytes/4000", std::nullopt, true}, {"/bytes/4001", std::nullopt, false}, {"/gzip/67108864", std::nullopt, false},
        {"/bytes/4001", 5000, true},   {"/bytes/3000", 2000, false},
    };
    for (const Case& c : cases) {
        const uint64_t limit = c.limit.value_or(4000);
        SCOPED_TRACE(c.path + " limit " + std::to_string(limit) + (c.limit ? "" : " (the default)"));
        // A new watch for each case starts the count at zero, so an earlier, larger body cannot
        // affect the check.
        BodyWatch watch;
        auto r = WebRequest::Get(srv.url(c.path));
        if (c.limit) r->set_maxBytes(*c.limit);
        EXPECT_EQ(r->maxBytes(), limit);
        r->Send();
        ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }, 20000));
        if (c.ok) {
            EXPECT_EQ(r->error(), "");
            // The expected size is the number after the last slash, so /gzip/4000 must yield 4000
            // decoded bytes.
            EXPECT_EQ(r->bytes().size(), std::stoul(c.path.substr(c.path.rfind('/') + 1)));
        } else {
            EXPECT_EQ(r->error(), "The body is larger than the limit of " + std::to_string(limit) + " bytes");
            EXPECT_EQ(r->result(), WebRequest::Result::DataProcessingError);
            EXPECT_TRUE(r->bytes().empty());
            EXPECT_LE(watch.mostKept, limit) << "no more than the limit is ever held";
        }
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(WebRequestHttp, ALimitSetWhileTheBodyArrivesAppliesToTheRest) {
    auto r = WebRequest::Get(srv.url("/halves"));
    r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->downloadedBytes() >= 1000; }));
    // The 1000 bytes already held fit the new limit; the second half would bring the total to 2000
    // and so ends the request.
    r->set_maxBytes(1500);
    {
        std::lock_guard<std::mutex> lock(mu);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }));
    EXPECT_EQ(r->error(), "The body is larger than the limit of 1500 bytes");
}

TEST(WebRequestLocal, AFileLongerThanTheLimitIsNotRead) {
    ScopedEngine eng;
    WriteFile(eng.cache() + "/f.bin", std::string(5000, 'f'));
    // A local file's length is known before it is read: the default network limit does not hold
    // it, only a limit its caller sets.
    EXPECT_EQ(WebRequest::DefaultMaxBytes(), uint64_t{64} << 20) << "the build setting's 64 MiB";
    // Set after the check above, which needs the untouched default. At 100 it is far below the
    // file's 5000 bytes, so the case without a limit would fail if the default applied to local
    // files.
    DefaultLimit defaultLimit(100);
    for (std::optional<uint64_t> limit : {std::optional<uint64_t>(4999), std::optional<uint64_t>(5000),
                                          std::optional<uint64_t>(0), std::optional<uint64_t>()}) {
        auto r = WebRequest::Get(eng.cache() + "/f.bin");
        if (limit) r->set_maxBytes(*limit);
        r->Send();
        eng.Frames(1);
        ASSERT_TRUE(r->isDone());
        // The missing limit is tested first, so the optional is dereferenced only when it holds a
        // value. A limit equal to the length passes; 4999 and 0 fail.
        if (!limit || *limit == 5000) {
            EXPECT_EQ(r->bytes().size(), 5000u);
        } else {
            EXPECT_EQ(r->error(), "The body is larger than the limit of " + std::to_string(*limit) + " bytes");
            EXPECT_TRUE(r->bytes().empty());
        }
    }
}

TEST_F(WebRequestHttp, AnExceptionWhileKeepingTheBodyFailsThatTransferOnly) {
    BodyWatch watch;
    // Picks the request by its address, so the transfer of /headers running alongside keeps its
    // body.
    watch.throwFor = [](const WebRequest& r) { return r.url().find("/hello") != std::string::npos; };
    auto failing = WebRequest::Get(srv.url("/hello"));
    auto other = WebRequest::Get(srv.url("/headers"));
    other->SetRequestHeader("X-Token", "alongside");
    failing->Send();
    other->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return failing->isDone() && other->isDone(); }));
    EXPECT_EQ(failing->error(), "Cannot keep the body: std::bad_alloc");
    EXPECT_EQ(failing->result(), WebRequest::Result::DataProcessingError);
    EXPECT_TRUE(failing->bytes().empty());
    EXPECT_EQ(other->text(), "alongside");

    // Every later transfer works as before.
    watch.throwFor = nullptr;
    // Repeated so that a transfer left in a bad state by the exception would show up in the next
    // ones.
    for (int i = 0; i < 3; ++i) {
        auto later = WebRequest::Get(srv.url("/hello"));
        later->Send();
        ASSERT_TRUE(PumpUntil(eng, [&] { return later->isDone(); }));
        EXPECT_EQ(later->error(), "");
        EXPECT_EQ(later->text(), "hello world");
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST(WebRequestNetwork, ClosedPortFailsToConnect) {
    ScopedEngine eng;
    // A port that was just free: bind, read it, close.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialization leaves the port at 0, which asks the system to pick a free one;
    // getsockname then reads back which it chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);

    // The port is stored in network byte order, so ntohs converts it before it goes into the
    // address.
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x");
    r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }));
    EXPECT_EQ(r->error(), "Cannot connect to destination host");
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
}

TEST(WebRequestNetwork, OnlyHttpSchemesGoToTheNetwork) {
    ScopedEngine eng;
    auto r = WebRequest::Get("ftp://127.0.0.1/x");
    r->Send();
    ASSERT_TRUE(PumpUntil(eng, [&] { return r->isDone(); }));
    EXPECT_NE(r->error(), "");
}

namespace {
class Waiter : public engine::MonoBehaviour {
    GLYPH_OBJECT(Waiter, engine::MonoBehaviour)
public:
    std::string got;
    int resumedFrame = -1;
    // The handle is taken by value, so the coroutine keeps the request alive across the wait even
    // though the caller passes a temporary.
    engine::Routine Fetch(std::shared_ptr<WebRequest> r) {
        r->Send();
        engine::WaitUntil ready{[r] { return r->isDone(); }};
        co_await std::move(ready);
        got = r->text();
        // Recorded after the wait so the test can tell in which frame the routine continued; the
        // initial -1 means it never did.
        resumedFrame = engine::Time::frameCount();
    }
};
}  // namespace

TEST(WebRequestRoutine, RoutineResumesOnceTheReadIsDone) {
    // Also runs after earlier engine resets: the frame hook is installed again in each new world.
    for (int round = 0; round < 2; ++round) {
        ScopedEngine eng;
        WriteFile(eng.cache() + "/f.txt", "contents");
        auto* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
        int startFrame = engine::Time::frameCount();
        w->StartCoroutine(w->Fetch(WebRequest::Get(eng.cache() + "/f.txt")));
        eng.Frames(3);
        EXPECT_EQ(w->got, "contents");
        // Three frames are stepped, but the routine must continue in the first: the read finishes
        // and the waiting routine sees it within the same frame.
        EXPECT_EQ(w->resumedFrame, startFrame + 1);
    }
}
