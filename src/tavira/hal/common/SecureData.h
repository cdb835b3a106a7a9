// The account service's values that outlive a run: remembered sign-in details, the language, the analytics id.
#pragma once

#include <string>

namespace hal {

/// Each call goes to the registered platform store; without one, reads give false or an empty text.
class SecureData {
public:
    static bool getBool(const char* key);
    static void setBool(const char* key, bool value);
    /// The caller's own copy.
    static std::string getString(const char* key);
    static void setString(const char* key, const char* value);
    /// Writes already reach the store at once; kept for the callers that finish with it.
    static void save();
};

} // namespace hal
