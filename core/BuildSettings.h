#pragma once
// Values fixed when the host is built (cmake/settings.cmake); one place for every built-in key.
namespace build_settings {
extern const char* const kXxteaKey;
extern const char* const kScriptPublicKey;
extern const char* const kDebugBuildVer;
extern const char* const kReachabilityHost;   // NetworkManager
extern const char* const kCountryServiceUrl;  // GetCountry
extern const char* const kStoreWebHost;       // the store page in the remote default UpdatePath
// Script text ciphers: DES key and IV as hexadecimal texts, AES key and IV as texts.
extern const char* const kDesKeyHex;
extern const char* const kDesIvHex;
extern const char* const kAesKey;
extern const char* const kAesIv;
// Device SDK channel and web pages.
extern const char* const kCallBridgeClass;  // Android class of the native call bridge
extern const char* const kCallBridgeEntry;  // its static request entry
extern const char* const kAdaptorHost;      // fallback channel
extern const char* const kDevStartUpUrl;    // development channel
extern const char* const kDevResourceUrl;
extern const char* const kDevDownloadUrl;   // format text, {0} the app version
extern const char* const kFeedbackHost;     // http://<host>:9877/feedback
extern const char* const kPrivacyUserId;
}  // namespace build_settings
