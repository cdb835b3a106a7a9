#pragma once

// The networks that the player's account is linked with.

void linkedAccountsInit();
