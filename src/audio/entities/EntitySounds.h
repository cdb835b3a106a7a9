#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/Vector.h"

class CPed;
struct CSoundRequest;
class CVehicle;
struct CGearBox;

/// Tables and helpers shared by the services that voice audio entities.
namespace EntitySounds {

/// Vehicle models that have a row in the vehicle sound table.
constexpr int32_t kFirstVehicleModel = 130;
constexpr int32_t kLastVehicleModel = 216;
constexpr int32_t kVehicleRows = kLastVehicleModel - kFirstVehicleModel + 1;

/// Heights count at this share of their length in listener distances.
constexpr float kHeightWeight = 0.65f;

/// One row of the vehicle sound table.
struct VehicleSoundRow {
    int32_t engineSample = 0; ///< The driving sample.
    int32_t engineBank = 0;   ///< Sample group of the engine; 0 for the common bank.
    int32_t hornSample = 0;
    int32_t hornFrequency = 0; ///< Hz.
    int32_t sirenSample = 0;
    int32_t sirenFrequency = 0; ///< Hz.
    int32_t doorKind = 0;       ///< 0 to 3: which door samples it uses.
};

/// The row of a vehicle model; none for a model outside 130 to 216.
const VehicleSoundRow* FindVehicleSoundRow(int32_t model);

/// Idle and driving samples of an engine bank.
struct EnginePair {
    int32_t idleSample = 0;
    int32_t drivingSample = 0;
};

/// The pair of an engine bank; none outside banks 4 to 27.
std::optional<EnginePair> FindEnginePair(int32_t bank);

/// The extra pitch of a gear change in a gear, in Hz; none outside gears 0 to 5.
std::optional<int32_t> FindGearChangePitch(int32_t gear);

/// Whether the horn pattern sounds at a counter of 1 to 44; silent outside those and outside patterns 0 to 7.
bool IsHornPatternOn(int32_t pattern, int32_t counter);

/// numerator / denominator, or 0 when the denominator is 0.
inline float SafeRatio(float numerator, float denominator) {
    return denominator == 0.0f ? 0.0f : numerator / denominator;
}

/// Squared distance with heights weighted by `kHeightWeight`.
inline float ListenerDistanceSquared(const CVector& a, const CVector& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = kHeightWeight * (a.z - b.z);
    return dx * dx + dy * dy + dz * dz;
}

/// What one vehicle's services share in one frame.
struct VehicleAudioParams {
    int32_t vehicleType = -1;      ///< `eVehicleType`; -1 before it is set.
    bool distanceComputed = false; ///< The root below has been taken.
    float distanceSquared = 0.0f;  ///< To the listener.
    float distance = 0.0f;         ///< Units, once computed.
    CVehicle* vehicle = nullptr;
    const CGearBox* gearBox = nullptr; ///< Null without handling data.
    int32_t vehicleIndex = 0;          ///< Model - 130.
    const VehicleSoundRow* row = nullptr;
    float speed = 0.0f;  ///< Units per time step, forward.
    float strain = 0.0f; ///< 1 is the threshold of a strained engine.
};

/// A speaker or sound source with its listener distance, shared by the services that take the root once.
struct AudioDistance {
    bool distanceComputed = false;
    float distanceSquared = 0.0f;
    float distance = 0.0f;
    CPed* ped = nullptr; ///< Null for a vehicle or a one-shot sound.
};

/// Takes the root once; the request's distance becomes it.
float TakeDistance(bool& computed, float squared, float& distance);

/// Rotating counter: used, raised, and back at `start` once a value above `end` has been used.
uint8_t NextRotating(uint8_t& counter, uint8_t start, uint8_t end);

} // namespace EntitySounds

namespace EntitySounds {

/// Within the audible radius of the vehicle: the request then carries the distance.
bool VehicleWithin(VehicleAudioParams& params, float radius);
/// Sets the request's volume from the emitting volume and queues it; false when it came out silent.
bool QueueAttenuated(uint8_t emittingVolume);
/// Makes `r` a positional loop from bank 0 that plays until it is no longer asked for; the sample, position and
/// volume are the caller's.
void SetLooping(CSoundRequest& r, int32_t counter, int32_t priority, float doppler, float maxDistance, int32_t release);

// The vehicle services of the running sounds, called in the order of the vehicle's kind.
void ProcessComputerEngine(VehicleAudioParams& params);
void ProcessRemoteEngine(VehicleAudioParams& params);
void ProcessBoatEngine(VehicleAudioParams& params);
void ProcessHelicopter(VehicleAudioParams& params);
void ProcessTrainRolling(VehicleAudioParams& params);
void ProcessFerryEngine(VehicleAudioParams& params);

} // namespace EntitySounds
