#pragma once

/// The scan-line look of a camera's picture, with its noise and its photo flash.
class CScanLines {
public:
    static inline bool flashActive = false; ///< Set by taking a photo; cleared when the flash has been drawn out.
};
