// The traffic's counters, limits and per-frame spawning step.

#include "traffic/TrafficManager.h"
#include "base/FrameTimer.h"
#include "platform/DetailSettings.h"
#include "streaming/cutscene/Cutscene.h"
#include "traffic/VehicleGenerators.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace {

// Counts vehicles by how they were created and uses the count of random cars to pace the traffic.
// UpdateSpawning makes a burst of attempts shortly after a reset or a cutscene, then one attempt
// per call while random cars are below the limit. OnCarRemoved must hear of vehicles that come as
// well as those that go, or that limit is held against a wrong number. The player's latest
// vehicles are remembered separately, in two slots.
constexpr uint8_t kBurstFrames = 2;
constexpr int kBurstSpawns = 100;
constexpr uint8_t kGeneratorCatchUpFrames = 20;
constexpr uint32_t kDispatchInterval = 4096; ///< Game ms between looks at accidents and fires.

// The lifting bridge and its approaches, where a car must never come to rest on a moving deck (exclusive bounds).
constexpr float kNoRestMinX = -342.0f;
constexpr float kNoRestMaxX = -219.0f;
constexpr float kNoRestMinY = -677.0f;
constexpr float kNoRestMaxY = -580.0f;

void ClearCounters() {
    CTrafficManager::densityMultiplier = 1.0f;
    CTrafficManager::numRandomCars = 0;
    CTrafficManager::numPursuers = 0;
    CTrafficManager::numMissionCars = 0;
    CTrafficManager::numParkedCars = 0;
    CTrafficManager::numPermanentVehicles = 0;
    CTrafficManager::numAmbulancesOnDuty = 0;
    CTrafficManager::numFireEnginesOnDuty = 0;
    CTrafficManager::burstCountdown = kBurstFrames;
    CTrafficManager::ClearRecentPlayerVehicles();
    CTrafficManager::pickCounters.fill(0);
}

// The floor of 0 keeps an unmatched removal from driving a counter negative, which would let
// UpdateSpawning exceed its limit.
void Count(int32_t& counter, bool removing) {
    counter = removing ? std::max(counter - 1, 0) : counter + 1;
}

// The loop does not look at the limit between attempts; UpdateSpawning tested it once beforehand.
void RunBurst() {
    for (int i = 0; i < kBurstSpawns; ++i) {
        CTrafficManager::SpawnTrafficCar();
    }
    CVehicleGenerators::immediateCountdown = kGeneratorCatchUpFrames;
}

} // namespace

void CTrafficManager::Init() {
    ClearCounters();
    lastAmbulanceDispatch = 0;
    lastFireEngineDispatch = 0;
    for (CarModelGroup& group : groups) {
        group.models.fill(-1);
        group.weights.fill(0);
        group.count = 0;
    }
}

void CTrafficManager::Reinit() {
    ClearCounters();
}

void CTrafficManager::OnCarRemoved(const CVehicle& vehicle, bool removing) {
    switch (vehicle.creationType) {
    case eVehicleCreationType::Random:
        Count(numRandomCars, removing);
        // A pursuer counts both as random and as pursuer. Its flag must be the same on the way out
        // as on the way in, or numPursuers drifts.
        if (vehicle.vehicleFlags.Test(VehicleFlag::Pursuer)) {
            Count(numPursuers, removing);
        }
        break;
    case eVehicleCreationType::Mission:
        Count(numMissionCars, removing);
        break;
    case eVehicleCreationType::Parked:
        Count(numParkedCars, removing);
        break;
    case eVehicleCreationType::Permanent:
        Count(numPermanentVehicles, removing);
        break;
    }
}

int CTrafficManager::GetMaxRandomCars() {
    return CDetailSettings::GetPopulationTier().maxRandomCars;
}

int CTrafficManager::GetMaxParkedCars() {
    return CDetailSettings::GetPopulationTier().maxParkedCars;
}

void CTrafficManager::UpdateSpawning() {
    if (CutsceneRunning) {
        // Held at 2 for the whole cutscene. Afterwards, with room for cars, the first call lowers
        // it to 1 and the second to 0, which runs the burst.
        burstCountdown = kBurstFrames;
        return;
    }
    if (numRandomCars < GetMaxRandomCars()) {
        if (burstCountdown > 0) {
            if (--burstCountdown == 0) {
                RunBurst();
            }
        } else {
            SpawnTrafficCar();
        }
    }
    // True when a bit worth 4096 or more has changed, that is, when the clock has passed a
    // multiple of 4096: 4090 to 4100 gives 8190, 4100 to 4130 only 38. This needs the interval to
    // be a power of two.
    if ((CFrameTimer::gameTime ^ CFrameTimer::previousGameTime) >= kDispatchInterval) {
        DispatchEmergencyServices();
    }
}

bool CTrafficManager::IsInNoRestArea(float x, float y) {
    return x > kNoRestMinX && x < kNoRestMaxX && y > kNoRestMinY && y < kNoRestMaxY;
}

// The search for the vehicle itself comes first, or one vehicle could fill both slots. Then an
// empty slot is used, and failing that the older one: times of 5000 and 3000 give up slot 1, equal
// times slot 0.
void CTrafficManager::RememberPlayerVehicle(CVehicle* vehicle) {
    for (int i = 0; i < kNumRecentVehicles; ++i) {
        if (recentVehicles[i] == vehicle) {
            recentVehicleTimes[i] = CFrameTimer::gameTime;
            return;
        }
    }
    for (int i = 0; i < kNumRecentVehicles; ++i) {
        if (recentVehicles[i] == nullptr) {
            recentVehicles[i] = vehicle;
            recentVehicleTimes[i] = CFrameTimer::gameTime;
            return;
        }
    }
    const int older = recentVehicleTimes[1] < recentVehicleTimes[0] ? 1 : 0;
    recentVehicles[older] = vehicle;
    recentVehicleTimes[older] = CFrameTimer::gameTime;
}

void CTrafficManager::ForgetPlayerVehicle(CVehicle* vehicle) {
    for (WatchedPtr<CVehicle>& entry : recentVehicles) {
        if (entry == vehicle) {
            // The time may stay, since a free slot is recognised by its null pointer and gets a
            // new time when filled.
            entry = nullptr;
        }
    }
}

void CTrafficManager::ClearRecentPlayerVehicles() {
    for (WatchedPtr<CVehicle>& entry : recentVehicles) {
        entry = nullptr;
    }
    recentVehicleTimes.fill(0);
}

bool CTrafficManager::IsRecentPlayerVehicle(const CVehicle* vehicle) {
    // Empty slots hold null, so without the first test a null vehicle would match one.
    return vehicle != nullptr && std::ranges::any_of(recentVehicles, [vehicle](const WatchedPtr<CVehicle>& entry) {
               return entry.Get() == vehicle;
           });
}
