// A police helicopter's own flight: hunting the player, the searchlight, its gun, the rope team, and drawing.
#include "vehicles/Heli.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/sky/CoronaList.h"
#include "effects/water/RotorWash.h"
#include "gameplay/Ropes.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/CopPed.h"
#include "peds/PedFlags.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimIds.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/LoosePart.h"
#include "vehicles/path/PathMotion.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMass = 100000000.0f;
constexpr float kAirResistance = 0.9994f;
constexpr float kElasticity = 0.05f;
constexpr float kLeaveAbove = 20.0f;
constexpr float kLeaveTarget = 1000.0f;
constexpr float kMaxClimb = 0.3f;
constexpr float kMaxSpeedChange = 0.002f;
// Added once per Draw and not scaled by the time step, so about 13 draws make one turn at any
// frame rate.
constexpr float kRotorStep = 0.48307693f;
constexpr uint32_t kShotPauseMs = 200;
constexpr int32_t kShotDamage = 20;
constexpr float kLitStrength = 0.9f;
constexpr float kLitRange = 7.0f;
constexpr uint32_t kRadioPauseMs = 4500;
constexpr uint32_t kLightStepMs = 1000; ///< Between entries of the searchlight's history.
// How long the player must stay lit before the gun opens up, indexed by wanted level 0 to 6.
constexpr std::array<uint32_t, 7> kPatienceMs = {999999, 999999, 999999, 10000, 5000, 3500, 2000};
constexpr std::array<CVector, CHeli::kNumRopes> kRopeCorners = {
    {{-1.2f, -1.0f, -0.5f}, {1.2f, -1.0f, -0.5f}, {-1.2f, 1.0f, -0.5f}, {1.2f, 1.0f, -0.5f}}};
// Counted down once per control update, not in milliseconds; it is also the most that the 8-bit
// timer can hold.
constexpr uint8_t kRopeFrames = 255;
constexpr float kRopeDropRange = 50.0f;
constexpr float kRopeHeightRange = 2.5f;
constexpr int kTailLightKey = 2;
constexpr uint8_t kLampFlare = 2; ///< The second flare set, seen when the light points at the camera.

// A leaving helicopter still heads for the player until it is above 20, and only then for the
// world's origin.
CVector2D Target(const CHeli& heli) {
    if (heli.heliState == eHeliState::Leave && heli.GetPosition().z > kLeaveAbove) {
        return {0.0f, 0.0f};
    }
    return GetCurrentPlayerPosition().XY();
}

void AimHeight(CHeli& heli) {
    const CVector player = GetCurrentPlayerPosition();
    const float ground = CWorldGrid::GroundHeightBelow({heli.GetPosition().x, heli.GetPosition().y, 1000.0f});
    // The higher of the two keeps it clear of a roof it flies over: with the player at 10 and the
    // ground below it at 25, hovering aims at 33 and chasing at 37.
    const float base = std::max(player.z, ground);
    switch (heli.heliState) {
    case eHeliState::Hover:
        heli.targetHeight = base + 8.0f;
        break;
    case eHeliState::Crash:
    case eHeliState::Circle:
        heli.targetHeight = base + 8.0f + heli.altitudeOffset;
        break;
    default:
        heli.targetHeight = base + 12.0f;
        break;
    }
    // A direct push upwards when the ground is less than 2 below, as the slow climb in Move might
    // not clear it in time. A crashing helicopter gets none, so that it can come down.
    if (ground > heli.GetPosition().z - 2.0f && heli.heliState != eHeliState::Crash) {
        heli.moveSpeed.z += 0.01f * CFrameTimer::timeStep;
    }
    heli.moveSpeed.z = std::clamp(heli.moveSpeed.z, -kMaxClimb, kMaxClimb);
}

// Leaving and crashing are not changed here. The distance that ends hovering is larger than the
// one that starts it, 40 against 30 for index 0 and 20 against 15 for index 2, so a helicopter
// near the limit does not flip between the two states every update.
void ChangeState(CHeli& heli, float d) {
    const float index = static_cast<float>(heli.heliIndex);
    if (heli.heliState == eHeliState::Hover || heli.heliState == eHeliState::Circle) {
        if (d > 40.0f - 10.0f * index) {
            heli.heliState = eHeliState::Chase;
        } else if (heli.ropesLeft > 0) {
            heli.TryDropRope();
        }
    } else if (heli.heliState == eHeliState::Chase) {
        const CVector player = GetCurrentPlayerPosition();
        // Within a distance of 1 it hovers even without a clear line of sight, since it cannot get
        // any closer.
        if (d < 1.0f || (d < 30.0f - 7.5f * index &&
                         CWorldGrid::TestLineOfSight(heli.GetPosition(), player, {.buildings = true}))) {
            heli.heliState = eHeliState::Hover;
        }
    }
}

// Besides giving the velocity, this changes the helicopter: the side it circles on, its altitude
// offset and, in a crash, the time of the explosion.
CVector2D WantedVelocity(CHeli& heli, const CVector2D& toTarget, float d) {
    float speed = d > 100.0f ? 1.0f : (d > 75.0f ? 0.7f : 0.4f);
    if (heli.heliState == eHeliState::Hover || heli.heliState == eHeliState::Crash ||
        heli.heliState == eHeliState::Circle) {
        speed = 0.0f;
    }
    const CVector2D direction = toTarget.NormalisedOr({0.0f, 0.0f});
    CVector2D wanted = direction * speed;
    const bool circling = heli.heliState == eHeliState::Circle;
    const bool crashing = heli.heliState == eHeliState::Crash;
    if (!circling && !crashing) {
        // Climbs made while circling are given back 2 per update; a rest below 2 stays.
        if (heli.altitudeOffset >= 2.0f) {
            heli.altitudeOffset -= 2.0f;
        }
        return wanted;
    }
    const auto side = [&heli] { return heli.circleSide ? 1.0f : -1.0f; };
    // Eight frames of side probes alternate with eight frames without them. The random seed shifts
    // the phase, so helicopters need not all probe in the same frames.
    const bool firstHalf = ((CFrameTimer::frameCounter + heli.randomSeed) & 8) == 0;
    if (firstHalf) {
        const CVector probe = heli.GetPosition() + heli.GetRight() * (4.0f * side());
        if (CWorldGrid::FindEntityTouchingSphere(probe, 2.0f, &heli, {.buildings = true}) != nullptr) {
            heli.circleSide = !heli.circleSide;
            // A building in the way turns the circle round; a circling helicopter also climbs by 5
            // to get over it, a crashing one drops by 5.
            heli.altitudeOffset += circling ? 5.0f : -5.0f;
        }
    } else if (crashing) {
        for (const float along : {1.5f, -1.5f}) {
            const CVector probe = heli.GetPosition() + heli.GetForward() * along;
            if (CWorldGrid::FindEntityTouchingSphere(probe, 2.0f, &heli, {.buildings = true}) != nullptr) {
                // A time that has already passed, so the explosion is due at once.
                heli.crashExplodeTime = CFrameTimer::previousGameTime;
            }
        }
    }
    // To the right of the way to the target for the right-hand circle; after a flip, already the new side.
    const CVector2D across{direction.y * side(), -direction.x * side()};
    // Sideways to the line to the target, which bends the path into a circle. Directly above the
    // target the direction is zero and there is no sideways motion.
    wanted += across * (circling ? 0.05f : 0.15f);
    if (crashing) {
        // Lowers the height aimed at in the next update. Only the upper end is limited below, so a
        // crash keeps sinking.
        heli.altitudeOffset -= 0.05f * CFrameTimer::timeStep;
    }
    heli.altitudeOffset = std::min(heli.altitudeOffset, 30.0f);
    return wanted;
}

// Moves the matrix itself by the speed it works out. Speed changes by at most 0.002 per time step,
// so going from rest to the full chase speed of 1.0 takes 500 steps.
void Move(CHeli& heli, const CVector2D& wanted) {
    const float step = CFrameTimer::timeStep;
    CVector2D change = wanted - heli.moveSpeed.XY();
    const float most = kMaxSpeedChange * step;
    if (change.Length() > most) {
        change = change.NormalisedOr({}) * most;
    }
    heli.moveSpeed.x += change.x;
    heli.moveSpeed.y += change.y;
    heli.matrix.position.x += heli.moveSpeed.x * step;
    heli.matrix.position.y += heli.moveSpeed.y * step;

    float target = heli.heliState == eHeliState::Leave ? kLeaveTarget : heli.targetHeight;
    // Adds 2 to the height for every other 2048 ms, which makes the helicopter bob; 800 ms per
    // index keep several from bobbing together.
    if (((CFrameTimer::gameTime + 800U * heli.heliIndex) & 2048U) != 0) {
        target += 2.0f;
    }
    // Stacks the helicopters 5 apart in height, so that those hunting the same player do not share
    // one level.
    target += 5.0f * static_cast<float>(heli.heliIndex);
    const float wantedClimb = (target - heli.GetPosition().z) * 0.01f;
    const float m = step * (heli.heliState == eHeliState::Leave ? 0.0015f : 0.001f);
    // Aims for a hundredth of the height gap per step but gets there slowly, and gains climb half
    // as fast again as it loses it. With a gap of 12 the wanted climb is 0.12, yet from rest the
    // first step of length 1 gives only 0.0015.
    heli.moveSpeed.z = std::clamp(wantedClimb, heli.moveSpeed.z - m, heli.moveSpeed.z + 1.5f * m);
    heli.matrix.position.z += heli.moveSpeed.z * step;
}

/// The heading itself is never wrapped, so after many turns the gap to the target can be any number of turns.
float GapToHeading(float direction, float heading) {
    // The result lies within half a turn either way, so the helicopter turns the short way:
    // direction 3.0 and heading -3.0 differ by 6.0, which becomes about -0.28.
    return std::remainder(direction - heading, kTwoPi);
}

void Turn(CHeli& heli, const CVector2D& toTarget, float d, const CVector2D& wanted) {
    const float step = CFrameTimer::timeStep;
    heli.yawRate *= std::pow(0.995f, step);
    float wantedRate = 0.0f;
    // Nearer than 8 the direction to the target swings too quickly to follow, so the wanted rate
    // stays 0 and the turning runs down. The same happens once the nose is within 0.4 radians of
    // the target.
    if (d >= 8.0f) {
        const float off = GapToHeading(std::atan2(toTarget.y, toTarget.x), heli.heading);
        if (std::fabs(off) > 0.4f) {
            wantedRate = std::copysign(0.02f, off);
        }
    }
    const float most = 0.0001f * step;
    // The damping takes 0.0001 per step from a rate of 0.02, as much as may be added, so the rate
    // creeps up to 0.02 and does not pass it.
    heli.yawRate = std::clamp(wantedRate, heli.yawRate - most, heli.yawRate + most);
    heli.heading += heli.yawRate * step;

    // Leans towards the wanted velocity, not the present one, so the tilt shows at once while the
    // speed follows slowly. Circling at 0.05 gives a slope of 0.15, about 8.5 degrees.
    const CVector up = CVector{3.0f * wanted.x, 3.0f * wanted.y, 1.0f}.Normalised();
    // Heading 0 faces along positive x. The lean leaves the two vectors not at right angles, so
    // their product must be normalised; the forward axis below comes from two perpendicular unit
    // vectors and needs no such step.
    const CVector right = CrossProduct(up, {-std::cos(heli.heading), -std::sin(heli.heading), 0.0f}).Normalised();
    heli.matrix.right = right;
    heli.matrix.up = up;
    heli.matrix.forward = CrossProduct(up, right);
}

void AimSearchLight(CHeli& heli) {
    if (heli.heliState == eHeliState::Leave || CAttributeZones::IsCameraSheltered()) {
        // Returning here leaves lightTime behind, and the catching up below makes good for it when
        // the light comes back.
        heli.searchLightStrength = 0.0f;
        return;
    }
    // The vehicle's speed while the player drives, so that the light leads the car rather than trailing it.
    const CVector playerSpeed = GetCurrentPlayerVelocity();
    // The light lags by index + 2 entries of the history, and the lead grows by 50 time steps of
    // the player's speed for each of them. For index 0 a speed of 0.5 puts the target 50 units
    // ahead.
    const float lead = static_cast<float>(heli.heliIndex + 2) * 50.0f;
    // Catching up after long frames: beyond the length of the history every entry is the same anyway, so whole
    // seconds past it are skipped, keeping the time into the current second.
    constexpr auto kHistorySteps = static_cast<uint32_t>(CHeli::kLightHistory);
    const uint32_t lateSteps = (CFrameTimer::gameTime - heli.lightTime) / kLightStepMs;
    if (lateSteps > kHistorySteps) {
        heli.lightTime += (lateSteps - kHistorySteps) * kLightStepMs;
    }
    while (CFrameTimer::gameTime - heli.lightTime >= kLightStepMs) {
        // Runs from the back, because going forwards would copy entry 0 over the whole history.
        for (size_t k = heli.lightTargets.size() - 1; k > 0; --k) {
            heli.lightTargets[k] = heli.lightTargets[k - 1];
        }
        heli.lightTargets[0] = GetCurrentPlayerPosition().XY() + playerSpeed.XY() * lead;
        heli.lightTime += kLightStepMs;
    }
    // The loop above leaves less than one second, so t stays below 1 and the light glides between
    // two old targets without passing the newer one.
    const float t = static_cast<float>(CFrameTimer::gameTime - heli.lightTime) / static_cast<float>(kLightStepMs);
    const size_t from = std::min<size_t>(heli.heliIndex + 2, heli.lightTargets.size() - 1);
    const size_t to = from - 1;
    heli.searchLight = heli.lightTargets[from] + (heli.lightTargets[to] - heli.lightTargets[from]) * t;
    const float r = (heli.searchLight - heli.GetPosition().XY()).Length();
    // Full up to 40, then fading evenly to nothing at 60: a distance of 50 gives 0.5.
    heli.searchLightStrength = r < 40.0f ? 1.0f : (r < 60.0f ? 1.0f + (40.0f - r) * 0.05f : 0.0f);
}

// Read afresh at each use, so a change of wanted level counts at once. Without a player ped level
// 0 applies, and the clamp keeps the level inside the table.
uint32_t Patience() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    const int level = player != nullptr ? std::clamp(player->wanted.level, 0, 6) : 0;
    uint32_t patience = kPatienceMs[static_cast<size_t>(level)];
    if (CAttributeZones::IsPlayerInNoPoliceZone()) {
        patience /= 2;
    }
    return patience;
}

void SpotAndShoot(CHeli& heli) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    const CVector target = GetCurrentPlayerPosition();
    const bool lit = heli.searchLightStrength >= kLitStrength && (target.XY() - heli.searchLight).Length() < kLitRange;
    if (!lit || player->wanted.overrides.Any()) {
        // Restarts the wait. The gun therefore needs an unbroken spell in the light, and a single
        // update in the dark costs all of it.
        heli.lastUnseenTime = now;
    }
    if (lit && now > heli.nextRadioTime) {
        CSoundFrontEnd::AddEntityEvent(heli.audioHandle, eSoundEvent::HeliLoudspeaker);
        // The next call comes 4500 to 8595 ms later.
        heli.nextRadioTime = now + kRadioPauseMs + static_cast<uint32_t>(Random_Next() % 4096);
    }
    const uint32_t due = heli.lastUnseenTime + Patience();
    // True only in the update in which the wait runs out, so the line of sight is tested once per
    // wait and not in every frame.
    if (due > CFrameTimer::previousGameTime && due <= now) {
        if (CWorldGrid::TestLineOfSight(heli.GetPosition(), target, {.buildings = true})) {
            if (heli.heliState == eHeliState::Circle) {
                heli.heliState = eHeliState::Hover;
            }
        } else {
            // A blocked view starts the wait again, and circling looks for a better place
            // meanwhile.
            heli.lastUnseenTime = now;
            if (heli.heliState == eHeliState::Hover) {
                heli.heliState = eHeliState::Circle;
            }
        }
    }
    if (now > heli.lastUnseenTime + Patience() && now - heli.lastShotTime > kShotPauseMs) {
        const CVector start = heli.GetPosition() + heli.GetForward() * 3.0f;
        // Scatters the shot by up to about 2.56 in x and y; the height is exact.
        const CVector aim{target.x + static_cast<float>(Random_Below(256) - 128) * 0.02f,
                          target.y + static_cast<float>(Random_Below(256) - 128) * 0.02f, target.z};
        const CVector end = aim + (aim - start).NormalisedOr({}) * 3.0f;
        CWeaponSlot::FireVehicleGunLine(start, end, kShotDamage);
        CSoundFrontEnd::AddEntityEvent(heli.audioHandle, eSoundEvent::WeaponFired);
        heli.lastShotTime = now;
    }
}

/// Unlike the ferry and the train, it leaves the physics' stuck and postponed marks as they are.
void FinishFlightStep(CHeli& heli) {
    // Only a helicopter that is already linked into the world is linked again; one not yet added
    // stays out.
    if (!heli.sectorLinks.IsEmpty()) {
        heli.RelinkIntoSectors();
    }
    heli.flags.Set(EntityFlag::Moved);
    heli.UpdateRenderFrame();
}

// Address plus slot tells the ropes of different helicopters apart. TryDropRope, HoldRopes and the
// cop on the rope must all use this same number.
uint64_t RopeId(const CHeli& heli, int slot) {
    return reinterpret_cast<uintptr_t>(&heli) + static_cast<uint64_t>(slot);
}

void HoldRopes(CHeli& heli) {
    for (int slot = 0; slot < CHeli::kNumRopes; ++slot) {
        uint8_t& timer = heli.ropeTimers[static_cast<size_t>(slot)];
        if (timer == 0) {
            continue;
        }
        --timer;
        const CVector& corner = kRopeCorners[static_cast<size_t>(slot)];
        // Called in every update while the timer runs, with the present place of the corner, so
        // that the top of the rope travels with the helicopter.
        CRopes::FindOrCreateRope(RopeId(heli, slot), heli.matrix.TransformPoint(corner), false);
        if (timer == 0) {
            // On the last update the rope is let go with a push outwards from its corner: (1.2,
            // -1.0) gives 0.06 and -0.05 in the helicopter's own axes, so the ropes fall apart
            // from each other.
            const CVector push = heli.matrix.RotateVector({corner.x, corner.y, 0.0f}) * 0.05f;
            CRopes::SetTopSpeed(RopeId(heli, slot), push);
        }
    }
}

} // namespace

CHeli::CHeli(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Heli, creation) {
    handling = HandlingOfModel(model);
    SetModelIndex(model);
    mass = kMass;
    turnMass = kMass;
    airResistance = kAirResistance;
    elasticity = kElasticity;
    heliState = eHeliState::Hover;
    ropesLeft = kNumRopes;
    // Starting from the present keeps the first update from seeing a long backlog of seconds.
    lightTime = CFrameTimer::gameTime;
    nextRadioTime = CFrameTimer::gameTime;
    // The history starts at the world's origin, so the light needs index + 3 seconds to reach the
    // player; for index 0 it sweeps over from the origin during the third second.
    lightTargets = {};
    status = EntityStatus::Heli;
    circleSide = true;
}

void CHeli::SetModelIndex(int index) {
    CEntity::SetModelIndex(index);
    // Cleared first, so that no pointer into the previous model's frames is left; users of the
    // array test for null.
    frames.fill(nullptr);
    FillFrameArrayById(GetElementGroup(), frames);
}

// The order matters. The height is set before Move uses it, the light is aimed from the new
// position, the gun reads that light, and the ropes are held at corners of the matrix that Turn
// has just written. A state changed here affects the height aimed at only from the next update.
void CHeli::UpdateControl() {
    if (IsTransportFrozen()) {
        return;
    }
    CRotorWash::AddSource(GetPosition(), CRotorWash::Kind::Rotor);
    AimHeight(*this);
    const CVector2D toTarget = Target(*this) - GetPosition().XY();
    // Taken before the move and handed on, so the state, the velocity and the turn all work from
    // the same distance.
    const float d = toTarget.Length();
    ChangeState(*this, d);
    const CVector2D wanted = WantedVelocity(*this, toTarget, d);
    Move(*this, wanted);
    Turn(*this, toTarget, d, wanted);
    AimSearchLight(*this);
    SpotAndShoot(*this);
    HoldRopes(*this);
    FinishFlightStep(*this);
}

bool CHeli::TryDropRope() {
    // Even when everything else fits, only about one call in 128 goes on, which spaces the ropes
    // out.
    if (!CResourceStreamer::IsLoaded(FixedModel::TacticalCop) || (Random_Next() & 127) != 0) {
        return false;
    }
    const CVector player = GetCurrentPlayerPosition();
    if ((player - GetPosition()).Length() >= kRopeDropRange || moveSpeed.Length() > 0.1f || ropesLeft == 0 ||
        ropesLeft > kNumRopes) {
        return false;
    }
    // Slots are used from the last to the first. The range test above keeps this index inside the
    // corner table.
    const int slot = ropesLeft - 1;
    const CVector corner = matrix.TransformPoint(kRopeCorners[static_cast<size_t>(slot)]);
    const float ground = CWorldGrid::GroundHeightBelow(corner);
    // The ground under the rope must be within 2.5 of the player's height, or the cop would land
    // on a roof or on another level.
    if (std::fabs(ground - player.z) > kRopeHeightRange) {
        return false;
    }
    if (!CRopes::FindOrCreateRope(RopeId(*this, slot), corner, true)) {
        return false;
    }
    CPed* ped = CPedPopulation::SpawnPed(ePedType::Cop, FixedModel::TacticalCop, corner, true);
    if (ped == nullptr) {
        return false;
    }
    ped->flags.Set(EntityFlag::Collidable);
    ped->vehicle = this;
    if (auto* cop = static_cast<CCopPed*>(ped)) {
        cop->copKind = CopKind::TacticalOnRope;
        cop->ropeId = RopeId(*this, slot);
        cop->pedFlags.Set(PedFlag::HangsFromRope);
    }
    ped->BlendAnim(AnimId::Abseil, 4.0f);
    // Counted only now that rope and cop both exist, so a failed try leaves the slot free for a
    // later call. The timer set next makes HoldRopes carry the rope.
    --ropesLeft;
    ropeTimers[static_cast<size_t>(slot)] = kRopeFrames;
    return true;
}

// Refuses part 0 and numbers outside the parts. The object that comes back may be null when none
// could be thrown off.
CObject* CHeli::SpawnFlyingPart(int part) {
    if (part <= 0 || part >= HeliPart::Count) {
        return nullptr;
    }
    const uint32_t life = part == HeliPart::MainRotor ? 1000 : 3000;
    CObject* object = ThrowOffPart(*this, frames[static_cast<size_t>(part)], life);
    if (object == nullptr) {
        return nullptr;
    }
    object->flags.Set(EntityFlag::Scorched);
    // Thrown upwards only while the helicopter is upright; upside down, the part just falls.
    object->moveSpeed = {moveSpeed.x, moveSpeed.y, GetUp().z > 0.0f ? 0.3f : 0.0f};
    object->turnSpeed = turnSpeed * 2.0f;
    // The rotor and its hub keep spinning about z and the tail rotor about x, the same axes on
    // which Draw turns them.
    if (part == HeliPart::MainRotor || part == HeliPart::RotorHub) {
        object->turnSpeed.z = 0.5f;
    } else if (part == HeliPart::TailRotor) {
        object->turnSpeed.x = 0.5f;
    } else {
        object->turnSpeed.y = 0.5f;
    }
    return object;
}

void CHeli::BeforeDraw() {
    const float playerZ = GetCurrentPlayerPosition().z;
    // Fewer on long frames, to lighten the load: 12 at a time step of 1, 8 at 2, and never below
    // 2.
    const int count = SaturatingCast<int>(std::max(16.0f - 4.0f * CFrameTimer::timeStep, 2.0f));
    DoRotorDownwash(this, count, 10.0f + 0.3f * (GetPosition().z - 11.0f - playerZ), playerZ);
    CGroundShadows::StoreVehicleShadow(*this, VehicleShadowKind::Heli);
}

void CHeli::Draw() {
    const auto spin = [](SceneFrame* frame, const CMatrix& turn) {
        if (frame == nullptr) {
            return;
        }
        // The new matrix is a pure rotation, so the frame's place is kept and written back;
        // otherwise the rotor would jump to its parent's origin.
        const CVector place = frame->localMatrix.position;
        frame->localMatrix = SceneMatrix::From(turn);
        frame->localMatrix.position = place;
        frame->MarkDirty();
    };
    spin(frames[HeliPart::MainRotor], CMatrix::RotationZ(rotorAngle));
    rotorAngle += kRotorStep;
    // The limit is a little under a full turn, so the angle can come out slightly below zero,
    // which makes no difference to a rotation.
    if (rotorAngle > 6.28f) {
        rotorAngle -= 2.0f * kPi;
    }
    spin(frames[HeliPart::TailRotor], CMatrix::RotationX(rotorAngle));
    CEntity::Draw();
}

void CHeli::DrawLights() {
    if (searchLightStrength > 0.0f) {
        const auto pool = SaturatingCast<uint8_t>(80.0f * searchLightStrength);
        CGroundShadows::StoreLightShadow({.type = ShadowType::LightPool,
                                          .texture = CGroundShadows::GetTexture(ShadowTexture::Headlight),
                                          .position = {searchLight.x, searchLight.y, GetPosition().z},
                                          .front = {6.0f, 0.0f},
                                          .side = {0.0f, -6.0f},
                                          .colour = {pool, pool, pool, pool},
                                          .depth = 50.0f});
        const CVector lamp = matrix.TransformPoint({0.0f, 7.0f, 0.0f});
        const CVector toPlayer = (GetCurrentPlayerPosition() - lamp).NormalisedOr({});
        // True when the camera does not look into the lamp. Looking straight at it while it points
        // at the player gives nearly -1; within about 37 degrees of that, the corona is drawn
        // larger and brighter.
        const bool facing = DotProduct(gCamera.m_matrix.forward, toPlayer) >= -0.8f;
        const float size = facing ? 8.0f : 10.0f;
        const float factor = facing ? 200.0f : 255.0f;
        const float b = gTimeCycle != nullptr ? gTimeCycle->coronaBrightness : 1.0f;
        // The brightness counts twice: 0.5 at full strength with a factor of 200 gives 50.
        const auto grey = SaturatingCast<uint8_t>(b * b * searchLightStrength * factor);
        CCoronaList::RegisterCorona({.owner = OwnerKeyOf(this),
                                     .colour = {grey, grey, grey, 255},
                                     .position = lamp,
                                     .flareType = kLampFlare,
                                     .size = size,
                                     .drawDistance = 60.0f,
                                     .nearBias = 1.5f},
                                    CoronaTexture::Star);
    }
    // Changes every 256 ms. The dark phase registers a black corona rather than none, and the
    // light blinks whether the searchlight is on or not.
    const uint8_t red = (CFrameTimer::gameTime & 0x100) != 0 ? 255 : 0;
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(this, kTailLightKey),
                                 .colour = {red, 0, 0, 255},
                                 .position = matrix.TransformPoint({0.0f, -9.0f, 0.0f}),
                                 .size = 1.0f,
                                 .drawDistance = 60.0f,
                                 .nearBias = 1.5f},
                                CoronaTexture::Star);
}
