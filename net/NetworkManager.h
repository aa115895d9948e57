#pragma once
// Whether the internet can be reached, by a blocking name look-up of a configured host.
#include <string>

#include "core/MonoSingleton.h"

class NetworkManager : public MonoSingleton<NetworkManager> {
    GLYPH_OBJECT(NetworkManager, engine::MonoBehaviour)
public:
    // True when the look-up of reachabilityHost returns; false when it fails with a resolver
    // error. Blocks the calling thread for as long as the look-up takes.
    bool IsInternetAvailable();

    // The host looked up; defaults to the build setting GLYPH_REACHABILITY_HOST.
    static std::string reachabilityHost;
};
