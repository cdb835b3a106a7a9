#pragma once

// Links the account with a console network's account through the account web site: read the links, get a token,
// show the site's linking page unless already linked, wait for its answer, read the links again.

#include <cstdint>
#include <string>

/// The networks that `accountLinkStart` and `accountLinkIsLinked` name.
enum TvLinkType : int32_t {
    kTvLinkPlayNetwork = 1, ///< "np"
    kTvLinkLiveNetwork = 2, ///< "xbl"
    kTvLinkTavira = 3,      ///< "tv"; no link runs for it
    kTvLinkFacebook = 4,    ///< "fb"; its link has no steps
};

void accountLinkInit();
/// One step per tick.
void accountLinkUpdate();

/// 0 while busy; otherwise 1, and an unknown type leaves the module idle.
int32_t accountLinkStart(int32_t linkType);
bool accountLinkIsBusy();
/// 0 linked, -7 cancelled, -9 failed.
int32_t accountLinkGetError();

/// The linking page's address, waiting to be opened outside the game.
bool accountLinkHasAddress();
void accountLinkClearAddress();
const std::string& accountLinkGetAddress();

/// The page's answer through the application's link callback: "SUCCESS", "CANCEL" (or null) or "FAILED". Always 1.
int32_t accountLinkCallback(const char* result);
/// The account was signed in elsewhere: a waiting link ends as cancelled.
void accountLinkRemoteCancel();
/// Whether the last read of the player's links holds that network; no until the links have been read.
bool accountLinkIsLinked(int32_t linkType);
