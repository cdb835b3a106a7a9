#pragma once

#include <memory>
#include <string>
#include <string_view>

class iosLinkAccounts;

/// The state of the hand-over to the companion application that links two accounts.
class LinkAccountHolder {
public:
    /// The platform object that opens links in the other application; the host registers one at start-up.
    static void set(std::shared_ptr<iosLinkAccounts> linker) { linkAccounts() = std::move(linker); }
    static const std::shared_ptr<iosLinkAccounts>& get() { return linkAccounts(); }

    static bool isLinkingAccounts() { return linking; }
    static void setLinkingAccounts(bool isLinking) { linking = isLinking; }

    /// Valid until the next setLinkAccountResult.
    static const std::string& linkAccountResult() { return result; }
    static void setLinkAccountResult(std::string_view text) { result = text; }

    /// Tells the service's link flow, then clears the flag. Null means that the player gave up.
    static void onLinkComplete(const char* status);

private:
    static std::shared_ptr<iosLinkAccounts>& linkAccounts() {
        static std::shared_ptr<iosLinkAccounts> linker;
        return linker;
    }

    static inline bool linking = false;
    static inline std::string result;
};
