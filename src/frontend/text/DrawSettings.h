#pragma once

/// What the camera and every projection to the screen share.
class CDrawSettings {
public:
    static inline float fieldOfView = 45.0f;       ///< Degrees.
    static inline float aspectRatio = 4.0f / 3.0f; ///< Width over height.

    static void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    /// Takes the display's own shape, or 16:9 under the wide-screen option, and returns it.
    static float UpdateAspectRatio();
};
