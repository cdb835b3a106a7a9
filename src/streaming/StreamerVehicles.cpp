// The ring that limits how many vehicle models stay loaded.

#include "streaming/StreamerState.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"

#include <algorithm>

using namespace streamer;

namespace {

/// A search for a model to displace goes once round the ring and on to the entry after its start.
constexpr int kDisplacementProbes = CResourceStreamer::kVehicleRingSize + 1;

const CVehicleModelInfo* GetTrafficModel(int model) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    return info != nullptr && info->vehicleClass != eVehicleClass::Ignore ? info : nullptr;
}

bool IsDispensable(int model) {
    return IsUnreferenced(model) && !CResourceStreamer::IsKept(model);
}

/// Frees the entry at the ring's position.
void FreeCurrentEntry(VehicleRing& ring) {
    const int model = std::exchange(ring.Current(), kNoModel);
    ring.numLoaded = std::max(ring.numLoaded - 1, 0);
    if (const CVehicleModelInfo* info = GetTrafficModel(model)) {
        CTrafficManager::RemoveModelFromGroup(model, info->vehicleClass);
    }
}

void EvictCurrentModel(VehicleRing& ring) {
    CResourceStreamer::RemoveResource(ring.Current());
    FreeCurrentEntry(ring);
}

/// Goes round from the position, and stops at the first entry that passes the test.
template <typename Test>
bool SeekEntry(VehicleRing& ring, Test test, int numProbes = CResourceStreamer::kVehicleRingSize) {
    for (int step = 0; step < numProbes; ++step) {
        if (test(ring.Current())) {
            return true;
        }
        ring.Advance();
    }
    return false;
}

bool SeekFreeEntry(VehicleRing& ring) {
    if (ring.numLoaded < CResourceStreamer::kMaxVehicleModels &&
        SeekEntry(ring, [](int model) { return model == kNoModel; })) {
        return true;
    }
    if (SeekEntry(ring, IsDispensable, kDisplacementProbes)) {
        EvictCurrentModel(ring);
        return true;
    }
    const int entry = CResourceStreamer::FindFreeVehicleSlot();
    if (entry >= 0) {
        ring.position = entry;
    }
    return entry >= 0;
}

} // namespace

bool CResourceStreamer::AddVehicleModel(int model) {
    VehicleRing& ring = gState.vehicles;
    // A model that was removed behind the ring's back still has its old entry.
    if (const auto stale = std::ranges::find(ring.models, model); stale != ring.models.end()) {
        ring.position = static_cast<int>(stale - ring.models.begin());
        FreeCurrentEntry(ring);
    } else if (!SeekFreeEntry(ring)) {
        return false;
    }
    ring.Current() = model;
    ring.Advance();
    ++ring.numLoaded;
    if (const CVehicleModelInfo* info = GetTrafficModel(model)) {
        CTrafficManager::AddModelToGroup(model, info->vehicleClass, info->frequency);
    }
    return true;
}

bool CResourceStreamer::RemoveOldestVehicleModel() {
    VehicleRing& ring = gState.vehicles;
    ring.Advance();
    if (!SeekEntry(ring, [](int model) { return IsLoaded(model) && IsDispensable(model); })) {
        return false;
    }
    EvictCurrentModel(ring);
    return true;
}

int CResourceStreamer::FindFreeVehicleSlot() {
    const auto ring = GetVehicleRing();
    const auto entry = std::ranges::find(ring, kNoModel);
    return entry != ring.end() ? static_cast<int>(entry - ring.begin()) : -1;
}

int CResourceStreamer::GetNumVehicleModels() {
    return gState.vehicles.numLoaded;
}

std::span<const int32_t, CResourceStreamer::kVehicleRingSize> CResourceStreamer::GetVehicleRing() {
    return gState.vehicles.models;
}
