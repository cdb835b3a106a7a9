#pragma once

// What the game asks of the device it runs on, looked up by `Platform::GetMachineName`. A model
// that the table does not list is newer than the table, and counts as top tier.

#include <cstdint>

/// 30 or 60 frames a second.
int32_t DeviceCaps_GetTargetFrameRate();
/// Factor on the view's content scale.
float DeviceCaps_GetRenderScale();
bool DeviceCaps_DefaultEffectsOn();
bool DeviceCaps_DefaultShadowsOn();
/// 0 to 2.
int32_t DeviceCaps_DefaultDetailLevel();
/// 0 to 2: selects the records of `CDetailSettings`.
int32_t DeviceCaps_DetailTier();
/// How many of a texture's largest mip levels are dropped.
int32_t DeviceCaps_TextureMipSkip();
