#pragma once

/// The scan-line look of a camera's picture, with its noise and its photo flash.
class CScanLines {
public:
    static void Render();

    static inline bool flashActive = false;  ///< Set by taking a photo; cleared when the flash has been drawn out.
    static inline bool enabled = false;      ///< Set by the script.
    static inline bool noiseEnabled = false; ///< Likewise: white dots over the picture.
};
