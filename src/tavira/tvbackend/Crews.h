#pragma once

// The player's crews. No request of them is ever advanced.

void crewsInit();
