#pragma once

#include <array>
#include <cstdint>

/// How firmly an event is kept when an entity gets more than four in a frame, by event id 0 to 207: smaller is kept
/// first.
extern const std::array<uint8_t, 208> AudioEventPriority;

/// The pan of a sound by its distance across the listener, in 64ths of its max distance: 0 straight ahead, 63 fully
/// to one side.
extern const std::array<uint8_t, 64> AudioPanTable;

/// The sound group of the player's weapon, by weapon type minus 2, for weapon types 2 to 33.
extern const std::array<uint8_t, 32> WeaponSoundGroups;
