#pragma once

// Links the account with a console network's account through the account web site.

void accountLinkInit();
/// One step per tick.
void accountLinkUpdate();
/// The account was signed in elsewhere: a waiting link ends as cancelled.
void accountLinkRemoteCancel();
