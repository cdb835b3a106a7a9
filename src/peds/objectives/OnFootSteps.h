#pragma once

// Small steps shared by the attacks on foot and the search for cover.

#include <cstdint>

class CPed;

namespace onfoot {

/// A random time from low to high inclusive, ms.
uint32_t Between(uint32_t low, uint32_t high);
/// Crouches where the ped stands, until told otherwise.
void Duck(CPed& ped);

} // namespace onfoot
