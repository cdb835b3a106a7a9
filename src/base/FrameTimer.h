#pragma once

#include <cstdint>

/// The game's own time. Updated once near the end of each frame, for the next frame's world update. Main thread only.
class CFrameTimer {
public:
    static constexpr float kMsPerStep = 20.0f;
    static constexpr float kStepsPerSecond = 50.0f;

    static inline uint32_t gameTime = 0;          ///< Milliseconds; stands still while paused, at most 60 a frame.
    static inline uint32_t previousGameTime = 0;  ///< `gameTime` before the last update.
    static inline uint32_t unlimitedGameTime = 0; ///< As `gameTime`, without the limit for each frame.
    static inline uint32_t nonPausingTime = 1;    ///< Real milliseconds, paused or not; survives `Reset`.
    static inline uint32_t playTimeBase = 0;      ///< Milliseconds played before the loaded save; survives `Reset`.
    static inline uint32_t frameCounter = 0;
    static inline uint32_t frameTicks = 0; ///< Real time of the last frame in 1/147,456 ms; 0 while paused.

    static inline float timeScale = 1.0f;     ///< Below 1 is slow motion.
    static inline float timeStep = 1.0f;      ///< Scaled frame time in 1/50 s: 0.5 to 3, and 0 while paused.
    static inline float unclampedStep = 1.0f; ///< `timeStep` after the minimum, but before the maximum of 3.
    static inline float unscaledStep = 1.0f;  ///< Frame time in 1/50 s with no scale, minimum or maximum.

    static inline bool userPause = false;     ///< Set by the menu and the pause button.
    static inline bool codePause = false;     ///< Set by the game's own overlays.
    static inline bool externalPause = false; ///< Freezes animation and bone matrices. The game never sets it.
    static inline int32_t frameLimitMode = 0; ///< 1 and 2 hold back on-demand streaming. The game never sets it.
    static inline int32_t suspendCount = 0;   ///< Long operations under way.

    // The timer lies below the effects and the sound, so the host supplies these two.
    /// Whether a photo is being taken, in which case a step below the minimum is kept.
    static inline bool (*isCameraFlashActive)() = nullptr;
    /// Called last by `Reset` with the new game time, to stop the sounds that were timed by the old one.
    static inline void (*onReset)(uint32_t gameTime) = nullptr;

    static void Reset();
    static void Update();

    static void Suspend() { ++suspendCount; }
    static void Resume() { --suspendCount; }
    static void SetUserPause() { userPause = true; }
    static void ClearUserPause() { userPause = false; }
    static void StorePreviousTime() { previousGameTime = gameTime; }

    static bool IsPaused() { return userPause || codePause; }
    static bool IsSlowMotion() { return timeScale < 1.0f; }
    static float TimeStepSeconds() { return timeStep / kStepsPerSecond; }
    /// The time step in whole milliseconds, cut downwards.
    static uint32_t TimeStepMs();
};
