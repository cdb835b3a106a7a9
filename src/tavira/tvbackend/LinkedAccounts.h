#pragma once

// The networks that the player's account is linked with. The service offers no request for them, so a reload
// completes on the next tick with no links.

#include <cstdint>

void linkedAccountsInit();
/// One step per tick: finishes a started reload.
void linkedAccountsUpdate();

/// 0 while busy.
int32_t linkedAccountsStart(int32_t requestType);
bool linkedAccountsIsBusy();
int32_t linkedAccountsGetError();
/// Whether a reload has finished.
bool linkedAccountsReceived();
/// Word `index` (0 to 7) of the first link to the named network ("np", "xbl", "tv", "fb"); null when there is none.
const void* linkedAccountsFind(const char* network, int32_t index);
