#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"

class CObject;
class CPed;
class CPlayerPed;
class CVehicle;

/// The kind byte of a pickup; 0 marks a free slot.
enum class ePickupType : uint8_t {
    None = 0,
    Shop = 1,
    StreetRespawn = 2,
    SingleUse = 3,
    TimedDrop = 4,     ///< Gone 20 s after it was made.
    LongTimedDrop = 5, ///< Gone after 120 s.
    HiddenPackage = 6,
    ShopSoldOut = 7,
    Cash = 8, ///< Gone after 22 s.
    LandMineIdle = 9,
    LandMineArmed = 10,
    SeaMineIdle = 11,
    SeaMineArmed = 12,
    DroppedCrate = 13,
    FloatingCrate = 14,
    StreetRespawnSlow = 15,
    Revenue = 16,
    PropertyLocked = 17,
    PropertyForSale = 18,
    Inert = 19,
    TimedBySeconds = 20, ///< Gone after its amount in seconds.
};

/// A collectable thing lying in the world.
struct CPickup {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Copied into its objects' placement on every update.
    float revenue = 0.0f;                     ///< Money gathered by a revenue pickup.
    CObject* object = nullptr;                ///< Null while hidden or not yet made.
    CObject* secondObject = nullptr;          ///< The second part of a two-model weapon.
    uint32_t amount = 0;       ///< Ammunition, money, revenue cap, outfit or lifetime in seconds, by kind.
    uint32_t timer = 0;        ///< Game ms: expiry, return or arming; for revenue the last step.
    uint16_t secondAmount = 0; ///< Revenue per 1,440,000 ms of game time.
    uint16_t modelIndex = 0;
    uint16_t generation = 1; ///< Raised by each creation in the slot; 1 to 65,533.
    char messageKey[8] = {}; ///< A property's help text key; up to 8 characters, not always terminated.
    ePickupType type = ePickupType::None;
    bool hidden = false;      ///< Collected and waiting to come back, without objects.
    uint8_t flags = 0;        ///< `kAmountTaken`, `kMessageShowing`; bits 2 to 7 are kept.
    uint8_t collector = 0xFF; ///< The player who took it last; 255 for none.

    static constexpr uint8_t kAmountTaken = 0x01;
    static constexpr uint8_t kMessageShowing = 0x02;

    /// Its message key as a terminated string.
    void CopyMessageKey(char (&out)[9]) const;
    int ModelIndex() const { return modelIndex; }
};

/// A price or outfit line queued in the 3D pass and drawn in the HUD pass.
struct CPickupMessage {
    float x = 0.0f; ///< On the 640 x 448 screen.
    float y = 0.0f;
    int32_t weaponType = 0;
    float sizeX = 0.0f; ///< From the projection.
    float sizeY = 0.0f;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    uint8_t flags = 0; ///< Bit 0: sold out.
    uint8_t outfit = 0;
    int16_t amount = 0;
};

class CPickupSystem {
public:
    static constexpr int kNumPickups = 336;
    static constexpr int kNumGeneralSlots = 320;
    static constexpr int kNumCollected = 20;
    static constexpr int kNumMessages = 16;
    static constexpr int32_t kNoHandle = -1;
    static constexpr int kMinFreeObjects = 8;
    static constexpr int kWeaponTypeHealth = 37;
    static constexpr int kWeaponTypeArmour = 38;

    static void Init();
    /// Every record's position starts out as (0, 0, 0, 1).
    static void ResetStatics();
    static void UpdateAll();
    static void DrawMessages();
    /// Points at which the pickups have nothing to do.
    static void StartupHook() {}
    static void FrameHook() {}
    static void RenderHook() {}

    /// The handle of a new pickup, or -1 when it was refused. The message key may be null.
    static int32_t GeneratePickup(const CVector& position, int model, uint8_t type, uint32_t amount,
                                  uint32_t secondAmount, bool reservedSlot, const char* messageKey);
    static void RemoveByHandle(int32_t handle);
    /// -1 for the null handle or one whose slot has since been reused.
    static int32_t IndexFromHandle(int32_t handle);
    /// True once for each collection of the pickup.
    static bool WasCollected(int32_t handle);
    static float GetRevenue(int32_t handle);
    static void SetRevenue(int32_t handle, float value);
    /// Removes the money and the dropped weapons there.
    static void RemoveInRadius(const CVector& centre, float radius);
    /// Game time jumped on: every timer but revenue's comes that much nearer.
    static void AgeTimers(uint32_t elapsedMs);
    /// Removes the pickups of used-up weapons of that weapon slot; only slots 4 to 6 have such pickups.
    static void RemoveEmptyWeaponPickups(int weaponSlot);
    /// 37 for health, 38 for armour and adrenaline, 0 for a model that is neither a weapon nor those.
    static int WeaponTypeOfModel(int model);
    static int ModelForWeapon(int weaponType);
    /// Null for a slot outside the table.
    static CPickup* Get(int index);

    static bool UpdatePickup(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex);
    /// The touch and take rules of the pickups that the player collects by standing on them.
    static bool TouchAndTake(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex);
    static bool Collect(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex);
    static bool ApplySpecial(int model, int playerIndex);
    static void TakeSwapAmmo(CPickup& pickup, CPlayerPed& player);
    static void CreateObject(CPickup& pickup);
    static void Remove(CPickup& pickup);

    /// Scatters the amount over a few pickups around the point.
    static void DropMoney(const CVector& position, int amount);
    static void DropPedMoney(CPed& ped);
    static void DropPedWeapons(CPed& ped);
    static CVector FindDropPosition(const CPed& ped);

    // The glow and spin of an object that shows a pickup, before it is drawn.
    static void PreRenderGlow(CObject& object);
    static void GlowPackage(CObject& object);
    static void GlowMoneyObject(CObject& object);
    static void GlowBarrelObject(CObject& object);

    static inline std::array<CPickup, kNumPickups> pickups;
    static inline std::array<int32_t, kNumCollected> collected = {};
    static inline uint16_t collectedIndex = 0; ///< Where the next collection is written; wraps from 19 to 0.
    static inline std::array<CPickupMessage, kNumMessages> messages;
    static inline int32_t numMessages = 0;
    static inline uint8_t takeButtonFrames = 0; ///< A press of the take button counts for 6 frames.
};

/// The three tables by weapon type.
namespace PickupTables {
int StreetAmount(int weaponType);
int DroppedAmount(int weaponType);
int ShopPrice(int weaponType);
} // namespace PickupTables
