#pragma once

// The country list of the sign-up screen, fetched once per run.

void countriesInit();
/// One step per tick.
void countriesUpdate();
