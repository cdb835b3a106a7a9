// The police helicopters: when they come and go, their crash, and what hits them.
#include "vehicles/Heli.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/Stats.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/PedType.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/WorldGrid.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps up to four helicopters in a shared slot array and drives them from one update. That update
// works out how many are wanted, spawns one when the timer allows, removes those that have climbed
// away, advances the crashes and then tells any surplus to leave. The hit tests for explosions,
// lines and shots at the pilot put a helicopter into the Crash state, and the next update takes
// the crash on from there. The police count covers the first two slots and has to change together
// with them.
constexpr int kNumSlots = 4;
constexpr int kPoliceSlots = 2;
constexpr uint32_t kCheckEveryMs = 15000;
constexpr uint32_t kAfterShotDownMs = 50000;
constexpr uint32_t kBreakUpBeforeMs = 7000;
constexpr float kLeaveHeight = 150.0f;
constexpr float kPlayerTooLow = -2.0f;
constexpr float kSpawnDistance = 250.0f;
constexpr float kSpawnHeight = 50.0f;
constexpr float kMapLimit = 2000.0f;
constexpr float kExplosionReachSquared = 64.0f;
constexpr float kLineReach = 5.0f;
constexpr uint32_t kCrashDamage = 500;
constexpr float kPilotReach = 0.8f;
constexpr uint32_t kCrashMs = 10000;
// Roughly 2 hours 46 minutes, so after a hit on the pilot the timed end is practically out of
// reach. A later explosion that hits the same helicopter goes through StartCrash again and cuts
// the wait to 10 seconds.
constexpr uint32_t kPilotShotCrashMs = 9999999;
constexpr int32_t kShotDownReward = 250;
// The slot number is added to this, giving 19843 for slot 0 and 19844 for slot 1, and the sum is
// cast to an entity pointer. It is the address of no object, so it may be compared but not
// followed.
constexpr int32_t kHeliVictimBase = 19843;
constexpr int32_t kCrewKilled = 2;
constexpr int kDebrisCount = 40;
// Repeated entries act as weights. The 40 pieces run through the table five times, which makes 30
// of them black.
constexpr std::array<RgbaColour, 8> kDebrisColours = {{{0, 0, 0, 255},
                                                       {224, 224, 224, 255},
                                                       {0, 0, 0, 255},
                                                       {0, 0, 0, 255},
                                                       {45, 104, 62, 255},
                                                       {0, 0, 0, 255},
                                                       {0, 0, 0, 255},
                                                       {0, 0, 0, 255}}};

std::array<WatchedPtr<CHeli>, kNumSlots> heliSlots{};
int16_t policeHeliCount = 0;
uint32_t nextPoliceHeliTime = 0;

// Gives 0 or 1. A 0 does more than stop new arrivals: SendAwaySurplus gets the same number, so a
// sheltered camera or a level fixed by script also sends police helicopters away.
int WantedCount() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (CAttributeZones::IsCameraSheltered() || CResourceStreamer::scriptFixedLevel != 0 || player == nullptr) {
        return 0;
    }
    return player->wanted.IsLevel3To6() ? 1 : 0;
}

// Every hit starts the fall afresh, one already falling too: a fresh spin and a fresh time to the end.
void StartCrash(CHeli& heli, uint32_t explodeAfterMs) {
    // One in four spins to the left: the top two of the draw's 31 bits both clear.
    heli.yawRate = (Random_Next() >> 29) == 0 ? 0.05f : -0.05f;
    heli.heliState = eHeliState::Crash;
    heli.crashExplodeTime = CFrameTimer::gameTime + explodeAfterMs;
}

// The slot must be occupied, because the count drops without a test. References to the helicopter
// are dead after this call.
void RemoveSlot(int slot) {
    WatchedPtr<CHeli>& heli = heliSlots[static_cast<size_t>(slot)];
    CWorldGrid::DestroyEntity(heli.Get());
    heli = nullptr;
    if (slot < kPoliceSlots) {
        --policeHeliCount;
    }
}

void ThrowDebris(const CHeli& heli) {
    for (int k = 0; k < kDebrisCount; ++k) {
        const CVector velocity{Random_Between(-2.0f, 2.0f), Random_Between(-2.0f, 2.0f), Random_Between(0.0f, 2.0f)};
        const int spin = 10 + Random_Below(20);
        CParticlePool::AddParticleFull(eParticleType::AircraftDebris, heli.GetPosition(), velocity,
                                       kDebrisColours[static_cast<size_t>(k) % kDebrisColours.size()],
                                       {.size = Random_Between(0.1f, 1.0f),
                                        .rotationSpeed = static_cast<int16_t>((Random_Next() & 1) != 0 ? spin : -spin),
                                        .startFrame = static_cast<uint8_t>(k % 3 + 1)});
    }
}

// All that needs the helicopter itself, from the camera shake to the kill record, comes before
// RemoveSlot destroys it. The steps after that work from the slot number alone.
void FinishCrash(int slot) {
    CHeli& heli = *heliSlots[static_cast<size_t>(slot)];
    gCamera.ShakeAt(0.7f, heli.GetPosition());
    ThrowDebris(heli);
    CExplosionList::Add(&heli, nullptr, eExplosionType::AircraftBlast, heli.GetPosition());
    for (const int part : {HeliPart::LeftSkid, HeliPart::RightSkid, HeliPart::MainRotor}) {
        heli.SpawnFlyingPart(part);
    }
    CRampage::RegisterVehicleKill(heli);
    RemoveSlot(slot);
    // Its crew of two count as police officers killed by the player.
    CStats::AddTo(gStats.peopleKilledByPlayer, kCrewKilled);
    CStats::AddTo(gStats.killsByPedType[static_cast<size_t>(ePedType::Cop)], kCrewKilled);
    GetCurrentPlayerInfo().money += kShotDownReward;
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        // The victim's id tells the wanted record which helicopter it was.
        player->wanted.AddCrime(CrimeType::DestroyPoliceHeli, player->GetPosition(),
                                reinterpret_cast<const CEntity*>(static_cast<uintptr_t>(kHeliVictimBase + slot)));
    }
    // Replaces the shorter wait set by the last check. After a crash that ends at 100000 ms, the
    // next attempt comes once the clock has passed 150000.
    nextPoliceHeliTime = CFrameTimer::gameTime + kAfterShotDownMs;
}

void StepCrash(int slot) {
    CHeli& heli = *heliSlots[static_cast<size_t>(slot)];
    const uint32_t now = CFrameTimer::gameTime;
    if (now > heli.crashExplodeTime) {
        FinishCrash(slot);
        return;
    }
    // The test above has ensured that now is not past the end time, so this unsigned difference
    // cannot wrap.
    if (heli.crashExplodeTime - now >= kBreakUpBeforeMs) {
        return;
    }
    // True just for the update that crosses the 7 second mark. With the end at 30000, a step from
    // 22990 to 23020 leaves 7010 before and 6980 after, so the tail breaks off here; the next step
    // starts below 7000 and takes the other branch.
    if (heli.crashExplodeTime - CFrameTimer::previousGameTime >= kBreakUpBeforeMs) {
        heli.SpawnFlyingPart(HeliPart::TailRotor);
        heli.SpawnFlyingPart(HeliPart::Tail);
        // Reverses the spin and speeds it up: 0.05 becomes -0.125.
        heli.yawRate *= -2.5f;
        heli.flags.Set(EntityFlag::Scorched);
        gCamera.ShakeAt(0.4f, heli.GetPosition());
        CExplosionList::Add(&heli, nullptr, eExplosionType::LargeAircraftBlast,
                            heli.GetPosition() - heli.GetForward() * 2.5f);
    } else {
        // Applied per update, not per millisecond; by itself it doubles the spin in about 24
        // updates.
        heli.yawRate *= 1.03f;
    }
}

void GenerateIfWanted(int wanted) {
    if (!CResourceStreamer::IsLoaded(FixedModel::PoliceHeli) || CFrameTimer::gameTime <= nextPoliceHeliTime) {
        return;
    }
    // Restarted before the remaining checks, so an attempt that finds nothing wanted or fails to
    // build also costs the full 15 seconds. While the model is not loaded the timer is left alone,
    // and the attempt can follow as soon as it is.
    nextPoliceHeliTime = CFrameTimer::gameTime + kCheckEveryMs;
    // A helicopter on its way out still counts until it is removed, which holds back its
    // replacement.
    if (policeHeliCount >= wanted) {
        return;
    }
    const int slot = heliSlots[0] ? 1 : 0;
    if (heliSlots[static_cast<size_t>(slot)]) {
        return;
    }
    CHeli* heli = CHeli::GenerateHeli();
    if (heli == nullptr) {
        return;
    }
    heliSlots[static_cast<size_t>(slot)] = heli;
    ++policeHeliCount;
}

void SendAwaySurplus(int wanted) {
    for (int slot = 0; slot < kPoliceSlots; ++slot) {
        WatchedPtr<CHeli>& heli = heliSlots[static_cast<size_t>(slot)];
        if (!heli) {
            continue;
        }
        // Lower slots have first claim. With 1 wanted and both slots filled, slot 0 uses up the
        // number and slot 1 is told to leave.
        if (wanted < 1) {
            heli->heliState = eHeliState::Leave;
        } else {
            --wanted;
        }
    }
}

} // namespace

// Forgets the helicopters without destroying them. The count and the timer are reset with the
// slots so that the three agree.
void CHeli::InitHelis() {
    for (WatchedPtr<CHeli>& heli : heliSlots) {
        heli = nullptr;
    }
    policeHeliCount = 0;
    nextPoliceHeliTime = 0;
    CVehicleModelInfo* info = CModelInfoStore::GetVehicle(FixedModel::PoliceHeli);
    if (info != nullptr && info->vehicleType == eVehicleType::Heli) {
        info->SetColModel(&GetBuiltinCollisionModel(BuiltinCollision::StandingPed), false);
    }
}

int16_t CHeli::PoliceHeliCount() {
    return policeHeliCount;
}

void CHeli::UpdateHelis() {
    const int wanted = WantedCount();
    GenerateIfWanted(wanted);
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const WatchedPtr<CHeli>& heli = heliSlots[static_cast<size_t>(slot)];
        if (heli && heli->heliState == eHeliState::Leave && heli->GetPosition().z > kLeaveHeight) {
            RemoveSlot(slot);
        }
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // The slot is read again here because the loop above may have emptied it.
        if (heliSlots[static_cast<size_t>(slot)] &&
            heliSlots[static_cast<size_t>(slot)]->heliState == eHeliState::Crash) {
            StepCrash(slot);
        }
    }
    SendAwaySurplus(wanted);
    // Reaches all four slots, whereas SendAwaySurplus looks at the police ones. Crashing
    // helicopters are passed over so that this step does not break off their fall.
    if (GetCurrentPlayerPosition().z < kPlayerTooLow) {
        for (WatchedPtr<CHeli>& heli : heliSlots) {
            if (heli && heli->heliState != eHeliState::Crash) {
                heli->heliState = eHeliState::Leave;
            }
        }
    }
}

// Puts the new helicopter into the world but not into a slot; the caller must store the pointer
// and raise the count. Null means that none was built.
CHeli* CHeli::GenerateHeli() {
    if (!CanBeBuilt(FixedModel::PoliceHeli)) {
        return nullptr;
    }
    auto* heli = new CHeli(FixedModel::PoliceHeli, eVehicleCreationType::Permanent);
    if (heli == nullptr) {
        return nullptr;
    }
    const CVector player = GetCurrentPlayerPosition();
    // One of 256 even steps around the circle, from 0 to about 6.26 radians.
    const float angle = static_cast<float>(Random_Next() % 256) * 0.02453125f;
    CVector2D offset{std::sin(angle) * kSpawnDistance, std::cos(angle) * kSpawnDistance};
    CVector2D place = player.XY() + offset;
    // Takes the opposite side of the player when the first choice is off the map. With the player
    // at y 1900 and an angle of 0, y would be 2150, so 1650 is used.
    if (std::fabs(place.x) > kMapLimit || std::fabs(place.y) > kMapLimit) {
        place = player.XY() - offset;
    }
    heli->matrix = CMatrix();
    heli->matrix.position = {place.x, place.y, player.z + kSpawnHeight};
    heli->status = EntityStatus::Abandoned;
    heli->vehicleFlags.Set(VehicleFlag::KeptByScript);
    uint8_t index = 0;
    // Finds the lowest index that no helicopter in a slot holds: if 0 and 2 are taken, the new one
    // gets 1.
    while (std::ranges::any_of(
        heliSlots, [index](const WatchedPtr<CHeli>& other) { return other && other->heliIndex == index; })) {
        ++index;
    }
    heli->heliIndex = index;
    CWorldGrid::AddEntity(heli);
    return heli;
}

// The limit is a squared distance, so the reach is 8 units, and exactly 8 is a miss. One blast can
// bring down several helicopters.
bool CHeli::TestExplosionHitsHelis(const CVector& point) {
    bool hit = false;
    for (WatchedPtr<CHeli>& heli : heliSlots) {
        if (heli && !heli->flags.Test(EntityFlag::ExplosionProof) &&
            (heli->GetPosition() - point).LengthSquared() < kExplosionReachSquared) {
            StartCrash(*heli, kCrashMs);
            hit = true;
        }
    }
    return hit;
}

bool CHeli::TestLineHitsHelis(const CVector& start, const CVector& end, CVector& hitPoint, int32_t damage) {
    bool hit = false;
    const CVector direction = (end - start).NormalisedOr({});
    for (WatchedPtr<CHeli>& heli : heliSlots) {
        if (!heli || heli->flags.Test(EntityFlag::BulletProof) ||
            DistancePointToSegment(start, end, heli->GetPosition()) >= kLineReach) {
            continue;
        }
        // Set back 5 units from the helicopter's centre distance, but at least 1 unit from the
        // start: a helicopter 60 units away gives a point 55 along the line. When several are hit,
        // the last slot decides the point; without a hit it stays unchanged.
        hitPoint = start + direction * std::max((heli->GetPosition() - start).Length() - kLineReach, 1.0f);
        // Negative damage counts as 0, since the cast would otherwise turn it into a huge unsigned
        // number. The sum carries over between hits, and a total of exactly 500 does not start the
        // crash.
        heli->damageTaken += static_cast<uint32_t>(std::max(damage, 0));
        if (heli->damageTaken > kCrashDamage) {
            StartCrash(*heli, kCrashMs);
        }
        hit = true;
    }
    return hit;
}

bool CHeli::TestShotHitsPilot(const CVector& start, const CVector& end) {
    const CVector shot = end - start;
    // Rejects shots that climb at 30 degrees or more, where the rise is at least half the length.
    // A shot of no length fails here too, as 0 >= 0.
    if (shot.z >= shot.Length() * 0.5f) {
        return false;
    }
    bool hit = false;
    // Given in the helicopter's own axes and turned into a world position for each one, so the
    // target follows its heading and tilt.
    constexpr CVector kPilotSeat{-0.43f, 1.49f, 1.5f};
    for (WatchedPtr<CHeli>& heli : heliSlots) {
        if (!heli || heli->flags.Test(EntityFlag::BulletProof) ||
            DistancePointToSegment(start, end, heli->matrix.TransformPoint(kPilotSeat)) >= kPilotReach) {
            continue;
        }
        StartCrash(*heli, kPilotShotCrashMs);
        heli->ropesLeft = 0;
        hit = true;
    }
    return hit;
}

void CHeli::RenderAllLights() {
    for (WatchedPtr<CHeli>& heli : heliSlots) {
        if (heli) {
            heli->DrawLights();
        }
    }
}
