#include "net/NetworkManager.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "core/BuildSettings.h"

std::string NetworkManager::reachabilityHost = build_settings::kReachabilityHost;

bool NetworkManager::IsInternetAvailable() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int rc = ::getaddrinfo(reachabilityHost.c_str(), nullptr, &hints, &res);
    if (res) ::freeaddrinfo(res);
    if (rc == 0) return true;
    // Failures of the look-up itself answer false; a broken call is raised.
    if (rc == EAI_MEMORY) throw std::bad_alloc();
    if (rc == EAI_BADFLAGS || rc == EAI_SOCKTYPE) throw std::runtime_error(gai_strerror(rc));
    return false;
}
