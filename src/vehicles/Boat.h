#pragma once

#include <array>
#include <cstdint>

#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDoor.h"

class SceneFrame;

/// A boat: it floats, is pushed by a propeller while that is under water, and leaves a wake.
class CBoat : public CVehicle {
public:
    static constexpr int kNumParts = 8;
    static constexpr int kMovingPart = 1; ///< Spins on some models, and flies off in an explosion.
    static constexpr int kMaxWakePoints = 32;
    static constexpr int kMaxWakeBoats = 4;
    static constexpr float kNoAnchorHeading = -9999.99f;

    CBoat(int model, eVehicleCreationType creation);

    // Model and placement.
    void SetModelIndex(int index) override;
    void Teleport(CVector position) override;
    bool HasComponent(int /*part*/) const override { return true; }
    void GetComponentWorldPosition(int part, CVector& position) const override;

    // Control and physics.
    void UpdateControl() override;
    void ProcessPlayerControls(int pad) override;
    void ApplyWaterResistance();
    void BlowUp(CEntity* culprit) override;

    // Drawing.
    void BeforeDraw() override;
    void Draw() override;
    /// Keeps the water's surface from showing inside the hull.
    void DrawWaterMask();
    void AddWakePoint(const CVector& position);
    /// The boats whose wakes are worth drawing; unused places are null.
    static std::array<CBoat*, kMaxWakeBoats> FindWakeBoats();

    CBoatHandlingData* boatHandling = nullptr;       ///< Shared by every boat of its handling id.
    std::array<SceneFrame*, kNumParts> partFrames{}; ///< Null where the model has no such part.
    /// The rudder's swing and limits, about the up axis; nothing moves it.
    CVehicleDoor rudderRecord{.angleMax = 0.6283f, .angleMin = -0.6283f, .axis = eDoorAxis::Z};
    float partSpinAngle = 0.0f; ///< Radians.

    // The player's controls.
    float boatGas = 0.0f;        ///< -0.3 to 1.
    float boatBrakeInput = 0.0f; ///< Smoothed, 0 to 1.
    float boatSteerInput = 0.0f; ///< Smoothed, -1 to 1.
    uint8_t controlPad = 0;      ///< The pad that drives it.
    bool gunsDisabled = false;   ///< The bow guns do not answer the button.
    uint32_t gunBurstStart = 0;  ///< Game time of the last pair of shots, ms; a pause sets it ahead of now.

    // Floating.
    FlagSet<BoatWaterFlag, 8> waterFlags{BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater};
    float submergedVolume = 7.0f;           ///< As the buoyancy probe measures it.
    float prevSubmergedVolume = 7.0f;       ///< In the previous frame.
    int16_t volumeChange = 0;               ///< The difference, times 10,000.
    CVector buoyancyPoint;                  ///< Where the lift acts, relative to the position.
    bool anchored = true;                   ///< It holds its place and heading until somebody drives it.
    float anchorHeading = kNoAnchorHeading; ///< Radians.

    // Fire and loudspeaker.
    float burnTime = 0.0f;           ///< Milliseconds on fire; it blows up after 5000.
    WatchedPtr<CEntity> fireCulprit; ///< Who gets the blame for that.
    uint32_t timeNextSiren = 0;      ///< When the police boat hails the player again.

    // The wake, newest point first.
    uint16_t wakeCount = 0;
    std::array<CVector2D, kMaxWakePoints> wakePoints{};
    std::array<float, kMaxWakePoints> wakeTimers{}; ///< Time steps that each point has left.
};
