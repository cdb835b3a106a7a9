/*
 * Audits the running world by counting afresh what the game tracks in counters, lists and handles,
 * and adds a Google Test failure for each disagreement. A single audit makes a Faults object from
 * the caller's label, passes its conditions through Report inside EXPECT_TRUE, and returns None,
 * so a broken rule shows both in the test log and in the result. The failures are non-fatal, so a
 * check runs on and can report several. World runs all the audits in turn, and ReadPoolUsage gives
 * the raw slot counts, which ListsMatchPools also compares with its own walk.
 */
#include "support/WorldAudit.h"

#include "audio/SoundEvent.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "gameplay/Fires.h"
#include "peds/CopPed.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Dummy.h"
#include "world/PointerWatch.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

#include <array>

namespace test {
namespace {

/// Counts a failure on the caller's behalf.
class Faults {
public:
    // Keeps a reference to the label, not a copy, so the string must outlive this object. The
    // audits meet this by passing on their own parameter.
    explicit Faults(const std::string& where) : where(where) {}

    // Wraps a condition for EXPECT_TRUE, which accepts an AssertionResult and shows its message,
    // here the label, when it is a failure. The details that a caller streams after the macro
    // follow it.
    testing::AssertionResult Report(bool holds) {
        // Sticky: once a condition has failed, later ones that hold do not clear it.
        found = found || !holds;
        return holds ? testing::AssertionSuccess() : testing::AssertionFailure() << where << ": ";
    }
    bool None() const { return !found; }

private:
    const std::string& where;
    bool found = false;
};

const char* KindName(const CEntity& entity) {
    switch (entity.type) {
    case EntityType::Ped:
        return "ped";
    case EntityType::Vehicle:
        return "vehicle";
    case EntityType::Object:
        return "object";
    case EntityType::Dummy:
        return "dummy";
    default:
        return "entity";
    }
}

void ExpectFinite(Faults& faults, const CEntity& entity, int32_t slot) {
    EXPECT_TRUE(faults.Report(entity.GetPosition().IsFinite()))
        << "the " << KindName(entity) << " of slot " << slot << ", model " << entity.modelIndex << ", stands at "
        << entity.GetPosition().x << ", " << entity.GetPosition().y << ", " << entity.GetPosition().z;
}

// Can add two failures for one body, one for its place and one for its speeds. The second covers
// both speeds but prints only the move speed, so finite numbers in its text point to the turn
// speed.
void ExpectFiniteBody(Faults& faults, const CPhysical& body, int32_t slot) {
    ExpectFinite(faults, body, slot);
    EXPECT_TRUE(faults.Report(body.moveSpeed.IsFinite() && body.turnSpeed.IsFinite()))
        << "the " << KindName(body) << " of slot " << slot << ", model " << body.modelIndex << ", moves at "
        << body.moveSpeed.x << ", " << body.moveSpeed.y << ", " << body.moveSpeed.z;
}

// Takes the pool by reference, so the callers dereference the pool pointer and it must not be
// null.
template <typename T>
void ExpectFiniteBodies(Faults& faults, const CFixedPool<T>& pool) {
    for (T* body : pool.Descending()) {
        ExpectFiniteBody(faults, *body, pool.GetIndex(body));
    }
}

/// The counters' own grouping of the ped types.
PopulationCounts CountPedsByKind() {
    // Fills only the fields that follow from a ped's type. The count of traffic passengers depends
    // on a flag instead, and PopulationCounters takes it separately.
    PopulationCounts counted;
    for (CPed* ped : CPools::PedPool->Descending()) {
        switch (ped->pedType) {
        case ePedType::CivMale:
        case ePedType::Criminal:
            ++counted.maleCivilians;
            break;
        case ePedType::CivFemale:
        case ePedType::Prostitute:
            ++counted.femaleCivilians;
            break;
        case ePedType::Cop:
            ++counted.cops;
            break;
        case ePedType::Emergency:
        case ePedType::Fireman:
            ++counted.emergency;
            break;
        case ePedType::Extra:
            ++counted.extras;
            break;
        default:
            // The gang's index is its distance from Gang1, so the gang types must be consecutive:
            // the type two after Gang1 goes to gangs[2]. A type that is neither listed above nor a
            // gang's adds to no count.
            if (IsGangPedType(ped->pedType)) {
                ++counted.gangs[static_cast<size_t>(ped->pedType) - static_cast<size_t>(ePedType::Gang1)];
            }
            break;
        }
    }
    return counted;
}

int32_t CountVehiclesMadeBy(eVehicleCreationType type) {
    int32_t count = 0;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        count += vehicle->creationType == type ? 1 : 0;
    }
    return count;
}

/// Adds up the lengths of all entity lists, checking on the way that each member is a live record.
struct ListWalk {
    // The node count runs on over all calls of Walk, so one object must visit every list before
    // its total is compared with the node pool.
    explicit ListWalk(Faults& faults) : faults(faults) {}

    void Walk(const CEntityList& list, const char* name) {
        for (const CEntityListNode* node = list.first; node != nullptr; node = node->next) {
            ++nodes;
            // The entity is looked up by its address alone, and the failure text reads nothing
            // from it, because the memory of a dead entity may already hold something else.
            EXPECT_TRUE(faults.Report(IsAlive(node->entity)))
                << "the " << name << " list holds an entity that is no longer in its pool";
        }
    }

    // Asks each pool whether the address is one of its records in use. A null pointer counts as
    // dead, and a pool that does not exist is skipped.
    static bool IsAlive(const CEntity* entity) {
        if (entity == nullptr) {
            return false;
        }
        for (const CFixedPoolBase* pool :
             std::array<const CFixedPoolBase*, 6>{CPools::PedPool, CPools::VehiclePool, CPools::ObjectPool,
                                                  CPools::BuildingPool, CPools::TreadablePool, CPools::DummyPool}) {
            if (pool != nullptr && pool->IsRecordInUse(entity)) {
                return true;
            }
        }
        return false;
    }

    Faults& faults;
    int32_t nodes = 0;
};

int32_t CountLinks(const CSectorLinks& links) {
    int32_t count = 0;
    for (const CSectorEntry* entry = links.first; entry != nullptr; entry = entry->next) {
        ++count;
    }
    return count;
}

// Sums the links that the entities themselves hold, so an entity with three links adds three. A
// null pool adds nothing.
template <typename T>
int32_t CountLinksOfPool(const CFixedPool<T>* pool) {
    int32_t count = 0;
    if (pool != nullptr) {
        for (T* entity : pool->Descending()) {
            count += CountLinks(entity->sectorLinks);
        }
    }
    return count;
}

/// A ped may be out of the world while it sits in a vehicle, and nowhere else.
void ExpectPedsInWorld(Faults& faults) {
    for (CPed* ped : CPools::PedPool->Descending()) {
        // A seated ped passes whether or not it has sector links; for any other ped an empty link
        // list is the failure.
        EXPECT_TRUE(faults.Report(ped->inVehicle || !ped->sectorLinks.IsEmpty()))
            << "the ped of slot " << CPools::PedPool->GetIndex(ped) << ", model " << ped->modelIndex << ", type "
            << static_cast<int>(ped->pedType) << ", state " << static_cast<int>(ped->state)
            << ", is neither seated nor in the world";
    }
}

void ExpectVehiclesInWorld(Faults& faults) {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        EXPECT_TRUE(faults.Report(CVehicle::IsPresentInWorld(vehicle)))
            << "the vehicle of slot " << CPools::VehiclePool->GetIndex(vehicle) << ", model " << vehicle->modelIndex
            << ", made by " << static_cast<int>(vehicle->creationType) << ", is not in the world";
    }
}

void ExpectObjectsInWorld(Faults& faults) {
    for (CObject* object : CPools::ObjectPool->Descending()) {
        EXPECT_TRUE(faults.Report(!object->sectorLinks.IsEmpty()))
            << "the object of slot " << CPools::ObjectPool->GetIndex(object) << ", model " << object->modelIndex
            << ", owned by " << static_cast<int>(object->ownerKind) << ", is not in the world";
    }
}

int32_t CountLooseObjects() {
    int32_t count = 0;
    for (CObject* object : CPools::ObjectPool->Descending()) {
        // The owner kind tells the two sorts of object apart: those owned by the world are left
        // out of this count.
        count += object->ownerKind != ObjectOwnerKind::World ? 1 : 0;
    }
    return count;
}

int32_t CountAudioEntities() {
    int32_t count = 0;
    for (const CAudioEntity& entity : gAudioManager.entities) {
        count += entity.inUse ? 1 : 0;
    }
    return count;
}

/// The audio entity of a ped or vehicle: its own, when it has one.
void ExpectOwnAudioEntity(Faults& faults, const CEntity& entity, int32_t slot) {
    const int32_t handle = entity.audioHandle;
    // This handle means that the entity has no slot in the audio table, which is allowed, so there
    // is nothing to compare.
    if (handle == CAudioManager::kTableFull) {
        return;
    }
    // The range is tested before the table is indexed. A bad handle leaves the pointer null, and
    // the condition below tests that first, so it becomes a failure and not a read outside the
    // table.
    const bool valid = handle >= 0 && handle < CAudioManager::kMaxEntities;
    const CAudioEntity* sound = valid ? &gAudioManager.entities[static_cast<size_t>(handle)] : nullptr;
    // The slot must also point back at this entity. If two peds carried the same handle, the slot
    // could name only one of them as owner, and the other would fail here.
    EXPECT_TRUE(faults.Report(sound != nullptr && sound->inUse && sound->owner == &entity &&
                              sound->type == static_cast<int32_t>(eAudioEntityType::Physical)))
        << "the " << KindName(entity) << " of slot " << slot << " has sound entity " << handle
        << ", which is not its own";
}

} // namespace

// Works before the pools exist, since a null pool counts as zero. The loose objects are a part of
// the objects, so the two figures must not be added together.
PoolUsage ReadPoolUsage() {
    const auto used = [](const CFixedPoolBase* pool) { return pool != nullptr ? pool->CountUsed() : 0; };
    // Designated initialisers have to follow the order in which PoolUsage declares its members.
    return {.peds = used(CPools::PedPool),
            .vehicles = used(CPools::VehiclePool),
            .objects = used(CPools::ObjectPool),
            .looseObjects = CPools::ObjectPool != nullptr ? CountLooseObjects() : 0,
            .dummies = used(CPools::DummyPool),
            .listNodes = used(CPools::EntityListNodePool),
            .sectorLinks = used(CPools::EntitySectorLinkPool),
            .audioEntities = CountAudioEntities(),
            .pointerWatches = CPointerWatches::NumInUse(),
            .fires = CFires::NumActive()};
}

namespace audit {

bool FinitePositions(const std::string& where) {
    Faults faults(where);
    ExpectFiniteBodies(faults, *CPools::PedPool);
    ExpectFiniteBodies(faults, *CPools::VehiclePool);
    ExpectFiniteBodies(faults, *CPools::ObjectPool);
    // Dummies are checked for their place alone, without speeds.
    for (CDummy* dummy : CPools::DummyPool->Descending()) {
        ExpectFinite(faults, *dummy, CPools::DummyPool->GetIndex(dummy));
    }
    const CVector& camera = gCamera.GetPosition();
    // Tests the position that the camera returns, the one in its matrix, and two of the matrix's
    // axes. The text prints only the first, so finite coordinates in a failure point to the
    // matrix.
    EXPECT_TRUE(faults.Report(camera.IsFinite() && gCamera.m_matrix.position.IsFinite() &&
                              gCamera.m_matrix.forward.IsFinite() && gCamera.m_matrix.up.IsFinite()))
        << "the camera stands at " << camera.x << ", " << camera.y << ", " << camera.z;
    return faults.None();
}

// Compares counters that the population keeps with a fresh count of the pool, so a ped added or
// removed without its counter being changed shows up as a difference.
bool PopulationCounters(const std::string& where) {
    Faults faults(where);
    const PopulationCounts counted = CountPedsByKind();
    const PopulationCounts& counters = CPedPopulation::counts;
    // Passengers are counted by flag, apart from the types: a male civilian riding in traffic adds
    // one here and one to the men.
    int32_t passengers = 0;
    for (CPed* ped : CPools::PedPool->Descending()) {
        passengers += ped->pedFlags.Test(PedFlag::TrafficPassenger) ? 1 : 0;
    }
    const struct {
        int32_t counter;
        int32_t counted;
        const char* name;
    } rows[] = {
        {counters.maleCivilians, counted.maleCivilians, "men"},
        {counters.femaleCivilians, counted.femaleCivilians, "women"},
        {counters.cops, counted.cops, "cops"},
        {counters.emergency, counted.emergency, "medics and firemen"},
        {counters.extras, counted.extras, "extras"},
        {CPedPopulation::counts.trafficPassengers, passengers, "traffic passengers"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(faults.Report(row.counter == row.counted))
            << "the population counts " << row.counter << " " << row.name << ", the pool holds " << row.counted;
    }
    for (size_t gang = 0; gang < counted.gangs.size(); ++gang) {
        // The array starts at 0 and the text at 1, so gangs[0] is reported as gang 1.
        EXPECT_TRUE(faults.Report(counters.gangs[gang] == counted.gangs[gang]))
            << "the population counts " << counters.gangs[gang] << " of gang " << gang + 1 << ", the pool holds "
            << counted.gangs[gang];
    }
    return faults.None();
}

bool TrafficCounters(const std::string& where) {
    Faults faults(where);
    const struct {
        int32_t counter;
        eVehicleCreationType type;
        const char* name;
    } rows[] = {
        {CTrafficManager::numRandomCars, eVehicleCreationType::Random, "random"},
        {CTrafficManager::numMissionCars, eVehicleCreationType::Mission, "mission"},
        {CTrafficManager::numParkedCars, eVehicleCreationType::Parked, "parked"},
        {CTrafficManager::numPermanentVehicles, eVehicleCreationType::Permanent, "permanent"},
    };
    for (const auto& row : rows) {
        // Each row walks the whole vehicle pool once for its own creation type.
        const int32_t counted = CountVehiclesMadeBy(row.type);
        EXPECT_TRUE(faults.Report(row.counter == counted))
            << "the traffic counts " << row.counter << " " << row.name << " vehicles, the pool holds " << counted;
    }
    int32_t pursuers = 0;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        // Both conditions are needed. Of three vehicles flagged as pursuers, one of them made for
        // a mission, two are counted, and numPursuers must then be 2.
        pursuers +=
            vehicle->creationType == eVehicleCreationType::Random && vehicle->vehicleFlags.Test(VehicleFlag::Pursuer)
                ? 1
                : 0;
    }
    EXPECT_TRUE(faults.Report(CTrafficManager::numPursuers == pursuers))
        << "the traffic counts " << CTrafficManager::numPursuers << " police pursuers, the pool holds " << pursuers;
    return faults.None();
}

bool Fires(const std::string& where) {
    Faults faults(where);
    int32_t burning = 0;
    for (int index = 0; index < CFires::kMaxFires; ++index) {
        // Counts the burning records over the whole table, since they need not lie together at its
        // start.
        burning += CFires::Get(index).active ? 1 : 0;
    }
    EXPECT_TRUE(faults.Report(burning == CFires::NumActive()))
        << "the fires count " << CFires::NumActive() << " burning, the table holds " << burning;
    return faults.None();
}

bool Pursuit(const std::string& where) {
    Faults faults(where);
    const CPlayerPed* player = GetCurrentPlayerPed();
    // Without a player there is no pursuit to check, which counts as a pass.
    if (player == nullptr) {
        return true;
    }
    const CWantedState& wanted = player->wanted;
    int32_t listed = 0;
    for (const WatchedPtr<CCopPed>& cop : wanted.pursuingCops) {
        // Empty places in the list are passed over and may lie anywhere: an officer, a gap and
        // another officer give 2 listed.
        if (const CCopPed* officer = cop.Get()) {
            ++listed;
            // The pool is asked first, so the type is read only from a record that is in use.
            EXPECT_TRUE(faults.Report(CPools::PedPool->IsRecordInUse(officer) && officer->pedType == ePedType::Cop))
                << "the pursuit lists somebody who is not a live cop";
        }
    }
    EXPECT_TRUE(faults.Report(listed == wanted.copsInPursuit))
        << "the pursuit counts " << static_cast<int>(wanted.copsInPursuit) << " officers and lists " << listed;
    // The armed pursuers are counted among the officers in pursuit, so they may equal that number
    // but not exceed it.
    EXPECT_TRUE(faults.Report(wanted.armedPursuers <= wanted.copsInPursuit))
        << static_cast<int>(wanted.armedPursuers) << " armed pursuers of " << static_cast<int>(wanted.copsInPursuit);
    EXPECT_TRUE(faults.Report(wanted.level >= 0 && wanted.level <= CWantedState::kMaxWantedLevel))
        << "wanted level " << wanted.level;
    return faults.None();
}

// Checks membership from both sides: first that the pools' entities are in the world, then that
// the lists' entities are in the pools. Comparing the totals last finds nodes and links that
// belong to nothing.
bool ListsMatchPools(const std::string& where) {
    Faults faults(where);
    ExpectPedsInWorld(faults);
    ExpectVehiclesInWorld(faults);
    ExpectObjectsInWorld(faults);
    ListWalk walk(faults);
    const CWorldGrid::Data& grid = CWorldGrid::GetData();
    for (const CSector& sector : grid.sectors) {
        for (const CEntityList& list : sector.lists) {
            walk.Walk(list, "sector");
        }
    }
    for (const CEntityList& list : grid.levelLists) {
        walk.Walk(list, "level");
    }
    walk.Walk(CWorldGrid::movingList, "moving");
    const PoolUsage usage = ReadPoolUsage();
    // Valid only after the sector, level and moving lists have all been walked. With 120 nodes
    // taken and 118 found in the lists, two were never given back.
    EXPECT_TRUE(faults.Report(walk.nodes == usage.listNodes))
        << usage.listNodes << " list nodes are taken, and the lists hold " << walk.nodes;
    // Only these four kinds are summed, so the comparison holds as long as no building or
    // treadable takes a link from the same pool.
    const int32_t links = CountLinksOfPool(CPools::PedPool) + CountLinksOfPool(CPools::VehiclePool) +
                          CountLinksOfPool(CPools::ObjectPool) + CountLinksOfPool(CPools::DummyPool);
    EXPECT_TRUE(faults.Report(links == usage.sectorLinks))
        << usage.sectorLinks << " sector links are taken, and the entities hold " << links;
    return faults.None();
}

bool AudioEntities(const std::string& where) {
    Faults faults(where);
    // Before the audio manager is initialised nothing is compared, and the check passes.
    if (!gAudioManager.initialised) {
        return true;
    }
    for (CPed* ped : CPools::PedPool->Descending()) {
        ExpectOwnAudioEntity(faults, *ped, CPools::PedPool->GetIndex(ped));
    }
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        ExpectOwnAudioEntity(faults, *vehicle, CPools::VehiclePool->GetIndex(vehicle));
    }
    // The opposite direction: a sound left behind by a deleted ped cannot be found through the ped
    // pool, only through the audio table.
    for (const CAudioEntity& sound : gAudioManager.entities) {
        // The type is tested before the cast, because only a Physical sound is taken to have an
        // entity as its owner. Its owner must be in the ped or vehicle pool, so an object would
        // fail here.
        if (sound.inUse && sound.type == static_cast<int32_t>(eAudioEntityType::Physical)) {
            const auto* owner = static_cast<const CEntity*>(sound.owner);
            EXPECT_TRUE(
                faults.Report(CPools::PedPool->IsRecordInUse(owner) || CPools::VehiclePool->IsRecordInUse(owner)))
                << "a sound entity speaks for a ped or vehicle that is gone";
        }
    }
    return faults.None();
}

// Each result is stored before they are combined. Calls joined directly by && would stop at the
// first audit that failed and hide the failures of the rest.
bool World(const std::string& where) {
    const bool positions = FinitePositions(where);
    const bool population = PopulationCounters(where);
    const bool traffic = TrafficCounters(where);
    const bool fires = Fires(where);
    const bool pursuit = Pursuit(where);
    const bool lists = ListsMatchPools(where);
    const bool audio = AudioEntities(where);
    return positions && population && traffic && fires && pursuit && lists && audio;
}

} // namespace audit
} // namespace test
