#pragma once

#include <array>
#include <cstdint>

/// The letters that the handling file uses.
enum class eDriveType : char { None = 0, Front = 'F', Rear = 'R', FourWheel = '4' };

/// Extra push for chasing cars and for cheats.
enum class eEngineBoost : uint8_t {
    None = 0,
    CatchUp = 1, ///< 1.2 times the force and the top speed of each gear.
    Double = 2,  ///< Twice the force.
};

/// Turns the throttle into drive and chooses the gear. One box serves every vehicle of a handling record.
/// Speeds are forward speeds in world units per time step.
struct CGearBox {
    static constexpr int kReverseGear = 0;
    static constexpr int kMaxForwardGears = 5;
    static constexpr char kElectricEngine = 'E';

    /// Bits of `gearFlags`; each steepens the torque curve of the low gears.
    enum Flag : uint8_t { VerySteepTorque = 0x1, SteepTorque = 0x2 };

    struct Gear {
        float maxVelocity = 0.0f;        ///< Top speed in this gear.
        float changeUpVelocity = 0.0f;   ///< The box shifts up above this speed.
        float changeDownVelocity = 0.0f; ///< The box shifts down below this speed.
    };

    /// Fills `gears` from `numGears`, `maxVelocity` and `reverseSpeed`.
    void BuildGears();
    /// The drive acceleration of this time step; may change `gear`. The clutch is modelled only when both of its
    /// values are given.
    float ProcessGear(float gasPedal, uint8_t& gear, float forwardSpeed, float* clutchPosition, float* clutchSmoothing,
                      bool clutchEngaged, eEngineBoost boost);
    /// Shifts by at most one gear, for vehicles that move without physics.
    void ChooseGear(uint8_t& gear, float speed);

    std::array<Gear, kMaxForwardGears + 1> gears{}; ///< Reverse, then the forward gears.
    eDriveType driveType = eDriveType::None;        ///< Which wheels are driven.
    char engineType = 0;                            ///< A letter; only `kElectricEngine` has an effect.
    uint8_t numGears = 0;                           ///< Forward gears, 1 to 5.
    uint8_t gearFlags = 0;                          ///< `Flag` bits; the handling file sets none.
    float engineAcceleration = 0.0f;                ///< Units per time step squared, for each driven wheel.
    float engineInertia = 0.0f;                     ///< The larger, the slower the drive builds up.
    float maxVelocity = 0.0f;                       ///< The engine gives no drive above this speed.
    float topSpeed = 0.0f;                          ///< The speed at which drag balances the engine.
    float reverseSpeed = 0.0f;                      ///< The fastest speed backwards; negative.
    float currentSpeed = 0.0f;                      ///< The speed of the last call, whichever vehicle made it.
};
