#pragma once

#include <string_view>

/// How the account service hands control to its host, and takes it back.
class TaviraDelegate {
public:
    virtual ~TaviraDelegate() = default;

    virtual void signedIn() = 0;
    virtual void signInFailed() = 0;
    /// The player leaves the account screens without signing in.
    virtual void startMainGame() = 0;
    /// The account screens are to come back, in the language of this code.
    virtual void startGui(std::string_view language) = 0;
    virtual bool isGuiActive() const = 0;
};
