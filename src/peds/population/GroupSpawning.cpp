// Making couples, gangs, vehicle occupants and accident victims.

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/GangTable.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "platform/DetailSettings.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

namespace {

// Turns a request for a couple, a gang, a vehicle occupant or an accident victim into peds in the
// world. The methods that put people on foot first reject a place that is in plain view close to
// the player or has no ground, then create peds through SpawnPed and remove with Discard those
// that turn out not to fit. PickCouple supplies the two models that SpawnCouple needs, and the
// gang methods need a gang type because they turn it into a table index. The couple and gang
// methods return nothing, so a caller can't tell from them whether anybody appeared.
constexpr int kMen[] = {9,  10, 11, 12, 13, 14, 24, 25, 28, 29, 32, 33, 36, 37, 38,
                        40, 41, 42, 43, 44, 48, 50, 52, 53, 55, 57, 58, 62, 64};
// No model is in both lists. Models 8, 15 and 16 are in neither, so they never join a couple,
// although they lie within the victim range of 8 to 65.
constexpr int kWomen[] = {17, 18, 19, 20, 21, 22, 23, 26, 27, 30, 31, 34, 35,
                          39, 45, 46, 47, 49, 51, 54, 56, 59, 60, 61, 63, 65};
constexpr int kManDraws = 8;
constexpr int kWomanFormationSlot = static_cast<int>(FormationSlot::Right);
constexpr float kGroundSearchLift = 1.0f;
constexpr float kFootLift = 1.0f;
constexpr float kCoupleViewRadius = 1.5f;
constexpr float kGroupViewRadius = 3.0f;
constexpr float kGroupClearRadius = 3.0f;
constexpr float kMemberHeightGap = 1.0f;
constexpr uint32_t kCircleChatMs = 100000;
constexpr int kFallbackCivilian = FixedModel::DefaultCivilian;
constexpr int kFirstVictimModel = 8;
constexpr int kLastVictimModel = 65;
constexpr float kVictimClearRadius = 2.0f;
constexpr float kWalkableReach = 2.0f;

template <size_t N>
bool IsIn(const int (&set)[N], int model) {
    return std::ranges::find(set, model) != std::end(set);
}

ePedType TypeOfModel(int model) {
    // Invalid marks a model without ped info; SpawnPedInVehicle replaces it with CivMale before
    // creating anybody.
    const CPedModelInfo* info = CModelInfoStore::GetPed(model);
    return info != nullptr ? info->pedType : ePedType::Invalid;
}

int StatsOfModel(int model) {
    const CPedModelInfo* info = CModelInfoStore::GetPed(model);
    return info != nullptr ? info->statsIndex : -1;
}

bool IsLoaded(int model) {
    // Knowing the model number isn't enough: the info can exist while its render object is still
    // null.
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    return info != nullptr && info->GetRenderObject() != nullptr;
}

float CollisionRadius(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    const CCollisionModel* collision = info != nullptr ? info->GetColModel() : nullptr;
    return collision != nullptr ? collision->boundingSphere.radius : 0.75f;
}

float NearestVisibleDistance() {
    return CPedPopulation::SpeedFactor() * CDetailSettings::GetPopulationTier().pedInnerSpawnRadius;
}

/// Too near the player to appear out of thin air in front of him.
bool IsSeenAppearing(const CVector& point, float radius) {
    // Outside the camera's view any distance is accepted. Without a player ped the result is
    // false, so nothing is held back then.
    const CPed* player = GetCurrentPlayerPed();
    return gCamera.SphereInView(point, radius) && player != nullptr &&
           Distance(point, player->GetPosition()) < NearestVisibleDistance();
}

bool FindGround(const CVector& point, float& groundZ) {
    bool found = false;
    // The search starts one unit above the point, so a point slightly below the surface still
    // finds the ground it belongs to. groundZ is overwritten even when nothing is found, so it may
    // be used only after a true result.
    groundZ = CWorldGrid::GroundHeightBelow({point.x, point.y, point.z + kGroundSearchLift}, &found);
    return found;
}

void Discard(CPed* ped) {
    if (ped != nullptr) {
        CPedPopulation::DestroyPed(ped);
    }
}

void StartTransparent(CPed& ped) {
    CRenderVisibility::SetGroupAlpha(ped.renderObject, 0);
}

int GangOf(ePedType type) {
    // Gives 0 for Gang1, 1 for the next type and so on. The result indexes the gang table, so any
    // other kind of ped type must not be passed.
    return static_cast<int>(type) - static_cast<int>(ePedType::Gang1);
}

/// A body that lies inside the car that hit it would be pushed out of it, or the car off it.
bool TouchesVehicle(const CPed& victim, const CVehicle* vehicle) {
    return vehicle != nullptr && CCollisionTests::ModelVsModel(victim.matrix, victim.GetColModel(), vehicle->matrix,
                                                               vehicle->GetColModel(), CWorldGrid::scratchContacts) > 0;
}

/// Nobody but those already standing in the circle may be in the way.
bool IsClearOfAllBut(const std::vector<CPed*>& members, const CVector& point, float radius) {
    constexpr int kMaxFound = 4;
    // Filled with null because the test below walks all four entries, including those the query
    // left untouched.
    CEntity* found[kMaxFound] = {};
    if (CPed::IsPositionClear(point, radius, kMaxFound, found)) {
        return true;
    }
    return std::ranges::all_of(found, [&](const CEntity* entity) {
        return entity == nullptr || std::ranges::find(members, entity) != members.end();
    });
}

void MarkGangMember(CPed& ped, ePedType type) {
    if (CGangTable::AttacksPlayer(type)) {
        ped.pedFlags.Set(PedFlag::GangAttacksPlayer);
    }
}

} // namespace

// Both results start at -1 and the woman can stay so after a man was found, so a caller has to
// check the two of them.
void CPedPopulation::PickCouple(int group, int& man, int& woman) {
    man = -1;
    woman = -1;
    for (int draw = 0; draw < kManDraws && man == -1; ++draw) {
        // A draw counts only if the model is in the list and its info also says CivMale. After
        // eight misses the method gives up, which ends the search in groups with few or no
        // suitable men.
        const int model = GetGroupModel(group, Random_Next() >> 27);
        if (IsIn(kMen, model) && TypeOfModel(model) == ePedType::CivMale) {
            man = model;
        }
    }
    if (man == -1) {
        return;
    }
    // Skaters are paired with skaters and others with others, so that one of the two isn't on
    // skates beside a walking partner.
    const bool skater = StatsOfModel(man) == PedStatIndex::Skater;
    // The man is drawn at random, but the woman is the first match in slot order. The same group
    // and the same skater state therefore lead to the same woman each time.
    for (int slot = 0; slot < kPedGroupSize; ++slot) {
        const int model = GetGroupModel(group, slot);
        if (IsIn(kWomen, model) && TypeOfModel(model) == ePedType::CivFemale &&
            (StatsOfModel(model) == PedStatIndex::Skater) == skater) {
            woman = model;
            return;
        }
    }
}

void CPedPopulation::SpawnCouple(ePedType manType, int man, ePedType womanType, int woman, const CVector& position) {
    float groundZ = 0.0f;
    if (IsSeenAppearing(position, kCoupleViewRadius) || !CPed::IsPositionClear(position, CollisionRadius(man)) ||
        !FindGround(position, groundZ) || !IsLoaded(man)) {
        return;
    }
    // He is put at least one unit above the ground: with the ground at 4.6, a point at 5.0 is
    // raised to 5.6, while a point at 7.0 stays where it is.
    CPed* him = SpawnPed(manType, man, {position.x, position.y, std::max(position.z, groundZ + kFootLift)}, false);
    if (him == nullptr) {
        return;
    }
    him->SetObjective(ePedObjective::None);
    him->StartWandering(Random_Next() >> 28);
    him->pedFlags.Set(PedFlag::IsLeader);
    StartTransparent(*him);
    // From here on he already exists. If her model isn't loaded or she can't be created, he is
    // kept and walks alone; only a bad place for her removes both.
    if (!IsLoaded(woman)) {
        return;
    }
    CPed* her = SpawnPed(womanType, woman, position, false);
    if (her == nullptr) {
        return;
    }
    // She is created at his position first, because her place in the formation can be asked for
    // only when she has a leader to follow and a slot.
    her->SetObjectiveWithTarget(ePedObjective::FollowInFormation, him);
    her->SetFormationSlot(static_cast<FormationSlot>(kWomanFormationSlot));
    CVector place = her->GetFormationPosition();
    float herGround = 0.0f;
    if (FindGround(place, herGround)) {
        place.z = std::max(place.z, herGround + kFootLift);
        her->Teleport(place);
        // The ground under her is a building that always touches her: only what stands there can be in her way.
        CEntity* found[3] = {};
        // He and she can both be in the sphere and take two of the three entries, which leaves one
        // for a stranger, and a single stranger is enough to fail the test.
        const int touching = CWorldGrid::CollectEntitiesTouchingSphere(
            place, CollisionRadius(woman), {.vehicles = true, .peds = true, .objects = true}, found);
        const bool alone =
            std::all_of(found, found + touching, [&](const CEntity* entity) { return entity == her || entity == him; });
        if (alone) {
            StartTransparent(*her);
            return;
        }
    }
    // Reached when there is no ground at her place or something else stands there.
    Discard(her);
    Discard(him);
}

// count includes the leader, so a count of 4 asks for him and three followers. Followers that fail
// are skipped without a replacement, and the group may end up smaller.
void CPedPopulation::SpawnGangGroup(ePedType type, int count, const CVector& position) {
    float groundZ = 0.0f;
    if (IsSeenAppearing(position, kGroupViewRadius) || !CPed::IsPositionClear(position, kGroupClearRadius) ||
        !FindGround(position, groundZ)) {
        return;
    }
    const int gang = GangOf(type);
    CPed* leader = SpawnPed(type, CGangTable::PickPedModel(gang),
                            {position.x, position.y, std::max(position.z, groundZ + kFootLift)}, false);
    if (leader == nullptr) {
        return;
    }
    leader->SetObjective(ePedObjective::None);
    leader->StartWandering(Random_Next() >> 28);
    leader->pedFlags.Set(PedFlag::IsLeader);
    MarkGangMember(*leader, type);
    std::vector<CPed*> members;
    // The loop counter doubles as the formation slot, so a skipped follower leaves a gap in the
    // formation and the others keep their places.
    for (int slot = 1; slot < count; ++slot) {
        const int model = CGangTable::PickPedModel(gang);
        if (!IsLoaded(model)) {
            continue;
        }
        CPed* member = SpawnPed(type, model, position, false);
        if (member == nullptr) {
            continue;
        }
        member->SetObjectiveWithTarget(ePedObjective::FollowInFormation, leader);
        member->SetFormationSlot(static_cast<FormationSlot>(slot));
        CVector place = member->GetFormationPosition();
        float memberGround = 0.0f;
        // A follower must have ground, stand within one unit of the leader's height and have no
        // building between them. With the leader at 11.0, ground at 10.5 gives 11.5 and passes,
        // while ground at 12.2 gives 13.2 and fails, as on a ledge or a roof.
        const bool placed = FindGround(place, memberGround) &&
                            std::fabs(memberGround + kFootLift - leader->GetPosition().z) <= kMemberHeightGap &&
                            CWorldGrid::TestLineOfSight(place, leader->GetPosition(), {.buildings = true});
        if (!placed) {
            Discard(member);
            continue;
        }
        place.z = memberGround + kFootLift;
        member->Teleport(place);
        MarkGangMember(*member, type);
        StartTransparent(*member);
        members.push_back(member);
    }
    // A leader without followers is taken away again, so this method never leaves a lone gang
    // member.
    if (members.empty()) {
        Discard(leader);
        return;
    }
    // Only the followers fade in; the leader stands there at once.
    for (CPed* member : members) {
        member->AssignLeader(leader);
    }
}

void CPedPopulation::SpawnGangCircle(ePedType type, int count, const CVector& position) {
    // Neighbours are 2π / count apart in angle, and this radius makes the straight line between
    // them 1 unit long: count 4 gives sqrt(0.5 / 1) = 0.71 and count 2 gives sqrt(0.5 / 2) = 0.5.
    // A count of 1 would divide by zero, as cos(2π) is 1, so at least 2 must be passed.
    const float radius = std::sqrt(0.5f / (1.0f - std::cos(kTwoPi / static_cast<float>(count))));
    if (IsSeenAppearing(position, radius) || !CPed::IsPositionClear(position, radius)) {
        return;
    }
    const int gang = GangOf(type);
    std::vector<CPed*> members;
    CVector firstPoint;
    for (int j = 0; j < count; ++j) {
        // Each place is shifted by up to a fifth of a step either way, which is 18 degrees for a
        // count of 4, and the reach varies from 0.8 to 1.2 of the radius. The circle looks casual,
        // yet the order around it is kept.
        const float angle = (static_cast<float>(j) - 0.2f + 0.4f * Random_Float()) * kTwoPi / static_cast<float>(count);
        const float reach = radius * (0.8f + 0.4f * Random_Float());
        CVector point{position.x + reach * std::cos(angle), position.y + reach * std::sin(angle), position.z};
        float groundZ = 0.0f;
        if (!FindGround(point, groundZ)) {
            continue;
        }
        point.z = std::max(point.z, groundZ + kFootLift);
        // Overwritten until somebody has been created, so it ends up as the place of the first
        // member, against which the later ones are compared for height and line of sight.
        if (members.empty()) {
            firstPoint = point;
        }
        const int model = CGangTable::PickPedModel(gang);
        if (!IsLoaded(model) || !IsClearOfAllBut(members, point, CollisionRadius(model))) {
            continue;
        }
        if (!members.empty() && (!CWorldGrid::TestLineOfSight(point, firstPoint, {.buildings = true}) ||
                                 std::fabs(point.z - firstPoint.z) >= kMemberHeightGap)) {
            continue;
        }
        CPed* member = SpawnPed(type, model, point, false);
        if (member == nullptr) {
            continue;
        }
        // A heading h looks along (-sin h, cos h), so this one points at the centre. A member one
        // unit along +x from it gets atan2(1, 0) = π/2 and looks along -x.
        const float facing = std::atan2(point.x - position.x, position.y - point.y);
        member->SetHeading(facing);
        member->heading = facing;
        member->targetHeading = facing;
        MarkGangMember(*member, type);
        StartTransparent(*member);
        members.push_back(member);
    }
    // A chat needs two, so a single member is removed again.
    if (members.size() < 2) {
        for (CPed* member : members) {
            Discard(member);
        }
        return;
    }
    const size_t n = members.size();
    // The list is paired from both ends: with four members 0 talks to 3 and 1 to 2. With five the
    // pairs are 0 and 4, 1 and 3, which leaves member 2 for the branch below.
    for (size_t i = 0; i < n / 2; ++i) {
        members[i]->StartChat(members[n - 1 - i], kCircleChatMs);
        members[n - 1 - i]->StartChat(members[i], kCircleChatMs);
    }
    if (n % 2 == 1) {
        CPed* middle = members[n / 2];
        const CVector toFirst = members.front()->GetPosition() - middle->GetPosition();
        // The odd one out has no partner and turns towards the first member, by the same heading
        // rule as above.
        middle->targetHeading = std::atan2(-toFirst.x, toFirst.y);
        middle->ClearRoute();
        middle->SetState(ePedState::StandInGroup);
    }
    members.front()->pedFlags.Set(PedFlag::IsLeader);
    for (size_t i = 1; i < n; ++i) {
        members[i]->AssignLeader(members.front());
    }
}

namespace {

// SpawnPed reads copKind only for cops, where it takes the place of the model, so the -1 of the
// other crews is never used.
struct CrewRow {
    int vehicleModel;
    ePedType type;
    int copKind; ///< For cops; -1 otherwise.
};

constexpr CrewRow kCrews[] = {
    {138, ePedType::Fireman, -1}, {147, ePedType::Emergency, -1}, {148, ePedType::Cop, 1}, {157, ePedType::Cop, 0},
    {196, ePedType::Cop, 0},      {158, ePedType::Cop, 2},        {162, ePedType::Cop, 4}, {163, ePedType::Cop, 4},
};
constexpr int kTaxiModels[] = {151, 166, 181};
constexpr int kTaxiDriverModel = 9;
constexpr int kNoWomenModels[] = {202, 207, 208};

// Keeps PickZoneCivilian from putting the same model into one vehicle twice. It sees only peds
// already entered as driver or in a seat.
bool IsAboard(const CVehicle& vehicle, int model) {
    if (vehicle.driver && vehicle.driver->modelIndex == model) {
        return true;
    }
    return std::ranges::any_of(vehicle.Seats(),
                               [&](const WatchedPtr<CPed>& seat) { return seat && seat->modelIndex == model; });
}

int PickZoneCivilian(const CVehicle& vehicle) {
    const CPopulationInfo zone = CZoneTable::GetPopulationInfoAt(GetCurrentPlayerPosition());
    const CVehicleModelInfo* car = CModelInfoStore::GetVehicle(vehicle.modelIndex);
    // One bit per vehicle class, matched against the classes a ped model may drive. Without
    // vehicle info the mask is 0, every candidate fails and the fallback civilian is used.
    const uint32_t classBit = car != nullptr ? 1u << static_cast<uint32_t>(car->vehicleClass) : 0u;
    // The group is walked once from a random slot with wrap-around: a start at 5 visits 5, 6 and
    // so on, then 0 to 4. Each slot gets one chance and the pick still varies.
    const int start = Random_Next() >> 27;
    for (int i = 0; i < kPedGroupSize; ++i) {
        const int model = CPedPopulation::GetGroupModel(zone.pedGroup, (start + i) % kPedGroupSize);
        const CPedModelInfo* info = CModelInfoStore::GetPed(model);
        if (info == nullptr || !IsLoaded(model) ||
            (info->pedType == ePedType::CivFemale && IsIn(kNoWomenModels, vehicle.modelIndex)) ||
            IsAboard(vehicle, model) || (info->carDrivingFlags & classBit) == 0) {
            continue;
        }
        return model;
    }
    return kFallbackCivilian;
}

} // namespace

// The sources are tried in a fixed order: service crew, taxi driver, gang car, then a civilian of
// the zone the player is in. Each step runs only while nobody has been made.
CPed* CPedPopulation::SpawnPedInVehicle(CVehicle& vehicle, bool asDriver) {
    const CVector at = vehicle.GetPosition();
    CPed* ped = nullptr;
    bool gangMember = false;
    for (const CrewRow& row : kCrews) {
        if (row.vehicleModel == vehicle.modelIndex) {
            ped = SpawnPed(row.type, row.copKind, at, false);
            break;
        }
    }
    // Applies to the driver alone; taxi passengers come from the later steps.
    if (ped == nullptr && asDriver && IsIn(kTaxiModels, vehicle.modelIndex)) {
        ped = SpawnPed(ePedType::CivMale, kTaxiDriverModel, at, false);
    }
    for (int gang = 0; ped == nullptr && gang < kNumGangs; ++gang) {
        if (CGangTable::gangs[static_cast<size_t>(gang)].carModel == vehicle.modelIndex) {
            const auto type = static_cast<ePedType>(static_cast<int>(ePedType::Gang1) + gang);
            const int model = CGangTable::PickPedModel(gang);
            if (IsLoaded(model)) {
                ped = SpawnPed(type, model, at, false);
            } else {
                const ePedType ownType = TypeOfModel(kFallbackCivilian);
                ped =
                    SpawnPed(ownType == ePedType::Invalid ? ePedType::CivMale : ownType, kFallbackCivilian, at, false);
            }
            // Also set when the gang's model wasn't loaded and a civilian stands in, so he too
            // gets the flag to attack after leaving. It keeps the zone step below from running as
            // well.
            gangMember = true;
        }
    }
    if (ped == nullptr && !gangMember) {
        const int model = PickZoneCivilian(vehicle);
        const ePedType type = TypeOfModel(model);
        ped = SpawnPed(type == ePedType::Invalid ? ePedType::CivMale : type, model, at, false);
    }
    if (ped == nullptr) {
        return nullptr;
    }
    if (gangMember) {
        ped->pedFlags.Set(PedFlag::AttackAfterLeaving);
    }
    // He sits within the vehicle's own shape, so he is taken out of collision.
    ped->flags.Clear(EntityFlag::Collidable);
    ped->DetachWeaponModel(-1);
    ped->PlaySitInVehicleAnim(&vehicle, asDriver);
    return ped;
}

CPed* CPedPopulation::SpawnAccidentVictim(const CVector& position, CVehicle* vehicle) {
    float groundZ = 0.0f;
    if (IsSeenAppearing(position, kCoupleViewRadius) || !FindGround(position, groundZ)) {
        return nullptr;
    }
    const CVector at{position.x, position.y, std::max(position.z, groundZ + kFootLift)};
    int model = kFirstVictimModel + Random_Scaled(kLastVictimModel - kFirstVictimModel + 1);
    // Searches upwards from the draw without wrapping: if only 12 and 63 are loaded, a draw of 60
    // ends at 63, while a draw of 64 finds nobody and gives null.
    while (model <= kLastVictimModel && !IsLoaded(model)) {
        ++model;
    }
    if (model > kLastVictimModel) {
        return nullptr;
    }
    CPed* victim = SpawnPed(ePedType::CivMale, model, at, false);
    if (victim == nullptr) {
        return nullptr;
    }
    victim->StartDying();
    victim->pedFlags.Set(PedFlag::AccidentVictim);
    victim->accidentVehicle = vehicle;
    CEntity* found[4] = {};
    const int touching = CWorldGrid::CollectEntitiesTouchingSphere(
        at, kVictimClearRadius, {.vehicles = true, .peds = true, .objects = true}, found);
    // The test comes after the victim was created, so he finds himself and must be left out. The
    // vehicle is left out too, because it is expected close by; TouchesVehicle then tests the two
    // actual shapes.
    const bool crowded = std::any_of(found, found + touching,
                                     [&](const CEntity* entity) { return entity != victim && entity != vehicle; });
    if (crowded || TouchesVehicle(*victim, vehicle)) {
        Discard(victim);
        return nullptr;
    }
    StartTransparent(*victim);
    return victim;
}

bool CPedPopulation::IsOnWalkableSurface(const CVector& position) {
    CCollisionContact contact;
    CEntity* entity = nullptr;
    // Looks for a building surface from two units above the point to two below it and accepts road
    // or pavement. Finding nothing gives false.
    return CWorldGrid::ProbeVertical({position.x, position.y, position.z + kWalkableReach}, position.z - kWalkableReach,
                                     contact, entity, {.buildings = true}) &&
           (contact.surfaceB == SurfaceKind::Road || contact.surfaceB == SurfaceKind::Pavement);
}
