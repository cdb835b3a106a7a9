#pragma once

#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>

/// Scrolls the credits over the running game. They are a mission block of the game text, "CRED01" and on, whose
/// keys "CRss_ll" number the sections and their lines from 1.
class CCreditsRoll {
public:
    static constexpr size_t kMaxLines = 1000;

    static void Init();
    static void Stop();
    static void Render();
    static void Start(int part);
    static bool IsFinished() { return !running; }
    /// Prints one line `y` units below the start of the list, and returns the height that it took; 0 off screen.
    static int32_t DrawLine(const TextChar* text, float y, float scaleX, float scaleY, float scroll);

    static inline bool running = false;
    static inline float scroll = 0.0f; ///< Screen units that the list has moved up.
    static inline int32_t block = 0;   ///< The section being walked.
    /// The height of each line when it was last on the screen, so that lines below one that has left keep their place.
    static inline std::array<int32_t, kMaxLines> lineHeights = {};
};
