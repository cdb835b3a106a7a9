#pragma once

#include <cstdint>

/// The scan-line look of a camera's picture, with its noise and its photo flash. Each runs under its own flag, so
/// the 2D pass calls Render in every frame.
class CScanLines {
public:
    static constexpr uint32_t kFlashFrames = 20;     ///< Frames during which the game time stands still.
    static constexpr uint32_t kFlashDrawnFrames = 9; ///< The first of them draw the white flash.

    /// Clears the three flags, at level start.
    static void Clear();
    /// The photo camera took a picture.
    static void StartFlash();
    static void Render();
    /// The grey of the flash quad in the given frame of the flash (1 to 9).
    static uint8_t FlashGrey(uint32_t counter);
    /// The top edge of the green band on the 448-line screen.
    static int GreenBandTop(uint32_t gameTimeMs);

    static inline bool flashActive = false;  ///< Set by taking a photo; cleared when the flash has been drawn out.
    static inline bool enabled = false;      ///< Set by the script.
    static inline bool noiseEnabled = false; ///< Likewise: white dots over the picture.
    static inline uint32_t flashCounter = 0; ///< Frames of the flash so far.
    static inline uint8_t phase = 0;         ///< 0 or 1: which line of a band is lit.
};
