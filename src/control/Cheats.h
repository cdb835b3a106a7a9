#pragma once

/// The cheats and the switches that they throw.
class CCheats {
public:
    static inline bool allCarsColourZero = false; ///< Every new vehicle gets paint colour 0.
    static inline bool allCarsColour68 = false;   ///< Every new vehicle gets paint colour 68.
};
