// The pickup table: creation, removal, handles, and the weapon tables by which pickups give and cost.
#include "gameplay/pickups/PickupSystem.h"

#include "base/FrameTimer.h"
#include "gameplay/weapons/WeaponData.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cstring>

namespace {

using PS = CPickupSystem;

// Generations therefore run from 1 to 65,533, and the upper half of a handle made here is never 0
// or 0xFFFF.
constexpr uint16_t kLastGeneration = 65'534; ///< A generation reaching this starts again at 1.
constexpr uint32_t kTimedDropMs = 20'000;
constexpr uint32_t kLongTimedDropMs = 120'000;
constexpr uint32_t kCashMs = 22'000;
constexpr uint32_t kMineArmingMs = 1'500;
constexpr int kFirstSwapSlot = 4; ///< Slots 4 to 6 hold weapons whose empty pickups are cleared away.
constexpr int kLastSwapSlot = 6;

// By weapon type 0 to 36; the prices also for 37 (health) and 38 (body armour).
constexpr uint16_t kStreetAmounts[kNumWeaponTypes] = {0,   1,   1,  1,  1,  1,   1,   1,    1,  1,   1,   1,   8,
                                                      8,   8,   8,  8,  68, 24,  32,  28,   20, 200, 120, 120, 120,
                                                      120, 120, 40, 28, 8,  300, 200, 1000, 1,  400, 36};
constexpr uint16_t kDroppedAmounts[kNumWeaponTypes] = {0,  1,  1,  1,  1,  1,   1,   1,   1,  1,   1,  1,  4,
                                                       4,  4,  4,  4,  34, 12,  16,  14,  10, 100, 60, 60, 60,
                                                       60, 60, 20, 14, 4,  150, 100, 500, 1,  400, 36};
constexpr uint16_t kShopPrices[kNumWeaponTypes + 2] = {0,    10,   10,   10,    10,   10,    10,   10,   10,   10,
                                                       10,   10,   360,  1000,  1000, 400,   9000, 240,  400,  1500,
                                                       1500, 1250, 800,  600,   650,  1200,  5400, 4200, 6000, 10000,
                                                       8000, 5500, 8000, 10000, 1000, 11000, 500,  20,   240};

/// Every record starts the program with its position at the origin as a homogeneous point.
[[maybe_unused]] const bool pickupsReset = [] {
    CPickupSystem::ResetStatics();
    return true;
}();

// A handle holds the slot in its low 16 bits and the generation in its high 16 bits: slot 3 with
// generation 2 is 131,075.
int SlotFromHandle(int32_t handle) {
    return handle & 0xFFFF;
}

uint16_t GenerationFromHandle(int32_t handle) {
    // Generations from 32,768 up make the handle negative, so the shift is done on the unsigned
    // value.
    return static_cast<uint16_t>(static_cast<uint32_t>(handle) >> 16);
}

// A handle is stale once its slot has been filled again, as that advances the generation. Removal
// alone does not, so the handle of a removed pickup still finds its record, with type None, until
// the slot is reused.
CPickup* FromHandle(int32_t handle) {
    if (handle == PS::kNoHandle) {
        return nullptr;
    }
    CPickup* pickup = PS::Get(SlotFromHandle(handle));
    if (pickup == nullptr || pickup->generation != GenerationFromHandle(handle)) {
        return nullptr;
    }
    return pickup;
}

// Takes the pointer by reference so that the caller's field ends up null, which makes a second
// call harmless. The entity leaves the grid before it is deleted, or the grid would keep a
// dangling pointer.
void DeleteObject(CObject*& object) {
    if (object != nullptr) {
        CWorldGrid::RemoveEntity(object);
        delete object;
        object = nullptr;
    }
}

// Idle sea mines, dropped crates and reserved pickups search from the top of the table down, away
// from the general slots that fill from the bottom. When no slot at all is free, they too fall
// back on replacing something below. The result is -1 when nothing may be replaced.
int FindSlot(ePickupType type, bool topSlot) {
    if (type == ePickupType::SeaMineIdle || type == ePickupType::DroppedCrate || topSlot) {
        for (int i = PS::kNumPickups - 1; i >= 0; --i) {
            if (PS::pickups[static_cast<size_t>(i)].type == ePickupType::None) {
                return i;
            }
        }
    }
    const auto firstGeneral = [](auto test) {
        for (int i = 0; i < PS::kNumGeneralSlots; ++i) {
            if (test(PS::pickups[static_cast<size_t>(i)].type)) {
                return i;
            }
        }
        return -1;
    };
    // A free slot comes first, then the cash pickup with the lowest index, then a timed drop.
    // Other types are not displaced.
    int slot = firstGeneral([](ePickupType t) { return t == ePickupType::None; });
    if (slot < 0) {
        slot = firstGeneral([](ePickupType t) { return t == ePickupType::Cash; });
    }
    if (slot < 0) {
        slot =
            firstGeneral([](ePickupType t) { return t == ePickupType::TimedDrop || t == ePickupType::LongTimedDrop; });
    }
    return slot;
}

// Expects timer to hold the current game time and amount to be set already. Cash made at 50,000 ms
// gets 72,000; kinds not listed keep their creation time.
void SetTimerByKind(CPickup& pickup) {
    switch (pickup.type) {
    case ePickupType::TimedDrop:
        pickup.timer += kTimedDropMs;
        break;
    case ePickupType::LongTimedDrop:
        pickup.timer += kLongTimedDropMs;
        break;
    case ePickupType::Cash:
        pickup.timer += kCashMs;
        break;
    case ePickupType::LandMineIdle:
    case ePickupType::LandMineArmed:
        // A mine asked for as armed still starts idle, so it goes through the arming time as well.
        pickup.type = ePickupType::LandMineIdle;
        pickup.timer += kMineArmingMs;
        break;
    case ePickupType::SeaMineIdle:
    case ePickupType::SeaMineArmed:
        pickup.type = ePickupType::SeaMineIdle;
        pickup.timer += kMineArmingMs;
        break;
    case ePickupType::TimedBySeconds:
        // The amount is in seconds here: 30 adds 30,000 ms.
        pickup.timer += pickup.amount * 1000u;
        break;
    default:
        break;
    }
}

/// The model of the second part, or -1 when the pickup shows one model only.
int SecondModelOf(int model) {
    if (CModelInfoStore::GetWeapon(model) == nullptr) {
        return -1;
    }
    const int type = PS::WeaponTypeOfModel(model);
    if (type <= 0 || type >= kNumWeaponTypes) {
        return -1;
    }
    const CWeaponDataEntry& data = CWeaponData::Get(static_cast<WeaponType>(type));
    // A type may be reported by a model other than the one in its weapon data, and such a model
    // gets no second part.
    return data.modelId == model ? data.secondPartModelId : -1;
}

// The object hangs where it is put: gravity and collision are off. The starting quarter turn lasts
// until Spin writes a matrix of its own.
void PlaceObject(CObject& object, const CVector& position) {
    object.matrix.right = {0.0f, -1.0f, 0.0f};
    object.matrix.forward = {1.0f, 0.0f, 0.0f};
    object.matrix.up = {0.0f, 0.0f, 1.0f};
    object.SetPosition(position);
    object.ownerKind = ObjectOwnerKind::System;
    object.flags.Set(EntityFlag::ExplosionProof);
    object.flags.Set(EntityFlag::HasPreDrawEffects);
    object.flags.Clear(EntityFlag::Collidable);
    object.physicsFlags.Clear(PhysicsFlag::Gravity);
}

// The result is what QueueText and DrawMessages show as a dollar amount, with 0 meaning no amount.
int16_t DisplayedAmount(const CPickup& pickup) {
    const int model = pickup.ModelIndex();
    if (pickup.type == ePickupType::Shop) {
        // Health and adrenaline show no price in a shop. DrawMessages leaves them blank too,
        // because their weapon types are those of health and armour.
        if (CModelIndices::IsAnyOf(model, {ModelEntry::PickupHealth, ModelEntry::PickupAdrenaline})) {
            return 0;
        }
        if (CModelIndices::Is(model, ModelEntry::PickupBodyArmour)) {
            return static_cast<int16_t>(PickupTables::ShopPrice(PS::kWeaponTypeArmour));
        }
        return static_cast<int16_t>(PickupTables::ShopPrice(PS::WeaponTypeOfModel(model)));
    }
    if (pickup.type == ePickupType::Revenue) {
        // Capped because the field has 16 bits: a revenue of 40,000 shows as 32,767. Fractions are
        // cut off.
        return static_cast<int16_t>(std::min(pickup.revenue, 32'767.0f));
    }
    return 0;
}

// Copies onto the object what the glow code reads from it, so the copies hold the record's state
// at the time of this call.
void MarkMainObject(CPickup& pickup, CObject& object) {
    object.objectFlags.Set(ObjectFlag::Pickup);
    object.objectFlags.Set(ObjectFlag::PickupAmountTaken, (pickup.flags & CPickup::kAmountTaken) != 0);
    object.objectFlags.Set(ObjectFlag::PickupInShop, pickup.type == ePickupType::Shop);
    object.objectFlags.Set(ObjectFlag::PickupSoldOut, pickup.type == ePickupType::ShopSoldOut);
    if (pickup.type == ePickupType::ShopSoldOut) {
        object.flags.Set(EntityFlag::Scorched);
    }
    const bool outfit =
        CModelIndices::IsAnyOf(pickup.ModelIndex(), {ModelEntry::PickupBonus, ModelEntry::PickupClothes});
    // For bonus and clothes pickups the amount is an outfit number, not a quantity. DrawMessages
    // has names for 1 to 13.
    object.outfitNumber = outfit ? static_cast<uint8_t>(pickup.amount) : 0;
    object.displayedAmount = DisplayedAmount(pickup);
}

} // namespace

namespace PickupTables {

int StreetAmount(int weaponType) {
    return weaponType >= 0 && weaponType < kNumWeaponTypes ? kStreetAmounts[weaponType] : 0;
}

int DroppedAmount(int weaponType) {
    return weaponType >= 0 && weaponType < kNumWeaponTypes ? kDroppedAmounts[weaponType] : 0;
}

// Accepts two indices more than the amount tables, 37 for health and 38 for armour. Anything
// outside the range costs 0.
int ShopPrice(int weaponType) {
    return weaponType >= 0 && weaponType < kNumWeaponTypes + 2 ? kShopPrices[weaponType] : 0;
}

} // namespace PickupTables

// A key that fills the stored array has no terminator there, so one is added in the copy.
void CPickup::CopyMessageKey(char (&out)[9]) const {
    std::memcpy(out, messageKey, sizeof(messageKey));
    out[8] = '\0';
}

// Object pointers are dropped without deleting what they point to, so this suits a table whose
// objects are already gone. Generations restart at 1, and the first pickup made in a slot gets 2.
void CPickupSystem::Init() {
    for (CPickup& pickup : pickups) {
        pickup.type = ePickupType::None;
        pickup.generation = 1;
        pickup.object = nullptr;
        pickup.secondObject = nullptr;
        pickup.collector = 0xFF;
    }
    collected.fill(kNoHandle);
    collectedIndex = 0;
    numMessages = 0;
}

void CPickupSystem::ResetStatics() {
    for (CPickup& pickup : pickups) {
        pickup.position = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

// Callers may pass any index. FromHandle relies on this, since the low half of a handle can be as
// high as 65,535.
CPickup* CPickupSystem::Get(int index) {
    return index >= 0 && index < kNumPickups ? &pickups[static_cast<size_t>(index)] : nullptr;
}

// Fills a slot, builds its objects and returns the new handle, or kNoHandle with the table
// unchanged when the model is unknown, objects are short or no slot can be had.
int32_t CPickupSystem::GeneratePickup(const CVector& position, int model, uint8_t type, uint32_t amount,
                                      uint32_t secondAmount, bool reservedSlot, const char* messageKey) {
    if (model < 0 || CModelInfoStore::Get(model) == nullptr || CPools::ObjectPool == nullptr ||
        CPools::ObjectPool->CountFree() < kMinFreeObjects) {
        return kNoHandle;
    }
    const int slot = FindSlot(static_cast<ePickupType>(type), reservedSlot);
    if (slot < 0) {
        return kNoHandle;
    }
    CPickup& pickup = pickups[static_cast<size_t>(slot)];
    // The slot may have been taken from cash or a timed drop. Its objects must go now, because
    // CreateObject overwrites both pointers.
    DeleteObject(pickup.object);
    DeleteObject(pickup.secondObject);
    pickup.type = static_cast<ePickupType>(type);
    pickup.hidden = false;
    pickup.amount = amount;
    pickup.secondAmount = static_cast<uint16_t>(secondAmount);
    pickup.revenue = 0.0f;
    pickup.timer = CFrameTimer::gameTime;
    // Other flag bits survive from the slot's last use. A reserved pickup starts with its amount
    // marked as taken, which MarkMainObject passes to the object and which keeps its flashing
    // coronas dark.
    pickup.flags = static_cast<uint8_t>((pickup.flags & ~(CPickup::kAmountTaken | CPickup::kMessageShowing)) |
                                        (reservedSlot ? CPickup::kAmountTaken : 0));
    pickup.collector = 0xFF;
    // Must follow the lines that set type, timer and amount, and come before CreateObject, because
    // it can turn an armed mine into an idle one.
    SetTimerByKind(pickup);
    pickup.modelIndex = static_cast<uint16_t>(model);
    std::memset(pickup.messageKey, 0, sizeof(pickup.messageKey));
    if (messageKey != nullptr) {
        // Copies at most the size of the array. The clearing above leaves zeros behind a shorter
        // key.
        std::memcpy(pickup.messageKey, messageKey, strnlen(messageKey, sizeof(pickup.messageKey)));
    }
    pickup.position = position;
    CreateObject(pickup);
    // Advancing the generation makes handles to the slot's former pickup stale. 65,532 becomes
    // 65,533, and the next one goes back to 1.
    pickup.generation = pickup.generation + 1 >= kLastGeneration ? 1 : static_cast<uint16_t>(pickup.generation + 1);
    return slot | static_cast<int32_t>(static_cast<uint32_t>(pickup.generation) << 16);
}

// Overwrites both pointers, so the old objects must have been deleted first. If no main object can
// be had, the pickup stays in the table without one.
void CPickupSystem::CreateObject(CPickup& pickup) {
    pickup.object = nullptr;
    pickup.secondObject = nullptr;
    auto* main = new CObject(pickup.ModelIndex(), true);
    if (main == nullptr) {
        return;
    }
    // Position, flags and render frame are all set before the object enters the world grid.
    PlaceObject(*main, pickup.position);
    MarkMainObject(pickup, *main);
    main->UpdateRenderFrame();
    CWorldGrid::AddEntity(main);
    pickup.object = main;
    const int secondModel = SecondModelOf(pickup.ModelIndex());
    if (secondModel < 0) {
        return;
    }
    auto* second = new CObject(secondModel, true);
    if (second == nullptr) {
        return;
    }
    PlaceObject(*second, pickup.position);
    second->objectFlags.Set(ObjectFlag::Pickup);
    // Marking the second part as taken keeps its flashing coronas dark, so a two-part weapon does
    // not light up twice.
    second->objectFlags.Set(ObjectFlag::PickupAmountTaken);
    second->UpdateRenderFrame();
    CWorldGrid::AddEntity(second);
    pickup.secondObject = second;
}

// Type None is what frees the slot for FindSlot. The rest of the record stays until GeneratePickup
// fills it again.
void CPickupSystem::Remove(CPickup& pickup) {
    DeleteObject(pickup.object);
    DeleteObject(pickup.secondObject);
    pickup.type = ePickupType::None;
    pickup.hidden = true;
}

void CPickupSystem::RemoveByHandle(int32_t handle) {
    if (CPickup* pickup = FromHandle(handle)) {
        Remove(*pickup);
    }
}

int32_t CPickupSystem::IndexFromHandle(int32_t handle) {
    const CPickup* pickup = FromHandle(handle);
    return pickup != nullptr ? SlotFromHandle(handle) : -1;
}

bool CPickupSystem::WasCollected(int32_t handle) {
    // Empty entries hold kNoHandle, so without this test asking for it would find one of them.
    if (handle == kNoHandle) {
        return false;
    }
    for (int32_t& entry : collected) {
        if (entry == handle) {
            // The answer is given once: the entry is cleared, and a second call with the same
            // handle returns false unless another entry holds it.
            entry = kNoHandle;
            return true;
        }
    }
    return false;
}

float CPickupSystem::GetRevenue(int32_t handle) {
    const CPickup* pickup = FromHandle(handle);
    return pickup != nullptr ? pickup->revenue : 0.0f;
}

void CPickupSystem::SetRevenue(int32_t handle, float value) {
    if (CPickup* pickup = FromHandle(handle)) {
        // Just the record changes; the amount shown on the object is left as it was.
        pickup->revenue = value;
    }
}

void CPickupSystem::RemoveInRadius(const CVector& centre, float radius) {
    for (CPickup& pickup : pickups) {
        // Compared as distances, so that a negative radius reaches nothing.
        if ((pickup.type == ePickupType::Cash || pickup.type == ePickupType::TimedDrop) &&
            Distance(pickup.position, centre) < radius) {
            Remove(pickup);
        }
    }
}

void CPickupSystem::AgeTimers(uint32_t elapsedMs) {
    for (CPickup& pickup : pickups) {
        if (pickup.type != ePickupType::None && pickup.type != ePickupType::Revenue) {
            // Stops at 0 because the unsigned difference would wrap: a timer of 5,000 aged by
            // 8,000 becomes 0, not a time in the far future.
            pickup.timer = pickup.timer > elapsedMs ? pickup.timer - elapsedMs : 0;
        }
    }
}

// Clears pickups of one weapon slot whose amount is 0. Shop, mine and other kinds are left alone,
// as are pickups without an object.
void CPickupSystem::RemoveEmptyWeaponPickups(int weaponSlot) {
    if (weaponSlot < kFirstSwapSlot || weaponSlot > kLastSwapSlot) {
        return;
    }
    for (CPickup& pickup : pickups) {
        const bool singleOrDrop = pickup.type == ePickupType::SingleUse || pickup.type == ePickupType::TimedDrop ||
                                  pickup.type == ePickupType::LongTimedDrop;
        if (!singleOrDrop || pickup.object == nullptr || pickup.amount != 0) {
            continue;
        }
        const int type = WeaponTypeOfModel(pickup.ModelIndex());
        if (type > 0 && type < kNumWeaponTypes && CWeaponData::Get(static_cast<WeaponType>(type)).slot == weaponSlot) {
            Remove(pickup);
        }
    }
}

// Type 0 also stands for any model that is no weapon, so callers cannot tell the two apart.
// Adrenaline shares the armour type.
int CPickupSystem::WeaponTypeOfModel(int model) {
    if (CModelIndices::Is(model, ModelEntry::PickupHealth)) {
        return kWeaponTypeHealth;
    }
    if (CModelIndices::IsAnyOf(model, {ModelEntry::PickupBodyArmour, ModelEntry::PickupAdrenaline})) {
        return kWeaponTypeArmour;
    }
    const CWeaponModelInfo* info = model >= 0 ? CModelInfoStore::GetWeapon(model) : nullptr;
    if (info == nullptr) {
        return 0;
    }
    const int type = static_cast<int>(info->GetWeaponType());
    return type >= 0 && type < kNumWeaponTypes ? type : 0;
}

// Covers real weapon types alone; health and armour, 37 and 38, give -1.
int CPickupSystem::ModelForWeapon(int weaponType) {
    if (weaponType < 0 || weaponType >= kNumWeaponTypes) {
        return -1;
    }
    return CWeaponData::Get(static_cast<WeaponType>(weaponType)).modelId;
}
