#pragma once

#include <cstdint>

#include "world/PointerWatch.h"

class CEntity;

enum class LiftBridgeState : int32_t {
    HeldUp = 0,      ///< Raised and not cycling; the road is closed.
    Up = 1,          ///< Raised, until the cycle ends.
    Lowering = 2,    ///< The first 20,000 ms of the cycle.
    Down = 3,        ///< 20,000 to 79,999 ms; the road is open.
    AboutToRise = 4, ///< 80,000 to 89,999 ms; the road is closed again.
    Rising = 5,      ///< 90,000 to 109,999 ms.
    HeldDown = 6,    ///< Down until another state is set; the road is open.
};

/// The bridge whose deck rises and falls on a fixed cycle and takes its road with it.
class CLiftBridge {
public:
    static constexpr float kRaisedOffset = 25.0f;   ///< Units above the deck's placed height.
    static constexpr uint32_t kCycleMask = 0x1FFFF; ///< The cycle is 131,072 ms long.

    static void Init();
    static void Update();
    /// Any value is stored; those above 6 cycle like 1 to 5.
    static void SetState(LiftBridgeState newState);
    static bool IsNotDown();
    /// Whether the model is part of the deck, and the deck is about to rise or rising.
    static bool IsDeckModelRising(int modelIndex);
    static LiftBridgeState GetState() { return state; }
    /// The height offset applied in the last update.
    static float GetAppliedOffset() { return appliedOffset; }

private:
    static inline WatchedPtr<CEntity> deck;
    static inline WatchedPtr<CEntity> deckPart; ///< May be absent.
    static inline WatchedPtr<CEntity> counterweight;
    static inline float deckBaseZ = 0.0f; ///< Units, as placed.
    static inline float deckPartBaseZ = 0.0f;
    static inline float counterweightBaseZ = 0.0f;
    static inline LiftBridgeState state = LiftBridgeState::HeldUp;
    static inline LiftBridgeState previousState = LiftBridgeState::HeldUp;
    static inline uint32_t cycleStart = 0;     ///< Game ms at which the cycle began; 0 while it is not running.
    static inline float appliedOffset = -1.0f; ///< -1 until the first update moves the pieces.
};
