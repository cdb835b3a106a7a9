#pragma once

// Whether the network that the account service needs can be reached, answered from the machine's own interfaces.

#include <cstdint>
#include <string>
#include <vector>

namespace Desktop {

enum class NetworkStatus : uint8_t {
    NotReachable = 0,
    ViaWiFi = 1, ///< A wired link counts as one.
    ViaMobile = 2,
};

/// The hosts that the service talks to. With none, the network counts as unreachable.
void SetReachabilityHosts(std::vector<std::string> hosts);

/// Cheap enough for every tick and steady: the interfaces are looked at once a second at most, and no name is
/// resolved. A loopback host is always reachable; any other needs an interface that is up and not loopback.
NetworkStatus GetNetworkStatus();

} // namespace Desktop
