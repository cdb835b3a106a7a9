// Which people and cars are loaded for the streets: by wanted level, by the traffic's demand and by zone.

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "host/LevelState.h"
#include "peds/GangTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/StreamerState.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <iterator>

using namespace streamer;

namespace {

// In runs of their policy.
constexpr int kDemandInterval = 350;
// A countdown set to 300 is stepped down while it is 0 or more, so 301 runs pass without a trade
// and the next one may act.
constexpr int kRotationInterval = 300;

constexpr int kNoPedGroup = -1;
constexpr int kNoSlot = -1;

void Keep(int model) {
    CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
}

void Want(int model) {
    CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
}

void ReleaseWithDictionary(int model) {
    CResourceStreamer::ClearKeepFlag1(model);
    CResourceStreamer::ReleaseModelDictionary(model);
}

/// The crew stays for as long as one of its vehicles could still appear. The vehicles are let go in the reverse of
/// the order in which they are asked for.
void StreamPoliceForce(bool needed, std::initializer_list<int> vehicles, int crew) {
    if (needed) {
        std::ranges::for_each(vehicles, Keep);
        Keep(crew);
        return;
    }
    std::for_each(std::rbegin(vehicles), std::rend(vehicles), CResourceStreamer::ClearKeepFlag1);
    // A loaded vehicle still holds its crew here. The crew goes in a later run that finds none of
    // the vehicles loaded, which works because this branch is taken again on each run while the
    // force is not needed.
    if (std::ranges::none_of(vehicles, CResourceStreamer::IsLoaded)) {
        CResourceStreamer::ClearKeepFlag1(crew);
    }
}

void StreamPoliceModels() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    // Without a player every test is false, so all four forces are let go.
    const auto is = [player](bool (CWantedState::*test)() const) {
        return player != nullptr && (player->wanted.*test)();
    };
    StreamPoliceForce(is(&CWantedState::IsLevel4), {FixedModel::TacticalVan}, FixedModel::TacticalCop);
    StreamPoliceForce(is(&CWantedState::IsLevel5), {FixedModel::AgentCar}, FixedModel::FederalAgent);
    StreamPoliceForce(is(&CWantedState::IsLevel6), {FixedModel::Tank, FixedModel::ArmyTruck}, FixedModel::Soldier);
    StreamPoliceForce(is(&CWantedState::IsLevel3To6), {FixedModel::PoliceHeli}, kNoModel);
}

/// Of the classes that have a share of the zone's traffic; -1 when none has.
int FindClassInDemand(const CPopulationInfo& population) {
    const auto& demand = CTrafficManager::pickCounters;
    constexpr int kNumCarClasses = CPopulationInfo::kNumCarClasses;
    int best = -1;
    uint16_t previous = 0;
    for (int i = 0; i < std::ssize(demand); ++i) {
        const uint16_t threshold =
            i < kNumCarClasses ? population.carThresholds[i] : population.boatThresholds[i - kNumCarClasses];
        // Thresholds are running totals, so a class whose threshold equals the one before it has
        // no share. With thresholds 10, 10, 25 and demands 3, 9, 5, class 0 is taken first, class
        // 1 is skipped despite its 9, and class 2 wins with 5 over 3. The best < 0 test keeps
        // demand[-1] from being read; on a tie the lower index stays.
        if (threshold != previous && (best < 0 || demand[i] > demand[best])) {
            best = i;
        }
        previous = threshold;
    }
    return best;
}

bool DrivesInCurrentLevel(int model) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    // The level field has one bit per level, starting at bit 0 for level 1: level 2 tests mask 1
    // << 1 = 2. The range test keeps other level values away from the shift.
    return info != nullptr && gCurrentLevel >= kLevelIndustrial && gCurrentLevel <= kLevelUnderground &&
           (info->level & (1 << (gCurrentLevel - 1))) != 0;
}

void StreamDemandModel() {
    int& countdown = gState.demandCountdown;
    if (countdown >= 0) {
        --countdown;
        return;
    }
    if (CResourceStreamer::GetNumVehicleModels() > CResourceStreamer::kMaxVehicleModels) {
        return;
    }
    const int vehicleClass = FindClassInDemand(CZoneTable::GetPopulationInfoAt(GetCurrentPlayerPosition()));
    if (vehicleClass < 0) {
        return;
    }
    const int model = CTrafficManager::PickModelFromClassList(static_cast<eVehicleClass>(vehicleClass));
    const LoadState state = CResourceStreamer::GetState(model);
    // Only a real request starts the wait. When the model is already loaded, on its way or foreign
    // to this level, the countdown stays below 0 and the next run tries again.
    if (state != LoadState::Loaded && state != LoadState::Requested && DrivesInCurrentLevel(model)) {
        Want(model);
        countdown = kDemandInterval;
    }
    // Cleared even when nothing was requested; otherwise a class whose model could not be used
    // might win the choice again on each run.
    CTrafficManager::pickCounters[vehicleClass] = 0;
}

int ModelOfSlot(const ZoneModels& zone, int slot) {
    return CPedPopulation::GetGroupModel(zone.pedGroup, slot);
}

/// Half of the slots are always unused, so the draws soon end.
int UseRandomSlot(ZoneModels& zone) {
    int slot = Random_Scaled(kNumGroupSlots);
    while (zone.slotUsed[slot]) {
        slot = Random_Scaled(kNumGroupSlots);
    }
    zone.slotUsed[slot] = true;
    return slot;
}

int FindIdleSlot(const ZoneModels& zone) {
    for (int slot = 0; slot < kNumGroupSlots; ++slot) {
        if (zone.slotUsed[slot] && IsUnreferenced(ModelOfSlot(zone, slot))) {
            return slot;
        }
    }
    return kNoSlot;
}

/// Trades a model that nobody wears for another of the group.
void RotatePedModels(ZoneModels& zone) {
    if (zone.rotationCountdown >= 0) {
        --zone.rotationCountdown;
        return;
    }
    // Finding nothing leaves the countdown below 0, so the search is repeated on the next run.
    const int oldSlot = FindIdleSlot(zone);
    if (oldSlot == kNoSlot) {
        return;
    }
    // The new slot is drawn while the old one is still marked, so the draw cannot hand back the
    // slot that is about to be given up.
    const int newModel = ModelOfSlot(zone, UseRandomSlot(zone));
    const int oldModel = ModelOfSlot(zone, oldSlot);
    zone.slotUsed[oldSlot] = false;
    // If both slots name the same model, only the marks move, nothing is streamed, and the next
    // run tries again.
    if (newModel != oldModel) {
        Want(newModel);
        ReleaseWithDictionary(oldModel);
        zone.rotationCountdown = kRotationInterval;
    }
}

void ReleasePedGroup(ZoneModels& zone) {
    for (int slot = 0; zone.pedGroup != kNoPedGroup && slot < kNumGroupSlots; ++slot) {
        ReleaseWithDictionary(ModelOfSlot(zone, slot));
    }
    zone.slotUsed = {};
    zone.pedGroup = kNoPedGroup;
}

void ChangePedGroup(ZoneModels& zone, int pedGroup) {
    // Must come before the new group is stored, since it looks up the old models by zone.pedGroup.
    // It also clears the marks, which leaves free slots for the draws below.
    ReleasePedGroup(zone);
    zone.pedGroup = pedGroup;
    for (int i = 0; i < kNumHeldGroupSlots; ++i) {
        Want(ModelOfSlot(zone, UseRandomSlot(zone)));
    }
    zone.rotationCountdown = kRotationInterval - 1;
}

/// The gangs that have a share. Their thresholds count on from that of the police.
uint16_t MaskOfPresentGangs(const CPopulationInfo::GangThresholds& thresholds, uint16_t policeThreshold) {
    uint16_t mask = 0;
    for (int gang = 0; gang < kNumGangs; ++gang) {
        // A gang is present when its threshold differs from its predecessor's. With a police
        // threshold of 100 and gang thresholds 100, 130, 130 and no further rise, only gang 1 is
        // present and the mask is 2.
        if (thresholds[gang] != (gang == 0 ? policeThreshold : thresholds[gang - 1])) {
            mask |= 1 << gang;
        }
    }
    return mask;
}

void FollowMaskChange(uint16_t heldMask, uint16_t newMask, int gang, int model) {
    // Acts on changes only: a gang that stays present is not requested again, and one that stays
    // absent is not released again.
    const bool held = (heldMask >> gang & 1) != 0;
    const bool present = (newMask >> gang & 1) != 0;
    if (present && !held) {
        Want(model);
    } else if (held && !present) {
        ReleaseWithDictionary(model);
    }
}

void StreamGangModels(ZoneModels& zone, const CPopulationInfo& population) {
    const uint16_t pedMask = MaskOfPresentGangs(population.gangPedThresholds, population.copPedThreshold);
    const uint16_t carMask = MaskOfPresentGangs(population.gangCarThresholds, population.copCarThreshold);
    for (int gang = 0; gang < kNumGangs; ++gang) {
        const CGang& record = CGangTable::gangs[gang];
        for (const int model : record.pedModels) {
            FollowMaskChange(zone.gangPedMask, pedMask, gang, model);
        }
        FollowMaskChange(zone.gangCarMask, carMask, gang, record.carModel);
    }
    // Stored after the loop, because each comparison in it needs the masks of the previous run.
    zone.gangPedMask = pedMask;
    zone.gangCarMask = carMask;
}

} // namespace

void CResourceStreamer::StreamWantedAndDemandModels() {
    if (CFrameTimer::frameLimitMode == 1 || CFrameTimer::frameLimitMode == 2) {
        return;
    }
    StreamPoliceModels();
    StreamDemandModel();
}

void CResourceStreamer::StreamZoneModelGroup(const CVector& point) {
    ZoneModels& zone = gState.zone;
    const CPopulationInfo population = CZoneTable::GetPopulationInfoAt(point);
    if (population.pedGroup == zone.pedGroup) {
        RotatePedModels(zone);
    } else {
        ChangePedGroup(zone, population.pedGroup);
    }
    for (const int model : {FixedModel::DefaultCivilian, FixedModel::TaxiDriver}) {
        if (!IsLoaded(model)) {
            Keep(model);
        }
    }
    StreamGangModels(zone, population);
}

// Forgets what is held as well as releasing it: with no group and empty masks, the next
// StreamZoneModelGroup treats the zone's group and gangs as new and requests their models again.
// The gang loop releases every gang's models, whatever the masks say.
void CResourceStreamer::ReleaseZoneModels() {
    ZoneModels& zone = gState.zone;
    ReleasePedGroup(zone);
    Keep(FixedModel::DefaultCivilian);
    Keep(FixedModel::TaxiDriver);
    for (const CGang& gang : CGangTable::gangs) {
        std::ranges::for_each(gang.pedModels, ReleaseWithDictionary);
        ReleaseWithDictionary(gang.carModel);
    }
    zone.gangPedMask = 0;
    zone.gangCarMask = 0;
}

int CResourceStreamer::GetCurrentPedGroup() {
    return gState.zone.pedGroup;
}
