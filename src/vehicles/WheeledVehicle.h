#pragma once

#include <array>
#include <cstdint>

#include "vehicles/Vehicle.h"

class CPad;

/// What cars and bikes share: four suspension lines, a place for a bomb, and an engine that can burn.
/// A car has one line for each wheel, in CarWheel order. A bike has lines 0 and 1 at the front, 2 and 3 at the rear.
class CWheeledVehicle : public CVehicle {
public:
    static constexpr int kNumLines = 4;
    static constexpr int kCarDawnHour = 6;
    static constexpr int kBikeDawnHour = 7;

    template <typename T>
    using PerLine = std::array<T, kNumLines>;

    float GetHeightAboveRoad() const override { return heightAboveRoad; }
    void ForgetWheelContact(const CEntity* entity) override;
    /// Mends all damage but the health.
    virtual void Fix() = 0;

    // The controls.
    void HoldBrakes();
    /// A pedal that works against the motion brakes. `reverseStrength` scales the brake pedal's push.
    void ReadPedals(const CPad& pad, float reverseStrength = 1.0f);
    /// Brakes hard while a garage or the script has taken the player's controls away.
    void StopIfControlsAreHeld();

    // Stages of the control step.
    /// For an abandoned or wrecked vehicle: true, with its speeds cleared, when it needs no physics in this frame.
    /// With `mayRest` false the averages move on, but the vehicle is kept awake.
    bool ComeToRest(bool mayRest = true);
    /// True when the step has been put off until whatever the wheels stand on has had its own.
    bool WaitsForMovingGround();
    /// Clears what the physics would have used up.
    void SkipPhysics();
    /// Moves a vehicle that the physics has not tested yet, which also gives its wheels their contacts.
    void FreeFromOverlaps();
    /// By the hour and the weather. Each vehicle switches off at its own minute of the dawn hour, and on at its own
    /// minute of 20:00; a bike's dawn hour is an hour later than a car's. By day, fog or `wetWeather` (the ground's
    /// wetness for a car, the rain for a bike) above the vehicle's own threshold switches them on.
    void SwitchHeadlights(int dawnHour, float wetWeather);
    /// Rough ground shakes the pad: the level to which a line on this ground raises the rumble so far.
    static float RaiseRumble(float rumble, SurfaceKind ground);
    /// Shakes the player's pad with the springs' hardest bump, or with the ground's rumble when there is none.
    void VibratePad(float bump, float rumble) const;

    // The lines, as the model gives them. Lengths are in units.
    PerLine<float> suspensionTravel{};     ///< How far the spring can move.
    PerLine<float> suspensionLineLength{}; ///< The travel plus the wheel's radius.
    float heightAboveRoad = 0.0f;          ///< Of the origin, with the springs at rest.

    // Contact with the ground.
    PerLine<CCollisionContact> wheelContacts{}; ///< The ground that each line last met.
    /// Where along its line the ground is; 1 for no contact. The physics fills it and each control step resets it.
    PerLine<float> springRatio{1.0f, 1.0f, 1.0f, 1.0f};
    PerLine<float> prevSpringRatio{1.0f, 1.0f, 1.0f, 1.0f}; ///< As the last control step saw it.
    PerLine<float> wheelContactTimer{};                     ///< Time steps; above 0 if it touched lately.
    PerLine<WatchedPtr<CEntity>> wheelGroundEntity{};       ///< The vehicle or object under the line.
    PerLine<CVector> wheelGroundOffset{};                   ///< The contact, relative to that entity's position.
    uint8_t wheelsOnGround = 0;                             ///< Lines that touched lately.

    // Grip.
    float tractionScale = 1.0f;    ///< The script's factor on the tyres' grip.
    float rearGripRecovery = 1.0f; ///< Factor on the rear grip, which a burn-out changes.
    bool burnoutInput = false;     ///< The player holds both pedals at a standstill, in this frame.

    // Bomb and fire.
    eBombType bombType = eBombType::None; ///< The bomb fitted, armed or not.
    WatchedPtr<CEntity> bombOwner;        ///< Who had it fitted.
    float engineFireTimer = 0.0f;         ///< Milliseconds that the engine has burnt; it blows up after 5000.
    WatchedPtr<CEntity> fireCulprit;      ///< Who gets the blame for that.

    // Kept for the audio.
    float smoothedThrottle = 0.0f; ///< 0 to 1.
    float previousSpeed = 0.0f;    ///< Forward, in units per time step, in the previous frame.

protected:
    using CVehicle::CVehicle;
};
