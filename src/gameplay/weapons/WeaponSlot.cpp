/*
 * Runs one weapon slot as a small state machine with a timer. Fire checks the state, picks the
 * firing routine by weapon type and, after a successful shot, has CompleteShot take the ammunition
 * and choose between Firing and Reloading. Update, called every frame, waits for the timer and
 * moves the slot on to Ready or OutOfAmmo, playing the action sound on the way. Rounds in the clip
 * are part of the total, not added to it. Blows take a separate path through SwingMelee and use no
 * ammunition. InitWithModels and Release must be paired, as they take and return model references.
 */
#include "gameplay/weapons/WeaponSlot.h"

#include <algorithm>
#include <array>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/AreaShots.h"
#include "gameplay/weapons/BulletsInFlight.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/DataMode.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"

using namespace WeaponShots;

namespace {

constexpr float kChestHeight = 0.6f;        ///< Of the default muzzle above the shooter's origin.
constexpr float kMuzzleForwardStep = 0.15f; ///< How far `muzzleForward` moves the muzzle.
constexpr float kPlayerThrowScale = 0.0375f;
constexpr float kDefaultThrowStrength = 0.3f;
constexpr float kNoLaunchDistance = 8.0f; ///< A pedestrian does not fire a rocket at a target this close.
constexpr float kFullProgress = 100.0f;   ///< Percent; from here the player's shots are free.
constexpr float kReloadBlendLimit = 0.2f; ///< A reload animation weaker than this does not time the sound.
constexpr float kReloadEndFraction = 0.9f;
constexpr uint32_t kFastReloadDivisor = 4;

/// The delay by which the action sound precedes the end of a reload or of a shotgun's pause, ms.
constexpr std::array<uint16_t, kNumWeaponTypes> kActionSoundDelay = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0, 0, 250, 250,
    150, 650, 150, 400, 400, 400, 400, 400, 250, 423, 423, 400, 0, 300, 300, 0, 0, 0,
};

int Index(WeaponType type) {
    return static_cast<int>(type);
}

// Relies on the enum order: the range from Colt45 to LaserScope takes in the shotguns, while
// RocketLauncher and FlameThrower lie between it and M60 and stay out.
bool IsBulletWeapon(WeaponType type) {
    return (type >= WeaponType::Colt45 && type <= WeaponType::LaserScope) || type == WeaponType::M60 ||
           type == WeaponType::Minigun;
}

// Used for the statistics only. TearGas is not counted as an explosive.
bool IsExplosiveWeapon(WeaponType type) {
    using enum WeaponType;
    return type == Grenade || type == DetonateGrenade || type == Molotov || type == Rocket || type == RocketLauncher ||
           type == Detonator || type == HeliCannon;
}

/// The share of the reload animation at which the action sound plays, by the weapon's animation group.
float ReloadSoundFraction(AnimGroupId group) {
    switch (group) {
    case AnimGroupId::Python:
        return 0.5f;
    case AnimGroupId::Colt45:
    case AnimGroupId::Tec:
    case AnimGroupId::M60:
        return 0.7f;
    default:
        return 0.75f;
    }
}

/// True in the frame in which the moment falls into (previous, now].
bool MomentPassedThisFrame(uint32_t moment) {
    const uint32_t now = CFrameTimer::gameTime;
    const uint32_t previous = CFrameTimer::previousGameTime;
    // The differences are taken as signed, so the test survives the wrap of the clock. With frames
    // at 1000 and 1033, a moment of 1033 counts now and 1000 counted in the frame before, so a
    // moment is reported once.
    return static_cast<int32_t>(moment - previous) > 0 && static_cast<int32_t>(now - moment) >= 0;
}

bool HasPassed(uint32_t moment) {
    // Strictly later: a timer equal to the current time has not passed yet. UpdateReloading
    // depends on this when the timer is set to now.
    return static_cast<int32_t>(CFrameTimer::gameTime - moment) > 0;
}

void PlayActionSound(int32_t audioEntity, WeaponType type) {
    CSoundFrontEnd::AddEntityEvent(audioEntity, eSoundEvent::WeaponReload, static_cast<float>(type));
}

float ThrowStrength(CEntity* shooter) {
    if (CPed* ped = AsPed(shooter)) {
        if (CPlayerPed* player = ped->AsPlayer()) {
            // The player's strength comes from the aim alone, whatever the target.
            return player->targeting.aimSway * kPlayerThrowScale;
        }
        if (const CEntity* target = ped->attack.target.Get()) {
            const float distance = Distance(target->GetPosition(), ped->GetPosition());
            // A target 30 units away gives 20 * 0.02 = 0.4. Up to 20 units the strength stays at
            // 0.2, and from 60 on it stays at 1.
            return std::clamp((distance - 10.0f) * 0.02f, 0.2f, 1.0f);
        }
    }
    // Reached by a pedestrian without a target and by a shooter that is not a pedestrian.
    return kDefaultThrowStrength;
}

/// A pedestrian that throws a remote grenade takes the detonator into its hand.
void GiveDetonator(CEntity* shooter) {
    CPed* ped = AsPed(shooter);
    if (ped == nullptr) {
        return;
    }
    const int slot = ped->AddWeapon(WeaponType::Detonator, 1);
    // The returned slot is checked before it is used as an index; outside the range nothing is
    // selected.
    if (slot >= 0 && slot < kNumWeaponSlots) {
        // A detonator used before is left OutOfAmmo, a state in which Fire refuses, so it is set
        // back to Ready.
        ped->weapons.slots[static_cast<size_t>(slot)].state = WeaponState::Ready;
        ped->SelectWeaponSlot(slot);
    }
}

bool PlayerFiresFromCamera(CEntity* shooter) {
    if (!IsCurrentPlayer(shooter)) {
        return false;
    }
    const eCamMode requested = gCamera.RequestedPlayerMode();
    return requested == eCamMode::RifleFirstPerson || requested == eCamMode::MountedGun;
}

bool RocketTargetTooClose(CEntity* shooter) {
    CPed* ped = AsPed(shooter);
    // The player may fire at any distance. Other pedestrians hold back below 8 units, and fire
    // when they have no target.
    if (ped == nullptr || ped->IsPlayer()) {
        return false;
    }
    const CEntity* target = ped->attack.target.Get();
    return target != nullptr && Distance(target->GetPosition(), ped->GetPosition()) < kNoLaunchDistance;
}

/// Whether this shot uses up a round of the total.
bool UsesAmmo(CEntity* shooter, WeaponType type, int32_t ammoTotal) {
    // Keeps the total from falling below zero.
    if (ammoTotal <= 0) {
        return false;
    }
    if (IsCurrentPlayer(shooter)) {
        // At full progress the player's total no longer falls, though the clip still empties and
        // reloads. The Detonator is excepted because it must be spent by its one use.
        return gStats.GetPercentageProgress() < kFullProgress || type == WeaponType::Detonator;
    }
    // For other shooters a total of kEndlessAmmo or more is never reduced.
    return ammoTotal < CWeaponSlot::kEndlessAmmo;
}

void RecordShot(CEntity* shooter, WeaponType type) {
    if (CPed* ped = AsPed(shooter)) {
        // Taking a photograph does not mark the pedestrian as having fired, but the sound event
        // below is still sent.
        if (type != WeaponType::Camera) {
            ped->pedFlags.Set(PedFlag::FiredThisFrame);
            if (ped->IsPlayer() && AsPed(ped->attack.target.Get()) != nullptr) {
                ped->RequestSpeech(SpeechPhrase::PlayerShoots);
            }
        }
        CSoundFrontEnd::AddEntityEvent(ped->audioHandle, eSoundEvent::WeaponFired, 0.0f);
    }
    if (IsBulletWeapon(type) && IsCurrentPlayer(shooter)) {
        CStats::AddTo(gStats.bulletsFired, 1);
    }
    if (IsExplosiveWeapon(type)) {
        CStats::AddTo(gStats.explosivesUsed, 1);
    }
}

} // namespace

// Looked up by `type` on each call, so the result changes as soon as `type` does. An invalid type
// yields the default entry.
const CWeaponDataEntry& CWeaponSlot::Data() const {
    return CWeaponData::Get(type);
}

void CWeaponSlot::InitAll() {
    // A game started from the data snapshot has had its weapon tables handed over already.
    if (gDataMode.loadFromTextFiles) {
        CWeaponData::Load();
    }
    CAreaShots::Init();
    CExplosionList::Init();
    CProjectileList::Init();
    CBulletsInFlight::Init();
    photographTaken = false;
}

void CWeaponSlot::UpdateAll() {
    CAreaShots::Update();
    CExplosionList::Update();
    CProjectileList::Update();
    CBulletsInFlight::Update();
}

// `type` is assigned first because Data() reads it for the clip size.
void CWeaponSlot::Init(WeaponType newType, int32_t ammo) {
    type = newType;
    state = WeaponState::Ready;
    ammoInClip = 0;
    // Caps the total at kMaxAmmo. The clip then takes what fits: 10 rounds with a clip size of 30
    // put 10 in the clip and leave the total at 10.
    ammoTotal = ammo >= kMaxAmmo + 1 ? kMaxAmmo : ammo;
    if (ammo != 0) {
        ammoInClip = std::min(ammoTotal, Data().clipSize);
    }
    timer = 0;
    muzzleForward = false;
    soundCountdown = 0;
}

// Release the slot first if it already holds models: the old references can only be found through
// the old type.
void CWeaponSlot::InitWithModels(WeaponType newType, int32_t ammo) {
    // Init clears this flag, so it is saved and put back.
    const bool keptForward = muzzleForward;
    Init(newType, ammo);
    muzzleForward = keptForward;
    const CWeaponDataEntry& data = Data();
    for (const int32_t model : {data.modelId, data.secondPartModelId}) {
        // A model number without an info is skipped, here and in Release alike, so the counts stay
        // balanced.
        if (CBaseModelInfo* info = CModelInfoStore::Get(model)) {
            info->AddRef();
        }
    }
}

// Must run while `type` is still the one given to InitWithModels, or the references of other
// models would be returned.
void CWeaponSlot::Release() {
    // Both references that `InitWithModels` took go back.
    const CWeaponDataEntry& data = Data();
    for (const int32_t model : {data.modelId, data.secondPartModelId}) {
        if (CBaseModelInfo* info = CModelInfoStore::Get(model)) {
            info->RemoveRef();
        }
    }
    type = WeaponType::Unarmed;
    state = WeaponState::Ready;
    ammoInClip = 0;
    ammoTotal = 0;
    timer = 0;
}

void CWeaponSlot::Reload() {
    if (ammoTotal != 0) {
        // With 20 rounds in total and a clip size of 17 the clip becomes 17 and the total stays
        // 20. State and timer are not touched, so this refill takes no time.
        ammoInClip = std::min(ammoTotal, Data().clipSize);
    }
}

bool CWeaponSlot::IsMelee() const {
    return Data().fireType == WeaponFireType::MELEE;
}

bool CWeaponSlot::Fire(CEntity* shooter, const CVector* muzzlePoint) {
    // Without a given point the muzzle is 0.6 above the shooter's origin along its own up axis, so
    // `shooter` must not be null.
    CVector muzzle = muzzlePoint != nullptr ? *muzzlePoint : shooter->matrix.TransformPoint({0.0f, 0.0f, kChestHeight});
    if (muzzleForward) {
        muzzle += HeadingDirection(ShooterHeading(*shooter)) * kMuzzleForwardStep;
    }
    // Firing is let through: during a swing this method is called again, and SwingMelee tells the
    // first call from later ones by that state.
    if (state == WeaponState::Reloading || state == WeaponState::OutOfAmmo || state == WeaponState::BlowLanded) {
        return false;
    }
    const CWeaponDataEntry& data = Data();
    if (data.fireType == WeaponFireType::MELEE) {
        SwingMelee(shooter, muzzle);
        // For a blow the result depends on the weapon type alone and does not say whether anything
        // was struck.
        return type == WeaponType::Unarmed || type == WeaponType::BaseballBat;
    }
    if (ammoInClip < 1) {
        if (ammoTotal < 1 || state == WeaponState::Reloading) {
            return false;
        }
        // An empty clip with rounds left is filled on the spot, without the reload pause.
        ammoInClip = std::min(ammoTotal, data.clipSize);
    }
    bool addsInterval = true;
    bool fired = false;
    // Kept because CompleteShot needs to know whether this shot opens a burst or continues one.
    const WeaponState stateBefore = state;
    switch (type) {
    case WeaponType::Grenade:
    case WeaponType::DetonateGrenade:
    case WeaponType::TearGas:
    case WeaponType::Molotov:
        fired = FireProjectile(shooter, muzzle, ThrowStrength(shooter));
        // Handing over the detonator may change the selected weapon, but CompleteShot below still
        // does its bookkeeping on this slot.
        if (type == WeaponType::DetonateGrenade) {
            GiveDetonator(shooter);
        }
        break;
    case WeaponType::Rocket:
        return false;
    case WeaponType::Shotgun:
    case WeaponType::Spas12Shotgun:
    case WeaponType::StubbyShotgun:
        FireShotgun(shooter, muzzle);
        fired = true;
        break;
    case WeaponType::SniperRifle:
    case WeaponType::LaserScope:
        // The current player shoots through the scope routine; for others the same rifle is an
        // ordinary instant hit.
        fired = IsCurrentPlayer(shooter) ? FireSniper(shooter) : FireInstantHit(shooter, muzzle);
        break;
    case WeaponType::RocketLauncher:
        if (RocketTargetTooClose(shooter)) {
            // Returning here spends no round and leaves the state unchanged, so the shot can be
            // tried again.
            return false;
        }
        fired = FireProjectile(shooter, muzzle, 0.0f);
        break;
    case WeaponType::FlameThrower:
        FireAreaEffect(shooter, muzzle);
        fired = true;
        break;
    case WeaponType::Detonator:
        Detonate(shooter);
        // One round in clip and total lets CompleteShot bring the player's detonator to zero in
        // both. No reload starts, and UpdateFiring then marks it OutOfAmmo.
        ammoInClip = 1;
        ammoTotal = 1;
        fired = true;
        break;
    case WeaponType::Camera:
        fired = TakePhotograph();
        break;
    default:
        // Hand weapons normally left through the MELEE branch. This catches one whose entry has
        // another fire type, as a default entry does with INSTANT_HIT.
        if (type < WeaponType::Grenade) {
            return type == WeaponType::Unarmed || type == WeaponType::BaseballBat;
        }
        if (PlayerFiresFromCamera(shooter)) {
            fired = FireFromCamera(shooter);
        } else {
            fired = FireInstantHit(shooter, muzzle);
            // The timer is then set to the current time, so the slot becomes Ready as soon as the
            // clock has moved on.
            addsInterval = false;
        }
        break;
    }
    // A routine that did not fire costs no ammunition and makes no sound.
    if (!fired) {
        return false;
    }
    CompleteShot(shooter, stateBefore, addsInterval);
    return true;
}

void CWeaponSlot::SwingMelee(CEntity* shooter, const CVector& point) {
    // Only the first call of a swing sets the timer and plays the sound; restarting the timer on
    // later calls would keep the swing from ending.
    if (state != WeaponState::Firing) {
        timer = CFrameTimer::gameTime + static_cast<uint32_t>(Data().reloadTime);
        state = WeaponState::Firing;
        CPed* ped = AsPed(shooter);
        if (ped != nullptr && type != WeaponType::Chainsaw) {
            // The weapon number is moved above the low byte: Knife, number 5, is sent as 1280.
            CSoundFrontEnd::AddEntityEvent(ped->audioHandle, eSoundEvent::MeleeSwing,
                                           static_cast<float>(Index(type) * 256));
        }
    }
    FireMelee(shooter, point);
}

/// The bookkeeping of every shot that was fired: flags, sounds, statistics, ammunition and state.
void CWeaponSlot::CompleteShot(CEntity* shooter, WeaponState stateBefore, bool addsInterval) {
    const CWeaponDataEntry& data = Data();
    RecordShot(shooter, type);
    // The clip falls with each shot even when UsesAmmo spares the total, so endless weapons still
    // reload.
    if (ammoInClip > 0) {
        --ammoInClip;
    }
    if (UsesAmmo(shooter, type, ammoTotal)) {
        --ammoTotal;
    }
    // The start sound plays only when the burst begins from Ready. A further shot while still
    // Firing stays silent.
    if (type == WeaponType::FlameThrower && stateBefore == WeaponState::Ready) {
        if (CPed* ped = AsPed(shooter)) {
            CSoundFrontEnd::AddEntityEvent(ped->audioHandle, eSoundEvent::FlameThrowerStart, 0.0f);
        }
    }
    state = WeaponState::Firing;
    const uint32_t now = CFrameTimer::gameTime;
    // From 20 rounds with one in the clip, the shot leaves 0 and 19: the state becomes Reloading,
    // and UpdateReloading fills the clip again. With nothing left in total the state stays Firing
    // and the old timer stands, so the next Update after it finds the weapon empty.
    if (ammoInClip == 0) {
        if (ammoTotal > 0) {
            state = WeaponState::Reloading;
            // Negative times count as 0, since the cast to unsigned would turn them into huge
            // ones. With the fast reload, 1000 ms become 250.
            uint32_t reload = static_cast<uint32_t>(std::max(data.reloadTime, 0));
            if (IsCurrentPlayer(shooter) && GetCurrentPlayerInfo().fastReload) {
                reload /= kFastReloadDivisor;
            }
            timer = now + reload;
        } else if (gCamera.ActiveMode() == eCamMode::PhotoCamera) {
            CPad::PadByIndex(0).Reset(false);
        }
        return;
    }
    timer = now + (addsInterval ? static_cast<uint32_t>(std::max(data.firingInterval, 0)) : 0);
}

// Has to run every frame: the sounds are tied to the one frame in which their moment falls, and a
// skipped call loses them.
void CWeaponSlot::Update(int32_t audioEntity, CPed* owner) {
    switch (state) {
    case WeaponState::Firing:
        UpdateFiring(audioEntity);
        break;
    case WeaponState::Reloading:
        UpdateReloading(audioEntity, owner);
        break;
    case WeaponState::BlowLanded:
        // This state lasts only until the next update; until then Fire refuses another blow.
        state = WeaponState::Ready;
        break;
    case WeaponState::Ready:
    case WeaponState::OutOfAmmo:
        break;
    }
}

void CWeaponSlot::UpdateFiring(int32_t audioEntity) {
    // A shotgun sounds during its pause: with the timer at 5000 and a delay of 150 for Shotgun,
    // the sound comes at 4850. IsShotgun also guards the table index.
    if (IsShotgun(type) && audioEntity >= 0 &&
        MomentPassedThisFrame(timer - kActionSoundDelay[static_cast<size_t>(Index(type))])) {
        PlayActionSound(audioEntity, type);
    }
    if (!HasPassed(timer)) {
        return;
    }
    // Hand weapons go back to Ready whatever their total says, because blows do not use it.
    if (!IsMelee() && ammoTotal == 0) {
        state = WeaponState::OutOfAmmo;
        CPickupSystem::RemoveEmptyWeaponPickups(Data().slot);
    } else {
        state = WeaponState::Ready;
    }
}

/// The reload ends on its timer; the sound is only played when the owner has an audio entity.
void CWeaponSlot::UpdateReloading(int32_t audioEntity, CPed* owner) {
    // `type` indexes the delay table below, so anything but a real weapon must leave here.
    if (!IsRealWeapon(type)) {
        return;
    }
    const bool hasAudio = audioEntity >= 0;
    // The animation check stands first because it also holds back the timer. Behind the audio test
    // it would be skipped for an owner without sound, whose reload could then end too early.
    if (!TimeReloadByAnimation(audioEntity, owner) && hasAudio &&
        MomentPassedThisFrame(timer - kActionSoundDelay[static_cast<size_t>(Index(type))])) {
        PlayActionSound(audioEntity, type);
    }
    // A timer just set to the current time by TimeReloadByAnimation has not passed, so the slot
    // stays in Reloading.
    if (HasPassed(timer)) {
        if (ammoTotal != 0) {
            ammoInClip = std::min(ammoTotal, Data().clipSize);
        }
        state = WeaponState::Ready;
    }
}

/// With a reload animation playing, its progress times the sound and holds the reload to 90 %. False without one.
bool CWeaponSlot::TimeReloadByAnimation(int32_t audioEntity, CPed* owner) {
    const CWeaponDataEntry& data = Data();
    if (owner == nullptr || !data.flags.Test(WeaponFlag::HasReloadAnim)) {
        return false;
    }
    // The shortened timer must rule here; waiting for 90 % of the animation would cancel the gain.
    if (owner->IsPlayer() && GetCurrentPlayerInfo().fastReload) {
        return false;
    }
    CAnimAssoc* reload = owner->FindAnim(AnimId::WeaponReload);
    if (reload == nullptr) {
        reload = owner->FindAnim(AnimId::WeaponCrouchReload);
    }
    // An animation that has stopped or has mostly blended out no longer holds the reload; the
    // plain timer takes over.
    if (reload == nullptr || !reload->IsPlaying() || reload->blendAmount <= kReloadBlendLimit) {
        return false;
    }
    // The lower bound avoids a division by zero for an animation without length.
    const float duration = std::max(reload->GetDuration(), 1e-6f);
    const float fraction = ReloadSoundFraction(data.animGroup);
    const float now = reload->currentTime / duration;
    const float before = (reload->currentTime - reload->timeStep) / duration;
    // Plays in the one step that crosses the mark: with Colt45 and a length of 1 s, a step from
    // 0.68 to 0.71 crosses 0.7.
    if (audioEntity >= 0 && now >= fraction && before < fraction) {
        PlayActionSound(audioEntity, type);
    }
    // The time is up but the hands are not done: at 85 % the timer is moved to now, frame after
    // frame, until 90 % is reached.
    if (HasPassed(timer) && now < kReloadEndFraction) {
        timer = CFrameTimer::gameTime;
    }
    // Also true without an audio entity or before the mark, so that the caller does not add the
    // timed sound.
    return true;
}
