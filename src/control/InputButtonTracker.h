#pragma once

#include "control/Input.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct InputPoint {
    int32_t x = 0;
    int32_t y = 0;
};

/// An edge that has arrived since the last frame.
struct InputSample {
    int32_t item = 0;
    InputState state = InputState::Released; ///< `Pressed` or `Released`.
    InputPoint position;                     ///< Of the device just before the edge.
    double time = 0.0;                       ///< Seconds of the game clock.
};

/// The buttons of one device. Each changes at most once a frame, so that no press is too short to be seen.
class InputButtonTracker {
public:
    InputButtonTracker(int numItems, float doubleTapSeconds);

    /// An item out of range is ignored.
    void Queue(int item, InputState state, double time);
    void MoveTo(InputPoint point) { latestPosition = point; }

    /// Starts a frame. Two releases make a double tap within `doubleTapDistance` pixels on each axis.
    void Update(int32_t doubleTapDistance);
    /// Starts a frame with everything up and nothing queued.
    void Reset();

    InputState GetState(int item) const;
    bool IsDoubleTap(int item) const { return IsItem(item) && items[static_cast<std::size_t>(item)].doubleTap; }
    InputPoint GetPosition() const { return position; }

private:
    struct Item {
        InputState state = InputState::Released; ///< Until the first frame has aged it to `Up`.
        bool doubleTap = false;
        double releaseTime = -1.0; ///< Of the last release, seconds.
        InputPoint releasePosition;
    };

    bool IsItem(int item) const { return static_cast<std::size_t>(item) < items.size(); }
    void AgeItems();
    void NoteRelease(Item& item, double time, int32_t doubleTapDistance) const;

    std::vector<Item> items;
    std::vector<InputSample> queue;
    InputPoint position; ///< For this frame.
    InputPoint latestPosition;
    float doubleTapLimit = 0.0f; ///< Seconds.
};
