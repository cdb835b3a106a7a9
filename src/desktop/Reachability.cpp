/*
 * Judges reachability from the host list and the state of the network interfaces, without sending
 * anything. GetNetworkStatus walks the hosts and asks for an interface only at one that is not
 * loopback; the scan's answer is kept in globals for a second. No lock guards those globals, so
 * the setter and the getter belong on one thread.
 */
#include "desktop/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

namespace Desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kInterfaceScanInterval = std::chrono::seconds(1);
constexpr std::string_view kLoopbackNames[] = {"localhost", "127.0.0.1", "::1", "[::1]"};

std::vector<std::string> gHosts;
std::optional<Clock::time_point> gLastScan;
bool gInterfaceUp = false;

bool IsLoopbackHost(const std::string& host) {
    for (const std::string_view name : kLoopbackNames) {
        if (host == name) {
            return true;
        }
    }
    return host.starts_with("127.") || host.ends_with(".localhost");
}

bool ScanInterfaces() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface can be listed without an address, so the pointer is checked before its
        // family is read.
        const bool hasAddress = entry->ifa_addr != nullptr &&
                                (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        up = hasAddress && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return up;
}

bool IsInterfaceUp() {
    const Clock::time_point now = Clock::now();
    // The first call scans because no time is stored yet. A failed scan is kept as "down" for the
    // same second.
    if (!gLastScan || now - *gLastScan >= kInterfaceScanInterval) {
        gLastScan = now;
        gInterfaceUp = ScanInterfaces();
    }
    return gInterfaceUp;
}

} // namespace

void SetReachabilityHosts(std::vector<std::string> hosts) {
    gHosts = std::move(hosts);
}

NetworkStatus GetNetworkStatus() {
    if (gHosts.empty()) {
        return NetworkStatus::NotReachable;
    }
    for (const std::string& host : gHosts) {
        if (!IsLoopbackHost(host) && !IsInterfaceUp()) {
            return NetworkStatus::NotReachable;
        }
    }
    return NetworkStatus::ViaWiFi;
}

} // namespace Desktop
