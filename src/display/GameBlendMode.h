#pragma once

#include <cstdint>

/// How the game blends a draw. These are also the passes of the draw lists, which are drawn in this order.
enum class EGameBlendMode : int32_t {
    None = 0, ///< Changes no state.
    Opaque = 1,
    OpaqueLate = 2,
    Fading = 3,   ///< As Alpha in a draw list; changes no state for ordinary draws.
    Alpha = 4,    ///< With depth writes.
    Additive = 5, ///< Without depth writes, as are those below.
    AlphaNoWrite = 6,
    AdditiveAlpha = 7,
};

/// The mode last set, by the game or by a draw list that began a pass.
inline EGameBlendMode gGameBlendMode = EGameBlendMode::None;
