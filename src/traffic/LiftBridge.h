#pragma once

#include <cstdint>

enum class LiftBridgeState : int32_t {
    HeldUp = 0,
    Up = 1,
    Lowering = 2,
    Down = 3,
    AboutToRise = 4,
    Rising = 5,
    HeldDown = 6,
};

/// The bridge whose deck rises and falls on a fixed cycle.
class CLiftBridge {
public:
    static void Init();
    static void Update();
    static void SetState(LiftBridgeState newState);
    static bool IsNotDown();
    /// Whether the model is part of the deck, and the deck is moving.
    static bool IsDeckModelRising(int modelIndex);
};
