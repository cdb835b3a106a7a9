#pragma once

// The privacy policy and terms, fetched in the player's language.

void legalDocInit();
/// One step per tick.
void legalDocUpdate();
