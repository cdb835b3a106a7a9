// The models of each traffic class: every one that the object data names, and those of them that are loaded.

#include "base/Random.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "world/ZoneTable.h"

namespace {

// The last land class has no threshold of its own, so the class pick compares one fewer than this.
constexpr int kNumLandClasses = 9;
constexpr int kClassPickRange = 1000; ///< The zone's thresholds are out of this.

/// The class's index, or -1 for "ignore" and anything out of range.
int ClassIndex(eVehicleClass vehicleClass) {
    const int index = static_cast<int>(vehicleClass);
    return index < CTrafficManager::kNumVehicleClasses ? index : -1;
}

/// The weight of entry `entry` alone.
int OwnWeight(const CarModelGroup& group, int entry) {
    // `weights` holds running sums: own weights of 10, 30 and 5 are stored as 10, 40 and 45, so
    // entry 1 gives 40 - 10 = 30.
    return group.weights[entry] - (entry > 0 ? group.weights[entry - 1] : 0);
}

} // namespace

// An ignored class or a full list drops the model silently; a model added twice is drawn twice as
// often.
void CTrafficManager::AddModelToClassList(int modelIndex, eVehicleClass vehicleClass) {
    const int index = ClassIndex(vehicleClass);
    if (index < 0 || classLists[index].count >= kMaxModelsPerClass) {
        return;
    }
    CarClassList& list = classLists[index];
    list.models[list.count++] = modelIndex;
}

int CTrafficManager::PickModelFromClassList(eVehicleClass vehicleClass) {
    const int index = ClassIndex(vehicleClass);
    if (index < 0 || classLists[index].count == 0) {
        return -1;
    }
    const CarClassList& list = classLists[index];
    return list.models[Random_Scaled(list.count)];
}

void CTrafficManager::AddModelToGroup(int modelIndex, eVehicleClass vehicleClass, int weight) {
    const int index = ClassIndex(vehicleClass);
    if (index < 0 || groups[index].count >= kMaxModelsPerClass) {
        return;
    }
    CarModelGroup& group = groups[index];
    const int entry = group.count;
    group.models[entry] = modelIndex;
    // The sums must stay in entry order, since removal and picking both rely on it; the last one
    // is the group's total.
    group.weights[entry] = weight + (entry > 0 ? group.weights[entry - 1] : 0);
    ++group.count;
}

void CTrafficManager::RemoveModelFromGroup(int modelIndex, eVehicleClass vehicleClass) {
    const int index = ClassIndex(vehicleClass);
    if (index < 0) {
        return;
    }
    CarModelGroup& group = groups[index];
    int found = -1;
    for (int i = 0; i < group.count && group.models[i] != -1; ++i) {
        if (group.models[i] == modelIndex) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        return;
    }
    // Taken before the shift overwrites the entry. Removing the second of 10, 40 and 45 takes off
    // 30, so the third moves up with 45 - 30 = 15.
    const int weight = OwnWeight(group, found);
    for (int i = found; i + 1 < group.count && group.models[i + 1] != -1; ++i) {
        group.models[i] = group.models[i + 1];
        group.weights[i] = group.weights[i + 1] - weight;
    }
    --group.count;
    // Puts back the -1 at which the scans above stop.
    group.models[group.count] = -1;
    group.weights[group.count] = 0;
}

eVehicleClass CTrafficManager::PickCarClassWeighted(const CPopulationInfo& population) {
    // The first threshold above the draw wins: with 300 and 500 in front, a draw of 420 gives
    // class 1. Motorbike takes what the eight thresholds leave.
    const int drawn = Random_Scaled(kClassPickRange);
    for (int i = 0; i + 1 < kNumLandClasses; ++i) {
        if (population.carThresholds[i] > drawn) {
            return static_cast<eVehicleClass>(i);
        }
    }
    return eVehicleClass::Motorbike;
}

int CTrafficManager::PickModelFromGroup(eVehicleClass vehicleClass) {
    const int index = ClassIndex(vehicleClass);
    if (index < 0) {
        return -1;
    }
    // Counted even when the group is empty and the pick fails.
    ++pickCounters[index];
    const CarModelGroup& group = groups[index];
    // An empty group has no last sum to draw from.
    if (group.count == 0) {
        return -1;
    }
    const int drawn = Random_Scaled(group.weights[group.count - 1]);
    for (int i = 0; i < group.count; ++i) {
        if (group.weights[i] >= drawn) {
            return group.models[i];
        }
    }
    return group.models[group.count - 1];
}
