// The weapons a pedestrian carries, the model in its hand, and the pace of its attacks.

#include <algorithm>
#include <cstdint>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"

namespace {

/// Totals in this band are taken down to the largest four-figure count; the rampage's 30,000 lies above it.
constexpr int64_t kShortAmmoBandStart = 10'000;
constexpr int64_t kShortAmmoBandEnd = 29'999;
// With the band above, 12,000 becomes 9,999 while 30,000 stays as it is.
constexpr int32_t kShortAmmoCap = 9'999;
/// The running rampage of this kind hands out a weapon that is meant to be used from a vehicle.
constexpr int32_t kVehicleRampageWeapon = 42;
/// Slots whose ammunition carries over to a new weapon of the same slot.
constexpr int kFirstCarryOverSlot = 4;
constexpr int kLastCarryOverSlot = 6;

// Guards the array accesses below: whatever slot number comes back for a type is checked before it
// is used as an index.
bool IsValidSlot(int slot) {
    return slot >= 0 && slot < kNumWeaponSlots;
}

/// The slot of a real weapon that has one; else `kNoWeaponSlot`.
int SlotOf(WeaponType type) {
    const int slot = CPed::GetWeaponSlot(type);
    return IsValidSlot(slot) ? slot : kNoWeaponSlot;
}

// The -1 has a meaning of its own for `DetachWeaponModel`, where it stands for whatever is in the
// hand.
int32_t ModelOf(WeaponType type) {
    return IsRealWeapon(type) ? CWeaponData::Get(type).modelId : -1;
}

/// Computed wide, so that no sum overflows, then kept within the slot's limits.
int32_t CapAmmo(int64_t total) {
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, CWeaponSlot::kMaxAmmo));
}

// Caps first and then applies the band, so 9,000 + 3,000 ends as 9,999, and a negative total ends
// as 0.
int32_t NormaliseAmmo(int64_t total) {
    const int32_t capped = CapAmmo(total);
    return capped >= kShortAmmoBandStart && capped <= kShortAmmoBandEnd ? kShortAmmoCap : capped;
}

/// The guns that a ped whose gun has run dry may go over to.
bool IsSwitchableGun(WeaponType type) {
    constexpr WeaponType kGuns[] = {WeaponType::Colt45,        WeaponType::Python,
                                    WeaponType::Shotgun,       WeaponType::Spas12Shotgun,
                                    WeaponType::StubbyShotgun, WeaponType::Uzi,
                                    WeaponType::Mp5,           WeaponType::M4,
                                    WeaponType::SniperRifle,   WeaponType::RocketLauncher,
                                    WeaponType::FlameThrower};
    for (const WeaponType gun : kGuns) {
        if (gun == type) {
            return true;
        }
    }
    return false;
}

// Leaves other states alone, so a ped in the middle of a reload is not cut short by extra
// ammunition.
void ReviveIfLoaded(CWeaponSlot& slot) {
    if (slot.state == WeaponState::OutOfAmmo && slot.ammoTotal > 0) {
        slot.state = WeaponState::Ready;
    }
}

// Needs a non-null element. The frame is fetched first because the element can't be asked for it
// once destroyed, and the reference lets the caller's pointer be cleared here too.
void DestroyElement(SceneElement*& element) {
    SceneFrame* frame = element->GetFrame();
    SceneElement::Destroy(element);
    SceneFrame::Destroy(frame);
    element = nullptr;
}

/// Only a simple model (a weapon's among them) makes the single element that a hand holds.
SceneElement* CreateElement(CBaseModelInfo& model) {
    if (!model.IsSimple()) {
        return nullptr;
    }
    SceneObject* instance = model.CreateInstance();
    return instance != nullptr ? instance->AsElement() : nullptr;
}

} // namespace

// Tops up a weapon the ped already has, or replaces the one that shares its slot. Returns the slot
// used, or `kNoWeaponSlot` with nothing changed when the type has none.
int CPed::AddWeapon(WeaponType type, int32_t ammo) {
    const int slotIndex = SlotOf(type);
    if (slotIndex == kNoWeaponSlot) {
        return kNoWeaponSlot;
    }
    CWeaponSlot& slot = weapons.slots[static_cast<size_t>(slotIndex)];
    if (slot.type == type) {
        // Widened before the addition, so two large 32-bit counts cannot overflow.
        slot.ammoTotal = NormaliseAmmo(static_cast<int64_t>(slot.ammoTotal) + ammo);
        slot.Reload();
        ReviveIfLoaded(slot);
    } else {
        int64_t given = ammo;
        if (slot.type != WeaponType::Unarmed) {
            // In these slots the old rounds join the new ones: 50 held and 30 given make 80. In
            // other slots the old rounds go with the old weapon. Only a joined total passes
            // through the short-ammo band; a plain gift is just capped.
            if (slotIndex >= kFirstCarryOverSlot && slotIndex <= kLastCarryOverSlot) {
                given = NormaliseAmmo(given + slot.ammoTotal);
            }
            // The old type is read here, before the slot is released. With a real model number, a
            // different weapon that is in the hand stays there.
            DetachWeaponModel(ModelOf(slot.type));
            slot.Release();
        }
        slot.InitWithModels(type, CapAmmo(given));
        // The hand changes only if the new weapon lies in the selected slot, and a ped in a
        // vehicle gets no model here.
        if (slotIndex == weapons.currentSlot && !inVehicle) {
            AttachWeaponModel(ModelOf(type));
        }
    }
    // Ends a reload or firing state left in the slot, so the weapon is ready at once; an empty one
    // stays out of ammunition.
    if (slot.state != WeaponState::OutOfAmmo) {
        slot.state = WeaponState::Ready;
    }
    return slotIndex;
}

// With `all` false only detonators are taken, and the selection and hand model are left as they
// are.
void CPed::RemoveAllWeapons(bool all) {
    if (!all) {
        for (CWeaponSlot& slot : weapons.slots) {
            if (slot.type == WeaponType::Detonator) {
                slot.Release();
            }
        }
        return;
    }
    // Clears the hand whatever it holds, while the slots still have their types; the selection at
    // the end then starts from released slots.
    DetachWeaponModel(-1);
    for (CWeaponSlot& slot : weapons.slots) {
        slot.Release();
    }
    SelectWeaponSlot(SlotOf(WeaponType::Unarmed));
}

// Takes the old model out of the hand, moves the selection and puts the new model in. A slot out
// of range changes nothing, so the result of `SlotOf` can be passed in unchecked.
void CPed::SelectWeaponSlot(int slot) {
    if (!IsValidSlot(slot)) {
        return;
    }
    // Has to run before `currentSlot` changes, since afterwards `CurrentWeapon` gives the new
    // weapon and the old model would not be looked up.
    if (CurrentWeapon().type != WeaponType::Unarmed) {
        DetachWeaponModel(ModelOf(CurrentWeapon().type));
    }
    weapons.currentSlot = slot;
    if (IsPlayer() && GetCurrentPlayerPed() != nullptr) {
        GetCurrentPlayerPed()->selectedSlot = static_cast<int8_t>(slot);
    }
    const WeaponType held = CurrentWeapon().type;
    if (held != WeaponType::Unarmed) {
        AttachWeaponModel(ModelOf(held));
    }
}

void CPed::SelectWeapon(WeaponType type) {
    const int slot = SlotOf(type);
    if (slot != kNoWeaponSlot) {
        SelectWeaponSlot(slot);
    }
}

// The type serves only to find the slot; the rounds go to whatever weapon lies there. Unlike
// `AddWeapon` this does not reload.
void CPed::AddWeaponAmmo(WeaponType type, int32_t ammo) {
    const int slot = SlotOf(type);
    if (slot == kNoWeaponSlot) {
        return;
    }
    CWeaponSlot& held = weapons.slots[static_cast<size_t>(slot)];
    held.ammoTotal = NormaliseAmmo(static_cast<int64_t>(held.ammoTotal) + ammo);
    ReviveIfLoaded(held);
}

// Replaces the total instead of adding to it. A negative count is stored as 0.
void CPed::SetWeaponAmmo(WeaponType type, int32_t ammo) {
    const int slot = SlotOf(type);
    if (slot == kNoWeaponSlot) {
        return;
    }
    CWeaponSlot& held = weapons.slots[static_cast<size_t>(slot)];
    held.ammoTotal = NormaliseAmmo(ammo);
    ReviveIfLoaded(held);
}

// The lowest slot with a loaded gun from the list wins. With none, the ped goes to bare hands and
// the result is false.
bool CPed::SelectFirstUsableGun() {
    for (int slot = 0; slot < kNumWeaponSlots; ++slot) {
        const CWeaponSlot& candidate = weapons.slots[static_cast<size_t>(slot)];
        if (IsSwitchableGun(candidate.type) && candidate.ammoTotal > 0) {
            SelectWeaponSlot(slot);
            return true;
        }
    }
    SelectWeapon(WeaponType::Unarmed);
    return false;
}

void CPed::AttachWeaponModel(int modelId) {
    CBaseModelInfo* model = CModelInfoStore::Get(modelId);
    if (model == nullptr) {
        return;
    }
    // One model at most is in the hand. Detaching the old one also gives back its reference, which
    // overwriting the pointer would leak.
    if (weapons.handInstance != nullptr) {
        DetachWeaponModel(-1);
    }
    weapons.handInstance = CreateElement(*model);
    if (weapons.handInstance == nullptr) {
        return;
    }
    // Taken only once the element exists, so each reference here is matched by one `RemoveRef` in
    // `DetachWeaponModel`.
    model->AddRef();
    weapons.handModel = modelId;
    CPlayerPed* player = AsPlayer();
    // The player's minigun has a second element for its barrels, kept apart from the hand instance
    // and counted with no reference of its own.
    if (modelId == FixedModel::Minigun && player != nullptr) {
        CBaseModelInfo* barrels = CModelInfoStore::Get(FixedModel::MinigunBarrels);
        player->barrel.instance = barrels != nullptr ? CreateElement(*barrels) : nullptr;
    }
}

// Removes the held model if it matches the number given, or any model for -1. Without a match the
// hand stays as it is, so callers may name a weapon that is not being held.
void CPed::DetachWeaponModel(int modelId) {
    SceneElement*& held = weapons.handInstance;
    if (held != nullptr && (modelId == -1 || held->modelIndex == modelId)) {
        // Goes by the element's own index because `modelId` may be -1.
        if (CBaseModelInfo* model = CModelInfoStore::Get(held->modelIndex)) {
            model->RemoveRef();
        }
        DestroyElement(held);
    }
    // Null while the player's own part is being destroyed; it lets go of the barrels itself.
    CPlayerPed* player = AsPlayer();
    if (player != nullptr && (modelId == FixedModel::Minigun || modelId == -1) && player->barrel.instance != nullptr) {
        DestroyElement(player->barrel.instance);
    }
    // Another model may still be in the hand; it keeps its number.
    if (held == nullptr) {
        weapons.handModel = -1;
    }
}

void CPed::GiveDelayedWeapon(WeaponType type, int32_t ammo) {
    if (!IsRealWeapon(type)) {
        return;
    }
    // `GiveStreamedWeapon` takes no arguments, so type and rounds must be stored before the call.
    // A second request overwrites one still waiting.
    weapons.pending = type;
    weapons.pendingAmmo = ammo;
    GiveStreamedWeapon();
}

void CPed::StoreWeaponForVehicle() {
    const CWeaponSlot& driveBySlot = weapons.slots[kDriveBySlot];
    const bool driveBy = IsPlayer() && driveBySlot.type != WeaponType::Unarmed && driveBySlot.ammoTotal > 0 &&
                         GetCurrentPlayerInfo().canUseVehicleWeapons;
    // Recorded only when nothing is stored yet, so a repeated call does not replace the weapon
    // carried on foot with the one chosen for the vehicle.
    if (weapons.stored == WeaponType::None) {
        weapons.stored = CurrentWeapon().type;
    }
    // During a rampage the drive-by weapon is allowed only if the rampage is the vehicle kind;
    // otherwise the player sits unarmed, like other peds.
    if (driveBy && (!CRampage::IsRunning() || CRampage::GetWeaponNumber() == kVehicleRampageWeapon)) {
        SelectWeaponSlot(SlotOf(driveBySlot.type));
    } else {
        DetachWeaponModel(ModelOf(CurrentWeapon().type));
        SelectWeaponSlot(SlotOf(WeaponType::Unarmed));
    }
}

void CPed::RestoreWeaponAfterVehicle() {
    const WeaponType held = CurrentWeapon().type;
    // A player with the drive-by weapon selected skips this, as selecting that slot already
    // attached its model.
    if (!(IsPlayer() && SlotOf(held) == kDriveBySlot)) {
        AttachWeaponModel(ModelOf(held));
    }
    if (weapons.stored != WeaponType::None) {
        SelectWeaponSlot(SlotOf(weapons.stored));
        // Empties the record so that the next vehicle entry can store a weapon again.
        weapons.stored = WeaponType::None;
    }
}

// Uses the ped's own interval, if set, in place of `delayMs`, stretched at random by up to half.
// An interval of 1000 has a spread of 500, so a draw of 2^30 adds 250 and gives 1250.
void CPed::DelayNextAttack(uint32_t delayMs) {
    const uint32_t now = CFrameTimer::gameTime;
    uint32_t delay = delayMs;
    if (const uint32_t interval = attack.attackInterval; interval != 0) {
        // Wide, so that a long interval from the script does not wrap.
        const uint64_t spread = static_cast<uint64_t>(interval) * 3 / 2 - interval;
        delay = interval + static_cast<uint32_t>((static_cast<uint64_t>(Random_Next()) * spread) >> 31);
    }
    // The signed difference keeps the order right when the millisecond clock wraps. An attack
    // still ahead is not pushed back; a new one counts from the next shot if that is later: now
    // 5000, shot at 5200, delay 300 gives 5500.
    if (static_cast<int32_t>(attack.nextAttackTime - now) < 0) {
        const uint32_t from = static_cast<int32_t>(attack.nextShotTime - now) > 0 ? attack.nextShotTime : now;
        attack.nextAttackTime = from + delay;
    }
}

void CPed::DelayNextShot(uint32_t delayMs) {
    const uint32_t now = CFrameTimer::gameTime;
    uint32_t delay = delayMs;
    if (attack.shotInterval != 0) {
        // Drawn for the pace of the shared generator; the ped's own interval only turns off the ducking factor.
        Random_Next();
    } else if (static_cast<int32_t>(attack.nextShotTime - now) < 0 && pedFlags.Test(PedFlag::CrouchesToShoot)) {
        delay = delay * 3 / 2;
    }
    // Overwrites unconditionally, unlike the attack time: each call restarts the wait from now.
    attack.nextShotTime = now + delay;
}
