/*
 * Keeps the callbacks together with whether the memory is available, so that one registered late
 * still hears of it.
 */
#include "render/scene/VolatileCallbackList.h"

VolatileCallbackList gVolatileCallbacks;

void VolatileCallbackList::Register(Callback callback) {
    callbacks.push_back(callback);
    if (available) {
        callback(eVolatileCallbackState::Available);
    }
}

void VolatileCallbackList::Notify(bool restored) {
    // Set before the calls, so that a callback registered during them hears at once.
    available = true;
    held = false;
    // A callback may register another, which has then been told already.
    const std::vector<Callback> listeners = callbacks;
    for (const Callback& callback : listeners) {
        callback(restored ? eVolatileCallbackState::Restored : eVolatileCallbackState::Available);
    }
}
