/*
 * Turns raw touches and controller button changes into tracked states that the game can query.
 * Host touches carry no finger identity here, so Input_OnHostTouch matches each to a slot by
 * distance and posts events under that slot's index. Input_PostEvent queues these, and those from
 * the controllers, in one tracker per touch or controller, and Input_Update then advances the
 * trackers. The queries for touches read the trackers, not the host slots. Input_AgeHostTouches
 * has to run between updates, or pressed slots never become held and released ones never become
 * free.
 */
#include "control/Input.h"

#include "base/Convert.h"
#include "base/MediaClock.h"
#include "base/Vector.h"
#include "control/InputButtonTracker.h"
#include "display/Display.h"

#include <array>

namespace {

constexpr int kTouchPressKinds = 3;
constexpr int kControllerButtons = 16;
constexpr float kDoubleTapSeconds = 0.25f;
constexpr int kDoubleTapWidthDivisor = 10; ///< Two taps may lie a tenth of the screen's width apart.

constexpr float kSameFingerDistance = 30.0f; ///< Pixels. A finger that lands this near another continues it.
// Also the search radius of FindNearestActiveSlot: a touch this far or farther from each active
// slot matches none.
constexpr float kMaxMatchDistance = 1000.0f; ///< Pixels.
constexpr float kMaxStillSeconds = 30.0f;    ///< After this a touch is taken for one whose end was lost.

struct TouchRecord {
    InputButtonTracker tracker{kTouchPressKinds, kDoubleTapSeconds};
    float force = 0.0f;
};

struct ControllerRecord {
    InputButtonTracker tracker{kControllerButtons, kDoubleTapSeconds};
};

/// A finger as the platform last reported it.
struct HostTouchSlot {
    CVector2D position;
    float force = 0.0f;
    InputState state = InputState::Up;
    float stillTime = 0.0f;              ///< Seconds since it last changed.
    std::array<float, 2> releaseTimes{}; ///< Input-clock seconds of its last two lifts, written in turn.
    int32_t releaseIndex = 0;            ///< The entry that the next lift writes.
};

std::array<TouchRecord, kMaxTouches> touches;
std::array<ControllerRecord, kMaxGamePads> controllers;
std::array<HostTouchSlot, kMaxTouches> hostSlots;
// Stays true once the first Input_Update has run.
bool hasUpdated = false;
bool resetPending = false;
bool forceTouchAvailable = false;
CVector acceleration;

// The cast turns a negative index into a huge one, so a single comparison covers both ends.
TouchRecord* FindTouch(int index) {
    return static_cast<size_t>(index) < touches.size() ? &touches[static_cast<size_t>(index)] : nullptr;
}

// Compares squared distances, so no square root is needed. The limit shrinks with each closer
// slot, and of two equally near slots the one with the lower index wins.
HostTouchSlot* FindNearestActiveSlot(CVector2D position) {
    HostTouchSlot* nearest = nullptr;
    float nearestSquared = kMaxMatchDistance * kMaxMatchDistance;
    for (HostTouchSlot& slot : hostSlots) {
        const float squared = (slot.position - position).LengthSquared();
        if (IsDown(slot.state) && squared < nearestSquared) {
            nearest = &slot;
            nearestSquared = squared;
        }
    }
    return nearest;
}

// A slot that was just released doesn't count as idle. It becomes Up at the next ageing or reset,
// so a new finger can't take it over before then.
HostTouchSlot* FindIdleSlot() {
    for (HostTouchSlot& slot : hostSlots) {
        if (slot.state == InputState::Up) {
            return &slot;
        }
    }
    return nullptr;
}

// The slot has to be an element of hostSlots, because its offset in the array is the touch index.
// Callers set the slot's state first, since the event carries it.
void PostTouchEvent(eInputEvent code, const HostTouchSlot& slot, double time) {
    Input_PostEvent(code, {.device = static_cast<int32_t>(&slot - hostSlots.data()),
                           .x = SaturatingCast<int32_t>(slot.position.x),
                           .y = SaturatingCast<int32_t>(slot.position.y),
                           .force = slot.force,
                           .time = time,
                           .state = slot.state});
}

} // namespace

void Input_PostEvent(eInputEvent code, const InputEventRecord& record) {
    switch (code) {
    case eInputEvent::TouchMoved:
    case eInputEvent::TouchEdge:
        if (TouchRecord* touch = FindTouch(record.device)) {
            if (code == eInputEvent::TouchEdge) {
                // The edge is queued with the event's own time, which dates back to the host's
                // report. Controller buttons are stamped with the clock at the moment of posting
                // instead.
                touch->tracker.Queue(record.item, record.state, record.time);
            }
            touch->tracker.MoveTo({record.x, record.y});
            touch->force = record.force;
        }
        break;
    case eInputEvent::ControllerButtonDown:
    case eInputEvent::ControllerButtonUp:
        if (static_cast<size_t>(record.device) < controllers.size()) {
            const auto state = code == eInputEvent::ControllerButtonDown ? InputState::Pressed : InputState::Released;
            controllers[static_cast<size_t>(record.device)].tracker.Queue(record.item, state, GameClock_GetSeconds());
        }
        break;
    }
}

void Input_Update(bool force) {
    // Only the first unforced call does any work; after that an update has to be forced.
    if (hasUpdated && !force) {
        return;
    }
    hasUpdated = true;

    // On a screen 1920 pixels wide this is 192 pixels.
    const int32_t doubleTapDistance = GetScreenWidth() / kDoubleTapWidthDivisor;
    for (TouchRecord& touch : touches) {
        // A requested reset takes the place of this update for the touches. The controllers'
        // trackers are updated as usual.
        if (resetPending) {
            touch.tracker.Reset();
        } else {
            touch.tracker.Update(doubleTapDistance);
        }
    }
    for (ControllerRecord& controller : controllers) {
        controller.tracker.Update(doubleTapDistance);
    }
    resetPending = false;
}

// Only sets a flag; the trackers are reset by the next Input_Update that isn't skipped.
void Input_RequestReset() {
    resetPending = true;
}

// For an index out of range the outputs are left unwritten, so the result has to be checked first.
bool Input_GetTouchPosition(int touch, int* x, int* y) {
    const TouchRecord* record = FindTouch(touch);
    if (record == nullptr) {
        return false;
    }
    *x = record->tracker.GetPosition().x;
    *y = record->tracker.GetPosition().y;
    return true;
}

InputState Input_GetTouchState(int touch, int kind) {
    const TouchRecord* record = FindTouch(touch);
    return record != nullptr ? record->tracker.GetState(kind) : InputState::Invalid;
}

float Input_GetTouchForce(int touch) {
    const TouchRecord* record = FindTouch(touch);
    return record != nullptr ? record->force : 0.0f;
}

bool Input_IsDoubleTap(int touch) {
    const TouchRecord* record = FindTouch(touch);
    return record != nullptr && record->tracker.IsDoubleTap(0);
}

void Input_OnHostTouch(HostTouchPhase phase, float x, float y, float force, double timestamp) {
    const double time = GameClock_FromEventTime(timestamp);
    const CVector2D position(x, y);

    // For a move or a lift this nearest slot is taken to be the same finger, however far it is
    // within the search radius.
    HostTouchSlot* slot = FindNearestActiveSlot(position);
    // With a finger down at x 100, a touch that begins at x 120 on the same height continues it,
    // while one at x 130 is exactly 30 pixels away and counts as new.
    const bool isNewFinger = phase == HostTouchPhase::Began &&
                             (slot == nullptr || Distance(slot->position, position) >= kSameFingerDistance);
    // When no slot is idle, a new finger takes over the nearest active one. If there is none of
    // those either, the touch is dropped below.
    if (HostTouchSlot* idle = FindIdleSlot(); isNewFinger && idle != nullptr) {
        slot = idle;
    }
    if (slot == nullptr) {
        return;
    }

    if (isNewFinger) {
        slot->state = InputState::Pressed;
    } else if (phase == HostTouchPhase::Ended) {
        slot->state = InputState::Released;
        slot->releaseTimes[static_cast<size_t>(slot->releaseIndex)] = static_cast<float>(GameClock_GetSeconds());
        // Flips between 0 and 1, so the older of the two times is overwritten next.
        slot->releaseIndex ^= 1;
    }
    // Any report restarts the count, even one that changes neither position nor force.
    slot->stillTime = 0.0f;
    // Repeated reports with equal values post nothing. A new finger posts regardless, as its slot
    // may still hold the same values from an earlier one.
    if (isNewFinger || slot->position != position || slot->force != force) {
        slot->position = position;
        slot->force = force;
        // The move goes before the edge because Input_PostEvent queues an edge before it applies
        // the position. The tracker is thus already at the finger when a press is queued.
        PostTouchEvent(eInputEvent::TouchMoved, *slot, time);
    }
    if (isNewFinger || phase == HostTouchPhase::Ended) {
        PostTouchEvent(eInputEvent::TouchEdge, *slot, time);
    }
}

void Input_AgeHostTouches(float seconds) {
    for (HostTouchSlot& slot : hostSlots) {
        // Pressed lasts until this call and then becomes Held; a released slot becomes Up and can
        // be used again.
        slot.state = IsDown(slot.state) ? InputState::Held : InputState::Up;
        slot.stillTime += seconds;
        if (slot.state != InputState::Up && slot.stillTime > kMaxStillSeconds) {
            // Ends the touch by the same path as a real lift, so the tracker gets its release. The
            // slot's own position is passed, which lies at distance 0 in the search.
            Input_OnHostTouch(HostTouchPhase::Ended, slot.position.x, slot.position.y, slot.force,
                              GameClock_GetUptime());
        }
    }
}

void Input_ResetHostTouches() {
    // A finger that is still down will match no slot when it lifts, so it is let go here.
    for (HostTouchSlot& slot : hostSlots) {
        if (IsDown(slot.state)) {
            // Set before posting, so that the event reports a release. The slot then goes straight
            // to Up below, without waiting for the next ageing.
            slot.state = InputState::Released;
            PostTouchEvent(eInputEvent::TouchEdge, slot, GameClock_GetSeconds());
        }
        slot.position = {};
        slot.force = 0.0f;
        slot.state = InputState::Up;
    }
}

void Input_SetForceTouchAvailable(bool available) {
    forceTouchAvailable = available;
}

bool Input_IsForceTouchAvailable() {
    return forceTouchAvailable;
}

void Input_SetAcceleration(float x, float y, float z) {
    acceleration = {x, y, z};
}

void Input_GetAcceleration(float* x, float* y, float* z) {
    *x = acceleration.x;
    *y = acceleration.y;
    *z = acceleration.z;
}
