// The trail of a wounded pedestrian and the pool under a dead one.

#include <algorithm>
#include <span>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/marks/GroundShadows.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"

namespace {

// Milliseconds after death.
constexpr uint32_t kPoolStartMs = 2000;
constexpr uint32_t kPoolFullMs = 7000;

// Growth runs for 5000 ms, from 2000 to 7000 after death, so the full radius is 5000 * 0.00015 =
// 0.75 units.
constexpr float kPoolGrowthPerMs = 0.00015f;
constexpr uint32_t kPoolLifeMs = 40'000;
constexpr float kPoolDrawDistance = 40.0f;
constexpr uint32_t kBloodOnShoes = 200;

constexpr uint32_t kDripPeriod = 8;
constexpr float kDripDrawDistance = 50.0f;

ShadowShape BloodStain(const CVector& position, float radius) {
    return {.texture = CGroundShadows::GetTexture(ShadowTexture::BloodPool),
            .position = position,
            .front = {radius, 0.0f},
            .side = {0.0f, -radius},
            .colour = {255, 0, 0, 255},
            .depth = 4.0f};
}

bool IsFreeToLookDown(const CPed& player) {
    const CCameraView& view = gCamera.ActiveView();
    return !player.pedFlags.Test(PedFlag::Looking) && player.state != ePedState::Attack &&
           !IsFirstPersonAimMode(view.mode) && view.mode != eCamMode::CloseVehicle && !view.TargetHasWeaponFlag() &&
           CFrameTimer::gameTime > player.look.holdEnd;
}

// Marks each living neighbour closer than `radius`. While the radius is still 0 nobody qualifies,
// since a distance is never below 0.
void BloodyShoesOfBystanders(CPed& body, float radius) {
    for (CPed* other : std::span(body.nearbyPeds).first(body.numNearbyPeds)) {
        if (other == nullptr || other->IsDyingOrDead() ||
            Distance(other->GetPosition(), body.GetPosition()) >= radius) {
            continue;
        }
        other->injuries.bloodyFootprints = kBloodOnShoes;
        other->pedFlags.Set(PedFlag::BloodyFootprints);
        if (other->IsPlayer() && IsFreeToLookDown(*other)) {
            other->SetLookAtEntity(&body, true);
            other->HoldLook(500);
        }
    }
}

void SpreadPool(CPed& body) {
    const uint32_t age = CFrameTimer::gameTime - body.injuries.deathTime;
    // The clamp comes before the subtraction because both are unsigned: an age of 500 would
    // otherwise wrap round to a huge number. At an age of 4000 the radius is 2000 * 0.00015 = 0.3.
    const float radius =
        static_cast<float>(std::clamp(age, kPoolStartMs, kPoolFullMs) - kPoolStartMs) * kPoolGrowthPerMs;
    // Runs ahead of the early return, so that a pool already placed goes on staining shoes.
    BloodyShoesOfBystanders(body, radius);
    if (age <= kPoolStartMs || body.injuries.bloodPoolPlaced) {
        return;
    }
    const ShadowShape pool = BloodStain(body.GetPosition(), radius);
    // A growing pool is stored anew on each call, under a key taken from the injuries' address.
    // Once full it is added a single time with a lifetime, and the flag keeps later calls from
    // adding another.
    if (age <= kPoolFullMs) {
        CGroundShadows::StoreShadow(OwnerKeyOf(&body.injuries), pool, {.drawDistance = kPoolDrawDistance});
    } else {
        CGroundShadows::AddTimedShadow(pool, kPoolLifeMs);
        body.injuries.bloodPoolPlaced = true;
    }
}

} // namespace

void CPed::ProcessDeadBody() {
    CVehicle::CheckWheelsOverPed(*this);
    const bool afloat = physicsFlags.Test(PhysicsFlag::InWater);
    if (!afloat) {
        SpreadPool(*this);
    }
    if (IsPendingSpeechUrgent()) {
        ServiceSpeech();
    }
    // Only a floating body still needs the physics update here. Both ground flags go first, so
    // that it does not count as standing.
    if (afloat) {
        pedFlags.Clear({PedFlag::OnGround, PedFlag::WasOnGround});
        CPhysical::UpdateControl();
    }
}

void CPed::DripBlood() {
    // The count drops on each call, even when the frame or distance check below then holds the
    // stain back. At zero, only the bleeding flag keeps the trail going.
    if (injuries.bloodDrops > 0) {
        --injuries.bloodDrops;
    } else if (!pedFlags.Test(PedFlag::Bleeding)) {
        return;
    }
    if (CFrameTimer::frameCounter % kDripPeriod != 0 ||
        Distance(GetPosition(), gCamera.GetPosition()) >= kDripDrawDistance) {
        return;
    }
    const auto scatter = [] { return static_cast<float>(Random_Below(128) - 64) * 0.007f; };
    const CVector offset{scatter(), scatter(), 1.0f};
    const uint32_t lifeMs = 2000 + Random_Below(4096);
    // A draw of 100 gives a size of 0.15 + 100 * 0.0015 = 0.3.
    const float size = 0.15f + static_cast<float>(Random_Below(128)) * 0.0015f;
    CGroundShadows::AddTimedShadow(BloodStain(GetPosition() + offset, size), lifeMs);
}
