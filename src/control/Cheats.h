#pragma once

/// The cheats and the switches that they throw.
class CCheats {
public:
    static inline bool CheatsUsed = false;        ///< Saved with the game; lowers the criminal rating.
    static inline bool allCarsColourZero = false; ///< Every new vehicle gets paint colour 0.
    static inline bool allCarsColour68 = false;   ///< Every new vehicle gets paint colour 68.
};
