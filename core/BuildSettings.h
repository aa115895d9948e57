#pragma once
// Values fixed when the host is built (cmake/settings.cmake); one place for every built-in key.
namespace build_settings {
extern const char* const kXxteaKey;
extern const char* const kScriptPublicKey;
extern const char* const kDebugBuildVer;
extern const char* const kReachabilityHost;   // NetworkManager
extern const char* const kCountryServiceUrl;  // GetCountry
}  // namespace build_settings
