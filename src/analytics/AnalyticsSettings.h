// Where the analytics client sends its hits, read from the environment. Neither has a built-in value: with either
// unset, no hit is sent.
#pragma once

#include <string>

/// The property's tracking id, such as "UA-12345678-01". HALDEN_ANALYTICS_TRACKING_ID.
std::string analyticsSettingTrackingId();
/// The whole address that hits are posted to, such as "https://collect.example.net/collect".
/// HALDEN_ANALYTICS_COLLECT_URL.
std::string analyticsSettingCollectAddress();
