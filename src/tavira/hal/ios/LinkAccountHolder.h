#pragma once

#include <string>
#include <string_view>

/// The state of the hand-over to the companion application that links two accounts.
class LinkAccountHolder {
public:
    static bool isLinkingAccounts() { return linking; }
    static void setLinkingAccounts(bool isLinking) { linking = isLinking; }

    static const std::string& linkAccountResult() { return result; }
    static void setLinkAccountResult(std::string_view text) { result = text; }

    /// Tells the service's link flow. Null means that the player gave up.
    static void onLinkComplete(const char* status);

private:
    static inline bool linking = false;
    static inline std::string result;
};
