#pragma once
// Fixture of the ads, analytics and remote-configuration tests: a fresh engine world with a Lua
// environment, stand-ins reset, frames run until the SDK threads' answers have arrived, and the
// analytics record file read back as JSON.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/FireBaseMono.h"
#include "engine/Application.h"
#include "platform/AdsSdk.h"
#include "platform/AnalyticsService.h"
#include "platform/RemoteConfigService.h"
#include "platform/SocialSdk.h"
#include "tests/support/LuaTest.h"

namespace ads_test {

using engine::LogType;

class AdsTest : public glyph_test::LuaTest {
protected:
    AdsTest() {
        platform::ads::MobileAds::Reset();
        platform::RemoteConfigService::ResetForTests();
        platform::SocialSdk::ResetForTests();
        platform::AnalyticsService::ResetForTests();
        SetRegion("US");
    }
    ~AdsTest() override {
        platform::ads::MobileAds::Reset();
        platform::RemoteConfigService::ResetForTests();
        platform::SocialSdk::ResetForTests();
        platform::AnalyticsService::ResetForTests();
    }

    static void SetRegion(const std::string& code) {
        engine::DeviceInfo d = engine::SystemInfo::info();
        d.region = code;
        engine::SystemInfo::Override(d);
    }

    // Lets every SDK thread finish, then runs one frame to deliver what they handed over.
    void Settle() {
        platform::ads::MobileAds::WaitIdle();
        platform::RemoteConfigService::WaitIdle();
        platform::SocialSdk::WaitIdle();
        eng.Frames(1);
    }
    // Runs frames (letting the SDK threads answer) until done() or a generous limit.
    template <class F>
    bool Until(F done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Settle();
            // The analytics stand-in answers from a thread of its own that Settle cannot wait for.
            if (i > 20) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames of game time (1/60 s each) with the SDK threads answering in between.
    void GameSeconds(float seconds) {
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            platform::ads::MobileAds::WaitIdle();
            eng.Frames(1);
        }
    }

    // Opens the analytics gate and waits for the remote-configuration start to finish.
    void OpenGate() {
        FireBaseMono::Instance();
        ASSERT_TRUE(Until([] { return FireBaseMono::GateOpen() && FireBaseMono::Instance()->ConfigAction; }));
    }

    // The record file's lines of one kind.
    static std::vector<nlohmann::json> Records(const std::string& kind) {
        std::vector<nlohmann::json> out;
        std::ifstream in(platform::AnalyticsService::RecordPath());
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("kind", "") == kind) out.push_back(j);
        }
        return out;
    }
    // Analytics events with the given name.
    static std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& e : Records("event"))
            if (e["name"] == name) out.push_back(e);
        return out;
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (auto& e : Records("event")) out.push_back(e["name"]);
        return out;
    }
    // Social-network SDK records of one call ("app_event", "purchase", ...).
    static std::vector<nlohmann::json> Social(const std::string& call) {
        std::vector<nlohmann::json> out;
        for (auto& e : Records("social"))
            if (e["call"] == call) out.push_back(e);
        return out;
    }
    // A parameter list as the record file holds it, from {name, type, value} triples.
    static nlohmann::json Params(std::initializer_list<std::tuple<const char*, const char*, nlohmann::json>> ps) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& [n, t, v] : ps) list.push_back({{"name", n}, {"type", t}, {"value", v}});
        return list;
    }
};

}  // namespace ads_test
