// A countdown driven by the caller's time steps, and the toolkit's millisecond clock.
#pragma once

#include <cstdint>

namespace hal {

/// Counts elapsed time towards a target. The owner sets the target and the delegate directly, and calls update only
/// while the timer runs.
class Timer {
public:
    class TimerDelegate {
    public:
        virtual ~TimerDelegate() = default;
        /// The whole percent of time remaining has changed (100 at the start, 0 at the end).
        virtual void timerProgress(Timer& timer) = 0;
        virtual void timerFinished(Timer& timer) = 0;
    };

    enum State : int32_t {
        STATE_IDLE = 0,
        STATE_RUNNING = 1,
        STATE_FINISHED = 2,
    };

    void start() { state = STATE_RUNNING; }
    /// Finishes the timer and clears the elapsed time; the target stays.
    void reset();
    bool isRunning() const { return state == STATE_RUNNING; }
    /// Whole seconds of the target not yet elapsed.
    int64_t getRemainingSeconds() const;
    /// Seconds; adds at most one whole second per call, so a long step is caught up over later calls.
    void update(float dt);

    float elapsedMilliseconds = 0.0f; ///< Under 1000 in normal use.
    float elapsedSeconds = 0.0f;      ///< 0 to 59.
    float elapsedMinutes = 0.0f;      ///< 0 to 59.
    float elapsedHours = 0.0f;        ///< 0 to 23.
    float elapsedDays = 0.0f;
    float targetMilliseconds = 0.0f; ///< Not counted towards the target.
    float targetSeconds = 0.0f;
    float targetMinutes = 0.0f;
    float targetHours = 0.0f;
    float targetDays = 0.0f;
    int32_t lastPercent = -1;          ///< The whole percent last reported; -1 before the first.
    int32_t state = STATE_IDLE;        ///< A State.
    TimerDelegate* delegate = nullptr; ///< Not owned; may be null.
};

namespace Time {
/// Milliseconds since the clock was first asked; never goes backwards. 0 when no platform clock is registered.
uint64_t getMilliseconds();
} // namespace Time

} // namespace hal
