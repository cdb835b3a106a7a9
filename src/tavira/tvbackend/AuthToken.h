#pragma once

// Exchanges the ticket for the short token that the account web site recognises.

#include <cstdint>

void authTokenInit();
/// One step per tick.
void authTokenUpdate();

/// 0 while busy.
int32_t authTokenStart();
bool authTokenIsBusy();
int32_t authTokenGetError();
/// Null until a request has succeeded, and again after one has failed.
const char* authTokenGet();
