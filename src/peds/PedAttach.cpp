// Riding fixed to a vehicle or an object, as a gunner.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

namespace {

/// Rounds that come with the weapon of an attachment.
constexpr int32_t kAttachedAmmo = 30'000;
/// A dying gunner is pushed off by this much, away from the carrier's front and upwards.
constexpr float kThrowOffForce = 4.0f;

// Turns the side into a world heading by adding a quarter or half turn. The sum isn't wrapped:
// Back on a carrier at 3.0 gives about 6.14, so LimitTurn wraps the difference it takes from it.
float SideHeading(PedAttachSide side, float carrierHeading) {
    switch (side) {
    case PedAttachSide::Left:
        return carrierHeading + kHalfPi;
    case PedAttachSide::Back:
        return carrierHeading + kPi;
    case PedAttachSide::Right:
        return carrierHeading - kHalfPi;
    default:
        return carrierHeading;
    }
}

/// Keeps a gunner's heading within its turn limit of the side it faces.
void LimitTurn(CPed& ped, float carrierHeading) {
    const float side = SideHeading(ped.attachment.side, carrierHeading);
    const float away = WrapRadiansClamped(WrapRadiansClamped(ped.heading) - side);
    if (std::abs(away) > ped.attachment.turnLimit) {
        // The sign of the excess picks the limit to stop at: with side 1.0, turn limit 0.5 and
        // heading 2.0, the ped is 1.0 away and ends at 1.5.
        ped.heading = WrapRadiansClamped(side + std::copysign(ped.attachment.turnLimit, away));
    }
}

void TakeAttachWeapon(CPed& ped, WeaponType weapon, int slotIndex) {
    // The weapon in hand is stored only if none is stored yet, so attaching again before
    // GiveBackWeapons has run doesn't replace it with the mounted weapon.
    if (ped.weapons.stored == WeaponType::None) {
        ped.weapons.stored = ped.CurrentWeapon().type;
        ped.weapons.storedAmmo = ped.CurrentWeapon().ammoTotal;
    }
    CWeaponSlot& slot = ped.weapons.slots[slotIndex];
    // The slot's own contents are kept apart from the weapon in hand, since the mounted weapon may
    // go into a slot that isn't the current one.
    ped.attachment.savedWeapon = slot.type;
    ped.attachment.savedAmmo = slot.ammoTotal;
    slot.InitWithModels(weapon, kAttachedAmmo);
    if (slot.state != WeaponState::OutOfAmmo) {
        slot.state = WeaponState::Ready;
    }
}

/// Puts back in the current slot what it held before, and takes up the weapon that was in the hand.
void GiveBackWeapons(CPed& ped) {
    if (ped.weapons.stored == WeaponType::None) {
        return;
    }
    // The mounted weapon's slot must still be current here, so it is restored before
    // SelectWeaponSlot moves to the stored weapon.
    CWeaponSlot& slot = ped.CurrentWeapon();
    if (ped.attachment.savedWeapon == WeaponType::None) {
        // Nothing was saved from this slot, so the counts are zeroed to drop what is left of the
        // mounted weapon's rounds.
        slot.ammoInClip = 0;
        slot.ammoTotal = 0;
    } else {
        slot.type = ped.attachment.savedWeapon;
        slot.ammoTotal = ped.attachment.savedAmmo;
        ped.attachment.savedWeapon = WeaponType::None;
        ped.attachment.savedAmmo = 0;
    }
    const int storedSlot = CPed::GetWeaponSlot(ped.weapons.stored);
    if (storedSlot != kNoWeaponSlot) {
        ped.SelectWeaponSlot(storedSlot);
        ped.weapons.slots[storedSlot].ammoTotal = ped.weapons.storedAmmo;
    }
    // Clearing this marks the weapons as given back and lets the next attachment store a weapon
    // again.
    ped.weapons.stored = WeaponType::None;
}

/// The way the carrier faces; 0 when its forward axis stands straight up or down.
float CarrierHeading(const CEntity& carrier) {
    const CVector forward = carrier.GetForward();
    return forward.x == 0.0f && forward.y == 0.0f ? 0.0f : forward.Heading();
}

// For a level carrier facing (0, 1, 0) the push is (0, -4, 4). The upward part shrinks as the nose
// rises and reaches 0 when it points straight up.
void ThrowOff(CPed& ped, const CEntity& carrier) {
    const CVector forward = carrier.GetForward();
    ped.lastCollider = const_cast<CEntity*>(&carrier);
    ped.AddMoveForceClamped(
        {-kThrowOffForce * forward.x, -kThrowOffForce * forward.y, kThrowOffForce - kThrowOffForce * forward.z});
    ped.pedFlags.Clear(PedFlag::OnGround);
}

} // namespace

// Returns the entity on success. A null entity, a ped inside a vehicle or a weapon without a slot
// gives null, with nothing changed.
CEntity* CPed::AttachToEntity(CEntity* entity, const CVector& offset, PedAttachSide side, WeaponType weapon,
                              float turnLimit) {
    const int slot = GetWeaponSlot(weapon);
    if (entity == nullptr || inVehicle || slot == kNoWeaponSlot) {
        return nullptr;
    }
    attachment.entity = entity;
    attachment.attached = true;
    attachment.offset = offset;
    attachment.side = side;
    attachment.turnLimit = turnLimit;
    if (IsPlayer()) {
        flags.Clear(EntityFlag::Collidable);
        objective.current = ePedObjective::None;
        objective.previous = ePedObjective::None;
    } else if (entity->IsVehicle()) {
        lastCollider = entity;
    }
    // Must come before the state is overwritten below, as DetachFromEntity reverts a player's
    // state.
    StorePreviousState();
    LeaveRoute();
    state = ePedState::Idle;
    BlendAnim(AnimId::Idle, kInstantBlend, animGroup);

    // Reads the weapon in hand from the current slot, so it has to run before the weapon change
    // and slot selection below.
    TakeAttachWeapon(*this, weapon, slot);
    if (CPlayerPed* player = AsPlayer()) {
        player->ChangeWeapon(weapon);
        gCamera.RequestPlayerMode(eCamMode::MountedGun, 0, 0);
        LeaveRoute();
        state = ePedState::ScopeAim;
    }
    SelectWeaponSlot(slot);
    UpdateAttachedPosition();
    SetAimWeapon(nullptr);
    return entity;
}

void CPed::UpdateAttachedPosition() {
    const CEntity* carrier = attachment.entity;
    if (carrier == nullptr) {
        return;
    }
    const CVector offset = carrier->matrix.RotateVector(attachment.offset);
    const float carrierHeading = CarrierHeading(*carrier);
    // Only peds other than the player are held to the turn limit; a player's heading is used as it
    // is.
    if (!IsPlayer()) {
        LimitTurn(*this, carrierHeading);
    }
    // Starts from the carrier's orientation, so the ped tilts with it, then turns by the
    // difference in heading: a ped at 1.5 on a carrier at 1.0 is turned by 0.5. The position from
    // this product is replaced on the next line.
    matrix = carrier->matrix * CMatrix::RotationZ(heading - carrierHeading);
    matrix.position = carrier->GetPosition() + offset;
    matrix.WriteAttached();
    if (const CPhysical* moving = carrier->IsVehicle() || carrier->IsObject() ? carrier->AsPhysical() : nullptr) {
        moveSpeed = moving->moveSpeed;
        turnSpeed = moving->turnSpeed;
    }
}

void CPed::DetachFromEntity() {
    // Clears the mark as it tests it, so a second call does nothing.
    if (!std::exchange(attachment.attached, false)) {
        return;
    }
    // Null when the carrier has been deleted: the weapons and the state are put right all the same.
    const CEntity* carrier = attachment.entity;
    attachment.entity = nullptr;
    if (state == ePedState::Dead) {
        return;
    }
    // A dying gunner is pushed off if the carrier still exists, and the weapon and state steps
    // below are skipped.
    if (state == ePedState::Dying) {
        if (carrier != nullptr) {
            ThrowOff(*this, *carrier);
        }
        return;
    }
    // The model is looked up by the current slot's type, so it is detached before GiveBackWeapons
    // changes that slot.
    if (CurrentWeapon().type != WeaponType::Unarmed) {
        DetachWeaponModel(CWeaponData::Get(CurrentWeapon().type).modelId);
    }
    CurrentWeapon().Release();
    if (IsPlayer()) {
        RevertState();
        BlendAnim(AnimId::Idle, kInstantBlend, animGroup);
        // Undoes the clearing done for players in AttachToEntity.
        flags.Set(EntityFlag::Collidable);
    } else {
        lastCollider = nullptr;
    }
    GiveBackWeapons(*this);
    if (!IsPlayer()) {
        StartJump();
    }
}
