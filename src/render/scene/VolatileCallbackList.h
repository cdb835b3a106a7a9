#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum class eVolatileCallbackState : int32_t {
    Available = 0, ///< Allocate the buffers.
    Releasing = 1, ///< Give them up.
    Released = 2,  ///< Give them up.
    Restored = 3,  ///< Allocate them again.
};

/// Tells the holders of large buffers that can be rebuilt when there is memory for them.
class VolatileCallbackList {
public:
    using Callback = std::function<void(eVolatileCallbackState)>;

    /// When the memory is available already, the callback hears so at once.
    void Register(Callback callback);
    /// Makes the memory available and tells every callback, in the order they were registered.
    void Notify(bool restored);
    bool IsAvailable() const { return available; }

    bool held = false; ///< Someone else has the memory.

private:
    bool available = false;
    std::vector<Callback> callbacks;
};

extern VolatileCallbackList gVolatileCallbacks;
