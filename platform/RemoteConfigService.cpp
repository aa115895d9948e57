/*
 * Holds configuration as three key-to-text maps (defaults, fetched, active) behind one mutex.
 * Setting defaults, fetching and activating each post a job to one service thread, which runs them
 * in posting order and hands the continuation to the main thread. A fetch fills the fetched map
 * only; lookups see its values once an activation has copied them to the active map. Because of
 * the job order, an activation posted right after a fetch works on that fetch's outcome.
 */
#include "platform/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "platform/AnalyticsService.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 1 << 20;  // a configuration, not a data set

// Shared by callers and the service thread, so every access goes through mu. hasFetched means that
// fetched holds a result not yet activated.
struct State {
    std::mutex mu;
    std::map<std::string, std::string> defaults, fetched, active;
    bool hasFetched = false;
    LastFetchStatus status = LastFetchStatus::Success;
    // Empty until a fetch succeeds. The steady clock keeps cache ages right when the wall clock is
    // changed.
    std::optional<std::chrono::steady_clock::time_point> lastSuccess;
};

State& S() { return SdkService<State>::Get().state; }
SdkThread& Thread() { return SdkService<State>::Get().thread; }

template <class T>
std::string Shortest(T v) {
    char buf[64];
    // to_chars writes no terminator, so the string is built from the end pointer it returns.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values, which bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// No file: the remote side holds no values (a successful, empty fetch). A file that cannot be read
// or is not a JSON object fails the fetch.
std::optional<std::map<std::string, std::string>> ReadRemoteFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::map<std::string, std::string>{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[4096];
    // The last, partial read sets the fail state, so gcount keeps its bytes: a 5000-byte file
    // gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so an oversized file is given up early instead of being loaded
        // whole.
        if (text.size() > kMaxFileBytes) return std::nullopt;
    }
    return RemoteConfigService::ParseRemoteValues(text);
}

}  // namespace

const char* LastFetchStatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    // Reached only for a value outside the enumeration.
    return "Failure";
}

bool ConfigValue::BooleanValue() const {
    // Blanks are not trimmed here, so " true" is false, whereas DoubleValue accepts " 1 ".
    std::string t = Lower(text);
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

double ConfigValue::DoubleValue() const {
    std::string t = text;
    auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    auto e = t.find_last_not_of(" \t\r\n");
    t = t.substr(b, e - b + 1);
    const char* first = t.data();
    // std::from_chars rejects a leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    double v = 0;
    auto r = std::from_chars(first, t.data() + t.size(), v);
    // The whole trimmed text must be used up: " 2.5 " gives 2.5, but "2.5x" gives 0, as does a
    // number out of range such as "1e999".
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return 0;
    return v;
}

std::string ConfigDefaultText(const ConfigDefault& v) {
    // Each alternative keeps its own type up to the conversion. A float 0.1 widened to double
    // first would come out as "0.10000000149011612" instead of "0.1".
    return std::visit([](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<X, int>) return std::to_string(x);
        else if constexpr (std::is_same_v<X, std::string>) return x;
        else return Shortest(x);  // the shortest text that reads back as the same float or double
    }, v);
}

std::optional<std::map<std::string, std::string>> RemoteConfigService::ParseRemoteValues(std::string_view text) {
    // The final false turns parse exceptions off; bad text yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto& [key, v] : doc.items()) {
        // Integers keep their digits through dump, while floating-point numbers take the shortest
        // form, so 390 becomes "390" and 1.0 becomes "1".
        if (v.is_boolean()) out[key] = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer() || v.is_number_unsigned()) out[key] = v.dump();
        else if (v.is_number_float()) out[key] = Shortest(v.get<double>());
        else if (v.is_string()) out[key] = v.get<std::string>();
    }
    return out;
}

std::string RemoteConfigService::FilePath() {
    const std::string& dir = engine::Application::persistentDataPath();
    // An empty folder gives an empty path, which ReadRemoteFile treats as a missing file.
    return dir.empty() ? std::string() : dir + "/remote_config.json";
}

void RemoteConfigService::SetDefaultsAsync(std::vector<std::pair<std::string, ConfigDefault>> defaults,
                                           std::function<void()> done) {
    nlohmann::json keys = nlohmann::json::array();
    std::map<std::string, std::string> texts;
    for (auto& [k, v] : defaults) {
        keys.push_back(k);
        // With a repeated key the later entry wins, though the analytics record lists the key each
        // time.
        texts[k] = ConfigDefaultText(v);
    }
    AnalyticsService::Record("remote_config", {{"call", "set_defaults"}, {"keys", keys}});
    Thread().Post([texts = std::move(texts), done = std::move(done)]() mutable {
        {
            std::lock_guard<std::mutex> lock(S().mu);
            // Replaces the whole map: a key from an earlier call that is absent from this one
            // loses its default.
            S().defaults = std::move(texts);
        }
        if (done) engine::Engine::PostToMainThread(std::move(done));
    });
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> done) {
    std::string path = FilePath();
    AnalyticsService::Record("remote_config", {{"call", "fetch"}, {"cache_expiration_seconds", cacheExpiration.count()}});
    {
        std::lock_guard<std::mutex> lock(S().mu);
        // Set before posting, so the caller sees Pending at once. Set afterwards, it could
        // overwrite the result of a job that had already finished.
        S().status = LastFetchStatus::Pending;
    }
    Thread().Post([path, cacheExpiration, done = std::move(done)]() mutable {
        auto now = std::chrono::steady_clock::now();
        bool cached;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            // With an expiry of 3600 seconds, a success 600 seconds ago is still fresh. An expiry
            // of 0 makes the test false, which forces a read.
            cached = S().lastSuccess && now - *S().lastSuccess < cacheExpiration;
        }
        std::optional<std::map<std::string, std::string>> values;
        // The file is read without the lock, so GetValue is not held up by the disk.
        if (!cached) values = ReadRemoteFile(path);
        {
            std::lock_guard<std::mutex> lock(S().mu);
            if (cached) {
                // A cache hit counts as success but leaves the fetched map, hasFetched and the
                // time of the last success alone.
                S().status = LastFetchStatus::Success;
            } else if (values) {
                S().fetched = std::move(*values);
                S().hasFetched = true;
                S().status = LastFetchStatus::Success;
                S().lastSuccess = now;
            } else {
                // A failure keeps the values fetched earlier, and since lastSuccess does not move,
                // it does not extend the cache.
                S().status = LastFetchStatus::Failure;
            }
        }
        // The task is marked completed after a failure too; the outcome has to be read from
        // lastFetchStatus.
        if (done) engine::Engine::PostToMainThread([done = std::move(done)] { done(FetchTask{true}); });
    });
}

LastFetchStatus RemoteConfigService::lastFetchStatus() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().status;
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    AnalyticsService::Record("remote_config", {{"call", "activate"}});
    Thread().Post([done = std::move(done)]() mutable {
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            if (S().hasFetched) {
                // Compared before the copy below makes both maps equal. Going from {"a": "1"} to
                // {"a": "2"} reports true; activating again without a new fetch reports false.
                changed = S().active != S().fetched;
                S().active = S().fetched;
                S().hasFetched = false;
            }
        }
        if (done) engine::Engine::PostToMainThread([done = std::move(done), changed] { done(changed); });
    });
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(S().mu);
    // An active value wins even when its text is empty; the default serves only keys missing from
    // the active map.
    if (auto it = S().active.find(key); it != S().active.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

void RemoteConfigService::WaitIdle() { Thread().WaitIdle(); }

void RemoteConfigService::ResetForTests() {
    // Must come before the lock: queued jobs need the same mutex, so waiting while holding it
    // would deadlock, and a job still running could refill the maps after they were cleared.
    WaitIdle();
    std::lock_guard<std::mutex> lock(S().mu);
    S().defaults.clear();
    S().fetched.clear();
    S().active.clear();
    S().hasFetched = false;
    S().status = LastFetchStatus::Success;
    S().lastSuccess.reset();
}

}  // namespace platform
