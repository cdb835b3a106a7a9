#pragma once

#include <array>
#include <cstdint>

#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"

class CObject;
class SceneFrame;

enum class eHeliState : uint8_t {
    Hover = 0,
    Chase = 1,
    Leave = 2,
    Crash = 3,
    Circle = 4, ///< Looking for a line of fire.
};

/// A police helicopter. It flies by its own rules, not by physics. Times are game milliseconds.
class CHeli : public CVehicle {
public:
    static constexpr int kNumRopes = 4;
    static constexpr int kLightHistory = 6;

    CHeli(int model, eVehicleCreationType creation);

    // All helicopters.
    static void InitHelis();
    static void UpdateHelis();
    static void RenderAllLights();
    /// Null when none can be made.
    static CHeli* GenerateHeli();
    /// The police helicopters that are counted against the player's wanted level.
    static int16_t PoliceHeliCount();
    /// Each is true when a helicopter was hit.
    static bool TestExplosionHitsHelis(const CVector& point);
    static bool TestLineHitsHelis(const CVector& start, const CVector& end, CVector& hitPoint, int32_t damage);
    static bool TestShotHitsPilot(const CVector& start, const CVector& end);

    void SetModelIndex(int index) override;
    void UpdateControl() override;
    void BeforeDraw() override;
    void Draw() override;
    void DrawLights();
    bool TryDropRope();
    CObject* SpawnFlyingPart(int part);

    std::array<SceneFrame*, HeliPart::Count> frames{}; ///< Null where the model has no such part.
    uint8_t heliIndex = 0;                             ///< Spreads the helicopters in distance and height.
    eHeliState heliState = eHeliState::Hover;
    float rotorAngle = 0.0f; ///< Radians.

    // Flight.
    float heading = 0.0f;        ///< Radians.
    float yawRate = 0.0f;        ///< Radians per time step.
    float targetHeight = 0.0f;   ///< World z that it makes for.
    float altitudeOffset = 0.0f; ///< Extra units of height while circling or crashing, up to 30.
    bool circleSide = true;      ///< True circles to the right.

    // The searchlight.
    CVector2D searchLight;                               ///< The point on the ground that it lights.
    float searchLightStrength = 0.0f;                    ///< 0 to 1.
    std::array<CVector2D, kLightHistory> lightTargets{}; ///< Where the player was expected, newest first.
    uint32_t lightTime = 0;                              ///< When the newest of those was added.

    // Attack.
    uint32_t lastUnseenTime = 0; ///< When the player was last out of the light.
    uint32_t lastShotTime = 0;
    uint32_t nextRadioTime = 0; ///< No loudspeaker call before this.
    uint8_t ropesLeft = kNumRopes;
    std::array<uint8_t, kNumRopes> ropeTimers{}; ///< Frames for which each rope stays attached.

    // Damage.
    uint32_t damageTaken = 0;      ///< From shots; above 500 it crashes.
    uint32_t crashExplodeTime = 0; ///< When the crash ends.
};
