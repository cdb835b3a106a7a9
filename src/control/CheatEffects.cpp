// The cheats that act on the player, the people and the vehicles.

#include "base/Convert.h"
#include "base/Random.h"
#include "control/CheatSupport.h"
#include "control/Cheats.h"
#include "peds/PedTypeTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/RoadGraph.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int64_t kMoneyGift = 250'000;
constexpr int kWantedStep = 2;
constexpr float kFatalDamage = 1000.0f;
constexpr int kNumCarWheels = 4;
// Models are drawn from 1 up to and including this number.
constexpr int kLastRandomPlayerModel = 95;

// Both ends are included. Types outside this range keep their masks in ChangeThreatMasks.
constexpr int kFirstHostileType = ToUnderlying(ePedType::CivMale);
constexpr int kLastHostileType = ToUnderlying(ePedType::Prostitute);
constexpr uint32_t kEveryPerson = 0xFFFFF; ///< As a threat mask.

constexpr int kLastSpawnedModel = FixedModel::TourHeli;
constexpr float kSpawnSearchRadius = 100.0f;
constexpr float kCarDropHeight = 4.0f;
constexpr float kBikeDropHeight = 2.0f;
// Right and forward are perpendicular unit vectors, and their cross product points straight up, so
// with +z as the up axis they form a proper rotation.
constexpr CVector kSpawnRight{-0.9397f, -0.3420f, 0.0f};
constexpr CVector kSpawnForward{0.3420f, -0.9397f, 0.0f};

/// Holds the types' own masks while everyone is hostile.
std::optional<std::array<uint32_t, kNumPedTypes>> peacefulThreatMasks;
// The factor that is at present multiplied into the bike models' wheel scale: 1, 0.5 or 2.
// BikeWheelSize divides it out again, so it must change together with the model infos.
float bikeWheelScale = 1.0f;

struct WeaponGift {
    WeaponType type = WeaponType::Unarmed;
    int32_t ammo = 0;
};

/// `keptModel` stays requested after the gift; the rest are let go again.
void GiveWeapons(std::initializer_list<int> models, std::initializer_list<WeaponGift> weapons, int keptModel = -1) {
    CPlayerPed* ped = GetCurrentPlayerPed();
    if (ped == nullptr) {
        return;
    }
    ConfirmAndCountCheat(CheatText::kWeapons);
    // All the models are requested first, so that one load call serves them all before any weapon
    // is handed over.
    for (const int model : models) {
        CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
    }
    CResourceStreamer::LoadAllRequested(false);
    for (const WeaponGift& weapon : weapons) {
        ped->AddWeapon(weapon.type, weapon.ammo);
    }
    for (const int model : models) {
        if (model != keptModel) {
            CResourceStreamer::ClearKeepFlag1(model);
        }
    }
}

// Asked before a cheat requests a model, so that the cheat afterwards clears the flag only if it
// was not set already.
bool IsKeptByGame(int model) {
    return CResourceStreamer::GetSlot(model).flags.Test(ResourceFlag::KeptByGame);
}

/// Backwards, and without the first slot, which usually holds the player or what he started with.
template <typename T, typename Action>
void ForAllButFirst(const CFixedPool<T>* pool, Action action) {
    // A missing pool starts the loop at 0, so it never runs. A pool of 10 slots is visited from 9
    // down to 1, and empty slots are skipped.
    for (int32_t index = pool != nullptr ? pool->GetCapacity() - 1 : 0; index > 0; --index) {
        if (T* entity = pool->GetAt(index)) {
            action(*entity);
        }
    }
}

/// `change` gets a type's number and its mask. Everyone alive then takes his type's.
template <typename Change>
void ChangeThreatMasks(Change change) {
    for (int type = kFirstHostileType; type <= kLastHostileType; ++type) {
        // The mask is passed by reference, so the change lands in the type table itself.
        change(static_cast<size_t>(type), CPedTypeTable::ThreatMask(static_cast<ePedType>(type)));
    }
    // Each ped carries a copy of its type's mask, so a change to the table reaches living people
    // only through this copying. It runs after the loop so that they get the finished masks.
    ForAllButFirst(CPools::PedPool, [](CPed& ped) { ped.threat.mask = CPedTypeTable::ThreatMask(ped.pedType); });
    ConfirmAndCountCheat();
}

void CreateVehicleOnRoad(int model) {
    // The vehicle appears at the nearest node of the car network, not beside the player. Nothing
    // is made when no node is found or the model cannot be built.
    const int node = CRoadGraph::FindNearestNode(GetCurrentPlayerPosition(), RoadNetwork::Cars, kSpawnSearchRadius);
    if (node < 0 || !CVehicle::CanBeBuilt(model)) {
        return;
    }
    const bool isBike = CModelInfoStore::IsBikeModel(model);
    CVehicle* vehicle = nullptr;
    if (isBike) {
        vehicle = new CBike(model, eVehicleCreationType::Random);
    } else {
        vehicle = new CAutomobile(model, eVehicleCreationType::Random);
    }
    if (vehicle == nullptr) {
        return;
    }
    // The vehicle faces the same fixed way whatever the direction of the road.
    vehicle->matrix.right = kSpawnRight;
    vehicle->matrix.forward = kSpawnForward;
    vehicle->matrix.up = {0.0f, 0.0f, 1.0f};
    // It starts 4 units above the node, or 2 for a bike. Orientation and position are both set
    // before the vehicle is added to the grid.
    vehicle->SetPosition(CRoadGraph::NodePosition(node) +
                         CVector(0.0f, 0.0f, isBike ? kBikeDropHeight : kCarDropHeight));
    vehicle->status = EntityStatus::Abandoned;
    vehicle->doorLock = eDoorLock::Unlocked;
    CWorldGrid::AddEntity(vehicle);
}

// After the last model of the cycle, TourHeli, it starts again at the first vehicle.
int VehicleModelAfter(int model) {
    return model < kLastSpawnedModel ? model + 1 : FixedModel::FirstVehicle;
}

} // namespace

// ---- The player ----

void CCheats::WeaponSet1() {
    using namespace FixedModel;
    GiveWeapons(
        {BrassKnuckles, Knife, Molotov, Pistol, PumpShotgun, MachinePistol, MarksmanRifle, SniperRifle, FlameThrower},
        {{WeaponType::BrassKnuckle, 1},
         {WeaponType::Knife, 1},
         {WeaponType::Molotov, 10},
         {WeaponType::Colt45, 100},
         {WeaponType::Shotgun, 50},
         {WeaponType::Tec9, 150},
         {WeaponType::Ruger, 120},
         {WeaponType::SniperRifle, 25},
         {WeaponType::FlameThrower, 250},
         {WeaponType::Camera, 250}});
}

void CCheats::WeaponSet2() {
    using namespace FixedModel;
    // RocketLauncher is named twice: in the list so that it is loaded, and at the end as the kept
    // model, so that its flag is not cleared.
    GiveWeapons({Sword, Grenade, Detonator, Revolver, StubbyShotgun, SilencedSubmachineGun, AssaultRifle,
                 LaserSniperRifle, RocketLauncher},
                {{WeaponType::Katana, 0},
                 {WeaponType::DetonateGrenade, 10},
                 {WeaponType::Python, 40},
                 {WeaponType::StubbyShotgun, 25},
                 {WeaponType::SilencedIngram, 100},
                 {WeaponType::M4, 150},
                 {WeaponType::LaserScope, 21},
                 {WeaponType::RocketLauncher, 5}},
                RocketLauncher);
}

void CCheats::WeaponSet3() {
    using namespace FixedModel;
    // MinigunBarrels has no gift of its own; it is only loaded along with the others.
    GiveWeapons({Chainsaw, Grenade, Revolver, CombatShotgun, SubmachineGun, AssaultRifle, LaserSniperRifle, Minigun,
                 MinigunBarrels},
                {{WeaponType::Chainsaw, 0},
                 {WeaponType::Grenade, 10},
                 {WeaponType::Python, 40},
                 {WeaponType::Spas12Shotgun, 30},
                 {WeaponType::Mp5, 100},
                 {WeaponType::M4, 150},
                 {WeaponType::LaserScope, 21},
                 {WeaponType::Minigun, 500}});
}

void CCheats::Money() {
    int32_t& money = GetCurrentPlayerInfo().money;
    // The 64-bit gift makes the sum 64-bit, so it cannot overflow before it is cut to the range of
    // the field. For example, 2,147,400,000 plus the gift ends at 2,147,483,647.
    money = SaturatingCast<int32_t>(money + kMoneyGift);
    ConfirmAndCountCheat(CheatText::kMoney);
}

void CCheats::Armour() {
    if (CPlayerPed* ped = GetCurrentPlayerPed()) {
        // Sets armour to the player's own maximum instead of adding to it.
        ped->armour = GetCurrentPlayerInfo().maxArmour;
        ConfirmAndCountCheat(CheatText::kArmour);
    }
}

// Restores the player and also the vehicle he is using, if any. On foot, it ends after the ped.
void CCheats::Health() {
    CPlayerPed* ped = GetCurrentPlayerPed();
    if (ped == nullptr) {
        return;
    }
    ConfirmAndCountCheat(CheatText::kHealth);
    ped->health = GetCurrentPlayerInfo().maxHealth;

    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle == nullptr) {
        return;
    }
    vehicle->health = CVehicle::kFullHealth;
    // Only a CAutomobile is known to have this damage state, so the cast depends on the test.
    // Other vehicles just get their health back.
    if (vehicle->IsCar()) {
        CVehicleDamageState& damage = static_cast<CAutomobile*>(vehicle)->damageState;
        damage.SetEngineStatus(0);
        for (int wheel = 0; wheel < kNumCarWheels; ++wheel) {
            damage.SetWheelStatus(wheel, eWheelStatus::Intact);
        }
    }
}

void CCheats::WantedUp() {
    if (CPlayerPed* ped = GetCurrentPlayerPed()) {
        // Adds two levels but stops at the maximum, so from one level below it the cheat adds only
        // one.
        ped->wanted.SetLevelAndCap(std::min(ped->wanted.level + kWantedStep, CWantedState::kMaxWantedLevel));
        ConfirmAndCountCheat(CheatText::kWanted);
    }
}

void CCheats::WantedClear() {
    if (CPlayerPed* ped = GetCurrentPlayerPed()) {
        ped->wanted.SetLevelAndCap(0);
        ConfirmAndCountCheat(CheatText::kWanted);
    }
}

void CCheats::KillPlayer() {
    if (CPlayerPed* ped = GetCurrentPlayerPed()) {
        ConfirmAndCountCheat();
        // Death comes through the ordinary weapon damage call instead of by writing the health
        // directly.
        ped->ApplyWeaponDamage(nullptr, WeaponType::Unarmed, HitPart::None, HitQuadrant::Front, kFatalDamage);
    }
}

void CCheats::RandomPlayerModel() {
    // Only people: a ped cannot take on any other kind of model.
    const auto canBecome = [](int model) {
        return model != FixedModel::TaxiDriver && CModelInfoStore::GetPed(model) != nullptr;
    };
    // Looks for at least one usable model, because the random draw below would otherwise never
    // end.
    bool anyPerson = false;
    for (int model = 1; model <= kLastRandomPlayerModel && !anyPerson; ++model) {
        anyPerson = canBecome(model);
    }
    CPlayerPed* ped = GetCurrentPlayerPed();
    // Every condition is checked before the cheat is confirmed, so a refusal leaves the player as
    // he was.
    if (ped == nullptr || !anyPerson || CModelInfoStore::FindByName("player") == nullptr) {
        return;
    }
    ConfirmCheat();

    // Drawn again until it is one of them, which ends since there is one.
    int model = 0;
    do {
        // The added 1 keeps model 0 out of the draw, matching the range searched above.
        model = 1 + Random_Scaled(kLastRandomPlayerModel);
    } while (!canBecome(model));
    const bool wasKept = IsKeptByGame(model);
    CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame, ResourceFlag::Wanted});
    CResourceStreamer::LoadAllRequested(false);
    // When the model does not load, the ped keeps the one he has.
    if (CResourceStreamer::IsLoaded(model)) {
        // The walk is saved across the model change and put back, so the player moves as before in
        // his new body.
        const AnimGroupId walk = ped->animGroup;
        ped->DestroyInstance();
        ped->SetModelIndex(model);
        ped->animGroup = walk;
    }
    // A model that was already kept stays kept; only a flag set by this cheat is taken away.
    if (!wasKept) {
        CResourceStreamer::ClearKeepFlag1(model);
    }
}

// ---- People ----

void CCheats::EveryoneHostile() {
    // Works as a switch: stored masks mean that everyone is hostile now, so this call puts them
    // back. The reset has to follow the restoring, which still reads the array.
    if (peacefulThreatMasks) {
        ChangeThreatMasks([](size_t type, uint32_t& mask) { mask = (*peacefulThreatMasks)[type]; });
        peacefulThreatMasks.reset();
    } else {
        // The array must exist before the masks are exchanged, since the lambda writes the old
        // ones into it. Types outside the changed range stay zero there and are never read back.
        peacefulThreatMasks.emplace();
        ChangeThreatMasks(
            [](size_t type, uint32_t& mask) { (*peacefulThreatMasks)[type] = std::exchange(mask, kEveryPerson); });
    }
}

void CCheats::PedsAttackPlayer() {
    // Repeating this changes nothing, as the bit is merely set again. If used while everyone is
    // hostile, it is undone when EveryoneHostile restores the stored masks; if used before, it is
    // stored with them and comes back.
    ChangeThreatMasks([](size_t, uint32_t& mask) { mask |= MaskOf(ePedRelationBit::Player1); });
}

void CCheats::Passenger() {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle == nullptr || !(vehicle->IsCar() || vehicle->IsBike())) {
        return;
    }
    // A bike's driver is told to get off before a passenger is sought, and so leaves even when
    // nobody is found.
    if (vehicle->IsBike() && vehicle->driver.Get() != nullptr) {
        vehicle->driver->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, vehicle);
    }
    // Somebody standing against the vehicle's body.
    auto* ped = static_cast<CPed*>(CWorldGrid::FindEntityTouchingSphere(
        vehicle->GetPosition(), vehicle->GetBoundRadius(), GetCurrentPlayerPed(), {.peds = true}));
    // People already in a vehicle are not called over. The cheat is confirmed only when somebody
    // can take the seat.
    if (ped != nullptr && ped->state != ePedState::InVehicle) {
        ConfirmAndCountCheat();
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, vehicle);
    }
}

// ---- Vehicles ----

void CCheats::BlowUpCars() {
    ConfirmCheat();
    // The player's own vehicle is not spared unless it lies in the first slot.
    ForAllButFirst(CPools::VehiclePool, [](CVehicle& vehicle) { vehicle.BlowUp(nullptr); });
}

void CCheats::BikeWheelSize() {
    // Cycles 1, 0.5, 2 and back to 1. Comparing floats exactly works because only these three
    // values, all exact in binary, are ever stored.
    const float next = bikeWheelScale == 1.0f ? 0.5f : (bikeWheelScale == 0.5f ? 2.0f : 1.0f);
    for (int model = FixedModel::FirstBike; model <= FixedModel::LastBike; ++model) {
        if (CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model)) {
            // Swaps the old factor for the new one without storing the original size. A base of
            // 0.6 stands at 0.3 when halved; going from 0.5 to 2 multiplies it by 4 and gives 1.2,
            // twice the base.
            info->wheelScale *= next / bikeWheelScale;
        }
    }
    bikeWheelScale = next;
    if (CPools::VehiclePool != nullptr) {
        for (CVehicle* vehicle : *CPools::VehiclePool) {
            if (vehicle->IsBike() && IsBikeModelNumber(vehicle->modelIndex)) {
                // Bikes that already exist set up their suspension lines again, which must come
                // after the model infos have their new scale.
                static_cast<CBike*>(vehicle)->SetupSuspensionLines();
            }
        }
    }
    ConfirmAndCountCheat();
}

void CCheats::SpawnVehicle(int model) {
    // Confirmed and counted at once, even if the model is neither a car nor a bike and nothing is
    // made.
    ConfirmAndCountCheat();
    if (!CModelInfoStore::IsCarModel(model) && !CModelInfoStore::IsBikeModel(model)) {
        return;
    }
    const bool wasKept = IsKeptByGame(model);
    CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
    CResourceStreamer::LoadAllRequested(false);
    if (!CResourceStreamer::IsLoaded(model)) {
        return;
    }
    if (!wasKept) {
        CResourceStreamer::ClearKeepFlag1(model);
        CResourceStreamer::ReleaseModelDictionary(model);
    }
    CreateVehicleOnRoad(model);
}

void CCheats::SpawnNextVehicle() {
    // Skips planes. The count of tries ends the search even if every model in the cycle were a
    // plane.
    for (int tries = 0; tries < kNumVehicleModels && CModelInfoStore::IsPlaneModel(nextVehicleModel); ++tries) {
        nextVehicleModel = VehicleModelAfter(nextVehicleModel);
    }
    // The toy car and dirt bikes are not spawned; such a call only moves on to the next model.
    if (nextVehicleModel != FixedModel::ToyCar && !IsDirtBikeModel(nextVehicleModel)) {
        SpawnVehicle(nextVehicleModel);
    }
    // Advances whether or not a vehicle appeared, so a model that cannot be spawned does not hold
    // up the cycle.
    nextVehicleModel = VehicleModelAfter(nextVehicleModel);
}
