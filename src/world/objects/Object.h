#pragma once

#include "base/FlagSet.h"
#include "gameplay/weapons/WeaponType.h"
#include "world/physics/Physical.h"

#include <cstddef>
#include <cstdint>

class CDummy;

/// Who made an object, and so who may remove it.
enum class ObjectOwnerKind : uint8_t {
    None = 0,
    World = 1,     ///< Made from a dummy or a model; turns back into a dummy when far away.
    System = 2,    ///< Kept by the mission script, a pickup, a projectile or a crane.
    Temporary = 3, ///< Debris, removed when far away or after its removal time.
    Cutscene = 4,
    Special = 5, ///< Kept by its creator even when the world is cleared, like a spike strip.
};

enum class ObjectFlag : uint8_t {
    Pickup = 0,             ///< Shows a pickup: it glows and is lit full white.
    PickupAmountTaken = 1,  ///< Its pickup has given out its own amount.
    PickupInShop = 2,       ///< Its pickup is for sale.
    PickupSoldOut = 3,      ///< Its pickup is not on sale yet.
    GlassCracked = 4,       ///< A window that shows cracks.
    GlassSmashed = 5,       ///< A window that has shattered.
    Hit = 6,                ///< Has been knocked loose; for an explosive object, has gone off.
    UsesVehicleColours = 7, ///< Painted like its colour-source model.
    WeaponModel = 8,        ///< Its model is a weapon, lit by the directional light.
    SpecialFurniture = 9,   ///< A pole or barrier that stops blocking once it is tipped over.
};

using ObjectFlags = FlagSet<ObjectFlag, 16>;

/// What happens when an object is hit hard enough. From `Vanish` up, it is gone afterwards.
enum class DamageEffect : uint8_t {
    None = 0,
    ChangeModel = 1,
    FallApart = 3, ///< A traffic light, which leaves four pieces.
    Vanish = 20,
    ChangeModelThenVanish = 21,
    BrownDebris = 50,
    YellowDebris = 51,
    GreyDebris = 60,
    SmallStripedDebris = 70,
    LargeStripedDebris = 80,
    OrangeLitter = 91,
    RustLitter = 92,
    GreenLitter = 93,
    BlueAndWhiteLitter = 94,
    GoldLitter = 95,
    BlackDebris = 100,
    Foliage = 110,
    Burst = 120,
    StoneDebris = 131,
    GreenAndWhiteDebris = 132,
};

/// How finely the movement of an object is divided into sub-steps.
enum class CollisionResponseKind : uint8_t {
    Ordinary = 0,
    Pole = 1,      ///< By the speed of its two ends.
    Small = 2,     ///< Half the ordinary step.
    Large = 3,     ///< As ordinary.
    FencePart = 4, ///< Half the ordinary step; two of these never collide.
    Thrown = 5,    ///< The finest step, for grenades.
};

/// Anything movable or breakable that is neither a ped nor a vehicle.
class CObject : public CPhysical {
public:
    /// Special furniture whose up vector has a smaller z has been tipped over.
    static constexpr float kUprightLimit = 0.66f;
    /// The line-of-sight class of objects that block queries for solid objects only.
    static constexpr uint8_t kSolidSightClass = 1;
    static constexpr int16_t kNoColourSource = -1;
    /// The physics does not hand on a smaller impulse as damage.
    static constexpr float kMinHarmfulImpulse = 20.0f;

    CObject();
    CObject(int model, bool createInstance);
    explicit CObject(CDummy& dummy);
    ~CObject() override;

    /// Null when the pool is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;
    /// Takes the pool slot that a stored handle names, for `::new (record) CObject(...)`; null when it cannot.
    static void* AllocateAtHandle(int32_t handle);

    /// Whether the object lies in its pool and is in the world; false for null.
    static bool IsValidPointer(const CObject* object);
    static void RemoveTemporaryObjects();
    static void RemoveSystemObjects();
    static void RemoveTemporaryObjectsNear(const CVector& point, float radius);

    void UpdateControl() override;
    void Teleport(CVector position) override;
    void Draw() override;
    bool PrepareLighting() override;
    void RestoreLighting(bool prepared) override;

    bool IsRemovable() const;
    bool IsTippedFurniture() const {
        return objectFlags.Test(ObjectFlag::SpecialFurniture) && GetUp().z < kUprightLimit;
    }
    void SetColourSourceModel(int vehicleModelIndex);
    bool IsHarmedBy(float impulse) const { return damageEffect != DamageEffect::None && impulse > kMinHarmfulImpulse; }
    /// Breaks the object when the impulse is large enough. The contact may be null.
    void ApplyCollisionDamage(const CCollisionContact* contact, float impulse);

    void AttachToEntity(CEntity* entity, const CVector& offset);
    void UpdateAttachment();
    void Detach();

    static inline int16_t numTemporaryObjects = 0; ///< Objects of owner kind Temporary in existence.

    ObjectOwnerKind ownerKind = ObjectOwnerKind::None; ///< Decides who removes it.
    ObjectFlags objectFlags;                           ///< All clear on a new object.
    uint32_t removalTime = 0;                          ///< Game time in ms at which debris goes; 0 for never.
    CMatrix homeMatrix;                                ///< Where its dummy stood.

    // From the object data table.
    float uprootLimit = 0.0f;                       ///< The impulse that it withstands while at rest.
    float damageMultiplier = 0.0f;                  ///< Scales an impulse before the breaking test.
    DamageEffect damageEffect = DamageEffect::None; ///< How it breaks.
    CollisionResponseKind specialResponse = CollisionResponseKind::Ordinary; ///< How it is sub-stepped.
    uint8_t lineOfSightClass = 0;                                            ///< See kSolidSightClass.

    WeaponType lastDamageWeapon = WeaponType::NoDamage; ///< What last hit it.
    uint8_t kickCounter = 0;                            ///< Touches of a beach ball since it last met the ground.

    // Shown above a pickup.
    uint8_t outfitNumber = 0;    ///< Of a clothes or bonus pickup.
    int16_t displayedAmount = 0; ///< Price or revenue.

    // Paint of a part that came off a vehicle.
    int16_t colourSourceModel = kNoColourSource; ///< The vehicle's model, on which it holds a reference.
    uint8_t primaryColour = 0;                   ///< Index into the car colours.
    uint8_t secondaryColour = 0;                 ///< Index into the car colours.

    WatchedPtr<CEntity> groundEntity;             ///< The building found below it at construction.
    WatchedPtr<CEntity> ignoredEntity;            ///< The one entity that it does not collide with.
    WatchedPtr<CEntity> attachedTo;               ///< The entity that it follows.
    CVector attachOffset{0.0f, 0.0f, 0.0f, 1.0f}; ///< In that entity's model space, as a point.

protected:
    friend class CPools;

    CObject& operator=(const CObject&) = default;
    void InitCommon();
    /// For the small things that are thrown: light, bouncy and untouched by explosions.
    void InitAsThrown(int model);
};
