// The sounds, prints, dust and splashes of a pedestrian's feet.

#include <algorithm>

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "world/collision/SurfaceGripTable.h"

namespace {

/// Seconds into a gait's cycle; the right foot follows half a cycle later.
constexpr float kLeftStrikeTime = 1.0f / 15.0f;

/// More blood than this never wears off by time alone.
constexpr uint32_t kLastingBlood = 300;
// Taken from `bloodyFootprints` for each print, so 50 lasts for three prints: 50, 30, 10, then 0.
constexpr uint32_t kBloodPerPrint = 20;

// The strength of a print in sand.
constexpr uint8_t kStepIntensity = 50;
// Far fainter than a step, since ProcessFootsteps lays both landing prints on each call for as
// long as the landing lasts.
constexpr uint8_t kLandingIntensity = 5;

constexpr float kSplashingRain = 0.1f;
constexpr float kWadingSplashSpeed = 0.13f;

// When `carriesWeight` is true, `cycle` is not null, because the weight can only come from a
// matching animation. A cycle without weight is possible while it blends in or out.
struct Gait {
    const CAnimAssoc* cycle = nullptr;
    bool carriesWeight = false; ///< It is blended in far enough for the feet to strike.
};

void WearOffBlood(CPed& ped, uint32_t amount) {
    uint32_t& blood = ped.injuries.bloodyFootprints;
    // The amount is capped at what is left, as the count is unsigned: 12 less 20 has to give 0 and
    // not wrap to a huge number. The flag is then brought into line with the count.
    blood -= std::min(blood, amount);
    ped.pedFlags.Set(PedFlag::BloodyFootprints, blood > 0);
}

Gait FindGait(const CPed& ped) {
    const bool sprinting = ped.gait == ePedGait::Sprint;
    Gait gait;
    float gaitWeight = 0.0f;
    float otherWeight = 0.0f;
    for (const CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
        // The range test relies on the walking and running ids lying together between Walk and
        // Sprint. A sprint goes by the flag instead.
        if (sprinting ? assoc->flags.Test(AssocFlag::Footsteps)
                      : assoc->animId >= AnimId::Walk && assoc->animId <= AnimId::Sprint) {
            gait.cycle = assoc;
            gaitWeight += assoc->blendAmount;
        } else if (sprinting && !assoc->flags.Test(AssocFlag::KeepsFootsteps)) {
            otherWeight += assoc->blendAmount;
        }
    }
    // `otherWeight` is gathered only in a sprint, where other animations can drown out the steps.
    // In the other gaits it stays 0.
    gait.carriesWeight = gaitWeight > 0.5f && otherWeight < 1.0f;
    return gait;
}

// True only for the update that crosses `time`, so a strike sounds once per cycle. With a time
// step of 0.03, a current time of 0.08 has just passed 0.067, but 0.11 has not. For a `time` of 0
// it catches the start of the cycle, where the current time is less than the step.
bool HasJustPassed(const CAnimAssoc& assoc, float time) {
    return assoc.currentTime >= time && assoc.currentTime - assoc.timeStep < time;
}

bool IsSkater(const CPed& ped) {
    // Compares addresses, so the pedestrian has to point at the table's own entry; equal values
    // elsewhere do not count.
    return ped.pedStats == &CPedStatTable::Get(PedStatIndex::Skater);
}

CVector Scatter(float reach) {
    return {Random_Between(-reach, reach), Random_Between(-reach, reach), 0.0f};
}

// ---- Skates ----

/// Rough ground holds the wheels back, and throws the skater once in so many frames.
void SlowSkater(CPed& ped, float share, int32_t fallOdds) {
    // Odds of 0 mean that the skater never falls, and the test comes first so that no random
    // number is asked for below 0. A fall replaces the slowing for that call.
    if (fallOdds > 0 && Random_Below(fallOdds) == 0) {
        ped.SetKnockedDown(0, AnimId::KoSkidBack);
    } else {
        ped.rootMotion = {ped.rootMotion.XY() * share, ped.rootMotion.z};
    }
}

void Skate(CPed& ped, const CAnimAssoc& cycle) {
    int32_t volume = 127;
    switch (CSurfaceGripTable::GripGroup(ped.groundSurface)) {
    case AdhesionGroup::Wet:
        SlowSkater(ped, 0.3f, 0);
        break;
    case AdhesionGroup::Sand:
        SlowSkater(ped, 0.2f, 64);
        break;
    case AdhesionGroup::Loose:
        SlowSkater(ped, 0.5f, 128);
        volume = 63;
        break;
    default:
        break;
    }
    // Two strokes per cycle, one at its start and one at a fixed time that is later for a walk.
    if (HasJustPassed(cycle, 0.0f) || HasJustPassed(cycle, cycle.animId == AnimId::Walk ? 0.5333f : 0.3333f)) {
        // One float carries two values: the animation id times 256, plus the volume. The volume
        // stays below 256, so the two do not overlap.
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::SkateStroke,
                                       static_cast<float>(ToUnderlying(cycle.animId) * 256 + volume));
    }
}

// ---- Shoes ----

CVector GetSolePosition(const CPed& ped, PedBodyPart foot) {
    // The bone lies above and behind the ball of the foot, so the point is moved 0.2 forward and
    // 0.1 down.
    return ped.GetBonePosition(foot) + ped.GetForward() * 0.2f - CVector(0.0f, 0.0f, 0.1f);
}

// Blood and sand are tested separately, so one step can leave both prints. `sandIntensity` is the
// alpha of the sand print and has no effect on blood.
void LeavePrints(CPed& ped, PedBodyPart foot, uint8_t sandIntensity) {
    const bool left = foot == PedBodyPart::LeftFoot;
    const CVector2D along = ped.GetForward().XY() * 0.26f;
    const CVector2D right = ped.GetRight().XY();
    if (ped.pedFlags.Test(PedFlag::BloodyFootprints)) {
        CGroundShadows::AddTimedShadow({.texture = CGroundShadows::GetTexture(ShadowTexture::BloodPool),
                                        .position = GetSolePosition(ped, foot),
                                        .front = along,
                                        .side = right * (left ? 0.14f : 0.1f),
                                        .colour = {255, 0, 0, 255},
                                        .depth = 4.0f},
                                       3000);
        // Comes after the print is laid, so the last of the blood still shows before the flag is
        // cleared.
        WearOffBlood(ped, kBloodPerPrint);
    }
    if ((ped.groundSurface == SurfaceKind::Sand || ped.groundSurface == SurfaceKind::Beach) && !IsSkater(ped)) {
        CGroundShadows::AddTimedShadow({.texture = CGroundShadows::GetTexture(ShadowTexture::Ped),
                                        .position = GetSolePosition(ped, foot),
                                        .front = -along,
                                        .side = right * (left ? 0.1f : 0.14f),
                                        .colour = {250, 250, 50, sandIntensity},
                                        .depth = 4.0f},
                                       5000);
    }
}

// Asks about the player and the camera, not the pedestrian, so the answer is the same for everyone
// at a given moment.
bool IsGroundWet() {
    return CWeatherCycle::rain > kSplashingRain && !CAttributeZones::IsPlayerSheltered() &&
           !CAttributeZones::IsCameraSheltered();
}

void SplashPuddle(const CPed& ped, const CVector& sole) {
    for (int i = 0; i < 4; ++i) {
        const CVector point = sole + Scatter(0.1f);
        CParticlePool::AddParticle(
            eParticleType::RainSplashUp, point, ped.GetForward() * -0.05f,
            {.size = 0.15f, .lifetimeMs = 200, .startFrame = static_cast<uint8_t>(Random_Below(2))});
    }
}

// Dust and splashes exclude each other: on wet ground the left foot makes neither. Splashes come
// from any pedestrian, dust only from the player.
void Strike(CPed& ped, PedBodyPart foot) {
    const bool left = foot == PedBodyPart::LeftFoot;
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, left ? eSoundEvent::FootstepLeft : eSoundEvent::FootstepRight);
    LeavePrints(ped, foot, kStepIntensity);
    if (IsGroundWet()) {
        if (!left) {
            SplashPuddle(ped, GetSolePosition(ped, foot));
        }
    } else if (ped.IsPlayer()) {
        CPed::SprayFootstepDust(ped.groundSurface, GetSolePosition(ped, foot));
    }
}

// In a cycle of 1 second the left foot strikes at about 0.067 and the right at 0.567. At most one
// foot strikes per call.
void Step(CPed& ped, const CAnimAssoc& cycle) {
    if (HasJustPassed(cycle, kLeftStrikeTime)) {
        Strike(ped, PedBodyPart::LeftFoot);
    } else if (HasJustPassed(cycle, cycle.GetDuration() / 2.0f + kLeftStrikeTime)) {
        Strike(ped, PedBodyPart::RightFoot);
    }
}

void Wade(const CPed& ped) {
    // Spawns on every other frame only, which halves the number of particles.
    if (const float speed = ped.moveSpeed.Length2D();
        speed > kWadingSplashSpeed && CFrameTimer::frameCounter % 2 == 0) {
        const CVector point = ped.GetPosition() + ped.GetForward() * 0.3f - CVector(0.0f, 0.0f, 1.2f);
        const CVector velocity(ped.moveSpeed.XY() * -0.75f, Random_Between(0.01f, 0.03f));
        // Twice the speed, up to a limit: 0.2 gives a size of 0.4, and from 0.375 on it stays at
        // 0.75. The splash is drawn at half the size of the spray around it.
        const float size = std::clamp(2.0f * speed, 0.25f, 0.75f);
        CParticlePool::AddParticle(eParticleType::WaterSplash, point, velocity, {.size = size / 2.0f});
        CParticlePool::AddParticle(eParticleType::TyreSmoke, point, velocity, {.size = size});
    }
    if (ped.state == ePedState::Jump) {
        const CVector point = ped.GetPosition() - CVector(0.0f, 0.0f, 0.1f);
        CVector velocity(0.0f, 0.0f, 0.075f);
        CParticlePool::AddParticle(eParticleType::WaterSplash, point, velocity, {.size = 0.005f});
        velocity += Scatter(0.05f);
        // Leaves an upward speed of 0.025 to 0.05, so this puff rises more slowly than the splash
        // at 0.075.
        velocity.z -= Random_Between(0.025f, 0.05f);
        CParticlePool::AddParticle(eParticleType::TyreSmoke, point, velocity, {.size = 0.5f});
    }
}

} // namespace

void CPed::ProcessFootsteps() {
    // Runs before the ground test, so blood also wears off in the air, by one per call. At 300 or
    // more, only prints reduce it.
    if (pedFlags.Test(PedFlag::BloodyFootprints) && injuries.bloodyFootprints > 0 &&
        injuries.bloodyFootprints < kLastingBlood) {
        WearOffBlood(*this, 1);
    }
    if (!pedFlags.Test(PedFlag::OnGround)) {
        return;
    }
    const Gait moving = FindGait(*this);
    if (moving.carriesWeight && IsSkater(*this)) {
        Skate(*this, *moving.cycle);
    } else if (moving.carriesWeight) {
        // A landing leaves prints only when no gait animation is playing at all; one that is
        // merely faint is enough to prevent them.
        Step(*this, *moving.cycle);
    } else if (moving.cycle == nullptr && IsPlayer() && pedFlags.Test(PedFlag::Landing)) {
        LeavePrints(*this, PedBodyPart::LeftFoot, kLandingIntensity);
        LeavePrints(*this, PedBodyPart::RightFoot, kLandingIntensity);
    }
    // Independent of the gait, so a pedestrian carried through water without a walking animation
    // still splashes.
    if (groundSurface == SurfaceKind::Water) {
        Wade(*this);
    }
}

void CPed::SprayFootstepDust(SurfaceKind surface, const CVector& point) {
    constexpr SurfaceKind kDusty[] = {SurfaceKind::Road, SurfaceKind::Gravel, SurfaceKind::Pavement,
                                      SurfaceKind::Sand, SurfaceKind::Beach,  SurfaceKind::DustyConcrete};
    // Any surface outside the list gives no dust, so callers can pass whatever is underfoot.
    if (std::ranges::find(kDusty, surface) == std::end(kDusty)) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        CParticlePool::AddParticle(eParticleType::FootDust, point + Scatter(0.1f), {});
    }
}
