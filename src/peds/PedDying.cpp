// Dying and death.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/WeaponData.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

namespace {

// How long others can notice the death.
constexpr uint32_t kDyingEventMs = 250;
constexpr uint32_t kDeadEventMs = 1000;

// StartDying calls this before its checks, so a ped already dying or a player without control is
// let go too. An attachment to any other model is kept.
void LetGo(CPed& ped) {
    if (ped.attachment.entity != nullptr && ped.attachment.entity->modelIndex == FixedModel::ArmedHeliA) {
        ped.attachment.entity = nullptr;
    }
    if (ped.HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(&ped, ped.attractor);
    }
}

void PlayPlayerDeathSounds(CPed& player) {
    if (player.pedFlags.Test(PedFlag::Drowning)) {
        return;
    }
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // The crunch needs a vehicle that is not drowning; the cry of pain below is asked for on foot
    // as well.
    if (vehicle != nullptr && !vehicle->stateFlags.Test(VehicleStateFlag::Drowning)) {
        CSoundFrontEnd::AddEntityEvent(player.audioHandle, eSoundEvent::BodyCrunch);
    }
    player.RequestSpeech(SpeechPhrase::SeverePain);
}

void EndVehicleBusiness(CPed& ped) {
    if (ped.state == ePedState::InVehicle) {
        // A missing vehicle counts as one that is not a bike, so that ped is scheduled for removal
        // too.
        if (!ped.IsPlayer() && (ped.vehicle == nullptr || !ped.vehicle->IsBike())) {
            ped.ScheduleRemoval();
        }
    } else if (ped.inVehicle) {
        if (ped.specialAnim != nullptr) {
            ped.specialAnim->blendDelta = -kInstantBlend;
        }
    } else if (ped.IsEnteringVehicle()) {
        ped.AbortEnterVehicle();
    }
}

// Returns null, with the playing flag cleared, when no animation is asked for or none could be
// blended in. A speed of 0 or less leaves the animation's own.
CAnimAssoc* PlayDeathAnim(CPed& ped, AnimId anim, float blendDelta, float speed) {
    CAnimAssoc* death = anim != AnimId::None ? ped.BlendAnim(anim, blendDelta) : nullptr;
    if (death == nullptr) {
        ped.pedFlags.Clear(PedFlag::DeathAnimPlaying);
        return nullptr;
    }
    if (speed > 0.0f) {
        death->speed = speed;
    }
    death->flags.Clear(AssocFlag::FadeOutAtEnd);
    // One that has just reached its end still counts as playing, but will never call back.
    if (death->IsPlaying() && death->currentTime < death->GetDuration()) {
        death->SetFinishCallback(CPed::DeathAnimDone, &ped);
        // Set together with the callback that clears it; for an animation already at its end, that
        // callback would not come to clear it.
        ped.pedFlags.Set(PedFlag::DeathAnimPlaying);
    }
    return death;
}

} // namespace

void CPed::StartDying(AnimId anim, float blendDelta, float speed) {
    LetGo(*this);
    if (const CPlayerPed* player = AsPlayer()) {
        if (!player->playerControl) {
            return;
        }
        PlayPlayerDeathSounds(*this);
    }
    threat.ped = nullptr;
    if (IsDyingOrDead()) {
        return;
    }

    // Read before ResetToNoState can change the state.
    const bool wasDown = state == ePedState::KnockedDown || state == ePedState::GettingUp;
    StorePreviousState();
    ResetToNoState();
    health = 0.0f;
    EndVehicleBusiness(*this);

    SetState(ePedState::Dying);
    // A ped already down blends in at half the rate, so 8 becomes 4.
    CAnimAssoc* death = PlayDeathAnim(*this, anim, wasDown ? blendDelta / 2.0f : blendDelta, speed);
    RequestSpeech(SpeechPhrase::Death);
    // The state is Dying by now, so the door or entry the ped was busy with has to be looked up in
    // the stored state.
    if (storedState == ePedState::OpenDoor || storedState == ePedState::GetIn) {
        AbortEnterVehicle();
    }
    if (!inVehicle) {
        PauseAnims();
    }
    injuries.deathTime = CFrameTimer::gameTime;
    if (death != nullptr && anim == AnimId::FloorHit && !gBloodShown) {
        // Jumps to 0.01 short of the end, which leaves time for the finish callback to come.
        death->Start(death->GetDuration() - 0.01f);
    }
}

void CPed::DeathAnimDone(CAnimAssoc* /*assoc*/, void* ped) {
    static_cast<CPed*>(ped)->pedFlags.Clear(PedFlag::DeathAnimPlaying);
}

void CPed::SetStateDead() {
    // A body with the drowning animation stays collidable.
    if (FindAnim(AnimId::Drown) == nullptr) {
        flags.Clear(EntityFlag::Collidable);
    }
    health = 0.0f;
    // Has to come before the change to Dead, which replaces the state tested here.
    if (state == ePedState::InVehicle) {
        flags.Clear(EntityFlag::Visible);
    }
    SetState(ePedState::Dead);
    specialAnim = nullptr;
    lastCollider = nullptr;

    const bool keepsWeapons = IsPlayer() || pedFlags.Test(PedFlag::KeepsWeaponsOnDeath);
    if (keepsWeapons) {
        DetachWeaponModel(CWeaponData::Get(CurrentWeapon().type).modelId);
    }
    CGameEventList::AddEntityEvent(GameEventKind::PedDying, EventEntityKind::Ped, this, nullptr, kDyingEventMs);
    if (!IsPlayer()) {
        // The current weapon must be read before the slot goes back to unarmed below.
        BlendOutWeaponAnims(CurrentWeapon().type, -kInstantBlend);
        if (!keepsWeapons) {
            CPickupSystem::DropPedWeapons(*this);
        }
        // Money is dropped even by a ped that keeps its weapons.
        CPickupSystem::DropPedMoney(*this);
    }

    weapons.currentSlot = kUnarmedSlot;
    // Replaces the time StartDying set, so from here on it counts from being dead.
    injuries.deathTime = CFrameTimer::gameTime;
    injuries.bloodPoolPlaced = false;
    pedFlags.Clear({PedFlag::BloodyFootprints, PedFlag::Seated});
    CGameEventList::AddEntityEvent(GameEventKind::PedDead, EventEntityKind::Ped, this, nullptr, kDeadEventMs);
}
