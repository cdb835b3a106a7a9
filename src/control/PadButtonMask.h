#pragma once

#include <cstdint>

/// The pad's buttons as the touch controls press them; any combination is a value.
enum class ePadButtonMask : uint32_t {
    None = 0,
    DPadUp = 0x1,
    DPadDown = 0x2,
    DPadLeft = 0x4,
    DPadRight = 0x8,
    ButtonY = 0x10,
    ButtonA = 0x20,
    ButtonX = 0x40,
    ButtonB = 0x80,
    LeftShoulder1 = 0x100,
    LeftShoulder2 = 0x200,
    RightShoulder1 = 0x400,
    RightShoulder2 = 0x800,
    Extra1 = 0x1000,
    Extra2 = 0x2000,
    Select = 0x4000,
    Start = 0x8000,
    SteerLeft = 0x40000, ///< These two have no word in the pad's state; only the steering reads them.
    SteerRight = 0x80000,
};

constexpr ePadButtonMask operator|(ePadButtonMask a, ePadButtonMask b) {
    return static_cast<ePadButtonMask>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr ePadButtonMask& operator|=(ePadButtonMask& mask, ePadButtonMask buttons) {
    return mask = mask | buttons;
}

constexpr bool HasAnyButton(ePadButtonMask mask, ePadButtonMask buttons) {
    return (static_cast<uint32_t>(mask) & static_cast<uint32_t>(buttons)) != 0;
}

constexpr ePadButtonMask WithoutButtons(ePadButtonMask mask, ePadButtonMask buttons) {
    return static_cast<ePadButtonMask>(static_cast<uint32_t>(mask) & ~static_cast<uint32_t>(buttons));
}
