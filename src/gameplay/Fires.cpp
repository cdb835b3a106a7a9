/*
 * Burns a fixed table of fires and links them to the vehicles and peds they sit on. StartFire,
 * IgniteEntity and StartScriptFire each claim a record that is neither active nor script-owned.
 * TickAll then moves, spreads, draws and ages the active ones, and a fire ends through PutOut,
 * which keeps s_numActive in step. An entity and its fire point at each other, so both links must
 * be set and cleared together. Fires that the script does not own also post game events, which is
 * how arson by the player becomes a crime.
 */
#include "gameplay/Fires.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/DynamicLights.h"
#include "gameplay/GameEventList.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/DrivingAI.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/automobile/Automobile.h"

#include <algorithm>

namespace {

// Regrowth works against the jet: one hit per time step costs 0.012 - 0.002 = 0.010 net, so a fire
// at 1.0 takes about 40 steps to sink to kHosedOutStrength.
constexpr float kRegrowthPerStep = 0.002f; // Strength that a fire wins back each time step.
constexpr float kHoseLossPerStep = 0.012f; // Strength that a water jet takes each time step.
constexpr float kHosedOutStrength = 0.6f;  // Below this a hosed fire goes out.
constexpr float kDamagePerStep = 1.2f;     // Burns the entity it sits on.
// Squared, so the player catches fire within about 1.41 units.
constexpr float kCatchDistanceSquared = 2.0f;
constexpr float kPlayerFireSize = 0.8f;
constexpr float kBurningCarHealth = 75.0f; // A car with a burning ped inside.
constexpr float kFirePointRaise = 0.15f;
constexpr uint32_t kGroundFireMs = 6000;
constexpr uint32_t kPlayerFireMs = 2000;
constexpr uint32_t kVehicleFireMs = 2500;
constexpr uint32_t kPedFireMs = 6000;
constexpr int32_t kFleeMs = 10000;
constexpr uint32_t kFireEventMs = 1000;
constexpr uint32_t kIgniteEventMs = 10000;
constexpr float kLightRange = 12.0f;
constexpr float kLightPoolHalfSize = 7.0f;
constexpr float kLightPoolDepth = 10.0f;
constexpr float kLightPoolDrawDistance = 40.0f; // From the camera, in x and y.

uint32_t Now() {
    return CFrameTimer::gameTime;
}

/// Game times wrap, so a moment is compared by the signed difference.
bool HasReached(uint32_t moment) {
    // At a game time of 5, a moment of 0xFFFFFFFE gives a difference of 7 and counts as reached,
    // where a plain >= would say no. This holds for moments less than 2^31 ms away, about 24 days.
    return static_cast<int32_t>(Now() - moment) >= 0;
}

// Null means either that the entity is not burning or that it is neither a vehicle nor a ped.
CFire* FireOf(CEntity& entity) {
    if (CVehicle* vehicle = entity.AsVehicle()) {
        return vehicle->fire;
    }
    if (CPed* ped = entity.AsPed()) {
        return ped->fire;
    }
    return nullptr;
}

/// A car that burns this hard already has its own flames.
bool IsTooBurntToIgnite(const CVehicle& vehicle) {
    // The test reads a car's engine status, so a vehicle that is not a car never counts as too
    // burnt.
    const CAutomobile* car = vehicle.IsCar() ? vehicle.AsCar() : nullptr;
    return car != nullptr && car->damageState.GetEngineStatus() >= EngineStatus::Burning;
}

// An entity has room for one fire pointer. A second fire would overwrite it and leave the first
// record without its back link.
bool CanIgnite(CEntity& entity) {
    if (const CVehicle* vehicle = entity.AsVehicle()) {
        return vehicle->fire == nullptr && !IsTooBurntToIgnite(*vehicle);
    }
    if (const CPed* ped = entity.AsPed()) {
        return ped->fire == nullptr && ped->IsAliveAndActive();
    }
    return false;
}

/// The ped runs from the fire; the player is left to his own legs.
void StartBurningPed(CPed& ped, CEntity* source, bool scriptFire) {
    // StartScriptFire passes no source, so its ped runs from the spot where he stands.
    if (source != nullptr) {
        ped.SetFleeFromEntity(source, kFleeMs);
    } else {
        ped.SetFleeFromPoint(ped.GetPosition().XY(), kFleeMs);
    }
    // A ped lit by the script keeps his objective, attack target, path setting and gait.
    if (!scriptFire) {
        ped.SetObjective(ePedObjective::None);
        ped.attack.target = nullptr;
        ped.flee.endTime = Now() + static_cast<uint32_t>(kFleeMs);
        ped.pedFlags.Clear(PedFlag::UsesPathNodes);
        ped.SetGait(ePedGait::Sprint);
    }
    ped.SelectMoveAnim();
    // Tested before SetState below, because the OnFire state would hide that the ped still has a
    // route to leave.
    if (ped.state == ePedState::FollowRoute) {
        ped.LeaveRoute();
    }
    ped.SetState(ePedState::OnFire);
}

// Sets only the back pointer; IgniteEntity fills the record afterwards. The event is skipped
// without a source, as it has to name an offender. If that is the player, AddEntityEvent can
// report the crime at once.
void IgniteVehicle(CVehicle& vehicle, CFire& fire, CEntity* source) {
    vehicle.fire = &fire;
    if (vehicle.IsCar() || vehicle.IsBike()) {
        CDrivingAI::MakeOccupantsFlee(vehicle);
    }
    if (source != nullptr) {
        CGameEventList::AddEntityEvent(GameEventKind::VehicleSetOnFire, EventEntityKind::Vehicle, &vehicle, source,
                                       kIgniteEventMs);
    }
}

void IgnitePed(CPed& ped, CFire& fire, CEntity* source) {
    ped.fire = &fire;
    if (!ped.IsPlayer()) {
        StartBurningPed(ped, source, false);
    }
    if (source != nullptr) {
        // Cops have their own kind because the event list maps it to another crime, BurnCop
        // instead of BurnPed.
        const GameEventKind kind = ped.IsCop() ? GameEventKind::CopSetOnFire : GameEventKind::PedSetOnFire;
        CGameEventList::AddEntityEvent(kind, EventEntityKind::Ped, &ped, source, kIgniteEventMs);
    }
}

// The player burns for a fixed 2 s. Others get a random extra, so that fires lit together need not
// die together: a draw of 400 gives a vehicle 2900 ms and a ped 6400 ms.
uint32_t LifetimeOf(const CEntity& entity) {
    if (entity.IsPed() && entity.AsPed()->IsPlayer()) {
        return kPlayerFireMs;
    }
    const auto spread = static_cast<uint32_t>(Random_Scaled(1000));
    return spread + (entity.IsVehicle() ? kVehicleFireMs : kPedFireMs);
}

// ---- The steps of a fire's tick ----

/// False when the fire went out because its entity no longer points to it.
bool BurnVehicle(CFire& fire, CVehicle& vehicle) {
    // A record whose vehicle has dropped the link must deal no more damage. The false result also
    // stops Tick from drawing it.
    if (vehicle.fire != &fire) {
        fire.PutOut();
        return false;
    }
    // A script fire does no damage to its vehicle here; BurnPed makes no such exception. Scaling
    // by the time step keeps the damage independent of the frame rate.
    if (!fire.script) {
        vehicle.TakeWeaponDamage(fire.source, WeaponType::FlameThrower, fire.position,
                                 kDamagePerStep * CFrameTimer::timeStep);
    }
    return true;
}

bool BurnPed(CFire& fire, CPed& ped) {
    if (ped.fire != &fire) {
        fire.PutOut();
        return false;
    }
    // FollowEntity copies the ped's position afresh each tick, so this drop of 1 unit does not add
    // up.
    if (ped.gait != ePedGait::Run) {
        fire.position.z -= 1.0f;
    }
    CVehicle* vehicle = ped.OccupiedVehicle();
    if (vehicle == nullptr) {
        const bool hurt = ped.ApplyWeaponDamage(fire.source, WeaponType::FlameThrower, HitPart::None,
                                                HitQuadrant::Front, kDamagePerStep * CFrameTimer::timeStep);
        if (hurt && !ped.IsPlayer()) {
            ped.flags.Set(EntityFlag::Scorched);
        }
    } else if (vehicle->IsCar()) {
        // Written each tick, so the car is held at 75 health while a burning ped sits in it,
        // whatever it had before. The ped takes no burn damage from this function meanwhile.
        vehicle->health = kBurningCarHealth;
    }
    return true;
}

bool FollowEntity(CFire& fire) {
    CEntity* entity = fire.burning;
    if (entity == nullptr) {
        return true;
    }
    // Refreshed before the burn step, since BurnVehicle passes it on as the place of the damage
    // and BurnPed lowers it.
    fire.position = entity->GetPosition();
    if (CVehicle* vehicle = entity->AsVehicle()) {
        return BurnVehicle(fire, *vehicle);
    }
    if (CPed* ped = entity->AsPed()) {
        return BurnPed(fire, *ped);
    }
    return true;
}

void CatchPlayer(const CFire& fire) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // The test for an existing fire also keeps a burning player's own fire, which sits on him,
    // from igniting him again.
    if (player == nullptr || player->inVehicle || player->fire != nullptr ||
        player->flags.Test(EntityFlag::FireProof) ||
        DistanceSquared(player->GetPosition(), fire.position) >= kCatchDistanceSquared) {
        return;
    }
    player->EndAimViewIfAiming();
    // The new fire inherits the source, so whoever set the first fire also answers for the
    // player's burns.
    CFires::IgniteEntity(player, fire.source, kPlayerFireSize);
}

CVector EffectPoint(const CFire& fire) {
    const CEntity* entity = fire.burning;
    const CVehicle* vehicle = entity != nullptr ? entity->AsVehicle() : nullptr;
    // Cars burn at their model's fire point, carried from model space into the world. The raise is
    // added after that, so it stays vertical on a tilted car. Without model info the car's origin
    // serves.
    if (vehicle == nullptr || !vehicle->IsCar()) {
        return fire.position;
    }
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(vehicle->modelIndex);
    const CVector local = info != nullptr ? info->firePoint : CVector();
    return vehicle->matrix.TransformPoint(local) + CVector(0.0f, 0.0f, kFirePointRaise);
}

void RaiseFlames(CFire& fire) {
    const uint32_t now = Now();
    // 0 asks for flames at once.
    if (fire.nextEffectTime != 0 && !HasReached(fire.nextEffectTime)) {
        return;
    }
    // Weaker fires puff less often: every 200 ms at strength 0.65, every 80 ms at 1.0. The pause
    // counts from now, not from the missed moment, so a long frame gives one puff and no burst.
    const uint32_t pause = fire.strength < 0.3f ? 400 : (fire.strength < 0.7f ? 200 : 80);
    fire.nextEffectTime = now + pause;
    const CVector point = EffectPoint(fire);
    // With a size of 0.8 and a draw of 0.5 the flame rises at (0.0125 + 0.04375) * 0.8 = 0.045.
    const float rise = (0.0125f + 0.0875f * Random_Float()) * fire.size;
    CParticlePool::AddParticle(eParticleType::Flame, point, {0.0f, 0.0f, rise}, {.size = fire.size});
    CParticlePool::AddParticle(eParticleType::FireSmoke, point, {});
}

void LightSurroundings(const CFire& fire) {
    // Only a fire without an entity casts a pool on the ground. Its level is drawn anew on each
    // call, 0 to 63, equal in red and green with no blue, which makes a dim yellow flicker.
    if (fire.burning == nullptr) {
        const auto level = static_cast<uint8_t>((Random_Next() >> 1) & 63);
        CGroundShadows::StoreShadow(OwnerKeyOf(&fire),
                                    {.type = ShadowType::LightPool,
                                     .texture = CGroundShadows::GetTexture(ShadowTexture::Headlight),
                                     .position = fire.position + CVector(0.0f, 0.0f, 5.0f),
                                     .front = {kLightPoolHalfSize, 0.0f},
                                     .side = {0.0f, -kLightPoolHalfSize},
                                     .colour = {level, level, 0, 255},
                                     .depth = kLightPoolDepth,
                                     .scale = 1.0f},
                                    {.drawDistance = kLightPoolDrawDistance});
    }
    // Runs from 0 to 127/128 and is a separate draw, so the light does not flicker in step with
    // the ground pool.
    const float flicker = static_cast<float>(Random_Next() & 127) / 128.0f;
    CDynamicLights::AddLight(LightType::Point, fire.position, {}, kLightRange, {flicker, flicker, 0.0f},
                             LightGlow::None, false);
}

void AddSteam(const CFire& fire) {
    const float x = static_cast<float>((Random_Next() & 0xFF) - 128) * 0.015f;
    const float y = static_cast<float>((Random_Next() & 0xFF) - 128) * 0.015f;
    const float z = static_cast<float>(Random_Next() & 0xFF) * 0.005f;
    const CVector point = fire.position + CVector(x, y, z);
    // Both puffs leave from the same scattered point; the small one rises twice as fast as the
    // large one.
    CParticlePool::AddParticle(eParticleType::Steam, point, {0.0f, 0.0f, 0.2f}, {.size = 0.5f});
    CParticlePool::AddParticle(eParticleType::Steam, point, {0.0f, 0.0f, 0.1f}, {.size = 0.8f});
}

/// Calms a ped whose fire went out; the player simply stands again.
void CalmDown(CPed& ped) {
    // Peds in these states are left as they are, since idling or wandering would break off what
    // they are in.
    if (!ped.IsNotDeadOrHeld() || ped.state == ePedState::KnockedDown || ped.state == ePedState::InVehicle) {
        return;
    }
    if (ped.IsPlayer()) {
        ped.GoIdle();
        return;
    }
    // Ends the flight that StartBurningPed began, before the ped is sent wandering.
    ped.flee.endTime = 0;
    ped.StartWandering(0);
    ped.StartTimedWait(ePedTimedWait::CatchBreath);
}

bool IsValidIndex(int index) {
    return index >= 0 && index < CFires::kMaxFires;
}

} // namespace

void CFire::Tick() {
    // The cap means that however long a fire has burned, a jet has no more than 0.4 to wear off.
    strength = std::min(strength + kRegrowthPerStep * CFrameTimer::timeStep, 1.0f);
    // False means that PutOut has already run, so nothing more may be drawn or lit for this
    // record.
    if (!FollowEntity(*this)) {
        return;
    }
    CatchPlayer(*this);
    RaiseFlames(*this);
    // StartScriptFire does not set endTime, so a script record can hold zero or an old moment.
    // Without the script test such a fire could end on its first tick.
    if (HasReached(endTime) && !script) {
        PutOut();
        return;
    }
    LightSurroundings(*this);
}

void CFire::PutOut() {
    // Makes a second call harmless; otherwise s_numActive would drop twice for one fire.
    if (!active) {
        return;
    }
    --CFires::s_numActive;
    endTime = 0;
    active = false;
    hosed = false;
    if (CEntity* entity = burning) {
        if (CVehicle* vehicle = entity->AsVehicle()) {
            vehicle->fire = nullptr;
        } else if (CPed* ped = entity->AsPed()) {
            // Cleared before CalmDown, so the ped no longer counts as alight while his state
            // changes.
            ped->fire = nullptr;
            CalmDown(*ped);
        }
    }
    burning = nullptr;
}

CFire* CFires::FindFreeRecord() {
    for (CFire& fire : s_fires) {
        // A script record that has gone out stays taken, so the index the script holds cannot come
        // to mean another fire. RemoveScriptFire or RemoveAllScriptFires gives it back.
        if (!fire.active && !fire.script) {
            return &fire;
        }
    }
    return nullptr;
}

void CFires::TickAll() {
    // A tick can light the player through CatchPlayer. If that fire lands in a later record it is
    // ticked in this same pass, otherwise in the next.
    for (CFire& fire : s_fires) {
        if (fire.active) {
            fire.Tick();
        }
    }
}

void CFires::StartFire(const CVector& position, float size) {
    CFire* fire = FindFreeRecord();
    if (fire == nullptr) {
        return;
    }
    fire->active = true;
    fire->script = false;
    fire->sound = true;
    fire->position = position;
    fire->burning = nullptr;
    // PutOut leaves the old source in a record, and CatchPlayer would pass it on, so a reused
    // record has to drop it.
    fire->source = nullptr;
    fire->endTime = Now() + kGroundFireMs;
    // 0 makes RaiseFlames puff on the first tick instead of waiting for a time left by the
    // record's last fire.
    fire->nextEffectTime = 0;
    fire->size = size;
    fire->hosed = false;
    ++s_numActive;
    CGameEventList::AddPositionEvent(GameEventKind::Fire, position, kFireEventMs);
}

CFire* CFires::IgniteEntity(CEntity* entity, CEntity* source, float size) {
    if (entity == nullptr || !CanIgnite(*entity)) {
        return nullptr;
    }
    // Looked for before the entity is touched: with a full table no ped starts to flee and no
    // crime is reported for a fire that never burns.
    CFire* fire = FindFreeRecord();
    if (fire == nullptr) {
        return nullptr;
    }
    // CanIgnite lets only vehicles and peds through, so one of the two branches runs and sets the
    // back pointer.
    if (CVehicle* vehicle = entity->AsVehicle()) {
        IgniteVehicle(*vehicle, *fire, source);
    } else if (CPed* ped = entity->AsPed()) {
        IgnitePed(*ped, *fire, source);
    }
    fire->active = true;
    fire->script = false;
    fire->position = entity->GetPosition();
    fire->endTime = Now() + LifetimeOf(*entity);
    fire->burning = entity;
    fire->source = source;
    ++s_numActive;
    CGameEventList::AddPositionEvent(GameEventKind::Fire, fire->position, kFireEventMs);
    fire->nextEffectTime = 0;
    fire->size = size;
    fire->sound = true;
    fire->hosed = false;
    return fire;
}

bool CFires::HoseFiresInRadius(const CVector& point, float radius) {
    for (CFire& fire : s_fires) {
        // Takes the first match in table order, not the nearest, and weakens one fire per call.
        // Script fires count here.
        if (!fire.active || DistanceSquared(fire.position, point) >= radius * radius) {
            continue;
        }
        fire.strength -= kHoseLossPerStep * CFrameTimer::timeStep;
        AddSteam(fire);
        fire.hosed = true;
        // PutOut also clears the hosed flag set just above. The call still returns true, since the
        // jet did reach a fire.
        if (fire.strength < kHosedOutStrength) {
            fire.PutOut();
        }
        return true;
    }
    return false;
}

CFire* CFires::FarthestFireInBand(const CVector& point, float nearest, float farthest) {
    CFire* found = nullptr;
    float foundDistance = 0.0f;
    for (CFire& fire : s_fires) {
        if (!fire.active || fire.script) {
            continue;
        }
        const float distance = Distance2D(fire.position, point);
        // Both bounds are exclusive. With a band of 10 to 50 and fires at 5, 20, 45 and 60, the
        // one at 45 is returned.
        if (distance > nearest && distance < farthest && (found == nullptr || distance > foundDistance)) {
            found = &fire;
            foundDistance = distance;
        }
    }
    return found;
}

CFire* CFires::ClosestFire(const CVector& point, float& distance) {
    CFire* found = nullptr;
    // The output doubles as the running minimum, so it has to start at the sentinel, and it stays
    // there when no fire qualifies.
    distance = kNoFireDistance;
    for (CFire& fire : s_fires) {
        if (!fire.active || fire.script) {
            continue;
        }
        const float here = Distance2D(fire.position, point);
        if (here < distance) {
            found = &fire;
            distance = here;
        }
    }
    return found;
}

void CFires::ExtinguishInRadius(const CVector& point, float radius) {
    for (CFire& fire : s_fires) {
        // Measured in three dimensions, unlike the two searches above. A script fire put out here
        // keeps its record, and IsScriptFireOut then reports it as out.
        if (fire.active && DistanceSquared(fire.position, point) < radius * radius) {
            fire.PutOut();
        }
    }
}

int CFires::StartScriptFire(const CVector& position, CEntity* entity, float size) {
    if (entity != nullptr) {
        // The entity's single fire pointer is needed for the new fire. Putting the old one out
        // first can also free the record that is claimed below.
        if (CFire* burning = FireOf(*entity)) {
            burning->PutOut();
        }
        if (CVehicle* vehicle = entity->AsVehicle(); vehicle != nullptr && vehicle->IsCar()) {
            CVehicleDamageState& damage = vehicle->AsCar()->damageState;
            // IgniteEntity refuses a car whose engine burns already. The script's fire is not
            // refused, so the engine is taken back to PatchedUp instead.
            if (damage.GetEngineStatus() > EngineStatus::Burning - 1) {
                damage.SetEngineStatus(EngineStatus::PatchedUp);
            }
        }
    }
    CFire* fire = FindFreeRecord();
    // The steps above are not undone: with a full table the entity has still lost its earlier
    // fire.
    if (fire == nullptr) {
        return kNoScriptFire;
    }
    fire->active = true;
    fire->script = true;
    fire->sound = true;
    fire->position = position;
    fire->source = nullptr;
    fire->burning = nullptr;
    fire->nextEffectTime = 0;
    fire->size = size;
    fire->strength = 1.0f;
    fire->hosed = false;
    ++s_numActive;
    if (entity != nullptr) {
        // From the next tick on, the entity's own position replaces the one passed in.
        fire->burning = entity;
        if (CVehicle* vehicle = entity->AsVehicle()) {
            vehicle->fire = fire;
        } else if (CPed* ped = entity->AsPed()) {
            ped->fire = fire;
            if (!ped->IsPlayer()) {
                StartBurningPed(*ped, nullptr, true);
            }
        }
    }
    // The record's offset in the table, 0 to 39, is the script's handle for the fire.
    return static_cast<int>(fire - s_fires.data());
}

bool CFires::IsScriptFireOut(int index) {
    // A bad index, kNoScriptFire included, reads as out, so a script that waits for a fire that
    // never started is not held up.
    return !IsValidIndex(index) || !s_fires[static_cast<size_t>(index)].active;
}

void CFires::RemoveScriptFire(int index) {
    if (!IsValidIndex(index)) {
        return;
    }
    CFire& fire = s_fires[static_cast<size_t>(index)];
    // Does nothing if the fire has gone out already. Clearing the script flag is what hands the
    // record back, and it comes second because PutOut leaves that flag alone.
    fire.PutOut();
    fire.script = false;
}

void CFires::RemoveAllScriptFires() {
    for (CFire& fire : s_fires) {
        if (fire.script) {
            fire.PutOut();
            fire.script = false;
        }
    }
}
