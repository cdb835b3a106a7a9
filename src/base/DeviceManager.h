#pragma once

#include "base/FlagSet.h"
#include "base/Singleton.h"
#include "base/Vector.h"

#include <cstdint>

enum class DeviceButton : uint8_t {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    LeftTrigger = 4,
    RightTrigger = 5,
    LeftShoulder = 6,
    RightShoulder = 7,
    Select = 8,
    Start = 9,
    Extra1 = 10,
    Extra2 = 11,
    DPadUp = 12,
    DPadRight = 13,
    DPadDown = 14,
    DPadLeft = 15,
};

struct InputDeviceState {
    CVector2D leftStick;  ///< -1 to 1 on each axis.
    CVector2D rightStick; ///< -1 to 1 on each axis.
    FlagSet<DeviceButton, 16> buttons;
};

struct InputDevice {
    bool connected = false;
    InputDeviceState state;
    int32_t userValue = 0; ///< The device's number.
};

/// Holds the input device that the first pad reads besides the touch controls and the game controllers.
class cDeviceManager final : public base::cSingleton<cDeviceManager> {
public:
    InputDevice& GetDevice() { return device; }

    /// Clears the device's state unless it is connected. Answers whether it is.
    bool ResetDevice() {
        if (!device.connected) {
            device.state = {};
        }
        return device.connected;
    }

private:
    InputDevice device;
};
