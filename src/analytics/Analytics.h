#pragma once

#include <cstdint>
#include <string>

/// One event, as a hit for the analytics service.
class GAEventTracking {
public:
    GAEventTracking(const std::string& category, const std::string& action);
    GAEventTracking(const std::string& category, const std::string& action, int32_t value);
    GAEventTracking(const std::string& category, const std::string& action, const std::string& label);
};

/// The game's analytics client.
class NTRGAnalytics {
public:
    static NTRGAnalytics& instance();

    void queueAction(const GAEventTracking& action);
};
