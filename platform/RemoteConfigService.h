#pragma once
// Stand-in for the remote-configuration service: defaults, a fetch with a cache expiry, the last
// fetch status and activation. The "remote" values are read from "remote_config.json" in the
// writable folder (a JSON object of key -> boolean, number or text), so a person can change a
// switch and see the game react on the next fetch (no file: no remote values; a file that is not a
// JSON object: a failed fetch). Values are kept as texts, as the service does.
// The asynchronous steps run on the service's own thread; their continuations run on the main
// thread. Every request is appended as a JSON line to the analytics record file.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
const char* LastFetchStatusName(LastFetchStatus s);

enum class ValueSource { StaticValue = 0, DefaultValue = 1, RemoteValue = 2 };

// One value, stored as text.
struct ConfigValue {
    std::string text;
    ValueSource Source = ValueSource::StaticValue;

    // "true"/"1"/"yes"/"on" (any case) are true; everything else is false.
    bool BooleanValue() const;
    // The text as a decimal number; 0 when it is not one.
    double DoubleValue() const;
    const std::string& StringValue() const { return text; }
};

// A default as the game gives it.
using ConfigDefault = std::variant<bool, int, double, float, std::string>;
// The text the service stores for a default ("true", "390", "0.9", "0.1", the text itself).
std::string ConfigDefaultText(const ConfigDefault& v);

// The finished fetch, as handed to its continuation.
struct FetchTask {
    bool IsCompleted = true;
};

class RemoteConfigService {
public:
    static void SetDefaultsAsync(std::vector<std::pair<std::string, ConfigDefault>> defaults, std::function<void()> done);
    // Reads the remote file unless a successful fetch is younger than the cache expiry.
    static void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTask)> done);
    static LastFetchStatus lastFetchStatus();
    // Makes the fetched values active; the continuation gets whether anything changed.
    static void ActivateAsync(std::function<void(bool)> done);
    // The active remote value, else the default, else the static value (empty text).
    static ConfigValue GetValue(const std::string& key);

    // "remote_config.json" in the writable folder.
    static std::string FilePath();
    // Parses the remote file's text: a JSON object whose boolean, number and text members become
    // values; other members are skipped. None when the text is not a JSON object.
    static std::optional<std::map<std::string, std::string>> ParseRemoteValues(std::string_view text);

    // Blocks until the service's thread is idle (tests), and forgets everything (tests).
    static void WaitIdle();
    static void ResetForTests();
};

}  // namespace platform
