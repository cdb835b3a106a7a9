/*
 * Carries out the weapon actions that need more than a plain gunshot: sniper rounds, the laser
 * dot, thrown and launched projectiles, flames, remote detonation and the camera. The methods
 * settle where a shot starts and points, then hand it to CBulletsInFlight, CProjectileList or
 * CAreaShots, which take it from there. For the player much of the aim comes from the active
 * camera view, so sniper rounds, rockets and photographs are refused with false while the view is
 * in the wrong mode. Throwing a remote grenade and using up the detonator are linked through the
 * ammunition of the detonator's slot: one fills it, the other empties it.
 */
#include <algorithm>
#include <cmath>

#include "audio/SoundFrontEnd.h"
#include "control/camera/Camera.h"
#include "effects/ScanLines.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaList.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/AreaShots.h"
#include "gameplay/weapons/BulletsInFlight.h"
#include "gameplay/weapons/ProjectileList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

using namespace WeaponShots;

namespace {

// Cosine of about 4.4 degrees: the view must point this close to kMoonDirection, which is very
// nearly of unit length, for a shot to count as aimed at the moon.
constexpr float kMoonCosine = 0.997f;
const CVector kMoonDirection{0.0f, -0.9894f, 0.145f};
constexpr float kSniperBulletSpeed = 16.0f;
constexpr float kSniperShake = 0.2f;
constexpr float kLaserStart = 0.5f;
constexpr float kLaserDotBase = 3.0f;
// Caps the projected scale, so the dot's size runs from 3 to 3 + 125 * 0.04 = 8 however near the
// surface is.
constexpr float kLaserDotWidthLimit = 125.0f;
constexpr float kLaserDotScale = 0.04f;
constexpr float kLaserCoronaSize = 1.2f;
constexpr float kLaunchReach = 1.0f;
constexpr float kMinThrowReach = 0.3f;
constexpr float kThrowLineExtension = 0.6f;
constexpr float kDropBehindDrop = 0.4f;
constexpr float kDropSphereRadius = 0.5f;
constexpr float kFlameAheadDistance = 0.5f;
constexpr int kFlameParticles = 5;
constexpr int32_t kFleeFromFlamesMs = 10'000;
constexpr float kPhotoRange = 125.0f;
constexpr float kPhotoPointHeight = 0.8f;
constexpr float kPhotoLineStart = 2.0f;
constexpr float kPhotoLeft = 64.0f;
constexpr float kPhotoRight = 576.0f;
constexpr float kPhotoTop = 44.8f;
constexpr float kPhotoBottom = 403.2f;
constexpr int32_t kShutterSample = 34;

// The camera modes in which the player may fire a sniper round. It differs from IsLauncherMode in
// one entry: PhotoCamera is here, MountedGun is there.
bool IsSniperMode(eCamMode mode) {
    using enum eCamMode;
    return mode == Sniper || mode == RocketLauncher || mode == RifleFirstPerson || mode == MovingSniper ||
           mode == MovingRocketLauncher || mode == MovingRifle || mode == PhotoCamera;
}

bool IsLauncherMode(eCamMode mode) {
    using enum eCamMode;
    return mode == Sniper || mode == RocketLauncher || mode == RifleFirstPerson || mode == MovingSniper ||
           mode == MovingRocketLauncher || mode == MovingRifle || mode == MountedGun;
}

/// The player who throws a remote grenade holds the detonator for it.
void EnsurePlayerDetonator(CPlayerPed& player) {
    const int slot = CPed::GetWeaponSlot(WeaponType::Detonator);
    // The slot number indexes an array below, so a value outside it ends the call before any cast
    // to size_t.
    if (slot < 0 || slot >= kNumWeaponSlots) {
        return;
    }
    const CWeaponSlot& held = player.weapons.slots[static_cast<size_t>(slot)];
    // A detonator that still has ammunition is left alone, and the player's selected weapon does
    // not change. One emptied by UseUpPlayerDetonator has a total of 0 and so is supplied again.
    if (held.type == WeaponType::Detonator && held.ammoTotal != 0) {
        return;
    }
    player.AddWeapon(WeaponType::Detonator, 1);
    player.weapons.slots[static_cast<size_t>(slot)].state = WeaponState::Ready;
    player.SelectWeaponSlot(slot);
}

/// A grenade that meets a wall at the hand drops behind the thrower, or goes off if somebody stands there.
void DropOrExplodeGrenade(CPed& thrower, const CVector& muzzle, bool boosted) {
    // The drop point lies one length of the forward vector behind the thrower and 0.4 lower. Only
    // pedestrians are looked for there; if one is found, the blast happens at the muzzle and not
    // at this point.
    const CVector behind = thrower.GetPosition() - thrower.GetForward() - CVector{0.0f, 0.0f, kDropBehindDrop};
    if (CWorldGrid::FindEntityTouchingSphere(behind, kDropSphereRadius, nullptr, {.peds = true}) != nullptr) {
        CProjectileList::ExplodeAt(&thrower, WeaponType::Grenade, muzzle);
    } else {
        CProjectileList::Launch(&thrower, WeaponType::Grenade, behind, boosted, 0.0f);
    }
}

bool IsLineClear(CEntity* shooter, const CVector& from, const CVector& to) {
    // The scope must stay alive during the test, since it makes the line ignore the shooter, whose
    // own body or vehicle could otherwise block it. Pedestrians are not in the filter, so somebody
    // standing in front does not stop a launch.
    const CLineOptionsScope scope({.ignoreEntity = shooter});
    return CWorldGrid::TestLineOfSight(from, to, {.buildings = true, .vehicles = true, .objects = true});
}

// Decides whether a pedestrian counts as being in the picture. The tests go from cheap to costly:
// distance, then place on the screen, then a line through the world, which is traced only for
// those who passed the first two.
bool IsPhotographed(const CPed& ped, const CCameraView& view) {
    if (Distance(ped.GetPosition(), view.source) >= kPhotoRange) {
        return false;
    }
    // The point tested is 0.8 above the pedestrian's position, and the sight line ends there too,
    // so what must be in frame and unobstructed is this one point and not the whole body.
    const CVector point = ped.GetPosition() + CVector{0.0f, 0.0f, kPhotoPointHeight};
    const auto projection = CWorldSprite::ProjectToScreen(point, true);
    if (!projection) {
        return false;
    }
    const CVector& screen = projection->position;
    if (screen.x <= kPhotoLeft || screen.x >= kPhotoRight || screen.y <= kPhotoTop || screen.y >= kPhotoBottom) {
        return false;
    }
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    const bool blocked =
        CWorldGrid::FindFirstHitOnLine(view.source + view.front * kPhotoLineStart, point, contact, hit, filter);
    // Pedestrians are in the filter, so the line may well end on the subject itself. That counts
    // as seen, as does a line that meets nothing; any other first hit hides the subject.
    return !blocked || hit == &ped;
}

} // namespace

bool CWeaponSlot::FireSniper(CEntity* shooter) {
    const CCameraView& view = gCamera.ActiveView();
    // The round leaves from the camera and not from a muzzle, so the player may fire only in a
    // mode where the view is the aim. Returning here leaves no bullet, event or shake behind.
    if (IsCurrentPlayer(shooter) && !IsSniperMode(view.mode)) {
        return false;
    }
    const CVector start = view.source;
    const CVector front = view.front;
    if (DotProduct(front, kMoonDirection) > kMoonCosine) {
        CCloudLayer::GrowMoon();
    }
    // The direction is normalised first, so the bullet's speed is 16 whatever the length of the
    // view's front vector.
    CBulletsInFlight::Add(shooter, type, start, front.Normalised() * kSniperBulletSpeed, ShooterBoosted(shooter));
    if (IsCurrentPlayer(shooter)) {
        VibratePad();
        ShootBirds(shooter, start);
        gCamera.Shake(kSniperShake);
    }
    AddGunshotEvent(shooter);
    return true;
}

// Finds the first surface along the view within the weapon's range and fills in the dot for the
// caller to draw. On false, when nothing is hit or the point does not project, the dot is left
// untouched and no corona is registered.
bool CWeaponSlot::DrawLaserDot(LaserDotProjection& dot) const {
    const CCameraView& view = gCamera.ActiveView();
    const CVector start = view.source + view.front * kLaserStart;
    const CVector end = start + view.front.Normalised() * Data().range;
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    if (!CWorldGrid::FindFirstHitOnLine(start, end, contact, hit, filter)) {
        return false;
    }
    const auto projection = CWorldSprite::ProjectToScreen(contact.point, true);
    if (!projection) {
        return false;
    }
    dot.screen = {projection->position.x, projection->position.y};
    dot.depth = projection->position.z;
    // A projected scale of 50 gives 3 + 50 * 0.04 = 5; a scale of 200 is cut to 125 and gives 8.
    dot.size = kLaserDotBase + std::min(projection->scale.x, kLaserDotWidthLimit) * kLaserDotScale;
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(this),
                                 .colour = {128, 0, 0, 255},
                                 .position = contact.point,
                                 .size = kLaserCoronaSize,
                                 .drawDistance = Data().range});
    return true;
}

// Tests a short line from the shooter to the launch point before anything is launched, so that a
// projectile does not start on the far side of a wall the shooter is pressed against. What a
// blocked line leads to depends on the kind of projectile.
bool CWeaponSlot::FireProjectile(CEntity* shooter, const CVector& muzzlePoint, float strength) {
    CPed* ped = AsPed(shooter);
    const bool boosted = ShooterBoosted(shooter);
    if (type == WeaponType::DetonateGrenade && IsCurrentPlayer(shooter)) {
        EnsurePlayerDetonator(*GetCurrentPlayerPed());
    }
    CVector muzzle = muzzlePoint;
    CVector lineStart;
    CVector lineEnd;
    const bool rocket = type == WeaponType::RocketLauncher;
    if (rocket) {
        CVector launch = muzzle + shooter->GetForward() * kLaunchReach;
        if (ped != nullptr && ped->IsPlayer()) {
            const CCameraView& view = gCamera.ActiveView();
            if (!IsLauncherMode(view.mode)) {
                return false;
            }
            // The player's rocket is tested along the camera's view, while other shooters use
            // their own forward axis. Only the test line is affected: the rocket itself starts at
            // the muzzle.
            launch = muzzle + view.front * kLaunchReach;
        }
        lineStart = muzzle;
        lineEnd = launch;
    } else {
        const CVector& forward = shooter->GetForward();
        const CVector& centre = shooter->GetPosition();
        // How far the muzzle lies ahead of the shooter's centre. At less than 0.3 it is pushed out
        // to exactly that: a reach of 0.1 moves it 0.2 forward.
        const float reach = DotProduct(muzzle - centre, forward);
        if (reach < kMinThrowReach) {
            muzzle += forward * (kMinThrowReach - reach);
        }
        // The reach is worked out again because the muzzle may just have moved. Taking it off puts
        // the start level with the shooter's centre along the forward axis, but keeps the hand's
        // height and sideways offset.
        lineStart = muzzle - forward * DotProduct(muzzle - centre, forward);
        // A hand above the centre makes the line run 0.6 past the muzzle, so a wall just beyond
        // the hand also blocks the throw. A lower hand is tested only as far as the muzzle.
        lineEnd = muzzle.z > centre.z ? muzzle + forward * kThrowLineExtension : muzzle;
    }
    // The launcher and what it fires are separate weapon types; from here on the projectile's own
    // type is used.
    const WeaponType kind = rocket ? WeaponType::Rocket : type;
    if (IsLineClear(shooter, lineStart, lineEnd)) {
        CProjectileList::Launch(shooter, kind, muzzle, boosted, strength);
    } else if (kind == WeaponType::Molotov || kind == WeaponType::Rocket) {
        CProjectileList::ExplodeAt(shooter, kind, muzzle);
    } else if (kind == WeaponType::Grenade && ped != nullptr) {
        DropOrExplodeGrenade(*ped, muzzle, boosted);
    }
    AddGunshotEvent(shooter);
    return true;
}

bool CWeaponSlot::FireAreaEffect(CEntity* shooter, const CVector& muzzle) {
    const CWeaponDataEntry& data = Data();
    CVector target = muzzle;
    CVector direction;
    CVector aimStart;
    CVector aimEnd;
    // The range test also guards the division by the range a few lines below. A player whose
    // camera is not following, or whose weapon has no range, is handled like any other shooter, by
    // heading.
    if (IsCurrentPlayer(shooter) && gCamera.ActiveView().IsFollowingPlayer() && data.range > 0.0f) {
        // Looking back, the camera's line runs along the player's own forward axis; it is still the one to follow.
        gCamera.GetAimRay(muzzle, aimStart, aimEnd, data.range);
        target = aimEnd;
        direction = (aimEnd - aimStart) / data.range;
    } else {
        direction = HeadingDirection(ShooterHeading(*shooter)) * kFlameAheadDistance;
        target = muzzle + direction;
    }
    CAreaShots::Add(shooter, type, muzzle, target);
    for (int flame = 0; flame < kFlameParticles; ++flame) {
        CParticlePool::AddParticle(eParticleType::FlameJet, muzzle, direction);
    }
    if (IsCurrentPlayer(shooter)) {
        CPlayerPed& player = *GetCurrentPlayerPed();
        for (size_t index = 0; index < player.numNearbyPeds; ++index) {
            CPed* near = player.nearbyPeds[index].Get();
            // Only randomly created pedestrians are scared off. Those already fleeing are skipped,
            // so holding the flame on does not restart their ten seconds with each call.
            if (near != nullptr && near->createdBy == ePedCreationType::Random && near->IsAliveAndActive() &&
                near->state != ePedState::FleeFromEntity) {
                near->SetFleeFromEntity(&player, kFleeFromFlamesMs);
            }
        }
    }
    return true;
}

void CWeaponSlot::Detonate(CEntity* shooter) {
    CWorldGrid::TriggerRemoteCarBombs(AsPed(shooter));
    CProjectileList::DetonateRemote(CProjectileList::kEveryDetonator);
}

bool CWeaponSlot::TakePhotograph() {
    const CCameraView& view = gCamera.ActiveView();
    if (view.mode != eCamMode::PhotoCamera) {
        return false;
    }
    CScanLines::StartFlash();
    CSoundFrontEnd::PlayStereoSample(kShutterSample);
    photographTaken = true;
    CStats::AddTo(gStats.photosTaken, 1);
    // The flash, the shutter sound and the count in the statistics come with every picture, even
    // one with nobody in it. This walk only marks the pedestrians who were in view and does not
    // unmark the others.
    for (CPed* ped : CFixedPool<CPed>::DescendingWalk{*CPools::PedPool}) {
        if (IsPhotographed(*ped, view)) {
            ped->pedFlags.Set(PedFlag::Photographed);
        }
    }
    return true;
}

void CWeaponSlot::UseUpPlayerDetonator(CEntity* bombOwner) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // The null test is needed beside the comparison: with no owner and no player the two pointers
    // would be equal. Past this line the player is known to exist.
    if (bombOwner == nullptr || bombOwner != player) {
        return;
    }
    CWeaponSlot& current = player->CurrentWeapon();
    // Only a detonator in hand is emptied; if the player has switched to another weapon, its
    // ammunition stays as it is.
    if (current.type == WeaponType::Detonator) {
        current.ammoInClip = 0;
        current.ammoTotal = 0;
    }
}
