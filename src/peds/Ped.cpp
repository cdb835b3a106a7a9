// A pedestrian's life cycle.

#include "peds/Ped.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "frontend/hud/Radar.h"
#include "gameplay/Fires.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/BuiltinModels.h"

namespace {

constexpr float kMass = 70.0f;
constexpr float kTurnMass = 100.0f;
constexpr float kAirResistance = 1.0f / 175.0f;
constexpr float kElasticity = 0.05f;

// The spread is added to this minimum, so the delays run from 250 ms up to about a second and peds
// do not all react together.
constexpr uint32_t kMinThreatDelayMs = 250;
constexpr int32_t kThreatDelaySpreadMs = 750;

/// Small change, but now and then a full wallet.
uint16_t DrawCash() {
    constexpr uint16_t kAmounts = 25;
    constexpr uint16_t kLuckyAmount = 23;
    constexpr uint16_t kFullWallet = 400;
    // The remainder runs from 0 to 24. A draw of 47 gives 22 and is paid as it is; 48 gives 23 and
    // turns into 400.
    const uint16_t amount = static_cast<uint16_t>(Random_Next()) % kAmounts;
    return amount == kLuckyAmount ? kFullWallet : amount;
}

// Undoes both sides of the link, the seat's pointer to the ped and the ped's to the vehicle. The
// ped must be seated in this vehicle.
void VacateSeat(CPed& ped, CVehicle& vehicle) {
    if (vehicle.IsDriver(&ped)) {
        vehicle.driver = nullptr;
    } else {
        for (WatchedPtr<CPed>& seat : vehicle.passengers) {
            if (seat == &ped) {
                seat = nullptr;
            }
        }
    }
    // Only a ped on its way out holds a door bit. Just that bit is cleared, so others using doors
    // keep theirs: 0101 less 0100 leaves 0001.
    if (ped.state == ePedState::PulledOut || ped.state == ePedState::GetOut) {
        vehicle.doorsGettingOut &= static_cast<uint8_t>(~DoorUseBitOf(ped.doorId));
    }
    ped.inVehicle = false;
    ped.vehicle = nullptr;
}

} // namespace

// Being noexcept, a null result makes the whole new expression null and the constructor is
// skipped, so callers must test for it.
void* CPed::operator new(size_t size) noexcept {
    return CPools::PedPool->New(size);
}

void CPed::operator delete(void* slot) noexcept {
    CPools::PedPool->Delete(slot);
}

// Default stats keep `pedStats` valid until SetModelIndex supplies those of the model.
CPed::CPed(ePedType kind) : pedType(kind), pedStats(&CPedStatTable::Get(PedStatIndex::Default)) {
    type = EntityType::Ped;
    flags.Set({EntityFlag::PointMass, EntityFlag::RecordsTouches});
    mass = kMass;
    turnMass = kTurnMass;
    airResistance = kAirResistance;
    elasticity = kElasticity;

    threat.delay = kMinThreatDelayMs + Random_Scaled(kThreatDelaySpreadMs);
    // About one ped in four fidgets, and about one in twenty tires of lying.
    pedFlags.Set(PedFlag::Fidgets, Random_Below(4) == 0);
    pedFlags.Set(PedFlag::TiresOfLying, Random_Float() > 0.95f);
    audioHandle = CSoundFrontEnd::CreateEntity(eAudioEntityType::Physical, static_cast<CEntity*>(this));
    CSoundFrontEnd::SetEntityActive(audioHandle, true);
    threat.mask = CPedTypeTable::ThreatMask(pedType);
    AddWeapon(WeaponType::Unarmed, 0);
    cash = DrawCash();
    // The destructor makes the matching call with true, so each ped is counted in and out once
    // under its type. Changing `pedType` in between would upset the counts unless they are moved
    // too.
    CPedPopulation::ChangeTypeCounter(pedType, false);
}

CPed::~CPed() {
    CWorldGrid::RemoveEntity(this);
    if (HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(this, attractor);
    }
    // The handle can still be made here, as the pool slot is given back only after the destructor
    // has run.
    CRadar::RemoveEntityBlips(BlipKind::Ped, CPools::GetPedHandle(this));
    // A seated ped has a seat to clear, while one still entering has only an entry to call off;
    // never both.
    if (CVehicle* seatedIn = OccupiedVehicle()) {
        VacateSeat(*this, *seatedIn);
    } else if (IsEnteringVehicle()) {
        AbortEnterVehicle();
    }
    if (fire != nullptr) {
        fire->PutOut();
    }
    RemoveAllWeapons(true);
    if (pedFlags.Test(PedFlag::TrafficPassenger)) {
        --CPedPopulation::counts.trafficPassengers;
    }
    CPedPopulation::ChangeTypeCounter(pedType, true);
    CSoundFrontEnd::DestroyEntity(audioHandle);
}

void CPed::InitData() {
    CPedTypeTable::Init();
    LoadFightMoveTable();
    InitVehicleAnimOffsets();
}

// The base call comes first because the animation data and bones are taken from the instance it
// sets up. It may stop early: without model info the stats stay as they were, and without
// animation data no idle animation starts.
void CPed::SetModelIndex(int index) {
    CPhysical::SetModelIndex(index);
    CElementGroupAnimData* animation = CElementGroupAnimData::Create(GetElementGroup());
    bones = {};
    FillPedNodeTable(GetElementGroup(), bones);

    CPedModelInfo* model = CModelInfoStore::GetPed(index);
    if (model == nullptr) {
        return;
    }
    // Peds share one standing shape, which is set on the model only if it has another.
    if (CCollisionModel& standing = GetBuiltinCollisionModel(BuiltinCollision::StandingPed);
        model->GetColModel() != &standing) {
        model->SetColModel(&standing, false);
    }
    pedStats = &CPedStatTable::Get(model->statsIndex);
    headingRate = pedStats->headingChangeRate;
    animGroup = model->animGroup;
    // Must follow the choice of `animGroup`, since some ways of walking decide the answer.
    if (LooksWithHeadOnly()) {
        ik.flags.Set(PedIKFlag::HeadOnly);
    }
    if (animation == nullptr) {
        return;
    }
    AddAnim(AnimId::Idle, animGroup);
    animation->rootMotion = &rootMotion;
    // The hit model belongs to the model info, so the first ped to use a model creates it for the
    // rest.
    if (model->hitColModel == nullptr) {
        model->CreateHitColModel();
    }
    UpdateBoneMatrices();
}

void CPed::DestroyInstance() {
    // Both point into the instance.
    bones = {};
    specialAnim = nullptr;
    CPhysical::DestroyInstance();
}

void CPed::AssignStats(int statIndex) {
    if (statIndex >= 0 && statIndex < kNumPedStats) {
        pedStats = &CPedStatTable::Get(statIndex);
    }
}

void CPed::Teleport(CVector position) {
    // The ped is unlinked before it moves and linked again after, so the grid files it under its
    // new position.
    CWorldGrid::RemoveEntity(this);
    SetPosition(position);
    pedFlags.Set(PedFlag::OnGround);
    // An old swerve or collision belongs to the place it left and must not steer it here.
    reactionTime = 0;
    avoid.point = {};
    damageEntity = nullptr;
    CWorldGrid::AddEntity(this);
}

// Marks the ped and takes it out of its seat at once, so the vehicle does not keep a ped that is
// about to go.
void CPed::ScheduleRemoval() {
    flags.Set(EntityFlag::RemoveFromWorld);
    CVehicle* seatedIn = OccupiedVehicle();
    if (seatedIn == nullptr) {
        return;
    }
    if (seatedIn->IsDriver(this)) {
        seatedIn->driver = nullptr;
        if (IsPlayer() && !seatedIn->IsWrecked()) {
            seatedIn->status = EntityStatus::Abandoned;
        }
    } else {
        seatedIn->UnseatPassenger(this);
    }
    inVehicle = false;
    vehicle = nullptr;
    // Mission peds are left Dead, all others without a state.
    SetState(IsNotMissionPed() ? ePedState::None : ePedState::Dead);
    specialAnim = nullptr;
}

CPlayerPed* CPed::AsPlayer() {
    return IsPlayer() ? dynamic_cast<CPlayerPed*>(this) : nullptr;
}

const CPlayerPed* CPed::AsPlayer() const {
    return IsPlayer() ? dynamic_cast<const CPlayerPed*>(this) : nullptr;
}

uint32_t CPed::FramePhase() const {
    // With frame 100 and a period of 16, seeds 3 and 7 give phases 7 and 11, so the two peds do
    // their work on different frames.
    return CFrameTimer::frameCounter + randomSeed;
}

bool CPed::IsLivePedPointer(const CPed* ped) {
    // The pool is asked first, because `ped` may point to a freed slot and must not be read before
    // that. The current player counts even when linked to no sector.
    return CPools::PedPool->IsRecordInUse(ped) && (!ped->sectorLinks.IsEmpty() || ped == GetCurrentPlayerPed());
}

bool CPed::IsPresentInWorld(const CPed* ped) {
    if (!CPools::PedPool->IsRecordInUse(ped)) {
        return false;
    }
    // A seated ped is judged by its vehicle.
    const CVehicle* seatedIn = ped->OccupiedVehicle();
    return seatedIn != nullptr ? IsLiveEntity(seatedIn) : IsLivePedPointer(ped);
}
