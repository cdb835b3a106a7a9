#pragma once

#include <cstdint>

class CEntity;
class CVehicle;

/// What the lights show to pedestrians.
enum class LightPhase { Go = 0, Changing = 1, Stop = 2 };

/// The colour of a lamp; the numbers are those of the lit-panel types, less one.
enum class LightState : int32_t { Green = 0, Amber = 1, Red = 2, Dark = 3 };

/// The light kind of a stretch of road, in the bits of `CRoadCarLink::state`.
enum class LightKind : uint8_t { None = 0, PhaseA = 1, PhaseB = 2 };

/// All lights run one cycle of 32,768 ms of game time; there is no state for each light.
class CTrafficLightControl {
public:
    static LightPhase PhaseFromTimer();
    /// At level start: marks the stretches of road under a light, and the crossings near one.
    static void FlagLightControlledLinks();
    /// Whether a car is just short of a light that is not green, or of any light with `ignorePhase`.
    static bool CarMustStop(const CVehicle* vehicle, bool ignorePhase);
    /// Lights the lamps of a traffic light for this frame.
    static void DrawLightHeads(CEntity& light);
    /// The car's outgoing stretch is blocked and its incoming one is not.
    static bool NextLinkBlocked(const CVehicle& vehicle);

    /// What the lamps of a phase show at a game time, the overrides of wind and the cheat included.
    static LightState LampState(LightKind kind, uint32_t time);
    /// What a car of a phase obeys at a game time, without the overrides.
    static bool IsGreenForCars(LightKind kind, uint32_t time);
    /// Phase A for headings strictly between 60 and 150 or 240 and 330 degrees.
    static LightKind KindOfHeading(float degrees);
};
