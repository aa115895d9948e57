#pragma once
// Chooses the host and address family for the socket clients.
#include <string>

enum class AddressFamily { InterNetwork = 2, InterNetworkV6 = 23 };

class IPv6SupportMidleware {
public:
    // newServerIp = serverIp and IPv4, unless GetIPv6 answers "host&&ipv6".
    static void getIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                          AddressFamily& mIPType);
    // Always mHost + "&&ipv4": every socket of this system is made for IPv4 (the port is not used).
    static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
    // The rule getIPType applies to an answer of GetIPv6.
    static void ApplyAnswer(const std::string& answer, std::string& newServerIp, AddressFamily& mIPType);
};
