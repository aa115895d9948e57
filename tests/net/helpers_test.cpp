#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "tests/support/Testing.h"
#include "net/GetCountry.h"
#include "net/IPv6SupportMidleware.h"
#include "net/NetworkManager.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/LocalHttpServer.h"

using engine::testing::LogCapture;
using engine::testing::ScopedEngine;

TEST(IPv6SupportMidleware, AnswersDecideHostAndFamily) {
    EXPECT_EQ(IPv6SupportMidleware::GetIPv6("example", "80"), "example&&ipv4");
    std::string host;
    AddressFamily family = AddressFamily::InterNetworkV6;
    IPv6SupportMidleware::getIPType("example", "80", host, family);
    EXPECT_EQ(host, "example");
    EXPECT_EQ(family, AddressFamily::InterNetwork);

    struct Case { const char* answer; const char* host; AddressFamily family; } cases[] = {
        {"host6&&ipv6", "host6", AddressFamily::InterNetworkV6},
        {"host6", "in", AddressFamily::InterNetwork},
        {"host6&&ipv4", "in", AddressFamily::InterNetwork},
        {"host6&&IPV6", "in", AddressFamily::InterNetwork},
        {"", "in", AddressFamily::InterNetwork},
    };
    for (auto& c : cases) {
        std::string h = "in";
        AddressFamily f = AddressFamily::InterNetwork;
        IPv6SupportMidleware::ApplyAnswer(c.answer, h, f);
        EXPECT_EQ(h, c.host) << c.answer;
        EXPECT_EQ(f, c.family) << c.answer;
    }
}

TEST(NetworkManager, ReachabilityFollowsTheNameLookup) {
    ScopedEngine eng;
    std::string saved = NetworkManager::reachabilityHost;
    NetworkManager::reachabilityHost = "localhost";
    EXPECT_TRUE(NetworkManager::Instance()->IsInternetAvailable());
    NetworkManager::reachabilityHost = "bad..name";  // refused by the resolver, no query is sent
    EXPECT_FALSE(NetworkManager::Instance()->IsInternetAvailable());
    NetworkManager::reachabilityHost = saved;
}

namespace {
bool Pump(ScopedEngine& eng, const std::function<bool()>& done) {
    return net_test::PumpUntil([&] { eng.Frames(1); }, done);
}
}  // namespace

TEST(GetCountry, ParsesTheReplyAndLogsEachOutcome) {
    glyph_test::LocalHttpServer srv;
    srv.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"success","countryCode":"NZ","lat":-41.5,"extra":1})", "application/json");
    });
    srv.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    srv.server().Get("/bad", [](const httplib::Request&, httplib::Response& res) { res.set_content("{nope", "application/json"); });
    srv.Start();

    ScopedEngine eng;
    LogCapture log;
    auto* ok = engine::GameObject::Create("c1")->AddComponent<GetCountry>();
    ok->IpUri = srv.url("/json");
    ASSERT_TRUE(Pump(eng, [&] { return ok->mCountryInfo != nullptr; }));
    EXPECT_EQ(ok->mCountryInfo->status, "success");
    EXPECT_EQ(ok->mCountryInfo->countryCode, "NZ");
    EXPECT_FLOAT_EQ(ok->mCountryInfo->lat, -41.5f);
    EXPECT_EQ(ok->mCountryInfo->country, "");
    EXPECT_FLOAT_EQ(ok->mCountryInfo->lon, 0.0f);
    EXPECT_EQ(log.count(engine::LogType::Log, "json:\nReceived: {\"status\""), 1);

    auto* gone = engine::GameObject::Create("c2")->AddComponent<GetCountry>();
    gone->IpUri = srv.url("/gone");
    ASSERT_TRUE(Pump(eng, [&] { return log.contains("gone: HTTP Error: HTTP/1.1 404 Not Found"); }));
    EXPECT_EQ(gone->mCountryInfo, nullptr);

    auto* refused = engine::GameObject::Create("c3")->AddComponent<GetCountry>();
    refused->IpUri = "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/json";
    ASSERT_TRUE(Pump(eng, [&] { return log.contains("json: Error: Cannot connect to destination host"); }));

    auto* bad = engine::GameObject::Create("c4")->AddComponent<GetCountry>();
    bad->IpUri = srv.url("/bad");
    ASSERT_TRUE(Pump(eng, [&] { return log.count(engine::LogType::Log, "bad:\nReceived: {nope") == 1; }));
    eng.Frames(2);
    EXPECT_EQ(bad->mCountryInfo, nullptr) << "a malformed reply ends the routine";
}

TEST(GetCountry, RepliesOfTheWrongShapeAreRefusedNotConverted) {
    EXPECT_FLOAT_EQ(CountryInfo::FromJson(R"({"lat": 12.5})").lat, 12.5f);
    for (const char* reply : {R"({"lat": 1e300})", R"({"lon": -1e39})", R"({"status": 5})", "{nope"})
        EXPECT_ANY_THROW(CountryInfo::FromJson(reply)) << reply;
}
