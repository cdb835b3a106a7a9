/*
 * Replays the edges queued since the last frame into one state per item. Queue stamps each edge
 * with the latest position. Update first ages the states, then applies the edges in order, and
 * leaves the rest of the queue for the next frame when an item would change twice. GetPosition
 * then answers with the position that belongs to the edges applied.
 */
#include "control/InputButtonTracker.h"

#include <cstdlib>

InputButtonTracker::InputButtonTracker(int numItems, float doubleTapSeconds)
    : items(static_cast<size_t>(numItems)), doubleTapLimit(doubleTapSeconds) {}

void InputButtonTracker::Queue(int item, InputState state, double time) {
    if (IsItem(item)) {
        queue.push_back({item, state, latestPosition, time});
    }
}

InputState InputButtonTracker::GetState(int item) const {
    return IsItem(item) ? items[static_cast<size_t>(item)].state : InputState::Invalid;
}

void InputButtonTracker::AgeItems() {
    for (Item& item : items) {
        item.state = IsDown(item.state) ? InputState::Held : InputState::Up;
        item.doubleTap = false;
    }
}

void InputButtonTracker::NoteRelease(Item& item, double time, int32_t doubleTapDistance) const {
    // The subtraction is done in 64 bits, so that positions far apart cannot overflow it.
    item.doubleTap = time - item.releaseTime < doubleTapLimit &&
                     std::abs(int64_t{position.x} - item.releasePosition.x) < doubleTapDistance &&
                     std::abs(int64_t{position.y} - item.releasePosition.y) < doubleTapDistance;
    item.releaseTime = time;
    item.releasePosition = position;
}

void InputButtonTracker::Update(int32_t doubleTapDistance) {
    AgeItems();
    for (auto sample = queue.begin(); sample != queue.end(); ++sample) {
        Item& item = items[static_cast<size_t>(sample->item)];
        if (IsDown(sample->state) == IsDown(item.state)) {
            continue;
        }
        // A press and a release queued together take two updates: the first gives Pressed, the
        // next ages it to Held and then gives Released.
        if (item.state == InputState::Pressed || item.state == InputState::Released) {
            // It has changed in this frame already, so an earlier sample exists. The rest wait for the next frame.
            position = (sample - 1)->position;
            queue.erase(queue.begin(), sample);
            return;
        }
        item.state = sample->state;
        if (item.state == InputState::Released) {
            NoteRelease(item, sample->time, doubleTapDistance);
        }
    }
    queue.clear();
    position = latestPosition;
}

void InputButtonTracker::Reset() {
    for (Item& item : items) {
        item.state = InputState::Up;
        item.doubleTap = false;
    }
    queue.clear();
    position = latestPosition;
}
