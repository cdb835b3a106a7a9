// The generation step: who is to appear near the player, and where.

#include <algorithm>
#include <cmath>

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/sky/WeatherCycle.h"
#include "gameplay/Rampage.h"
#include "host/LevelState.h"
#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/GangTable.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "platform/DetailSettings.h"
#include "render/renderer/RenderVisibility.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

namespace {

// Decides on each call of GeneratePeds whether somebody should appear near the player, who it is
// and at which point of the road graph. The decision is gathered in a Choice, may be changed by a
// forced type and goes to the gang methods, the couple method or PlaceSingle, which create their
// peds through SpawnPed. GeneratePeds returns true only for a single ped that was placed, so gangs
// and couples report false even when they appear. InitialFill repeats the step and refreshes the
// totals before each round, as the population cap is checked against them.
constexpr int kInitialFillSteps = 100;
constexpr float kInitialFillInner = 10.0f;
constexpr float kCopLevelFactor = 1.6f;
constexpr int kMinWantedForFootCops = 3;
constexpr float kCoupleChance = 0.95f;
constexpr float kGangRingPush = 30.0f;
constexpr float kSpawnLift = 0.7f;
constexpr float kOnScreenTestRadius = 2.0f;
constexpr int32_t kGeneratedRounds = 25001;
constexpr float kGangCircleChance = 0.333f;

// Mission vehicles that never let the weather thin the crowd.
constexpr int kWeatherProofVehicles[] = {151, 166, 181};

const CPopulationTier& Tier() {
    return CDetailSettings::GetPopulationTier();
}

/// Whether no further police car can come, so that an officer on foot is wanted instead.
bool NoMorePoliceCars(const CWantedState& wanted) {
    const int allTraffic = CTrafficManager::numRandomCars + CTrafficManager::numPursuers +
                           CTrafficManager::numMissionCars + CTrafficManager::numParkedCars +
                           CTrafficManager::numAmbulancesOnDuty + CTrafficManager::numFireEnginesOnDuty;
    const float wantedCars = GetCurrentPlayerInfo().localTrafficDensity * CTrafficManager::densityMultiplier;
    // Any one reason is enough: the pursuit has its full number of cars, random traffic has
    // reached its density, or the vehicles of all kinds together have reached the total limit.
    return CTrafficManager::numPursuers >= wanted.maxPoliceCars ||
           static_cast<float>(CTrafficManager::numRandomCars) >= wantedCars ||
           allTraffic >= CTrafficManager::kTotalVehicleLimit;
}

bool WantsCopOnFoot() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr || player->wanted.level < kMinWantedForFootCops) {
        return false;
    }
    float limit = player->wanted.maxCopsInPursuit;
    if (gCurrentLevel != 0) {
        // Outside level 0 more officers are allowed: a maximum of 5 becomes 8.0, so an eighth can
        // still come while seven are there.
        limit *= kCopLevelFactor;
    }
    return static_cast<float>(CPedPopulation::counts.cops) < limit && !player->inVehicle &&
           NoMorePoliceCars(player->wanted);
}

float WeatherFactor() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (CScriptEngine::IsOnMission() && vehicle != nullptr &&
        std::ranges::find(kWeatherProofVehicles, vehicle->modelIndex) != std::end(kWeatherProofVehicles)) {
        return 1.0f;
    }
    // The stronger of rain and fog counts, and the root makes even light weather felt: 0.25 leaves
    // 0.75 of the crowd, and 1 leaves half.
    return 1.0f - 0.5f * std::sqrt(std::max(CWeatherCycle::rain, CWeatherCycle::wetFogAmount));
}

int PopulationCap(const CPopulationInfo& zone) {
    const bool rampage = CRampage::IsRunning();
    const int tierCap = gCurrentLevel != 0 ? Tier().maxPedsInLevel : Tier().maxPeds;
    const float density = static_cast<float>(zone.carDensity + zone.pedDensity);
    // A rampage drops the density scale and the weather, while the other factors still apply. With
    // all of those at 1, a density sum of 40 and rain at 0.25 give 30, which the tier cap may
    // lower further.
    const float scaled = (rampage ? 1.0f : CPedPopulation::densityScale) * (rampage ? 1.0f : WeatherFactor()) *
                         GetCurrentPlayerInfo().densityFactor * CPedPopulation::densityMultiplier * density;
    // The product is a float and may exceed the integer range, where a plain cast would be
    // undefined.
    return std::min(tierCap, SaturatingCast<int32_t>(scaled));
}

// The meaning of model depends on type: for an officer it is his CopKind, otherwise a ped model. A
// gang drawn by ChooseType leaves it at -1, since the gang methods pick a model for each member.
struct Choice {
    ePedType type = ePedType::CivMale;
    int model = -1;
    int woman = -1; ///< For a couple.
    bool couple = false;
};

int ModelPedType(int model) {
    const CPedModelInfo* info = CModelInfoStore::GetPed(model);
    return info != nullptr ? static_cast<int>(info->pedType) : -1;
}

/// False when nobody is to be made this step.
bool ChooseCivilian(const CPopulationInfo& zone, Choice& choice) {
    if (Random_Float() > kCoupleChance) {
        CPedPopulation::PickCouple(zone.pedGroup, choice.model, choice.woman);
        // A half-filled couple is dropped rather than turned into a single ped; the next call
        // draws anew.
        if (choice.model == -1 || choice.woman == -1) {
            return false;
        }
        choice.couple = true;
    } else {
        choice.model = CPedPopulation::PickModelFromGroup(zone.pedGroup);
        if (choice.model == -1) {
            return false;
        }
    }
    const int type = ModelPedType(choice.model);
    if (type < 0) {
        return false;
    }
    choice.type = static_cast<ePedType>(type);
    return true;
}

bool ChooseType(const CPopulationInfo& zone, bool copWanted, Choice& choice) {
    const int e = Random_Scaled(1000);
    // One draw serves the officers and all gangs, so the thresholds act as running totals. With 20
    // for officers and 20, 70 for the first two gangs, a draw of 50 passes the first two tests and
    // picks the second gang.
    if (copWanted || e < zone.copPedThreshold) {
        choice.type = ePedType::Cop;
        choice.model = static_cast<int>(CopKind::Street);
        return true;
    }
    for (int gang = 0; gang < kNumGangs; ++gang) {
        if (e < zone.gangPedThresholds[static_cast<size_t>(gang)]) {
            if ((Random_Next() >> 30) == 1) {
                choice.type = static_cast<ePedType>(static_cast<int>(ePedType::Gang1) + gang);
                return true;
            }
            // Leaves the loop, because the same draw could also lie below a later gang's
            // threshold. The step then goes on with a civilian.
            break;
        }
    }
    return ChooseCivilian(zone, choice);
}

/// The forced type replaces the drawn one; the drawn model stays, but an officer takes the street officer's kind,
/// as the model argument of an officer is his kind.
void ApplyForcedType(Choice& choice) {
    choice.type = static_cast<ePedType>(CPedPopulation::forcedPedType);
    if (choice.type == ePedType::Cop) {
        choice.model = static_cast<int>(CopKind::Street);
    }
}

bool IsModelReady(const Choice& choice) {
    // An officer's model field holds his kind, which can't be looked up as a model, so the street
    // officer's fixed model is tested instead.
    if (choice.type == ePedType::Cop) {
        return CResourceStreamer::IsLoaded(FixedModel::StreetCop);
    }
    const CBaseModelInfo* model = CModelInfoStore::Get(choice.model);
    return model != nullptr && model->GetRenderObject() != nullptr;
}

bool IsSkaterModel(int model) {
    const CPedModelInfo* info = CModelInfoStore::GetPed(model);
    return info != nullptr && info->statsIndex == PedStatIndex::Skater;
}

bool FindSpawnPoint(const CVector& focus, float radii[4], CVector& point) {
    RoadSpawnPoint found;
    if (!CRoadGraph::FindPedSpawnPoint(found, &gCamera.m_viewMatrix, focus.x, focus.y, radii[0], radii[1], radii[2],
                                       radii[3])) {
        return false;
    }
    const CRoadGraphNode* a = CRoadGraph::GetNode(found.node);
    const CRoadGraphNode* b = CRoadGraph::GetNode(found.neighbour);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // The lower rate of the two nodes is compared with a draw from 0 to 15: a rate of 15 always
    // passes, 7 passes for the draws 0 to 7, which is half the time, and 0 still passes once in
    // 16.
    if (std::min(a->spawnRate, b->spawnRate) < (Random_Next() & 15)) {
        return false;
    }
    point = found.position;
    // Changes x and y in place to a random spot between the nodes, so that peds don't all appear
    // on the same line. The height stays that of the found point.
    CRoadGraph::SpreadBetweenNodes(*a, *b, static_cast<uint8_t>(Random_Next() & 0xFF), point.x, point.y);
    return true;
}

bool PlaceSingle(const Choice& choice, CVector point, const CVector& focus) {
    if (!IsModelReady(choice)) {
        return false;
    }
    point.z += kSpawnLift;
    if (!CPed::IsPositionClear(point)) {
        return false;
    }
    // The officer test comes first because his model is a kind, not a ped model. Skaters need road
    // or pavement under them, and for them this replaces the camera test in the other branch.
    if (choice.type != ePedType::Cop && IsSkaterModel(choice.model)) {
        if (!CPedPopulation::IsOnWalkableSurface(point)) {
            return false;
        }
    } else if (gCamera.SphereInView(point, kOnScreenTestRadius) &&
               Distance2D(point, focus) < CPedPopulation::SpeedFactor() * Tier().pedInnerSpawnRadius) {
        return false;
    }
    CPed* ped = CPedPopulation::SpawnPed(choice.type, choice.model, point, false);
    if (ped == nullptr) {
        return false;
    }
    ped->StartWandering(Random_Next() >> 28);
    CRenderVisibility::SetGroupAlpha(ped->renderObject, 0);
    return true;
}

void ArmWith(CPed& ped, WeaponType weapon) {
    ped.SelectWeaponSlot(ped.AddWeapon(weapon, kGeneratedRounds));
}

} // namespace

bool CPedPopulation::GeneratePeds(float visibleInner, float visibleOuter, float hiddenInner, float hiddenOuter) {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    const CPopulationInfo zone = CZoneTable::GetPopulationInfoAt(focus);
    const bool copWanted = WantsCopOnFoot();
    float radii[4] = {visibleInner, visibleOuter, hiddenInner, hiddenOuter};
    if (copWanted) {
        // A wanted officer skips the population cap, and his visible ring is set from the detail
        // tier instead of the caller's values. The hidden ring stays as passed in.
        radii[0] = SpeedFactor() * Tier().pedInnerSpawnRadius;
        radii[1] = SpeedFactor() * Tier().pedOuterSpawnRadius;
    } else if (counts.total >= PopulationCap(zone)) {
        return false;
    }
    Choice choice;
    if (!ChooseType(zone, copWanted, choice)) {
        return false;
    }
    // Zero or less means that no type is forced. A wanted officer takes precedence, or a forced
    // type would keep him from appearing.
    if (forcedPedType > 0 && !copWanted) {
        ApplyForcedType(choice);
    }
    int count = 1;
    if (IsGangPedType(choice.type)) {
        count = 2 + (Random_Next() >> 30);
        // Gangs appear further off: each edge of the visible ring moves out by 30 to 60 units,
        // drawn separately. This has to happen before FindSpawnPoint reads the radii.
        radii[0] += kGangRingPush + kGangRingPush * Random_Float();
        radii[1] += kGangRingPush + kGangRingPush * Random_Float();
    }
    CVector point;
    if (!FindSpawnPoint(focus, radii, point)) {
        return false;
    }
    if (IsGangPedType(choice.type)) {
        if (Random_Float() >= kGangCircleChance) {
            SpawnGangCircle(choice.type, count, point);
        } else {
            SpawnGangGroup(choice.type, count, point);
        }
        return false;
    }
    if (choice.couple) {
        SpawnCouple(ePedType::CivMale, choice.model, ePedType::CivFemale, choice.woman, point);
        return false;
    }
    return PlaceSingle(choice, point, focus);
}

void CPedPopulation::InitialFill() {
    for (int step = 0; step < kInitialFillSteps; ++step) {
        // GeneratePeds compares counts.total with the cap, so the totals must include the peds of
        // the previous steps or the fill wouldn't stop at it.
        UpdateTotals();
        const float outer = SpeedFactor() * Tier().pedOuterSpawnRadius;
        GeneratePeds(kInitialFillInner, outer, kInitialFillInner, outer);
    }
}

// For an officer, model is his CopKind; for the emergency and fire crews it is ignored. A type
// that no case handles and that isn't a gang gives null, so callers must check the result.
CPed* CPedPopulation::SpawnPed(ePedType type, int model, const CVector& position, bool copArgument) {
    constexpr WeaponType kCivilianArms[] = {WeaponType::Colt45, WeaponType::NightStick, WeaponType::GolfClub,
                                            WeaponType::Tec9};
    CPed* ped = nullptr;
    switch (type) {
    case ePedType::CivMale:
    case ePedType::CivFemale:
    case ePedType::Criminal:
    case ePedType::Prostitute:
        ped = new CCivilianPed(type, model);
        if (ped != nullptr && pedsArmed) {
            // While pedsArmed is set, criminals get nothing here, prostitutes get a fixed weapon
            // and other civilians one of four at random. Gang members are armed below whatever
            // this flag says.
            if (type == ePedType::Prostitute) {
                ArmWith(*ped, WeaponType::Colt45);
            } else if (type != ePedType::Criminal) {
                ArmWith(*ped, kCivilianArms[Random_Next() & 3]);
            }
        }
        break;
    case ePedType::Cop:
        ped = new CCopPed(static_cast<CopKind>(model), copArgument ? 1 : 0);
        break;
    case ePedType::Emergency:
    case ePedType::Fireman:
        ped = new CEmergencyPed(type);
        break;
    default:
        if (IsGangPedType(type)) {
            const int gang = static_cast<int>(type) - static_cast<int>(ePedType::Gang1);
            ped = new CCivilianPed(type, model);
            if (ped != nullptr) {
                const CGang& record = CGangTable::gangs[static_cast<size_t>(gang)];
                // Picks one of the two weapons in the gang's record with a single random bit.
                ArmWith(*ped, record.weapons[(Random_Next() >> 30) & 1]);
            }
        }
        break;
    }
    if (ped == nullptr) {
        return nullptr;
    }
    if (IsAnyOf(type, ePedType::Cop, ePedType::Emergency, ePedType::Fireman)) {
        // The position is set before AddEntity in both branches, since the grid files an entity by
        // where it stands.
        ped->SetPosition(position);
        ped->SetHeading(0.0f);
        CWorldGrid::AddEntity(ped);
    } else {
        ped->SetPosition(position);
        CWorldGrid::AddEntity(ped);
    }
    return ped;
}

int CPedPopulation::PickModelFromGroup(int group) {
    // The drawn slot is kept in lastGroupIndex, so it can still be read after the call, until the
    // next pick overwrites it.
    lastGroupIndex = Random_Next() >> 27;
    return GetGroupModel(group, lastGroupIndex);
}
