/*
 * Reads the settings from the environment on every call and caches nothing.
 */
#include "analytics/AnalyticsSettings.h"

#include <cstdlib>

namespace {

constexpr const char* kTrackingIdVariable = "HALDEN_ANALYTICS_TRACKING_ID";
constexpr const char* kCollectAddressVariable = "HALDEN_ANALYTICS_COLLECT_URL";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from null, so an unset variable becomes an empty text.
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string analyticsSettingTrackingId() {
    return Variable(kTrackingIdVariable);
}

std::string analyticsSettingCollectAddress() {
    return Variable(kCollectAddressVariable);
}
