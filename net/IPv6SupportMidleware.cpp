#include "net/IPv6SupportMidleware.h"

#include <exception>

#include "core/Logger.h"
#include "engine/Log.h"

void IPv6SupportMidleware::getIPType(const std::string& serverIp, const std::string& serverPorts,
                                     std::string& newServerIp, AddressFamily& mIPType) {
    mIPType = AddressFamily::InterNetwork;
    newServerIp = serverIp;
    try {
        ApplyAnswer(GetIPv6(serverIp, serverPorts), newServerIp, mIPType);
    } catch (const std::exception& e) {
        newServerIp = serverIp;
        mIPType = AddressFamily::InterNetwork;
        Logger::LogError(std::string("getIPType err : ") + e.what() + "\n" + engine::Debug::StackTrace());
    }
}

std::string IPv6SupportMidleware::GetIPv6(const std::string& mHost, const std::string& mPort) { return mHost + "&&ipv4"; }

void IPv6SupportMidleware::ApplyAnswer(const std::string& answer, std::string& newServerIp, AddressFamily& mIPType) {
    if (answer.empty()) return;
    auto sep = answer.find("&&");
    if (sep == std::string::npos) return;
    std::string host = answer.substr(0, sep);
    std::string rest = answer.substr(sep + 2);
    std::string kind = rest.substr(0, rest.find("&&"));
    if (kind == "ipv6") {
        newServerIp = host;
        mIPType = AddressFamily::InterNetworkV6;
    }
}
