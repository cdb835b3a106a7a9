#pragma once

// Exchanges the ticket for the short token that the account web site recognises.

void authTokenInit();
/// One step per tick.
void authTokenUpdate();
