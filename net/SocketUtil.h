#pragma once
// POSIX socket steps shared by the TCP and KCP clients.
#include <functional>
#include <string>

#include "net/IPv6SupportMidleware.h"

struct addrinfo;

namespace Networks::sockets {

// Text of an errno value.
std::string ErrnoText(int err);

// A new socket of the family (SOCK_STREAM or SOCK_DGRAM), close-on-exec; -1 and error on failure.
int Create(AddressFamily family, int type, std::string& error);

enum class ConnectResult { Connected, Cancelled, Failed };

// The name look-up Connect uses (getaddrinfo's form); tests put a slow one in. Empty: getaddrinfo.
using Resolver = std::function<int(const char* host, const char* service, const ::addrinfo* hints, ::addrinfo** res)>;
void SetResolver(Resolver resolver);

// Resolves host and port for the socket's family and connects it; gives up (Cancelled) as soon as
// cancelled() answers true, also while the name look-up runs (which is then left to finish on its
// own thread and its result dropped). The socket is blocking again afterwards.
ConnectResult Connect(int fd, AddressFamily family, int type, const std::string& host, int port,
                      const std::function<bool()>& cancelled, std::string& error);

// Waits up to ms milliseconds for something to read on fd (or its end or error); false when
// nothing came or the wait was interrupted.
bool WaitReadable(int fd, int ms);

// Sends all bytes (looping on partial sends, no SIGPIPE); false with errno kept on failure.
bool SendAll(int fd, const uint8_t* data, size_t size);

}  // namespace Networks::sockets
