// Remote configuration: the getters before the defaults, with the defaults and after a fetch of
// the JSON file in the writable folder; the settings update; failed fetches and the gate.
#include <cmath>
#include <fstream>
#include <limits>

#include "ads/FireBaseMono.h"
#include "core/BuildSettings.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using engine::LogType;

// Follows one remote value through its three sources: fixed answers before the defaults are set,
// the default table, and the JSON file once a fetch has been activated. Creating the FireBaseMono
// instance starts the chain; when the gate opens, the defaults are set and a fetch runs, and a
// successful fetch raises ConfigAction, calls OnConfigActive and logs the settings. The file
// therefore has to be written before the gate opens, and a callback set before then, to take part
// in the first fetch.
class RemoteConfig : public ads_test::AdsTest {
protected:
    static void WriteRemote(const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the whole text is in the
        // file before a fetch can read it. An earlier file is replaced.
        std::ofstream(platform::RemoteConfigService::FilePath(), std::ios::binary) << text;
    }
    FireBaseMono* fb() { return FireBaseMono::Instance(); }
};

TEST_F(RemoteConfig, GettersBeforeTheDefaultsAnswerFixedValuesForEveryKey) {
    FireBaseMono* f = fb();
    // The size is asserted first because the loop below would pass without checking anything if
    // the table were empty.
    ASSERT_EQ(f->DefaultRemoteConfig.size(), 21u);
    for (auto& [key, value] : f->DefaultRemoteConfig) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(f->GetConfigBool(key));
        // Numbers answer 1 and not 0 until the defaults are set; the default for InAd_Gap_Time,
        // for example, would be 390.
        EXPECT_EQ(f->GetConfigInt(key), 1);
        EXPECT_EQ(f->GetConfigDouble(key), 1.0);
        EXPECT_EQ(f->GetConfigString(key), "");
        // The raw value is not asked for while the analytics gate is closed.
        EXPECT_EQ(f->GetConfigValue(key).Source, platform::ValueSource::StaticValue);
    }
    EXPECT_FALSE(f->GetFirebaseRemoteConfigEnabled());
}

TEST_F(RemoteConfig, DefaultsOnlyGiveTheTableAndTheSettingsUpdateLogsTenKeysInOrder) {
    int activations = 0;
    bool configActionSeen = false;
    // Copies ConfigAction at the moment of the call, which shows that the flag is raised before
    // the callback runs. Reading it after OpenGate could not tell the order.
    fb()->OnConfigActive = [&] {
        ++activations;
        configActionSeen = fb()->ConfigAction;
    };
    OpenGate();
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(configActionSeen);
    EXPECT_TRUE(fb()->GetFirebaseRemoteConfigEnabled());
    EXPECT_EQ(fb()->GetConfigInt("InAd_Gap_Time"), 390);
    EXPECT_EQ(fb()->GetConfigDouble("AdPaidFactor"), 0.9);
    EXPECT_TRUE(fb()->GetConfigBool("ShowFacebookAD"));
    const std::string storePage =
        std::string("https://") + build_settings::kStoreWebHost + "/store/apps/details?id=io.quillmoor.glyphswap.basic";
    EXPECT_EQ(fb()->GetConfigString("UpdatePath"), storePage);
    EXPECT_EQ(fb()->GetConfigValue("Fst_InAd_Level").Source, platform::ValueSource::DefaultValue);

    std::vector<std::string> settings;
    // Keeps the log lines of the form "name = value", so that the comparison covers both the ten
    // settings and their order.
    for (auto& m : log.messages(LogType::Log))
        if (m.find(" = ") != std::string::npos) settings.push_back(m);
    EXPECT_EQ(settings, (std::vector<std::string>{
                            "Enable_InApp_Evaluate = True", "Enable_Start_OpenAppAd = False", "Enable_Close_InterAd = False",
                            "EnableUpdateTips = False", "EnableFouceUpdate = False", "EnableMaxMistakeAd = True",
                            "UpdatePath = " + storePage,
                            "InAd_Gap_Time = 390", "Fst_InAd_Level = 5", "TaichiAd_value = 0.1"}));
    std::vector<std::pair<std::string, std::string>> props;
    // Each activation sets these four properties, in this order. Other tests here rely on it: 8
    // records mean two activations, and index 0 is EnableEnterPuzzleAd.
    for (auto& p : Records("user_property")) props.emplace_back(p["name"], p["value"]);
    EXPECT_EQ(props, (std::vector<std::pair<std::string, std::string>>{
                         {"EnableEnterPuzzleAd", "False"}, {"EnableLevelLayer", "True"}, {"Fst_InAd_Level", "5"}, {"InAd_Gap_Time", "390"}}));
    auto fetch = Records("remote_config");
    ASSERT_GE(fetch.size(), 3u);
    EXPECT_EQ(fetch[1]["call"], "fetch");
    // The cache time is given in seconds: 12 hours are 43200.
    EXPECT_EQ(fetch[1]["cache_expiration_seconds"], 12 * 3600);
}

TEST_F(RemoteConfig, RemoteValuesFromTheFileWinAfterAFetchAndConvertSoundly) {
    // Covers the conversions: 2.9 and -2.9 are cut towards zero to 2 and -2, 1e12 is held at the
    // largest int, and the text "NaN" reads as 0. Both true and the text "1" read as true.
    WriteRemote(R"({"InAd_Gap_Time": 2.9, "Fst_InAd_Level": -2.9, "ADShowLevel": 1e12, "PlayHangMan": "NaN",
                    "EnableEnterPuzzleAd": true, "Enable_Close_InterAd": "1", "UpdatePath": "https://example.org/app",
                    "AdPaidFactor": 0.5, "EnableFirstGuide": [1, 2]})");
    OpenGate();
    FireBaseMono* f = fb();
    EXPECT_EQ(f->GetConfigInt("InAd_Gap_Time"), 2);
    EXPECT_EQ(f->GetConfigInt("Fst_InAd_Level"), -2);
    EXPECT_EQ(f->GetConfigInt("ADShowLevel"), std::numeric_limits<int>::max());
    EXPECT_EQ(f->GetConfigInt("PlayHangMan"), 0);
    EXPECT_TRUE(f->GetConfigBool("EnableEnterPuzzleAd"));
    EXPECT_TRUE(f->GetConfigBool("Enable_Close_InterAd"));
    EXPECT_EQ(f->GetConfigString("UpdatePath"), "https://example.org/app");
    EXPECT_EQ(f->GetConfigDouble("AdPaidFactor"), 0.5);
    EXPECT_TRUE(f->GetConfigBool("EnableFirstGuide"));  // a list is no value: the default stays
    EXPECT_EQ(f->GetConfigValue("AdPaidFactor").Source, platform::ValueSource::RemoteValue);
    EXPECT_TRUE(log.contains("Enable_Close_InterAd = True"));
    EXPECT_TRUE(log.contains("InAd_Gap_Time = 2"));
    EXPECT_EQ(Records("user_property")[0]["value"], "True");

    // Within the 12-hour cache a new fetch keeps the values fetched before.
    WriteRemote(R"({"InAd_Gap_Time": 77})");
    f->FetchDataAsync();
    // The values of the first fetch would also be there before the second one ends, so the test
    // waits for the second set of four properties before it looks at the number.
    ASSERT_TRUE(Until([&] { return Records("user_property").size() == 8; }));
    EXPECT_EQ(f->GetConfigInt("InAd_Gap_Time"), 2);

    struct Case {
        double in;
        int out;
    };
    // Converting a double outside the range of int is undefined in C++, so the value must be
    // limited first. -2147483648.5 lies just below the smallest int and gives that smallest int;
    // NaN, which compares with nothing, gives 0.
    for (Case c : {Case{2.9, 2}, Case{-2.9, -2}, Case{std::nan(""), 0}, Case{1e300, std::numeric_limits<int>::max()},
                   Case{-1e300, std::numeric_limits<int>::min()}, Case{-2147483648.5, std::numeric_limits<int>::min()},
                   Case{INFINITY, std::numeric_limits<int>::max()}})
        EXPECT_EQ(FireBaseMono::ClampToInt(c.in), c.out) << c.in;
}

TEST_F(RemoteConfig, AFailedFetchLogsItsStatusAndTheNextSuccessfulOneActivates) {
    // Text that cannot be parsed makes the whole fetch fail; it does not count as a file without
    // values.
    WriteRemote("{ not json");
    int activations = 0;
    fb()->OnConfigActive = [&] { ++activations; };
    FireBaseMono::Instance();
    ASSERT_TRUE(Until([&] { return log.contains("was unsuccessful"); }));
    EXPECT_EQ(log.count(LogType::Error, "FetchComplete was unsuccessful\nLastFetchStatus: Failure"), 1);
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(fb()->ConfigAction);
    EXPECT_EQ(fb()->GetConfigInt("InAd_Gap_Time"), 390);  // the defaults answer

    WriteRemote(R"({"InAd_Gap_Time": 45})");
    fb()->FetchDataAsync();
    // The failed fetch does not start the 12-hour cache, so this one reads the file again at once
    // and gets 45.
    ASSERT_TRUE(Until([&] { return activations == 1; }));
    EXPECT_TRUE(fb()->ConfigAction);
    EXPECT_EQ(fb()->GetConfigInt("InAd_Gap_Time"), 45);
}

TEST_F(RemoteConfig, WithTheGateClosedNothingIsAskedOfTheService) {
    // The status is set before the instance exists, because creating it starts the dependency
    // check.
    platform::AnalyticsService::SetDependencyStatus(platform::DependencyStatus::UnavailableUpdating);
    FireBaseMono::Instance();
    ASSERT_TRUE(Until([&] { return log.contains("Could not resolve"); }));
    // Asking for a fetch by hand does not get round the gate either: no call is recorded, and the
    // defaults stay unset, so the int below is the fixed 1 and not 390.
    fb()->FetchDataAsync();
    Settle();
    EXPECT_TRUE(Records("remote_config").empty());
    EXPECT_EQ(fb()->GetConfigValue("InAd_Gap_Time").StringValue(), "");
    EXPECT_EQ(fb()->GetConfigInt("InAd_Gap_Time"), 1);
}

TEST_F(RemoteConfig, ScriptsReadValuesAndSetTheActivationCallback) {
    WriteRemote(R"({"EnableLevelLayer": false})");
    // No frame runs between creating the instance and the asserts, so the script still sees the
    // fixed values. The callback is set in the same chunk and is thus in place before the first
    // activation.
    env->DoString(R"(
        fb = CS.FireBaseMono.Instance
        assert(fb:GetConfigInt("InAd_Gap_Time") == 1 and fb:GetConfigString("UpdatePath") == "")
        assert(fb:GetFirebaseRemoteConfigEnabled() == false and fb.ConfigAction == false)
        fb.OnConfigActive = function() sawAction = fb.ConfigAction end
    )");
    ASSERT_TRUE(Until([&] { return env->GetGlobal<bool>("sawAction"); }));
    // Lua reads StringValue, BooleanValue and Source as fields, without a call, and sees the
    // source as a number; 2 is a value from the remote file.
    env->DoString(R"(
        assert(fb:GetConfigBool("EnableLevelLayer") == false)
        assert(fb:GetConfigDouble("AdPaidFactor") == 0.9)
        local v = fb:GetConfigValue("EnableLevelLayer")
        assert(v.StringValue == "false" and v.BooleanValue == false and v.Source == 2)
        fb:FetchDataAsync()
    )");
    EXPECT_NE(Fails("CS.FireBaseMono.Instance:GetConfigint('x')").find("GetConfigint"), std::string::npos);
}

TEST(RemoteConfigFile, ParsesObjectsOnlyAndKeepsScalarMembers) {
    using platform::RemoteConfigService;
    // Valid JSON is not enough: a list is refused, as are an empty text and an object that is cut
    // off. The result is then empty, which differs from an object without members.
    EXPECT_FALSE(RemoteConfigService::ParseRemoteValues("[1,2]"));
    EXPECT_FALSE(RemoteConfigService::ParseRemoteValues(""));
    EXPECT_FALSE(RemoteConfigService::ParseRemoteValues("{\"a\": 1"));
    auto v = RemoteConfigService::ParseRemoteValues(R"({"a": 1, "b": 0.25, "c": "x", "d": false, "e": null, "f": {}})");
    ASSERT_TRUE(v);
    // Scalars are kept as text. The null and the nested object are left out, so their keys fall
    // back to the defaults.
    EXPECT_EQ(*v, (std::map<std::string, std::string>{{"a", "1"}, {"b", "0.25"}, {"c", "x"}, {"d", "false"}}));
    // The float is written with the fewest digits that give it back. Widened to double first, it
    // would come out as 0.10000000149.
    EXPECT_EQ(platform::ConfigDefaultText(0.1f), "0.1");
    EXPECT_EQ(platform::ConfigDefaultText(0.9), "0.9");
    EXPECT_EQ((platform::ConfigValue{" 12 ", {}}).DoubleValue(), 12);
    // The whole text must be a number apart from blanks around it; "12abc" gives 0 and not the
    // leading 12.
    EXPECT_EQ((platform::ConfigValue{"12abc", {}}).DoubleValue(), 0);
}

}  // namespace
